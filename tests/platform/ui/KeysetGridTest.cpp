// The grid over a keyset list: a window of a long list read beside a row, at either end, around
// a row found far away, with runs of equal keys across the window's edges, by the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSet>
#include <QToolButton>

#include "platform/db/Connection.h"
#include "platform/db/KeysetList.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordNavigator.h"
#include "support/TestFolders.h"

namespace {

class KeysetGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders.makeDataFolder();
        connection = db::Connection::openFolder(folders.path("data"));
        // Keys out of entry order; a run of 150 equal keys wider than a window's batch of
        // 100, so both of its edges fall inside it; full-width keys after the plain ones.
        db::Transaction transaction(*connection);
        int code = 100;
        const auto add = [&](const QString& key) {
            connection->exec("INSERT INTO CBCNTRL (COYCODE, BUSNAME, BUSCODE) VALUES (?, ?, ?)", {code, key, key});
            keyOf.insert(code, key);
            ++code;
        };
        for (int i = 0; i < 60; ++i)
            add(QStringLiteral("Z%1").arg(59 - i, 2, 10, QLatin1Char('0')));
        for (int i = 0; i < 150; ++i) {
            add(QStringLiteral("DUP"));
            if (i % 10 == 0)
                add(QStringLiteral("A%1").arg(i / 10, 2, 10, QLatin1Char('0')));
        }
        for (int i = 0; i < 100; ++i)
            add(QString::fromUtf8("ＷＸ%1").arg(99 - i, 3, 10, QLatin1Char('0')));
        transaction.commit();
    }

    // The codes in the list's order, as plain SQL reads them.
    // `entryOrderTies`: rows of equal keys in the order they were entered, whichever way the keys go.
    QList<int> expected(bool descending, bool entryOrderTies = false)
    {
        const QString direction = descending ? " DESC" : " ASC";
        db::Query query(*connection);
        query.setSql("SELECT COYCODE FROM CBCNTRL WHERE COYCODE >= 100 ORDER BY BUSCODE" + direction + ", ROW_ID"
                     + (entryOrderTies ? " ASC" : direction));
        query.open();
        QList<int> codes;
        for (; !query.eof(); query.next())
            codes.append(query.asInt("COYCODE"));
        return codes;
    }

    std::unique_ptr<db::KeysetList> list(bool descending, int low = 100, bool entryOrderTies = false)
    {
        auto l = std::make_unique<db::KeysetList>(*connection, "SELECT * FROM CBCNTRL", "COYCODE >= :low", "BUSCODE",
                                                  "CBCNTRL.ROW_ID", descending);
        l->bind("low", low);
        if (entryOrderTies)
            l->keepEntryOrderOfTies();
        return l;
    }

    static QList<int> codesOf(const ui::DataGrid& grid)
    {
        QList<int> codes;
        for (int row = 0; row < grid.rowCount(); ++row)
            codes.append(grid.value(row, "COYCODE").toInt());
        return codes;
    }

    static void press(ui::DataGrid& grid, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&grid, &event);
    }

    // The place in `codes` of the first row with `key`.
    int placeOf(const QList<int>& codes, const QString& key) const
    {
        for (int i = 0; i < codes.size(); ++i)
            if (keyOf.value(codes[i]) == key)
                return i;
        return -1;
    }

    testing_support::TempFolders folders;
    std::unique_ptr<db::Connection> connection;
    QHash<int, QString> keyOf;  // code -> key
};

// Every row once, in key and identity order, whichever row the window was opened at and
// whichever way it then grew: no row of a run of equal keys is read twice or lost at an edge.
TEST_F(KeysetGridTest, TheWindowReadsEveryRowOnceInOrderFromAnyAnchor)
{
    for (const bool descending : {false, true}) {
        SCOPED_TRACE(descending ? "descending" : "ascending");
        const QList<int> all = expected(descending);
        ASSERT_EQ(all.size(), 325);
        const auto l = list(descending);
        const int firstDup = placeOf(all, "DUP");
        const QString fullWidth = QString::fromUtf8("ＷＸ042");
        struct Anchor {
            const char* name;
            std::function<void(ui::DataGrid&)> open;
            int at;  // place in the list of the row selected
        } anchors[] = {
            {"start", [](ui::DataGrid&) {}, 0},
            {"end", [](ui::DataGrid& g) { g.selectLast(); }, int(all.size()) - 1},
            {"a row deep inside the run of equal keys",
             [&](ui::DataGrid& g) { EXPECT_GE(g.findRow("COYCODE", all[firstDup + 120]), 0); }, firstDup + 120},
            {"the first of equal keys", [](ui::DataGrid& g) { EXPECT_GE(g.findRow("BUSCODE", "DUP"), 0); }, firstDup},
            {"a full-width key", [&](ui::DataGrid& g) { EXPECT_GE(g.findRow("BUSCODE", fullWidth), 0); },
             placeOf(all, fullWidth)},
        };
        for (const Anchor& anchor : anchors) {
            SCOPED_TRACE(anchor.name);
            ui::DataGrid grid;
            grid.setSource(l.get());
            anchor.open(grid);
            EXPECT_EQ(grid.currentValue("COYCODE").toInt(), all.value(anchor.at));
            EXPECT_LT(grid.model()->rowCount(), all.size()) << "opening reads a window, not the list";
            const QList<int> shown = codesOf(grid);  // reads on both ways to the ends
            EXPECT_EQ(shown, all);
            EXPECT_EQ(grid.currentValue("COYCODE").toInt(), all.value(anchor.at)) << "the selection stays on its row";
        }
    }
}

// The keys move through the whole list although the grid holds only a window of it: past the
// window's edges one row or a page at a time, and to the list's own ends with Ctrl+Home/End.
TEST_F(KeysetGridTest, KeysMovePastTheWindowsEdgesAndToTheListsEnds)
{
    const QList<int> all = expected(true);
    const auto l = list(true);
    ui::DataGrid grid;
    grid.resize(400, 300);
    grid.setSource(l.get());
    grid.show();
    const auto place = [&] { return int(all.indexOf(grid.currentValue("COYCODE").toInt())); };

    // Found far from the start: up, one row at a time, across the window's start — by the key
    // and by the navigator's "<", which must step as the key does.
    ui::RecordNavigator navigator(nullptr, &grid);
    const std::pair<const char*, std::function<void()>> ups[] = {
        {"Up key", [&] { press(grid, Qt::Key_Up); }},
        {"navigator's prior", [&] { navigator.PriorButton->click(); }},
    };
    const int far = int(all.size()) - 30;
    for (const auto& [how, up] : ups) {
        grid.setSource(l.get());  // a fresh window, opened around the row found
        ASSERT_GE(grid.findRow("COYCODE", all[far]), 0);
        for (int step = 1; step <= 150; ++step) {
            up();
            ASSERT_EQ(place(), far - step) << how << ": after " << step << " rows up";
        }
    }
    press(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(place(), all.size() - 1);
    press(grid, Qt::Key_Down);
    EXPECT_EQ(place(), all.size() - 1) << "nothing after the last row";
    press(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(place(), 0);
    press(grid, Qt::Key_Up);
    EXPECT_EQ(place(), 0);

    // A page at a time to the end and back: always further, never past an end.
    for (const auto& [key, towardsEnd] : {std::pair{Qt::Key_PageDown, true}, std::pair{Qt::Key_PageUp, false}}) {
        int before = place();
        for (int pages = 0; pages < 100 && place() != (towardsEnd ? all.size() - 1 : 0); ++pages) {
            press(grid, key);
            ASSERT_TRUE(towardsEnd ? place() > before : place() < before) << "page " << pages;
            before = place();
        }
        EXPECT_EQ(place(), towardsEnd ? all.size() - 1 : 0);
    }
}

// The ways a list by two keys can run: ascending, descending, and descending with equal rows
// kept in entry order (as the ordered lists keep them).
struct ListWay {
    const char* name;
    bool descending;
    bool entryOrderTies;
};
const ListWay kListWays[] = {
    {"ascending", false, false}, {"descending", true, false}, {"descending, ties in entry order", true, true}};

// A list by two keys with runs of equal values in both, ascending, descending, and descending
// with equal rows kept in entry order (as the ordered lists keep them): from any anchor, reading
// on both ways gives exactly the plain ORDER BY, and a row is found again by its identity.
TEST_F(KeysetGridTest, TwoKeysWithRunsInBothReadInOrderFromAnyAnchor)
{
    connection->exec("UPDATE CBCNTRL SET BUSNAME = 'N' || (COYCODE % 7) WHERE COYCODE >= 100");
    for (const ListWay& way : kListWays) {
        SCOPED_TRACE(way.name);
        const QString keys = way.descending ? " DESC" : " ASC";
        const QString ties = way.descending && !way.entryOrderTies ? " DESC" : " ASC";
        db::Query plain(*connection);
        plain.setSql("SELECT COYCODE FROM CBCNTRL WHERE COYCODE >= 100 ORDER BY BUSNAME" + keys + ", BUSCODE" + keys
                     + ", ROW_ID" + ties);
        plain.open();
        QList<int> all;
        for (; !plain.eof(); plain.next())
            all.append(plain.asInt("COYCODE"));
        db::KeysetList l(*connection, "SELECT * FROM CBCNTRL", "COYCODE >= :low", QStringList{"BUSNAME", "BUSCODE"},
                         "CBCNTRL.ROW_ID", way.descending);
        l.bind("low", 100);
        if (way.entryOrderTies)
            l.keepEntryOrderOfTies();
        for (const int at : {0, 57, 161, 200, int(all.size()) - 1}) {
            SCOPED_TRACE(at);
            ui::DataGrid grid;
            grid.setSource(&l);
            const qint64 id = connection->scalar("SELECT ROW_ID FROM CBCNTRL WHERE COYCODE = ?", {all[at]}).toLongLong();
            ASSERT_GE(grid.findRecordId(id), 0);
            EXPECT_EQ(grid.currentValue("COYCODE").toInt(), all[at]);
            EXPECT_EQ(codesOf(grid), all);
        }
        ui::DataGrid grid;
        grid.setSource(&l);
        grid.selectLast();
        EXPECT_EQ(grid.currentValue("COYCODE").toInt(), all.last());
    }
}

// A row whose keys were read with it (a search's find) opens the window by one seek from it: the
// same row selected and every row once in order as when it is found by its identity, whichever
// way the keys and their ties go. Keys the row no longer holds (another desk moved it since)
// still find it, at its place now; a row the list does not hold is not found.
TEST_F(KeysetGridTest, ARowFoundWithItsKeysReadsTheWindowFromItInOrder)
{
    connection->exec("UPDATE CBCNTRL SET BUSNAME = 'N' || (COYCODE % 7) WHERE COYCODE >= 100");
    for (const ListWay& way : kListWays) {
        SCOPED_TRACE(way.name);
        const QString keys = way.descending ? " DESC" : " ASC";
        const QString ties = way.descending && !way.entryOrderTies ? " DESC" : " ASC";
        const auto all = [&] {
            db::Query plain(*connection);
            plain.setSql("SELECT COYCODE FROM CBCNTRL WHERE COYCODE >= 100 ORDER BY BUSNAME" + keys + ", BUSCODE" + keys
                         + ", ROW_ID" + ties);
            QList<int> codes;
            for (plain.open(); !plain.eof(); plain.next())
                codes.append(plain.asInt("COYCODE"));
            return codes;
        };
        db::KeysetList l(*connection, "SELECT * FROM CBCNTRL", "COYCODE >= :low", QStringList{"BUSNAME", "BUSCODE"},
                         "CBCNTRL.ROW_ID", way.descending);
        l.bind("low", 100);
        if (way.entryOrderTies)
            l.keepEntryOrderOfTies();
        const auto found = [&](int code) {
            db::Query q(*connection);
            q.setSql("SELECT BUSNAME, BUSCODE, ROW_ID FROM CBCNTRL WHERE COYCODE = :code");
            q.bind("code", code);
            q.open();
            return std::pair{QVariantList{q.value("BUSNAME"), q.value("BUSCODE")}, q.value("ROW_ID").toLongLong()};
        };
        const QList<int> order = all();
        for (const int at : {0, 1, 57, 161, 200, int(order.size()) - 1}) {
            SCOPED_TRACE(at);
            ui::DataGrid grid;
            grid.setSource(&l);
            const auto [rowKeys, id] = found(order[at]);
            ASSERT_GE(grid.findRecordAt(rowKeys, id), 0);
            EXPECT_EQ(grid.currentValue("COYCODE").toInt(), order[at]);
            EXPECT_EQ(codesOf(grid), order);
            // The same row shown as a source's row of known keys (a row just written).
            ui::DataGrid shown;
            shown.setSourceAt(&l, rowKeys, id);
            EXPECT_EQ(shown.currentValue("COYCODE").toInt(), order[at]);
            EXPECT_EQ(codesOf(shown), order);
        }

        // Keys read before another connection moved the row: found at its new place.
        auto other = db::Connection::openFolder(folders.path("data"));
        const int moved = order[161];
        const auto [oldKeys, id] = found(moved);
        other->exec("UPDATE CBCNTRL SET BUSNAME = 'A0' WHERE COYCODE = ?", {moved});
        ui::DataGrid grid;
        grid.setSource(&l);
        ASSERT_GE(grid.findRecordAt(oldKeys, id), 0);
        EXPECT_EQ(grid.currentValue("COYCODE").toInt(), moved);
        EXPECT_EQ(codesOf(grid), all());
        ui::DataGrid shown;
        shown.setSourceAt(&l, oldKeys, id);
        EXPECT_EQ(shown.currentValue("COYCODE").toInt(), moved);
        EXPECT_EQ(codesOf(shown), all());
        // A row no longer in the list: the list from its start.
        shown.setSourceAt(&l, oldKeys, 999999);
        EXPECT_EQ(shown.currentRow(), 0);
        EXPECT_EQ(codesOf(shown), all());
        other->exec("UPDATE CBCNTRL SET BUSNAME = 'N' || (COYCODE % 7) WHERE COYCODE = ?", {moved});

        const int row = grid.currentRow();
        EXPECT_EQ(grid.findRecordAt(oldKeys, 999999), -1);
        EXPECT_EQ(grid.currentRow(), row);
    }
}

// A row found far down is shown with only a screenful of rows read before it; on a grid that
// then grows taller than that, whether it was shown when the row was found or not, the scroll
// bar still goes on up to the list's first row.
TEST_F(KeysetGridTest, AGridGrownTallerThanTheRowsReadAboveAFoundRowStillScrollsToTheStart)
{
    const QList<int> all = expected(false);
    const auto l = list(false);
    const int far = int(all.size()) - 30;
    for (const bool shownFirst : {true, false}) {
        SCOPED_TRACE(shownFirst ? "found while shown" : "found before it was shown");
        QWidget window;
        auto* grid = new ui::DataGrid(&window);
        grid->setSource(l.get());
        window.resize(500, 1400);
        grid->setGeometry(0, 0, 500, 150);
        if (shownFirst) {
            window.show();
            QApplication::processEvents();
        }
        ASSERT_GE(grid->findRow("COYCODE", all[far]), 0);
        window.show();
        QApplication::processEvents();
        grid->setGeometry(0, 0, 500, 1400);
        QApplication::processEvents();
        QScrollBar* bar = grid->verticalScrollBar();
        for (int step = 0; step < 50 && grid->value(0, "COYCODE").toInt() != all.first(); ++step) {
            bar->triggerAction(QAbstractSlider::SliderToMinimum);
            QApplication::processEvents();
        }
        EXPECT_EQ(grid->value(0, "COYCODE").toInt(), all.first());
        EXPECT_EQ(grid->currentValue("COYCODE").toInt(), all[far]) << "the selection stays on its row";
    }
}

// A grid whose window was read around a row far from both ends (a search's find) and is then sent
// to the list's end or start shows the row it selects there: the scroll bar's place in the window
// left behind does not leave it out of view.
TEST_F(KeysetGridTest, AWindowReadAroundAFoundRowShowsTheRowEitherEndSelects)
{
    const QList<int> all = expected(false);
    const auto l = list(false);
    struct End {
        const char* name;
        std::function<void(ui::DataGrid&)> go;
        int at;
    };
    const End ends[] = {{"the last row", [](ui::DataGrid& g) { g.selectLast(); }, int(all.size()) - 1},
                        {"the first row", [](ui::DataGrid& g) { g.selectFirst(); }, 0},
                        {"Ctrl+End", [](ui::DataGrid& g) { press(g, Qt::Key_End, Qt::ControlModifier); }, int(all.size()) - 1},
                        {"Ctrl+Home", [](ui::DataGrid& g) { press(g, Qt::Key_Home, Qt::ControlModifier); }, 0}};
    for (const End& end : ends) {
        for (const int found : {int(all.size()) / 2, 20, int(all.size()) - 20}) {
            SCOPED_TRACE(std::string(end.name) + " from row " + std::to_string(found));
            ui::DataGrid grid;
            grid.resize(500, 300);
            grid.setSource(l.get());
            grid.show();
            QApplication::processEvents();
            ASSERT_GE(grid.findRow("COYCODE", all[found]), 0);
            QApplication::processEvents();
            end.go(grid);
            QApplication::processEvents();
            EXPECT_EQ(grid.currentValue("COYCODE").toInt(), all[end.at]);
            const QRect shown = grid.visualRect(grid.currentIndex());
            EXPECT_TRUE(grid.viewport()->rect().contains(shown)) << "the selected row is out of view";
        }
    }
}

// Moved from one end of a long list to the other, row by row, a page at a time or by the
// navigator, the grid lets go of the rows it left behind: it never holds much more than a few
// windows, and every row still comes once, in order, both ways.
TEST_F(KeysetGridTest, AWindowMovedFarHoldsOnlyWhatItShowsAndAMargin)
{
    {
        db::Transaction transaction(*connection);
        for (int i = 0; i < 1000; ++i)
            connection->exec("INSERT INTO CBCNTRL (COYCODE, BUSNAME, BUSCODE) VALUES (?, 'M', ?)",
                             {1000 + i, QStringLiteral("M%1").arg(i / 3, 4, 10, QLatin1Char('0'))});
        transaction.commit();
    }
    const QList<int> all = expected(false);
    ASSERT_EQ(all.size(), 1325);
    const auto l = list(false);
    ui::DataGrid grid;
    grid.resize(400, 300);
    grid.setSource(l.get());
    grid.show();
    ui::RecordNavigator navigator(nullptr, &grid);
    const int most = 700;  // far below the list's length
    const std::pair<const char*, std::function<void(bool)>> moves[] = {
        {"arrow keys", [&](bool down) { press(grid, down ? Qt::Key_Down : Qt::Key_Up); }},
        {"navigator", [&](bool down) { (down ? navigator.NextButton : navigator.PriorButton)->click(); }},
    };
    for (const auto& [how, move] : moves) {
        SCOPED_TRACE(how);
        grid.selectFirst();
        QList<int> seen{grid.currentValue("COYCODE").toInt()};
        for (int step = 1; step < all.size(); ++step) {
            move(true);
            seen.append(grid.currentValue("COYCODE").toInt());
            ASSERT_LE(grid.model()->rowCount(), most) << "after " << step << " rows";
        }
        EXPECT_EQ(seen, all);
        QList<int> back{grid.currentValue("COYCODE").toInt()};
        for (int step = 1; step < all.size(); ++step) {
            move(false);
            back.prepend(grid.currentValue("COYCODE").toInt());
            ASSERT_LE(grid.model()->rowCount(), most) << "after " << step << " rows back";
        }
        EXPECT_EQ(back, all);
    }
    int before = -1;
    for (int pages = 0; pages < 500 && grid.currentValue("COYCODE").toInt() != all.last(); ++pages) {
        press(grid, Qt::Key_PageDown);
        const int place = int(all.indexOf(grid.currentValue("COYCODE").toInt()));
        ASSERT_GT(place, before);
        ASSERT_LE(grid.model()->rowCount(), most);
        before = place;
    }
    EXPECT_EQ(grid.currentValue("COYCODE").toInt(), all.last());
}

// A long list sorted on a column by its title is read whole and kept whole: walked past the
// window's margin both ways it still shows every row once in the column's order, none read
// again in the list's own order.
TEST_F(KeysetGridTest, AListSortedByATitleKeepsItsOrderWhenWalkedFar)
{
    connection->exec("INSERT INTO CBCNTRL (COYCODE, BUSNAME, BUSCODE) WITH RECURSIVE n(i) AS "
                     "(SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999) SELECT 1000 + i, 'M', 'M' || (i / 3) FROM n");
    QList<int> all = expected(false);
    ASSERT_EQ(all.size(), 1325);
    std::sort(all.begin(), all.end(), std::greater<int>());
    const auto l = list(false);
    ui::DataGrid grid;
    grid.setColumns({{"COYCODE", "Code"}, {"BUSCODE", "Key"}});
    grid.resize(400, 300);
    grid.setSource(l.get());
    grid.show();
    grid.sortByColumn(0, Qt::DescendingOrder);
    grid.selectFirst();
    QList<int> seen{grid.currentValue("COYCODE").toInt()};
    for (int step = 1; step < all.size(); ++step) {
        press(grid, Qt::Key_Down);
        seen.append(grid.currentValue("COYCODE").toInt());
    }
    EXPECT_EQ(seen, all);
    QList<int> back{grid.currentValue("COYCODE").toInt()};
    for (int step = 1; step < all.size(); ++step) {
        press(grid, Qt::Key_Up);
        back.prepend(grid.currentValue("COYCODE").toInt());
    }
    EXPECT_EQ(back, all);
}

// A row found far away is shown with about a screenful read either side of it, whether the
// grid was at the list's start or already at its end (the last row asked for again there reads
// nothing more); the row is current and in view. The rest comes as the grid is scrolled, every
// row once and in order both ways, across a run of equal keys, descending as ascending, and
// descending with equal keys in the order they were entered.
TEST_F(KeysetGridTest, AFoundRowReadsAScreenfulEitherSideAndTheRestComesAsTheGridScrolls)
{
    for (const auto& [descending, entryOrderTies] : {std::pair{false, false}, std::pair{true, false}, std::pair{true, true}}) {
        SCOPED_TRACE(descending ? (entryOrderTies ? "descending, ties in entry order" : "descending") : "ascending");
        const QList<int> all = expected(descending, entryOrderTies);
        const auto l = list(descending, 100, entryOrderTies);
        const int firstDup = placeOf(all, "DUP");
        struct Found {
            const char* name;
            int at;
        } found[] = {
            {"inside the run of equal keys", firstDup + 120},
            {"a full-width key", placeOf(all, QString::fromUtf8("ＷＸ042"))},
            {"near the first row", 3},
        };
        for (const Found& f : found) {
            for (const auto& [fromEnd, height] : {std::pair{false, 300}, std::pair{true, 300}, std::pair{true, 600}}) {
                SCOPED_TRACE(std::string(f.name) + (fromEnd ? ", from the end" : ", from the start") + ", "
                             + std::to_string(height) + " high");
                ui::DataGrid grid;
                grid.resize(400, height);
                grid.setSource(l.get());
                grid.show();
                QApplication::processEvents();
                if (fromEnd) {
                    grid.selectLast();
                    const int held = grid.model()->rowCount();
                    grid.selectLast();
                    press(grid, Qt::Key_End, Qt::ControlModifier);
                    EXPECT_EQ(grid.model()->rowCount(), held) << "at the end already: nothing more is read";
                    EXPECT_EQ(grid.currentValue("COYCODE").toInt(), all.last());
                    QApplication::processEvents();  // drawn there: the scroll bar at its end
                }
                bool heldAlready = false;
                for (int row = 0; row < grid.model()->rowCount(); ++row)
                    heldAlready = heldAlready || grid.value(row, "COYCODE").toInt() == all[f.at];
                ASSERT_GE(grid.findRow("COYCODE", all[f.at]), 0);
                QApplication::processEvents();
                EXPECT_EQ(grid.currentValue("COYCODE").toInt(), all[f.at]);
                // A screenful (some 13 or 27 rows here) and a margin either side: well under a
                // batch of a hundred.
                if (!heldAlready) {
                    EXPECT_LE(grid.model()->rowCount(), height / 5);
                }
                const QRect shown = grid.visualRect(grid.currentIndex());
                EXPECT_TRUE(grid.viewport()->rect().contains(shown)) << "the found row is in view";

                // Up with the scroll bar to the list's first row: the rows read above come in order.
                QScrollBar* bar = grid.verticalScrollBar();
                for (int step = 0; step < 50 && grid.value(0, "COYCODE").toInt() != all.first(); ++step) {
                    bar->triggerAction(QAbstractSlider::SliderToMinimum);
                    QApplication::processEvents();
                }
                ASSERT_EQ(grid.value(0, "COYCODE").toInt(), all.first());
                const int held = grid.model()->rowCount();
                QList<int> top;
                for (int row = 0; row < held; ++row)
                    top.append(grid.value(row, "COYCODE").toInt());
                EXPECT_EQ(top, all.mid(0, held));
                EXPECT_EQ(grid.currentValue("COYCODE").toInt(), all[f.at]) << "the selection stays on its row";

                // Down and up again by the keys from the found row to either end of the list.
                ASSERT_GE(grid.findRow("COYCODE", all[f.at]), 0);
                QList<int> down{grid.currentValue("COYCODE").toInt()};
                for (int step = f.at + 1; step < all.size(); ++step) {
                    press(grid, Qt::Key_Down);
                    down.append(grid.currentValue("COYCODE").toInt());
                }
                EXPECT_EQ(down, all.mid(f.at));
                QList<int> up{grid.currentValue("COYCODE").toInt()};
                for (int step = 1; step < all.size(); ++step) {
                    press(grid, Qt::Key_Up);
                    up.prepend(grid.currentValue("COYCODE").toInt());
                }
                EXPECT_EQ(up, all);
            }
        }
    }
}

// Rows another workstation adds while the grid shows a window, beyond what it has read (among
// equal keys as well as at the list's far end), come once each, in their place, as the grid
// reads on; so does a row added between two reads.
TEST_F(KeysetGridTest, RowsAnotherConnectionAddsBetweenTwoWindowsComeOnceInTheirPlace)
{
    auto other = db::Connection::openFolder(folders.path("data"));
    int code = 5000;
    const auto add = [&](const QString& key) {
        other->exec("INSERT INTO CBCNTRL (COYCODE, BUSNAME, BUSCODE) VALUES (?, ?, ?)", {code, key, key});
        keyOf.insert(code++, key);
    };
    for (const auto& [descending, entryOrderTies] : {std::pair{false, false}, std::pair{true, false}, std::pair{true, true}}) {
        SCOPED_TRACE(descending ? (entryOrderTies ? "descending, ties in entry order" : "descending") : "ascending");
        const auto l = list(descending, 100, entryOrderTies);
        ui::DataGrid grid;
        grid.resize(400, 300);
        grid.setSource(l.get());
        grid.show();
        const QList<int> before = expected(descending, entryOrderTies);
        const int at = placeOf(before, "DUP") + 120;  // beyond the first rows read
        ASSERT_GE(grid.findRow("COYCODE", before[at]), 0);
        // Beyond the window either way: before it, one more of the equal keys, and after it.
        add(QStringLiteral("A005"));
        add(QStringLiteral("DUP"));
        add(QString::fromUtf8("ＷＸ500"));
        QList<int> seen{grid.currentValue("COYCODE").toInt()};
        for (int step = 0; step < 1000 && grid.currentRow() > 0; ++step) {
            press(grid, Qt::Key_Up);
            seen.prepend(grid.currentValue("COYCODE").toInt());
        }
        // Between the reads up and those down: a row at the far end of the list.
        add(descending ? QStringLiteral("000") : QString::fromUtf8("ＷＸ999"));
        ASSERT_GE(grid.findRow("COYCODE", seen.last()), 0);
        for (int step = 0; step < 1000; ++step) {
            const int was = grid.currentValue("COYCODE").toInt();
            press(grid, Qt::Key_Down);
            if (grid.currentValue("COYCODE").toInt() == was)
                break;
            seen.append(grid.currentValue("COYCODE").toInt());
        }
        EXPECT_EQ(seen, expected(descending, entryOrderTies));
    }
}

// A seek reads the levels of the keys beyond a row together: for lists of one, two and three keys
// (a whole number among them), by every field or by named fields, over a join with a field looked
// up by a subquery, in each way the keys and their ties can run, the rows beside any row and from
// any row are the list read whole, cut at the row: runs of equal keys on both sides of it and
// across each level, the first and last rows, windows of one row and wider than the list. So is
// a row another connection deleted since it was read.
TEST_F(KeysetGridTest, EverySeekReadsTheRowsOfTheListReadWholeBesideItsRow)
{
    connection->exec("UPDATE CBCNTRL SET BUSNAME = 'N' || (COYCODE % 7), PAYDUEDAY = COYCODE % 3, "
                     "MINBUDGET = COYCODE / 4.0 WHERE COYCODE >= 100");
    struct Shape {
        const char* name;
        const char* select;
        QStringList keys;
        const char* identity;
    } shapes[] = {
        {"one key", "SELECT * FROM CBCNTRL", {"BUSNAME"}, "CBCNTRL.ROW_ID"},
        {"two keys, named fields", "SELECT COYCODE, BUSCODE, BUSNAME, MINBUDGET FROM CBCNTRL", {"BUSNAME", "BUSCODE"},
         "CBCNTRL.ROW_ID"},
        {"three keys over a join",
         "SELECT C.*, (SELECT X.COYCODE FROM CBCNTRL X WHERE X.ROW_ID = C.ROW_ID AND X.COYCODE >= :low) AS SAME, "
         "P.BUSCODE AS PRIORCODE FROM CBCNTRL C LEFT JOIN CBCNTRL P ON P.COYCODE = C.COYCODE - 1",
         {"C.PAYDUEDAY", "C.BUSNAME", "C.BUSCODE"}, "C.ROW_ID"},
        {"two keys over a join that leaves rows out",
         "SELECT C.COYCODE, C.BUSNAME, C.BUSCODE, C.ROW_ID, P.BUSCODE AS PRIORCODE FROM CBCNTRL C\nJOIN CBCNTRL P ON P.COYCODE = C.COYCODE - 1",
         {"C.BUSNAME", "C.BUSCODE"}, "C.ROW_ID"},
    };
    auto other = db::Connection::openFolder(folders.path("data"));
    int deleted = 0;
    for (const Shape& shape : shapes) {
        for (const ListWay& way : kListWays) {
            SCOPED_TRACE(std::string(shape.name) + ", " + way.name);
            const QString condition = QString(shape.identity).section('.', 0, 0) == "C" ? "C.COYCODE >= :low" : "COYCODE >= :low";
            db::KeysetList l(*connection, shape.select, condition, shape.keys, shape.identity, way.descending);
            l.bind("low", 100);
            if (way.entryOrderTies)
                l.keepEntryOrderOfTies();
            // The list read whole by one plain read, checked against the ORDER BY it stands for.
            const QList<QVariantList> whole = l.rowsBeside(nullptr, 100000, true);
            const int codeAt = int(l.fieldNames().indexOf("COYCODE"));
            {
                QStringList order;
                for (const QString& key : shape.keys)
                    order.append(key.section('.', -1) + (way.descending ? " DESC" : " ASC"));
                order.append(QString("ROW_ID") + (way.descending && !way.entryOrderTies ? " DESC" : " ASC"));
                db::Query plain(*connection);
                const bool leavesOut = QString(shape.select).contains("\nJOIN");
                plain.setSql(QString("SELECT COYCODE FROM CBCNTRL C WHERE COYCODE >= 100")
                             + (leavesOut ? " AND EXISTS (SELECT 1 FROM CBCNTRL P WHERE P.COYCODE = C.COYCODE - 1)" : "")
                             + " ORDER BY " + order.join(", "));
                QList<int> codes, read;
                for (plain.open(); !plain.eof(); plain.next())
                    codes.append(plain.asInt("COYCODE"));
                for (const QVariantList& row : whole)
                    read.append(row[codeAt].toInt());
                ASSERT_EQ(read, codes);
            }
            const auto keysOf = [&](const QVariantList& row) {
                QVariantList keys;
                for (const QString& key : shape.keys)
                    keys.append(row[l.fieldNames().indexOf(key.section('.', -1))]);
                return keys;
            };
            // Rows as text, each value with its type, so that a failure says which.
            const auto shown = [](const QList<QVariantList>& rows) {
                std::vector<std::string> lines;
                for (const QVariantList& row : rows) {
                    QStringList values;
                    for (const QVariant& value : row)
                        values.append(QString(value.typeName()) + ":" + value.toString());
                    lines.push_back(values.join('|').toStdString());
                }
                return lines;
            };
            // `rows` beside place `at` of `list` (the row there left out when `gone`), as seeks read them.
            const auto expectBeside = [&](const QList<QVariantList>& list, const QVariantList& row, int at, bool gone) {
                for (const int window : {1, 30}) {
                    SCOPED_TRACE(window);
                    QList<QVariantList> before;
                    for (int i = at - 1; i >= 0 && before.size() < window; --i)
                        before.append(list[i]);
                    const std::pair<QList<QVariantList>, QList<QVariantList>> reads[] = {
                        {l.rowsBeside(row, window, false), before},
                        {l.rowsBeside(row, window, true), list.mid(gone ? at : at + 1, window)},
                        {l.rowsFrom(keysOf(row), row.last().toLongLong(), window), list.mid(at, window)},
                    };
                    for (const auto& [read, expected] : reads) {
                        if (read != expected)
                            FAIL() << "read " << (&read - &reads[0].first) / 2 << " (before, after, from)\n"
                                   << testing::PrintToString(shown(read)) << "\nexpected\n"
                                   << testing::PrintToString(shown(expected));
                    }
                }
            };
            for (int at = 0; at < whole.size(); at += at < 3 || at > whole.size() - 5 ? 1 : 31) {
                SCOPED_TRACE(at);
                expectBeside(whole, whole[at], at, false);
            }
            // A list shorter than a window, from each of its rows.
            l.bind("low", 420);
            const QList<QVariantList> few = l.rowsBeside(nullptr, 100000, true);
            ASSERT_GE(few.size(), 2);
            for (int at = 0; at < few.size(); ++at) {
                SCOPED_TRACE(QString("%1 of a short list").arg(at).toStdString());
                expectBeside(few, few[at], at, false);
            }
            l.bind("low", 100);
            // A row with equal keys either side of it, deleted at another desk after it was read.
            int at = 150 + 7 * deleted++;
            while (keysOf(whole[at - 1]) != keysOf(whole[at]) || keysOf(whole[at + 1]) != keysOf(whole[at]))
                ++at;
            other->exec("DELETE FROM CBCNTRL WHERE ROW_ID = ?", {whole[at].last()});
            SCOPED_TRACE("deleted");
            // Its place now: after the rows still there that were before it (a join may have
            // left out another row with it).
            const QList<QVariantList> left = l.rowsBeside(nullptr, 100000, true);
            QSet<qint64> earlier;
            for (int i = 0; i < at; ++i)
                earlier.insert(whole[i].last().toLongLong());
            int place = 0;
            while (place < left.size() && earlier.contains(left[place].last().toLongLong()))
                ++place;
            expectBeside(left, whole[at], place, true);
        }
    }
}

// An empty list and a key past the last: nothing selected, nothing found, no move fails.
TEST_F(KeysetGridTest, AnEmptyListAndAKeyPastTheLast)
{
    const auto empty = list(false, 100000);
    ui::DataGrid grid;
    grid.setSource(empty.get());
    grid.show();
    EXPECT_TRUE(grid.isEmpty());
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.findRow("BUSCODE", "DUP"), -1);
    grid.selectLast();
    press(grid, Qt::Key_End, Qt::ControlModifier);
    press(grid, Qt::Key_PageUp);
    EXPECT_EQ(grid.currentRow(), -1);

    const auto full = list(false);
    grid.setSource(full.get());
    EXPECT_FALSE(grid.isEmpty());
    ASSERT_GE(grid.findRow("BUSCODE", "Z10"), 0);
    EXPECT_EQ(grid.findRow("BUSCODE", QString::fromUtf8("ＷＸ999")), -1);
    EXPECT_EQ(grid.findRow("BUSCODE", "ZZ"), -1);
    EXPECT_EQ(grid.currentValue("BUSCODE").toString(), "Z10") << "a key not found keeps the selection";
}

}  // namespace
