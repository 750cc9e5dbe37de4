// The payment line dialog as the user meets it: the account check and its labels, the tax the
// amount proposes, the charge picked, the duplicate warning, the amount check and the overdraft
// question before anything is written.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cashbook/ChqDetailsForm.h"
#include "cashbook/PaymentPosting.h"
#include "purchasing/SelectSuppCharges.h"
#include "platform/ui/Controls.h"
#include "tests/cashbook/CashBookFixture.h"

namespace cashbook_tests {
namespace {

using namespace cashbook;

// Drives TChqDetailsForm without a user: each test opens it on payment 1, types into its edits,
// calls its click handlers and then checks labels, bSaved and the database rows. SetUp writes that
// payment as a cheque header with no lines, so its total starts at nothing. Answers and form
// handlers are given to dialogs before the click that needs them, because the question is asked
// inside the click. A refused save leaves the form usable, so tests correct a field or answer and
// save again on the same object.
class PaymentLineDialog : public CashBookTest {
protected:
    void SetUp() override
    {
        CashBookTest::SetUp();
        // The last argument is the domestic share in percent: 40 leaves a business part of 60, and
        // 100 makes the account wholly domestic. The two values lead to different labels.
        addAccount("6300", "Vehicle", "EXP", 1, 40);
        addAccount("6400", "Boat", "EXP", 1, 100);
        const auto numbers = reservePaymentNumbers(*connection, kAccount);
        PaymentEntry e{.coyCode = 1, .bankCode = "020100", .acctNo = "1234567-00", .payType = paymentKind::Cheque,
                       .number = 1, .date = QDate(2028, 2, 29), .payee = "ACME"};
        ASSERT_EQ(addPayment(*connection, e, *numbers), PaymentSave::Saved);
    }
    // Fills the fields a caller must set before runShow, with a line id of 0 for a new line. The
    // test owns the form and may change its public fields afterwards.
    std::unique_ptr<TChqDetailsForm> open(const QString& state = "ADD", qint64 lineId = 0)
    {
        auto f = std::make_unique<TChqDetailsForm>();
        f->tEditState = state;
        f->iCoyCode = 1;
        f->iTranNum = 1;
        f->iLineId = lineId;
        f->sStartAccount = "6100";
        // The total is read at the time of opening, so a form opened after a line was saved starts
        // from the new total. The payment must exist, since the result is dereferenced unchecked.
        f->dOldTotal = readPayment(*connection, {1, 1})->amount;
        f->sPayee = "ACME";
        f->sPayeeLabel = "Acme Marine Supplies";
        f->sSuppCode = "ACME";
        f->bSuppExists = true;
        f->bGSTEnabled = f->bHasGST = true;
        f->dGSTPercent = sys::Percent::whole(15);
        f->sBankAcct = "1234567-00";
        f->dPayDate = QDate(2028, 2, 29);
        f->runShow();
        return f;
    }
};

TEST_F(PaymentLineDialog, AccountLabelsAndTax)
{
    auto f = open();
    EXPECT_EQ(f->windowTitle(), "Adding details to cheque/payment No.:  1");
    EXPECT_EQ(f->PurposeEdit->text(), "6100");
    EXPECT_EQ(f->NarrativeEdit->text(), "Parts");
    EXPECT_EQ(f->DeptName->text(), "Company level account");
    struct Case {
        const char* amount;
        bool addTax;
        const char* tax;
    };
    // With the box ticked the tax goes on top: 100 x 15 / 100 = 15.00. Otherwise it is taken out
    // of the amount: 115 x 15 / 115 = 15.00, and 100 x 15 / 115 = 13.043, shown as 13.04. The last
    // case rounds 0.0065 up to 0.01. The second and third cases share the amount 100, so there the
    // change of tax comes from the box alone.
    for (const Case& c : {Case{"115", false, "15.00"}, Case{"100", true, "15.00"}, Case{"100", false, "13.04"},
                          Case{"0.05", false, "0.01"}}) {
        f->CheckBox1->setChecked(c.addTax);
        f->DetAmtEdit->setText(c.amount);
        EXPECT_EQ(f->DetGSTEdit->text(), c.tax) << c.amount;
    }
    const std::pair<const char*, const char*> labels[] = {
        {"6300", "Vehicle 40 percent is domestic."}, {"6400", "Boat is a domestic account."},
        {"9999", "Cannot find this cash account!"}, {"6200", "Bank fees"}};
    // The order matters: 6200 comes last because the two checks after the loop read the state it
    // leaves, a full business share and a disabled tax edit.
    for (const auto& [code, label] : labels) {
        f->PurposeEdit->setText(code);
        EXPECT_EQ(f->PurposeDescLabel->text(), label);
    }
    EXPECT_EQ(f->dBusPercent, 100);
    EXPECT_FALSE(f->DetGSTEdit->isEnabled());  // no GST on bank fees
    f->PurposeEdit->setText("6300");
    EXPECT_EQ(f->dBusPercent, 60);
    // The amount is still 0.05 from the tax cases, so it is the unknown account that stops the
    // save.
    f->PurposeEdit->setText("9999");
    f->SaveDetBtnClick();
    EXPECT_FALSE(f->bSaved);

    // A bank account of a department takes only that department's accounts.
    f->bBankAlloc = true;
    f->iBankBranch = 1;
    // The account is typed after the bank's department is set, since the check runs when the
    // account changes. The same 6100 was accepted at the start as a company level account, which
    // does not belong to department 1.
    f->PurposeEdit->setText("6100");
    EXPECT_EQ(f->PurposeDescLabel->text(), "This ledger account does not use the same department as the bank account!");
}

TEST_F(PaymentLineDialog, SavesAChargeAndWarnsOfADuplicate)
{
    auto f = open();
    // Plays the user in the charge list: it checks the title, fills the fields the dialog reads
    // back and accepts. It has to be in place before InvoiceBtnClick, which opens the list.
    dialogs.onForm<purchasing::TSelectSuppCharges>([this](purchasing::TSelectSuppCharges& list) {
        EXPECT_EQ(list.windowTitle(), "Select charges by : Acme Marine Supplies for payment.");
        list.sInvoiceNo = "A77";
        list.sAcctNo = "6100";
        // The key of the charge line is read from the table, so the saved line settles the same
        // charge that the later paid check looks at.
        list.sInvSupLine = text("SELECT INVSUPLINE FROM CBCRDET WHERE INVOICENO = 'A77'");
        return int(QDialog::Accepted);
    });
    f->InvoiceBtnClick();
    EXPECT_EQ(f->InvoiceLabel->text(), "Parts for A77  Total due : 80.00");
    EXPECT_EQ(f->DetAmtEdit->text(), "80.00");
    f->SaveDetBtnClick();
    EXPECT_TRUE(f->bSaved);
    EXPECT_EQ(paid("A77-ACME-1"), 80.00);
    // The header total follows the line: it started at nothing and is now 80.00, the total the
    // duplicate check compares with below.
    EXPECT_EQ(readPayment(*connection, {1, 1})->amount, m(80));

    // A second payment to ACME on the same day whose line brings it to 80.00.
    const auto numbers = reservePaymentNumbers(*connection, kAccount);
    PaymentEntry e{.coyCode = 1, .bankCode = "020100", .acctNo = "1234567-00", .payType = paymentKind::Cheque,
                   .number = 2, .date = QDate(2028, 2, 29), .payee = "ACME"};
    ASSERT_EQ(addPayment(*connection, e, *numbers), PaymentSave::Saved);
    auto second = open();
    // open() fills in payment 1 and its total of 80.00. Payment 2 has no lines yet, so both number
    // and old total are replaced; 0 + 80 then equals payment 1's total.
    second->iTranNum = 2;
    second->dOldTotal = m(0);
    second->DetAmtEdit->setText("80");
    dialogs.answer(ui::Answer::No);
    second->SaveDetBtnClick();
    EXPECT_TRUE(dialogs.saw("New entry matches entry No. 1 for ACME. Save anyway?"));
    EXPECT_FALSE(second->bSaved);
    // A transfer or a cash payment is named by its own number too: it has no cheque number.
    for (const char* kind : {"EDI", "CSH"}) {
        connection->exec("UPDATE CBCHHDR SET PAYTYPE = ?, CHEQUENO = '0' WHERE TRANNUM = 1", {kind});
        // Clearing the log lets the exact comparison below prove that this pass asked one question
        // and showed nothing else.
        dialogs.clear();
        dialogs.answer(ui::Answer::No);
        second->SaveDetBtnClick();
        EXPECT_EQ(dialogs.texts(), QStringList{"New entry matches entry No. 1 for ACME. Save anyway?"}) << kind;
        EXPECT_FALSE(second->bSaved);
    }
    connection->exec("UPDATE CBCHHDR SET PAYTYPE = 'CHQ', CHEQUENO = '1' WHERE TRANNUM = 1");
    // One day later the payee and total still match but the date does not, so the final save needs
    // no answer.
    second->dPayDate = QDate(2028, 3, 1);
    dialogs.clear();
    second->DetAmtEdit->setText("0");
    second->SaveDetBtnClick();
    // The whole log is compared: a zero amount gives the beep and the message, with no other
    // question before them.
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Amount must be greater than 0!"}));
    second->DetAmtEdit->setText("80");
    second->SaveDetBtnClick();
    EXPECT_TRUE(second->bSaved);
}

TEST_F(PaymentLineDialog, OverdraftNoWritesNothing)
{
    // 50 - 80 = -30, so with ALLOWOD at 0 the save has to ask first.
    setBalance(50);
    connection->exec("UPDATE CBBNKACT SET ALLOWOD = 0");
    auto f = open();
    f->DetAmtEdit->setText("80");
    dialogs.answer(ui::Answer::No);
    f->SaveDetBtnClick();
    EXPECT_TRUE(dialogs.saw("Overdraft not permitted in this account...proceed?"));
    EXPECT_TRUE(dialogs.saw("Unable to save bank transaction."));
    EXPECT_FALSE(f->bSaved);
    EXPECT_EQ(count("CBCHQDET"), 0);
    EXPECT_EQ(balance(), 50.00);
    // The same form is saved again with Yes. As No wrote nothing, the balance falls once, from
    // 50.00 to -30.00.
    dialogs.answer(ui::Answer::Yes);
    f->SaveDetBtnClick();
    EXPECT_TRUE(f->bSaved);
    EXPECT_EQ(balance(), -30.00);

    // Editing the line: its amounts show; a locked payment keeps them.
    connection->exec("UPDATE CBCHHDR SET GSTCALC = 1");
    // The id comes from the table, as EDIT needs an existing line. The payment has just one,
    // because the refused save left none behind.
    const qint64 id = paymentLines(*connection, *readPayment(*connection, {1, 1})).first().id;
    auto edit = open("EDIT", id);
    edit->bReconciled = true;
    EXPECT_EQ(edit->DetAmtEdit->text(), "80.00");
}

} // namespace
} // namespace cashbook_tests
