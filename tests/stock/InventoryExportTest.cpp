// The inventory export as a user runs it: the folder, the column sets, the file read back field
// by field as a standard CSV reader reads it, and the file it would replace.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "StockFixture.h"
#include "platform/ini/CodePage.h"
#include "stock/InventoryExport.h"
#include "stock/InventoryForm.h"

using namespace stock;
using stock_tests::StockTest;

namespace {

// A standard CSV reader: quoted fields may hold commas, doubled quotes and line breaks.
QList<QStringList> readCsv(const QString& text)
{
    // Three levels are built at once: characters gather in field, finished fields in fields,
    // finished rows in records. The quoted flag decides whether a comma or line break is data or a
    // separator.
    QList<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // This test must come before the closing-quote test below: inside quotes, 6"" long has
            // to yield 6" long. The extra ++i skips the second quote of the pair, which would
            // otherwise close the field.
            if (c == '"' && i + 1 < text.size() && text.at(i + 1) == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields << field;
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') {
            // A row ends at CR LF outside quotes. A lone CR or LF falls through to the last branch
            // and becomes part of the field, so a file with the wrong line ends fails the record
            // counts in the tests.
            fields << field;
            records << fields;
            fields.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // EXPECT is used because the fatal ASSERT macros need a function that returns void. The
    // records read so far are still returned.
    EXPECT_FALSE(quoted) << "a quote left open";
    // Keeps a last row that has no line end. After a closing CR LF both are empty, so no blank
    // record is added and a heading with two items counts as 3.
    if (!field.isEmpty() || !fields.isEmpty())
        records << (fields << field);
    return records;
}

// A file that cannot be opened gives the same empty array as an empty one, so a test that must
// tell them apart asks QFile::exists instead.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class InventoryExport : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        addLine("HW", "Hardware");
        // The quote and the comma in the description force quoting and doubling, and the prices
        // and quantities all differ, so a value that lands in the wrong column shows up in the
        // comparison.
        addItem("BOLT-1", {{"BARCODE", "9400000000011"}, {"MATDESC", "Bolt 6\" long, zinc"}, {"STKLINE", "HW"},
                           {"STKGROUP", "BOLT"}, {"SUPPCODE", "ACME"}, {"UNITS", "EA"}, {"MATPRICE", 1.5},
                           {"MATCOST", 1.25}, {"MATBUY", 0.8}, {"RETURNED", 0.95}, {"NOITEMS", 120},
                           {"ITEMSOLD", 7}});
        // Covers what the first item does not: accented letters, a price of seven digits before
        // the point, and a negative fractional stock count. It has no stock line, so the line
        // filter must drop it.
        addItem("CAFÉ", {{"MATDESC", "Crème brûlée torch"}, {"MATPRICE", 1234567.5}, {"NOITEMS", -2.25},
                         {"ITEMSOLD", 0}});
        // Inactive but on line HW, so it must stay out of the full export and out of the one
        // limited to that line.
        addItem("OLD", {{"MATACTIVE", 0}, {"STKLINE", "HW"}});
        // An item of company 2; its absence from the records shows that the export keeps to the
        // company on the form.
        addItem("ELSEWHERE", {}, 2);
        outFolder = folders.path("out");
        QDir().mkpath(outFolder);
        path = QDir(outFolder).filePath("ZRInventory.csv");
    }

    // Runs the form with the boxes given; returns the messages it gave.
    QStringList runExport(bool linesGroups, bool distributor, bool website, const QString& line = {})
    {
        // A new form for each run, so no tick or folder carries over from the previous one. Export
        // has to be disabled until a folder is chosen.
        TInventoryForm form;
        form.iCoyCode = coy;
        form.runShow();
        EXPECT_FALSE(form.ExportBtn->isEnabled());
        EXPECT_FALSE(form.LineGroup->isVisibleTo(&form));
        // The answer is queued before the click because the click itself asks for the folder.
        dialogs.answerFile(outFolder);
        form.LocationBtn->click();
        EXPECT_EQ(form.DestinationLabel->text(), "Exporting inventory to :  " + QDir::toNativeSeparators(path));
        EXPECT_TRUE(form.ExportBtn->isEnabled());
        form.LinesGroupsCheck->setChecked(linesGroups);
        form.DistributorCheck->setChecked(distributor);
        // Clicked after the two include boxes are set, so that the form has ticks to undo. click()
        // also emits clicked(), which setChecked() does not.
        if (website) {
            form.WebsiteCheck->click();
            EXPECT_FALSE(form.LinesGroupsCheck->isVisibleTo(&form));
            EXPECT_FALSE(form.LinesGroupsCheck->isChecked());
        }
        // The line code is not typed anywhere here: a non-empty argument ticks the box, and is
        // then the code the form is expected to have filled in itself.
        if (!line.isEmpty()) {
            form.LineCheck->click();
            EXPECT_TRUE(form.LineGroup->isVisibleTo(&form));
            EXPECT_EQ(form.LineCodeEdit->text(), line);
            EXPECT_EQ(form.LineDescLabel->text(), "Hardware");
        }
        // Drops what was logged so far, so the returned list holds the messages of the export
        // alone. An answer queued by the test before the run has to survive this, since the
        // replace question comes with the next click.
        dialogs.clear();
        form.ExportBtn->click();
        EXPECT_TRUE(form.CloseBtn->isEnabled());
        EXPECT_FALSE(form.bRunning);
        form.runClose();
        return dialogs.log();
    }

    QString outFolder;
    QString path;
};

TEST_F(InventoryExport, EachColumnSetReadsBackFieldByField)
{
    // The header is kept as one raw line, with its uneven spaces after commas, because it is
    // compared byte for byte; the item is kept as separate fields.
    struct Case {
        bool linesGroups;
        bool distributor;
        bool website;
        QString header;
        QStringList bolt;
    };
    const QString desc = "Bolt 6\" long, zinc";
    const Case cases[] = {
        {true, true, false,
         "Stock code,Barcode,Description, Line, Group, Supplier Code, UOM, RRP,Trade Price, Buy Price, Distributor Price, In Stock, On Order",
         {"BOLT-1", "9400000000011", desc, "HW", "BOLT", "ACME", "EA", "1.5", "1.25", "0.8", "0.95", "120", "7"}},
        {true, false, false,
         "Stock code,Barcode,Description, Line, Group, Supplier Code, UOM, RRP,Trade Price, Buy Price, In Stock, On Order",
         {"BOLT-1", "9400000000011", desc, "HW", "BOLT", "ACME", "EA", "1.5", "1.25", "0.8", "120", "7"}},
        {false, true, false,
         "Stock code,Barcode,Description, Supplier Code, UOM, RRP,Trade Price, Buy Price, Distributor Price, In Stock, On Order",
         {"BOLT-1", "9400000000011", desc, "ACME", "EA", "1.5", "1.25", "0.8", "0.95", "120", "7"}},
        {false, false, false,
         "Stock code,Barcode,Description, Supplier Code, UOM, RRP,Trade Price, Buy Price, In Stock, On Order",
         {"BOLT-1", "9400000000011", desc, "ACME", "EA", "1.5", "1.25", "0.8", "120", "7"}},
        // The website set wins over include boxes ticked before it.
        {true, true, true, "Stock code,Description, UOM, RRP,In Stock", {"BOLT-1", desc, "EA", "1.5", "120"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        // Without this the second case would meet the file of the first and be asked whether to
        // replace it, which would add to the messages compared below.
        QFile::remove(path);
        EXPECT_EQ(runExport(c.linesGroups, c.distributor, c.website), QStringList({"<beep>", "Inventory export completed."}));
        const QByteArray bytes = fileBytes(path);
        // Checked on the raw bytes, before any parsing, so quotes around headings or a bare line
        // feed would be noticed.
        EXPECT_TRUE(bytes.startsWith(c.header.toLatin1() + "\r\n"));
        const QString text = ini::decodeWindowsText(bytes);
        const QList<QStringList> records = readCsv(text);
        ASSERT_EQ(records.size(), 3);  // heading and the two active items of the company
        // Joining with commas gives back the original line because no heading holds a comma
        // itself.
        EXPECT_EQ(records[0].join(','), c.header);
        EXPECT_EQ(records[1], c.bolt);
        EXPECT_EQ(records[1].size(), records[0].size());
        // Shortest numbers, no grouping or exponent; text in the Windows code page.
        EXPECT_EQ(records[2][0], "CAFÉ");
        // Searched for anywhere in the row, since the position of the price and of the stock count
        // changes with the column set.
        EXPECT_TRUE(records[2].contains("1234567.5"));
        EXPECT_TRUE(records[2].contains("-2.25"));
        // C9 is É as a single byte in Windows-1252; UTF-8 would have written the two bytes C3 89.
        EXPECT_TRUE(bytes.contains("CAF\xC9"));
        // The description is always quoted, its quote doubled.
        EXPECT_TRUE(bytes.contains("\"Bolt 6\"\" long, zinc\""));
        // The literal is split after \xE9 because a hex escape takes in as many hex digits as
        // follow, and the e of "torche" style endings here would be read as one more digit.
        EXPECT_TRUE(bytes.contains("\"Cr\xE8me br\xFBl\xE9" "e torch\""));
    }
}

TEST_F(InventoryExport, SelectedLineLimitsTheItemsNotTheColumns)
{
    EXPECT_EQ(runExport(false, false, false, "HW"), QStringList({"<beep>", "Inventory export completed."}));
    const QList<QStringList> records = readCsv(ini::decodeWindowsText(fileBytes(path)));
    // The heading and BOLT-1: CAFÉ is on no line and OLD is inactive.
    ASSERT_EQ(records.size(), 2);
    // Ten is the size of the plain set, so filtering by a line does not bring in the Line and
    // Group columns.
    EXPECT_EQ(records[0].size(), 10);
    EXPECT_EQ(records[1][0], "BOLT-1");
}

TEST_F(InventoryExport, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("kept\r\n");
    old.close();
    // Queued before the run, and used when the export finds the file already there.
    dialogs.answer(ui::Answer::No);
    const QStringList refused = runExport(false, false, false);
    // The question is the sole message: after No there is neither a beep nor a completion notice.
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0], QDir::toNativeSeparators(path) + " already exists.  Replace it?");
    EXPECT_EQ(fileBytes(path), "kept\r\n");

    dialogs.answer(ui::Answer::Yes);
    runExport(false, false, false);
    EXPECT_TRUE(fileBytes(path).startsWith("Stock code,"));
}

TEST_F(InventoryExport, CancellingKeepsTheFileThatWasThere)
{
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("kept\r\n");
    old.close();
    // Calls the export directly, without the form, to control the progress callback. It returns
    // true to go on, so the export is told to stop once the count reaches 1, with two active items
    // to write.
    const InventoryResult result = exportInventory(*connection, coy, std::nullopt, InventoryColumns::Plain, path,
                                                   [](int written) { return written < 1; });
    EXPECT_EQ(result.outcome, InventoryResult::Cancelled);
    EXPECT_EQ(fileBytes(path), "kept\r\n");
    // The folder listing also shows that no partly written file is left beside the old one under
    // another name.
    EXPECT_EQ(QDir(outFolder).entryList(QDir::Files), QStringList({"ZRInventory.csv"}));
}

TEST_F(InventoryExport, NothingToExportWritesNothingAndAFolderThatCannotBeWrittenSaysWhy)
{
    // No active item on the line: no file, no message.
    connection->exec("UPDATE MATERIALS SET MATACTIVE = 0 WHERE COYCODE = 1");
    EXPECT_TRUE(runExport(false, false, false).isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    // One item is made active again so that the next export has something to write; otherwise it
    // could end as an empty export before it ever reached the folder.
    connection->exec("UPDATE MATERIALS SET MATACTIVE = 1 WHERE MATCODE = 'BOLT-1'");
    // The missing folder is not created on the way. The failure comes back as an outcome with a
    // message, not as an exception.
    const InventoryResult result = exportInventory(*connection, coy, std::nullopt, InventoryColumns::Plain,
                                                   folders.path("missing/folder/ZRInventory.csv"));
    EXPECT_EQ(result.outcome, InventoryResult::Failed);
    EXPECT_FALSE(result.message.isEmpty());
}

TEST_F(InventoryExport, ACompanyWithoutStockLinesNeverOffersOne)
{
    // Has to happen before runShow, so the form finds no lines when it is shown and hides the box.
    connection->exec("DELETE FROM STKLINE");
    TInventoryForm form;
    form.iCoyCode = coy;
    form.runShow();
    EXPECT_FALSE(form.LineCheck->isVisibleTo(&form));
    form.runClose();
}
