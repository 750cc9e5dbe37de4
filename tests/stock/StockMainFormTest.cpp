// The stock item form opened from the hub: adding with its code rules, editing with new stock,
// specials, bar codes and the package price, the book fields with the publisher list, the
// extras prompt, viewing, and saves that fail.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

#include "StockFixture.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "stock/MaterialsForm.h"
#include "stock/StockMainForm.h"

using namespace stock;
using stock_tests::StockTest;

// Tests of the item form, each working through a hub as in use. The hub is a member because the
// forms are built on it and must not outlive it; the forms are locals of the test bodies and so
// are gone before TearDown closes the hub.
class StockItemForm : public StockTest {
protected:
    void TearDown() override
    {
        hub.reset();
    }
    void openHub()
    {
        // The company is set before runShow, so that the hub opens on it.
        hub = std::make_unique<TMaterialsForm>();
        hub->iCoyCode = coy;
        hub->runShow();
    }
    // The item form as the hub opens it, on `code` (editing and viewing).
    std::unique_ptr<TStockMainForm> openItem(int mode, const QString& code = {})
    {
        // A hub already open is used again, which lets one test open several forms in turn.
        // Without a code the hub stays where it stands, which is enough for adding.
        if (!hub)
            openHub();
        if (!code.isEmpty()) {
            // This has to be EXPECT: the ASSERT macros return without a value and do not compile
            // in a function that returns the form.
            EXPECT_TRUE(hub->moveToItem(code));
        }
        auto form = std::make_unique<TStockMainForm>(hub.get());
        // The context is taken from the hub's current code, so moveToItem must come first.
        form->context = hub->satelliteContext(hub->currentCode());
        // Mode 0 adds, 1 edits and 2 views. Exactly one of the three flags is set, and before
        // runShow, because the form arranges its boxes and buttons by them when it opens.
        form->bAppending = mode == 0;
        form->bEditing = mode == 1;
        form->bBrowsing = mode == 2;
        form->iAccess = 1;
        form->runShow();
        return form;
    }
    // Setting the text does not move the focus, so the exit handler that checks and tidies the
    // code is called by hand.
    void leaveCode(TStockMainForm& form, const QString& text)
    {
        form.CodeEdit->setText(text);
        form.CodeEditExit();
    }
    std::unique_ptr<TMaterialsForm> hub;
};

TEST_F(StockItemForm, AddingChecksTheCodeAndSavesItTrimmedInCapitals)
{
    addItem("ANCHOR");
    auto form = openItem(0);
    EXPECT_FALSE(form->CancelBtn->isVisibleTo(form.get()));
    EXPECT_FALSE(form->Pages->isTabEnabled(3));
    EXPECT_EQ(form->posResponse(), "Do not print on order");
    EXPECT_EQ(form->OnHandEdit->text(), "0");

    // Leaving the box and pressing Save both check the code, and the log holds what the two gave
    // together. It is cleared after each bad code so that the next comparison starts empty.
    leaveCode(*form, "abc");
    form->SaveBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", kCodeTooShort}));
    dialogs.clear();
    // The mixed case shows that the refused word is recognised however it is typed.
    leaveCode(*form, "VoUcHeR");
    form->SaveBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", kCodeRefused}));
    dialogs.clear();
    // This code has 21 characters, and the message already comes on leaving the box, without Save.
    leaveCode(*form, "abcdefghijklmnopqrstu");
    EXPECT_EQ(dialogs.texts(), QStringList({kCodeTooLong}));

    leaveCode(*form, "  rope-10mm ");
    EXPECT_EQ(form->CodeEdit->text(), "ROPE-10MM");
    form->DescEdit->setText("Rope 10 mm");
    // An unknown supplier is reported in the label but does not block the save; its code still
    // becomes the tail of STOCKCODE.
    form->SuppEdit->setText("ACME");
    EXPECT_EQ(form->SuppNameLabel->text(), "Supplier code not found.");
    form->RetailEdit->setText("4.95");
    form->OnHandEdit->setText("12");
    form->SaveBtnClick();
    EXPECT_TRUE(form->bUpDated);
    EXPECT_EQ(itemField("ROPE-10MM", "STOCKCODE").toString(), "ROPE-10MM-ACME");
    EXPECT_DOUBLE_EQ(itemField("ROPE-10MM", "NOITEMS").toDouble(), 12);
    // "NO" is the code of "Do not print on order", the choice a new item starts with.
    EXPECT_EQ(itemField("ROPE-10MM", "LINKCODE").toString(), "NO");
}

TEST_F(StockItemForm, EditingAddsNewStockAndKeepsTheSpecialsDates)
{
    // LINKCODE holds a code that is not in the table, to show what an edit does to it. WARNPER 1
    // is what ticks the special box.
    addItem("ROPE10", {{"NOITEMS", 10}, {"MATPRICE", 5.0}, {"WARNPER", 1}, {"ITEMDATE", QDate(2024, 3, 1)},
                       {"LAST_ORD", QDate(2024, 3, 20)}, {"LINKCODE", "XX"}, {"BARCODE", "1234"}});
    auto form = openItem(1, "ROPE10");
    EXPECT_FALSE(form->CodeEdit->isEnabled());
    EXPECT_FALSE(form->OnHandEdit->isEnabled());
    EXPECT_EQ(form->NewStockEdit->text(), "00");
    EXPECT_EQ(form->posResponse(), "Normal");
    EXPECT_TRUE(form->OnSpecialCheck->isChecked());
    EXPECT_FALSE(form->DiscLimitEdit->isVisibleTo(form.get()));
    // The box takes an amount to add to the stock, not a new level, and it may be negative: 10 - 3
    // = 7. The on-hand box itself is locked while editing.
    form->NewStockEdit->setText("-3");
    form->SaveBtnClick();
    EXPECT_DOUBLE_EQ(itemField("ROPE10", "NOITEMS").toDouble(), 7);
    EXPECT_EQ(itemField("ROPE10", "ITEMDATE").toString(), "2024-03-01");
    EXPECT_EQ(itemField("ROPE10", "LAST_ORD").toString(), "2024-03-20");
    // The unknown "XX" was shown as "Normal", and saving writes the code of the choice shown, so
    // it is replaced by an empty one.
    EXPECT_EQ(itemField("ROPE10", "LINKCODE").toString(), "");

    // The new form is opened before the old one is destroyed by the assignment, so it must read
    // the stored 7, and adding 0 leaves that alone.
    form = openItem(1, "ROPE10");
    form->NewStockEdit->setText("0");
    form->SaveBtnClick();
    EXPECT_DOUBLE_EQ(itemField("ROPE10", "NOITEMS").toDouble(), 7);
}

TEST_F(StockItemForm, BarCodesOfOtherItemsAndTheCheckDigit)
{
    addItem("ROPE10", {{"BARCODE", "9300675024228"}});
    addItem("ROPE12", {{"BARCODE", "4006381333931"}});
    auto form = openItem(1, "ROPE12");
    EXPECT_TRUE(form->CheckDigitBtn->isVisibleTo(form.get()));  // until the first change
    // Setting the text runs the duplicate check at once, without a save. The code belongs to
    // ROPE10, while the form is on ROPE12.
    form->BarCodeEdit->setText("9300675024228");
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", kDuplicateBarCode}));
    dialogs.clear();
    form->BarCodeEdit->setText("930067502422");
    EXPECT_TRUE(form->CheckDigitBtn->isVisibleTo(form.get()));
    // The twelve digits get their check digit 8 and so become the code of ROPE10. The warning does
    // not take the text back.
    form->CheckDigitBtnClick();
    EXPECT_EQ(form->BarCodeEdit->text(), "9300675024228");  // a duplicate again
    EXPECT_TRUE(dialogs.saw(kDuplicateBarCode));
    // Here the check digit is 1, as the weighted sum is 89. The result is the item's own bar code,
    // which must not count as a duplicate of itself, and the button hides once the code is
    // complete.
    form->BarCodeEdit->setText("400638133393");
    form->CheckDigitBtnClick();
    EXPECT_EQ(form->BarCodeEdit->text(), "4006381333931");  // its own code
    EXPECT_FALSE(form->CheckDigitBtn->isVisibleTo(form.get()));

    form = openItem(0);
    // On a new item the bar code is still empty, so there is nothing to copy. Later a duplicate
    // bar code is warned about, yet it can still be copied into the stock code.
    form->CopyCodeBtnClick();
    EXPECT_TRUE(dialogs.saw(kNothingToCopy));
    form->BarCodeEdit->setText("4006381333931");
    EXPECT_TRUE(dialogs.log().endsWith(kDuplicateBarCode));
    form->CopyCodeBtnClick();
    EXPECT_EQ(form->CodeEdit->text(), "4006381333931");
}

TEST_F(StockItemForm, AComponentsPriceMovesItsPackageUnlessTold)
{
    addItem("KIT1", {{"MATPRICE", 30.0}, {"SUBGROUP", "PACKAGE"}});
    addItem("ROPE10", {{"MATPRICE", 5.0}});
    // This row puts two ROPE10 into KIT1, and the package price moves by that quantity.
    addRow("STKITEMS", {{"COYCODE", coy}, {"STKCODE", "KIT1"}, {"ITEMCODE", "ROPE10"}, {"ITEMCOY", "PACKAGE"},
                        {"EDITION", "PACK"}, {"ITEMSTKD", 2}});
    auto form = openItem(1, "ROPE10");
    EXPECT_TRUE(form->NoPackagePriceCheck->isVisibleTo(form.get()));
    // The package moves by the difference, not to the sum of its parts: ROPE10 rises by 1.00, two
    // of them are in the kit, so 30.00 becomes 32.00.
    form->RetailEdit->setText("6.00");
    form->SaveBtnClick();
    EXPECT_DOUBLE_EQ(itemField("KIT1", "MATPRICE").toDouble(), 32.0);

    form = openItem(1, "ROPE10");
    form->RetailEdit->setText("7.00");
    // Without the tick the kit would go on to 34.00. The tick holds back the package alone; the
    // item's own new price is saved.
    form->NoPackagePriceCheck->setChecked(true);
    form->SaveBtnClick();
    EXPECT_DOUBLE_EQ(itemField("KIT1", "MATPRICE").toDouble(), 32.0);
    EXPECT_DOUBLE_EQ(itemField("ROPE10", "MATPRICE").toDouble(), 7.0);

    form = openItem(1, "KIT1");
    // Unticking the box does not dissolve this kit, whose component row still stands: SUBGROUP
    // keeps its value after the save.
    form->PackageCheck->setChecked(false);
    form->SaveBtnClick();
    EXPECT_EQ(itemField("KIT1", "SUBGROUP").toString(), "PACKAGE");
}

// A deal of 2 x 5.00 sold at 20.00: the item going to 6.00 leaves the deal's own price, and the
// form offers no package price to keep.
TEST_F(StockItemForm, AComboKeepsItsOwnPriceWhenItsItemIsRepriced)
{
    addItem("DEAL", {{"MATPRICE", 20.0}, {"SUBGROUP", "COMBO"}});
    addItem("ROPE10", {{"MATPRICE", 5.0}, {"SUBGROUP", "COMBO"}});
    addRow("STKITEMS", {{"COYCODE", coy}, {"STKCODE", "DEAL"}, {"ITEMCODE", "ROPE10"}, {"ITEMCOY", "COMBO"},
                        {"EDITION", "COMBO"}, {"ITEMSTKD", 2}, {"ITEMBUY", 10.0}});
    auto form = openItem(1, "ROPE10");
    EXPECT_FALSE(form->NoPackagePriceCheck->isVisibleTo(form.get()));
    // Handled like a package, the deal would rise by 2 x 1.00 to 22.00.
    form->RetailEdit->setText("6.00");
    form->SaveBtnClick();
    EXPECT_TRUE(form->bUpDated);
    EXPECT_DOUBLE_EQ(itemField("ROPE10", "MATPRICE").toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(itemField("DEAL", "MATPRICE").toDouble(), 20.0);
}

TEST_F(StockItemForm, SavesThatFailSaySoAndKeepTheRow)
{
    addItem("ROPE10", {{"MATPRICE", 5.0}, {"MATDESC", "Rope"}});
    auto form = openItem(1, "ROPE10");
    // A decimal comma is not accepted as a number. The save stops with a message that names the
    // box, and the changed description is not written either.
    form->RetailEdit->setText("5,50");
    form->DescEdit->setText("Changed");
    form->SaveBtnClick();
    EXPECT_TRUE(dialogs.saw(notANumberText("Retail :")));
    EXPECT_FALSE(form->bUpDated);
    form->RetailEdit->setText("5.50");
    // The entries are valid now, so this save gets as far as the table and fails there. bUpDated
    // has to stay false, and the description in the table is still the old one after both
    // attempts.
    failWrites("MATERIALS", "UPDATE");
    form->SaveBtnClick();
    EXPECT_TRUE(dialogs.saw(kItemNotSaved));
    EXPECT_FALSE(form->bUpDated);
    EXPECT_EQ(itemField("ROPE10", "MATDESC").toString(), "Rope");
}

// Two desks editing one item, each on a hub and connection of its own as two workstations are
// (the item form saves on the connection of the hub that opened it): a save over a price changed at the
// other desk says so and writes nothing; seen, saving again replaces it. Stock added or sold
// elsewhere meanwhile is no conflict and stays.
TEST_F(StockItemForm, TwoDesksEditingOneItemOverwriteNothingUnseen)
{
    addItem("ROPE10", {{"NOITEMS", 10}, {"MATPRICE", 5.0}, {"MATDESC", "Rope"}, {"ITEMDATE", QDate(2028, 2, 1)},
                       {"LAST_ORD", QDate(2028, 2, 29)}, {"REPLACE", QDate(2029, 1, 31)}});
    // The first form is opened before the other desk saves, so it goes on holding the price of
    // 5.00 and a stock of 10.
    auto first = openItem(1, "ROPE10");
    // The second hub is declared before its form and therefore destroyed after it, as the form
    // needs.
    auto secondHub = std::make_unique<TMaterialsForm>();
    secondHub->iCoyCode = coy;
    secondHub->runShow();
    ASSERT_TRUE(secondHub->moveToItem("ROPE10"));
    auto second = std::make_unique<TStockMainForm>(secondHub.get());
    second->context = secondHub->satelliteContext(secondHub->currentCode());
    second->bEditing = true;
    second->iAccess = 1;
    second->runShow();
    second->RetailEdit->setText("6.50");
    second->NewStockEdit->setText("2");
    second->SaveBtnClick();
    ASSERT_TRUE(second->bUpDated);
    // Together with the 2 added by the second form this makes the stock 10 + 2 - 1 = 11.
    connection->exec("UPDATE MATERIALS SET NOITEMS = NOITEMS - 1 WHERE MATCODE = 'ROPE10'");  // a sale

    first->DescEdit->setText("Rope, 10 mm");
    first->SaveBtnClick();
    EXPECT_FALSE(first->bUpDated);
    ASSERT_EQ(dialogs.texts().size(), 1);
    // "Nothing was saved" follows straight after the retail line, so the price is the one
    // difference reported. The changed stock and the three unchanged dates must not appear in the
    // list.
    EXPECT_TRUE(dialogs.texts().first().startsWith("Another workstation changed this stock item after this screen "
                                                  "showed it:\n    Retail: now 6.50 (shown here: 5.00)\nNothing was saved"))
        << dialogs.texts().first().toStdString();
    EXPECT_EQ(itemField("ROPE10", "MATDESC").toString(), "Rope");
    // The typed text stays in the form, so the user can save again without entering it a second
    // time.
    EXPECT_EQ(first->DescEdit->text(), "Rope, 10 mm");

    // The conflict has been shown once, so this save goes through without another message. It puts
    // back the price of 5.00 that the first form still holds, but the stock stays at 11, because
    // the form adds to the stored stock instead of writing the 10 it opened with.
    first->SaveBtnClick();
    EXPECT_TRUE(first->bUpDated);
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(itemField("ROPE10", "MATDESC").toString(), "Rope, 10 mm");
    EXPECT_DOUBLE_EQ(itemField("ROPE10", "MATPRICE").toDouble(), 5);
    EXPECT_DOUBLE_EQ(itemField("ROPE10", "NOITEMS").toDouble(), 11);
}

// The item form opened by the hub's Edit button shows the package box as the hub's buttons say:
// "Is a package" beside "Package items", "Has options set" on "Line button:" beside "Items on
// layby" (option buttons in use, opened from the orders), hidden when the hub shows neither.
TEST_F(StockItemForm, ThePackageBoxFollowsTheButtonsOfTheHubThatOpensIt)
{
    addItem("KIT1", {{"MATDESC", "Mooring kit"}, {"SUBGROUP", "PACKAGE"}});
    // The counter's lay-by lines, whose table lets the hub show "Items on layby".
    connection->exec("CREATE TABLE CBLAYBYDET (COYCODE INTEGER, MATCODE VARCHAR(25))");
    struct Case {
        const char* name;
        bool options;
        bool fromCash;
        bool shown;
        QString box;
        QString line;
    };
    const Case cases[] = {
        {"package items", false, true, true, "Is a package", "Line :"},
        {"items on layby", true, false, true, "Has options set", "Line button:"},
        {"neither", true, true, false, "Is a package", "Line :"},
    };
    // The handler is registered once, before the loop, so it finds the row being tested through
    // this pointer.
    const Case* current = nullptr;
    bool opened = false;
    // The handler stands in for the user: it runs when the hub opens the item form, shows it,
    // checks it and answers as if it had been cancelled.
    dialogs.onForm<TStockMainForm>([&](TStockMainForm& form) {
        const Case& c = *current;
        form.runShow();
        opened = true;
        EXPECT_EQ(form.CodeEdit->text(), "KIT1");
        EXPECT_EQ(form.PackageCheck->isVisibleTo(&form), c.shown);
        // KIT1 is a package in all three cases, yet when the box is hidden it is left unticked
        // too.
        EXPECT_EQ(form.PackageCheck->isChecked(), c.shown);
        EXPECT_EQ(form.PackageCheck->text(), c.box);
        EXPECT_EQ(form.LineLabel->text(), c.line);
        return int(QDialog::Rejected);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        current = &c;
        opened = false;
        // The row of the case before must go, or its options setting would carry over.
        connection->exec("DELETE FROM QJGLOBAL");
        if (c.options)
            addRow("QJGLOBAL", {{"COYCODE", coy}, {"HASOPTIONS", 1}});
        hub = std::make_unique<TMaterialsForm>();
        hub->iCoyCode = coy;
        hub->bfrmCash = c.fromCash;
        hub->runShow();
        ASSERT_TRUE(hub->moveToItem("KIT1"));
        // These confirm that the hub really shows the buttons the case is about: options in use
        // hide Button5, coming from cash hides Button13. With both set, neither is left.
        ASSERT_EQ(hub->Button5->isVisibleTo(hub.get()), !c.options);
        ASSERT_EQ(hub->Button13->isVisibleTo(hub.get()), !c.fromCash);
        hub->EditBtnClick();
        // Without this check a form that never opened would pass, as the expectations inside the
        // handler would not run.
        EXPECT_TRUE(opened);
        hub.reset();
    }
}

TEST_F(StockItemForm, ViewingShowsWithoutSaving)
{
    // HASITEMS is set so that the extras box has to be ticked on opening, which while viewing must
    // not bring up the editor.
    addItem("ROPE10", {{"MATDESC", "Rope"}, {"HASITEMS", 1}});
    auto form = openItem(2, "ROPE10");
    EXPECT_TRUE(form->ExtrasCheck->isChecked());  // shown as it is, without opening its editor
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
    EXPECT_FALSE(form->SaveBtn->isVisibleTo(form.get()));
    EXPECT_FALSE(form->CloseBtn->isVisibleTo(form.get()));
    EXPECT_TRUE(form->CancelBtn->isVisibleTo(form.get()));
    EXPECT_FALSE(form->DescEdit->isEnabled());
    EXPECT_FALSE(form->AuthorEdit->isVisibleTo(form.get()));
    EXPECT_EQ(form->DescEdit->text(), "Rope");
}

TEST_F(StockItemForm, ThePublisherListKeepsEveryEntry)
{
    // This setting turns the item form into its book version, with the author, title and publisher
    // fields.
    addRow("STKCNTRL", {{"COYCODE", coy}, {"STKKEY", "BOOKS"}, {"BOOKLIST", 1}});
    addItem("BOOK1", {{"MATDESC", "Tides"}, {"PUBLISHER", "Harbour Press"}});
    const QString file = QDir(folder).filePath("PubList.txt");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Text));
        // The empty line in the file is not an entry, hence three publishers in the box.
        out.write("Harbour Press\n\nSea Books\nNautical House\n");
    }
    auto form = openItem(1, "BOOK1");
    EXPECT_EQ(form->AuthorLabel->text(), "Author :");
    EXPECT_EQ(form->PublisherBox->count(), 3);
    // The name is already in the list, so after the save and close the file must hold the same
    // three names in the same order, with none doubled.
    form->PublisherBox->setEditText("Sea Books");
    form->SaveBtnClick();
    form->runClose();
    EXPECT_EQ(readPublishers(folder), QStringList({"Harbour Press", "Sea Books", "Nautical House"}));

    form = openItem(2, "BOOK1");
    EXPECT_EQ(form->DescLabel->text(), "Title :");
    form->runClose();

    // With no file to start from, the typed publisher begins a new list and is stored on the item
    // as well.
    QFile::remove(file);
    form = openItem(1, "BOOK1");
    form->PublisherBox->setEditText("Cove Publishing");
    form->SaveBtnClick();
    form->runClose();
    EXPECT_EQ(readPublishers(folder), QStringList({"Cove Publishing"}));
    EXPECT_EQ(itemField("BOOK1", "PUBLISHER").toString(), "Cove Publishing");
}

TEST_F(StockItemForm, TheExtrasPromptAndItsExpiryDate)
{
    // This setting gives the form its clothing version, where the author label reads "Style :".
    addRow("QJGLOBAL", {{"COYCODE", coy}, {"CLOTHING", 1}});
    addItem("SHIRT", {{"MATDESC", "Shirt"}, {"HASITEMS", 1}, {"REPLACE", QDate(2030, 1, 1)}});
    addRow("STKITEMS", {{"COYCODE", coy}, {"STKCODE", "SHIRT"}, {"ITEMCODE", "SHIRT-1"}, {"MATCODECOY", "SHIRT-1"},
                        {"EDITION", "CLSH"}, {"ITEMSTKD", 2}});
    QString caption;
    // The handler has to be in place before openItem, since the prompt comes up while the form is
    // opening.
    dialogs.onForm<TExtrasForm>([&](TExtrasForm& extras) {
        caption = extras.windowTitle();
        EXPECT_TRUE(extras.TextEdit->text().isEmpty());
        return int(QDialog::Rejected);  // Cancel
    });
    auto form = openItem(1, "SHIRT");  // the style rows tick the box: the editor opens empty
    EXPECT_EQ(caption, "New extras prompt for : Shirt");
    EXPECT_EQ(form->AuthorLabel->text(), "Style :");
    EXPECT_EQ(form->ExpiresEdit->date(), QDate(2030, 1, 1));  // left alone on Cancel
    // Cancelling the prompt leaves the style row in place.
    EXPECT_EQ(count("STKITEMS"), 1);
}
