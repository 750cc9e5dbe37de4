// The asset register as a user works it, opened from the depreciation control screen on that
// screen's asset table: assets stepped through, edited, sold by picking the sale line (the GST
// taken out, the gain or loss with and without a private share), returned to the register,
// deleted with their depreciation rows; an asset of an earlier year entered through its own
// screen; the pick list of assets; every screen within 1024 x 768.
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ledger/AssetListForm.h"
#include "ledger/AssetRegister.h"
#include "ledger/DepMaintainForm.h"
#include "ledger/Depreciation_Control_Form.h"
#include "ledger/GetTransForm.h"
#include "ledger/NewAssetForm.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/Display.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordNavigator.h"
#include "stock/ListMatCodesForm.h"
#include "support/DataFixture.h"
#include "support/Rows.h"
#include "support/ScreenFit.h"
#include "support/TabStops.h"
#include "tests/ledger/AssetsCompany.h"

namespace dep_maintain_tests {
namespace {

using namespace ledger;

// Works the asset register against a real database: rows are written with the helpers, the screens
// are driven through their buttons, and results are read from both the boxes and the tables. The
// register has no cursor of its own; open gives it a table ranged to one company, and close takes
// both down in the order they need. Screens opened from within others are answered by handlers
// registered with dialogs, which run inside the click that opens them, so a handler must be in
// place before that click. The sale list goes through onSaleList, which each test can replace.
class AssetRegisterForm : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        ledger_tests::assetsCompany(*connection, "2016/2017");
        // The handler calls through the member and does not copy it, so whatever onSaleList holds
        // when the list opens is what answers.
        dialogs.onForm<TGetTransForm>([this](TGetTransForm& list) { return onSaleList(list); });
    }
    void TearDown() override { close(); }

    // The defaults are a straight-line asset at 20 percent, with no private share, neither sold
    // nor pooled. Price and value are independent arguments: an asset with a past needs a value
    // below its price here and its rows from depreciated as well.
    void asset(const QString& key, const QString& desc, QDate bought, double price, double value,
               const QVariantMap& more = {})
    {
        QVariantMap row{{"COYCODE", 1}, {"SRCHCODE", key}, {"ITEMDESC", desc}, {"PUR_DATE", bought},
                        {"PUR_PRICE", price}, {"CUR_VALUE", value}, {"DEP_RATE", 20}, {"DEPMETHOD", "SL"},
                        {"DOM_PER", 0}, {"DISPOSED", 0}, {"POOLED", 0}};
        // Inserted last so that a key in more replaces the default: {"DEPMETHOD", "DV"} turns the
        // asset into a diminishing value one.
        row.insert(more);
        insert("DEPITEM", row);
    }
    // Adds one year of depreciation, ending the day before the next begins: 1 April 2015 runs to
    // 31 March 2016. The asset's own CUR_VALUE is not touched, so the caller keeps the two in
    // step.
    void depreciated(const QString& key, QDate begin, double amount, double value)
    {
        insert("DEPDETAILS", {{"COYCODE", 1}, {"SRCHCODE", key}, {"PER_BEG", begin}, {"PER_END", begin.addYears(1).addDays(-1)},
                              {"DEP_AMOUNT", amount}, {"CUR_VALUE", value}});
    }
    // The amount includes the GST: 1150 with 150 of GST is a sale for 1000. The line is on account
    // 450, the one the sale list is opened for.
    void saleLine(const QString& key, double amount, double gst, QDate date = {2016, 9, 30})
    {
        insert("CBACTTR", {{"COYCODE", "1"}, {"SRCHCODE", key}, {"ACCTCODE", "450"}, {"FULLCODE", "0-450"},
                           {"TRANDATE", date}, {"DESC", "Sold " + key}, {"AMOUNT", amount}, {"GSTAMT", gst}});
    }
    // The register as the control screen opens it: on its cursor over the company's assets.
    TDepMaintainForm& open()
    {
        // The index comes before the range because the range's values apply to the index's fields;
        // {1} to {1} keeps the cursor on company 1. Call close first if a register is already
        // open: assigning items destroys the old table while the old form built on it still
        // exists.
        items = std::make_unique<db::Table>(*connection, "DEPITEM");
        items->setIndexName("COYCODE");
        items->open();
        items->setRange({1}, {1});
        items->first();
        form = std::make_unique<TDepMaintainForm>(AssetTable{*connection, *items});
        form->iCoyCode = 1;
        form->runShow();
        return *form;
    }
    // The form goes first because it was built on the table. Resetting empty pointers does
    // nothing, so this can be called at any time, also by TearDown after a test that opened no
    // register.
    void close()
    {
        form.reset();
        items.reset();
    }
    // Ticks "Item disposed of" and picks the sale line `key` from the list (Cancel when empty).
    void pickSale(const QString& key)
    {
        // Set before the click at the end, because that click opens the list and runs this
        // handler. The key is captured by copy, as the handler outlives this call.
        onSaleList = [key](TGetTransForm& list) {
            list.runShow();
            if (key.isEmpty()) {
                list.ExitBtnClick();
                return int(QDialog::Rejected);
            }
            // When no row has the key the cursor stays where it was and that row is selected, so a
            // test should check what was stored.
            for (int row = 0; row < list.rowCount(); ++row)
                if (list.codeAt(row) == key)
                    list.moveTo(row);
            list.SelectButtonClick();
            return list.result();
        };
        form->DisposedCheck->click();
    }
    // DISPOSED|DIS_PRICE|GLDISPOSAL|DIS_DATE of the asset.
    QString disposal(const QString& key)
    {
        db::Query q(*connection);
        q.setSql("SELECT DISPOSED, DIS_PRICE, GLDISPOSAL, DIS_DATE FROM DEPITEM WHERE SRCHCODE = ?");
        q.bind(1, key);
        q.open();
        return QString::number(q.asInt("DISPOSED")) + "|" + q.asMoney("DIS_PRICE").plainText() + "|"
            + q.asMoney("GLDISPOSAL").plainText() + "|" + q.asDate("DIS_DATE").toString(Qt::ISODate);
    }
    sys::Money money(const QString& sql, const QVariantList& values = {})
    {
        return sys::Money::fromDouble(scalar(sql, values).toDouble());
    }

    // Has to be set before anything opens the sale list: calling an empty std::function throws.
    std::function<int(TGetTransForm&)> onSaleList;
    // Declared before the form, so that on destruction, which runs in reverse order, the form goes
    // before the table it uses.
    std::unique_ptr<db::Table> items;
    std::unique_ptr<TDepMaintainForm> form;
};

TEST_F(AssetRegisterForm, OpenedFromTheControlScreenOnItsCompanysAssets)
{
    asset("1-700-1-1", "Lathe", {2016, 6, 15}, 1000, 1000, {{"MATCODE", "LATHE"}});
    asset("1-700-2-1", "Van", {2015, 5, 1}, 20000, 16000, {{"DEPMETHOD", "DV"}, {"DOM_PER", 25}});
    // Belongs to company 2, so it must not turn up while stepping through company 1.
    asset("2-700-3-1", "Other company's", {2015, 5, 1}, 10, 10, {{"COYCODE", 2}});
    depreciated("1-700-2-1", {2015, 4, 1}, 4000, 16000);

    TDepreciation_Control_Form control;
    control.iCoyCode = 1;
    control.runShow();
    // The click handler is called directly further down, which would work even on a disabled
    // button, so the state is checked here.
    ASSERT_TRUE(control.MaintainBtn->isEnabled());
    QStringList seen;
    dialogs.onForm<TDepMaintainForm>([&](TDepMaintainForm& f) {
        f.runShow();
        EXPECT_EQ(f.windowTitle(), "Maintain assets of Harbour Marine");
        EXPECT_FALSE(f.AssetGroup->isEnabled());
        // Three readings of two assets: the third follows a step past the last one and must show
        // Van again. Each reading joins description, rate, value, private share, method, linked
        // code and the number of depreciation rows, with "-" for an asset without a link.
        do {
            seen << f.DescEdit->text() + "|" + f.RateEdit->text() + "|" + f.ValueEdit->text() + "|"
                    + f.DomesticEdit->text() + "|" + (f.DimValueRadio->isChecked() ? "DV" : "SL") + "|"
                    + (f.InvCheck->isChecked() ? f.InvEdit->text() : "-") + "|"
                    + QString::number(f.ScheduleGrid->rowCount());
            f.Navigator->next();
        } while (seen.size() < 3);
        f.Navigator->first();
        EXPECT_EQ(f.DescEdit->text(), "Lathe");
        EXPECT_EQ(f.PriceLabel->text(), "1000.00");
        EXPECT_EQ(f.DateLabel->text(), sys::shortDateText({2016, 6, 15}));
        f.runClose();
        return int(QDialog::Accepted);
    });
    // The handler above runs inside this call, so seen is filled by the time it returns.
    control.MaintainBtnClick();
    EXPECT_EQ(dialogs.formsShown(), QStringList{"TDepMaintainForm"});
    EXPECT_EQ(seen, (QStringList{"Lathe|20.00|1000.00|0.00|SL|LATHE|0", "Van|20.00|16000.00|25.00|DV|-|1",
                                 "Van|20.00|16000.00|25.00|DV|-|1"}))
        << "the navigator stops at the company's last asset";
}

// Opened from the control screen, "Edit" puts the cursor in the description with the text it
// holds selected: what is typed replaces it rather than running on after it.
TEST_F(AssetRegisterForm, TypingIntoTheDescriptionAfterEditReplacesIt)
{
    asset("1-700-1-1", "EFTPOS-Outboard motor", {2016, 6, 15}, 1000, 1000);
    TDepreciation_Control_Form control;
    control.iCoyCode = 1;
    control.show();
    // Qt reports a focus widget only in an active window, so both screens are activated and the
    // events processed before focus is checked.
    QApplication::setActiveWindow(&control);
    QApplication::processEvents();
    QString typed;
    dialogs.onForm<TDepMaintainForm>([&](TDepMaintainForm& f) {
        f.show();
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
        f.EditBtn->click();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), f.DescEdit);
        // Keys go to whatever has the focus, as a user's would, and not to the box by name. Had
        // the old text not been selected, it would still be there beside the new one.
        QTest::keyClicks(QApplication::focusWidget(), "Outboard motor");
        // Read while the form is open and still being edited; the cancel that follows drops the
        // edit.
        typed = f.DescEdit->text();
        f.CancelBtn->click();
        f.runClose();
        return int(QDialog::Rejected);
    });
    control.MaintainBtn->click();
    EXPECT_EQ(typed, "Outboard motor");
}

TEST_F(AssetRegisterForm, AnEditWritesTheSettingsAndTheValueOnlyBeforeTheFirstDepreciation)
{
    asset("1-700-1-1", "Lathe", {2016, 6, 15}, 1000, 1000);
    asset("1-700-2-1", "Van", {2015, 5, 1}, 20000, 16000);
    // This single row is what locks the van's value box later on; the lathe has none, so its value
    // can be typed.
    depreciated("1-700-2-1", {2015, 4, 1}, 4000, 16000);
    open();
    EXPECT_FALSE(form->SaveBtn->isEnabled());
    form->EditBtnClick();
    EXPECT_TRUE(form->AssetGroup->isEnabled());
    EXPECT_TRUE(form->ValueEdit->isEnabled());
    // During an edit the ways out and the schedule are shut, leaving Save or Cancel to end it.
    EXPECT_FALSE(form->ExitBtn->isEnabled());
    EXPECT_FALSE(form->ScheduleGroup->isEnabled());
    EXPECT_FALSE(form->runClose()) << "closing is refused while editing";
    form->DescEdit->setText("Metal lathe");
    form->DimValueRadio->setChecked(true);
    form->RateEdit->setText("12.5");
    form->ValueEdit->setText("950");
    form->DomesticEdit->setText("10");
    // The lathe has no code yet, so the click ticks the box, and that brings up the code box.
    form->InvCheck->click();
    EXPECT_TRUE(form->InvEdit->isVisibleTo(form.get()));
    form->InvEdit->setText("LATHE-2");
    form->SaveBtnClick();
    EXPECT_FALSE(form->isEditing());
    EXPECT_EQ(count("DEPITEM", "SRCHCODE = '1-700-1-1' AND ITEMDESC = 'Metal lathe' AND DEPMETHOD = 'DV' AND "
                               "DEP_RATE = 12.5 AND CUR_VALUE = 950 AND DOM_PER = 10 AND MATCODE = 'LATHE-2'"),
              1);
    // The box shows the rate in two decimals after the save, not the text that was typed.
    EXPECT_EQ(form->RateEdit->text(), "12.50");

    // Unticking the link keeps the stored code; a box that holds no number fails the save.
    form->EditBtnClick();
    form->InvCheck->click();
    form->RateEdit->setText("1..2");
    // Cleared so that the comparison sees just the messages of this save.
    dialogs.clear();
    form->SaveBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Save did not succeed.  Are all fields correct?"});
    // A failed save leaves the edit open with what was typed, so the rate can be corrected and
    // saved again.
    EXPECT_TRUE(form->isEditing());
    form->RateEdit->setText("15");
    form->SaveBtnClick();
    EXPECT_EQ(count("DEPITEM", "SRCHCODE = '1-700-1-1' AND DEP_RATE = 15 AND MATCODE = 'LATHE-2'"), 1);

    // A depreciated asset's value is not typed over.
    form->Navigator->next();
    form->EditBtnClick();
    EXPECT_FALSE(form->ValueEdit->isEnabled());
    form->CancelBtnClick();
    EXPECT_TRUE(form->runClose());
}

TEST_F(AssetRegisterForm, SoldByPickingTheSaleLine)
{
    struct Case {
        const char* name;
        double price, value;
        bool depreciatedOnce;
        double domestic, amount, gst;
        QString stored;  // DISPOSED|DIS_PRICE|GLDISPOSAL
    };
    // The gain is the amount less GST, less the current value, and then the business share of
    // that. 1150 - 150 - 800 = 200; with 25 percent private, 150 remains. 600 - 800 gives a loss
    // of 200, and 920 - 120 - 800 gives nothing. Without a depreciation row the purchase price
    // stands in for the value: 1000 - 1000 = 0, although the value is 800.
    const Case cases[] = {
        {"GST taken out, a gain", 1000, 800, true, 0, 1150, 150, "1|1000.00|200.00"},
        {"a private share", 1000, 800, true, 25, 1150, 150, "1|1000.00|150.00"},
        {"a loss", 1000, 800, true, 0, 600, 0, "1|600.00|-200.00"},
        {"at the current value", 1000, 800, true, 0, 920, 120, "1|800.00|0.00"},
        {"never depreciated: the price counts", 1000, 800, false, 0, 1150, 150, "1|1000.00|0.00"},
    };
    for (const Case& c : cases) {
        // Each case starts the fixture afresh, so the same asset and sale keys can be used again.
        // The register is closed first because it and its table still use the old connection.
        close();
        makeFolder();
        SetUp();
        asset("1-700-1-1", "Lathe", {2014, 6, 15}, c.price, c.value, {{"DOM_PER", c.domestic}});
        // The row's amount is what the asset has lost so far, here 1000 - 800 = 200. Its presence
        // decides whether the value or the price is the base of the gain.
        if (c.depreciatedOnce)
            depreciated("1-700-1-1", {2015, 4, 1}, c.price - c.value, c.value);
        // An earlier sale that heads the list by date. If the pick took the first row and not the
        // chosen one, the stored price and date would be wrong.
        saleLine("1-450-9-1", 50, 0, {2016, 8, 1});
        saleLine("1-450-10-1", c.amount, c.gst);
        open();
        form->EditBtnClick();
        pickSale("1-450-10-1");
        EXPECT_TRUE(form->bDisChanged) << c.name;
        EXPECT_TRUE(form->DisPriceLabel->isVisibleTo(form.get())) << c.name;
        EXPECT_EQ(form->DisDateLabel->text(), sys::shortDateText({2016, 9, 30})) << c.name;
        form->SaveBtnClick();
        // The date expected is that of the sale line, not the day of the save.
        EXPECT_EQ(disposal("1-700-1-1"), c.stored + "|2016-09-30") << c.name;
        EXPECT_TRUE(form->DisposedCheck->isChecked()) << c.name;
    }

    // Editing only the description keeps the sale; unticking returns the asset to the register
    // (the sale date stays on record); a cancelled pick leaves the box unticked.
    form->EditBtnClick();
    form->DescEdit->setText("Old lathe");
    form->SaveBtnClick();
    EXPECT_EQ(disposal("1-700-1-1"), "1|1000.00|0.00|2016-09-30");
    form->EditBtnClick();
    // This click unticks the box, which clears the price and the gain on saving without opening
    // the sale list.
    form->DisposedCheck->click();
    EXPECT_FALSE(form->DisPriceLabel->isVisibleTo(form.get()));
    form->SaveBtnClick();
    EXPECT_EQ(disposal("1-700-1-1"), "0|0.00|0.00|2016-09-30");
    form->EditBtnClick();
    pickSale({});
    EXPECT_FALSE(form->DisposedCheck->isChecked());
    form->SaveBtnClick();
    EXPECT_EQ(disposal("1-700-1-1"), "0|0.00|0.00|2016-09-30");
}

TEST_F(AssetRegisterForm, TheSaleListShowsTheAssetSalesAccountOnly)
{
    // The later sale is added first, and its key also sorts first as text ("10" before "9"), so
    // the August line can head the list only if it is ordered by date.
    saleLine("1-450-10-1", 1150, 150, {2016, 9, 30});
    saleLine("1-450-9-1", 50, 0, {2016, 8, 1});
    // This row and the next must stay off the list: one is on account 400, the other belongs to
    // company 2.
    insert("CBACTTR", {{"COYCODE", "1"}, {"SRCHCODE", "1-400-1-1"}, {"ACCTCODE", "400"}, {"TRANDATE", QDate(2016, 8, 1)},
                       {"AMOUNT", 5.0}});
    insert("CBACTTR", {{"COYCODE", "2"}, {"SRCHCODE", "2-450-1-1"}, {"ACCTCODE", "450"}, {"TRANDATE", QDate(2016, 8, 1)},
                       {"AMOUNT", 5.0}});
    TGetTransForm list;
    list.iCoyCode = 1;
    list.sAcctCode = "450";
    list.runShow();
    EXPECT_EQ(list.windowTitle(), "Transactions list of asset sales for :  Harbour Marine");
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.codeAt(0), "1-450-9-1") << "by date";
    list.moveTo(1);
    list.SelectButtonClick();
    EXPECT_EQ(list.result(), QDialog::Accepted);
    EXPECT_EQ(list.sSrchCode, "1-450-10-1");

    // A line removed elsewhere while the list was open records no sale.
    asset("1-700-1-1", "Lathe", {2014, 6, 15}, 1000, 1000);
    open();
    form->EditBtnClick();
    // Replaces the handler to accept the first line and then delete every transaction before the
    // register gets the answer. The register therefore finds no line for the chosen key, and must
    // treat the asset as unsold despite the accepted result.
    onSaleList = [this](TGetTransForm& l) {
        l.runShow();
        l.SelectButtonClick();
        connection->exec("DELETE FROM CBACTTR");
        return l.result();
    };
    form->DisposedCheck->click();
    EXPECT_FALSE(form->bDisChanged);
    EXPECT_EQ(form->DisPriceLabel->text(), "0.00");
    EXPECT_EQ(form->DisDateLabel->text(), "");
    form->SaveBtnClick();
    EXPECT_EQ(scalar("SELECT DISPOSED FROM DEPITEM").toInt(), 0);
}

TEST_F(AssetRegisterForm, DeletingAnAssetTakesItsRowsAndLeavesTheSaleLine)
{
    asset("1-700-1-1", "Lathe", {2014, 6, 15}, 1000, 600);
    asset("1-700-2-1", "Van", {2014, 6, 15}, 1000, 600);
    // Both assets get two depreciation rows, so a delete that took too much would show in the
    // van's count.
    for (const QString key : {"1-700-1-1", "1-700-2-1"}) {
        depreciated(key, {2014, 4, 1}, 200, 800);
        depreciated(key, {2015, 4, 1}, 200, 600);
    }
    saleLine("1-450-10-1", 1150, 150);
    open();
    // The first attempt is declined and must change nothing; the second is confirmed.
    dialogs.answer(ui::Answer::No);
    form->DeleteBtnClick();
    EXPECT_EQ(count("DEPITEM"), 2);
    dialogs.clear();
    form->DeleteBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Confirm you wish to delete this asset."});
    EXPECT_EQ(count("DEPITEM"), 1);
    EXPECT_EQ(count("DEPDETAILS", "SRCHCODE = '1-700-1-1'"), 0);
    EXPECT_EQ(count("DEPDETAILS", "SRCHCODE = '1-700-2-1'"), 2);
    // The sale line is a ledger transaction and not part of the asset, so it outlives the delete.
    EXPECT_EQ(count("CBACTTR"), 1);
    // With the lathe gone the register moves on to the van and loads its schedule.
    EXPECT_EQ(form->DescEdit->text(), "Van");
    EXPECT_EQ(form->ScheduleGrid->rowCount(), 2);

    // A delete that fails half-way removes nothing.
    connection->exec("DROP TABLE DEPDETAILS");
    form->DeleteBtnClick();
    EXPECT_EQ(count("DEPITEM"), 1);
    EXPECT_EQ(form->DescEdit->text(), "Van");
}

TEST_F(AssetRegisterForm, AnAssetOfAnEarlierYearEnteredFromTheRegister)
{
    asset("1-700-1-1", "Lathe", {2016, 6, 15}, 1000, 1000);
    // Cheque 5001 is taken in the ledger, to be refused below; DRILL is the one material the code
    // lookup can find.
    insert("CBCHHDR", {{"COYCODE", "1"}, {"CHEQUENO", "5001"}});
    insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "DRILL"}, {"MATDESC", "Pillar drill"}});
    open();
    // Answers for the material list without showing it: the caller reads the flag and the code
    // from the form's fields.
    dialogs.onForm<stock::TListMatCodesForm>([](stock::TListMatCodesForm& list) {
        list.bSelected = true;
        list.CodeHolder = "DRILL";
        return int(QDialog::Accepted);
    });
    dialogs.onForm<TNewAssetForm>([&](TNewAssetForm& entry) {
        entry.runShow();
        EXPECT_EQ(entry.windowTitle(), "Entering assets for  Harbour Marine where no transaction record exists.");
        EXPECT_EQ(entry.AssetGroup->title(),
                  "Entering an asset purchased prior to:  " + sys::shortDateText({2016, 4, 1}) + ".");
        // Counts back 364 days from the start of the year. The leap day of 2016 lies in between,
        // so this is 3 April 2015 and not the 1st.
        EXPECT_EQ(entry.PurchaseDate->date(), QDate(2016, 4, 1).addDays(-364));
        EXPECT_EQ(entry.PriceEdit->text(), "0.00");
        EXPECT_TRUE(entry.StraightLineRadio->isChecked());
        EXPECT_FALSE(entry.InvEdit->isVisibleTo(&entry));

        // A cheque of the company's ledger cannot name the asset.
        entry.ChequeEdit->setText("5001");
        EXPECT_EQ(entry.ChequeLabel->text(), "This cheque exists in the ledger.");
        EXPECT_FALSE(entry.SaveBtn->isEnabled());
        entry.ChequeEdit->setText("");
        EXPECT_TRUE(entry.SaveBtn->isEnabled());

        // The price box on leaving; then the save's checks one by one.
        dialogs.clear();
        // Each step mends one fault and runs into the next, so every save gives a single message
        // and the order of the checks is fixed by the list below. 1 April 2016 is refused because
        // the date must lie before the year's first day. The first message comes from leaving the
        // price box, the other four from the saves.
        entry.PriceEdit->setText("-4");
        entry.PriceEditExit();
        entry.SaveBtnClick();
        entry.ChequeEdit->setText("7001");
        entry.PurchaseDate->setDate({2016, 4, 1});
        entry.SaveBtnClick();
        entry.PurchaseDate->setDate({2013, 6, 10});
        entry.SaveBtnClick();
        entry.PriceEdit->setText("1000");
        entry.SaveBtnClick();
        EXPECT_EQ(dialogs.texts(), (QStringList{"You must enter a price greater than zero.",
                                                "You must enter a unique cheque/transaction number.",
                                                "The purchase date must be before  " + sys::shortDateText({2016, 4, 1}) + ".",
                                                "Please enter a purchase price.",
                                                "Asset must have a depreciation rate."}));
        entry.DescEdit->setText("Pillar drill");
        entry.RateEdit->setText("20");
        entry.InvCheck->click();
        // One letter short of the code, so the lookup finds nothing until the list supplies DRILL.
        entry.InvEdit->setText("DRIL");
        EXPECT_EQ(entry.InvDescLabel->text(), "Code not found.");
        entry.InvListBtnClick();
        EXPECT_EQ(entry.InvEdit->text(), "DRILL");
        EXPECT_EQ(entry.InvDescLabel->text(), "Pillar drill");
        EXPECT_EQ(entry.DescEdit->text(), "Pillar drill") << "the list returning keeps what was typed";
        EXPECT_EQ(entry.RateEdit->text(), "20");
        dialogs.clear();
        entry.SaveBtnClick();
        EXPECT_EQ(dialogs.texts(), QStringList{"Asset depreciation schedule generated."});
        return entry.result();
    });
    form->NewBtnClick();
    EXPECT_EQ(form->DescEdit->text(), "Pillar drill") << "the register shows the new asset";
    // 20 percent of 1000 is 200 a year. Bought in June 2013, the asset gets 10 of 12 months in its
    // first year, 166.67, then 200 in each of the next two: 1000 - 566.67 = 433.33, in three rows
    // up to March 2016.
    EXPECT_EQ(form->ValueEdit->text(), "433.33");
    EXPECT_EQ(form->ScheduleGrid->rowCount(), 3);
    // The asset's key is built with the typed cheque number, 7001, which is why that number must
    // be unique.
    EXPECT_EQ(count("DEPITEM", "SRCHCODE = '1-700-7001-1' AND MATCODE = 'DRILL'"), 1);
}

TEST_F(AssetRegisterForm, WithoutAControlRecordAnEarlierAssetCannotBeSaved)
{
    // Without this record Save stays disabled even for an unused cheque number, and the title
    // names no date.
    connection->exec("DELETE FROM CBDEPCNTR");
    TNewAssetForm entry;
    entry.iCoyCode = 1;
    entry.runShow();
    EXPECT_FALSE(entry.SaveBtn->isEnabled());
    entry.ChequeEdit->setText("7001");
    EXPECT_FALSE(entry.SaveBtn->isEnabled());
    EXPECT_EQ(entry.AssetGroup->title(), "  Asset purchased prior to current year  ");
}

TEST_F(AssetRegisterForm, TheAssetListByPurchaseDate)
{
    // The keys run opposite to the purchase dates, so an order by key would not pass for one by
    // date.
    asset("1-700-1-1", "Lathe", {2016, 6, 15}, 1000, 1000);
    asset("1-700-2-1", "Van", {2015, 5, 1}, 20000, 16000);
    asset("1-700-3-1", "Pooled press", {2014, 5, 1}, 500, 500, {{"POOLED", 1}});
    asset("2-700-4-1", "Other company's", {2015, 5, 1}, 10, 10, {{"COYCODE", 2}});
    struct Case {
        int pooled;
        QString title;
        QStringList keys;
    };
    // With iPooled at 1 the pooled press is listed along with the others, not by itself; at 0 it
    // is left out.
    const Case cases[] = {
        {1, "All assets for :  Harbour Marine", {"1-700-3-1", "1-700-2-1", "1-700-1-1"}},
        {0, "Unpooled asset list for :  Harbour Marine", {"1-700-2-1", "1-700-1-1"}},
    };
    for (const Case& c : cases) {
        TAssetListForm list;
        list.iCoyCode = 1;
        list.iPooled = c.pooled;
        list.runShow();
        EXPECT_EQ(list.windowTitle(), c.title);
        QStringList keys;
        for (int row = 0; row < list.rowCount(); ++row)
            keys << list.codeAt(row);
        EXPECT_EQ(keys, c.keys);
        // The second row is chosen because the first could be returned without the cursor having
        // moved.
        list.moveTo(1);
        list.SelectButtonClick();
        EXPECT_EQ(list.sPoolCode, c.keys.at(1));
        list.runClose();
    }
}

// Shown as the program shows them, each screen opens within 1024 x 768.
TEST_F(AssetRegisterForm, TheScreensFit1024By768)
{
    // Long runs of the wide letter W stretch the boxes and labels, so a layout that grows with its
    // text would show up here.
    asset("1-700-1-1", QString(200, u'W'), {2016, 6, 15}, 1000, 1000, {{"MATCODE", QString(25, u'W')}});
    asset("1-700-2-1", "Van", {2015, 5, 1}, 20000, 16000,
          {{"DISPOSED", 1}, {"DIS_PRICE", 12000.0}, {"DIS_DATE", QDate(2016, 9, 30)}, {"GLDISPOSAL", -4000.0}});
    // Eleven years of rows, from 2005 to 2015, fill the schedule beyond what a short list would
    // need.
    for (int y = 2005; y < 2016; ++y)
        depreciated("1-700-2-1", {y, 4, 1}, 100, 16000);
    saleLine("1-450-10-1", 1150, 150);
    const auto check = [&](QWidget& w, const QString& name) {
        w.show();
        // Several rounds of events let the layout settle before anything is measured.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        testing_support::expectFrameFits(w, name);
        testing_support::expectNothingOverlaps(w, name);
        // The smallest size the layout asks for is checked too, as a window can be shown narrower
        // than its contents need.
        EXPECT_LE(w.minimumSizeHint().width(), 1024) << name.toStdString();
        testing_support::savePicture(w, "ZRC_SCREENSHOTS", name + ".png");
    };
    open();
    check(*form, "asset-register");
    form->Navigator->last();
    check(*form, "asset-register-disposed");
    form->EditBtnClick();
    check(*form, "asset-register-edit");
    // Tab follows the screen: the asset's boxes top to bottom, then the buttons under them.
    const QList<QWidget*> stops = testing_support::tabStops(form->DescEdit).mid(0, 9);
    EXPECT_EQ(stops, (QList<QWidget*>{form->DescEdit, form->StraightLineRadio, form->DimValueRadio, form->RateEdit,
                                      form->DomesticEdit, form->InvCheck, form->DisposedCheck, form->NewBtn,
                                      form->CancelBtn}));
    form->CancelBtnClick();
    form->hide();

    TNewAssetForm entry;
    entry.iCoyCode = 1;
    // Ticked so that the screen is measured with the material link in use.
    entry.InvCheck->setChecked(true);
    check(entry, "new-asset");
    TGetTransForm sales;
    sales.iCoyCode = 1;
    sales.sAcctCode = "450";
    check(sales, "asset-sales");
    TAssetListForm list;
    list.iCoyCode = 1;
    list.iPooled = 1;
    check(list, "asset-list");
}

} // namespace
} // namespace dep_maintain_tests
