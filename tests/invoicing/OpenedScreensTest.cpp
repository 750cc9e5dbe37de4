// The invoice form's screens as the program opens them: each one shown over the invoice form
// that opens it, with its opener shown and active, driven by the keys a user presses.
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "debtors/AgedDebtorsListForm.h"
#include "debtors/BillInvoicePaymentForm.h"
#include "debtors/InvoicesMainForm.h"
#include "invoicing/BillingForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "support/LocaleScope.h"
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

// The date boxes of the screens the invoice form opens, each over its opener: a date typed in
// the user's short format (day first here) is the box's date, the arrow keys step the month
// over the end of a year, Alt+Down opens the calendar, and at rest the box shows its whole date
// with its year. On the statements screen a click just beside the box's calendar arrow leaves
// the check box next to it as it was.
TEST_F(OpenedScreens, DateBoxesOverTheirOpenerTakeTypedDatesStepOverAYearAndOpenTheirCalendar)
{
    testing_support::LocaleScope british(QLocale(QLocale::English, QLocale::UnitedKingdom));
    struct Case {
        const char* name;
        QPushButton* TBillingForm::*opener;
    };
    auto form = openInvoice();
    const QList<Case> cases = {{"Statements", &TBillingForm::StatementsBtn}, {"Pay", &TBillingForm::PayBtn}};
    auto tryBox = [&](QDialog& screen, QDateEdit* box, QCheckBox* beside) {
        showActive(screen);
        const QString restingFormat = box->displayFormat();

        // Shown at rest, the widest date of a year is whole, the year not cut at the box's edge:
        // as the window opens and with the window made as small as it goes.
        auto* text = box->findChild<QLineEdit*>();
        box->setDate(QDate(2026, 9, 30));
        for (const bool least : {false, true}) {
            if (least)
                screen.resize(screen.minimumSizeHint());
            QApplication::processEvents();
            EXPECT_EQ(box->text(), "Wednesday, 30 September 2026");
            EXPECT_LE(text->fontMetrics().horizontalAdvance(box->text()), text->contentsRect().width())
                << (least ? "at the least size, " : "as opened, ") << "a box " << box->width() << " wide";
        }
        box->setDate(QDate(2026, 12, 15));
        EXPECT_EQ(box->text(), "Tuesday, 15 December 2026");

        // Typed as the user writes a date.
        box->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text(), "15/12/2026");
        QTest::keyClicks(QApplication::focusWidget(), "15/02/2027");
        EXPECT_EQ(box->date(), QDate(2027, 2, 15));

        // The month stepped over December and back, from the keyboard.
        box->clearFocus();
        box->setDate(QDate(2026, 12, 31));
        box->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(box->date(), QDate(2027, 1, 31));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(box->date(), QDate(2026, 11, 30));

        // Alt+Down opens the calendar, and Enter takes the day the arrow moved to.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        EXPECT_NE(popup->findChild<QCalendarWidget*>(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(box->date(), QDate(2026, 12, 1));
        box->clearFocus();
        EXPECT_EQ(box->displayFormat(), restingFormat);

        // A click a few pixels to the right of the calendar arrow misses the check box there.
        if (beside) {
            const QRect boxRect(box->mapTo(&screen, QPoint(0, 0)), box->size());
            const QRect besideRect(beside->mapTo(&screen, QPoint(0, 0)), beside->size());
            EXPECT_FALSE(boxRect.intersects(besideRect));
            const bool was = beside->isChecked();
            for (int dx = 1; dx <= 4; ++dx) {
                const QPoint at(boxRect.right() + dx, boxRect.center().y());
                QWidget* under = screen.childAt(at);
                QWidget* target = under ? under : &screen;
                QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(&screen, at));
                EXPECT_EQ(beside->isChecked(), was) << "a click " << dx << " px right of the date box";
            }
        }
    };
    bool statementsShown = false;
    bool payShown = false;
    dialogs.onForm<debtors::TAgedDebtorsListForm>([&](debtors::TAgedDebtorsListForm& list) {
        statementsShown = true;
        tryBox(list, list.DatePicker, list.DueSinceCheck);
        EXPECT_TRUE(list.windowTitle().startsWith("Customer statements for :  ")) << list.windowTitle().toStdString();
        list.ExitBtnClick();
        return int(QDialog::Rejected);
    });
    dialogs.onForm<debtors::TBillInvoicePaymentForm>([&](debtors::TBillInvoicePaymentForm& pay) {
        payShown = true;
        tryBox(pay, pay.DateEdit, nullptr);
        EXPECT_TRUE(pay.windowTitle().startsWith("Recording payment")) << pay.windowTitle().toStdString();
        pay.reject();
        return int(QDialog::Rejected);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ((*form).*c.opener)->click();
    }
    EXPECT_TRUE(statementsShown);
    EXPECT_TRUE(payShown);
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
