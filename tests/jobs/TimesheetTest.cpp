// The timesheet screen driven as a user would (job and overhead entries against the staff
// member's rates, edits and deletions refused for billed rows), and the staff timesheet and
// audit reports read back from their PDFs.
#include <functional>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "jobs/QuickEntryWidgets.h"
#include "jobs/TSDirectForm.h"
#include "jobs/TSLedgerAuditForm.h"
#include "jobs/TSLedgerRptForm.h"
#include "jobs/TimesheetReports.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/report/Output.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/WriteFailure.h"
#include "tests/jobs/JobCardFixture.h"
#include "support/DataFixture.h"
#include "support/LongList.h"
#include "support/ShortLockWaits.h"

namespace jobs_tests {
namespace {

class Timesheets : public JobCardTest {
protected:
    void SetUp() override
    {
        JobCardTest::SetUp();
        addRow("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "ANN"}, {"EMPCOY", "ANN-1"}, {"EMPFULLNA", "Ann Marsh"},
                           {"ACTIVE", 1}});
        addRow("EMPRATES", {{"COYCODE", 1}, {"EMPCODE", "ANN"}, {"EMPCOY", "ANN-1"}, {"STARTDATE", firstRate},
                            {"COSTRATE", 30.0}, {"CHRATE", 50.0}});
        addRow("OHCODE", {{"COYCODE", 1}, {"OHCODE", "ADMIN"}, {"OHDESC", "Hull cleaning"}, {"LINKCODE", "1-0"}});
    }

    std::unique_ptr<jobs::TTSDirectForm> open(const QString& emp = "ANN")
    {
        auto form = std::make_unique<jobs::TTSDirectForm>();
        form->iCoyCode = 1;
        form->runShow();
        form->EmpCodeEdit->setText(emp);
        return form;
    }

    void enter(jobs::TTSDirectForm& form, const QString& code, const QString& activity, const QString& units,
               const QDate& date = sys::today())
    {
        form.CodeEdit->setText(code);
        if (!activity.isEmpty())
            form.ActivityEdit->setText(activity);
        form.EntryDatePicker->setDate(date);
        form.UnitsEdit->setText(units);
    }

    QVariant ledger(const QString& field)
    {
        return scalar("SELECT " + field + " FROM TSLEDGER ORDER BY ROW_ID DESC LIMIT 1");
    }

    QDate firstRate = sys::today().addDays(-20);
};

TEST_F(Timesheets, JobAndOverheadEntriesAtTheRatesInForce)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Maintaining labour unit timesheets for :  Harbour Marine");
    EXPECT_EQ(form->EmpNameLabel->text(), "Ann Marsh");
    EXPECT_TRUE(form->ExitBtn->isEnabled());
    EXPECT_FALSE(form->EditBtn->isEnabled());

    // A job entry found by its bar code stores the card's job number.
    form->JobBtnClick();
    EXPECT_EQ(form->ModePanel->text(), "Adding timesheet");
    EXPECT_FALSE(form->ExitBtn->isEnabled());
    enter(*form, "2000000000018", "REP", "2");
    EXPECT_EQ(form->CodeLabel->text(), "Outboard service");
    EXPECT_EQ(form->ChargeLabel->text(), "100.00");
    EXPECT_EQ(form->CostLabel->text(), "60.00");
    form->SaveBtnClick();
    EXPECT_TRUE(form->bBrowsing);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join("|"));
    EXPECT_EQ(ledger("JOBNO").toString(), "SMITH-3");
    EXPECT_EQ(ledger("LNKCLIJOB").toString(), "SMITH-3-1-0");
    EXPECT_EQ(ledger("CLIENTCOY").toString(), "SMITH-1");
    EXPECT_EQ(ledger("EMPCOY").toString(), "ANN-1");
    EXPECT_DOUBLE_EQ(ledger("CHARAMT").toDouble(), 100);

    // An overhead entry is costed only, on the day of the first rate.
    form->OverheadBtnClick();
    enter(*form, "ADMIN", {}, "2", firstRate);
    form->SaveBtnClick();
    EXPECT_EQ(ledger("JOBNO").toString(), "ADMIN");
    EXPECT_EQ(ledger("LNKCLIJOB").toString(), "");
    EXPECT_EQ(ledger("LINKCODE").toString(), "1-0");
    EXPECT_DOUBLE_EQ(ledger("COSTAMT").toDouble(), 60);
    EXPECT_DOUBLE_EQ(ledger("CHARAMT").toDouble(), 0);
    EXPECT_EQ(form->TotalUnitsLabel->text(), "4");
    EXPECT_EQ(form->TodayUnitsLabel->text(), "2");
    ASSERT_EQ(form->LedgerGrid->rowCount(), 2);
    EXPECT_EQ(form->LedgerGrid->value(0, "OHDESC").toString(), "Hull cleaning");
    EXPECT_EQ(form->LedgerGrid->value(0, "JOBDESCR").toString(), "Overhead");
    EXPECT_EQ(form->LedgerGrid->value(1, "ACTDESC").toString(), "Repairs");
}

// Units typed with a decimal comma, rates with more than two decimals: each amount is the units
// times the rate rounded once to the cent, halves away from zero (3 x 0.335 is 1.01, not 1.00).
TEST_F(Timesheets, AmountsAreRoundedOnceOnAWorkstationWithADecimalComma)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German));
    const struct {
        const char* units;
        double costRate, chargeRate;
        const char* cost;
        const char* charge;
        double storedCost, storedCharge;
    } cases[] = {
        {"3", 0.335, 2.675, "1,01", "8,03", 1.01, 8.03},
        {"1,5", 12.345, 26.675, "18,52", "40,01", 18.52, 40.01},
        {"0,25", 6.7, 8.3333, "1,68", "2,08", 1.68, 2.08},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        connection->exec("UPDATE EMPRATES SET COSTRATE = ?, CHRATE = ?", {c.costRate, c.chargeRate});
        auto form = open();
        form->JobBtnClick();
        enter(*form, "SMITH-3", "REP", QString::fromLatin1(c.units));
        EXPECT_EQ(form->CostLabel->text(), QString::fromLatin1(c.cost));
        EXPECT_EQ(form->ChargeLabel->text(), QString::fromLatin1(c.charge));
        form->SaveBtnClick();
        EXPECT_DOUBLE_EQ(ledger("COSTAMT").toDouble(), c.storedCost);
        EXPECT_DOUBLE_EQ(ledger("CHARAMT").toDouble(), c.storedCharge);
    }
    QLocale::setDefault(saved);
}

TEST_F(Timesheets, RefusedEntriesStayOnScreen)
{
    auto form = open();
    struct Case {
        const char* name;
        bool job;
        QString code;
        QString activity;
        QString units;
        QDate date;
        QString message;
    };
    const QList<Case> cases = {
        {"unknown card", true, "NOJOB", "REP", "1", sys::today(), "You must enter a valid Job Card/Overhead code!"},
        {"unknown activity", true, "SMITH-3", "XX", "1", sys::today(), "Must enter a valid Job code!"},
        {"no units", true, "SMITH-3", "REP", "0", sys::today(), "Must enter chargeable units!"},
        {"before the first rate", false, "ADMIN", "", "1", firstRate.addDays(-1),
         "Entry date is earlier than employee's startdate!"},
        {"negative units", true, "SMITH-3", "REP", "-2", sys::today(), ""},
    };
    for (const Case& c : cases) {
        c.job ? form->JobBtnClick() : form->OverheadBtnClick();
        enter(*form, c.code, c.activity, c.units, c.date);
        dialogs.clear();
        form->SaveBtnClick();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(dialogs.texts(), QStringList({c.message})) << c.name;
        }
        EXPECT_FALSE(form->bBrowsing) << c.name;
        EXPECT_EQ(count("TSLEDGER"), 0) << c.name;
        EXPECT_FALSE(form->runClose()) << c.name;
        form->CancelBtnClick();
    }
}

TEST_F(Timesheets, BilledRowsCannotBeChangedAndUnbilledOnesCan)
{
    auto form = open();
    form->JobBtnClick();
    enter(*form, "SMITH-3", "REP", "1");
    form->SaveBtnClick();
    form->JobBtnClick();
    enter(*form, "SMITH-3", "REP", "3");
    form->SaveBtnClick();
    ASSERT_EQ(count("TSLEDGER"), 2);

    // Editing the shown row changes it in place.
    form->EditBtnClick();
    EXPECT_EQ(form->ModePanel->text(), "Editing timesheet");
    form->UnitsEdit->setText("4");
    form->SaveBtnClick();
    EXPECT_EQ(count("TSLEDGER", "UNITS = 4"), 1);
    EXPECT_EQ(count("TSLEDGER"), 2);

    // Billed on another workstation while it is being edited: the save is refused, the bill stands.
    form->EditBtnClick();
    form->UnitsEdit->setText("5");
    connection->exec("UPDATE TSLEDGER SET BILLED = 1 WHERE UNITS = 4");
    form->SaveBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Cannot edit.  Entry has been billed."});
    EXPECT_EQ(form->ModePanel->text(), "Browsing timesheet");
    EXPECT_EQ(count("TSLEDGER", "UNITS = 4 AND BILLED = 1"), 1);
    EXPECT_EQ(count("TSLEDGER", "UNITS = 5"), 0);
    connection->exec("UPDATE TSLEDGER SET BILLED = 0 WHERE UNITS = 4");
    dialogs.clear();

    connection->exec("UPDATE TSLEDGER SET BILLED = 1 WHERE UNITS = 1");
    form->EmpCodeEdit->setText("BOB");
    form->EmpCodeEdit->setText("ANN");
    form->LedgerGrid->setCurrentRow(0);
    ASSERT_EQ(form->LedgerGrid->currentValue("BILLED").toInt(), 1);
    form->EditBtnClick();
    form->DeleteBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({"Cannot edit.  Entry has been billed.", "Cannot delete. Entry has been billed!"}));
    EXPECT_EQ(count("TSLEDGER"), 2);
    form->LedgerGrid->setCurrentRow(1);
    form->DeleteBtnClick();
    EXPECT_EQ(count("TSLEDGER"), 1);

    form->EmpCodeEdit->setText("OLD");
    EXPECT_EQ(form->EmpNameLabel->text(), "Old Timer is inactive.");
    for (QPushButton* b : {form->JobBtn, form->OverheadBtn, form->EditBtn, form->DeleteBtn, form->TimesheetBtn})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(form->ExitBtn->isEnabled());
}

// A save or a delete that fails says that the data is busy (another workstation holding it), or
// says so in the timesheet's own words, never the database's text (the ledger table gone).
TEST_F(Timesheets, AFailedSaveOrDeleteIsSaidInTheSystemsWords)
{
    testing_support::ShortLockWaits shortWaits;
    auto form = open();
    form->JobBtnClick();
    enter(*form, "SMITH-3", "REP", "1");
    form->SaveBtnClick();
    ASSERT_EQ(count("TSLEDGER"), 1);
    const QStringList busy{"<beep>", ui::DataBusyText};
    {
        auto other = db::Connection::openFolder(folder);
        db::Transaction held(*other);
        other->exec("UPDATE TSLEDGER SET UNITS = UNITS");
        form->DeleteBtnClick();
        EXPECT_EQ(dialogs.log(), busy);
        dialogs.clear();
        form->JobBtnClick();
        enter(*form, "SMITH-3", "REP", "2");
        form->SaveBtnClick();
        EXPECT_EQ(dialogs.log(), busy);
        dialogs.clear();
        EXPECT_FALSE(form->bBrowsing);
        form->CancelBtnClick();
    }
    EXPECT_EQ(count("TSLEDGER"), 1);
    EXPECT_EQ(count("TSLEDGER", "UNITS = 1"), 1);

    connection->dropTable("TSLEDGER");
    form->DeleteBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", jobs::EntryNotDeletedText}));
    dialogs.clear();
    form->JobBtnClick();
    enter(*form, "SMITH-3", "REP", "2");
    form->SaveBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", jobs::EntryNotSavedText}));
}

// A look-up that cannot be read (its table gone) is said in the timesheet's words, never the
// database's text: the rates of an entry, an overhead, an activity, a job card, a staff member's
// entries, and the tables as the timesheet opens.
TEST_F(Timesheets, AFailedReadIsSaidInTheSystemsWords)
{
    auto form = open();
    struct Case {
        const char* table;
        std::function<void()> action;
        QString said;
    };
    const Case cases[] = {
        {"EMPRATES", [&] {
             form->JobBtnClick();
             enter(*form, "SMITH-3", "REP", "");
             connection->dropTable("EMPRATES");
             form->UnitsEdit->setText("2");
         }, jobs::quick_entry::RatesNotReadText},
        {"OHCODE", [&] {
             form->CancelBtnClick();
             form->OverheadBtnClick();
             connection->dropTable("OHCODE");
             form->CodeEdit->setText("ADMIN");
         }, jobs::OverheadNotReadText},
        {"JOBCODE", [&] {
             form->CancelBtnClick();
             form->JobBtnClick();
             form->CodeEdit->setText("SMITH-3");
             connection->dropTable("JOBCODE");
             form->ActivityEdit->setText("rep");
             // Never "Not found!" for an activity that may exist; the code stays as typed.
             EXPECT_EQ(form->ActivityLabel->text(), "");
             EXPECT_EQ(form->ActivityEdit->text(), "rep");
             EXPECT_FALSE(form->bValidJob);
         }, jobs::quick_entry::ActivityNotReadText},
        {"CLIJOBS", [&] {
             form->CancelBtnClick();
             form->JobBtnClick();
             connection->dropTable("CLIJOBS");
             form->CodeEdit->setText("SMITH-3");
         }, jobs::quick_entry::JobCardNotReadText},
        {"TSLEDGER", [&] {
             form->CancelBtnClick();
             connection->dropTable("TSLEDGER");
             form->EmpCodeEdit->setText("BOB");
         }, jobs::TimesheetNotReadText},
        {"TIMCODE", [&] {
             connection->dropTable("TIMCODE");
             jobs::TTSDirectForm opening;
             opening.iCoyCode = 1;
             opening.runShow();
         }, jobs::TablesNotOpenedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        dialogs.clear();
        c.action();
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", c.said}));
    }
}

// The keys click their buttons ("For job F2", "Overhead F7", "Cancel F5"), only while enabled.
TEST_F(Timesheets, KeysFollowTheirButtons)
{
    struct Case {
        const char* name;
        QString emp;
        QList<int> keys;
        bool browsing;
        bool overhead;
    } cases[] = {
        {"F2 starts a job entry", "ANN", {Qt::Key_F2}, false, false},
        {"F7 starts an overhead entry", "ANN", {Qt::Key_F7}, false, true},
        {"F7 while adding is ignored", "ANN", {Qt::Key_F2, Qt::Key_F7}, false, false},
        {"F5 cancels", "ANN", {Qt::Key_F7, Qt::Key_F5}, true, true},
        {"an inactive staff member takes no entry", "OLD", {Qt::Key_F2, Qt::Key_F7}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = open(c.emp);
        for (int key : c.keys) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(form.get(), &press);
        }
        EXPECT_EQ(form->bBrowsing, c.browsing);
        EXPECT_EQ(form->bOverheadEntry, c.overhead);
        EXPECT_EQ(form->EntryGroup->isVisibleTo(form.get()), !c.browsing);
        form->CancelBtnClick();
    }
    EXPECT_EQ(count("TSLEDGER"), 0);
}

TEST_F(Timesheets, StaffTimesheetAndAuditReports)
{
    const QDate today = sys::today();
    struct Row {
        const char* emp;
        const char* job;
        const char* activity;
        const char* cli;
        int daysAgo;
        double units;
    };
    for (const Row& r : {Row{"ANN", "SMITH-3", "REP", "SMITH", 1, 2}, Row{"ANN", "ADMIN", "", "", 2, 1.5},
                         Row{"BOB", "SMITH-3", "REP", "SMITH", 3, 4}, Row{"OLD", "ADMIN", "", "", 4, 0.5},
                         Row{"ANN", "SMITH-3", "REP", "SMITH", 30, 9}})
        addRow("TSLEDGER", {{"COYCODE", 1}, {"EMPCODE", r.emp}, {"EMPCOY", QString(r.emp) + "-1"}, {"JOBNO", r.job},
                            {"JOBCODE", r.activity}, {"CLICODE", r.cli}, {"ENTRYDATE", today.addDays(-r.daysAgo)},
                            {"UNITS", r.units}, {"DESCR", "Work " + QString(r.emp)}});
    const QString pdf = folders.path("timesheet.pdf");

    report::exportPdf(jobs::buildStaffTimesheet(*connection, 1, "ANN", "Ann Marsh", today.addDays(-14), today), pdf);
    QString text = testing_support::pdfText(pdf, true);
    for (const char* expected : {"Employee timesheet for : Ann Marsh", "The period :", "Harbour Marine",
                                 "Outboard service", "Hull cleaning", "Total units this sta", "3.50"})
        EXPECT_TRUE(text.simplified().contains(QString::fromLatin1(expected))) << expected << "\n" << qPrintable(text);
    EXPECT_LT(text.indexOf("ADMIN"), text.indexOf("SMITH-3"));  // by job number
    EXPECT_FALSE(text.contains("9.00"));

    const auto single = jobs::buildStaffTimesheet(*connection, 1, "ANN", "Ann Marsh", today.addDays(-1), today.addDays(-1));
    EXPECT_TRUE(single.texts().join("\n").contains("For : "));
    EXPECT_TRUE(jobs::buildStaffTimesheet(*connection, 1, "ANN", "Ann Marsh", today.addDays(-300), today.addDays(-200))
                    .pages.isEmpty());

    report::exportPdf(jobs::buildTimesheetAudit(*connection, 1, today.addDays(-7), today), pdf);
    text = testing_support::pdfText(pdf, true).simplified();
    for (const char* expected : {"Employee Timesheet Audit Report", "Employee : ANN Ann Marsh", "Employee : BOB Bob K Lee",
                                 "Employee : OLD Old Timer", "Total units this employee : 3.50",
                                 "Total units this employee : 4.00", "Total units this employee : 0.50",
                                 "Total units : 8.00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << qPrintable(text);
}

// At 1024 x 768 every title of the ledger grid is shown whole, and the audit dialog's labels
// show their access keys rather than an ampersand.
TEST_F(Timesheets, TitlesAndLabelsAreShownWhole)
{
    auto form = open();
    form->show();
    form->resize(1024, 740);
    const QHeaderView* header = form->LedgerGrid->horizontalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int column = 0; column < header->count(); ++column) {
        const QString title = form->LedgerGrid->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(column), metrics.horizontalAdvance(title) + 8) << title.toStdString();
    }

    jobs::TTSLedgerAuditForm audit;
    for (QLabel* label : audit.findChildren<QLabel*>()) {
        if (label->text().startsWith('&')) {
            EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
        }
    }
}

// A staff member with a few thousand entries: the timesheet reads a window of them, an entry
// saved among them is shown by a seek, and a deleted one leaves the screen on the entry after it
// (before it at the end). Each entry once, in date and entry order, read on from there both ways;
// the totals are those of every entry.
TEST_F(Timesheets, ALongTimesheetKeepsItsRowByASeek)
{
    // 20 days three apart across the leap day, of 151 entries each; another staff member's
    // entries between them.
    for (const char* emp : {"ANN", "BOB"})
        for (int day = 0; day < 20; ++day)
            addRow("TSLEDGER", {{"COYCODE", 1}, {"EMPCODE", emp}, {"EMPCOY", QString(emp) + "-1"}, {"JOBNO", "ADMIN"},
                                {"LINKCODE", "1-0"}, {"ENTRYDATE", QDate(2028, 1, 30).addDays(day * 3)},
                                {"UNITS", 0.5}, {"BILLED", 0}, {"DESCR", "Seed"}});
    connection->exec("INSERT INTO TSLEDGER (COYCODE, EMPCODE, EMPCOY, JOBNO, LINKCODE, ENTRYDATE, UNITS, BILLED, DESCR) "
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
                     "SELECT T.COYCODE, T.EMPCODE, T.EMPCOY, T.JOBNO, T.LINKCODE, T.ENTRYDATE, ((n.i % 4) + 1) * 0.25, "
                     "T.BILLED, 'Copy' FROM TSLEDGER T, n");
    const auto onFile = [&] {
        return testing_support::recordIdsOnFile(
            *connection, "SELECT * FROM TSLEDGER WHERE EMPCOY = 'ANN-1' ORDER BY ENTRYDATE, " + db::identity());
    };

    auto form = open();
    form->resize(1024, 768);
    form->show();
    QCoreApplication::processEvents();  // shown and active
    ui::DataGrid* grid = form->LedgerGrid;
    EXPECT_LT(grid->model()->rowCount(), 300) << "opening reads a window, not the ledger";

    // An entry of today, the leap day in the middle of the ledger.
    form->JobBtnClick();
    enter(*form, "SMITH-3", "REP", "2");
    form->SaveBtnClick();
    ASSERT_TRUE(form->bBrowsing);
    const qint64 added = ledger("ROW_ID").toLongLong();
    const QList<qint64> all = onFile();
    ASSERT_EQ(all.size(), 20 * 151 + 1);
    const qsizetype place = all.indexOf(added);
    ASSERT_GT(place, 1000);
    EXPECT_EQ(grid->currentRecordId(), added);
    EXPECT_LT(grid->model()->rowCount(), 300) << "the saved entry is found by a seek";
    testing_support::expectRowInViewAmong(grid, all, place);

    // Read on to both ends from there: every entry once, in order; the totals are theirs.
    QList<qint64> shown;
    double total = 0;
    double today = 0;
    for (int r = 0; r < grid->rowCount(); ++r) {
        shown.append(grid->recordId(r));
        total += grid->value(r, "UNITS").toDouble();
        if (jobs::quick_entry::dateOf(grid->value(r, "ENTRYDATE")) == sys::today())
            today += grid->value(r, "UNITS").toDouble();
    }
    EXPECT_EQ(shown, all);
    EXPECT_EQ(grid->currentRecordId(), added);
    EXPECT_EQ(form->TotalUnitsLabel->text(), QString::number(total, 'g', 15));
    EXPECT_EQ(form->TodayUnitsLabel->text(), QString::number(today, 'g', 15));
    EXPECT_EQ(form->TodayUnitsLabel->text(), "96.25") << "the leap day's own entries";

    // Deleted: the entry after it is shown, found by a seek.
    form->EmpCodeEdit->setText("BOB");
    form->EmpCodeEdit->setText("ANN");
    ASSERT_GE(grid->findRecordId(added), 0);
    form->DeleteBtnClick();
    EXPECT_EQ(count("TSLEDGER", "ROW_ID = ?", {added}), 0);
    EXPECT_EQ(grid->currentRecordId(), all.value(place + 1));
    EXPECT_LT(grid->model()->rowCount(), 300);

    // The last one deleted: the one before it is shown.
    grid->selectLast();
    ASSERT_EQ(grid->currentRecordId(), all.last());
    form->DeleteBtnClick();
    EXPECT_EQ(count("TSLEDGER", "ROW_ID = ?", {all.last()}), 0);
    EXPECT_EQ(grid->currentRecordId(), all.value(all.size() - 2));
    EXPECT_LT(grid->model()->rowCount(), 300);
}

} // namespace
} // namespace jobs_tests
