// The record scaffolding's save of a shown row, with two connections as two workstations: a
// field changed at the other desk since the row was shown stops the save and is shown; what the
// screen read back in another form (a date, text without its trailing blanks, an amount's binary
// noise) is no change; a change seen is replaced by the next save.
#include <gtest/gtest.h>

#include <QDate>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "platform/system/Display.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ShownRecord.h"
#include "support/TestFolders.h"

namespace {

class ShownRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString folder = folders.makeDataFolder();
        here = db::Connection::openFolder(folder);
        there = db::Connection::openFolder(folder);
        here->createTable(db::TableDef{.name = QStringLiteral("JOBS"), .fileName = QStringLiteral("Jobs.dbf"),
                                       .fields = {{"CODE", db::Text, 10},
                                                  {"NAME", db::Text, 40},
                                                  {"DUE", db::Date},
                                                  {"PRICE", db::Money},
                                                  {"HOURS", db::Numeric, 10, 3},
                                                  {"DONE", db::Logical},
                                                  {"TOTAL", db::Money}}});
        id = here->insert(QStringLiteral("JOBS"), {{"CODE", "J1"},
                                                   {"NAME", "Hull clean"},
                                                   {"DUE", QDate(2028, 2, 29)},
                                                   {"PRICE", 0.30},
                                                   {"HOURS", 1.5},
                                                   {"DONE", false},
                                                   {"TOTAL", 10.00}});
    }

    // The job as a screen on `here` shows it: read through a cursor, as the forms do.
    ui::ShownRecord shownJob()
    {
        ui::ShownRecord shown(QStringLiteral("job"), QStringLiteral("JOBS"),
                              {{QStringLiteral("NAME"), QStringLiteral("Name")},
                               {QStringLiteral("DUE"), QStringLiteral("Due")},
                               {QStringLiteral("PRICE"), QStringLiteral("Price")},
                               {QStringLiteral("HOURS"), QStringLiteral("Hours")},
                               {QStringLiteral("DONE"), QStringLiteral("Done")}});
        db::Table jobs(*here, QStringLiteral("JOBS"));
        jobs.open();
        EXPECT_TRUE(jobs.findRecordId(id));
        shown.show(jobs, id);
        return shown;
    }

    QVariant stored(const QString& field)
    {
        return here->scalar(QStringLiteral("SELECT %1 FROM JOBS WHERE ROW_ID = ?").arg(field), {id});
    }

    // The screen's save: the job's name as typed.
    bool saveName(ui::ShownRecord& shown, const QString& name)
    {
        return shown.save(*here, [&] {
            db::Transaction transaction(*here);
            here->update(QStringLiteral("JOBS"), {{"NAME", name}}, QStringLiteral("ROW_ID = ?"), {id});
            transaction.commit();
        });
    }

    testing_support::TempFolders folders;
    ui::ScriptedDialogs dialogs;
    std::unique_ptr<db::Connection> here;
    std::unique_ptr<db::Connection> there;
    qint64 id = 0;
};

TEST_F(ShownRecordTest, OnlyAFieldChangedAtTheOtherDeskStopsTheSave)
{
    const struct {
        const char* change;  // what the other desk does, in SQL on its own connection
        QVariantList values;
        QString shownChange;  // the change the message shows; empty: no conflict
    } cases[] = {
        {"UPDATE JOBS SET TOTAL = ?", {25.50}, {}},                // a field the screen does not edit
        {"UPDATE JOBS SET PRICE = ?", {0.1 + 0.2}, {}},            // the same amount, binary noise
        {"UPDATE JOBS SET DUE = ?", {QDate(2028, 2, 29)}, {}},     // the same date, written again
        {"UPDATE JOBS SET NAME = ?", {"Hull clean   "}, {}},       // the same text, blanks after it
        {"UPDATE JOBS SET NAME = ?", {"Hull and prop clean"},
         "Name: now \"Hull and prop clean\" (shown here: \"Hull clean\")"},
        {"UPDATE JOBS SET DUE = ?", {QDate(2028, 3, 1)},
         QStringLiteral("Due: now %1 (shown here: %2)")
             .arg(sys::shortDateText(QDate(2028, 3, 1)), sys::shortDateText(QDate(2028, 2, 29)))},
        {"UPDATE JOBS SET PRICE = ?", {0.31}, "Price: now 0.31 (shown here: 0.30)"},  // money shows its cents
        {"UPDATE JOBS SET PRICE = ?", {6.0}, "Price: now 6.00 (shown here: 0.30)"},
        {"UPDATE JOBS SET HOURS = ?", {1.25}, "Hours: now 1.25 (shown here: 1.5)"},
        {"UPDATE JOBS SET DONE = ?", {true}, "Done: now ticked (shown here: not ticked)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        dialogs.clear();
        here->exec(QStringLiteral("UPDATE JOBS SET NAME = 'Hull clean', DUE = '2028-02-29', PRICE = 0.30, HOURS = 1.5, DONE = 0"));
        ui::ShownRecord shown = shownJob();
        there->exec(QString::fromLatin1(c.change), c.values);
        const bool saved = saveName(shown, QStringLiteral("Hull clean, antifoul"));
        EXPECT_EQ(saved, c.shownChange.isEmpty());
        if (saved) {
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
            EXPECT_EQ(stored("NAME").toString(), "Hull clean, antifoul");
            continue;
        }
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts().first().contains(c.shownChange)) << dialogs.texts().first().toStdString();
        EXPECT_EQ(dialogs.beeps(), 1);
        EXPECT_NE(stored("NAME").toString(), "Hull clean, antifoul");
    }
}

TEST_F(ShownRecordTest, AChangeSeenIsReplacedByTheNextSaveAndAnOwnSaveIsNoChange)
{
    ui::ShownRecord shown = shownJob();
    there->exec(QStringLiteral("UPDATE JOBS SET NAME = 'Hull and prop clean'"));
    EXPECT_FALSE(saveName(shown, QStringLiteral("Hull clean, antifoul")));
    EXPECT_EQ(stored("NAME").toString(), "Hull and prop clean");
    // Seen now: the next save replaces it, and one after it (the screen's own) goes through too.
    EXPECT_TRUE(saveName(shown, QStringLiteral("Hull clean, antifoul")));
    EXPECT_EQ(stored("NAME").toString(), "Hull clean, antifoul");
    EXPECT_TRUE(saveName(shown, QStringLiteral("Hull clean, antifoul, anodes")));
    EXPECT_EQ(stored("NAME").toString(), "Hull clean, antifoul, anodes");
    EXPECT_EQ(dialogs.texts().size(), 1);
}

TEST_F(ShownRecordTest, ARowDeletedAtTheOtherDeskIsSaidAndASaveThatFailsWritesNothing)
{
    ui::ShownRecord shown = shownJob();
    there->exec(QStringLiteral("DELETE FROM JOBS"));
    EXPECT_FALSE(saveName(shown, QStringLiteral("Hull clean, antifoul")));
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Another workstation deleted this job after this screen showed it.  Nothing was saved."});

    // A save whose routine fails half way leaves nothing behind, and the error goes to the caller.
    id = here->insert(QStringLiteral("JOBS"), {{"CODE", "J2"}, {"NAME", "Rig check"}});
    ui::ShownRecord again = shownJob();
    EXPECT_THROW(again.save(*here,
                            [&] {
                                here->update(QStringLiteral("JOBS"), {{"NAME", "Rig check, mast"}},
                                             QStringLiteral("ROW_ID = ?"), {id});
                                throw db::Error(QStringLiteral("disk full"), db::ErrorKind::Io);
                            }),
                 db::Error);
    EXPECT_EQ(stored("NAME").toString(), "Rig check");
    // Nothing stored shown (a new record): the save runs as it is.
    ui::ShownRecord none(QStringLiteral("job"), QStringLiteral("JOBS"), {{QStringLiteral("NAME"), QStringLiteral("Name")}});
    bool ran = false;
    EXPECT_TRUE(none.save(*here, [&] { ran = true; }));
    EXPECT_TRUE(ran);
}

} // namespace
