// The code box, the numeric box, the grid's column fitting and the grid over real data.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PickList.h"
#include "support/TestFolders.h"

namespace {

// The number box's refusal of a digit past what a number column holds.
const QString kTooManyDigitsText = QStringLiteral("A number has at most 12 digits before the decimal point.");

// Drives real widgets by sending them focus and key events directly, then reads back their text,
// selection and recorded messages. The box tests check what a code box does on leaving and what a
// number box accepts by typing, deleting and pasting. The grid tests run on a database in a
// temporary folder and check above all that the query or table behind a grid stands on the row
// selected in it, also after sorting and while rows are still being read. Column fitting and the
// pick list's choice of company are checked on their own.
TEST(CodeBoxTest, LeavingTrimsAndCapitalisesOnlyTheLettersAToZ)
{
    const QList<std::pair<QString, QString>> cases = {
        {"  abc12 ", "ABC12"},
        {"Mixed-Case_x", "MIXED-CASE_X"},
        {QString::fromUtf8("café"), QString::fromUtf8("CAFé")},
        {"", ""},
    };
    for (const auto& [typed, expected] : cases) {
        ui::CodeBox box;
        box.setText(typed);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(&box, &out);
        EXPECT_EQ(box.text(), expected) << typed.toStdString();
    }
}

// A refused character leaves the text as it was, with one message and one beep. The limit counts
// digits before the point wherever the cursor stands, so a 1 typed in front of 999999999999.99 is
// refused while a decimal after it is taken. A minus sign does not count, and neither do leading
// zeros: 000000000001 takes a thirteenth digit.
TEST(NumberBoxTest, AcceptsDigitsOnePointAndALeadingMinusWithTheTwoMessages)
{
    struct Case {
        QString before;
        int cursor;
        QChar typed;
        bool accepted;
        QString message;
    };
    const QList<Case> cases = {
        {"12", 2, '3', true, ""},
        {"12", 2, '.', true, ""},
        {"1.2", 3, '.', false, ui::NotANumberPartText},
        {"12", 2, 'a', false, ui::NotANumberPartText},
        {"12", 0, '-', true, ""},
        {"12", 1, '-', false, ui::MinusOnlyAtStartText},
        {"-12", 0, '-', false, ui::MinusOnlyAtStartText},
        // At most what a number column holds: 12 digits before the point (999 999 999 999.99).
        {"99999999999", 11, '9', true, ""},
        {"999999999999", 12, '9', false, kTooManyDigitsText},
        {"999999999999.99", 0, '1', false, kTooManyDigitsText},
        {"-999999999999", 13, '0', false, kTooManyDigitsText},
        {"999999999999", 12, '.', true, ""},
        {"999999999999.9", 14, '9', true, ""},
        {"000000000001", 12, '2', true, ""},
    };
    for (const Case& c : cases) {
        // Made before the key is sent, so that the box's message and beep are recorded here for
        // the checks below.
        ui::ScriptedDialogs dialogs;
        ui::NumberBox box;
        box.setText(c.before);
        box.setCursorPosition(c.cursor);
        // The event carries the character as text with key code 0, so the box has to decide by the
        // text.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c.typed));
        QApplication::sendEvent(&box, &key);
        const QString expected = c.accepted ? QString(c.before).insert(c.cursor, c.typed) : c.before;
        EXPECT_EQ(box.text(), expected) << c.before.toStdString() << " + " << QString(c.typed).toStdString();
        EXPECT_EQ(dialogs.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(dialogs.beeps(), c.accepted ? 0 : 1);
    }
}

// A deletion that would join the digits either side of the point past what a column holds is
// not made.
TEST(NumberBoxTest, NoEditMakesTheNumberLargerThanAColumnHolds)
{
    ui::ScriptedDialogs dialogs;
    ui::NumberBox box;
    box.setText("999999999999.99");
    // Position 13 is just after the point, so the backspace would remove it and leave 14 digits in
    // a row.
    box.setCursorPosition(13);
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(&box, &backspace);
    EXPECT_EQ(box.text(), "999999999999.99");
    box.setText("1234.5");
    // Here the point goes as well, but the joined number has five digits, well within the limit,
    // so the deletion is made.
    box.setCursorPosition(5);
    QApplication::sendEvent(&box, &backspace);
    EXPECT_EQ(box.text(), "12345");
}

// A pasted "1,500.00" was posted to a job ledger as a 0 charge: pasted text is checked as typed
// keys are, character by character, with the same messages.
TEST(NumberBoxTest, PastedTextIsCheckedAsTypedKeysAre)
{
    struct Case {
        QString clipboard;
        QString kept;
        QString message;
    };
    // Pasting stops at the first refused character and keeps what came before it: "1,500.00"
    // leaves "1", and the long number leaves its first 12 digits. The rest is dropped without
    // further messages, so the list holds one at most.
    const QList<Case> cases = {
        {"1500.25", "1500.25", ""},
        {"-7", "-7", ""},
        {"1,500.00", "1", ui::NotANumberPartText},
        {"12-3", "12", ui::MinusOnlyAtStartText},
        {"1.2.3", "1.2", ui::NotANumberPartText},
        {"92233720368547758.07", "922337203685", kTooManyDigitsText},
    };
    for (const Case& c : cases) {
        ui::ScriptedDialogs dialogs;
        ui::NumberBox box;
        QGuiApplication::clipboard()->setText(c.clipboard);
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString());
        QApplication::sendEvent(&box, &paste);
        EXPECT_EQ(box.text(), c.kept) << c.clipboard.toStdString();
        EXPECT_EQ(dialogs.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.clipboard.toStdString();
        bool ok = false;
        box.number(&ok);
        // Even a paste cut short has to leave text that number() can read.
        EXPECT_TRUE(ok) << "what stays in the box is a number";
    }
}

// The spare width is the client width less the column widths, a fixed 11 and, with lines, one
// pixel per column. It is divided among the columns whose minimum is not zero; a column with
// minimum 0 keeps its width. In the third case 200 - 300 - 11 - 3 = -114, or -57 each: the first
// column stops at 80 and the last comes to 43. What the first could not give up is not passed on,
// so the total of 223 stays wider than the client.
TEST(GridFittingTest, SpareWidthIsSharedAmongColumnsWithAMinimum)
{
    struct Case {
        int client;
        QList<int> widths;
        QList<int> minimums;
        bool lines;
        QList<int> expected;
    };
    const QList<Case> cases = {
        // 500 - 300 - 11 - 3 = 186 shared by two: 93 each.
        {500, {100, 100, 100}, {50, 0, 50}, true, {193, 100, 193}},
        // Without column lines: 500 - 300 - 11 = 189, 94 each (whole pixels).
        {500, {100, 100, 100}, {50, 0, 50}, false, {194, 100, 194}},
        // Shrinking stops at each minimum.
        {200, {100, 100, 100}, {80, 0, 20}, true, {80, 100, 43}},
        // No column with a minimum: nothing changes.
        {900, {100, 100}, {0, 0}, true, {100, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::fitColumnWidths(c.client, c.widths, c.minimums, c.lines), c.expected);
}

class GridTest : public ::testing::Test {
protected:
    // Leaves three companies, 3 Third, 5 Fifth and 9 ninth, which the tests below count on. The
    // update relies on a new data folder holding a company with code 1. The small n in ninth
    // matters: sorting by character code would put it after Third, sorting without regard to case
    // puts it before.
    void SetUp() override
    {
        folders.makeDataFolder();
        connection = db::Connection::openFolder(dataFolder());
        connection->exec("UPDATE CBCNTRL SET COYCODE = 5, BUSNAME = 'Fifth' WHERE COYCODE = 1");
        connection->exec("INSERT INTO CBCNTRL (COYCODE, BUSNAME) VALUES (3, 'Third')");
        connection->exec("INSERT INTO CBCNTRL (COYCODE, BUSNAME) VALUES (9, 'ninth')");
    }
    QString dataFolder() const { return folders.path("data"); }

    // Members are destroyed in reverse order, so the connection closes before the folders it was
    // opened in go; keep this order.
    testing_support::TempFolders folders;
    std::unique_ptr<db::Connection> connection;
};

TEST_F(GridTest, ShowsTheQueryAndMovesItsCursorSortsByTitleAndColoursRows)
{
    db::Query query(*connection);
    query.add("SELECT COYCODE, BUSNAME FROM CBCNTRL ORDER BY COYCODE");
    query.open();
    ui::DataGrid grid;
    grid.setColumns({{"COYCODE", "Code", 60}, {"BUSNAME", "Name", 120, 80}});
    grid.setSource(&query);
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(grid.value(0, "BUSNAME").toString(), QStringLiteral("Third"));

    // Selecting a row in the grid has to move the query itself, since callers read the current
    // record from the query.
    grid.setCurrentRow(2);
    EXPECT_EQ(query.asInt("COYCODE"), 9);

    // Clicking the name title sorts by name (without regard to case) and keeps the current row.
    emit grid.horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(grid.value(0, "BUSNAME").toString(), QStringLiteral("Fifth"));
    EXPECT_EQ(grid.value(1, "BUSNAME").toString(), QStringLiteral("ninth"));
    // Company 9 has moved from row 2 to row 1, yet it is still the current one: the selection
    // follows the record, not the row number.
    EXPECT_EQ(grid.currentValue("COYCODE").toInt(), 9);
    grid.setCurrentRow(0);
    // Row 0 is now Fifth, so the query must be positioned through the sorted order and not by its
    // own, where row 0 is company 3.
    EXPECT_EQ(query.asInt("COYCODE"), 5);

    // The function gets a row's values by column name, and no value means no colour of its own.
    // After the sort Third stands in row 2, which is where the colour is looked for.
    grid.setRowColour([](const QVariantMap& row) -> std::optional<QColor> {
        if (row.value("BUSNAME").toString() == QStringLiteral("Third"))
            return ui::ClosedRowColour;
        return std::nullopt;
    });
    EXPECT_EQ(grid.model()->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), ui::ClosedRowColour);
    EXPECT_FALSE(grid.model()->index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(grid.palette().color(QPalette::Highlight), ui::SelectedRowColour);
}

TEST_F(GridTest, LargeQueryIsReadAsTheGridScrollsAndKeepsTheQueryOnTheSelectedRow)
{
    {
        // The thousand inserts, codes 100 to 1099, are committed together. Row n of the ascending
        // query is therefore code 100 + n, which the checks below use.
        db::Transaction transaction(*connection);
        for (int code = 100; code < 1100; ++code)
            connection->exec("INSERT INTO CBCNTRL (COYCODE, BUSNAME) VALUES (?, ?)",
                             {code, QStringLiteral("Company %1").arg(code)});
        transaction.commit();
    }
    db::Query query(*connection);
    query.add("SELECT COYCODE, BUSNAME FROM CBCNTRL WHERE COYCODE >= 100 ORDER BY COYCODE");
    query.open();
    ui::DataGrid grid;
    grid.setColumns({{"COYCODE", "Code", 60}, {"BUSNAME", "Name", 120, 80}});
    grid.setSource(&query);

    // Opening shows the first rows only.
    EXPECT_LT(grid.model()->rowCount(), 1000);
    EXPECT_EQ(grid.currentValue("COYCODE").toInt(), 100);

    // Reading on past the first batch leaves the query where the selection is.
    grid.setCurrentRow(3);
    ASSERT_TRUE(grid.model()->canFetchMore({}));
    grid.model()->fetchMore({});
    // Fetching moves through the query to read more rows, so the grid has to put it back on row 3,
    // code 103.
    EXPECT_EQ(query.asInt("COYCODE"), 103);

    // Ctrl+End goes to the query's last row, not the last one read so far; Ctrl+Home back.
    {
        db::Query keyed(*connection);
        // Descending order makes 100 the last row and 1099 the first, so Ctrl+End has to read the
        // whole result to find it.
        keyed.add("SELECT COYCODE, BUSNAME FROM CBCNTRL WHERE COYCODE >= 100 ORDER BY COYCODE DESC");
        keyed.open();
        ui::DataGrid shown;
        shown.setSource(&keyed);
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(&shown, &end);
        EXPECT_EQ(shown.currentValue("COYCODE").toInt(), 100);
        EXPECT_EQ(keyed.asInt("COYCODE"), 100);
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
        QApplication::sendEvent(&shown, &home);
        EXPECT_EQ(shown.currentValue("COYCODE").toInt(), 1099);
    }

    // A row far down, the count and the last row are all there when asked for.
    EXPECT_EQ(grid.value(850, "COYCODE").toInt(), 950);
    EXPECT_EQ(grid.rowCount(), 1000);
    EXPECT_FALSE(grid.model()->canFetchMore({}));
    grid.setCurrentRow(grid.rowCount() - 1);
    EXPECT_EQ(query.asInt("COYCODE"), 1099);
}

TEST_F(GridTest, ShowsATableInItsTagOrderAndMovesItsCursor)
{
    db::Table table(*connection, "CBCntrl.DBF");
    // The index is chosen before opening and gives the order 3, 5, 9, so row 1 is company 5.
    table.setIndexName("COYCODE");
    table.open();
    ui::DataGrid grid;
    grid.setSource(&table);
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_TRUE(grid.columns().size() > 2);  // every field when no columns are set
    EXPECT_EQ(grid.value(1, "COYCODE").toInt(), 5);
    grid.setCurrentRow(2);
    EXPECT_EQ(table.asString("BUSNAME"), QStringLiteral("ninth"));
    grid.setCurrentRow(0);
    EXPECT_EQ(table.asInt("COYCODE"), 3);
}

// Takes over the base form's constructors and adds nothing, so the test works the base's own
// behaviour.
class TestPickList : public ui::PickListForm {
public:
    using ui::PickListForm::PickListForm;
};

TEST_F(GridTest, PickListWithoutACompanyTakesTheFirstCompanyAndReturnsTheChoice)
{
    TestPickList unset;
    // With no code set, the form takes the lowest company code, 3, although that row was added
    // after company 5, and stores it in iCoyCode. A code set beforehand is returned as it is.
    EXPECT_EQ(unset.companyCode(*connection), 3);
    EXPECT_EQ(unset.iCoyCode, 3);

    TestPickList set;
    set.iCoyCode = 9;
    EXPECT_EQ(set.companyCode(*connection), 9);
    EXPECT_FALSE(set.bSelected);
    // Choosing a code does three things the caller relies on: it marks the form as selected, keeps
    // the code and sets the dialog's result to accepted, here without the dialog being run.
    set.selectCode(QStringLiteral("ABC"));
    EXPECT_TRUE(set.bSelected);
    EXPECT_EQ(set.CodeHolder, QStringLiteral("ABC"));
    EXPECT_EQ(set.result(), QDialog::Accepted);
}

} // namespace
