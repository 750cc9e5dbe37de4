// Quick entry of job charges: the stock and plant tabs (lookups, pricing, saves and deletes).
#include "jobs/YUXQuickEntryForm.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "jobs/JobListForm.h"
#include "jobs/PlantListForm.h"
#include "jobs/QuickEntryWidgets.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Display.h"
#include "platform/system/Money.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "stock/StockItemList.h"
#include "stock/StockItems.h"
#include "stock/StockPricing.h"

namespace jobs {

using namespace quick_entry;

namespace {

// What a stock-tab box holds, exactly; 0 when it holds no number.
sys::Money boxMoney(const QLineEdit* box)
{
    // A box with unreadable text and a box holding zero give the same result here, so a caller
    // that must tell a blank box from a zero has to test the text itself.
    return sys::parseMoney(box->text()).value_or(sys::Money());
}

// Unreadable text counts as zero here too, so an isZero() test on the result stops "abc" as well
// as a typed 0.
sys::Quantity boxQuantity(const QLineEdit* box)
{
    return sys::parseQuantity(box->text()).value_or(sys::Quantity());
}

// The company's pricing rule, which prices stock charged to jobs as it prices invoice lines.
stock::StockPricing materialsPricing(db::Connection& connection, int coyCode)
{
    // The rule is built from the settings of the given company at each call, so the form keeps no
    // pricing object that could fall out of step with iCoyCode.
    return stock::StockPricing(company::companySettings(connection, coyCode));
}

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

// Builds the stock page: the grid on top, the row navigator below it and the entry panel at the
// bottom. The widgets belong to their Qt parents, so the raw pointers kept in the form's members
// need no delete. The signals are connected after the boxes and labels their handlers use have
// been created.
QWidget* TYUXQuickEntryForm::buildStockTab()
{
    auto* page = new QWidget(this);
    paintBackground(page, ui::HubColour);
    StockGrid = new ui::DataGrid(page);
    // The columns are a part of what the rows must supply: showStockRow() also reads UNITPRICE,
    // MARKUP, CALCTYPE and MATBILLED from the current row by name.
    StockGrid->setColumns({
        {.field = QStringLiteral("MATCODE"), .title = QStringLiteral("Code"), .width = 100},
        {.field = QStringLiteral("MATDESC"), .title = QStringLiteral("Description"), .width = 250, .minWidth = 150},
        {.field = QStringLiteral("MATDATE"), .title = QStringLiteral("Date"), .width = 85},
        {.field = QStringLiteral("MATUNITS"), .title = QStringLiteral("Qty."), .width = 60, .alignment = kRight, .decimals = 2},
        {.field = QStringLiteral("MATCOST"), .title = QStringLiteral("Cost"), .width = 70, .alignment = kRight, .decimals = 2},
        {.field = QStringLiteral("MATCHARGE"), .title = QStringLiteral("Charge"), .width = 70, .alignment = kRight, .decimals = 2},
        {.field = QStringLiteral("MATDISC"), .title = QStringLiteral("Discount"), .width = 70, .alignment = kRight, .decimals = 2},
    });
    StockGrid->setRowChanged([this](int) { showCurrentRow(); setButtons(); });

    StockPanel = new QGroupBox(QStringLiteral("   Maintain stock entries"), page);
    auto* active = new QGroupBox(QStringLiteral("  Active Entry  "), StockPanel);
    MatCodeEdit = new QLineEdit(active);
    ui::fitToColumn(MatCodeEdit, QStringLiteral("MATERIALS"), QStringLiteral("MATCODE"));
    MatPickBtn = new QPushButton(QStringLiteral("..."), active);
    MatDescLabel = new QLabel(active);
    RetailLabel = new QLabel(QStringLiteral("0.00"), active);
    BuyLabel = new QLabel(QStringLiteral("0.00"), active);
    TradeLabel = new QLabel(QStringLiteral("0.00"), active);
    MatDateEdit = ui::longDateEdit(active);
    DiscountEdit = new ui::NumberBox(active);
    auto* calc = CalcGroup = new QGroupBox(QStringLiteral(" Charge calculation   "), active);
    RetailRadio = new QRadioButton(QStringLiteral("Retail"), calc);
    BuyRadio = new QRadioButton(QStringLiteral("Buy"), calc);
    TradeRadio = new QRadioButton(QStringLiteral("Trade"), calc);
    ManualRadio = new QRadioButton(QStringLiteral("Manual"), calc);
    calcGroup_ = new QButtonGroup(this);
    auto* calcLayout = new QHBoxLayout(calc);
    // The ids follow the order of this list: Retail 0, Buy 1, Trade 2, Manual 3. calcType(),
    // showStockRow() and setUnitPriceByType() depend on these numbers, so a new or moved button
    // needs a change in all three.
    int id = 0;
    for (QRadioButton* r : {RetailRadio, BuyRadio, TradeRadio, ManualRadio}) {
        calcGroup_->addButton(r, id++);
        calcLayout->addWidget(r);
    }
    RetailRadio->setChecked(true);
    UnitPriceEdit = new ui::NumberBox(active);
    MarkupEdit = new ui::NumberBox(active);
    QuantityEdit = new ui::NumberBox(active);
    MatChargeEdit = new ui::NumberBox(active);
    StockBilledStatus = new QLabel(active);
    // textChanged also fires when code sets the text, so a code from the pick list or from a grid
    // row gets the same lookup as a typed one. It does not fire when the new text equals the old.
    connect(MatCodeEdit, &QLineEdit::textChanged, this, [this] { matCodeChange(); });
    connect(MatPickBtn, &QPushButton::clicked, this, [this] { MatPickBtnClick(); });
    // idClicked comes from a user's click and not from setChecked(), so showStockRow() can select
    // a button without replacing the stored unit price.
    connect(calcGroup_, &QButtonGroup::idClicked, this, [this] { CalcTypeClick(); });
    // Of the number boxes, the quantity alone is connected here to the charge. The unit price,
    // markup and discount are read at the moment the charge is computed.
    connect(QuantityEdit, &QLineEdit::textChanged, this, [this] { QuantityEditChange(); });

    auto* g = new QGridLayout(active);
    g->addWidget(new QLabel(QStringLiteral("Stock code :"), active), 0, 0);
    g->addWidget(MatCodeEdit, 0, 1);
    g->addWidget(MatPickBtn, 0, 2);
    g->addWidget(MatDescLabel, 0, 3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Retail price :"), active), 1, 0);
    g->addWidget(RetailLabel, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Buy price :"), active), 1, 2);
    g->addWidget(BuyLabel, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Trade price :"), active), 1, 4);
    g->addWidget(TradeLabel, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Entry Date :"), active), 2, 0);
    g->addWidget(MatDateEdit, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Discount (%) :"), active), 2, 2);
    g->addWidget(DiscountEdit, 2, 3);
    g->addWidget(calc, 3, 0, 1, 6);
    UnitPriceTitle = new QLabel(QStringLiteral("Unit price :"), active);
    g->addWidget(UnitPriceTitle, 4, 0);
    g->addWidget(UnitPriceEdit, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Markup (%) :"), active), 4, 2);
    g->addWidget(MarkupEdit, 4, 3);
    g->addWidget(new QLabel(QStringLiteral("Quantity :"), active), 5, 0);
    g->addWidget(QuantityEdit, 5, 1);
    MatChargeTitle = new QLabel(QStringLiteral("Charge : "), active);
    g->addWidget(MatChargeTitle, 5, 2);
    g->addWidget(MatChargeEdit, 5, 3);
    g->addWidget(StockBilledStatus, 5, 5);
    auto* panelLayout = new QVBoxLayout(StockPanel);
    panelLayout->addWidget(active);

    auto* layout = new QVBoxLayout(page);
    // The stretch of 1 gives spare height to the grid, while the navigator and the panel keep
    // their own size.
    layout->addWidget(StockGrid, 1);
    layout->addLayout(rowNavigator(page, [this](int row) { moveToRow(row); }, [this] { return currentRow(); },
                                   [this] { return rowCount(); }));
    layout->addWidget(StockPanel);
    return page;
}

// Builds the plant page on the same plan as the stock page. There is no choice of price here: a
// change of plant code or units leads to computePlantCharge(), which works from the item's charge
// rate.
QWidget* TYUXQuickEntryForm::buildPlantTab()
{
    auto* page = new QWidget(this);
    paintBackground(page, ui::HubColour);
    PlantGrid = new ui::DataGrid(page);
    // As on the stock tab, the rows must hold more than is shown: showPlantRow() also reads
    // JOBCODE, UNITS, DESCR and BILLED.
    PlantGrid->setColumns({
        {.field = QStringLiteral("PLTCODE"), .title = QStringLiteral("Plant Code"), .width = 100},
        {.field = QStringLiteral("PLTDESC"), .title = QStringLiteral("Description"), .width = 300, .minWidth = 150},
        {.field = QStringLiteral("ENTRYDATE"), .title = QStringLiteral("Entry Date"), .width = 85},
        {.field = QStringLiteral("COSTAMT"), .title = QStringLiteral("Cost"), .width = 70, .alignment = kRight, .decimals = 2},
        {.field = QStringLiteral("CHARAMT"), .title = QStringLiteral("Charge"), .width = 70, .alignment = kRight, .decimals = 2},
    });
    PlantGrid->setRowChanged([this](int) { showCurrentRow(); setButtons(); });

    PlantPanel = new QGroupBox(QStringLiteral("  Maintain plant entries"), page);
    PltCodeEdit = new QLineEdit(PlantPanel);
    ui::fitToColumn(PltCodeEdit, QStringLiteral("YUXPLANT"), QStringLiteral("PLTCODE"));
    PltPickBtn = new QPushButton(QStringLiteral("..."), PlantPanel);
    PltDescLabel = new QLabel(PlantPanel);
    PltDateEdit = ui::longDateEdit(PlantPanel);
    PltActivityEdit = new ui::CodeBox(PlantPanel);
    PltActivityEdit->setMaxLength(5);
    PltActivityPickBtn = new QPushButton(QStringLiteral("..."), PlantPanel);
    PltActivityLabel = new QLabel(PlantPanel);
    PltDescEdit = new QLineEdit(PlantPanel);
    PltDescEdit->setMaxLength(250);
    PltUnitsEdit = new ui::NumberBox(PlantPanel);
    PltChargeEdit = new ui::NumberBox(PlantPanel);
    ChargeRateLabel = new QLabel(QStringLiteral("0.00"), PlantPanel);
    CostRateLabel = new QLabel(QStringLiteral("0.00"), PlantPanel);
    PlantBilledStatus = new QLabel(PlantPanel);
    connect(PltCodeEdit, &QLineEdit::textChanged, this, [this] { pltCodeChange(); });
    connect(PltActivityEdit, &QLineEdit::textChanged, this, [this] { pltActivityChange(); });
    connect(PltUnitsEdit, &QLineEdit::textChanged, this, [this] { PltUnitsEditChange(); });
    connect(PltPickBtn, &QPushButton::clicked, this, [this] { PltPickBtnClick(); });
    connect(PltActivityPickBtn, &QPushButton::clicked, this, [this] { PltActivityPickBtnClick(); });

    auto* g = new QGridLayout(PlantPanel);
    g->addWidget(new QLabel(QStringLiteral("Plant Code :"), PlantPanel), 0, 0);
    g->addWidget(PltCodeEdit, 0, 1);
    g->addWidget(PltPickBtn, 0, 2);
    g->addWidget(PltDescLabel, 0, 3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Entry Date :"), PlantPanel), 1, 0);
    g->addWidget(PltDateEdit, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Activity :"), PlantPanel), 2, 0);
    g->addWidget(PltActivityEdit, 2, 1);
    g->addWidget(PltActivityPickBtn, 2, 2);
    g->addWidget(PltActivityLabel, 2, 3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Description :"), PlantPanel), 3, 0);
    g->addWidget(PltDescEdit, 3, 1, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("No of units  :"), PlantPanel), 4, 0);
    g->addWidget(PltUnitsEdit, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Charge : "), PlantPanel), 4, 2);
    g->addWidget(PltChargeEdit, 4, 3);
    g->addWidget(new QLabel(QStringLiteral("Charge rate :"), PlantPanel), 5, 0);
    g->addWidget(ChargeRateLabel, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("Cost rate :"), PlantPanel), 5, 2);
    g->addWidget(CostRateLabel, 5, 3);
    g->addWidget(PlantBilledStatus, 5, 5);
    // Column 5 takes the spare width, so the short boxes on the left stay together and the labels
    // and the description that span into it get the room.
    g->setColumnStretch(5, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(PlantGrid, 1);
    layout->addLayout(rowNavigator(page, [this](int row) { moveToRow(row); }, [this] { return currentRow(); },
                                   [this] { return rowCount(); }));
    layout->addWidget(PlantPanel);
    return page;
}

// Turns the checked button into the one-letter code saved with an entry; showStockRow() does the
// reverse.
QString TYUXQuickEntryForm::calcType() const
{
    // The position in this list is the button id, so Trade with id 2 gives "T". With no button
    // checked, checkedId() is -1, which is outside the list, and the result falls back to "R".
    static const QStringList types{QStringLiteral("R"), QStringLiteral("B"), QStringLiteral("T"), QStringLiteral("M")};
    return types.value(calcGroup_->checkedId(), types.first());
}

// Loads the current grid row into the entry boxes. It does not set showing_ itself, and the change
// handlers that its setText() calls set off look at that flag and at bBrowsing to tell loading
// from typing.
void TYUXQuickEntryForm::showStockRow()
{
    // With no current row the billed flag must be reset as well, or it would still describe the
    // row shown before.
    if (StockGrid->currentRow() < 0) {
        clearEntry(StockTab);
        bMatBilled = false;
        return;
    }
    const auto v = [this](const char* f) { return StockGrid->currentValue(QString::fromLatin1(f)); };
    // The code goes in first because it runs matCodeChange(), which outside browsing puts the
    // item's present price in the unit price box and may recompute the charge. The stored charge
    // and price written below then replace those values.
    MatCodeEdit->setText(v("MATCODE").toString().trimmed());
    MatDateEdit->setDate(dateOf(v("MATDATE")));
    DiscountEdit->setText(sys::fixedText(v("MATDISC").toDouble(), 2));
    MatChargeEdit->setText(db::moneyValue(v("MATCHARGE"), QStringLiteral("MATCHARGE")).text());
    UnitPriceEdit->setText(db::moneyValue(v("UNITPRICE"), QStringLiteral("UNITPRICE")).text());
    MarkupEdit->setText(sys::fixedText(v("MARKUP").toDouble(), 2));
    QuantityEdit->setText(sys::fixedText(v("MATUNITS").toDouble(), 2));
    const QString type = v("CALCTYPE").toString().trimmed();
    // The list must stay in the same order as the one in calcType(). A blank or unknown code gives
    // index -1 and selects button 0, Retail.
    const int index = QStringList{QStringLiteral("R"), QStringLiteral("B"), QStringLiteral("T"), QStringLiteral("M")}.indexOf(type);
    calcGroup_->button(index < 0 ? 0 : index)->setChecked(true);
    bMatBilled = v("MATBILLED").toInt() != 0;
    StockBilledStatus->setText(bMatBilled ? QStringLiteral("Billed") : QStringLiteral("Not billed"));
}

// Looks up the item at each change of the code, thus also while it is being typed. It leaves
// behind the state the rest of the tab works with: matValid_, the three prices, and dMatCost,
// which saveStock() posts as the unit cost.
void TYUXQuickEntryForm::matCodeChange()
{
    const QString code = MatCodeEdit->text();
    // A blank code clears the description and the validity but not the prices. matValid_ being
    // false keeps CalcTypeClick() and saveStock() from using them.
    if (code.trimmed().isEmpty()) {
        MatDescLabel->clear();
        matValid_ = false;
        updateValid();
        return;
    }
    if (!hasConnection())
        return;
    // Everything about the previous item is reset before the query, so a code that is not found
    // cannot be saved or priced with the last item's figures.
    matValid_ = false;
    bHasPackage = false;
    bool inactive = false;
    bool package = false;
    retail_ = trade_ = sys::Money();
    buy_ = 0;
    try {
        db::Query q(connection());
        // The fixed order with LIMIT 1 makes the choice repeatable if a company has the same code
        // on more than one row.
        q.setSql(QStringLiteral("SELECT MATDESC, MATPRICE, MATBUY, MATCOST, MATACTIVE, SUBGROUP, MATCODE "
                                "FROM MATERIALS WHERE COYCODE = :coy AND MATCODE = :code ORDER BY %1 LIMIT 1").arg(db::identity()));
        q.bind(QStringLiteral("coy"), iCoyCode);
        q.bind(QStringLiteral("code"), code);
        q.open();
        if (!q.eof()) {
            matValid_ = true;
            MatDescLabel->setText(q.asString(QStringLiteral("MATDESC")));
            retail_ = q.asMoney(QStringLiteral("MATPRICE"));
            buy_ = q.asDouble(QStringLiteral("MATBUY"));
            // The column names mislead here: the trade price is read from MATCOST, while the cost
            // posted with an entry is worked out from MATBUY.
            trade_ = q.asMoney(QStringLiteral("MATCOST"));
            inactive = q.asInt(QStringLiteral("MATACTIVE")) == 0;
            package = q.asString(QStringLiteral("SUBGROUP")) == QLatin1String("PACKAGE");
        } else {
            MatDescLabel->setText(QStringLiteral("Code not found."));
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    RetailLabel->setText(retail_.text());
    BuyLabel->setText(sys::Money::fromDouble(buy_).text());
    TradeLabel->setText(trade_.text());
    // The buy price without GST, by the company's stock-price setting.
    dMatCost = materialsPricing(connection(), iCoyCode).withoutTax(sys::Money::fromDouble(buy_), stock::PriceBasis::Stock);
    // This must come after the prices are loaded. It does not test showing_, unlike the messages
    // below, so it can also run while a row is being loaded; showStockRow() writes the stored
    // price afterwards.
    if (matValid_ && !bBrowsing)
        setUnitPriceByType();
    // The messages are for a code entered while adding or editing, not for one that arrives with a
    // grid row. They leave matValid_ as it is, so they inform the user without making the code
    // invalid.
    if (matValid_ && !showing_ && !bBrowsing) {
        if (inactive) {
            ui::refuse(QStringLiteral("This item has been discontinued!"));
        }
        if (package) {
            // Components are the STKITEMS rows under this code with ITEMCOY set to PACKAGE. One
            // such row is enough to set bHasPackage; with none it stays false and the user is
            // told.
            const int parts = connection().scalar(QStringLiteral("SELECT COUNT(*) FROM STKITEMS WHERE COYCODE = ? "
                                                                 "AND STKCODE = ? AND ITEMCOY = ?"),
                                                  {iCoyCode, code.trimmed(), QStringLiteral("PACKAGE")}).toInt();
            bHasPackage = parts > 0;
            if (!bHasPackage) {
                ui::refuse(QStringLiteral("Stock item set as a package but has no components."));
            }
        }
    }
    updateValid();
}

// Puts the price that belongs to the checked button in the unit price box. Manual, and also no
// checked button, sets it to zero, ready for a typed price.
void TYUXQuickEntryForm::setUnitPriceByType()
{
    switch (calcGroup_->checkedId()) {
    case 0: UnitPriceEdit->setMoney(retail_); break;
    case 1: UnitPriceEdit->setMoney(sys::Money::fromDouble(buy_)); break;
    case 2: UnitPriceEdit->setMoney(trade_); break;
    default: UnitPriceEdit->setText(sys::Money().text()); break;
    }
    // An entry being edited already has a quantity, so its charge can follow the new price at
    // once. The zero tests matter: choosing Manual has just set the price to zero, and
    // computeStockCharge() would answer that with a warning before the user could type one.
    if (bEditing && !boxQuantity(QuantityEdit).isZero() && !boxMoney(UnitPriceEdit).isZero())
        computeStockCharge();
}

// While browsing, the price on show is the stored one and must stay. Without a valid item the
// loaded prices do not belong to the code in the box.
void TYUXQuickEntryForm::CalcTypeClick()
{
    if (!bBrowsing && !showing_ && matValid_)
        setUnitPriceByType();
}

void TYUXQuickEntryForm::QuantityEditChange()
{
    if (bBrowsing || showing_)
        return;
    // A blank or zero quantity is passed over without a message because it may be a number half
    // typed: "0.5" goes through "0" first. The charge keeps its earlier value until then, and
    // saveStock() tests the quantity again.
    if (QuantityEdit->text().trimmed().isEmpty() || boxQuantity(QuantityEdit).isZero())
        return;
    computeStockCharge();
}

// Works out the charge from the price, quantity, markup and discount in the boxes by the company's
// pricing rule. It overwrites whatever the charge box held, including an amount typed by hand.
void TYUXQuickEntryForm::computeStockCharge()
{
    const sys::Money price = boxMoney(UnitPriceEdit);
    // Blank, unreadable, zero and negative prices all end here, and the charge box is left as it
    // was.
    if (UnitPriceEdit->text().trimmed().isEmpty() || !price.isPositive()) {
        ui::showWarning(QStringLiteral("You must enter a unit price."));
        return;
    }
    // The basis starts as Stock and is replaced only when the item is found, so the calculation
    // can go on either way.
    stock::PriceBasis basis = stock::PriceBasis::Stock;
    try {
        if (const auto item = stock::findStockItem(connection(), iCoyCode, MatCodeEdit->text().trimmed()))
            basis = stock::basisOf(*item);
    } catch (const db::Error&) {
        // An item that cannot be read is priced on the stock basis, as one not found.
    }
    // A blank or unreadable markup or discount counts as 0 percent, so both boxes are optional.
    const sys::Money charge =
        stockCharge(materialsPricing(connection(), iCoyCode), price, basis, boxQuantity(QuantityEdit),
                    sys::parsePercent(MarkupEdit->text()).value_or(sys::Percent()),
                    sys::parsePercent(DiscountEdit->text()).value_or(sys::Percent()));
    // saveStock() reads the charge back from this box and does not compute it again, so the text
    // in the box at that moment is what is posted.
    MatChargeEdit->setText(charge.text());
}

// Checks the entry, then posts it as a new or changed ledger row. It returns true only when the
// posting went through. The checks do not stop at the first problem, so a bad code and a missing
// quantity are both reported in one attempt.
bool TYUXQuickEntryForm::saveStock()
{
    bool ok = true;
    if (!matValid_) {
        ui::showWarning(QStringLiteral("Must enter a valid Materials Code!"));
        ok = false;
    }
    // Blank is tested before zero so that each gets its own message. Unreadable text reads as zero
    // and gets the second one. A negative quantity passes both tests.
    if (QuantityEdit->text().trimmed().isEmpty()) {
        ui::showWarning(QStringLiteral("Must enter the number of units!"));
        ok = false;
    } else if (boxQuantity(QuantityEdit).isZero()) {
        ui::showWarning(QStringLiteral("Units cannot be zero!"));
        ok = false;
    }
    if (!ok || !cardFound_)
        return false;
    MaterialsEntry entry;
    entry.matCode = MatCodeEdit->text();
    entry.matDate = MatDateEdit->date();
    entry.units = boxQuantity(QuantityEdit);
    entry.discount = sys::parsePercent(DiscountEdit->text()).value_or(sys::Percent());
    entry.charge = boxMoney(MatChargeEdit);
    entry.unitPrice = boxMoney(UnitPriceEdit);
    entry.markup = sys::parsePercent(MarkupEdit->text()).value_or(sys::Percent());
    entry.calcType = calcType();
    // The unit cost has no box of its own. It is the value the last matCodeChange() left, so it
    // belongs to the code now in MatCodeEdit.
    entry.unitCost = dMatCost;
    try {
        // An id of 0 means a new entry. For an edit the id comes from the current grid row, so the
        // grid must still stand on the row whose values were loaded.
        postMaterialsEntry(connection(), card_, entry, bEditing ? currentEntryId() : 0);
        return true;
    } catch (const db::Error& e) {
        // The posting error is recognised by its text, so the posting code must raise this same
        // constant. Other database errors are reported to the caller just by the false result.
        if (e.message() == kInventoryNotUpdated) {
            ui::refuse(kInventoryNotUpdated);
        }
        return false;
    }
}

// Loads the current plant row into the boxes, under the same showing_ rule as showStockRow().
// Setting the code also brings in the item's present rates through pltCodeChange(), while the
// charge shown is the one stored with the row.
void TYUXQuickEntryForm::showPlantRow()
{
    if (PlantGrid->currentRow() < 0) {
        clearEntry(PlantTab);
        bPltBilled = false;
        return;
    }
    const auto v = [this](const char* f) { return PlantGrid->currentValue(QString::fromLatin1(f)); };
    PltCodeEdit->setText(v("PLTCODE").toString().trimmed());
    PltDateEdit->setDate(dateOf(v("ENTRYDATE")));
    PltActivityEdit->setText(v("JOBCODE").toString().trimmed());
    PltChargeEdit->setMoney(db::moneyValue(v("CHARAMT"), QStringLiteral("CHARAMT")));
    PltUnitsEdit->setText(sys::Quantity::fromDouble(v("UNITS").toDouble()).text(2));
    PltDescEdit->setText(v("DESCR").toString());
    bPltBilled = v("BILLED").toInt() != 0;
    PlantBilledStatus->setText(bPltBilled ? QStringLiteral("Billed") : QStringLiteral("Not billed"));
}

// Looks up the plant item at each change of the code. It sets chargeRate_, from which the charge
// is computed, and dPltCost, which savePlant() posts; the two labels show rounded copies.
void TYUXQuickEntryForm::pltCodeChange()
{
    const QString code = PltCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        PltDescLabel->clear();
        pltValid_ = false;
        updateValid();
        return;
    }
    if (!hasConnection())
        return;
    // The rates are reset with the validity, so an unknown code shows 0.00 and does not keep the
    // previous item's rates.
    pltValid_ = false;
    chargeRate_ = 0;
    dPltCost = 0;
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT PLTDESC, CHARGERATE, COSTRATE FROM YUXPLANT "
                                "WHERE COYCODE = :coy AND PLTCODE = :code ORDER BY %1 LIMIT 1").arg(db::identity()));
        q.bind(QStringLiteral("coy"), iCoyCode);
        q.bind(QStringLiteral("code"), code);
        q.open();
        if (!q.eof()) {
            pltValid_ = true;
            PltDescLabel->setText(q.asString(QStringLiteral("PLTDESC")));
            chargeRate_ = q.asDouble(QStringLiteral("CHARGERATE"));
            dPltCost = q.asDouble(QStringLiteral("COSTRATE"));
        } else {
            PltDescLabel->setText(QStringLiteral("Not found!"));
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    ChargeRateLabel->setText(sys::fixedText(chargeRate_, 2));
    CostRateLabel->setText(sys::fixedText(dPltCost, 2));
    // Units entered before the item was chosen are priced now. With no units yet,
    // computePlantCharge() returns without a message.
    if (!bBrowsing && !showing_)
        computePlantCharge();
    updateValid();
}

// Sets pltActivityValid_, which savePlant() tests before anything else.
void TYUXQuickEntryForm::pltActivityChange()
{
    const QString code = PltActivityEdit->text().trimmed();
    // The activity is looked up only while adding. In other modes it counts as valid as it stands,
    // with no label, so savePlant() does not refuse an edited entry because of its activity.
    if (!bAdding) {
        PltActivityLabel->clear();
        pltActivityValid_ = true;
        updateValid();
        return;
    }
    if (code.isEmpty()) {
        PltActivityLabel->clear();
        pltActivityValid_ = false;
        updateValid();
        return;
    }
    const ActivityLookup activity = lookUpActivity(&connection(), iCoyCode, code);
    pltActivityValid_ = activity.found;
    PltActivityLabel->setText(activity.label);
    // The activity's name is passed on for the description only when the code was found, so a
    // half-typed code does not touch the description box.
    if (pltActivityValid_)
        fillDescription(PltDescEdit, activity.name);
    updateValid();
}

void TYUXQuickEntryForm::PltUnitsEditChange()
{
    if (bBrowsing || showing_)
        return;
    // quantity() gives no value for text that is not a number. That case, a blank box and a zero
    // all leave the charge as it was while the user is typing.
    const std::optional<sys::Quantity> units = PltUnitsEdit->quantity();
    if (PltUnitsEdit->text().trimmed().isEmpty() || !units || units->isZero())
        return;
    computePlantCharge();
}

// Called both when the units change and when the plant item changes. The second route does not
// check the units first, so the test is made here again. An item without a positive rate brings a
// warning and leaves the charge box alone.
void TYUXQuickEntryForm::computePlantCharge()
{
    const std::optional<sys::Quantity> units = PltUnitsEdit->quantity();
    if (PltUnitsEdit->text().trimmed().isEmpty() || !units || units->isZero())
        return;
    // The plant item's own rate, never the label's rounded (and localised) text of it.
    if (chargeRate_ > 0)
        PltChargeEdit->setMoney(amountAtRate(*units, chargeRate_));
    else
        ui::showWarning(QStringLiteral("Plant items must have a charge rate."));
}

// An invalid activity ends the save at once, while a bad plant item and bad units are reported
// together.
bool TYUXQuickEntryForm::savePlant()
{
    if (!pltActivityValid_) {
        ui::refuse(QStringLiteral("Please enter a valid job activity code!"));
        return false;
    }
    bool ok = true;
    if (!pltValid_) {
        ui::showWarning(QStringLiteral("Must enter a valid plant item!"));
        ok = false;
    }
    const std::optional<sys::Quantity> units = PltUnitsEdit->quantity();
    const std::optional<sys::Money> charge = PltChargeEdit->money();
    if (PltUnitsEdit->text().trimmed().isEmpty()) {
        ui::showWarning(QStringLiteral("Must enter the number of units!"));
        ok = false;
    } else if (!units || units->isZero()) {
        ui::showWarning(QStringLiteral("Units cannot be zero!"));
        ok = false;
    }
    // This line and the units test above are what allow units and charge to be dereferenced below:
    // missing units have already cleared ok, and a charge that is not a number returns here.
    if (!ok || !cardFound_ || !charge)
        return false;
    PlantEntry entry;
    entry.pltCode = PltCodeEdit->text();
    entry.jobCode = PltActivityEdit->text();
    entry.entryDate = PltDateEdit->date();
    entry.descr = PltDescEdit->text();
    entry.units = *units;
    entry.charge = *charge;
    // Like the unit cost of a stock entry, this comes from the last code lookup and not from a
    // box, and it is the unrounded rate.
    entry.costRate = dPltCost;
    try {
        // Again 0 adds a new entry and the current row's id changes an existing one. A database
        // error becomes a false result, with no message from here.
        postPlantEntry(connection(), card_, entry, bEditing ? currentEntryId() : 0);
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

// The list can be opened while browsing, but then just for viewing: its select button is disabled
// and the result is ignored. A picked code goes into the box, whose change signal runs the lookup
// in pltCodeChange().
void TYUXQuickEntryForm::PltPickBtnClick()
{
    TPlantListForm list(this);
    list.iCoyCode = iCoyCode;
    list.SelectButton->setEnabled(!bBrowsing);
    if (ui::showModal(list) == QDialog::Accepted && !bBrowsing)
        PltCodeEdit->setText(list.CodeHolder);
}

// Works like the plant pick, except that the browsing state is passed to pickStockItem() as
// whether a choice is allowed. The chosen code reaches the prices through matCodeChange().
void TYUXQuickEntryForm::MatPickBtnClick()
{
    if (!hasConnection())
        return;
    try {
        const stock::StockPick pick = stock::pickStockItem(this, connection(), iCoyCode, !bBrowsing);
        if (pick.selected && !bBrowsing)
            MatCodeEdit->setText(pick.code);
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

// Activities are picked from the job list, and the chosen code is checked by pltActivityChange()
// as if it had been typed.
void TYUXQuickEntryForm::PltActivityPickBtnClick()
{
    TJobListForm list(this);
    list.iCoyCode = iCoyCode;
    list.SelectButton->setEnabled(!bBrowsing);
    if (ui::showModal(list) == QDialog::Accepted && !bBrowsing)
        PltActivityEdit->setText(list.CodeHolder);
}

} // namespace jobs
