// Long descriptions and option buttons as the stock hub's user edits them: the text round-trip
// through LongDesc.ini (older one-line sections, shorter texts, two companies with one code, the
// ten-line limit), and the option buttons with their numbering, preview and the item's marker.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "StockFixture.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "stock/LongDescForm.h"
#include "stock/LongDescriptions.h"
#include "stock/MaterialsForm.h"
#include "stock/OptionButtons.h"
#include "stock/OptionItemsForm.h"
#include "stock/PackageComponents.h"

using namespace stock;
using stock_tests::StockTest;

namespace {

// Holds an open hub and a scripted description editor. editText() sets typed_ and button_, the
// scripted handler acts on them and leaves the opening text in shown_.
class HubSatellites : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        addCompany(2, "Other Shop");
        addItem("ANCHOR", {{"MATDESC", "Anchor 5 kg"}, {"MATPRICE", 80.0}});
        addItem("CHAIN", {{"MATDESC", "Chain 6 mm"}, {"MATPRICE", 12.5}, {"BARCODE", "9400000000017"}});
        addItem("OLD", {{"MATDESC", "Old rope"}, {"MATACTIVE", 0}});
        addItem("ANCHOR", {{"MATDESC", "Their anchor"}}, 2);
        scriptLongDescForm();
        // Opened after the items are added, so that they are there when the hub loads its list.
        openHub(coy);
    }
    void TearDown() override
    {
        // Destroys the hub here, before the fixture itself is taken apart, because members would
        // otherwise live until its destructor.
        hub.reset();
    }
    void openHub(int coyCode)
    {
        // Closes the old hub first. Assigning alone would build the new one while the old was
        // still alive.
        hub.reset();
        hub = std::make_unique<TMaterialsForm>();
        hub->iCoyCode = coyCode;
        hub->runShow();
    }
    // Makes a new reader on each call; after another edit, call it again instead of keeping an
    // earlier copy.
    ini::IniFile iniFile() const { return ini::IniFile(QDir(folder).filePath("LongDesc.ini")); }

    // The long description editor as the hub opens it on `code`, typing `text` and pressing
    // `button` ("Accept", "Clear", "Cancel"); returns the text it showed on opening.
    QString editText(const QString& code, const QString& text, const QString& button = "Accept")
    {
        EXPECT_TRUE(hub->moveToItem(code));
        typed_ = text;
        button_ = button;
        // Cleared so that, if no editor opens, the result is empty and not the text left from the
        // previous call.
        shown_.clear();
        hub->LongDescriptionBtnClick();
        return shown_;
    }
    // The first handler registered answers every editor, so it acts on the members.
    void scriptLongDescForm()
    {
        dialogs.onForm<TLongDescForm>([this](TLongDescForm& form) {
            form.runShow();
            // Read before anything is typed, as this is the stored text that editText() returns.
            shown_ = form.Memo->toPlainText();
            // Clear acts on the stored text as it was opened, so typed_ is ignored on this path.
            if (button_ == "Clear") {
                form.ClearBtnClick();
                return int(QDialog::Rejected);
            }
            form.Memo->setPlainText(typed_);
            if (button_ == "Accept")
                form.AcceptBtnClick();
            else
                form.CancelBtnClick();
            // Rejected is returned after Accept as well, so saving cannot depend on the dialog's
            // result.
            return int(QDialog::Rejected);
        });
    }
    QString typed_;
    QString button_;
    QString shown_;
    std::unique_ptr<TMaterialsForm> hub;
};

} // namespace

TEST_F(HubSatellites, LongDescriptionsRoundTripThroughTheIni)
{
    // The empty result shows that an item without a section opens with a blank editor.
    EXPECT_EQ(editText("ANCHOR", "Galvanised\nFor boats to 6 m\nIncludes shackle"), "");
    const ini::IniFile file = iniFile();
    EXPECT_EQ(file.readString("ANCHOR", "Coy"), "1");
    EXPECT_EQ(file.readString("ANCHOR", "StockCode"), "ANCHOR");
    // iLine holds the number of lines, and the lines themselves are numbered from Desc1.
    EXPECT_EQ(file.readString("ANCHOR", "iLine"), "3");
    EXPECT_EQ(file.readString("ANCHOR", "Desc3"), "Includes shackle");
    // Opening with Cancel is how these tests read the stored text back without changing it.
    EXPECT_EQ(editText("ANCHOR", "", "Cancel"), "Galvanised\nFor boats to 6 m\nIncludes shackle");

    // A shorter text leaves nothing of the longer one behind.
    editText("ANCHOR", "One\nTwo\nThree\nFour\nFive");
    editText("ANCHOR", "Short\nText");
    // Going from five lines to two, Desc3 to Desc5 have to be removed from the file, not merely
    // left out of the count.
    EXPECT_FALSE(iniFile().valueExists("ANCHOR", "Desc3"));
    EXPECT_FALSE(iniFile().valueExists("ANCHOR", "Desc5"));
    EXPECT_EQ(editText("ANCHOR", "", "Cancel"), "Short\nText");

    // A first line left blank is not saved, whatever follows.
    editText("ANCHOR", "\nSecond");
    EXPECT_EQ(editText("ANCHOR", "", "Cancel"), "Short\nText");

    // A discontinued item has none; the grid's item is left alone.
    EXPECT_TRUE(hub->moveToItem("OLD"));
    // Clears the messages of the earlier edits so that the refusal alone is compared.
    dialogs.clear();
    hub->LongDescriptionBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", kItemDiscontinued}));
}

TEST_F(HubSatellites, OlderOneLineSectionsAreReadAndReplaced)
{
    {
        // The block ends the writer's life before the hub opens the file. The older form is a lone
        // Desc key, with no Coy, StockCode or iLine.
        ini::IniFile file = iniFile();
        file.writeString("CHAIN", "Desc", "Long link chain, sold by the metre");
        file.save();
    }
    EXPECT_EQ(editText("CHAIN", "", "Cancel"), "Long link chain, sold by the metre");
    // Accepting the same text is still a save: it moves the line from Desc to Desc1 and adds the
    // count.
    EXPECT_EQ(editText("CHAIN", "Long link chain, sold by the metre"), "Long link chain, sold by the metre");
    const ini::IniFile file = iniFile();
    EXPECT_FALSE(file.valueExists("CHAIN", "Desc"));
    EXPECT_EQ(file.readString("CHAIN", "iLine"), "1");
    EXPECT_EQ(file.readString("CHAIN", "Desc1"), "Long link chain, sold by the metre");

    // "Clear" takes away only the older line.
    {
        ini::IniFile older = iniFile();
        older.writeString("CHAIN", "Desc", "older");
        older.save();
    }
    // Clear removes Desc, while the numbered text written by the earlier save stays.
    editText("CHAIN", "", "Clear");
    EXPECT_FALSE(iniFile().valueExists("CHAIN", "Desc"));
    EXPECT_EQ(iniFile().readString("CHAIN", "Desc1"), "Long link chain, sold by the metre");
}

TEST_F(HubSatellites, EachCompanysTextStaysItsOwn)
{
    editText("ANCHOR", "Ours\nGalvanised");
    // The hub shows one company at a time, so changing company means opening it again.
    openHub(2);
    EXPECT_EQ(editText("ANCHOR", "Theirs"), "");
    openHub(coy);
    EXPECT_EQ(editText("ANCHOR", "", "Cancel"), "Ours\nGalvanised");
    openHub(2);
    EXPECT_EQ(editText("ANCHOR", "", "Cancel"), "Theirs");
    EXPECT_EQ(readLongDescription(folder, 1, "ANCHOR"), QStringList({"Ours", "Galvanised"}));
    EXPECT_EQ(readLongDescription(folder, 2, "ANCHOR"), QStringList({"Theirs"}));
    // Company 1 saved first and keeps the section named after the bare code; company 2's later
    // save did not take it over.
    EXPECT_EQ(iniFile().readString("ANCHOR", "Coy"), "1");
}

// A code that reads like another company's second section: company 1's item "CHAIN-2" and
// company 2's "CHAIN" keep their own texts, whichever is saved first.
TEST_F(HubSatellites, AnotherItemsSectionIsNeverTaken)
{
    addItem("CHAIN", {{"MATDESC", "Their chain"}}, 2);
    addItem("CHAIN-2", {{"MATDESC", "Chain 8 mm"}});
    addItem("ANCHOR-2", {{"MATDESC", "Anchor 10 kg"}});
    // Reopened because the three items were added after the set-up had already opened the hub.
    openHub(coy);
    editText("CHAIN", "Ours, 6 mm");
    editText("CHAIN-2", "Ours, 8 mm");
    editText("ANCHOR", "Our anchor");
    openHub(2);
    editText("CHAIN", "Theirs");  // after company 1's "CHAIN-2"
    editText("ANCHOR", "Their anchor");  // before company 1's "ANCHOR-2"
    openHub(coy);
    editText("ANCHOR-2", "Our big anchor");
    // Read back after the last save, so a text overwritten by any later one would be caught. The
    // first element names the tuple type, which lets the others be plain braces.
    for (const auto& [coyCode, code, text] : {std::tuple{1, "CHAIN", "Ours, 6 mm"}, {1, "CHAIN-2", "Ours, 8 mm"},
                                              {2, "CHAIN", "Theirs"}, {2, "ANCHOR", "Their anchor"},
                                              {1, "ANCHOR", "Our anchor"}, {1, "ANCHOR-2", "Our big anchor"}})
        EXPECT_EQ(readLongDescription(folder, coyCode, code), QStringList({text})) << coyCode << " " << code;

    // Without a data folder nothing is written, least of all in the program's working folder.
    const auto stray = [] {
        QFile file(QDir::current().filePath("LongDesc.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The contents are compared before and after, instead of expecting no file, because the
    // working folder may already hold one.
    const QByteArray before = stray();
    EXPECT_THROW(writeLongDescription(QString(), coy, "CHAIN", {"Lost"}), std::runtime_error);
    EXPECT_EQ(stray(), before);
}

TEST_F(HubSatellites, TwelveLinesWarnAndOnlyTenAreKept)
{
    QStringList lines;
    for (int n = 1; n <= 12; ++n)
        lines << QStringLiteral("Line %1").arg(n);
    editText("ANCHOR", lines.join('\n'));
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", kTenLinesOnly}));
    const ini::IniFile file = iniFile();
    // The count records the 12 lines typed, although the keys stop at Desc10, so iLine can be
    // higher than the number of stored lines.
    EXPECT_EQ(file.readString("ANCHOR", "iLine"), "12");
    EXPECT_EQ(file.readString("ANCHOR", "Desc10"), "Line 10");
    EXPECT_FALSE(file.valueExists("ANCHOR", "Desc11"));
}

// ---- Option buttons

class OptionButtons : public HubSatellites {
protected:
    // The base set-up opens a hub before the options row exists, so the hub is opened again below,
    // once the row and the seven priced items are in place.
    void SetUp() override
    {
        HubSatellites::SetUp();
        addRow("QJGLOBAL", {{"COYCODE", coy}, {"HASOPTIONS", 1}});
        for (int n = 1; n <= 7; ++n)
            addItem(QStringLiteral("OPT%1").arg(n), {{"MATDESC", QStringLiteral("Extra %1").arg(n)}, {"MATPRICE", n}});
        // The handler is registered once and runs whatever script_ holds at that moment. It
        // returns the form's own result, so the script must leave the form through one of its
        // buttons.
        dialogs.onForm<TOptionItemsForm>([this](TOptionItemsForm& form) {
            form.runShow();
            script_(form);
            return form.result();
        });
        openHub(coy);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no script runs against
        // the wrong item.
        ASSERT_TRUE(hub->moveToItem("ANCHOR"));
    }
    // Runs `script` in the editor as the hub's "Options buttons" opens it.
    void withEditor(const std::function<void(TOptionItemsForm&)>& script)
    {
        script_ = script;
        hub->OptionsButtonsBtnClick();
    }
    std::function<void(TOptionItemsForm&)> script_;
    // New is pressed just when the form is not adding already: it opens in that mode when the item
    // has no buttons yet. Setting the code looks the item up before Save is pressed.
    static void add(TOptionItemsForm& f, const QString& code)
    {
        if (f.mode() != TOptionItemsForm::Mode::Adding)
            f.NewBtnClick();
        f.CodeEdit->setText(code);
        f.SaveBtnClick();
    }
    // Reads the button numbers from the table itself, where SOLD holds them, and not from the
    // grid.
    QList<int> numbers()
    {
        QList<int> sold;
        db::Query q(*connection);
        q.add("SELECT SOLD FROM STKITEMS WHERE COYCODE = 1 AND STKCODE = 'ANCHOR' ORDER BY SOLD");
        for (q.open(); !q.eof(); q.next())
            sold << q.value("SOLD").toInt();
        return sold;
    }
};

TEST_F(OptionButtons, ButtonsAreNumberedAndPreviewedSixToARow)
{
    withEditor([&](TOptionItemsForm& f) {
        EXPECT_EQ(f.windowTitle(), "Option buttons for:  Anchor 5 kg");
        EXPECT_EQ(f.mode(), TOptionItemsForm::Mode::Adding);  // no button yet
        f.CodeEdit->setText("OPT1");
        // Caption and price come from the chosen item, so the code alone is enough to save a
        // button.
        EXPECT_EQ(f.CaptionEdit->text(), "Extra 1");
        EXPECT_EQ(f.PriceEdit->text(), "1.00");
        f.SaveBtnClick();
        add(f, "OPT2");
        add(f, "OPT3");
        EXPECT_EQ(numbers(), QList<int>({1, 2, 3}));
        // The search also selects the row, and the delete below acts on it. Row 1 is the second
        // button, since rows count from 0.
        ASSERT_EQ(f.DBGrid1->findRow("ITEMCODE", "OPT2"), 1);
        f.DeleteBtnClick();
        add(f, "OPT4");
        // A new button gets the highest number plus one: after 2 is deleted, 1 and 3 remain and
        // the next is 4. Counting rows instead would give 3 a second time.
        EXPECT_EQ(numbers(), QList<int>({1, 3, 4}));
        for (const char* code : {"OPT5", "OPT6", "OPT7", "9400000000017"})
            add(f, code);
        const QList<QPushButton*> preview = f.previewButtons();
        ASSERT_EQ(preview.size(), 7);
        EXPECT_EQ(preview[0]->geometry(), QRect(2, 3, 120, 50));
        // Buttons are 120 wide and start 122 apart, six to a row, so the sixth starts at 2 + 122 *
        // 5 = 612.
        EXPECT_EQ(preview[5]->geometry(), QRect(2 + 122 * 5, 3, 120, 50));
        // The seventh starts the second row, 52 lower: 3 + 52 = 55.
        EXPECT_EQ(preview[6]->geometry(), QRect(2, 55, 120, 50));
        EXPECT_EQ(preview[6]->text(), "Chain 6 mm");  // chosen by its bar code
        // The tag carries the stored number, not the place in the preview: the gap left by the
        // deleted 2 makes the seventh button number 8.
        EXPECT_EQ(preview[6]->property("tag").toInt(), 8);
        f.ExitBtnClick();
    });
    EXPECT_EQ(itemField("ANCHOR", "SUBGROUP").toString(), kPackage);
    // Positions count from 0, so 18 is the first button of the fourth row: 3 + 3 * 52 = 159.
    EXPECT_EQ(optionButtonPosition(18), QPoint(2, 159));
}

TEST_F(OptionButtons, RefusalsAndTheMarkerOnLeaving)
{
    withEditor([&](TOptionItemsForm& f) {
        f.CodeEdit->setText("ANCHOR");
        EXPECT_FALSE(f.SaveBtn->isEnabled());
        // An unknown code disables Save without a message; the log compared below has nothing for
        // it.
        f.CodeEdit->setText("NOSUCH");
        EXPECT_FALSE(f.SaveBtn->isEnabled());
        f.CodeEdit->clear();
        // The handler is called directly, so the empty code is refused by the save itself and not
        // by a disabled button.
        f.SaveBtnClick();
        // Leaves adding mode, so that Edit can be tried on an item that has no buttons.
        f.CancelBtnClick();
        f.EditBtnClick();
        f.ExitBtnClick();
    });
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", kOptionOfItself, "<beep>", kSelectOptionCode, "<beep>",
                                          kNoOptionsToEdit}));
    EXPECT_EQ(itemField("ANCHOR", "SUBGROUP").toString(), "");

    // Editing keeps a price change made meanwhile elsewhere; leaving without rows clears the marker.
    withEditor([&](TOptionItemsForm& f) { add(f, "OPT1"); f.ExitBtnClick(); });
    withEditor([&](TOptionItemsForm& f) {
        f.EditBtnClick();
        // Changes the row after Edit has loaded the price of 1.00 into the form, as another user
        // might.
        connection->exec("UPDATE STKITEMS SET ITEMPRICE = 1.5 WHERE STKCODE = 'ANCHOR'");
        f.CaptionEdit->setText("With extra");
        f.PriceEdit->setText("3.00");
        f.SaveBtnClick();
        EXPECT_EQ(f.previewButtons().at(0)->text(), "With extra");
        f.ExitBtnClick();
    });
    // The edit is saved as a difference: 3.00 typed less 1.00 loaded is 2.00, added to the 1.50
    // now in the table. Writing the typed price would have lost the other change.
    EXPECT_EQ(scalar("SELECT ITEMPRICE FROM STKITEMS WHERE STKCODE = 'ANCHOR'").toDouble(), 3.5);
    withEditor([&](TOptionItemsForm& f) {
        // Removes the item's one button, so the marker is cleared on leaving.
        f.DeleteBtnClick();
        EXPECT_TRUE(f.previewButtons().isEmpty());
        f.ExitBtnClick();
    });
    EXPECT_EQ(itemField("ANCHOR", "SUBGROUP").toString(), "");

    // A failed write says so and stays in the editor.
    failWrites("STKITEMS", "INSERT");
    // The messages of the earlier scripts are dropped, so the log shows the failed save and that
    // Cancel and Exit add nothing to it.
    dialogs.clear();
    withEditor([&](TOptionItemsForm& f) {
        add(f, "OPT2");
        EXPECT_EQ(f.mode(), TOptionItemsForm::Mode::Adding);
        f.CancelBtnClick();
        f.ExitBtnClick();
    });
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", kComponentNotSaved}));
}
