// The write-off ledger as the customer operations hub opens it: the limit of what may be
// written off, edits and deletions keeping the invoice's (and job's) written-off totals equal
// to the rows, the GST lock and the job write-offs it leaves alone.
#include <cmath>

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "debtors/WriteOffLedgerForm.h"
#include "debtors/WriteOffPosting.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "support/LongList.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

class WriteOffLedger : public DebtorsTest {
protected:
    std::unique_ptr<debtors::TWriteOffLedgerForm> open(const QString& cliCode = {}, const QString& invoiceNo = {})
    {
        auto f = std::make_unique<debtors::TWriteOffLedgerForm>();
        f->iCoyCode = 1;
        f->sClientCode = cliCode;
        f->sInvoiceNo = invoiceNo;
        f->runShow();
        return f;
    }
    double wrOff(const QString& inv) { return number("SELECT WROFF FROM DEBTORS WHERE INVCLILNK = ?", {inv + "-SMI01-1"}); }
    double rowsOf(const QString& inv)
    {
        return number("SELECT COALESCE(SUM(AMOUNT), 0) FROM WRITEOFF WHERE INVOICENO = ?", {inv});
    }
    static debtors::WriteOffEntry entry(const QString& inv, double amount, const QString& jobNo = {})
    {
        return {1, "SMI01", inv, m(amount), QDate(2026, 2, 28), "Bad debt", jobNo};
    }
    sys::FixedClock clock{QDate(2026, 2, 28)};
};

TEST_F(WriteOffLedger, OpenedFromTheHubItWritesOffTheWholeInvoiceAndNoMore)
{
    auto f = open("SMI01", "1043");
    EXPECT_EQ(f->windowTitle(), "Write offs maintenance for : Harbour Marine");
    EXPECT_EQ(f->StatusPanel1->text(), "Adding write off");
    EXPECT_EQ(f->StatusPanel2->text(), "Today is:  28 February 2026");
    EXPECT_EQ(f->CustNameLabel->text(), "John Smith");
    EXPECT_EQ(f->InvDescLabel->text(), "Counter sale. Total billed : 100.00");
    EXPECT_EQ(f->WrittenOffLabel->text(), "Written off so far:  0.00");
    EXPECT_EQ(f->AmountEdit->text(), "100.00");
    QTest::keyClick(f.get(), Qt::Key_F4);
    ASSERT_TRUE(f->browsing());
    EXPECT_DOUBLE_EQ(wrOff("1043"), 100.00);
    EXPECT_EQ(m(number("SELECT GSTAMT FROM WRITEOFF")), m(13.04));  // the GST inside 100.00, in whole cents
    EXPECT_EQ(f->GstLabel->text(), "G.S.T. imputation has not been run.");

    // A second write-off on the settled invoice is over the limit.
    f->AddBtnClick();
    f->CustomerEdit->setText("SMI01");
    f->InvoiceEdit->setText("1043");
    f->AmountEdit->setText("0.01");
    f->SaveBtnClick();
    EXPECT_TRUE(dialogs.saw("Write off cannot exceed value of amount due. Please change amount."));
    // "nan" passed an "amount <= 0" test and was saved, and the invoice lost its earlier write-off.
    for (const char* bad : {"0", "-5", "abc", "", "nan", "inf", "1e400"}) {
        dialogs.clear();
        f->AmountEdit->setText(bad);
        f->SaveBtnClick();
        EXPECT_TRUE(dialogs.saw("Please enter a write amount greater than zero.")) << bad;
    }
    f->CancelBtnClick();
    EXPECT_DOUBLE_EQ(wrOff("1043"), rowsOf("1043"));
    EXPECT_TRUE(f->runClose());
}

TEST_F(WriteOffLedger, TheLimitIsWhatIsStillDueAndAnEditCountsItsAmountOnce)
{
    balancesFollowRows = false;  // the settlement made by hand, without its documents
    connection->exec("UPDATE DEBTORS SET AMTPAID = 80 WHERE INVCLILNK = '1043-SMI01-1'");
    EXPECT_EQ(debtors::addWriteOff(*connection, entry("1043", 30)).result, debtors::WriteOffSave::OverLimit);
    const auto w = debtors::addWriteOff(*connection, entry("1043", 20));
    ASSERT_EQ(w.result, debtors::WriteOffSave::Saved);
    // Saving the same amount again, or less, is within the limit.
    EXPECT_EQ(debtors::saveWriteOff(*connection, w.id, entry("1043", 20)).result, debtors::WriteOffSave::Saved);
    EXPECT_EQ(debtors::saveWriteOff(*connection, w.id, entry("1043", 15)).result, debtors::WriteOffSave::Saved);
    EXPECT_DOUBLE_EQ(wrOff("1043"), 15.00);
    // Moved to another invoice: the first one gets its amount back.
    EXPECT_EQ(debtors::saveWriteOff(*connection, w.id, entry("1042", 40)).result, debtors::WriteOffSave::Saved);
    EXPECT_DOUBLE_EQ(wrOff("1043"), 0);
    EXPECT_DOUBLE_EQ(wrOff("1042"), 40.00);
    EXPECT_EQ(debtors::addWriteOff(*connection, entry("999", 1)).result, debtors::WriteOffSave::UnknownInvoice);
    // An amount that is no number passed "amount <= 0": the invoice's write-off vanished.
    for (const double amount : {std::nan(""), HUGE_VAL}) {
        EXPECT_EQ(debtors::addWriteOff(*connection, entry("1042", amount)).result, debtors::WriteOffSave::NotPositive);
        EXPECT_EQ(debtors::saveWriteOff(*connection, w.id, entry("1042", amount)).result, debtors::WriteOffSave::NotPositive);
    }
    EXPECT_DOUBLE_EQ(wrOff("1042"), 40.00);
    connection->exec("DELETE FROM DEBTORS WHERE INVCLILNK = '1043-SMI01-1'");
    EXPECT_EQ(debtors::addWriteOff(*connection, entry("1043", 1)).result, debtors::WriteOffSave::NotBilled);
    EXPECT_DOUBLE_EQ(wrOff("1042"), rowsOf("1042"));
}

// On a part-paid invoice the proposal is what is still owed, so saving it is accepted.
TEST_F(WriteOffLedger, TheProposalOnAPartPaidInvoiceIsWhatItStillOwes)
{
    balancesFollowRows = false;  // the settlement made by hand, without its documents
    connection->exec("UPDATE DEBTORS SET AMTPAID = 80.5, TOTCREDIT = 4 WHERE INVCLILNK = '1043-SMI01-1'");
    auto f = open("SMI01", "1043");
    EXPECT_EQ(f->InvDescLabel->text(), "Counter sale. Total billed : 100.00");
    EXPECT_EQ(f->AmountEdit->text(), "15.50");
    f->SaveBtnClick();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join('\n'));
    ASSERT_TRUE(f->browsing());
    EXPECT_DOUBLE_EQ(wrOff("1043"), 15.50);
}

TEST_F(WriteOffLedger, EditsAndDeletionsGiveBackExactlyWhatTheyTook)
{
    auto f = open();
    ASSERT_EQ(debtors::addWriteOff(*connection, entry("1042", 40)).result, debtors::WriteOffSave::Saved);
    f->runActivate();
    ASSERT_EQ(f->rowCount(), 1);
    QTest::keyClick(f.get(), Qt::Key_F3);
    EXPECT_FALSE(f->CustomerEdit->isEnabled());
    f->AmountEdit->setText("30.00");
    f->SaveBtnClick();
    EXPECT_DOUBLE_EQ(wrOff("1042"), 30.00);

    // A job write-off: not edited here, but deleted with its job's totals.
    auto jobEntry = entry("1042", 50, "SMI01-3");
    jobEntry.date = QDate(2026, 3, 1);
    const auto job = debtors::addWriteOff(*connection, jobEntry);
    ASSERT_EQ(job.result, debtors::WriteOffSave::Saved);
    EXPECT_DOUBLE_EQ(number("SELECT TOTALWROFF FROM CLIJOBS WHERE JOBNO = 'SMI01-3'"), 50.00);
    f->runActivate();
    f->moveTo(1);
    f->EditBtnClick();
    EXPECT_TRUE(dialogs.saw("This is a job write off.  Please modify from Workshop Operations."));
    EXPECT_TRUE(f->browsing());
    f->DeleteBtnClick();
    EXPECT_DOUBLE_EQ(wrOff("1042"), 30.00);
    EXPECT_DOUBLE_EQ(number("SELECT TOTALWROFF FROM CLIJOBS WHERE JOBNO = 'SMI01-3'"), 0);
    EXPECT_DOUBLE_EQ(number("SELECT YTDWROFF FROM CLIJOBS WHERE JOBNO = 'SMI01-3'"), 0);

    // Counted by a GST return: neither edited nor deleted.
    connection->exec("UPDATE WRITEOFF SET GSTCALC = 1");
    f->runActivate();
    f->moveTo(0);
    EXPECT_EQ(f->GstLabel->text(), "G.S.T. imputation  has been run.");
    dialogs.clear();
    f->EditBtnClick();
    f->DeleteBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Cannot edit this write off. It has been included in a G.S.T. imputation run.",
                                            "Cannot delete this write off.  GST has been calculated."}));
    EXPECT_EQ(count("WRITEOFF"), 1);
    EXPECT_DOUBLE_EQ(wrOff("1042"), rowsOf("1042"));
}

TEST_F(WriteOffLedger, GstOfAWriteOffIsTheGstInsideItWhateverTheCompanysPricing)
{
    EXPECT_EQ(debtors::writeOffGst(*connection, 1, m(115.00)), m(15.00));
    connection->exec("UPDATE CBCNTRL SET GSTEXCL = 1 WHERE COYCODE = 1");
    EXPECT_EQ(debtors::writeOffGst(*connection, 1, m(115.00)), m(15.00));
    connection->exec("UPDATE CBCNTRL SET GSTENABLED = 0 WHERE COYCODE = 1");
    EXPECT_EQ(debtors::writeOffGst(*connection, 1, m(115.00)), m(0));
}

// A company with a few thousand write offs: the ledger reads a window of them, and a write off
// edited deep in the list, or deleted there, leaves the ledger on it (or on the one after it,
// or before it at the end) without reading the others. Each row once, in date, invoice and
// entry order, read on from there both ways.
TEST_F(WriteOffLedger, ALongLedgerKeepsItsRowByASeek)
{
    // 20 days six apart from a month end of a leap year, of 151 write offs each, invoices in runs
    // of three equal numbers a day; another company's write offs between them.
    for (int day = 0; day < 20; ++day)
        insert("WRITEOFF", {{"COYCODE", "1"}, {"CLICODE", "OLD01"}, {"INVOICENO", "S"}, {"AMOUNT", 1.0},
                            {"ENT_DATE", QDate(2028, 1, 31).addDays(day * 6)}, {"NARRATIVE", "Old"}, {"GSTCALC", 1}});
    for (const char* coy : {"1", "2"})
        connection->exec(QStringLiteral("INSERT INTO WRITEOFF (COYCODE, CLICODE, INVOICENO, AMOUNT, ENT_DATE, NARRATIVE, GSTCALC) "
                                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
                                        "SELECT '%1', W.CLICODE, 'I' || ((n.i * 7) % 50), W.AMOUNT, W.ENT_DATE, W.NARRATIVE, "
                                        "W.GSTCALC FROM WRITEOFF W, n WHERE W.COYCODE = '1' AND W.INVOICENO = 'S'")
                             .arg(QLatin1String(coy)));
    // The one write off the form may edit, among those of a day in the middle.
    auto kept = entry("1042", 40);
    kept.date = QDate(2028, 3, 31);
    const auto added = debtors::addWriteOff(*connection, kept);
    ASSERT_EQ(added.result, debtors::WriteOffSave::Saved);

    const auto onFile = [&] {
        return testing_support::recordIdsOnFile(
            *connection, "SELECT * FROM WRITEOFF WHERE COYCODE = '1' ORDER BY ENT_DATE, INVOICENO, " + db::identity());
    };
    const QList<qint64> all = onFile();
    ASSERT_EQ(all.size(), 20 * 151 + 1);
    const qsizetype place = all.indexOf(added.id);
    ASSERT_GT(place, 1000);

    auto f = open();
    f->resize(1024, 768);
    f->show();
    QCoreApplication::processEvents();  // shown and active
    ui::DataGrid* grid = f->DBGrid1;
    EXPECT_EQ(grid->currentRecordId(), all.first());
    EXPECT_LT(grid->model()->rowCount(), 300) << "opening reads a window, not the ledger";

    ASSERT_GE(grid->findRecordId(added.id), 0);
    f->EditBtnClick();
    ASSERT_FALSE(f->browsing());
    f->AmountEdit->setText("30.00");
    f->DescEdit->setText("Kept");
    f->SaveBtnClick();
    ASSERT_TRUE(f->browsing());
    EXPECT_DOUBLE_EQ(wrOff("1042"), 30.00);
    EXPECT_EQ(grid->currentRecordId(), added.id);
    EXPECT_EQ(f->DescEdit->text(), "Kept");
    EXPECT_LT(grid->model()->rowCount(), 300) << "the edited write off is found by a seek";
    testing_support::expectRowInViewAmong(grid, all, place);

    // Read on to both ends from there: every write off once, in order, the selection still on its row.
    EXPECT_EQ(testing_support::recordIdsShown(grid), all);
    EXPECT_EQ(grid->currentRecordId(), added.id);

    // Deleted: the write off after it is shown, found by a seek.
    f->runActivate();
    ASSERT_GE(grid->findRecordId(added.id), 0);
    f->DeleteBtnClick();
    EXPECT_EQ(count("WRITEOFF", db::identity() + " = ?", {added.id}), 0);
    EXPECT_DOUBLE_EQ(wrOff("1042"), 0);
    EXPECT_EQ(grid->currentRecordId(), all.value(place + 1));
    EXPECT_LT(grid->model()->rowCount(), 300);

    // The last one deleted: the one before it is shown.
    auto last = entry("1043", 10);
    last.date = QDate(2028, 12, 31);
    const auto lastAdded = debtors::addWriteOff(*connection, last);
    ASSERT_EQ(lastAdded.result, debtors::WriteOffSave::Saved);
    f->runActivate();
    grid->selectLast();
    ASSERT_EQ(grid->currentRecordId(), lastAdded.id);
    f->DeleteBtnClick();
    EXPECT_EQ(count("WRITEOFF", db::identity() + " = ?", {lastAdded.id}), 0);
    EXPECT_EQ(grid->currentRecordId(), onFile().last());
    EXPECT_LT(grid->model()->rowCount(), 300);
    EXPECT_TRUE(f->runClose());
}

} // namespace
} // namespace debtors_tests
