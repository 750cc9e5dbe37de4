// The invoice payment dialog: what it proposes, what it posts, and the remembered account.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "debtors/BillInvoicePaymentForm.h"
#include "debtors/InvoicePaymentForm.h"
#include "platform/db/Connection.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Controls.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

class InvoicePaymentDialog : public DebtorsTest {
protected:
    static std::unique_ptr<debtors::TBillInvoicePaymentForm> open(const QString& invoiceNo)
    {
        return openPaymentDialog(invoiceNo);
    }

    // "Quick Pay" of the invoices view on SMI01's invoice, shown.
    static std::unique_ptr<debtors::TInvoicePaymentForm> quickPay(const QString& invoiceNo)
    {
        auto view = std::make_unique<debtors::TInvoicePaymentForm>();
        view->iCoyCode = 1;
        view->sInvoiceNo = invoiceNo;
        view->sClientCode = "SMI01";
        view->sDesc = "Counter sale";
        view->runShow();
        return view;
    }
};

TEST_F(InvoicePaymentDialog, ProposesTheAmountDueAndRemembersTheAccount)
{
    balancesFollowRows = false;  // the settlement made by hand, without its documents
    connection->exec("UPDATE DEBTORS SET AMTPAID = 100 WHERE INVCLILNK = '1042-SMI01-1'");
    auto f = open("1042");
    EXPECT_EQ(f->windowTitle(), "Recording payment for customer  SMI01 invoice :  1042");
    EXPECT_EQ(f->AmountDueEdit->text(), "130.00");
    EXPECT_EQ(f->AmountEdit->text(), "130.00");
    EXPECT_EQ(f->TaxEdit->text(), "16.96");
    EXPECT_EQ(f->NotesEdit->text(), "Payment for  Outboard service");
    EXPECT_EQ(f->ForLabel->text(), "Invoice is for job : SMI01-3 Outboard service");
    EXPECT_EQ(f->AccountEdit->text(), "");
    EXPECT_FALSE(f->SaveBtn->isEnabled());
    f->SaveBtnClick();
    EXPECT_TRUE(dialogs.saw("Must enter an valid ledger account code!"));
    f->AccountEdit->setText("4000");
    EXPECT_EQ(f->AccountDescLabel->text(), "Sales");
    EXPECT_TRUE(f->SaveBtn->isEnabled());
    f->SaveBtnClick();
    EXPECT_TRUE(f->bUpdated);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(amtPaid("1042"), 230.00);
    EXPECT_DOUBLE_EQ(jobPaid(), 130.00);
    EXPECT_EQ(scalar("SELECT CLIJOBLINK FROM TRANJOU").toString(), "SMI01-3-1-0");
    EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM CBACTTR"), 16.96);
    EXPECT_DOUBLE_EQ(number("SELECT BUSAMT FROM CBACTTR"), 130.00);
    EXPECT_EQ(payRef(), 8);
    EXPECT_EQ(ini::IniFile(QDir(folder).filePath("LastAcct.ini")).readString("CBInvPay", "Account"), "4000");

    // The next dialog proposes it; once it is gone, it says so and Save stays off.
    EXPECT_EQ(open("1043")->AccountEdit->text(), "4000");
    connection->exec("DELETE FROM CBACCDET WHERE ACCTCODE = '4000'");
    auto g = open("1043");
    EXPECT_EQ(g->AccountDescLabel->text(), "Can not find this account!");
    EXPECT_FALSE(g->SaveBtn->isEnabled());
    EXPECT_EQ(g->ForLabel->text(), "John Smith");
}

// Both dialogs find the invoice's job card by its link, however long its number.
TEST_F(InvoicePaymentDialog, BothDialogsFindALongNumberedJobCardByItsLink)
{
    addLongJobInvoice();
    auto bill = open("1044");
    auto view = std::make_unique<debtors::TInvoicePaymentForm>();
    view->iCoyCode = 1;
    view->sInvoiceNo = "1044";
    view->sClientCode = "SMI01";
    view->sDesc = "Hull repaint";
    view->sCliJobCoy = longJobLink();
    view->runShow();
    double paid = 0;
    for (debtors::TBillInvoicePaymentForm* f : {bill.get(), static_cast<debtors::TBillInvoicePaymentForm*>(view.get())}) {
        EXPECT_EQ(f->ForLabel->text(), "Invoice is for job : SMI01-LONGJOB12 Hull repaint");
        f->AccountEdit->setText("4000");
        f->AmountEdit->setText("20.00");
        f->SaveBtnClick();
        ASSERT_TRUE(f->bUpdated);
        paid += 20.00;
        EXPECT_DOUBLE_EQ(longJob("YTDPAID"), paid);
    }
    EXPECT_EQ(count("TRANJOU", "CLIJOBLINK = ?", {longJobLink()}), 2);
}

TEST_F(InvoicePaymentDialog, WithGstSwitchedOffNothingIsTaxed)
{
    connection->exec("UPDATE CBCNTRL SET GSTENABLED = 0 WHERE COYCODE = 1");
    auto f = open("1043");
    EXPECT_EQ(f->TaxEdit->text(), "0.00");
    f->AccountEdit->setText("4000");
    f->AmountEdit->setText("0");
    f->SaveBtnClick();
    EXPECT_TRUE(dialogs.saw("Payment amount cannot be 0!"));
    f->AmountEdit->setText("60.00");
    f->SaveBtnClick();
    ASSERT_TRUE(f->bUpdated);
    EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM TRANJOU"), 0);
    EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM CBACTTR"), 0);
    EXPECT_EQ(number("SELECT HASGST FROM CBACTTR"), 0);
    EXPECT_EQ(number("SELECT GSTCALC FROM CBACTTR"), 0);
    expectTotalsMatchRows();
}

// An export invoice, zero-rated: the dialog shows no tax, and the payment is saved as the
// receipts form saves one, zero-rated on the receipt and its line, so that the payments-basis
// return counts it with the zero-rated supplies.
TEST_F(InvoicePaymentDialog, APaymentOfAZeroRatedInvoiceIsZeroRatedIncome)
{
    rows().invoice("SMI01").number("1050").dated(QDate(2026, 2, 27)).due(QDate(2026, 3, 31)).description("Export")
        .total(100.00, 0.00).zeroRated().add();
    auto f = open("1050");
    EXPECT_EQ(f->AmountEdit->text(), "100.00");
    EXPECT_EQ(f->TaxEdit->text(), "0.00");
    f->AmountEdit->setText("40.00");
    EXPECT_EQ(f->TaxEdit->text(), "0.00");
    f->AccountEdit->setText("4000");
    f->SaveBtnClick();
    ASSERT_TRUE(f->bUpdated);
    EXPECT_EQ(number("SELECT ZERORATED FROM TRANJOU WHERE INVOICENO = '1050'"), 1);
    EXPECT_EQ(number("SELECT GSTAMT FROM TRANJOU WHERE INVOICENO = '1050'"), 0);
    EXPECT_EQ(number("SELECT ZERORATED FROM CBACTTR"), 1);
    EXPECT_EQ(number("SELECT HASGST FROM CBACTTR"), 0);
    EXPECT_EQ(number("SELECT GSTAMT FROM CBACTTR"), 0);
    EXPECT_DOUBLE_EQ(number("SELECT BUSAMT FROM CBACTTR"), 40.00);

    // A taxed invoice still proposes the GST inside the amount.
    auto g = open("1043");
    EXPECT_EQ(g->TaxEdit->text(), "13.04");
    g->AmountEdit->setText("50.00");
    EXPECT_EQ(g->TaxEdit->text(), "6.52");
}

// Without a last-used account the company's default income account is proposed, in both
// dialogs; without either the dialog says why Save waits.
TEST_F(InvoicePaymentDialog, WithoutALastAccountTheCompanysDefaultIncomeAccountIsProposed)
{
    auto none = open("1043");
    EXPECT_EQ(none->AccountEdit->text(), "");
    EXPECT_EQ(none->AccountDescLabel->text(), debtors::ChooseAccountText);
    EXPECT_FALSE(none->SaveBtn->isEnabled());

    connection->exec("UPDATE CBCNTRL SET INCDEFAULT = '4300' WHERE COYCODE = 1");
    auto bill = open("1043");
    auto view = quickPay("1043");
    for (debtors::TBillInvoicePaymentForm* f : {bill.get(), static_cast<debtors::TBillInvoicePaymentForm*>(view.get())}) {
        EXPECT_EQ(f->AccountEdit->text(), "4300");
        EXPECT_EQ(f->AccountDescLabel->text(), "Interest");
        EXPECT_TRUE(f->SaveBtn->isEnabled());
    }
    // Once a payment was saved, its account is the one proposed.
    view->AccountEdit->setText("4000");
    view->SaveBtnClick();
    ASSERT_TRUE(view->bUpdated);
    EXPECT_EQ(open("1042")->AccountEdit->text(), "4000");
}

// Quick Pay's function keys work wherever its focus is: in the pay-method box, and in its list
// while it is dropped down.
TEST_F(InvoicePaymentDialog, QuickPaySavesWithF2FromThePayMethodList)
{
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "list dropped down" : "box");
        auto view = quickPay("1043");
        view->show();
        view->AccountEdit->setText("4000");
        view->AmountEdit->setText("50.00");
        view->PayMethodCombo->setFocus();
        QWidget* focus = view->PayMethodCombo;
        if (dropped) {
            view->PayMethodCombo->showPopup();
            ASSERT_TRUE(view->PayMethodCombo->view()->isVisible());
            focus = view->PayMethodCombo->view();
        }
        QTest::keyClick(focus, Qt::Key_F2);
        EXPECT_TRUE(view->bUpdated);
        EXPECT_FALSE(view->PayMethodCombo->view()->isVisible());
    }
    EXPECT_DOUBLE_EQ(amtPaid("1043"), 100.00);
}

// Two desks paying one invoice: the dialog that saves second names the receipt that got there
// first and records its own only on Yes; Enter, the question's default, answers No.
TEST_F(InvoicePaymentDialog, APaymentAnotherDeskRecordedFirstIsRecordedOnlyOnYes)
{
    auto otherDesk = db::Connection::openFolder(folder);
    double paid = 0;
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        auto f = open("1043");
        f->AccountEdit->setText("4000");
        ASSERT_EQ(f->AmountEdit->text(), yes ? "0.00" : "100.00");
        if (yes)
            f->AmountEdit->setText("25.00");
        const auto first = debtors::recordReceipt(*otherDesk, receipt("1043", yes ? -10.00 : 100.00));
        ASSERT_EQ(first.result, debtors::ReceiptSave::Saved);
        paid += yes ? -10.00 : 100.00;
        dialogs.clear();
        if (yes)
            dialogs.answer(ui::Answer::Yes);  // else Enter: the box's default
        f->SaveBtnClick();
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages().first().buttons, ui::Buttons::YesNoDefaultNo);
        const QString owed = yes ? "10.00" : "0.00";
        const QString amount = yes ? "25.00" : "100.00";
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", QStringLiteral("Invoice 1043 now owes %1: receipt %2 of %3 was "
                                                                       "recorded for it since it was shown.  Record "
                                                                       "this payment of %4 all the same?")
                                                            .arg(owed, first.ref, yes ? "-10.00" : "100.00", amount)}));
        EXPECT_EQ(f->AmountDueEdit->text(), owed);
        EXPECT_EQ(f->bUpdated, yes);
        if (yes)
            paid += 25.00;
        EXPECT_DOUBLE_EQ(amtPaid("1043"), paid);
    }
    expectTotalsMatchRows();
}

} // namespace
} // namespace debtors_tests
