// The book trade's lists on a bookshop's screens: the book list of sources, each layout's line
// in and its stored columns out, the continue policy that names its failed lines, and the
// updates with their own rules for codes the shop does not stock.
#include <QCheckBox>
#include <QComboBox>

#include "PriceListFixture.h"
#include "platform/ui/CodeChoice.h"
#include "pricelists/LoadpricesForm.h"
#include "pricelists/MaterialsPriceUpdateForm.h"
#include "pricelists/PriceListSources.h"

using namespace pricelists;
using pricelists_tests::PriceListTest;

namespace {

// The general publisher's fixed-width line.
QByteArray generalPublisher(const QString& isbn, const QString& title, const QString& author, const QString& search,
                            const QString& status, const QString& price)
{
    // The columns start at 0, 20, 60, 100, 160 (status) and 167 (price), with 40 blanks before the
    // status. leftJustified pads but does not cut, so a value wider than its column would push
    // every later one out of place. The price is not padded: an empty one ends the line at column
    // 167.
    return (isbn.leftJustified(20) + title.leftJustified(40) + author.leftJustified(40) + search.leftJustified(20)
            + QString(40, ' ') + status.leftJustified(7) + price)
               .toLatin1()
           + "\r\n";
}

// Runs each test in company 1 marked as a bookshop, with supplier BOOKS on file. The tests put a
// small list through the load or update screen, then check the dialogs and the stored items.
class BookLists : public PriceListTest {
protected:
    void SetUp() override
    {
        PriceListTest::SetUp();
        bookshop();
    }
    // Kept apart from SetUp because a test that calls freshFolder() has to put these rows back
    // before it loads again.
    void bookshop()
    {
        insert("STKCNTRL", {{"COYCODE", 1}, {"STKKEY", "MAIN"}, {"BOOKLIST", 1}});
        addSupplier("BOOKS", "Book Wholesale");
    }
    // `position` is the row of the load screen's source box, 0 to 4. The supplier is chosen on the
    // form because these book lists are loaded for whichever supplier the box holds.
    bool load(int position, const QByteArray& file)
    {
        return loadOnScreen(position, file, [](TLoadpricesForm& form) { form.Supplier->setCode("BOOKS"); });
    }
};

QByteArray edlHeader()
{
    QByteArray header;
    for (int i = 1; i <= 12; ++i)
        header += "Educational Distributors price list, line " + QByteArray::number(i) + "\r\n";
    return header;
}

} // namespace

TEST_F(BookLists, TheScreensOfferTheBookList)
{
    TLoadpricesForm load;
    load.iCoyCode = 1;
    load.runShow();
    // Five sources give the positions 0 to 4 that the load cases below rely on.
    EXPECT_EQ(load.SourceCombo->count(), 5);
    EXPECT_EQ(load.SourceCombo->itemText(0), "Education Distributors Ltd");
    EXPECT_EQ(load.SourceCombo->itemText(4), kRegionalPublisherName);
    // The check above compares the box with the same constant, so this one pins part of the
    // wording itself.
    EXPECT_TRUE(kRegionalPublisherName.endsWith("Publishers"));
    TMaterialsPriceUpdateForm update;
    update.iCoyCode = 1;
    update.runShow();
    // The update screen spells this source "Educational", the load screen "Education"; each text
    // is pinned as its own screen shows it.
    EXPECT_EQ(update.SourceCombo->itemText(0), "Educational Distributors Ltd");
}

TEST_F(BookLists, EachLayoutLoadsItsColumns)
{
    // `columns` holds just the columns a case is about; `code` is the one item looked up, even
    // where the file has two books.
    struct Case {
        const char* what;
        int position;
        QByteArray file;
        QString code;
        QVariantMap columns;
    };
    // Each source adds its own ending to the code for STOCKCODE: at position 2, 9781000000001 is
    // stored as 9781000000001-KW, and "Title T" and "Subtitle S" are joined by a space. Quoted
    // commas stay within their field. Availability is read by layout: the distributor's "Out of
    // Stock" gives OPENSTK 0 and MATACTIVE 0, while the general publisher's status V gives
    // MATACTIVE 0 and N gives 1.
    const QList<Case> cases = {
        {"the distributor, in stock", 0,
         edlHeader() + "9780143567592,\"Kiwi, the bird\",a,b,In Stock,29.99\r\n9780000000002,Second,a,b,Out of Stock,15.00\r\n",
         "9780143567592",
         {{"BARCODE", "9780143567592"}, {"STOCKCODE", "9780143567592-EDL"}, {"MATDESC", "Kiwi, the bird"},
          {"OPENSTK", 1}, {"MATACTIVE", 1}, {"MATPRICE", 29.99}, {"SUPPCODE", "BOOKS"}, {"UNITS", "EA"},
          {"MATBUY", 0}, {"MATCOST", 0}}},
        {"the distributor, out of stock", 0,
         edlHeader() + "9780000000002,Second,a,b,Out of Stock,15.00\r\n", "9780000000002",
         {{"OPENSTK", 0}, {"MATACTIVE", 0}}},
        {"the general publisher, fixed width, status V", 1,
         generalPublisher("9781869790004", "Tides of the Gulf", "A. Writer", "TIDES", "V", "34.95")
             + generalPublisher("9781869790011", "Second book", "B. Writer", "SECOND", "N", "20"),
         "9781869790004",
         {{"MATDESC", "Tides of the Gulf"}, {"AUTHOR", "A. Writer"}, {"SRCHNAME", "TIDES"}, {"MATACTIVE", 0},
          {"MATPRICE", 34.95}, {"PUBLISHER", kGeneralPublisherName}, {"STOCKCODE", "9781869790004-KY"},
          {"BARCODE", "9781869790004"}, {"OPENSTK", 0}}},
        {"the general publisher, status N", 1,
         generalPublisher("9781869790011", "Second book", "B. Writer", "SECOND", "N", "20"), "9781869790011",
         {{"MATACTIVE", 1}}},
        {"the second publisher: title and subtitle", 2,
         "9781000000001,\"Author A\",\"Title T\",\"Pub P\",a,b,c,d,\"Subtitle S\",19.99\r\n", "9781000000001",
         {{"MATDESC", "Title T Subtitle S"}, {"AUTHOR", "Author A"}, {"PUBLISHER", "Pub P"}, {"OPENSTK", 1},
          {"STOCKCODE", "9781000000001-KW"}, {"MATPRICE", 19.99}}},
        {"the third publisher", 3, "ISBN,Title,Price\r\n9782000000001,\"Title, with comma\",24.00\r\n", "9782000000001",
         {{"MATDESC", "Title, with comma"}, {"MATPRICE", 24}, {"OPENSTK", 1}, {"STOCKCODE", "9782000000001-KZ"}}},
        {"the regional publisher: buy and retail", 4,
         "h\r\nx,9783000000001,\"Title\",\"Auth\",Coast Pub,10.00,20.00\r\nx,   ,\"No code\",\"A\",P,1,1\r\n",
         "9783000000001",
         {{"MATBUY", 10}, {"MATPRICE", 20}, {"AUTHOR", "Auth"}, {"PUBLISHER", "Coast Pub"}, {"OPENSTK", 1},
          {"STOCKCODE", "9783000000001-KX"}}},
    };
    for (const Case& c : cases) {
        // Some books appear in two cases, 9780000000002 for one, so each case starts without the
        // items of the one before.
        freshFolder();
        bookshop();
        dialogs.clear();
        EXPECT_TRUE(load(c.position, c.file)) << c.what << ": " << dialogs.texts().join(" / ").toStdString();
        expectColumns(item(c.code), c.columns, c.what);
    }
    // This counts what the last case left behind, so the regional publisher's case has to stay at
    // the end of the list.
    EXPECT_EQ(items(), 1);  // the regional publisher's line without a code holds no book
}

TEST_F(BookLists, FailuresUnderEachPolicy)
{
    // Fewer than thirteen lines hold no book: the distributor's load fails.
    EXPECT_FALSE(load(0, edlHeader().left(200)));
    // The first dialog names the source that failed; the last one is the closing message, of which
    // only the first line is compared because details may follow it.
    EXPECT_EQ(dialogs.texts().first(), "Some EDL items were not imported.");
    EXPECT_EQ(dialogs.texts().last().section('\n', 0, 0), kBookLoadFailed);

    // The third publisher reads on past a line without a price, names it and stores the rest.
    dialogs.clear();
    EXPECT_TRUE(load(3, "h\r\nA1,\"One\",10\r\nA2,\"Two\",\r\nA3,\"Three\",30\r\n"));
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(dialogs.texts().at(0), "Importing of " + kThirdPublisherName + " stock list failed.");
    const QString closing = dialogs.texts().at(1);
    EXPECT_TRUE(closing.startsWith("Stock list load completed. 2 successfully loaded.\n\n")) << closing.toStdString();
    EXPECT_TRUE(closing.contains("lines failed: 1")) << closing.toStdString();
    EXPECT_TRUE(closing.contains("Line 3: the price is missing")) << closing.toStdString();
    EXPECT_EQ(items(), 2);

    // The general publisher stops at a line without a price, and nothing stays.
    freshFolder();
    bookshop();
    dialogs.clear();
    // B1 is a good line and comes first, so a count of 0 items shows that lines read before the
    // failure are undone as well.
    EXPECT_FALSE(load(1, generalPublisher("B1", "One", "A", "S", "N", "10") + generalPublisher("B2", "Two", "A", "S", "N", "")));
    EXPECT_EQ(dialogs.texts().first(), "Importing of " + kGeneralPublisherName + " stock list failed.");
    EXPECT_EQ(items(), 0);
}

TEST_F(BookLists, UpdatesFindBooksByTheirListCode)
{
    // The stock codes carry the endings a load would have given them, since the updates look books
    // up by list code.
    addItem("9780143567592", {{"STOCKCODE", "9780143567592-EDL"}, {"MATPRICE", 20}});
    addItem("K1", {{"STOCKCODE", "K1-KW"}, {"MATPRICE", 20}});
    addItem("Z1", {{"STOCKCODE", "Z1-KZ"}, {"MATPRICE", 20}});

    // The blank before the first code must not stop the match. The second book is not stocked:
    // this source passes over it and still completes, so there are still three items.
    updateOnScreen(0, edlHeader() + " 9780143567592,\"Kiwi\",a,b,In Stock,31.50\r\n9789999999999,\"Not here\",a,b,In Stock,5\r\n");
    EXPECT_EQ(dialogs.texts().last().section('\n', 0, 0), kUpdateCompleted);
    EXPECT_DOUBLE_EQ(item("9780143567592").value("MATPRICE").toDouble(), 31.5);
    EXPECT_EQ(items(), 3);

    // The second publisher reads an empty price as 0 on an update.
    dialogs.clear();
    // The list's lower-case k1 has to find item K1.
    updateOnScreen(2, "k1,\"A\",\"T\",\"P\",a,b,c,d,\"S\",\r\n");
    EXPECT_EQ(dialogs.texts().last().section('\n', 0, 0), kUpdateCompleted);
    EXPECT_DOUBLE_EQ(item("K1").value("MATPRICE").toDouble(), 0);

    // The third publisher ends at a code the shop does not stock, and changes nothing.
    dialogs.clear();
    // Z1 is stocked and comes before the unknown Z9, so its price staying at 20 rather than 25
    // shows the whole update was undone.
    updateOnScreen(3, "h\r\nZ1,\"T\",25\r\nZ9,\"Not here\",5\r\n");
    EXPECT_EQ(dialogs.texts().first(), "Updating " + kThirdPublisherName + " stock list failed.");
    EXPECT_DOUBLE_EQ(item("Z1").value("MATPRICE").toDouble(), 20);

    // Made when asked, with the supplier of the box.
    dialogs.clear();
    updateOnScreen(3, "h\r\nZ1,\"T\",25\r\nz9,\"New book\",5\r\n", [](TMaterialsPriceUpdateForm& form) {
        form.CreateNewCheck->setChecked(true);
        // In Qt, setChecked() does not emit clicked(), so the click handler is called by hand.
        form.CreateNewCheckClick();
        form.Supplier->setCode("BOOKS");
    });
    EXPECT_EQ(dialogs.texts().last().section('\n', 0, 0), kUpdateCompleted);
    // The list's z9 is stored in upper case, and that code also serves as the barcode.
    expectColumns(item("Z9"), {{"STOCKCODE", "Z9-KZ"}, {"BARCODE", "Z9"}, {"SUPPCODE", "BOOKS"}, {"OPENSTK", 1},
                               {"MATPRICE", 5}},
                  "made");
}
