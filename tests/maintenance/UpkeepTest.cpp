// The index rebuild, the pack and the clearing of old transactions, as the tools menu's screens
// run them: which tables and rows they touch, what a table held elsewhere or missing does, the
// texts a user sees, and the bank balances of later statements across a clearing.
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>

#include "finreports/Statements.h"
#include "maintenance/ClearPrevYearForm.h"
#include "maintenance/RebuildIndexForm.h"
#include "maintenance/Upkeep.h"
#include "maintenance/ZRCDBRebuildForm.h"
#include "platform/db/Schema.h"
#include "support/DataFixture.h"
#include "support/ScreenFit.h"
#include "tests/finreports/StatementsFixture.h"
#include "tests/maintenance/OtherWorkstation.h"

namespace upkeep_tests {

using maintenance::TClearPrevYearForm;
using maintenance::TRebuildIndexForm;
using maintenance::TZRCDBRebuildForm;

// Shows the form as its opener does and checks that its window fits the smallest screen and
// that none of its widgets covers another. With
// UPKEEP_SCREENSHOTS set to a folder, its picture is written there for a look.
void showWithinTheScreen(QWidget& form, const QString& picture)
{
    testing_support::showWithinTheScreen(form, picture, "UPKEEP_SCREENSHOTS");
    testing_support::expectNothingOverlaps(form, picture);
}

using maintenance_testing::OtherWorkstation;

class UpkeepTest : public testing_support::DataFixture {
protected:
    // Every listed index of the folder's rebuild list exists.
    void expectEveryListedIndex()
    {
        // The list is read from the folder itself, so tables it leaves out are not asked for. The
        // check goes one way: an index beyond the listed ones does not fail it.
        for (const maintenance::RebuildEntry& e : maintenance::rebuildList(*connection)) {
            const QStringList tags = connection->indexTags(e.file);
            for (const QString& tag : e.tags)
                EXPECT_TRUE(tags.contains(tag)) << e.file.toStdString() << " " << tag.toStdString();
        }
    }
};

TEST_F(UpkeepTest, RebuildMakesEveryListedIndexAgainWithAndWithoutTheOptionalTables)
{
    // The tables figure is the length of the rebuild list for that folder.
    struct Case {
        const char* name;
        QStringList withoutModules;
        QStringList dropped;  // tables an older data folder lacks
        int tables;
    };
    // Leaving out job costing takes 14 tables off the list (45 to 31), and dropping the two single
    // tables takes off 2 (45 to 43).
    const QList<Case> cases = {
        {"whole folder", {}, {}, 45},
        {"without job costing", {db::module::JobCosting}, {}, 31},
        {"without the activity log and user profiles", {}, {"SECLOG", "QORPWORD"}, 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeFolder({.withoutModules = c.withoutModules});
        for (const QString& table : c.dropped)
            connection->dropTable(table);
        // An index gone missing is made again; a listed tag the schema lacks is made from its field.
        connection->dropIndex("CBSUPP", "SUPPCODE");
        // An ASSERT, as the counts below mean little if the list itself is wrong. The list has to
        // shrink with the folder, or the rebuild would stop at a table that was never there.
        ASSERT_EQ(maintenance::rebuildList(*connection).size(), c.tables);
        TRebuildIndexForm form;
        form.runShow();
        showWithinTheScreen(form, "rebuild.png");
        EXPECT_FALSE(form.ProgressBar->isVisible());
        EXPECT_TRUE(form.StatusLabel->text().isEmpty());
        form.OKBtnClick();
        EXPECT_EQ(form.StatusLabel->text(), "Rebuild complete.");
        EXPECT_TRUE(form.TableStatusLabel->text().isEmpty());
        EXPECT_EQ(form.ProgressBar->value(), form.ProgressBar->maximum());
        EXPECT_TRUE(form.OKBtn->isEnabled());
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
        expectEveryListedIndex();
        // The rebuild must not create the tables of a module that was left out: TSLEDGER is there
        // afterwards only if the folder was made with every module.
        EXPECT_EQ(connection->hasTable("TSLEDGER"), c.withoutModules.isEmpty());
        EXPECT_TRUE(form.runClose());
    }
}

TEST_F(UpkeepTest, RebuildFailingOnATableKeepsEveryIndexItHad)
{
    // A damaged bank names table: its BRANCH index stands on another field and BRANCH is gone,
    // so BANKCODE is rebuilt before BRANCH cannot be made again.
    connection->dropIndex("CBBKHDR", "BRANCH");
    connection->exec("ALTER TABLE CBBKHDR DROP COLUMN BRANCH");
    // The raw statements change the schema without going through the connection's own methods such
    // as dropIndex(), so each is followed by schemaChanged().
    connection->schemaChanged();
    connection->exec("CREATE INDEX CBBKHDR_BRANCH ON CBBKHDR (BANKCODE)");
    connection->schemaChanged();
    connection->dropIndex("CBNOTES", "CLICODE");  // a later table: untouched by the run

    TRebuildIndexForm form;
    form.runShow();
    form.OKBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Unable to rebuild Bank Names table!"});
    EXPECT_EQ(form.TableStatusLabel->text(), "Failed!");
    EXPECT_EQ(form.StatusLabel->text(), "Rebuild did not complete.");
    // The bar stays where the run stopped instead of jumping to its maximum, which only a finished
    // rebuild reaches.
    EXPECT_EQ(form.ProgressBar->value(), 2);
    EXPECT_TRUE(form.OKBtn->isEnabled());
    EXPECT_TRUE(form.ExitBtn->isEnabled());
    // Both names are still there although BANKCODE had already been rebuilt when BRANCH failed: a
    // table's indexes are replaced together or not at all.
    EXPECT_EQ(connection->indexTags("CBBKHDR"), (QStringList{"BANKCODE", "BRANCH"}));
    EXPECT_FALSE(connection->indexTags("CBNOTES").contains("CLICODE"));
}

TEST_F(UpkeepTest, RebuildAndPackStopAtATableAnotherWorkstationHolds)
{
    connection->dropIndex("CBBKHDR", "BRANCH");   // before the held table: made again
    connection->dropIndex("CBNOTES", "CLICODE");  // after it: untouched
    // Noted before the table is held, to show afterwards that the failed attempt took none of its
    // indexes away.
    const QStringList supplierTags = connection->indexTags("CBSUPP");
    // The hold is a shared one, and that is enough to stop both tools. The object lives to the end
    // of the test, so the pack below meets the same held table as the rebuild.
    OtherWorkstation other(folder, "CBSUPP");

    TRebuildIndexForm rebuild;
    rebuild.runShow();
    rebuild.OKBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Unable to rebuild Suppliers table!"});
    EXPECT_EQ(rebuild.TableStatusLabel->text(), "Failed!");
    EXPECT_EQ(rebuild.StatusLabel->text(), "Rebuild did not complete.");
    EXPECT_EQ(rebuild.ProgressBar->value(), 10);
    // Work done before the held table stays: only the failing table keeps its old state, while
    // tables already rebuilt are not undone.
    EXPECT_TRUE(connection->indexTags("CBBKHDR").contains("BRANCH"));
    EXPECT_FALSE(connection->indexTags("CBNOTES").contains("CLICODE"));
    EXPECT_EQ(connection->indexTags("CBSUPP"), supplierTags);
    EXPECT_TRUE(rebuild.runClose());

    // The pack runs in the same folder against the same hold, and likewise stops at that table,
    // with its closing message in both the message list and the status panel.
    TZRCDBRebuildForm pack;
    pack.runShow();
    pack.ProceedBtnClick();
    EXPECT_EQ(pack.Messages, (QStringList{"Please wait....rebuilding database.",
                                          "Rebuild failed on CBSupp.dbfPlease advise Quillfen Systems.",
                                          "Rebuild did not succeed.  Was someone else using the program?"}));
    EXPECT_EQ(pack.StatusPanel2->text(), "Rebuild did not succeed.  Was someone else using the program?");
    EXPECT_EQ(pack.StatusPanel1->text(), "Rebuild database");
    EXPECT_EQ(pack.ProgressBar->value(), 18);
    EXPECT_TRUE(pack.ExitBtn->isEnabled());
    EXPECT_TRUE(pack.runClose());
}

TEST_F(UpkeepTest, PackPassesOverTablesNothingMakesButNotATableTheSystemMakes)
{
    struct Case {
        const char* name;
        QStringList withoutModules;
        QString dropped;
        QStringList messages;
        int steps;
    };
    const QString wait = "Please wait....rebuilding database.";
    // A table that is passed over still counts as a step, so the bar reaches 39 with or without
    // CBXTABFM. Without the two modules there are 6 steps fewer, and without CBNOTES the run ends
    // at step 15 with a failure.
    const QList<Case> cases = {
        {"whole folder", {}, {}, {wait, "Rebuild successful."}, 39},
        {"without job costing and the hospitality buttons",
         {db::module::JobCosting, db::module::PointOfSale},
         {},
         {wait, "Rebuild successful."},
         33},
        {"without a report work table",
         {},
         "CBXTABFM",
         {wait, "CBXTabFm.dbf is not in the data folder: passed over.", "Rebuild successful."},
         39},
        {"without the credit notes",
         {},
         "CBNOTES",
         {wait, "Rebuild failed on CBNotes.dbfPlease advise Quillfen Systems.",
          "Rebuild did not succeed.  Was someone else using the program?"},
         15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeFolder({.withoutModules = c.withoutModules});
        if (!c.dropped.isEmpty())
            connection->dropTable(c.dropped);
        // One client row is put in to show that packing keeps live rows, also in the case where
        // the run fails part of the way.
        insert("CLIENTS", {{"CLICODE", "LEE"}});
        TZRCDBRebuildForm form;
        form.runShow();
        showWithinTheScreen(form, "pack.png");
        form.ProceedBtnClick();
        EXPECT_EQ(form.Messages, c.messages);
        EXPECT_EQ(form.ProgressBar->value(), c.steps);
        EXPECT_TRUE(form.ExitBtn->isEnabled());
        EXPECT_EQ(count("CLIENTS"), 1);
        EXPECT_TRUE(form.runClose());
    }
}

// The clearing's rows: for each step's table one row inside the range and one outside it.
class ClearingTest : public testing_support::DataFixture {
protected:
    // Both ends belong to the range. kBefore and kAfter lie one day outside it, so a bound that is
    // off by a day shows up, and kInside is a leap day.
    const QDate kStart{2027, 4, 1};
    const QDate kEnd{2028, 3, 31};
    const QDate kInside{2028, 2, 29};
    const QDate kBefore{2027, 3, 31};
    const QDate kAfter{2028, 4, 1};

    struct Dated {
        QString table, dateField;
    };
    // Taken from the clearing's own steps, so a step added there is covered by these tests without
    // a change here.
    QList<Dated> dated() const
    {
        QList<Dated> out;
        for (const maintenance::ClearStep& s : maintenance::clearSteps())
            out << Dated{s.table, s.dateField};
        return out;
    }

    // Gives each table present in the folder five rows for the company, three inside the range and
    // two outside. Absent tables are skipped, so tables a test creates itself must be made before
    // this is called.
    void addRows(int coy)
    {
        for (const Dated& d : dated()) {
            if (!connection->hasTable(d.table))
                continue;
            for (const QDate& day : {kStart, kInside, kEnd, kBefore, kAfter})
                insert(d.table, {{"COYCODE", coy}, {d.dateField, day}});
        }
    }

    // Rows of each step's table inside and outside the range.
    QString rowsByTable()
    {
        // The result is one text to compare before and after a clearing. With rows for two
        // companies a table reads 6/4: three dates inside and two outside, twice.
        QStringList parts;
        for (const Dated& d : dated()) {
            if (!connection->hasTable(d.table))
                continue;
            parts << QStringLiteral("%1 %2/%3")
                         .arg(d.table)
                         .arg(count(d.table, d.dateField + " BETWEEN ? AND ?", {kStart, kEnd}))
                         .arg(count(d.table, d.dateField + " NOT BETWEEN ? AND ?", {kStart, kEnd}));
        }
        return parts.join(' ');
    }

    // Runs one clearing through the screen and checks the question it asks. An empty status is
    // what is expected when the user answers No.
    void clearWithForm(const QDate& start, const QDate& end, ui::Answer answer, const QString& status)
    {
        TClearPrevYearForm form;
        form.runShow();
        showWithinTheScreen(form, "clear.png");
        // Both fields open on the same fixed date, so the range has to be entered before the
        // button is pressed.
        EXPECT_EQ(form.StartDateEdit->date(), QDate(2006, 5, 11));
        EXPECT_EQ(form.EndDateEdit->date(), QDate(2006, 5, 11));
        form.StartDateEdit->setDate(start);
        form.EndDateEdit->setDate(end);
        // Cleared first so that messages() holds only what this click asks. The answer must be
        // waiting before the click, because the question comes up during it.
        dialogs.clear();
        dialogs.answer(answer);
        form.ClearBtnClick();
        // Checked with ASSERT because first() below needs a message to read. A failure leaves only
        // this helper; the calling test goes on.
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages().first().buttons, ui::Buttons::YesNo);
        EXPECT_TRUE(dialogs.texts().first().contains("every company")) << dialogs.texts().first().toStdString();
        EXPECT_EQ(form.StatusLabel->text(), status);
        EXPECT_TRUE(form.ClearBtn->isEnabled());
        EXPECT_TRUE(form.ExitBtn->isEnabled());
        EXPECT_TRUE(form.runClose());
    }
};

TEST_F(ClearingTest, ClearsEveryStepsRowsOfEveryCompanyWithinTheRangeOnlyAfterYes)
{
    for (const bool jobCosting : {true, false}) {
        SCOPED_TRACE(jobCosting ? "with job costing" : "without job costing");
        makeFolder({.withoutModules = jobCosting ? QStringList{} : QStringList{db::module::JobCosting}});
        // The job ledgers stay when the module is gone, as an older folder may hold them.
        if (!jobCosting) {
            // Created before addRows(), which would otherwise skip them, and their rows could not
            // show that the clearing leaves them alone.
            for (const char* table : {"TSLEDGER", "PLTLEDGER", "MATLEDG"})
                connection->createTable(*db::Schema::instance().find(table));
        }
        addRows(1);
        addRows(2);
        const QString before = rowsByTable();

        clearWithForm(kStart, kEnd, ui::Answer::No, "");
        EXPECT_EQ(rowsByTable(), before);

        // A start after the end clears nothing.
        clearWithForm(kEnd, kStart, ui::Answer::Yes, "Finished clearing.");
        EXPECT_EQ(rowsByTable(), before);

        clearWithForm(kStart, kEnd, ui::Answer::Yes, "Finished clearing.");
        for (const maintenance::ClearStep& s : maintenance::clearSteps()) {
            // A job costing step is skipped when the module is absent, even though its table
            // exists, so its rows stay: 3 dates x 2 companies = 6. The 4 rows outside the range
            // stay in either case.
            const bool cleared = !s.jobCosting || jobCosting;
            EXPECT_EQ(count(s.table, s.dateField + " BETWEEN ? AND ?", {kStart, kEnd}), cleared ? 0 : 6)
                << s.table.toStdString();
            EXPECT_EQ(count(s.table, s.dateField + " NOT BETWEEN ? AND ?", {kStart, kEnd}), 4) << s.table.toStdString();
        }
    }
}

TEST_F(ClearingTest, LinesGoWithTheirInvoicesAndChargesNotByTheirOwnDates)
{
    insert("CBINVOICE", {{"COYCODE", 1}, {"INVCLICOY", "1001-1"}, {"INVDATE", kInside}});
    insert("CBINVOICE", {{"COYCODE", 1}, {"INVCLICOY", "1002-1"}, {"INVDATE", kAfter}});
    // One charge falls on the last day of the range and goes; the other falls on the day before it
    // starts and stays.
    insert("CREDITORS", {{"COYCODE", 2}, {"INVSUPCOY", "A77-2"}, {"ENTRYDATE", kEnd}});
    insert("CREDITORS", {{"COYCODE", 2}, {"INVSUPCOY", "A78-2"}, {"ENTRYDATE", kBefore}});
    // The lines are given no dates, so only the key of their invoice or charge can decide whether
    // they go. Two per parent show that a parent's lines go or stay together.
    for (int i = 0; i < 2; ++i) {
        insert("INVDETAIL", {{"COYCODE", 1}, {"INVCLICOY", "1001-1"}});
        insert("INVDETAIL", {{"COYCODE", 1}, {"INVCLICOY", "1002-1"}});
        insert("CBCRDET", {{"COYCODE", 2}, {"INVSUPCOY", "A77-2"}});
        insert("CBCRDET", {{"COYCODE", 2}, {"INVSUPCOY", "A78-2"}});
    }
    const auto result = maintenance::clearTransactions(*connection, kStart, kEnd);
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_EQ(count("INVDETAIL", "INVCLICOY = ?", {"1001-1"}), 0);
    EXPECT_EQ(count("INVDETAIL", "INVCLICOY = ?", {"1002-1"}), 2);
    EXPECT_EQ(count("CBCRDET", "INVSUPCOY = ?", {"A77-2"}), 0);
    EXPECT_EQ(count("CBCRDET", "INVSUPCOY = ?", {"A78-2"}), 2);
    EXPECT_EQ(count("CBINVOICE"), 1);
    EXPECT_EQ(count("CREDITORS"), 1);
}

TEST_F(ClearingTest, AFailingStepDeletesNothingAndNamesTheStep)
{
    addRows(1);
    const QString before = rowsByTable();
    {
        // The table is held exclusively by another process, so the clearing fails at the step
        // named Cheques. The inner block ends the hold: the destructor waits for that process to
        // finish before the rows are counted.
        OtherWorkstation other(folder, "CBCHHDR", "exclusive");
        clearWithForm(kStart, kEnd, ui::Answer::Yes, "Clearing failed on Cheques.");
    }
    EXPECT_EQ(rowsByTable(), before);
    // The same range clears once the table is free, so the hold alone stopped the first run and
    // the failure left nothing behind that blocks a retry.
    clearWithForm(kStart, kEnd, ui::Answer::Yes, "Finished clearing.");
    EXPECT_NE(rowsByTable(), before);
}

// A clearing that the operating system ends half way (a power cut, a killed program).
TEST_F(ClearingTest, AClearingKilledInTheMiddleLeavesEveryRow)
{
    addRows(1);
    addRows(2);
    const QString before = rowsByTable();
    QProcess worker;
    // The clearing runs in a process of its own, so it can be killed without ending the test.
    testing_support::startWorker(worker, "clearRange", {folder, kStart.toString(Qt::ISODate), kEnd.toString(Qt::ISODate)});
    QByteArray seen;
    // Waits up to about 30 seconds (300 x 100 ms) for the worker to name the Payments step. The
    // output is gathered in one buffer because it may arrive in pieces.
    for (int i = 0; i < 300 && !seen.contains("Payments"); ++i) {
        worker.waitForReadyRead(100);
        seen += worker.readAllStandardOutput();
    }
    // Without this the kill might come before the clearing had begun, and finding every row in
    // place would prove nothing.
    ASSERT_TRUE(seen.contains("Payments")) << seen.toStdString();
    worker.kill();
    // The process must be gone before the rows are counted. It gets no chance to tidy up after
    // kill(), so the rows stay whole only if an unfinished clearing does not count.
    worker.waitForFinished(10000);
    EXPECT_EQ(rowsByTable(), before);
}

// The bank balances of the statements of a period after the range stay as they were.
class ClearingStatementsTest : public finreports_tests::StatementsTest {};

TEST_F(ClearingStatementsTest, BankBalancesOfALaterPeriodStayTheSame)
{
    // Starts on 1 June 2027, the day after the cleared range ends, so the opening balances carry
    // all that was cleared.
    const finreports::StatementPeriod later{1, QDate(2027, 6, 1), finreports_tests::kYearEnd};
    const auto bankLines = [&] {
        QStringList lines;
        const finreports::Statement trial = finreports::trialBalance(*connection, later, sys::Money());
        const finreports::Statement sheet = finreports::balanceSheet(*connection, later);
        for (const char* acct : {"01-0001", "01-0002"}) {
            for (const finreports::Statement* s : {&trial, &sheet}) {
                const finreports::StatementLine* line = s->line(acct);
                // EXPECT and not ASSERT, because this lambda returns a value and ASSERT works only
                // in functions returning void. The test on the pointer below keeps an absent line
                // from being read.
                EXPECT_NE(line, nullptr) << acct;
                if (line)
                    lines << QStringList(line->amounts.begin(), line->amounts.end()).join('|');
            }
        }
        return lines;
    };
    const QStringList before = bankLines();
    // Half cents never arise: the carried sums are whole cents.
    bank("01-0001", QDate(2027, 5, 31), 0.10);
    // 0.10 and 0.20 added as doubles do not give exactly 0.30, so these two rows show whether the
    // carried sum comes out in whole cents.
    bank("01-0001", QDate(2027, 5, 31), 0.20);
    const double openBefore = scalar("SELECT OPENBAL FROM CBBNKACT WHERE ACCTNO = '01-0001'").toDouble();
    // This is the figure the clearing must preserve, taken with the extra rows in. The earlier one
    // serves only to show, at the end, that those rows do reach the statements.
    const QStringList withExtra = bankLines();
    const auto result = maintenance::clearTransactions(*connection, QDate(2020, 1, 1), QDate(2027, 5, 31));
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    // The rows must really be gone; otherwise equal balances would only mean that nothing was
    // cleared.
    EXPECT_EQ(count("CBBNKTR", "TRANDATE <= ?", {QDate(2027, 5, 31)}), 0);
    EXPECT_EQ(bankLines(), withExtra);
    EXPECT_NE(withExtra, before);
    // 500 + 1150 + 0.30 carried into the cheque account, 50 into the savings account.
    EXPECT_EQ(sys::Money::fromDouble(scalar("SELECT OPENBAL FROM CBBNKACT WHERE ACCTNO = '01-0001'").toDouble()),
              sys::Money::fromDouble(openBefore) + sys::Money::fromCents(165030));
    // An absolute figure: 250.00, of which 50.00 was carried, so the savings account opened at
    // 200.00 before the clearing.
    EXPECT_EQ(sys::Money::fromDouble(scalar("SELECT OPENBAL FROM CBBNKACT WHERE ACCTNO = '01-0002'").toDouble()),
              sys::Money::fromCents(25000));
}

} // namespace upkeep_tests
