// The pick buttons of the customer boxes, worked as a user works them: each opens the one customer
// list, offers "Select" only while the form takes a customer, puts the code chosen into its box,
// leaves what was typed when the list is cancelled, and gives the focus back to the box.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "cashbook/BankMainForm.h"
#include "cashbook/ChqEntryForm.h"
#include "customers/ClientListForm.h"
#include "debtors/CoyUnpaidInvoiceListForm.h"
#include "debtors/PaymentsForm.h"
#include "debtors/PaymentsListForm.h"
#include "debtors/WriteOffLedgerForm.h"
#include "invoicing/CBRecInvoiceForm.h"
#include "invoicing/ClientBillingForm.h"
#include "invoicing/ClientOrderForm.h"
#include "jobs/QJPOSBookingsForm.h"
#include "platform/ui/Controls.h"
#include "pos/EFTPOSPaymentsForm.h"
#include "purchasing/StockOrderForm.h"
#include "support/DataFixture.h"
#include "support/Rows.h"

namespace company_tests {
namespace {

class CustomerPickButtons : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        testing_support::Rows rows(*connection);
        rows.company().name("Harbour Marine").code("HM").gst(15).add();
        rows.customer("SMITH").name("John", "Smith").add();
        rows.customer("JONES").name("Mary", "Jones").add();
        // The bank account the cash-book screens open on.
        rows.bankAccount("020100", "1234567-00").description("Cheque account").isDefault().add();
        dialogs.onForm<customers::TClientListForm>([this](customers::TClientListForm& list) { return answer(list); });
    }

    // The list as the user answers it: the customer found by its last name and "Select" pressed
    // (a Select not offered does nothing), or Escape when `lastName` is empty.
    int answer(customers::TClientListForm& list)
    {
        ++shown;
        EXPECT_EQ(list.iCoyCode, 1);
        selectOffered = !list.SelectButton->isHidden() && list.SelectButton->isEnabled();
        list.runShow();
        if (lastName.isEmpty()) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&list, &escape);
        } else {
            list.NameSrchEdit->setText(lastName);
            list.SelectButton->click();
        }
        return list.result();
    }

    QString lastName;
    bool selectOffered = false;
    int shown = 0;
};

// A pick button: the form shown and put in the mode that takes a customer (`choosing`: adding) or
// left browsing, its customer box, and its button's handler.
struct PickButton {
    const char* name;
    std::function<std::unique_ptr<ui::Form>(bool choosing)> open;
    std::function<QLineEdit*(ui::Form&)> box;
    std::function<void(ui::Form&)> click;
    bool browses = false;    // the list also opens while browsing, only to be looked at
    bool focusBack = true;   // the focus goes back to the box (the receipts form moves on to its payer's look-up)
};

template <class Form>
PickButton button(const char* name, std::function<void(Form&, bool)> setUp, std::function<QLineEdit*(Form&)> box,
                  void (Form::*click)(), bool browses = false, bool focusBack = true)
{
    return {name,
            [setUp](bool choosing) -> std::unique_ptr<ui::Form> {
                auto form = std::make_unique<Form>();
                setUp(*form, choosing);
                return form;
            },
            [box](ui::Form& form) { return box(static_cast<Form&>(form)); },
            [click](ui::Form& form) { (static_cast<Form&>(form).*click)(); }, browses, focusBack};
}

TEST_F(CustomerPickButtons, EachBoxTakesTheCodeChosenKeepsWhatWasTypedOnCancelAndGetsTheFocusBack)
{
    // A record form shown on the company, then adding a record when the test chooses.
    const auto shownAdding = [](auto& f, bool choosing) {
        f.iCoyCode = 1;
        f.runShow();
        if (choosing)
            f.AddBtnClick();
    };
    const PickButton buttons[] = {
        button<cashbook::TBankMainForm>(
            "recurring deposit's payer",
            [](auto& f, bool choosing) {
                f.iCoyCode = 1;
                f.bLinkActive = true;
                f.runShow();
                f.PageControl->setCurrentIndex(cashbook::TBankMainForm::RecurringTab);
                if (choosing)
                    f.NewBtnClick();
                f.DepositRadio->setChecked(true);
            },
            [](auto& f) { return f.WhoEdit; }, &cashbook::TBankMainForm::WhoListBtnClick, true),
        button<cashbook::TChqEntryForm>(
            "customer refund's payee",
            [](auto& f, bool choosing) {
                f.sActCoy = "1";
                f.runShow();
                if (choosing)
                    f.AddBtnClick();
                f.CheckBox2->setChecked(true);
            },
            [](auto& f) { return f.SupplierEdit; }, &cashbook::TChqEntryForm::SupplierListBtnClick, true),
        button<debtors::TPaymentsListForm>(
            "receipts list's customer", [](auto& f, bool) { f.iCoyCode = 1; }, [](auto& f) { return f.CodeEdit; },
            &debtors::TPaymentsListForm::ClientListBtnClick),
        button<debtors::TCoyUnpaidInvoiceListForm>(
            "unpaid invoices' customer", [](auto& f, bool) { f.iCoyCode = 1; }, [](auto& f) { return f.CodeEdit; },
            &debtors::TCoyUnpaidInvoiceListForm::ClientListBtnClick),
        button<debtors::TWriteOffLedgerForm>(
            "write-off's customer", shownAdding, [](auto& f) { return f.CustomerEdit; },
            &debtors::TWriteOffLedgerForm::CustPickBtnClick),
        button<debtors::TPaymentsForm>(
            "receipt's payer", shownAdding, [](auto& f) { return f.PayerEdit; },
            &debtors::TPaymentsForm::FindPayerBtnClick, true, false),
        button<invoicing::TCBRecInvoiceForm>(
            "recurring invoice's customer", shownAdding, [](auto& f) { return f.ClientEdit; },
            &invoicing::TCBRecInvoiceForm::ClientBtnClick),
        button<invoicing::TClientBillingForm>(
            "job billing's customer", [](auto& f, bool) { f.iCoyCode = 1; }, [](auto& f) { return f.ClientCodeEdit; },
            &invoicing::TClientBillingForm::SpeedButton1Click),
        button<invoicing::TClientOrderForm>(
            "customer order's customer", shownAdding, [](auto& f) { return f.CustomerEdit; },
            &invoicing::TClientOrderForm::CustomerPickBtnClick, true),
        button<pos::TEFTPOSPaymentsForm>(
            "counter payments' customer", [](auto& f, bool) { f.iCoyCode = 1; }, [](auto& f) { return f.CliCodeEdit; },
            &pos::TEFTPOSPaymentsForm::ClientListBtnClick),
        button<purchasing::TStockOrderForm>(
            "stock order's customer",
            [&](auto& f, bool choosing) {
                shownAdding(f, choosing);
                if (choosing)
                    f.ClientOrderCheck->click();  // an order for a customer
            },
            [](auto& f) { return f.ClientCodeEdit; }, &purchasing::TStockOrderForm::ClientPickBtnClick, true),
        button<jobs::TQJPOSBookingsForm>(
            "booking's customer", [](auto& f, bool) { f.iCoyCode = 1; f.runShow(); f.NewBtnClick(); },
            [](auto& f) { return f.CustomerEdit; },
            &jobs::TQJPOSBookingsForm::CustomerPickBtnClick),
    };
    for (const PickButton& b : buttons) {
        for (const bool choosing : {true, false}) {
            if (!choosing && !b.browses)
                continue;
            for (const bool choose : {true, false}) {
                SCOPED_TRACE(std::string(b.name) + (choosing ? ", choosing" : ", browsing")
                             + (choose ? ", Jones selected" : ", cancelled"));
                auto form = b.open(choosing);
                QLineEdit* box = b.box(*form);
                if (choosing)
                    box->setText("SMI");  // typed, not a code yet
                const QString before = box->text();  // browsing: the record shown
                auto* elsewhere = new QLineEdit(form.get());
                elsewhere->setFocus();
                shown = 0;
                lastName = choose ? "jones" : "";
                b.click(*form);
                EXPECT_EQ(shown, 1);
                EXPECT_EQ(selectOffered, choosing);
                EXPECT_EQ(box->text(), choosing && choose ? QString("JONES") : before);
                if (choosing && b.focusBack) {
                    EXPECT_EQ(form->focusWidget(), box);
                }
            }
        }
    }
}

// The receipts form's "Customer list" only shows the customers: nothing to select there.
TEST_F(CustomerPickButtons, TheReceiptsFormsCustomerListIsOnlyLookedAt)
{
    debtors::TPaymentsForm form;
    form.iCoyCode = 1;
    form.runShow();
    form.AddBtnClick();
    lastName = "jones";
    form.CustomerListBtnClick();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(selectOffered);
    EXPECT_TRUE(form.PayerEdit->text().isEmpty());
}

} // namespace
} // namespace company_tests
