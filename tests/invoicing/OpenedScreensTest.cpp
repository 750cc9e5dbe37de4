// The invoice form's screens as the program opens them: each one shown over the invoice form
// that opens it, with its opener shown and active, driven by the keys a user presses.
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "debtors/BillInvoicePaymentForm.h"
#include "debtors/InvoicesMainForm.h"
#include "invoicing/BillingForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "support/ScreenFit.h"
#include "tests/invoicing/InvoicingFixture.h"

namespace invoicing_tests {
namespace {

using invoicing::TBillingForm;

class OpenedScreens : public InvoicingTest {
protected:
    void SetUp() override
    {
        InvoicingTest::SetUp();
        rows().ledgerAccount("4000").income().description("Sales").add();
    }

    // The invoice form on SMI01's new invoice, shown and active as the panel opens it.
    std::unique_ptr<TBillingForm> openInvoice()
    {
        invoiceNo = rows().invoice("SMI01").description("Outboard service").line("Outboard service", 100.00, 13.04).add();
        auto form = std::make_unique<TBillingForm>();
        form->iCoyCode = 1;
        form->sClientCode = "SMI01";
        showActive(*form);
        form->showInvoiceNo(invoiceNo);
        return form;
    }

    static void showActive(QWidget& window)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }

    QString invoiceNo;
};

// "Save F2" and "Cancel F5" of the payment dialog act from its Amount, Date and Notes boxes,
// opened by "Pay" on the invoice form and by "Quick Pay" of its invoices list.
TEST_F(OpenedScreens, ThePaymentDialogSavesAndCancelsByItsKeysOverItsOpener)
{
    enum Box { Amount, Date, Notes };
    struct Case {
        const char* name;
        bool quickPay;
        Box box;
        Qt::Key key;
    };
    const QList<Case> cases = {
        {"Pay, Amount, F5", false, Amount, Qt::Key_F5}, {"Pay, Date, F5", false, Date, Qt::Key_F5},
        {"Pay, Notes, F2", false, Notes, Qt::Key_F2},   {"Pay, Date, F2", false, Date, Qt::Key_F2},
        {"Quick Pay, Amount, F2", true, Amount, Qt::Key_F2}, {"Quick Pay, Date, F5", true, Date, Qt::Key_F5},
        {"Quick Pay, Notes, F5", true, Notes, Qt::Key_F5},
    };
    auto form = openInvoice();
    std::function<int(debtors::TBillInvoicePaymentForm&)> payScript;
    dialogs.onForm<debtors::TBillInvoicePaymentForm>([&](debtors::TBillInvoicePaymentForm& pay) { return payScript(pay); });
    dialogs.onForm<debtors::TInvoicesMainForm>([&](debtors::TInvoicesMainForm& list) {
        showActive(list);
        list.StatusRadio[debtors::TInvoicesMainForm::Unpaid]->click();
        list.DBGrid1->findRow("INVOICENO", invoiceNo);
        list.QuickPayBtn->click();
        list.ExitBtnClick();
        return int(QDialog::Rejected);
    });
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool shown = false;
        int result = -1;
        payScript = [&](debtors::TBillInvoicePaymentForm& pay) {
            showActive(pay);
            shown = true;
            pay.AccountEdit->setText("4000");
            pay.AmountEdit->setText("10.00");
            pay.TaxEdit->setText("1.30");
            QWidget* box = c.box == Amount ? static_cast<QWidget*>(pay.AmountEdit)
                           : c.box == Date ? static_cast<QWidget*>(pay.DateEdit)
                                           : static_cast<QWidget*>(pay.NotesEdit);
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), c.key);
            QApplication::processEvents();
            EXPECT_FALSE(pay.isVisible()) << dialogs.log().join(" | ").toStdString();
            result = pay.result();
            return result;
        };
        if (c.quickPay) {
            form->InvoiceOpsBtn->click();
        } else {
            form->PayBtn->click();
        }
        ASSERT_TRUE(shown);
        EXPECT_EQ(result, c.key == Qt::Key_F2 ? QDialog::Accepted : QDialog::Rejected);
        if (c.key == Qt::Key_F2)
            ++saved;
        EXPECT_EQ(count("TRANJOU", "INVOICENO = ?", {invoiceNo}), saved);
    }
}

// Shown as the panel shows it, the invoice window with its title bar and frame fits a
// 1024 x 768 screen: its layout asks no more width or height than the screen leaves it.
TEST_F(OpenedScreens, TheInvoiceWindowFitsASmallScreenAsShown)
{
    auto form = openInvoice();
    const QSize framed = form->size().grownBy(testing_support::kTypicalFrame);
    EXPECT_LE(framed.width(), 1024);
    EXPECT_LE(framed.height(), 768);
    const QSize least = form->minimumSizeHint().grownBy(testing_support::kTypicalFrame);
    EXPECT_LE(least.width(), 1024);
    EXPECT_LE(least.height(), 768);
    testing_support::savePicture(*form, "ZRC_SCREENSHOTS", "invoice-form.png");
}

} // namespace
} // namespace invoicing_tests
