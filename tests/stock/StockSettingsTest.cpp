// Stock modes, the stock-order counter taken by several workstations, and the settings rows.
#include <set>
#include <thread>

#include "StockFixture.h"
#include "platform/db/Error.h"
#include "stock/StockSettings.h"

using namespace stock;
using stock_tests::StockTest;

namespace {

// Runs the stock functions against the fixture's database and checks both what they return and
// what the tables hold afterwards, read back with plain SQL. mainSettings() supplies one valid set
// of entries; tests save it as it stands or spoil a single field first. Its last stock order of 41
// is the base of the arithmetic further down: the first number taken after saving it is 42. Each
// test class adds helpers to StockTest that write or read the rows concerned directly, without
// going through the functions under test.
StockSettingsEntries mainSettings()
{
    StockSettingsEntries e;
    e.key = QStringLiteral("MAIN");
    e.desc = QStringLiteral("Stock configuration for  Harbour Marine");
    e.lastStockOrder = QStringLiteral("41");
    e.lastSlipNo = QStringLiteral("00");
    return e;
}

} // namespace

class StockModesTest : public StockTest {
protected:
    void setPos(int clothing, int options)
    {
        // The delete has no company filter, so repeated calls within one test leave a single row
        // and each case reads only its own flags.
        connection->exec(QStringLiteral("DELETE FROM QJGLOBAL"));
        addRow(QStringLiteral("QJGLOBAL"), {{"COYCODE", coy}, {"CLOTHING", clothing}, {"HASOPTIONS", options},
                                            {"REPORTPRN", QStringLiteral("Counter laser")}});
    }
    // Writes the row directly rather than through saveStockSettings, so book mode can be set
    // without the checks on the key and numbers.
    void setBooks(int bookList)
    {
        connection->exec(QStringLiteral("DELETE FROM STKCNTRL"));
        addRow(QStringLiteral("STKCNTRL"), {{"COYCODE", coy}, {"STKKEY", "MAIN"}, {"BOOKLIST", bookList}});
    }
};

TEST_F(StockModesTest, BookClothingAndOptionsModesFromTheSettings)
{
    // The three ints are what gets stored, the three bools what must be read back. In {1, 1, 0}
    // the clothing flag is stored as 1 and still reads as false.
    struct Case {
        int bookList, clothing, options;
        bool books, clothingMode, optionsMode;
    } cases[] = {
        {0, 0, 0, false, false, false},
        {1, 0, 0, true, false, false},
        {0, 1, 0, false, true, false},
        {1, 1, 0, true, false, false},  // book mode rules out clothing mode
        {0, 0, 1, false, false, true},
        {1, 1, 1, true, false, true},
    };
    for (const Case& c : cases) {
        setBooks(c.bookList);
        setPos(c.clothing, c.options);
        const StockModes modes = readStockModes(*connection, coy);
        EXPECT_EQ(modes.books, c.books) << c.bookList << c.clothing << c.options;
        EXPECT_EQ(modes.clothing, c.clothingMode) << c.bookList << c.clothing << c.options;
        EXPECT_EQ(modes.options, c.optionsMode) << c.bookList << c.clothing << c.options;
        // The row exists in every case, so this holds even when both of its flags are 0.
        EXPECT_TRUE(modes.posSettings);
        EXPECT_EQ(modes.reportPrinter, "Counter laser");
    }
    // The last case left book mode on for the first company, so false here shows the flag is read
    // per company.
    EXPECT_FALSE(isBookMode(*connection, 2));  // a company without a settings row
}

TEST_F(StockModesTest, WithoutPointOfSaleSettingsThereIsNoClothingOrOptionsMode)
{
    makeFolder({.withoutModules = {db::module::PointOfSale}});
    // Book mode would rule out clothing mode by itself. With it off, the false results below come
    // from the missing point of sale settings.
    setBooks(0);
    const StockModes modes = readStockModes(*connection, coy);
    EXPECT_FALSE(modes.posSettings);
    EXPECT_FALSE(modes.clothing);
    EXPECT_FALSE(modes.options);
    EXPECT_TRUE(modes.reportPrinter.isEmpty());
}

class StockOrderNumbers : public StockTest {
protected:
    double lastStockOrder(int coyCode = 1)
    {
        return scalar(QStringLiteral("SELECT LASTSTKORD FROM STKCNTRL WHERE COYCODE = ?"), {coyCode}).toDouble();
    }
};

TEST_F(StockOrderNumbers, EachTakerGetsTheNextNumberWrittenBackAtOnce)
{
    ASSERT_EQ(saveStockSettings(*connection, coy, mainSettings()), SettingsResult::Saved);
    const qint64 first = takeStockOrderNumber(*connection, coy);
    EXPECT_EQ(stockOrderNumberText(first), "42");
    // The column holds the last number given out, not the next one to give.
    EXPECT_DOUBLE_EQ(lastStockOrder(), 42);
    // The order numbered 42 was cancelled: its number is not given again.
    EXPECT_EQ(requisitionNumberText(takeStockOrderNumber(*connection, coy)), "REQ-43");
    // Orders and requisitions draw on the same counter; only the text around the number differs.
    EXPECT_DOUBLE_EQ(lastStockOrder(), 43);
}

TEST_F(StockOrderNumbers, AnEmptyLastNumberStartsAtOne)
{
    StockSettingsEntries entries = mainSettings();
    // An empty last order number is accepted and counts as 0, whereas an empty slip number is
    // refused.
    entries.lastStockOrder.clear();
    ASSERT_EQ(saveStockSettings(*connection, coy, entries), SettingsResult::Saved);
    EXPECT_EQ(takeStockOrderNumber(*connection, coy), 1);
}

TEST_F(StockOrderNumbers, ACompanyWithoutSettingsGoesOnFromTheNumbersInUse)
{
    addCompany(2, "Other Shop");
    addRow("STKORDER", {{"COYCODE", "1"}, {"ORDERNO", "9"}});
    addRow("STKORDER", {{"COYCODE", "1"}, {"ORDERNO", "57"}});
    // Not a plain number, so it is left out; otherwise the highest would be at least 1234.
    addRow("STKORDER", {{"COYCODE", "1"}, {"ORDERNO", "ABC-1234"}});
    addRow("STKORDER", {{"COYCODE", "2"}, {"ORDERNO", "900"}});
    // The requisition counts by the number after its prefix, so 60 beats order 57. Compared as
    // text, REQ-7 would come after REQ-60.
    addRow("CBREQUISITION", {{"COYCODE", 1}, {"REQNO", "REQ-60"}});
    addRow("CBREQUISITION", {{"COYCODE", 1}, {"REQNO", "REQ-7"}});

    EXPECT_EQ(highestStockOrderInUse(*connection, coy), 60);
    EXPECT_EQ(takeStockOrderNumber(*connection, coy), 61);
    // Taking the number also created the company's settings row, with a default description.
    EXPECT_EQ(count("STKCNTRL", "COYCODE = ?", {coy}), 1);
    EXPECT_EQ(scalar("SELECT DESC FROM STKCNTRL WHERE COYCODE = ?", {coy}).toString(),
              "Stock configuration for  Harbour Marine");
    // From here the new row's counter is used: 61 was written back, so 62 follows.
    EXPECT_EQ(takeStockOrderNumber(*connection, coy), 62);
    EXPECT_EQ(takeStockOrderNumber(*connection, 3), 1);  // nothing in use at all
}

TEST_F(StockOrderNumbers, TwoWorkstationsNeverTakeOneNumber)
{
    ASSERT_EQ(saveStockSettings(*connection, coy, mainSettings()), SettingsResult::Saved);
    constexpr int perWorkstation = 40;
    // Each thread appends only to its own vector, so no lock is needed; the vectors are read after
    // both joins.
    std::vector<qint64> taken[2];
    std::thread workstations[2];
    for (int w = 0; w < 2; ++w) {
        // w is captured by value because the loop goes on changing it while the thread runs. The
        // rest is captured by reference and outlives the threads, which are joined below.
        workstations[w] = std::thread([&, w] {
            // Each thread opens its own connection to the same folder, as a separate workstation
            // would.
            auto own = db::Connection::openFolder(folder);
            for (int i = 0; i < perWorkstation; ++i)
                taken[w].push_back(takeStockOrderNumber(*own, 1));
        });
    }
    for (std::thread& t : workstations)
        t.join();
    std::set<qint64> all(taken[0].begin(), taken[0].end());
    all.insert(taken[1].begin(), taken[1].end());
    // The set drops duplicates, so 80 entries mean that no number was given twice.
    EXPECT_EQ(all.size(), size_t(2 * perWorkstation));
    EXPECT_EQ(*all.begin(), 42);
    // 80 different numbers running from 42 to 121 leave no room for a gap either.
    EXPECT_EQ(*all.rbegin(), 41 + 2 * perWorkstation);
    EXPECT_DOUBLE_EQ(lastStockOrder(), 41 + 2 * perWorkstation);
}

TEST_F(StockOrderNumbers, AFailedWriteTakesNoNumber)
{
    ASSERT_EQ(saveStockSettings(*connection, coy, mainSettings()), SettingsResult::Saved);
    // Set after the save, so that the only write refused is the one that moves the counter on.
    failWrites("STKCNTRL", "UPDATE");
    EXPECT_THROW(takeStockOrderNumber(*connection, coy), db::Error);
    EXPECT_DOUBLE_EQ(lastStockOrder(), 41);
}

class StockSettingsRows : public StockTest {};

TEST_F(StockSettingsRows, SaveChecksTheKeyAndTheNumbers)
{
    StockSettingsEntries entries = mainSettings();
    // A key of spaces alone counts as missing.
    entries.key = QStringLiteral("  ");
    EXPECT_EQ(saveStockSettings(*connection, 3, entries), SettingsResult::KeyRequired);
    EXPECT_EQ(count("STKCNTRL"), 0);

    ASSERT_EQ(saveStockSettings(*connection, 3, mainSettings()), SettingsResult::Saved);
    // The link key is the settings key, a hyphen and the company code.
    EXPECT_EQ(scalar("SELECT STKKEYCOY FROM STKCNTRL WHERE COYCODE = 3").toString(), "MAIN-3");

    for (const char* badSlip : {"", "twelve", "12a"}) {
        entries = mainSettings();
        entries.lastSlipNo = QLatin1String(badSlip);
        // The changed description would show up in the check after both loops if a refused save
        // had written part of the row.
        entries.desc = QStringLiteral("changed");
        EXPECT_EQ(saveStockSettings(*connection, 3, entries), SettingsResult::Failed) << badSlip;
    }
    // A counter takes a whole number it can count on from: "nan" or "1e400" handed out a huge
    // negative number or refused every stock order after.
    for (const char* bad : {"4x", "nan", "inf", "1e400", "-3", "2.5", "1e16"}) {
        entries = mainSettings();
        entries.desc = QStringLiteral("changed");
        entries.lastStockOrder = QLatin1String(bad);
        EXPECT_EQ(saveStockSettings(*connection, 3, entries), SettingsResult::Failed) << bad;
        // The order number is made valid again so that only the slip number can cause the second
        // refusal.
        entries.lastStockOrder = QStringLiteral("41");
        entries.lastSlipNo = QLatin1String(bad);
        EXPECT_EQ(saveStockSettings(*connection, 3, entries), SettingsResult::Failed) << bad;
    }
    EXPECT_EQ(scalar("SELECT DESC FROM STKCNTRL WHERE COYCODE = 3").toString(),
              "Stock configuration for  Harbour Marine");

    entries = mainSettings();
    entries.bookList = true;
    entries.lastSlipNo = QStringLiteral("118");
    ASSERT_EQ(saveStockSettings(*connection, 3, entries), SettingsResult::Saved);
    // Saving again updated the company's row instead of adding another.
    EXPECT_EQ(count("STKCNTRL", "COYCODE = 3"), 1);
    EXPECT_EQ(scalar("SELECT LASTSLIPNO FROM STKCNTRL WHERE COYCODE = 3").toInt(), 118);
    EXPECT_TRUE(isBookMode(*connection, 3));
}

TEST_F(StockSettingsRows, DeleteRemovesOnlyTheCompanysRowsAndNumbersGoOn)
{
    addCompany(2, "Other Shop");
    StockSettingsEntries entries = mainSettings();
    entries.bookList = true;
    ASSERT_EQ(saveStockSettings(*connection, coy, entries), SettingsResult::Saved);
    ASSERT_EQ(saveStockSettings(*connection, 2, mainSettings()), SettingsResult::Saved);
    addRow("STKCUST", {{"COYCODE", coy}, {"STKKEY", "MAIN"}, {"STKKEYCOY", "MAIN-1"}, {"SUPPCODE", "ACME"},
                       {"CUSTNUM", "C-77"}});
    addRow("STKCUST", {{"COYCODE", 2}, {"STKKEY", "MAIN"}, {"STKKEYCOY", "MAIN-2"}, {"SUPPCODE", "ACME"},
                       {"CUSTNUM", "B-12"}});
    EXPECT_EQ(customerNumberAt(*connection, coy, "ACME"), "C-77");
    const qint64 taken = takeStockOrderNumber(*connection, coy);
    // Puts 42 on file as a number in use, which is what lets the numbering go on once the settings
    // row is gone.
    addRow("STKORDER", {{"COYCODE", "1"}, {"ORDERNO", stockOrderNumberText(taken)}});

    deleteStockSettings(*connection, coy);
    EXPECT_EQ(count("STKCNTRL", "COYCODE = ?", {coy}), 0);
    EXPECT_EQ(count("STKCUST", "COYCODE = ?", {coy}), 0);
    EXPECT_EQ(count("STKCNTRL", "COYCODE = 2"), 1);
    EXPECT_EQ(customerNumberAt(*connection, 2, "ACME"), "B-12");
    EXPECT_FALSE(isBookMode(*connection, coy));
    // With no settings row the counter starts from the highest number in use, 42, and gives 43.
    // Without the order above it would start again at 1.
    EXPECT_EQ(takeStockOrderNumber(*connection, coy), taken + 1);
}

// A customer number carries the settings' key as it stands when it is written; a number removed
// at another workstation while this one edits it is not written again; a company removes only
// its own numbers.
TEST_F(StockSettingsRows, CustomerNumbersAreWrittenWithTheKeyInForce)
{
    addCompany(2, "Other Shop");
    ASSERT_EQ(saveStockSettings(*connection, coy, mainSettings()), SettingsResult::Saved);
    // Row id 0 asks for a new row, and its id is returned. The supplier code is stored trimmed, as
    // the lookup by "ACME" shows.
    const qint64 acme = saveCustomerNumber(*connection, coy, 0, " ACME ", "C-77");
    ASSERT_GT(acme, 0);
    EXPECT_EQ(customerNumberAt(*connection, coy, "ACME"), "C-77");
    EXPECT_EQ(scalar("SELECT STKKEYCOY FROM STKCUST WHERE COYCODE = ?", {coy}).toString(), "MAIN-1");

    StockSettingsEntries renamed = mainSettings();
    renamed.key = QStringLiteral("SHOP");
    ASSERT_EQ(saveStockSettings(*connection, coy, renamed), SettingsResult::Saved);
    // A nonzero id rewrites that row and returns the same id; the link key is rebuilt from the
    // renamed settings, giving SHOP-1.
    EXPECT_EQ(saveCustomerNumber(*connection, coy, acme, "ACME", "C-78"), acme);
    EXPECT_EQ(customerNumberAt(*connection, coy, "ACME"), "C-78");
    EXPECT_EQ(scalar("SELECT STKKEYCOY FROM STKCUST WHERE COYCODE = ?", {coy}).toString(), "SHOP-1");

    const qint64 theirs = saveCustomerNumber(*connection, 2, 0, "ACME", "B-12");
    // The id is a real row but belongs to company 2, so the call for the first company must leave
    // it alone.
    deleteCustomerNumber(*connection, coy, theirs);
    EXPECT_EQ(customerNumberAt(*connection, 2, "ACME"), "B-12") << "another company's number stays";

    deleteCustomerNumber(*connection, coy, acme);
    // The id no longer exists: the result is 0 and no new row is added in its place.
    EXPECT_EQ(saveCustomerNumber(*connection, coy, acme, "ACME", "C-79"), 0) << "removed elsewhere meanwhile";
    EXPECT_EQ(count("STKCUST", "COYCODE = ?", {coy}), 0);

    failWrites("STKCUST", "INSERT");
    // A refused write throws, so callers can tell it from the 0 that means the row was gone.
    EXPECT_THROW(saveCustomerNumber(*connection, coy, 0, "ACME", "C-80"), db::Error);
    // The one row left is company 2's.
    EXPECT_EQ(count("STKCUST"), 1);
}
