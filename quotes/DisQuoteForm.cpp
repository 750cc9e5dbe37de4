// The materials line editor of a job estimate.
#include "quotes/DisQuoteForm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "company/CompanySettings.h"
#include "quotes/JobEstimates.h"
#include "stock/StockItemList.h"

namespace quotes {


namespace {

// Edits one material line and works out its charge and cost as the user types. A change of stock
// code looks up the item, shows its prices and runs CalcGroupClick, which puts the chosen price in
// the unit price box and, once units are entered, calls computeCharge. Changes to units or markup
// lead to computeCharge as well, while loading_ suspends it as the program itself fills the boxes.
// bValidCode, set by the lookup, decides whether a line may be saved. A successful save empties
// and locks the input panel until AnotherBtnClick opens it again.
const QString kEmptyAmount = QStringLiteral("00.00");
// The place of a letter is the value of its Calculation, and the letter is what CALCTYPE stores.
// Trade is 2, so the line is saved with T, and T is found at place 2 when the line is loaded. The
// string and the enum must keep the same order.
const QString kCalcTypes = QStringLiteral("RBTM");

// What a box holds, exactly; nullopt when it holds no number.
std::optional<sys::Money> moneyIn(const QLineEdit* box)
{
    return sys::parseMoney(box->text());
}

// Blank, unreadable and zero all count as no value, so a box still showing its starting zeros does
// not set off a calculation.
bool hasValue(const QLineEdit* box)
{
    const auto value = sys::parseQuantity(box->text());
    return !box->text().trimmed().isEmpty() && value && !value->isZero();
}

} // namespace

TDisQuoteForm::TDisQuoteForm(QWidget* parent)
    : EstimateLineEditor(parent, QStringLiteral("DisQuoteForm"), ui::WheatColour)
{
    InputPanel = new QWidget(this);
    MatCodeEdit = new ui::CodeBox(InputPanel);
    ui::fitToColumn(MatCodeEdit, QStringLiteral("MATERIALS"), QStringLiteral("MATCODE"));
    MatCodeEdit->setMaximumWidth(200);
    MatPickBtn = new QToolButton(InputPanel);
    MatPickBtn->setText(QStringLiteral("..."));
    MatDescLabel = new QLabel(InputPanel);
    RetailLabel = new QLabel(QStringLiteral("0.00"), InputPanel);
    BuyLabel = new QLabel(QStringLiteral("0.00"), InputPanel);
    TradeLabel = new QLabel(QStringLiteral("0.00"), InputPanel);

    CalcGroup = new QGroupBox(QStringLiteral(" Charge calculation (incl G.S.T.)   "), InputPanel);
    CalcButtons = new QButtonGroup(this);
    auto* calcRow = new QHBoxLayout(CalcGroup);
    const QStringList calcCaptions = {QStringLiteral("Retail"), QStringLiteral("Buy"), QStringLiteral("Trade"),
                                      QStringLiteral("Manual")};
    // The button id is the loop index, so the captions must stand in the order of Calculation: the
    // third, Trade, gets id 2.
    for (int i = 0; i < calcCaptions.size(); ++i) {
        auto* radio = new QRadioButton(calcCaptions[i], CalcGroup);
        CalcButtons->addButton(radio, i);
        calcRow->addWidget(radio);
    }
    CalcButtons->button(Retail)->setChecked(true);

    UnitPriceEdit = new ui::NumberBox(InputPanel);
    DiscountEdit = new ui::NumberBox(InputPanel);
    MarkupEdit = new ui::NumberBox(InputPanel);
    UnitsEdit = new ui::NumberBox(InputPanel);
    ChargeEdit = new ui::NumberBox(InputPanel);
    for (ui::NumberBox* box : {UnitPriceEdit, DiscountEdit, MarkupEdit, UnitsEdit, ChargeEdit}) {
        box->setText(kEmptyAmount);
        box->setMaximumWidth(110);
        box->setAlignment(Qt::AlignRight);
    }

    auto* grid = new QGridLayout(InputPanel);
    grid->addWidget(new QLabel(QStringLiteral("Stock code :"), InputPanel), 0, 0);
    grid->addWidget(MatCodeEdit, 0, 1);
    grid->addWidget(MatPickBtn, 0, 2);
    grid->addWidget(MatDescLabel, 0, 3, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Retail price :"), InputPanel), 1, 0);
    grid->addWidget(RetailLabel, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Buy price :"), InputPanel), 1, 3);
    grid->addWidget(BuyLabel, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Trade price :"), InputPanel), 2, 0);
    grid->addWidget(TradeLabel, 2, 1);
    grid->addWidget(CalcGroup, 3, 0, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("Unit price :"), InputPanel), 4, 0);
    grid->addWidget(UnitPriceEdit, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Discount (%) :"), InputPanel), 4, 3);
    grid->addWidget(DiscountEdit, 4, 4);
    grid->addWidget(new QLabel(QStringLiteral("Markup (%) :"), InputPanel), 5, 0);
    grid->addWidget(MarkupEdit, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("No of units  :"), InputPanel), 5, 3);
    grid->addWidget(UnitsEdit, 5, 4);
    grid->addWidget(new QLabel(QStringLiteral("Total (minus G.S.T.) :"), InputPanel), 6, 3);
    grid->addWidget(ChargeEdit, 6, 4);
    grid->setColumnStretch(5, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(InputPanel);
    layout->addLayout(buttonRow());
    resize(620, 330);

    // Connected last, so the starting texts set above ran no handler. Unit price, discount and
    // charge have no handler of their own: a charge typed by hand stays until a change elsewhere
    // leads to computeCharge, which overwrites it.
    connect(MatCodeEdit, &QLineEdit::textChanged, this, [this] { MatCodeEditChange(); });
    connect(MatPickBtn, &QToolButton::clicked, this, [this] { MatPickBtnClick(); });
    connect(CalcButtons, &QButtonGroup::idClicked, this, [this] { CalcGroupClick(); });
    connect(UnitsEdit, &QLineEdit::textChanged, this, [this] { UnitsEditChange(); });
    connect(MarkupEdit, &QLineEdit::textChanged, this, [this] { MarkupEditChange(); });
}

void TDisQuoteForm::initialise()
{
    // Reset first, so that without a connection the rule of an earlier company does not linger.
    pricing = {};
    if (hasConnection())
        pricing = stock::StockPricing(company::companySettings(connection(), iCoyCode));
    bRunning = true;
    if (bEditing)
        loadLine();
    else
        clearEntry();
    updateButtons();
}

void TDisQuoteForm::updateButtons()
{
    setButtons(bValidCode);
}

TDisQuoteForm::Calculation TDisQuoteForm::calculation() const
{
    // The group answers -1 when no button is checked, and that counts as Retail.
    const int id = CalcButtons->checkedId();
    return id < 0 ? Retail : Calculation(id);
}

void TDisQuoteForm::setCalculation(Calculation calculation)
{
    // Checking a button from code does not emit idClicked, so the click handler has to be called
    // by hand for the price to follow.
    CalcButtons->button(calculation)->setChecked(true);
    CalcGroupClick();
}

void TDisQuoteForm::clearEntry()
{
    loading_ = true;
    MatCodeEdit->clear();
    MatDescLabel->clear();
    CalcButtons->button(Retail)->setChecked(true);
    for (ui::NumberBox* box : {MarkupEdit, UnitPriceEdit, UnitsEdit, DiscountEdit, ChargeEdit})
        box->setText(kEmptyAmount);
    loading_ = false;
    // Needed although clearing the code box normally does it: a box that was already empty emits
    // no textChanged, and MatCodeEditChange then does not run.
    bValidCode = false;
    dMatCost = {};
    if (InputPanel->isEnabled())
        MatCodeEdit->setFocus();
}

void TDisQuoteForm::MatCodeEditChange()
{
    const QString code = MatCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        MatDescLabel->clear();
        bValidCode = false;
        updateButtons();
        return;
    }
    std::optional<stock::StockItem> found;
    if (hasConnection()) {
        found = stock::findStockItem(connection(), iCoyCode, code);
        // Only the stock code itself names an item here; a bar code would be saved as the code.
        if (found && found->matCode != code)
            found.reset();
    }
    if (!found) {
        bValidCode = false;
        MatDescLabel->setText(QStringLiteral("Not found!"));
        for (QLabel* label : {RetailLabel, BuyLabel, TradeLabel})
            label->setText(QStringLiteral("0.00"));
    } else {
        bValidCode = true;
        item_ = found;
        MatDescLabel->setText(found->desc);
        RetailLabel->setText(found->retail.text());
        BuyLabel->setText(sys::Money::fromDouble(found->buy).text());
        TradeLabel->setText(found->trade.text());
        UnitPriceEdit->setText(found->retail.text());
    }
    // Applies the current price choice, so the retail price just put in the box gives way to the
    // buy or trade price when one of those is chosen.
    CalcGroupClick();
    updateButtons();
    // Said last, when the boxes and buttons already match the item. It is a notice only:
    // bValidCode stays true, so a discontinued item can still be saved.
    if (found && !found->active) {
        ui::refuse(kItemDiscontinued);
    }
}

void TDisQuoteForm::MatPickBtnClick()
{
    if (!hasConnection())
        return;
    const stock::StockPick pick = stock::pickStockItem(this, connection(), iCoyCode, true);
    // Setting the text runs MatCodeEditChange, which does the lookup and the pricing. Picking the
    // code already in the box changes no text, so a typed price survives.
    if (pick.selected)
        MatCodeEdit->setText(pick.code);
}

void TDisQuoteForm::CalcGroupClick()
{
    // Starts at zero and stays so for Manual, which therefore resets the unit price box for the
    // user to type in.
    sys::Money price;
    if (item_) {
        switch (calculation()) {
        case Retail:
            price = item_->retail;
            break;
        case Buy:
            price = sys::Money::fromDouble(item_->buy);
            break;
        case Trade:
            price = item_->trade;
            break;
        case Manual:
            break;
        }
    }
    UnitPriceEdit->setText(price.text());
    if (hasValue(UnitsEdit) && hasValue(UnitPriceEdit))
        computeCharge();
}

void TDisQuoteForm::UnitsEditChange()
{
    if (hasValue(UnitsEdit))
        computeCharge();
}

void TDisQuoteForm::MarkupEditChange()
{
    if (hasValue(MarkupEdit) && hasValue(UnitsEdit))
        computeCharge();
}

void TDisQuoteForm::computeCharge()
{
    if (loading_)
        return;
    const sys::Money price = moneyIn(UnitPriceEdit).value_or(sys::Money());
    if (price.isZero())
        return;
    if (price.isNegative()) {
        ui::showMessage(kEnterUnitPrice);
        dMatCost = {};
        return;
    }
    // Unreadable units, discount or markup count as zero while the user is still typing;
    // SaveBtnClick is stricter and refuses them.
    const sys::Quantity units = sys::parseQuantity(UnitsEdit->text()).value_or(sys::Quantity());
    const stock::PriceBasis basis = item_ ? stock::basisOf(*item_) : stock::PriceBasis::Stock;
    // Discount goes before markup. Both are percents of the same type, so the compiler would not
    // notice them swapped.
    const sys::Money charge =
        materialLineCharge(pricing, price, basis, units, sys::parsePercent(DiscountEdit->text()).value_or(sys::Percent()),
                           sys::parsePercent(MarkupEdit->text()).value_or(sys::Percent()));
    // The cost rests on the item's buy price, not on the unit price box, so choosing Trade or
    // typing a discount changes the charge and leaves the cost alone. Without an item the buy
    // price passed is zero.
    dMatCost = materialLineCost(pricing, units, item_ ? sys::Money::fromDouble(item_->buy) : sys::Money());
    ChargeEdit->setText(charge.text());
}

void TDisQuoteForm::loadLine()
{
    if (!hasConnection())
        return;
    db::Query q(connection());
    db::openRow(q, QStringLiteral("MATQUOTE"), iLineId);
    if (q.eof())
        return;
    // Every field is read into a local and the query closed before a box is touched, because
    // setting the code runs MatCodeEditChange, which queries the same connection and overwrites
    // the unit price.
    const QString code = q.asString(QStringLiteral("MATCODE"));
    const sys::Quantity units = q.asQuantity(QStringLiteral("MATQUAT"));
    const sys::Money charge = q.asMoney(QStringLiteral("MATCHAR"));
    const sys::Money unitPrice = q.asMoney(QStringLiteral("UNITPRICE"));
    const sys::Percent markup = q.asPercent(QStringLiteral("MARKUP"));
    const sys::Percent discount = q.asPercent(QStringLiteral("MATDISC"));
    // Only the first letter counts. B gives 1, Buy; a letter not in kCalcTypes gives -1, and the
    // checked button is then left as it is.
    const int calc = kCalcTypes.indexOf(q.asString(QStringLiteral("CALCTYPE")).left(1));
    const sys::Money cost = q.asMoney(QStringLiteral("MATCOST"));
    q.close();
    // The line as it was saved: nothing is priced again until the user changes something, so a
    // line opened and saved unchanged keeps its discount, its typed price and its charge.
    MatCodeEdit->setText(code);
    // Raised only after the code is set, so that the saved values below overwrite whatever the
    // lookup put in the boxes. From here on, the units and markup handlers still run but
    // computeCharge returns at once.
    loading_ = true;
    if (calc >= 0)
        CalcButtons->button(calc)->setChecked(true);
    UnitsEdit->setText(units.text());
    UnitPriceEdit->setText(unitPrice.text());
    MarkupEdit->setText(markup.text());
    DiscountEdit->setText(discount.text());
    ChargeEdit->setText(charge.text());
    loading_ = false;
    // Restored from the row, since setting the code may have led computeCharge to work out another
    // cost.
    dMatCost = cost;
}

void TDisQuoteForm::SaveBtnClick()
{
    if (!SaveBtn->isEnabled())
        return;
    // The code and the units are both checked before giving up, so the user hears of both problems
    // in one attempt, followed by a single save-failed message.
    bool failed = false;
    if (!bValidCode) {
        ui::showWarning(kMustEnterValidItem);
        failed = true;
    }
    const QString unitsText = UnitsEdit->text().trimmed();
    if (unitsText.isEmpty()) {
        ui::showWarning(kMustEnterCostAmount);
        failed = true;
    } else if (sys::parseQuantity(UnitsEdit->text()).value_or(sys::Quantity()).isZero()) {
        ui::showWarning(kAmountCannotBeZero);
        failed = true;
    }
    if (failed) {
        ui::showWarning(kSaveFailed);
        return;
    }

    try {
        const auto quantity = sys::parseQuantity(UnitsEdit->text());
        const auto charge = moneyIn(ChargeEdit);
        const auto unitPrice = moneyIn(UnitPriceEdit);
        const auto markup = sys::parsePercent(MarkupEdit->text());
        const auto discount = sys::parsePercent(DiscountEdit->text());
        // The five boxes are parsed again without fallback values. One that can't be read is
        // thrown as a BadValue error, so it takes the same way out as a failed write and the entry
        // stays on screen.
        if (!quantity || !charge || !unitPrice || !markup || !discount)
            throw db::Error(QStringLiteral("not a number"), db::ErrorKind::BadValue);
        MaterialLine line;
        line.matCode = MatCodeEdit->text();
        line.calcType = kCalcTypes.at(calculation());
        line.quantity = *quantity;
        line.unitPrice = *unitPrice;
        line.markup = *markup;
        line.discount = *discount;
        line.charge = *charge;
        line.cost = dMatCost;
        // The line's id is passed only when editing; a new line goes in with 0.
        saveMaterialLine(connection(), {iCoyCode, sQuoteNum, sJobNo, ClientCode}, line, bEditing ? iLineId : 0);
    } catch (const db::Error& error) {
        // The entry stays on screen so that nothing typed is lost.
        ui::showError(saveFailureText(error));
        return;
    }
    bAdding = false;
    clearEntry();
    InputPanel->setEnabled(false);
    updateButtons();
}

void TDisQuoteForm::AnotherBtnClick()
{
    if (!AnotherBtn->isEnabled())
        return;
    bAdding = true;
    bValidCode = false;
    updateButtons();
    // Enabled before clearEntry, which moves the focus to the code box only when the panel is
    // enabled.
    InputPanel->setEnabled(true);
    clearEntry();
}

} // namespace quotes
