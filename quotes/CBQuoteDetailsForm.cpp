// The quote line editor.
#include "quotes/CBQuoteDetailsForm.h"

#include <exception>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Money.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "quotes/QuickQuotes.h"
#include "stock/StockItemList.h"
#include "stock/StockItems.h"

namespace quotes {

// Builds the editor's window and carries one quote line from its boxes into the quote. The
// constructor makes the boxes and shares them with panel_, which does the pricing. The first
// FormActivate() with a connection starts the panel, then empties the boxes or has showLine() load
// the stored line. A change of the code runs CodeEditChange() and lookUp(), which fill in the
// item's details and prices, and SaveBtnClick() adds or changes the line and closes the form. The
// opener must set quote, iLevel and sActType before that first activation, since the set-up runs
// once.
TCBQuoteDetailsForm::TCBQuoteDetailsForm(QWidget* parent) : ui::Form(parent, QStringLiteral("CBQuoteDetailsForm"))
{
    setWindowTitle(QStringLiteral("Quote details maintenance for : "));
    setBackgroundColour(ui::SeaGreenColour);
    setHelpContext(1600);

    DetailsGroup = new QGroupBox(QStringLiteral(" Adding "), this);
    DescEdit = new QLineEdit(DetailsGroup);
    DescEdit->setMaxLength(200);
    CodeEdit = new QLineEdit(DetailsGroup);
    ui::fitToColumn(CodeEdit, QStringLiteral("MATERIALS"), QStringLiteral("MATCODE"));
    CodePickBtn = new QPushButton(QStringLiteral("..."), DetailsGroup);
    CodePickBtn->setToolTip(QStringLiteral("List stock items"));
    CodePickBtn->setMaximumWidth(30);
    CodePickBtn->setAutoDefault(false);
    StatusLabel = new QLabel(DetailsGroup);
    QPalette statusPalette = StatusLabel->palette();
    statusPalette.setColor(QPalette::WindowText, Qt::red);
    StatusLabel->setPalette(statusPalette);
    // A reference, so the boxes put here are the ones the panel works on. Description and code are
    // handed in; the amount boxes are made by makeAmountBoxes() and copied back to the form's own
    // pointers, which must therefore wait until after that call.
    invoicing::LineBoxes& boxes = panel_.boxes;
    boxes.description = DescEdit;
    boxes.code = CodeEdit;
    invoicing::makeAmountBoxes(boxes, DetailsGroup, 120);
    UnitPriceEdit = boxes.unitPrice;
    DiscountEdit = boxes.discount;
    UnitsEdit = boxes.units;
    ChargeEdit = boxes.charge;
    TaxEdit = boxes.tax;
    UnitTextEdit = boxes.unitText;
    TaxTitle = boxes.taxTitle;
    ChargeTitle = boxes.chargeTitle;

    auto* prices = new QGroupBox(DetailsGroup);
    RetailTitle = new QLabel(QStringLiteral("Retail price :"), prices);
    BuyTitle = new QLabel(QStringLiteral("Buy price :"), prices);
    TradeTitle = new QLabel(QStringLiteral("Trade price :"), prices);
    RetailLabel = new QLabel(QStringLiteral("0.00"), prices);
    BuyLabel = new QLabel(QStringLiteral("0.00"), prices);
    TradeLabel = new QLabel(QStringLiteral("0.00"), prices);
    auto* priceLayout = new QGridLayout(prices);
    priceLayout->addWidget(RetailTitle, 0, 0);
    priceLayout->addWidget(RetailLabel, 0, 1, Qt::AlignRight);
    priceLayout->addWidget(BuyTitle, 1, 0);
    priceLayout->addWidget(BuyLabel, 1, 1, Qt::AlignRight);
    priceLayout->addWidget(TradeTitle, 2, 0);
    priceLayout->addWidget(TradeLabel, 2, 1, Qt::AlignRight);

    invoicing::makeBreaksGroup(boxes, DetailsGroup, QStringLiteral("  Volume discounts  "));
    BreaksGroup = boxes.breaks;
    Break1Label = boxes.break1;
    Break2Label = boxes.break2;
    Break3Label = boxes.break3;
    OverRideCheck = boxes.overRide;

    auto* g = new QGridLayout(DetailsGroup);
    const auto caption = [this](const char* text) { return new QLabel(QString::fromLatin1(text), DetailsGroup); };
    g->addWidget(caption("Description :"), 0, 0);
    g->addWidget(DescEdit, 0, 1, 1, 3);
    g->addWidget(caption("Stock code :"), 1, 0);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(CodeEdit);
    codeRow->addWidget(CodePickBtn);
    g->addLayout(codeRow, 1, 1);
    g->addWidget(StatusLabel, 1, 2, 1, 2);
    int row = 2;
    // The five boxes take rows 2 to 6, which leaves row 7 for the tax. The prices beside them span
    // rows 2 to 4 and the volume discounts rows 5 to 7, so a box added here moves the tax row and
    // the spans below must follow.
    for (const auto& [text, box] : {std::pair<const char*, QLineEdit*>{"Unit price :", UnitPriceEdit},
                                    {"Discount (%) :", DiscountEdit}, {"Units : ", UnitTextEdit},
                                    {"No of units  :", UnitsEdit}, {"Charge : ", ChargeEdit}}) {
        // The charge uses the panel's own title label instead of a fixed caption, because its
        // wording depends on whether the charge holds GST.
        g->addWidget(box == ChargeEdit ? ChargeTitle : caption(text), row, 0);
        g->addWidget(box, row, 1);
        ++row;
    }
    g->addWidget(TaxTitle, row, 0);
    g->addWidget(TaxEdit, row, 1);
    g->addWidget(prices, 2, 2, 3, 2);
    g->addWidget(BreaksGroup, 5, 2, 3, 2);
    g->setColumnStretch(3, 1);
    // Tab goes down the boxes as shown: the unit text stands above the number of units.
    QWidget::setTabOrder(DiscountEdit, UnitTextEdit);

    SaveBtn = new QPushButton(QStringLiteral("Save F2"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel F5"), this);
    CancelBtn->setAutoDefault(false);
    boxes.save = SaveBtn;
    // Lets the panel run this form's pricing, with its check of the unit price; lookUp() calls the
    // same method directly.
    panel_.plainCharge = [this] { plainCharge(); };
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(DetailsGroup);
    outer->addLayout(buttons);

    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(CodePickBtn, &QPushButton::clicked, this, [this] { CodePickBtnClick(); });
    // textChanged also fires when the program sets the text, so showLine() and CodePickBtnClick()
    // start the look-up just by filling the box.
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { CodeEditChange(); });
    panel_.connectBoxes(this);
    setFunctionKeyButton(Qt::Key_F2, SaveBtn);
    setFunctionKeyButton(Qt::Key_F5, CancelBtn);
    resize(640, 400);
}

// ---- Activation

void TCBQuoteDetailsForm::FormActivate()
{
    // Once only: the stock pick list activates the editor again when it closes, and the work in
    // progress must stay.
    if (activated_ || !quote.connection)
        return;
    // Set only once there is a connection: an activation without one returns above and leaves the
    // set-up to a later activation.
    activated_ = true;
    setBackgroundColour(ui::SeaGreenColour);
    db::Connection& connection = *quote.connection;
    // Must come before showLine(), which asks the panel how to show the stored amounts, and before
    // gstShown() is read below.
    panel_.start(invoicing::LinePricing(stock::StockPricing(quote.company)), quote.company.gstEnabled);
    panel_.chainInstalled = quote.chainPriceBreaks;
    try {
        db::Query company(connection);
        company.setSql(QStringLiteral("SELECT BUSCODE, BUSNAME FROM CBCNTRL WHERE COYCODE = :iCoyCode"));
        company.bind(QStringLiteral("iCoyCode"), quote.ref.coyCode);
        company.open();
        if (!company.eof())
            setWindowTitle(QStringLiteral("Quote details maintenance for : ")
                           + company.asString(QStringLiteral("BUSCODE")).trimmed() + QLatin1Char(' ')
                           + company.asString(QStringLiteral("BUSNAME")).trimmed());
    } catch (const db::Error&) {
        // The caption goes without the company's name; the lines below say what is wrong.
    }
    // No item is known yet, so the form starts with the plain prices and without the volume
    // discounts; loading a line's code may change this.
    panel_.chainItem = false;
    setPanel();
    StatusLabel->clear();
    TaxEdit->setVisible(panel_.gstShown());
    TaxTitle->setVisible(panel_.gstShown());

    // Any value other than "ED" is treated as adding, here and in lookUp() and SaveBtnClick().
    if (sActType == kEditLine) {
        DetailsGroup->setTitle(QStringLiteral(" Editing "));
        DescEdit->setEnabled(true);
        DescEdit->setFocus();
        if (quote.lineCount == 0)
            clearBoxes();
        else
            showLine();
        return;
    }
    DetailsGroup->setTitle(QStringLiteral(" Adding "));
    clearBoxes();
    CodeEdit->setFocus();
}

// The displaying flag is up while the boxes are emptied, so that change reactions which test it,
// such as the repricing in lookUp(), do not answer as if the user had typed.
void TCBQuoteDetailsForm::clearBoxes()
{
    panel_.displaying = true;
    panel_.clear();
    panel_.displaying = false;
}

void TCBQuoteDetailsForm::showLine()
{
    // Kept for SaveBtnClick(), which changes the line under this number, so the line saved is the
    // one that was loaded.
    editedLineNo_ = quote.currentLineNo;
    db::Query line(*quote.connection);
    line.setSql(QStringLiteral("SELECT * FROM QUOTEDET WHERE QUOCLICOY = :sKey AND QUOLINENUM = :iLine"));
    line.bind(QStringLiteral("sKey"), quote.ref.linkKey());
    line.bind(QStringLiteral("iLine"), editedLineNo_);
    line.open();
    if (line.eof()) {
        clearBoxes();
        return;
    }
    // Each box filled runs its change reaction as if typed; the chain's break price is not
    // chosen again for a stored line.
    panel_.displaying = true;
    DescEdit->setText(line.asString(QStringLiteral("LINEDESC")));
    // The code goes in before the amounts and the unit text. Setting it runs lookUp(), which
    // writes the stock item's own unit text; the stored LINEITEM set further down then replaces
    // it. In the other order the item's text would win.
    CodeEdit->setText(line.asString(QStringLiteral("STOCKNO")).trimmed());
    const invoicing::LinePricing::Shown shown = panel_.shownOf(line);
    panel_.breakPrice = shown.unitPrice;  // a chain item keeps the price it was quoted at
    panel_.priced.reset();
    UnitPriceEdit->setMoney(shown.unitPrice);
    ChargeEdit->setMoney(shown.charge);
    UnitTextEdit->setText(line.asString(QStringLiteral("LINEITEM")));
    UnitsEdit->setText(invoicing::quantityText(line.asQuantity(QStringLiteral("LINEUNITS"))));
    DiscountEdit->setText(line.asMoney(QStringLiteral("LINEDISC")).text());
    panel_.showStoredTax(line.asMoney(QStringLiteral("LINEGST")));
    panel_.displaying = false;
}

// ---- Price panel and look-up

void TCBQuoteDetailsForm::setPanel()
{
    // A chain item shows its volume discounts in place of all three prices. Otherwise retail and
    // trade are shown, and the buy price too when iLevel is 1 or lower: at level 2 the user sees
    // retail and trade only.
    BreaksGroup->setVisible(panel_.chainItem);
    for (QWidget* w : std::initializer_list<QWidget*>{RetailTitle, RetailLabel, TradeTitle, TradeLabel})
        w->setVisible(!panel_.chainItem);
    const bool buyShown = !panel_.chainItem && iLevel <= 1;
    BuyTitle->setVisible(buyShown);
    BuyLabel->setVisible(buyShown);
}

void TCBQuoteDetailsForm::CodeEditChange()
{
    if (!quote.connection)
        return;
    // A code of blanks counts as no code, so the line becomes a free one without a look-up.
    if (CodeEdit->text().trimmed().isEmpty()) {
        // No code: a free line.
        panel_.noItem();
        setPanel();
        return;
    }
    lookUp();
}

void TCBQuoteDetailsForm::lookUp()
{
    db::Connection& connection = *quote.connection;
    const int coy = quote.ref.coyCode;
    const bool adding = sActType != kEditLine;
    const QString typed = CodeEdit->text().trimmed();
    // Lowered before the search, so that a code that is not found does not keep the volume
    // discounts of the item before it.
    panel_.chainItem = false;
    std::optional<stock::StockItem> item;
    try {
        // Tried in capitals first, then as typed if that differs: "ab12" is searched as "AB12" and
        // then as "ab12", while "AB12" is searched once.
        item = stock::findStockItem(connection, coy, typed.toUpper());
        if (!item && typed != typed.toUpper())
            item = stock::findStockItem(connection, coy, typed);
    } catch (const db::Error&) {
        // Unreadable: taken as no stock item, which the user is told below.
    }
    if (!item) {
        panel_.noItem();
        setPanel();
        StatusLabel->setText(kNonStockItem);
        for (QLabel* price : {RetailLabel, BuyLabel, TradeLabel})
            price->setText(QStringLiteral("0.00"));
        return;
    }

    panel_.foundItem(*item);
    StatusLabel->clear();
    // When a line is edited its description is left alone, so wording changed on the quote
    // survives the look-up.
    if (adding)
        DescEdit->setText(item->desc);
    RetailLabel->setText(panel_.retail.text());
    BuyLabel->setText(sys::Money::fromDouble(item->buy).text());
    TradeLabel->setText(item->trade.text());
    UnitTextEdit->setText(item->units);
    panel_.discountLimit = sys::Money::fromDouble(item->discountLimit);
    panel_.showBreaks(this, connection, coy, *item);
    // Reads chainItem, so it has to follow the calls that give the panel the item and its breaks.
    setPanel();
    StatusLabel->clear();
    // Skipped while showLine() fills the boxes, so that today's retail price does not replace the
    // quoted one. When adding, the line starts at one unit. When editing, a line with 5 units and
    // a price is charged again at the new item's price; with 0 units the charge is left alone.
    if (!panel_.displaying) {
        UnitPriceEdit->setMoney(panel_.retail);
        if (adding)
            UnitsEdit->setText(invoicing::quantityText(sys::Quantity::whole(1)));
        else if (!invoicing::boxQuantity(UnitsEdit).isZero() && !invoicing::boxMoney(UnitPriceEdit).isZero())
            plainCharge();
    }
    // The user is told, but the item stays filled in. The test stands outside the one above, so
    // the message also comes when a stored line with such an item is loaded.
    if (!item->active) {
        ui::refuse(kItemDiscontinued);
    }
}

void TCBQuoteDetailsForm::CodePickBtnClick()
{
    if (!quote.connection)
        return;
    const stock::StockPick pick =
        stock::pickStockItem(this, *quote.connection, quote.ref.coyCode, true);
    // Setting the text runs the look-up through textChanged. Picking the code already in the box
    // changes no text and so prices nothing again.
    if (pick.selected)
        CodeEdit->setText(pick.code);
}

// ---- Pricing reactions

void TCBQuoteDetailsForm::plainCharge()
{
    // Zero and negative prices are refused alike, and the charge in the box stays as it was.
    if (!invoicing::boxMoney(UnitPriceEdit).isPositive()) {
        ui::refuse(kUnitPriceNeeded);
        return;
    }
    // If the panel makes no line of what is typed, the charge shown is left unchanged.
    if (const auto line = panel_.typedLine())
        panel_.showPriced(*line);
}

// ---- Save

void TCBQuoteDetailsForm::SaveBtnClick()
{
    // A price beyond the item's discount limit disables saving, by button and by key alike.
    if (!quote.connection || !SaveBtn->isEnabled())
        return;
    // The charge decides whether there is something to save; a line without a stock code passes
    // this test if it has an amount.
    if (invoicing::boxMoney(ChargeEdit).isZero()) {
        ui::refuse(kEnterLineAmount);
        return;
    }
    QuoteLine line;
    line.description = DescEdit->text();
    // The form supplies the description itself; the panel enters its part on the same line before
    // it is stored.
    panel_.enterOn(line);
    try {
        // On failure the form stays open with everything as typed, so the user can try again. The
        // form is accepted only after the line is stored, which lets the opener tell a saved line
        // from a cancelled one.
        if (sActType == kEditLine)
            changeQuoteLine(*quote.connection, quote.ref, editedLineNo_, line);
        else
            addQuoteLine(*quote.connection, quote.ref, line);
    } catch (const std::exception&) {
        ui::showFailure(kLineNotSaved);
        return;
    }
    done(QDialog::Accepted);
}

void TCBQuoteDetailsForm::CancelBtnClick()
{
    done(QDialog::Rejected);
}

} // namespace quotes
