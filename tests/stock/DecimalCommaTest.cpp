// A workstation whose decimal separator is a comma: every number typed into the stock screens
// with a comma is saved as typed (prices, style prices and levels, package components, stock
// line percentages, the settings' figures), never refused as no number.
#include <QCheckBox>
#include <QLineEdit>

#include "StockFixture.h"
#include "platform/ui/Controls.h"
#include "stock/MaterialsForm.h"
#include "stock/PackageItemsForm.h"
#include "stock/StockConfigForm.h"
#include "stock/StockControlForm.h"
#include "stock/StockItemsForm.h"
#include "stock/StockMainForm.h"
#include "support/LocaleScope.h"

using namespace stock;
using stock_tests::StockTest;

namespace {

// Opens the stock forms under a German locale, enters figures with a comma and reads the columns
// back as numbers. SetUp opens the hub over three items, and the sections of the one test run in a
// fixed order, because the package component is priced from the rope price saved in the first.
// Forms that a button opens are answered by handlers registered before the button is pressed.
class DecimalComma : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        addItem("ROPE10", {{"MATDESC", "Rope"}, {"MATPRICE", 5.0}, {"MATCOST", 3.0}});
        addItem("KIT", {{"MATDESC", "Kit"}, {"SUBGROUP", "PACKAGE"}});
        addItem("SHIRT", {{"MATDESC", "Shirt"}});
        // Opened after the items are added, so they are there when it loads.
        hub = std::make_unique<TMaterialsForm>();
        hub->iCoyCode = coy;
        hub->runShow();
    }
    void TearDown() override
    {
        hub.reset();
    }
    // Built with the fixture object, before SetUp runs, so the hub and each form opened later find
    // the comma in force.
    testing_support::LocaleScope comma{QLocale(QLocale::German)};
    std::unique_ptr<TMaterialsForm> hub;
};

TEST_F(DecimalComma, EveryStockScreenSavesWhatIsTyped)
{
    // The item form: prices.
    ASSERT_TRUE(hub->moveToItem("ROPE10"));
    {
        TStockMainForm item(hub.get());
        item.context = hub->satelliteContext("ROPE10");
        item.bEditing = true;
        item.iAccess = 1;
        item.runShow();
        // The stored 5.0 is shown with a comma as well, so what the box displays can be saved
        // again unchanged.
        EXPECT_EQ(item.RetailEdit->text(), "5,00");
        item.RetailEdit->setText("4,95");
        item.TradeEdit->setText("2,75");
        item.SaveBtnClick();
        EXPECT_TRUE(item.bUpDated) << dialogs.texts().join('|').toStdString();
    }
    // A comma taken as a thousands mark would give 495 here, and reading that stops at the comma
    // would give 4.
    EXPECT_DOUBLE_EQ(itemField("ROPE10", "MATPRICE").toDouble(), 4.95);
    // What is typed as the trade price is stored in MATCOST.
    EXPECT_DOUBLE_EQ(itemField("ROPE10", "MATCOST").toDouble(), 2.75);

    // A style: its price and level.
    {
        TStockItemsForm styles;
        styles.iCoyCode = coy;
        styles.sMatCode = "SHIRT";
        styles.sDesc = "Shirt";
        styles.runShow();
        dialogs.onForm<TEditItemsForm>([](TEditItemsForm& dialog) {
            dialog.RetailEdit->setText("12,50");
            dialog.LevelEdit->setText("1,5");
            return int(QDialog::Accepted);
        });
        styles.AddBtnClick();
        // The level typed as 1,5 comes back from the form as a number, before the table is looked
        // at.
        EXPECT_DOUBLE_EQ(styles.dNoOfItems, 1.5);
    }
    EXPECT_DOUBLE_EQ(scalar("SELECT ITEMPRICE FROM STKITEMS WHERE STKCODE = 'SHIRT'").toDouble(), 12.50);

    // A package component: units and prices.
    dialogs.onForm<TPackageItemsForm>([](TPackageItemsForm& f) {
        f.runShow();
        f.CodeEdit->setText("ROPE10");
        // The price beside it is worked out from the 4.95 saved in the first section; with the
        // rope's opening price of 5.00 it would be 7,50.
        f.UnitsEdit->setText("1,5");
        EXPECT_EQ(f.RetailEdit->text(), "7,43");  // 1.5 x 4.95, rounded once
        // Typed over the worked-out price, so the 7.40 found on the kit afterwards cannot have
        // come from the calculation.
        f.RetailEdit->setText("7,40");
        f.SaveBtnClick();
        EXPECT_EQ(f.componentCount(), 1);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(hub->moveToItem("KIT"));
    // Opens the package form for KIT, the item just moved to, and so runs the answer above.
    hub->PackageItemsBtnClick();
    EXPECT_DOUBLE_EQ(scalar("SELECT ITEMSTKD FROM STKITEMS WHERE STKCODE = 'KIT'").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(itemField("KIT", "MATPRICE").toDouble(), 7.40);

    // A stock group's percentage.
    addLine("TOOLS", "Hand tools");
    {
        TStockControlForm lines;
        lines.iCoyCode = coy;
        lines.runShow();
        lines.NewGroupBtnClick();
        lines.GroupCodeEdit->setText("SAWS");
        lines.GroupDescEdit->setText("Saws");
        lines.SaleOnCheck->setChecked(true);
        lines.PercentEdit->setText("12,5");
        lines.SaveGroupBtnClick();
        // Back in Browsing means the save went through; if it did not, the message texts are
        // printed with the failure.
        EXPECT_EQ(lines.mode(), TStockControlForm::Mode::Browsing) << dialogs.texts().join('|').toStdString();
        lines.runClose();
    }
    EXPECT_DOUBLE_EQ(scalar("SELECT GRPPERCENT FROM STCKGRP WHERE STKGRP = 'SAWS'").toDouble(), 12.5);

    // The settings' figures.
    {
        TStockConfigForm settings;
        settings.iCoyCode = coy;
        settings.runShow();
        settings.EditBtnClick();
        settings.KeyEdit->setText("MAIN");
        // The decimal part is zero on purpose to the check below: with the comma dropped, 41,0
        // would be stored as 410 and 12,0 as 120.
        settings.LastOrderEdit->setText("41,0");
        settings.LastSlipEdit->setText("12,0");
        settings.SaveBtnClick();
        EXPECT_EQ(settings.mode(), TStockConfigForm::Mode::Browsing) << dialogs.texts().join('|').toStdString();
        settings.runClose();
    }
    EXPECT_DOUBLE_EQ(scalar("SELECT LASTSTKORD FROM STKCNTRL WHERE COYCODE = 1").toDouble(), 41);
    EXPECT_DOUBLE_EQ(scalar("SELECT LASTSLIPNO FROM STKCNTRL WHERE COYCODE = 1").toDouble(), 12);
}

} // namespace
