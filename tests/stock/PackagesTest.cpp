// Packages and combo deals as the stock hub's user makes them: components added, changed and
// removed with the package's prices following, the refusals of both editors, the hub's item kind
// after an editor closes, and the list of packages.
#include <QLineEdit>
#include <QPushButton>

#include "StockFixture.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "stock/ComboItemsForm.h"
#include "stock/MaterialsForm.h"
#include "stock/NewPriceBreaksForm.h"
#include "stock/PriceBreaksForm.h"
#include "stock/StockItemRecords.h"
#include "stock/PackageItemsForm.h"
#include "stock/PackagesListForm.h"

using namespace stock;
using stock_tests::StockTest;

namespace {

// Drives the package and combo editors through the stock hub's own button handlers and then checks
// the stored rows. SetUp registers one handler for each of the two editor forms, and both call
// editorScript, so a test assigns that script first and then clicks the hub button; the script
// runs inside the click. Scripts show the form, press its buttons and return the dialog result to
// the hub. What is expected after the click is therefore the state once the editor has closed.
// Items added after SetUp need hub->requery() before the hub can move to them.
class Packages : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // KIT starts as a package with zero prices, so whatever totals it shows later come from
        // its lines alone.
        addItem("KIT", {{"MATDESC", "Service kit"}, {"SUBGROUP", "PACKAGE"}, {"MATPRICE", 0.0}, {"MATCOST", 0.0}});
        addItem("A", {{"MATDESC", "Oil filter"}, {"MATPRICE", 3.0}, {"MATCOST", 2.0}});
        addItem("B", {{"MATDESC", "Spark plug"}, {"MATPRICE", 5.0}, {"MATCOST", 4.0}, {"BARCODE", "9400000000017"}});
        addItem("DEAL", {{"MATDESC", "Winter deal"}});
        // The LINKCODE is what sets SCALE apart from the other items; both editors refuse it as a
        // weighing item.
        addItem("SCALE", {{"MATDESC", "Bulk nails"}, {"LINKCODE", "SC"}});
        // The hub is shown only after the items are stored, so its first read already holds them.
        hub = std::make_unique<TMaterialsForm>();
        hub->iCoyCode = coy;
        hub->runShow();
        // The handlers look editorScript up at each opening, not now, so assigning a new script
        // between two clicks changes what the next editor does. An editor that opens while no
        // script is set throws std::bad_function_call.
        dialogs.onForm<TPackageItemsForm>([this](TPackageItemsForm& f) { return editorScript(f); });
        dialogs.onForm<TComboItemsForm>([this](TComboItemsForm& f) { return editorScript(f); });
    }
    void TearDown() override
    {
        // The hub goes here, before any fixture member is destroyed, so the script and the form
        // handlers still exist while it closes.
        hub.reset();
    }

    // Adds one component in an open editor.
    static void add(ComponentItemsForm& f, const QString& code, const QString& units, const QString& price = {})
    {
        // Static, so that scripts which capture nothing can call it. The button comes first
        // because the editor must be in its adding state before the fields are filled.
        f.AddBtnClick();
        f.CodeEdit->setText(code);
        f.UnitsEdit->setText(units);
        // A price goes in last, since code and units fill the price fields themselves in a
        // package. Without one, whatever the editor worked out stays. In the combo editor this
        // same field holds the combo price.
        if (!price.isEmpty())
            f.TradeEdit->setText(price);
        f.SaveBtnClick();
    }

    double price(const QString& code) { return itemField(code, "MATPRICE").toDouble(); }

    std::unique_ptr<TMaterialsForm> hub;
    // Takes the common base of both editors, so one script type serves packages and combo deals
    // alike.
    std::function<int(ComponentItemsForm&)> editorScript;
};

TEST_F(Packages, APackagesPricesAreTheSumsOfItsLines)
{
    // First session: 2 of A at 3.00 and 1 of B at 5.00 sell for 6.00 + 5.00 = 11.00, and cost 2 x
    // 2.00 + 4.00 = 8.00.
    editorScript = [](ComponentItemsForm& f) {
        f.runShow();
        EXPECT_EQ(f.windowTitle(), "Package items for:  Service kit");
        // A package without components opens ready to add one.
        EXPECT_TRUE(f.CodeEdit->isEnabled());
        f.CodeEdit->setText("A");
        f.UnitsEdit->setText("2");
        // The fields show the amount for the whole line, units times the item's price, not the
        // price of one unit.
        EXPECT_EQ(f.RetailEdit->text(), "6.00");
        EXPECT_EQ(f.TradeEdit->text(), "4.00");
        f.SaveBtnClick();
        add(f, "9400000000017", "1");  // B by its bar code
        EXPECT_EQ(f.componentCount(), 2);
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(hub->moveToItem("KIT"));
    hub->PackageItemsBtnClick();
    EXPECT_NEAR(price("KIT"), 11.00, 1e-9);
    EXPECT_NEAR(itemField("KIT", "MATCOST").toDouble(), 8.00, 1e-9);
    // A line keeps the code as it was typed, so B is stored under its bar code and not as 'B'.
    // Code that looks for an item's package lines has to try both. SOLD runs 1, 2 in the order the
    // lines were added.
    EXPECT_EQ(count("STKITEMS", "STKCODE = 'KIT' AND ITEMCOY = 'PACKAGE' AND EDITION = 'PACK' AND "
                                "((ITEMCODE = 'A' AND ITEMSTKD = 2 AND SOLD = 1) OR "
                                "(ITEMCODE = '9400000000017' AND ITEMSTKD = 1 AND SOLD = 2))"),
              2);

    // 2 to 3 units of A: the line follows its item's prices, the package moves by the difference.
    editorScript = [](ComponentItemsForm& f) {
        f.runShow();
        f.DBGrid1->setCurrentRow(0);
        f.EditBtnClick();
        // The code is locked while a line is edited; another item means removing the line and
        // adding a new one.
        EXPECT_FALSE(f.CodeEdit->isEnabled());
        f.UnitsEdit->setText("3");
        EXPECT_EQ(f.RetailEdit->text(), "9.00");
        f.SaveBtnClick();
        // Removing B takes its 5.00 off.
        f.DBGrid1->setCurrentRow(1);
        // Deletion acts on the grid's current row, hence the move to row 1 first.
        f.DeleteBtnClick();
        return int(QDialog::Accepted);
    };
    hub->PackageItemsBtnClick();
    // 11.00, plus 3.00 for the third unit of A, less 5.00 for B, leaves 9.00.
    EXPECT_NEAR(price("KIT"), 9.00, 1e-9);
    EXPECT_EQ(itemField("KIT", "SUBGROUP").toString(), "PACKAGE");

    // Removing the last component makes it a plain item again.
    editorScript = [](ComponentItemsForm& f) {
        f.runShow();
        f.DeleteBtnClick();
        // The flag falls as soon as the last line is gone, while the editor is still open.
        EXPECT_FALSE(f.bHasComponents);
        return int(QDialog::Accepted);
    };
    hub->PackageItemsBtnClick();
    EXPECT_EQ(itemField("KIT", "SUBGROUP").toString(), "");
    // Counts the whole table, so a line left behind under any code would show up here.
    EXPECT_EQ(count("STKITEMS"), 0);
}

TEST_F(Packages, RefusalsOfTheEditorsAndTheHub)
{
    // A has no SUBGROUP, and the package button works only on an item already marked as a package.
    ASSERT_TRUE(hub->moveToItem("A"));
    hub->PackageItemsBtnClick();
    EXPECT_EQ(dialogs.texts().last(), "This item has not been defined as a package.");
    ASSERT_TRUE(hub->moveToItem("SCALE"));
    dialogs.clear();
    hub->PackageItemsBtnClick();
    hub->ComboDealBtnClick();
    // Compares the whole list, so one extra message would fail it. The texts are those since
    // clear(); the three beeps match the three refusals made so far.
    EXPECT_EQ(dialogs.texts(), QStringList({"Weighing items cannot be made into packages.",
                                            "Weighing items cannot be made into combo prices."}));
    EXPECT_EQ(dialogs.beeps(), 3);
    ASSERT_TRUE(hub->moveToItem("KIT"));
    hub->ComboDealBtnClick();
    EXPECT_EQ(dialogs.texts().last(), "This item has been defined as a package.");
    // The hub refuses before it creates an editor, which is why no script is needed up to this
    // point.
    EXPECT_TRUE(dialogs.formsShown().isEmpty());

    // Code errors are caught while typing, by disabling Save; errors in units and price are caught
    // on Save. A refused save leaves the entry open, so the script corrects one field and saves
    // again without pressing Add.
    editorScript = [](ComponentItemsForm& f) {
        f.runShow();
        f.CodeEdit->setText("KIT");
        EXPECT_FALSE(f.SaveBtn->isEnabled());
        // An unknown code disables Save silently: the expected texts below hold no message for it.
        f.CodeEdit->setText("NOSUCH");
        EXPECT_FALSE(f.SaveBtn->isEnabled());
        f.CodeEdit->setText("A");
        EXPECT_TRUE(f.SaveBtn->isEnabled());
        f.UnitsEdit->setText("0");
        f.SaveBtnClick();
        f.UnitsEdit->setText("1");
        // Cleared after the units are set, because changing the units can fill this field again.
        f.RetailEdit->clear();
        f.SaveBtnClick();
        EXPECT_EQ(f.componentCount(), 0);
        f.RetailEdit->setText("0");  // a line may sell for nothing
        f.SaveBtnClick();
        EXPECT_EQ(f.componentCount(), 1);
        return int(QDialog::Accepted);
    };
    dialogs.clear();
    hub->PackageItemsBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({"You cannot include the package as a component.",
                                            "Please make sure there is at least one unit for this item.",
                                            "Please enter at least a zero for the sale price."}));
    // A sells for 3.00 by itself, but the line was saved at 0, and the package adds up its lines'
    // prices.
    EXPECT_NEAR(price("KIT"), 0.00, 1e-9);
}

TEST_F(Packages, ACombosItemsCarryTheirComboPriceAndMark)
{
    editorScript = [](ComponentItemsForm& f) {
        f.runShow();
        EXPECT_EQ(f.windowTitle(), "Combo deal items for:  Winter deal");
        f.CodeEdit->setText("KIT");  // a package cannot be part of a combo
        EXPECT_FALSE(f.SaveBtn->isEnabled());
        f.CodeEdit->setText("A");
        // A combo price must be above nothing, unlike a package line, which may be saved at zero.
        // Zero and an empty field get different messages.
        f.TradeEdit->setText("0");
        f.SaveBtnClick();
        f.TradeEdit->clear();
        f.SaveBtnClick();
        f.TradeEdit->setText("2.50");
        f.SaveBtnClick();
        add(f, "B", "2", "4.00");
        EXPECT_EQ(f.componentCount(), 2);
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(hub->moveToItem("DEAL"));
    hub->ComboDealBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({"This item is already part of a package or options selection.",
                                            "Please enter a nonzero value into the Combo price field.",
                                            "Please enter a combo (special) price."}));
    // The mark goes on the deal and on each item in it, although DEAL had no SUBGROUP when the
    // editor opened.
    EXPECT_EQ(itemField("DEAL", "SUBGROUP").toString(), "COMBO");
    EXPECT_EQ(itemField("A", "SUBGROUP").toString(), "COMBO");
    EXPECT_EQ(itemField("B", "SUBGROUP").toString(), "COMBO");
    EXPECT_NEAR(price("DEAL"), 0.00, 1e-9);  // a combo's own prices stay
    // The combo price is kept on the line, in ITEMBUY; A's own MATPRICE is not where it goes.
    EXPECT_NEAR(scalar("SELECT ITEMBUY FROM STKITEMS WHERE ITEMCODE = 'A'").toDouble(), 2.50, 1e-9);

    editorScript = [](ComponentItemsForm& f) {
        f.runShow();
        // No row is chosen first, so the line that goes is the one current on opening, which is
        // A's. B stays in the deal and keeps its mark.
        f.DeleteBtnClick();
        return int(QDialog::Accepted);
    };
    hub->ComboDealBtnClick();
    EXPECT_EQ(itemField("A", "SUBGROUP").toString(), "");
    EXPECT_EQ(itemField("B", "SUBGROUP").toString(), "COMBO");
}

// Two deals sell A and B (B once by its bar code): taking them out of one deal keeps their mark
// while the other still sells them; out of the last deal, the mark goes.
TEST_F(Packages, AnItemKeepsItsComboMarkWhileAnotherDealSellsIt)
{
    addItem("DEAL2", {{"MATDESC", "Spring deal"}});
    hub->requery();
    QString second = "B";
    // Captures second by reference, so the same script adds B by stock code to DEAL and by bar
    // code to DEAL2.
    editorScript = [&second](ComponentItemsForm& f) {
        f.runShow();
        add(f, "A", "1", "2.50");
        add(f, second, "1", "4.00");
        EXPECT_EQ(f.componentCount(), 2);
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(hub->moveToItem("DEAL"));
    hub->ComboDealBtnClick();
    second = "9400000000017";
    ASSERT_TRUE(hub->moveToItem("DEAL2"));
    hub->ComboDealBtnClick();

    editorScript = [](ComponentItemsForm& f) {
        f.runShow();
        // Each click has to take one line away, or the loop does not end.
        while (f.componentCount() > 0)
            f.DeleteBtnClick();
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(hub->moveToItem("DEAL"));
    hub->ComboDealBtnClick();
    EXPECT_EQ(itemField("DEAL", "SUBGROUP").toString(), "");
    EXPECT_EQ(itemField("A", "SUBGROUP").toString(), "COMBO");
    // DEAL2 holds B only under its bar code, so the search for other deals must match an item's
    // bar code as well as its stock code.
    EXPECT_EQ(itemField("B", "SUBGROUP").toString(), "COMBO");
    ASSERT_TRUE(hub->moveToItem("DEAL2"));
    hub->ComboDealBtnClick();
    EXPECT_EQ(itemField("A", "SUBGROUP").toString(), "");
    EXPECT_EQ(itemField("B", "SUBGROUP").toString(), "");
}

// A stock code of the full 25 characters (customer orders make them) keeps its price breaks and
// its place in a package, and a package's component of that code cannot be deleted.
TEST_F(Packages, AFullWidthCodeKeepsItsPriceBreaksAndItsPackage)
{
    const QString code = "GALVANISED-SHACKLE-16MM-X";
    // Guards the premise: a shorter code would pass without testing the full width.
    ASSERT_EQ(code.size(), 25);
    addItem(code, {{"MATDESC", "Shackle"}, {"MATPRICE", 6.0}, {"MATCOST", 4.0}});
    hub->requery();
    // The hub picks the form by whether the item has a breaks row: the first click finds none and
    // opens the form that creates it, the second finds the row and opens the other. A code cut
    // short when stored would open the creating form twice.
    dialogs.onForm<TNewPriceBreaksForm>([](TNewPriceBreaksForm& form) {
        form.runShow();
        form.Price1Edit->setText("5.00");
        form.SaveBtnClick();
        return int(QDialog::Accepted);
    });
    dialogs.onForm<TPriceBreaksForm>([](TPriceBreaksForm& form) {
        form.runShow();
        EXPECT_EQ(form.Level1Label->text(), "1 + :");
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(hub->moveToItem(code));
    hub->VolumeDiscountsBtnClick();
    hub->VolumeDiscountsBtnClick();  // the breaks are found again
    EXPECT_EQ(dialogs.formsShown(), QStringList({"TNewPriceBreaksForm", "TPriceBreaksForm"}));
    EXPECT_EQ(count("FERROWICKPL", "PRODCODE = ?", {code}), 1);

    editorScript = [&code](ComponentItemsForm& f) {
        f.runShow();
        add(f, code, "2");
        EXPECT_EQ(f.componentCount(), 1);
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(hub->moveToItem("KIT"));
    hub->PackageItemsBtnClick();
    editorScript = [](ComponentItemsForm& f) {
        f.runShow();
        // Opening the package again proves that the stored line is still found by its full code.
        EXPECT_EQ(f.componentCount(), 1);
        return int(QDialog::Accepted);
    };
    hub->PackageItemsBtnClick();
    EXPECT_EQ(itemField("KIT", "SUBGROUP").toString(), "PACKAGE");
    // 2 units at 6.00 give 12.00.
    EXPECT_NEAR(price("KIT"), 12.00, 1e-9);

    ASSERT_TRUE(hub->moveToItem(code));
    dialogs.clear();
    // The answer is set before the click, because the question is asked inside it. Even a Yes does
    // not delete an item that a package contains.
    dialogs.answer(ui::Answer::Yes);
    hub->DeleteBtnClick();
    EXPECT_TRUE(dialogs.saw(kPartOfPackage));
    EXPECT_EQ(count("MATERIALS", "MATCODE = ?", {code}), 1);
}

TEST_F(Packages, TheListOfPackagesMovesTheHubToTheChosenOne)
{
    addItem("KIT2", {{"MATDESC", "Brake kit"}, {"SUBGROUP", "PACKAGE"}});
    hub->requery();
    dialogs.onForm<TPackagesListForm>([](TPackagesListForm& list) {
        list.runShow();
        EXPECT_EQ(list.windowTitle(), "List of stock packages/options for  Harbour Marine");
        // KIT and KIT2 are listed; the plain items are not.
        EXPECT_EQ(list.DBGrid1->rowCount(), 2);
        list.DBGrid1->setCurrentRow(1);
        list.SelectBtnClick();
        // Passes on the result that the Select button set, so the hub reacts as it would to a real
        // choice.
        return list.result();
    });
    // Starts the hub on an item that is not a package, so arriving at KIT2 can only come from the
    // list.
    ASSERT_TRUE(hub->moveToItem("A"));
    hub->PackagesBtnClick();
    EXPECT_EQ(hub->currentCode(), "KIT2");
}

} // namespace
