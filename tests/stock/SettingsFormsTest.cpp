// The stock settings, line maintenance and styles screens as a user works them.
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "StockFixture.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "purchasing/SupplierViewForm.h"
#include "stock/StockConfigForm.h"
#include "stock/StockControlForm.h"
#include "stock/StockItemsForm.h"
#include "stock/StockLines.h"
#include "stock/StockSettings.h"
#include "support/Rows.h"

using namespace stock;
using stock_tests::StockTest;

class StockSettingsForm : public StockTest {};

TEST_F(StockSettingsForm, FirstEditAddsWithTheDefaultsAndTheKeyIsRequired)
{
    addRow("STKORDER", {{"COYCODE", "1"}, {"ORDERNO", "57"}});  // numbers already in use
    TStockConfigForm form;
    form.iCoyCode = coy;
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "Maintain stock configuration for :  Harbour Marine");
    EXPECT_FALSE(form.SettingsBox->isEnabled());
    form.EditBtnClick();
    EXPECT_TRUE(form.bAdding);
    EXPECT_EQ(form.DescEdit->text(), "Stock configuration for  Harbour Marine");
    EXPECT_EQ(form.LastSlipEdit->text(), "00");
    EXPECT_EQ(form.LastOrderEdit->text(), "57");
    EXPECT_FALSE(form.runClose());  // not while editing
    dialogs.clear();
    form.SaveBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({kKeyCodeRequired}));
    EXPECT_EQ(form.mode(), TStockConfigForm::Mode::EditingSettings);

    form.KeyEdit->setText("MAIN");
    form.LastSlipEdit->setText("twelve");
    form.SaveBtnClick();
    EXPECT_TRUE(dialogs.saw(kSettingsSaveFailed));
    EXPECT_EQ(count("STKCNTRL"), 0);
    form.LastSlipEdit->setText("12");
    form.BookCheck->setChecked(true);
    form.SaveBtnClick();
    EXPECT_EQ(form.mode(), TStockConfigForm::Mode::Browsing);
    EXPECT_EQ(scalar("SELECT STKKEYCOY FROM STKCNTRL WHERE COYCODE = 1").toString(), "MAIN-1");
    EXPECT_EQ(takeStockOrderNumber(*connection, coy), 58);
}

// The supplier look-up closing activates the form again: the number being added stays, and the
// chosen supplier goes into its box.
TEST_F(StockSettingsForm, ChoosingASupplierKeepsTheNumberBeingAdded)
{
    ASSERT_EQ(saveStockSettings(*connection, coy, {"MAIN", "d", "", "41", "0", false}), SettingsResult::Saved);
    testing_support::Rows(*connection, coy).supplier("ACME").name("Acme Marine").add();
    dialogs.onForm<purchasing::TSupplierViewForm>([](purchasing::TSupplierViewForm& list) {
        EXPECT_TRUE(list.BitBtn3->isEnabled());
        list.sSelCode = "ACME";
        return int(QDialog::Accepted);
    });
    TStockConfigForm form;
    form.iCoyCode = coy;
    form.runShow();
    form.CustAddBtnClick();
    form.CustNumEdit->setText("C-88");
    form.SuppPickBtnClick();
    EXPECT_EQ(form.mode(), TStockConfigForm::Mode::EditingCustomer);
    EXPECT_EQ(form.SuppEdit->text(), "ACME");
    EXPECT_EQ(form.SuppNameLabel->text(), "Acme Marine");
    EXPECT_EQ(form.CustNumEdit->text(), "C-88");
    form.CustSaveBtnClick();
    EXPECT_EQ(customerNumberAt(*connection, coy, "ACME"), "C-88");
}

TEST_F(StockSettingsForm, CustomerNumbersCarryTheSettingsKey)
{
    addCompany(3, "Third Shop");
    ASSERT_EQ(saveStockSettings(*connection, 3, {"MAIN", "d", "", "41", "0", false}), SettingsResult::Saved);
    addRow("STKCUST", {{"COYCODE", 1}, {"STKKEY", "X"}, {"SUPPCODE", "OTHERCOY"}});
    TStockConfigForm form;
    form.iCoyCode = 3;
    form.runShow();
    EXPECT_EQ(form.customerRowCount(), 0);  // another company's numbers are not listed
    form.CustEditBtnClick();
    EXPECT_TRUE(form.bAdding);
    form.CustSaveBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({kSupplierCodeRequired}));
    form.SuppEdit->setText("ACME");
    EXPECT_EQ(form.SuppNameLabel->text(), "Supplier code not found.");
    form.CustNumEdit->setText("C-77");
    form.CustSaveBtnClick();
    EXPECT_EQ(form.mode(), TStockConfigForm::Mode::Browsing);
    EXPECT_EQ(scalar("SELECT STKKEYCOY FROM STKCUST WHERE COYCODE = 3").toString(), "MAIN-3");
    EXPECT_EQ(customerNumberAt(*connection, 3, "ACME"), "C-77");

    form.DeleteBtnClick();  // the settings and this company's numbers go
    EXPECT_EQ(count("STKCNTRL", "COYCODE = 3"), 0);
    EXPECT_EQ(count("STKCUST"), 1);
    EXPECT_TRUE(form.KeyEdit->text().isEmpty());
}

// Another workstation removes the customer number being edited here: the save says it failed,
// keeps what was typed, and writes no row.
TEST_F(StockSettingsForm, ANumberRemovedElsewhereWhileEditedIsNotSaved)
{
    ASSERT_EQ(saveStockSettings(*connection, coy, {"MAIN", "d", "", "41", "0", false}), SettingsResult::Saved);
    ASSERT_GT(saveCustomerNumber(*connection, coy, 0, "ACME", "C-77"), 0);
    TStockConfigForm form;
    form.iCoyCode = coy;
    form.runShow();
    ASSERT_EQ(form.customerRowCount(), 1);
    form.CustEditBtnClick();
    form.CustNumEdit->setText("C-78");
    connection->exec("DELETE FROM STKCUST");
    form.CustSaveBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({kSettingsSaveFailed}));
    EXPECT_EQ(form.mode(), TStockConfigForm::Mode::EditingCustomer);
    EXPECT_EQ(form.CustNumEdit->text(), "C-78");
    EXPECT_EQ(count("STKCUST"), 0);
    form.CustCancelBtnClick();
}

class LineMaintenance : public StockTest {};

TEST_F(LineMaintenance, LinesAndGroupsThroughTheScreen)
{
    TStockControlForm form;
    form.iCoyCode = coy;
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "Stock line maintenance for :  Harbour Marine");
    form.NewGroupBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({kCreateLineFirst}));

    form.NewBtnClick();
    EXPECT_EQ(form.mode(), TStockControlForm::Mode::AddingLine);
    EXPECT_FALSE(form.ExitBtn->isEnabled());
    form.SaveBtnClick();
    EXPECT_TRUE(dialogs.saw(kLineCodeRequired));
    form.LineCodeEdit->setText("TOOLS");
    form.LineDescEdit->setText("Hand tools");
    form.SaveBtnClick();
    EXPECT_EQ(form.mode(), TStockControlForm::Mode::Browsing);
    EXPECT_EQ(form.currentLine(), "TOOLS");

    form.NewGroupBtnClick();
    EXPECT_EQ(form.PercentEdit->text(), "00");
    EXPECT_EQ(form.SaleEndEdit->date(), form.SaleStartEdit->date().addDays(30));
    form.GroupCodeEdit->setText("SAWS");
    form.GroupDescEdit->setText("Saws");
    form.SaveGroupBtnClick();
    EXPECT_EQ(form.groupCount(), 1);
    EXPECT_EQ(form.currentGroup(), "SAWS");

    form.DeleteBtnClick();
    EXPECT_TRUE(dialogs.saw(kLineHasGroups));
    addItem("SAW1", {{"STKGROUP", "SAWS"}});
    form.DeleteGroupBtnClick();
    EXPECT_TRUE(dialogs.saw(kGroupInUse));
    EXPECT_EQ(count("STCKGRP"), 1);
}

// A company without lines offers only "New"; a new line's boxes stay where they stand while
// the group list, with nothing to show yet, keeps its place on the screen.
TEST_F(LineMaintenance, AnEmptyTableOffersOnlyNewAndANewLineKeepsTheScreensShape)
{
    TStockControlForm form;
    form.iCoyCode = coy;
    form.runShow();
    form.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.NewBtn->isEnabled());
    for (QPushButton* b : {form.EditBtn, form.DeleteBtn, form.NewGroupBtn, form.EditGroupBtn, form.DeleteGroupBtn})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    const auto place = [&](QWidget* w) { return QRect(w->mapTo(&form, QPoint()), w->size()); };
    const QRect code = place(form.LineCodeEdit);
    const QRect desc = place(form.LineDescEdit);
    form.NewBtnClick();
    QCoreApplication::processEvents();
    form.layout()->activate();
    EXPECT_EQ(place(form.LineCodeEdit), code);
    EXPECT_EQ(place(form.LineDescEdit), desc);
    form.LineCodeEdit->setText("TOOLS");
    form.SaveBtnClick();
    EXPECT_TRUE(form.EditBtn->isEnabled());
    EXPECT_TRUE(form.NewGroupBtn->isEnabled());
    EXPECT_FALSE(form.EditGroupBtn->isEnabled()) << "the line has no group yet";
}

// The line and its groups share one screen and one set of function keys: a key clicks only an
// enabled button, so while one record is edited the other's keys are dead, and while both are
// browsed the record with the focus takes it.
TEST_F(LineMaintenance, FunctionKeysActOnTheRecordThatHoldsTheFocus)
{
    addLine("TOOLS", "Hand tools");
    addGroup("TOOLS", "SAWS", "Saws");
    TStockControlForm form;
    form.iCoyCode = coy;
    form.runShow();
    form.show();
    QApplication::setActiveWindow(&form);
    // The key goes where a user's key goes: to the focused box or button, then up to the form.
    const auto press = [&form](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : &form, &event);
    };

    form.EditBtn->setFocus();
    press(Qt::Key_F3);
    EXPECT_EQ(form.mode(), TStockControlForm::Mode::EditingLine);
    EXPECT_EQ(QApplication::focusWidget(), form.LineDescEdit);
    press(Qt::Key_F2);  // no group is added and none deleted while the line is edited
    press(Qt::Key_F6);
    EXPECT_EQ(form.mode(), TStockControlForm::Mode::EditingLine);
    EXPECT_FALSE(form.NewGroupBtn->isEnabled());
    EXPECT_FALSE(form.GroupGrid->isEnabled());
    press(Qt::Key_F5);
    EXPECT_EQ(form.mode(), TStockControlForm::Mode::Browsing);

    // On the group list the keys work the groups: add one and save it with F4.
    form.GroupGrid->setFocus();
    press(Qt::Key_F2);
    EXPECT_EQ(form.mode(), TStockControlForm::Mode::AddingGroup);
    EXPECT_FALSE(form.ExitBtn->isEnabled());
    EXPECT_FALSE(form.NewBtn->isEnabled());
    form.GroupCodeEdit->setText("FILES");
    form.GroupDescEdit->setText("Files");
    press(Qt::Key_F4);
    EXPECT_EQ(form.mode(), TStockControlForm::Mode::Browsing);
    EXPECT_EQ(count("STCKGRP"), 2);
    EXPECT_EQ(form.currentGroup(), "FILES");
    EXPECT_EQ(QApplication::focusWidget(), form.GroupGrid);
    press(Qt::Key_F6);  // deletes the group, not the line
    EXPECT_EQ(count("STCKGRP", "STKGRP = 'FILES'"), 0);
    EXPECT_FALSE(dialogs.saw(kLineHasGroups));

    // Elsewhere on the screen the keys work the line, which still has a group.
    form.ExitBtn->setFocus();
    press(Qt::Key_F6);
    EXPECT_EQ(dialogs.texts(), QStringList({kLineHasGroups}));
    EXPECT_EQ(count("STCKGRP"), 1);
    press(Qt::Key_F2);
    EXPECT_EQ(form.mode(), TStockControlForm::Mode::AddingLine);
    press(Qt::Key_F5);
    EXPECT_EQ(form.mode(), TStockControlForm::Mode::Browsing);
    EXPECT_EQ(count("STKLINE"), 1);
}

class StylesForm : public StockTest {};

TEST_F(StylesForm, DetailsAddUpAndTheLastOneClearsTheFlag)
{
    addItem("SHIRT", {{"MATDESC", "Shirt"}, {"MATPRICE", 25.0}, {"MATCOST", 11.0}, {"NOITEMS", 3.5}, {"HASITEMS", 1}});
    TStockItemsForm form;
    form.iCoyCode = coy;
    form.sMatCode = "SHIRT";
    form.sDesc = "Shirt";
    form.runShow();
    EXPECT_FALSE(form.EditBtn->isEnabled());
    // What the user types into the detail dialog next: the stock level, or a new description.
    QString caption;
    QString level = "1";
    QString desc;
    dialogs.onForm<TEditItemsForm>([&](TEditItemsForm& dialog) {
        caption = dialog.windowTitle();
        if (caption.startsWith("Adding")) {
            EXPECT_EQ(dialog.RetailEdit->text(), "25.00");
            EXPECT_EQ(dialog.BuyEdit->text(), "11.00");
            EXPECT_EQ(dialog.BarCodeEdit->text(), "SHIRT");
            EXPECT_EQ(dialog.LevelEdit->text(), "1");
            dialog.LevelEdit->setText(level);
        } else {
            dialog.DescEdit->setText(desc);
        }
        return int(QDialog::Accepted);
    });
    form.AddBtnClick();
    EXPECT_EQ(caption, "Adding details/styles for stock item : Shirt");
    level = "2";
    form.AddBtnClick();
    level = "0.5";
    form.AddBtnClick();
    EXPECT_EQ(form.TotalLabel->text(), "Total items: 3.50");
    level = "lots";
    form.AddBtnClick();
    EXPECT_TRUE(dialogs.saw(kDetailNotSaved));
    EXPECT_EQ(form.rowCount(), 3);

    form.moveTo(1);
    form.SoldBtnClick();
    EXPECT_TRUE(form.ReturnBtn->isEnabled());
    desc = "Shirt, large";
    form.moveTo(1);
    form.EditBtnClick();
    EXPECT_EQ(caption, "Editing item details/styles in stock :Shirt");
    EXPECT_EQ(scalar("SELECT ITEMDESC FROM STKITEMS WHERE ITEMCODE = 'SHIRT-2'").toString(), "Shirt, large");
    EXPECT_EQ(scalar("SELECT SOLD FROM STKITEMS WHERE ITEMCODE = 'SHIRT-2'").toInt(), 1);

    for (int i = 0; i < 3; ++i) {
        form.moveTo(0);
        form.DeleteBtnClick();
    }
    EXPECT_EQ(form.TotalLabel->text(), "Total items: 0.00");
    EXPECT_EQ(itemField("SHIRT", "HASITEMS").toInt(), 0);
    EXPECT_DOUBLE_EQ(itemField("SHIRT", "NOITEMS").toDouble(), 3.5);
}
