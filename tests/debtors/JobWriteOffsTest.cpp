// The job write-offs screen as the workshop control centre opens it: writing off a job invoice
// through the entry dialog with the invoice's and the job card's written-off totals kept equal to
// the rows, the limit of what is still due, edits and deletions giving back exactly what they
// took, the GST lock, and the customer's direct write-offs left out.
#include <QDateEdit>
#include <QDir>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "debtors/ClientWriteOffsForm.h"
#include "debtors/WriteOffPosting.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordNavigator.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

using debtors::TClientWriteOffsForm;
using debtors::TPrNewWriteOffForm;

class JobWriteOffs : public DebtorsTest {
protected:
    std::unique_ptr<TClientWriteOffsForm> open()
    {
        auto f = std::make_unique<TClientWriteOffsForm>();
        f->iCoyCode = 1;
        f->runShow();
        f->runActivate();
        return f;
    }
    // What the entry dialog showed, and the amount typed into it before OK (null: its own).
    struct Dialog {
        QString caption, code, name, amount, narrative;
        QDate date;
    };
    Dialog shown;
    void answerDialog(const QString& amount = {}, bool ok = true)
    {
        typed_ = amount;
        ok_ = ok;
        if (answering_)
            return;
        answering_ = true;
        dialogs.onForm<TPrNewWriteOffForm>([this](TPrNewWriteOffForm& d) {
            shown = {d.windowTitle(), d.CustCodeLabel->text(), d.NameLabel->text(), d.WriteOffEdit->text(),
                     d.NarrativeEdit->text(), d.EntryDatePicker->date()};
            if (!typed_.isNull())
                d.WriteOffEdit->setText(typed_);
            if (!ok_)
                return int(QDialog::Rejected);
            d.OKBtnClick();
            return d.result();
        });
    }
    static void selectInvoice(TClientWriteOffsForm& f, const QString& number)
    {
        ASSERT_GE(f.DebtorsGrid->findRow("INVOICENO", number.toInt()), 0) << qPrintable(number);
    }
    double wrOff(const QString& inv) { return number("SELECT WROFF FROM DEBTORS WHERE INVCLILNK = ?", {inv + "-SMI01-1"}); }
    double jobTotal(const char* column) { return number(QStringLiteral("SELECT %1 FROM CLIJOBS WHERE JOBNO = 'SMI01-3'").arg(column)); }
    double rowsOf(const QString& inv) { return number("SELECT COALESCE(SUM(AMOUNT), 0) FROM WRITEOFF WHERE INVOICENO = ?", {inv}); }
    void expectTotals(double invoice, double job)
    {
        EXPECT_DOUBLE_EQ(wrOff("1042"), invoice);
        EXPECT_DOUBLE_EQ(rowsOf("1042"), invoice);
        EXPECT_DOUBLE_EQ(jobTotal("YTDWROFF"), job);
        EXPECT_DOUBLE_EQ(jobTotal("TOTALWROFF"), job);
    }
    sys::FixedClock clock{QDate(2028, 2, 29)};

private:
    QString typed_;
    bool ok_ = true;
    bool answering_ = false;
};

TEST_F(JobWriteOffs, AcceptingTheDialogWritesOffTheWholeJobInvoiceAndNoMore)
{
    auto f = open();
    EXPECT_EQ(f->windowTitle(), "Write offs maintenance by selected Invoice for : Harbour Marine");
    EXPECT_EQ(f->CustomerEdit->text(), "SMI01");
    EXPECT_EQ(f->CustNameLabel->text(), "John Smith");
    EXPECT_EQ(f->DebtorsGrid->rowCount(), 2);

    selectInvoice(*f, "1043");
    f->NewBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "This invoice is not for a job.  Carry out write off from Client operations."}));
    EXPECT_TRUE(dialogs.formsShown().isEmpty());

    answerDialog();
    selectInvoice(*f, "1042");
    f->NewBtnClick();
    EXPECT_EQ(shown.caption, "Adding new write off.  For job card  SMI01-3");
    EXPECT_EQ(shown.code, "SMI01");
    EXPECT_EQ(shown.name, "John Smith.  Writing off Invoice 1042");
    EXPECT_EQ(shown.amount, "230.00");
    EXPECT_EQ(shown.narrative, "Writing off : 1042");
    EXPECT_EQ(shown.date, QDate(2028, 2, 29));
    expectTotals(230.00, 230.00);
    EXPECT_EQ(scalar("SELECT CLIJOBNO FROM WRITEOFF").toString().trimmed(), "SMI01-3");
    EXPECT_EQ(scalar("SELECT CLIJOBLINK FROM WRITEOFF").toString().trimmed(), "SMI01-3-1-0");
    EXPECT_EQ(scalar("SELECT NARRATIVE FROM WRITEOFF").toString().trimmed(), "Writing off : 1042");
    EXPECT_EQ(scalar("SELECT ENT_DATE FROM WRITEOFF").toDate(), QDate(2028, 2, 29));
    EXPECT_NEAR(number("SELECT GSTAMT FROM WRITEOFF"), 30.00, 1e-9);
    EXPECT_EQ(f->WriteOffsGrid->rowCount(), 1);
    EXPECT_TRUE(f->WrittenOffLabel->text().contains("230.00")) << qPrintable(f->WrittenOffLabel->text());
    EXPECT_TRUE(f->BilledLabel->text().contains("330.00")) << qPrintable(f->BilledLabel->text());
    EXPECT_TRUE(f->BalanceLabel->text().contains("100.00")) << qPrintable(f->BalanceLabel->text());

    // Nothing more is due on the invoice: a second write-off, even of a cent, is refused.
    dialogs.clear();
    answerDialog("0.01");
    f->NewBtnClick();
    EXPECT_TRUE(dialogs.saw("Write off cannot exceed value of amount due. Please change amount."));
    expectTotals(230.00, 230.00);
    EXPECT_TRUE(f->runClose());
}

TEST_F(JobWriteOffs, AmountsThatAreNoWriteOffWriteNothing)
{
    auto f = open();
    selectInvoice(*f, "1042");
    for (const QString amount : {"0", "", "-5", "0.004"}) {
        dialogs.clear();
        answerDialog(amount);
        f->NewBtnClick();
        EXPECT_EQ(dialogs.texts(), QStringList{"A write off amount must be entered!"}) << qPrintable(amount);
    }
    // A cancelled dialog writes nothing either.
    answerDialog("10", false);
    f->NewBtnClick();
    EXPECT_EQ(count("WRITEOFF"), 0);
    expectTotals(0, 0);
}

TEST_F(JobWriteOffs, EditsAndDeletionsGiveBackExactlyWhatTheyTook)
{
    balancesFollowRows = false;  // the settlement made by hand, without its documents
    connection->exec("UPDATE DEBTORS SET AMTPAID = 100 WHERE INVCLILNK = '1042-SMI01-1'");
    auto f = open();
    selectInvoice(*f, "1042");
    answerDialog("100.00");
    f->NewBtnClick();
    expectTotals(100.00, 100.00);

    // 30.00 is still due: the edit may take the write-off up to 130.00 (its own 100.00 counted once).
    dialogs.clear();
    answerDialog("130.01");
    f->EditBtnClick();
    EXPECT_TRUE(dialogs.saw("Write off cannot exceed value of amount due. Please change amount."));
    expectTotals(100.00, 100.00);

    answerDialog("60.00");
    f->EditBtnClick();
    EXPECT_EQ(shown.caption, "Editing existing write off. For job card  SMI01-3");
    EXPECT_EQ(shown.name, "John Smith. Editing write off for job card SMI01-3");
    EXPECT_EQ(shown.amount, "100.00");
    expectTotals(60.00, 60.00);

    // A double click on the receipts grid edits too.
    answerDialog("130.00");
    emit f->PaymentsGrid->doubleClicked(QModelIndex());
    expectTotals(130.00, 130.00);

    // The job card has gone: deleting lowers the invoice's total only.
    connection->exec("DELETE FROM CLIJOBS WHERE JOBNO = 'SMI01-3'");
    f->DeleteBtnClick();
    EXPECT_EQ(count("WRITEOFF"), 0);
    EXPECT_DOUBLE_EQ(wrOff("1042"), 0);
    dialogs.clear();
    f->DeleteBtnClick();
    f->EditBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{"No write offs to delete.",
                                            "Either there are no write offs to edit or there are no billed invoices.  Click add."}));
}

// A part-paid invoice of a job card whose number the invoice keeps cut short: the dialog proposes
// what is still owed, saving it is accepted, and the card (found by the invoice's job link) takes
// the write-off and gives it back on deletion.
TEST_F(JobWriteOffs, APartPaidInvoiceOfALongNumberedJobIsWrittenOffAsProposed)
{
    addLongJobInvoice();
    balancesFollowRows = false;  // the settlement made by hand, without its documents
    connection->exec("UPDATE DEBTORS SET AMTPAID = 15 WHERE INVCLILNK = '1044-SMI01-1'");
    auto f = open();
    selectInvoice(*f, "1044");
    answerDialog();
    f->NewBtnClick();
    EXPECT_EQ(shown.amount, "100.00");
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_DOUBLE_EQ(wrOff("1044"), 100.00);
    EXPECT_EQ(scalar("SELECT CLIJOBNO FROM WRITEOFF").toString(), "SMI01-LONGJOB12");
    EXPECT_EQ(scalar("SELECT CLIJOBLINK FROM WRITEOFF").toString(), longJobLink());
    EXPECT_DOUBLE_EQ(longJob("YTDWROFF"), 100.00);
    EXPECT_DOUBLE_EQ(longJob("TOTALWROFF"), 100.00);
    f->DeleteBtnClick();
    EXPECT_DOUBLE_EQ(wrOff("1044"), 0);
    EXPECT_DOUBLE_EQ(longJob("YTDWROFF"), 0);
    EXPECT_DOUBLE_EQ(longJob("TOTALWROFF"), 0);
}

TEST_F(JobWriteOffs, ACountedWriteOffIsNeitherEditedNorDeleted)
{
    auto entry = debtors::WriteOffEntry{1, "SMI01", "1042", m(50), QDate(2028, 2, 1), "Bad debt", "SMI01-3"};
    ASSERT_EQ(debtors::addWriteOff(*connection, entry).result, debtors::WriteOffSave::Saved);
    connection->exec("UPDATE WRITEOFF SET GSTCALC = 1");
    auto f = open();
    selectInvoice(*f, "1042");
    answerDialog("10");
    f->EditBtnClick();
    f->DeleteBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Cannot edit this write off.  It has been included in a G.S.T. imputation run!",
                                            "Cannot delete this write off. It has been included in a G.S.T. imputation run."}));
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
    // The routines hold the lock too, whoever calls them.
    const qint64 id = f->WriteOffsGrid->currentRecordId();
    EXPECT_EQ(debtors::saveWriteOff(*connection, id, entry, true).result, debtors::WriteOffSave::Counted);
    EXPECT_EQ(debtors::deleteWriteOff(*connection, 1, id), debtors::WriteOffDeletion::Counted);
    expectTotals(50.00, 50.00);
}

TEST_F(JobWriteOffs, OnlyTheShownCustomersJobWriteOffsAreListedAndSummed)
{
    addCustomer("ZZ9", "Zed Zane");
    addInvoice("ZZ9", "1044", 80.00, "Hull clean");
    ASSERT_EQ(debtors::addWriteOff(*connection, {1, "SMI01", "1043", m(40), QDate(2028, 2, 1), "Direct", {}}).result,
              debtors::WriteOffSave::Saved);
    ASSERT_EQ(debtors::addWriteOff(*connection, {1, "SMI01", "1042", m(25), QDate(2028, 2, 1), "Job", "SMI01-3"}).result,
              debtors::WriteOffSave::Saved);
    ASSERT_EQ(debtors::addWriteOff(*connection, {1, "ZZ9", "1044", m(80), QDate(2028, 2, 1), "Other", {}}).result,
              debtors::WriteOffSave::Saved);
    auto f = open();
    EXPECT_EQ(f->WriteOffsGrid->rowCount(), 1);
    EXPECT_EQ(f->WriteOffsGrid->currentValue("INVOICENO").toString().trimmed(), "1042");
    EXPECT_TRUE(f->WrittenOffLabel->text().contains("25.00")) << qPrintable(f->WrittenOffLabel->text());

    // The navigator and a typed code move between customers; an unknown code changes nothing else.
    f->CustNavigator->last();
    EXPECT_EQ(f->shownCustomer(), "ZZ9");
    EXPECT_EQ(f->CustNameLabel->text(), "Zed Zane");
    EXPECT_EQ(f->WriteOffsGrid->rowCount(), 0);
    EXPECT_EQ(f->DebtorsGrid->rowCount(), 1);
    f->showCustomer("NOSUCH");
    EXPECT_EQ(f->CustNameLabel->text(), "Cannot find this client.");
    EXPECT_EQ(f->shownCustomer(), "ZZ9");
    f->CustNavigator->first();
    EXPECT_EQ(f->shownCustomer(), "SMI01");
    f->NewBtnClick();  // 1042 first: a job invoice
    EXPECT_EQ(dialogs.formsShown().size(), 1);
    // Re-activation (the dialog closing) keeps the customer shown.
    f->runActivate();
    EXPECT_EQ(f->shownCustomer(), "SMI01");
}

TEST_F(JobWriteOffs, TheScreenAndItsDialogFitTheScreen)
{
    ASSERT_EQ(debtors::addWriteOff(*connection, {1, "SMI01", "1042", m(25), QDate(2028, 2, 1), "Job", "SMI01-3"}).result,
              debtors::WriteOffSave::Saved);
    auto f = open();
    f->resize(1024, 768);
    f->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    EXPECT_LE(f->minimumSizeHint().width(), 1024);
    EXPECT_LE(f->minimumSizeHint().height(), 740);
    TPrNewWriteOffForm dialog;
    dialog.setWindowTitle("Adding new write off.  For job card  SMI01-3");
    dialog.CustCodeLabel->setText("SMI01");
    dialog.NameLabel->setText("John Smith.  Writing off Invoice 1042");
    dialog.WriteOffEdit->setText("230.00");
    dialog.NarrativeEdit->setText("Writing off : 1042");
    EXPECT_LE(dialog.minimumSizeHint().width(), 1024);
    const QString folder = qEnvironmentVariable("RECEIPT_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        f->grab().save(QDir(folder).filePath("job-writeoffs.png"));
        dialog.show();
        dialog.grab().save(QDir(folder).filePath("new-writeoff.png"));
    }
    EXPECT_TRUE(f->runClose());
}

} // namespace
} // namespace debtors_tests
