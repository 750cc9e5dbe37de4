// The refunds screen as a user works it: a refund entered against an invoice onto an account,
// moved to another account and deleted, the checks and their labels, when "Save" may be
// pressed, the tax proposed, and the refusals.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/db/GstLock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "purchasing/SuppRefundForm.h"
#include "purchasing/SupplierRefunds.h"
#include "support/TestFolders.h"
#include "tests/purchasing/PayablesFixture.h"

namespace purchasing_tests {
namespace {

using purchasing::TSuppRefundForm;

class SuppRefundFormTest : public PayablesTest {
protected:
    void SetUp() override
    {
        PayablesTest::SetUp();
        addCharge("ACME", "A77");
        addCharge("ACME", "A78");
        addCharge("NOGST", "N1");
    }
    std::unique_ptr<TSuppRefundForm> openRefunds()
    {
        auto f = std::make_unique<TSuppRefundForm>();
        f->iCoyCode = 1;
        f->runShow();
        return f;
    }
    static void showSupplier(TSuppRefundForm& f, const QString& code)
    {
        f.CodeEdit->setText(code);
        f.SearchBtn->click();
    }
    // New, the boxes typed, Save.
    static void enter(TSuppRefundForm& f, const QString& invoice, const QString& account, const QString& amount)
    {
        f.NewBtn->click();
        f.InvoiceEdit->setText(invoice);
        f.AcctEdit->setText(account);
        f.AmountEdit->setText(amount);
        f.DescEdit->setText("Overcharge back");
        f.PayMethodBox->setCurrentText("Cheque");
        f.SaveBtn->click();
    }
    QVariant refundField(const QString& field) { return scalar(QString("SELECT %1 FROM TRANJOU").arg(field)); }
    QVariant lineField(const QString& field) { return scalar(QString("SELECT %1 FROM CBACTTR").arg(field)); }
};

TEST_F(SuppRefundFormTest, ARefundIsEnteredMovedAndDeletedWithItsJournalLine)
{
    auto f = openRefunds();
    EXPECT_EQ(f->windowTitle(), "Maintain refunds for : Harbour Marine");
    EXPECT_EQ(f->SupplierLabel->text(), "Supplier Code : ACME Name : Acme Marine Supplies");
    EXPECT_EQ(f->AmountEdit->text(), "00.00");
    EXPECT_EQ(f->DatePicker->date(), QDate(2024, 2, 29));
    EXPECT_TRUE(f->EditBtn->isEnabled());
    EXPECT_FALSE(f->SaveBtn->isEnabled());
    EXPECT_FALSE(f->AmountEdit->isEnabled());
    // Edit with no refund on show does nothing.
    f->EditBtn->click();
    EXPECT_TRUE(f->bBrowsing());

    enter(*f, "A77", "4000", "23.00");
    EXPECT_TRUE(f->bBrowsing());
    EXPECT_EQ(count("TRANJOU"), 1);
    EXPECT_EQ(f->RefundGrid->rowCount(), 1);
    EXPECT_EQ(refundField("PAYMETHOD").toString(), "CHQ");
    EXPECT_DOUBLE_EQ(refundField("GSTAMT").toDouble(), 3.00);  // 23 / (100 / 15 + 1)
    const QString ref = refundField("REF").toString();
    EXPECT_EQ(ref, "ACME-4000-A77-3");  // the two charges took 1 and 2
    EXPECT_EQ(lineField("SRCHCODE").toString(), ref);
    EXPECT_EQ(lineField("GSTCALC").toInt(), 1);
    EXPECT_EQ(f->InvoiceLabel->text(), "Invoice is for Parts for A77 amount is 0.00");
    EXPECT_EQ(f->AcctLabel->text(), "Sales");

    // Moved to the workshop's account: the line follows, its key and number stay.
    f->EditBtn->click();
    EXPECT_TRUE(f->bEditing());
    EXPECT_TRUE(f->SaveBtn->isEnabled());
    EXPECT_FALSE(f->NewBtn->isEnabled());
    f->AcctEdit->setText("6600");
    EXPECT_EQ(f->DeptLabel->text(), "WS Workshop");
    f->AmountEdit->setText("-11.50");
    EXPECT_EQ(f->TaxEdit->text(), "-1.50");
    f->SaveBtn->click();
    EXPECT_TRUE(f->bBrowsing());
    EXPECT_EQ(refundField("REF").toString(), ref);
    EXPECT_DOUBLE_EQ(refundField("AMOUNT").toDouble(), -11.50);
    EXPECT_EQ(lineField("SRCHCODE").toString(), ref);
    EXPECT_EQ(lineField("FULLCODE").toString(), "1-1-6600");
    EXPECT_EQ(lineField("BRANCH").toInt(), 1);
    EXPECT_EQ(lineField("TRANNUM").toInt(), 3);
    EXPECT_EQ(count("CBACTTR"), 1);

    // A second refund takes the next number; clicking the first shows it again.
    enter(*f, "A78", "4000", "10");
    EXPECT_EQ(f->RefundGrid->rowCount(), 2);
    EXPECT_EQ(scalar("SELECT SUPTRNO FROM CBSUPP WHERE SUPPCOY = '1-ACME'").toString(), "4");
    f->RefundGrid->setCurrentRow(0);
    EXPECT_EQ(f->InvoiceEdit->text(), "A77");
    EXPECT_EQ(f->AmountEdit->text(), "-11.50");

    // Deposited: refused with both messages; otherwise the refund goes with its line.
    connection->exec("UPDATE TRANJOU SET DEPOSITED = 1 WHERE REF = ?", {ref});
    dialogs.answer(ui::Answer::Yes);
    f->DeleteBtn->click();
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_EQ(dialogs.texts(), (QStringList{"Confirm you wish to delete this refund.", purchasing::RefundDepositedText}));
    EXPECT_EQ(count("TRANJOU"), 2);
    connection->exec("UPDATE TRANJOU SET DEPOSITED = 0");
    f->RefundGrid->setCurrentRow(0);
    dialogs.answer(ui::Answer::Yes);
    f->DeleteBtn->click();
    EXPECT_EQ(count("TRANJOU"), 1);
    EXPECT_EQ(count("CBACTTR", "SRCHCODE = ?", {ref}), 0);
    EXPECT_EQ(f->InvoiceEdit->text(), "A78");
}

// A refund a finalised GST return counted (its row and, on the payments basis, its journal line
// marked GSTCALC 1) keeps what the return saw, on either basis: Edit and Delete are refused with
// the cash book's words, a save from a screen already in Edit is refused too, and the line's mark
// is never written back to 0.
// The navigator's buttons step through the supplier's refunds as the grid's keys do, and each
// step shows the refund it lands on; prior and next stop at the ends.
TEST_F(SuppRefundFormTest, TheNavigatorStepsThroughTheRefundsAndShowsEach)
{
    auto f = openRefunds();
    for (const char* amount : {"11.00", "22.00", "33.00"})
        enter(*f, "A77", "4000", amount);
    ASSERT_EQ(f->RefundGrid->rowCount(), 3);
    const auto shown = [&] { return f->AmountEdit->text(); };
    const auto selected = [&] { return f->RefundGrid->currentValue("AMOUNT").toDouble(); };
    const struct {
        void (ui::RecordNavigator::*step)();
        double amount;
    } steps[] = {
        {&ui::RecordNavigator::first, 11.00}, {&ui::RecordNavigator::prior, 11.00},
        {&ui::RecordNavigator::next, 22.00},  {&ui::RecordNavigator::last, 33.00},
        {&ui::RecordNavigator::next, 33.00},  {&ui::RecordNavigator::prior, 22.00},
    };
    for (const auto& s : steps) {
        (f->RefundNavigator->*s.step)();
        EXPECT_DOUBLE_EQ(selected(), s.amount);
        EXPECT_EQ(shown(), QString::number(s.amount, 'f', 2));
    }
}

TEST_F(SuppRefundFormTest, ARefundAGstReturnCountedIsNeitherChangedNorDeleted)
{
    for (const char* basis : {"P", "I"}) {
        SCOPED_TRACE(basis);
        connection->exec("DELETE FROM TRANJOU");
        connection->exec("DELETE FROM CBACTTR");
        connection->exec("UPDATE CBCNTRL SET GSTTYPE = ? WHERE COYCODE = 1", {QString(basis)});
        auto f = openRefunds();
        enter(*f, "A77", "4000", "115.00");
        ASSERT_EQ(count("TRANJOU"), 1);
        f->EditBtn->click();  // this screen was already editing when the return was finalised
        connection->exec("UPDATE TRANJOU SET GSTCALC = 1");
        connection->exec("UPDATE CBACTTR SET GSTCALC = 1");
        f->AmountEdit->setText("230.00");
        dialogs.clear();
        f->SaveBtn->click();
        EXPECT_EQ(dialogs.texts(), QStringList{purchasing::RefundCountedEditText});
        EXPECT_DOUBLE_EQ(refundField("AMOUNT").toDouble(), 115.00);
        EXPECT_DOUBLE_EQ(lineField("AMOUNT").toDouble(), 115.00);
        EXPECT_EQ(lineField("GSTCALC").toInt(), 1);
        f->CancelBtn->click();

        dialogs.clear();
        f->EditBtn->click();
        EXPECT_EQ(dialogs.texts(), QStringList{purchasing::RefundCountedEditText});
        EXPECT_TRUE(f->bBrowsing());
        dialogs.clear();
        dialogs.answer(ui::Answer::Yes);
        f->DeleteBtn->click();
        EXPECT_EQ(dialogs.texts(), QStringList{purchasing::RefundCountedDeleteText});
        EXPECT_EQ(count("TRANJOU"), 1);
        EXPECT_EQ(count("CBACTTR"), 1);
        EXPECT_EQ(purchasing::deleteRefund(*connection, 1, scalar("SELECT ROW_ID FROM TRANJOU").toLongLong()),
                  purchasing::RefundDeletion::Counted);
        EXPECT_EQ(count("TRANJOU"), 1);
    }
}

// Every refusal and failure of a save or deletion is said, and the screen stays where it was with
// nothing written: a date inside a finalised GST return's period (the lock's words), a write the
// database does not take, and an invoice gone since it was checked.
TEST_F(SuppRefundFormTest, EveryRefusalAndFailureIsSaid)
{
    auto f = openRefunds();
    enter(*f, "A77", "4000", "23.00");  // dated today, after the period
    f->NewBtn->click();
    f->InvoiceEdit->setText("A78");
    f->AcctEdit->setText("4000");
    f->AmountEdit->setText("10.00");
    f->DatePicker->setDate(QDate(2024, 1, 20));
    f->SaveBtn->click();
    ASSERT_TRUE(f->bBrowsing());
    ASSERT_EQ(count("TRANJOU"), 2);
    insert("CBGST", {{"COYNO", 1}, {"GSTBEGDATE", QDate(2024, 1, 1)}, {"GSTENDDATE", QDate(2024, 1, 31)}});
    const QString lockText = db::finalisedPeriodText({QDate(2024, 1, 1), QDate(2024, 1, 31)});

    // A new refund dated inside the period.
    f->NewBtn->click();
    f->InvoiceEdit->setText("A77");
    f->AcctEdit->setText("4000");
    f->AmountEdit->setText("5.00");
    f->DatePicker->setDate(QDate(2024, 1, 31));
    dialogs.clear();
    f->SaveBtn->click();
    EXPECT_EQ(dialogs.texts(), QStringList{lockText});
    EXPECT_TRUE(f->bAdding());
    EXPECT_EQ(count("TRANJOU"), 2);
    // A write the database refuses.
    f->DatePicker->setDate(QDate(2024, 2, 29));
    testing_support::failWrites(*connection, "CBACTTR", "INSERT");
    dialogs.clear();
    f->SaveBtn->click();
    testing_support::allowWrites(*connection, "CBACTTR", "INSERT");
    EXPECT_EQ(dialogs.texts(), QStringList{purchasing::RefundSaveFailedText});
    EXPECT_TRUE(f->bAdding());
    EXPECT_EQ(count("TRANJOU"), 2);
    // The invoice deleted on another workstation since it was checked.
    connection->exec("UPDATE CREDITORS SET INVOICENO = 'GONE' WHERE INVOICENO = 'A77'");
    dialogs.clear();
    f->SaveBtn->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Cannot find invoice...view list."});
    EXPECT_TRUE(f->bAdding());
    f->CancelBtn->click();
    connection->exec("UPDATE CREDITORS SET INVOICENO = 'A77' WHERE INVOICENO = 'GONE'");

    // The refund after the period moved into it; the one inside it deleted.
    f->RefundGrid->setCurrentRow(0);
    ASSERT_EQ(f->DatePicker->date(), QDate(2024, 2, 29));
    f->EditBtn->click();
    f->DatePicker->setDate(QDate(2024, 1, 15));
    ASSERT_TRUE(f->SaveBtn->isEnabled());
    dialogs.clear();
    f->SaveBtn->click();
    EXPECT_EQ(dialogs.texts(), QStringList{lockText});
    EXPECT_TRUE(f->bEditing());
    f->CancelBtn->click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TRANJOU WHERE PAY_DATE = ?", {QDate(2024, 2, 29)}).toInt(), 1);
    f->RefundGrid->setCurrentRow(1);
    ASSERT_EQ(f->DatePicker->date(), QDate(2024, 1, 20));
    dialogs.clear();
    dialogs.answer(ui::Answer::Yes);
    f->DeleteBtn->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Confirm you wish to delete this refund.", lockText}));
    EXPECT_EQ(count("TRANJOU"), 2);
    EXPECT_EQ(count("CBACTTR"), 2);
}

TEST_F(SuppRefundFormTest, ChecksLabelsAndWhenSaveMayBePressed)
{
    auto f = openRefunds();
    showSupplier(*f, "NOPE");
    EXPECT_EQ(f->SearchLabel->text(), "Code not found.");
    EXPECT_EQ(f->supplierKey(), "1-ACME");

    // The account first: Save waits for the account box to change again.
    f->NewBtn->click();
    EXPECT_FALSE(f->SaveBtn->isEnabled());
    f->AcctEdit->setText("4000");
    f->InvoiceEdit->setText("A77");
    EXPECT_TRUE(f->validInvoice());
    EXPECT_FALSE(f->SaveBtn->isEnabled());
    f->AcctEdit->setText("400");
    EXPECT_EQ(f->AcctLabel->text(), "Cannot find this account!");
    f->AcctEdit->setText("4000");
    EXPECT_TRUE(f->SaveBtn->isEnabled());
    f->InvoiceEdit->setText("ZZ");
    EXPECT_EQ(f->InvoiceLabel->text(), "Cannot find invoice...view list.");
    EXPECT_FALSE(f->validInvoice());

    // A private-use account hides the tax; one partly private shows it.
    f->AcctEdit->setText("6300");
    EXPECT_FALSE(f->TaxEdit->isVisibleTo(f.get()));
    f->AcctEdit->setText("6700");
    EXPECT_TRUE(f->TaxEdit->isVisibleTo(f.get()));

    // An empty amount is refused and the mode stays; 0 does nothing.
    f->InvoiceEdit->setText("A77");
    f->AcctEdit->setText("4000");
    f->AmountEdit->clear();
    f->SaveBtn->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"You must entre a refund amount!"});
    EXPECT_TRUE(f->bAdding());
    f->AmountEdit->setText("0");
    f->SaveBtn->click();
    EXPECT_TRUE(f->bAdding());
    EXPECT_EQ(count("TRANJOU"), 0);
    f->CancelBtn->click();
    EXPECT_TRUE(f->bBrowsing());
    EXPECT_EQ(count("TRANJOU"), 0);
}

// GST is proposed and marked only when the company has it on and the supplier is registered;
// the company's basis decides whether the line is left to the payments-basis return.
TEST_F(SuppRefundFormTest, TaxFollowsTheCompanyAndTheSupplier)
{
    struct Case {
        const char* supplier;
        const char* invoice;
        int companyGst;
        const char* basis;
        const char* proposed;
        int hasGst;
        int gstCalc;
    };
    for (const Case c : {Case{"ACME", "A77", 1, "I", "3.00", 1, 1}, Case{"ACME", "A77", 1, "H", "3.00", 1, 1},
                         Case{"ACME", "A77", 1, "P", "3.00", 1, 0}, Case{"ACME", "A77", 0, "I", "00.00", 0, 0},
                         Case{"NOGST", "N1", 1, "I", "00.00", 0, 0}}) {
        SCOPED_TRACE(std::string(c.supplier) + " " + c.basis + " " + std::to_string(c.companyGst));
        connection->exec("DELETE FROM TRANJOU");
        connection->exec("DELETE FROM CBACTTR");
        connection->exec("UPDATE CBCNTRL SET GSTENABLED = ?, GSTTYPE = ? WHERE COYCODE = 1", {c.companyGst, c.basis});
        auto f = openRefunds();
        showSupplier(*f, c.supplier);
        f->NewBtn->click();
        f->InvoiceEdit->setText(c.invoice);
        f->AcctEdit->setText("4000");
        f->AmountEdit->setText("23");
        EXPECT_EQ(f->TaxEdit->text(), c.proposed);
        f->SaveBtn->click();
        ASSERT_TRUE(f->bBrowsing());
        EXPECT_EQ(lineField("HASGST").toInt(), c.hasGst);
        EXPECT_EQ(lineField("GSTCALC").toInt(), c.gstCalc);
    }
}

} // namespace
} // namespace purchasing_tests
