// The invoice payment dialog: what it proposes, what it posts, and the remembered account.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "debtors/BillInvoicePaymentForm.h"
#include "debtors/InvoicePaymentForm.h"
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

} // namespace
} // namespace debtors_tests
