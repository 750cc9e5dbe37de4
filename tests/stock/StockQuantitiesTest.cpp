// Figures of on hand and on order set rather than moved: one item at a time (the stock item
// save) and many through statements made once (a price-list run), each leaving the other figure
// and the other items alone.
#include <optional>

#include "StockFixture.h"
#include "platform/db/Error.h"
#include "stock/StockQuantities.h"

using stock_tests::StockTest;

namespace {

sys::Quantity q(double figure)
{
    return sys::Quantity::fromDouble(figure);
}

} // namespace

class StockQuantities : public StockTest {
protected:
    qint64 idOf(const QString& code) { return stock::stockItemId(*connection, coy, code); }
    double field(const QString& code, const char* name) { return itemField(code, QLatin1String(name)).toDouble(); }
};

TEST_F(StockQuantities, ASetFigureIsStoredAndTheChangeReturned)
{
    struct Case {
        double before;
        double figure;
        double change;
    } cases[] = {
        {10, 7.5, -2.5},
        {-3, 4, 7},      // below 0 before: set, not added to
        {2.125, 2.125, 0},
        {0, -1.001, -1.001},
    };
    addItem("ROPE", {{"NOITEMS", 1}, {"ITEMSTOCK", 1}});
    addItem("CHAIN", {{"NOITEMS", 50}, {"ITEMSTOCK", 5}});
    for (const Case& c : cases) {
        connection->exec("UPDATE MATERIALS SET NOITEMS = ?, ITEMSTOCK = ? WHERE MATCODE = 'ROPE'", {c.before, c.before});
        EXPECT_EQ(stock::setOnHand(*connection, idOf("ROPE"), q(c.figure)), q(c.change)) << c.before;
        EXPECT_DOUBLE_EQ(field("ROPE", "NOITEMS"), c.figure);
        EXPECT_DOUBLE_EQ(field("ROPE", "ITEMSTOCK"), c.before);
        EXPECT_EQ(stock::setOnOrder(*connection, idOf("ROPE"), q(c.figure)), q(c.change)) << c.before;
        EXPECT_DOUBLE_EQ(field("ROPE", "ITEMSTOCK"), c.figure);
    }
    EXPECT_DOUBLE_EQ(field("CHAIN", "NOITEMS"), 50);
    EXPECT_DOUBLE_EQ(field("CHAIN", "ITEMSTOCK"), 5);
    // No order line holds what was set by hand: the rows go back to what their lines give.
    connection->exec("UPDATE MATERIALS SET ITEMSTOCK = 0");
}

TEST_F(StockQuantities, ARunSetsTheFiguresItIsGivenAndLeavesTheOthers)
{
    addItem("ROPE", {{"NOITEMS", 3}});
    addItem("CHAIN", {{"NOITEMS", 8}});
    stock::QuantityFigures figures(*connection);
    figures.set(idOf("ROPE"), q(12.5), std::nullopt);
    figures.set(idOf("CHAIN"), q(4), std::nullopt);  // the same statement again
    EXPECT_DOUBLE_EQ(field("ROPE", "NOITEMS"), 12.5);
    EXPECT_DOUBLE_EQ(field("CHAIN", "NOITEMS"), 4);
    figures.set(idOf("ROPE"), std::nullopt, std::nullopt);
    EXPECT_DOUBLE_EQ(field("ROPE", "NOITEMS"), 12.5);
    figures.set(idOf("ROPE"), q(0), q(0));
    EXPECT_DOUBLE_EQ(field("ROPE", "NOITEMS"), 0);
    EXPECT_DOUBLE_EQ(field("ROPE", "ITEMSTOCK"), 0);

    // An item gone meanwhile is said, whichever way its figures are set.
    const qint64 gone = idOf("CHAIN");
    connection->exec("DELETE FROM MATERIALS WHERE MATCODE = 'CHAIN'");
    EXPECT_THROW(figures.set(gone, q(1), std::nullopt), db::Error);
    EXPECT_THROW(stock::setOnHand(*connection, gone, q(1)), db::Error);
    EXPECT_THROW(stock::setOnOrder(*connection, gone, q(1)), db::Error);
}
