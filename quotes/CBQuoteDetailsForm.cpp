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
#include "stock/FerrowickBarCodeForm.h"
#include "stock/StockItemList.h"
#include "stock/StockItemRecords.h"
#include "stock/StockItems.h"

namespace quotes {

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
    const auto numberBox = [this] {
        auto* box = new ui::NumberBox(DetailsGroup);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(120);
        return box;
    };
    UnitPriceEdit = numberBox();
    DiscountEdit = numberBox();
    UnitsEdit = numberBox();
    ChargeEdit = numberBox();
    TaxEdit = numberBox();
    UnitTextEdit = new QLineEdit(DetailsGroup);
    UnitTextEdit->setMaxLength(10);
    UnitTextEdit->setMaximumWidth(120);
    TaxTitle = new QLabel(QStringLiteral("Tax :"), DetailsGroup);
    ChargeTitle = new QLabel(QStringLiteral("Charge : "), DetailsGroup);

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

    BreaksGroup = new QGroupBox(QStringLiteral("  Volume discounts  "), DetailsGroup);
    Break1Label = new QLabel(BreaksGroup);
    Break2Label = new QLabel(BreaksGroup);
    Break3Label = new QLabel(BreaksGroup);
    OverRideCheck = new QCheckBox(QStringLiteral("Over ride"), BreaksGroup);
    auto* breaksLayout = new QVBoxLayout(BreaksGroup);
    for (QWidget* w : std::initializer_list<QWidget*>{Break1Label, Break2Label, Break3Label, OverRideCheck})
        breaksLayout->addWidget(w);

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
    for (const auto& [text, box] : {std::pair<const char*, QLineEdit*>{"Unit price :", UnitPriceEdit},
                                    {"Discount (%) :", DiscountEdit}, {"Units : ", UnitTextEdit},
                                    {"No of units  :", UnitsEdit}, {"Charge : ", ChargeEdit}}) {
        g->addWidget(box == ChargeEdit ? ChargeTitle : caption(text), row, 0);
        g->addWidget(box, row, 1);
        ++row;
    }
    g->addWidget(TaxTitle, row, 0);
    g->addWidget(TaxEdit, row, 1);
    g->addWidget(prices, 2, 2, 3, 2);
    g->addWidget(BreaksGroup, 5, 2, 3, 2);
    g->setColumnStretch(3, 1);

    SaveBtn = new QPushButton(QStringLiteral("Save F2"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel F5"), this);
    CancelBtn->setAutoDefault(false);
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
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { CodeEditChange(); });
    connect(UnitsEdit, &QLineEdit::textChanged, this, [this] { UnitsEditChange(); });
    connect(UnitPriceEdit, &QLineEdit::textChanged, this, [this] { UnitPriceEditChange(); });
    connect(DiscountEdit, &QLineEdit::textChanged, this, [this] { DiscountEditChange(); });
    connect(ChargeEdit, &QLineEdit::textChanged, this, [this] { ChargeEditChange(); });
    setFunctionKeyButton(Qt::Key_F2, SaveBtn);
    setFunctionKeyButton(Qt::Key_F5, CancelBtn);
    resize(640, 400);
}

bool TCBQuoteDetailsForm::filled(const QLineEdit* box) const
{
    const QString text = box->text().trimmed();
    return !text.isEmpty() && text != QLatin1String("-") && text != QLatin1String(".");
}

sys::Money TCBQuoteDetailsForm::money(const QLineEdit* box) const
{
    return filled(box) ? sys::parseMoney(box->text()).value_or(sys::Money()) : sys::Money();
}

sys::Quantity TCBQuoteDetailsForm::quantity(const QLineEdit* box) const
{
    return filled(box) ? sys::parseQuantity(box->text()).value_or(sys::Quantity()) : sys::Quantity();
}

sys::Percent TCBQuoteDetailsForm::percent(const QLineEdit* box) const
{
    return filled(box) ? sys::parsePercent(box->text()).value_or(sys::Percent()) : sys::Percent();
}

// ---- Activation

void TCBQuoteDetailsForm::FormActivate()
{
    // Once only: the stock pick list activates the editor again when it closes, and the work in
    // progress must stay.
    if (activated_ || !quote.connection)
        return;
    activated_ = true;
    setBackgroundColour(ui::SeaGreenColour);
    db::Connection& connection = *quote.connection;
    pricing_ = invoicing::LinePricing(stock::StockPricing(quote.company));
    gstShown_ = quote.company.gstEnabled;
    ChargeTitle->setText(pricing_.chargeCaption());
    chainInstalled_ = quote.chainPriceBreaks;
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
    chainItem_ = false;
    setPanel();
    StatusLabel->clear();
    TaxEdit->setVisible(gstShown_);
    TaxTitle->setVisible(gstShown_);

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

void TCBQuoteDetailsForm::clearBoxes()
{
    displaying_ = true;
    DescEdit->clear();
    CodeEdit->clear();
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{UnitPriceEdit, DiscountEdit, UnitsEdit, ChargeEdit, TaxEdit})
        box->setText(QStringLiteral("0.00"));
    Break1Label->clear();
    Break2Label->clear();
    Break3Label->clear();
    OverRideCheck->setChecked(false);
    priced_.reset();
    displaying_ = false;
}

void TCBQuoteDetailsForm::showLine()
{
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
    displaying_ = true;
    DescEdit->setText(line.asString(QStringLiteral("LINEDESC")));
    CodeEdit->setText(line.asString(QStringLiteral("STOCKNO")).trimmed());
    const sys::Money lineGst = line.asMoney(QStringLiteral("LINEGST"));
    const invoicing::LinePricing::Shown shown =
        pricing_.shown(line.asMoney(QStringLiteral("UNITCHAR")), line.asMoney(QStringLiteral("LINEAMT")), lineGst,
                       line.asQuantity(QStringLiteral("LINEUNITS")), line.asPercent(QStringLiteral("LINEDISC")), basis());
    breakPrice_ = shown.unitPrice;  // a chain item keeps the price it was quoted at
    priced_.reset();
    UnitPriceEdit->setMoney(shown.unitPrice);
    ChargeEdit->setMoney(shown.charge);
    UnitTextEdit->setText(line.asString(QStringLiteral("LINEITEM")));
    UnitsEdit->setText(invoicing::quantityText(line.asQuantity(QStringLiteral("LINEUNITS"))));
    DiscountEdit->setText(line.asMoney(QStringLiteral("LINEDISC")).text());
    if (gstShown_)
        TaxEdit->setMoney(lineGst);
    else
        TaxEdit->setText(QStringLiteral("0"));
    displaying_ = false;
}

// ---- Price panel and look-up

void TCBQuoteDetailsForm::setPanel()
{
    BreaksGroup->setVisible(chainItem_);
    for (QWidget* w : std::initializer_list<QWidget*>{RetailTitle, RetailLabel, TradeTitle, TradeLabel})
        w->setVisible(!chainItem_);
    const bool buyShown = !chainItem_ && iLevel <= 1;
    BuyTitle->setVisible(buyShown);
    BuyLabel->setVisible(buyShown);
}

void TCBQuoteDetailsForm::CodeEditChange()
{
    if (!quote.connection)
        return;
    if (CodeEdit->text().trimmed().isEmpty()) {
        // No code: a free line.
        stockLine_ = false;
        chainItem_ = false;
        chainSupplier_ = false;
        discountLimit_ = {};
        retail_ = {};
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
    chainItem_ = false;
    std::optional<stock::StockItem> item;
    try {
        item = stock::findStockItem(connection, coy, typed.toUpper());
        if (!item && typed != typed.toUpper())
            item = stock::findStockItem(connection, coy, typed);
    } catch (const db::Error&) {
        // Unreadable: taken as no stock item, which the user is told below.
    }
    if (!item) {
        stockLine_ = false;
        chainSupplier_ = false;
        itemCode_.clear();
        discountLimit_ = {};
        retail_ = {};
        setPanel();
        StatusLabel->setText(kNonStockItem);
        for (QLabel* price : {RetailLabel, BuyLabel, TradeLabel})
            price->setText(QStringLiteral("0.00"));
        return;
    }

    stockLine_ = true;
    chainSupplier_ = stock::isChainItem(*item);
    itemCode_ = item->matCode;
    StatusLabel->clear();
    if (adding)
        DescEdit->setText(item->desc);
    retail_ = item->retail;
    RetailLabel->setText(retail_.text());
    BuyLabel->setText(sys::Money::fromDouble(item->buy).text());
    TradeLabel->setText(item->trade.text());
    UnitTextEdit->setText(item->units);
    discountLimit_ = sys::Money::fromDouble(item->discountLimit);
    if (chainInstalled_) {
        breaks_ = stock::readPriceBreaks(connection, coy, item->matCode);
        chainItem_ = breaks_.found && !breaks_.multiItemLink;
        if (chainItem_) {
            Break1Label->setText(!breaks_.price1.isZero() ? stock::breakLevelText(1, breaks_.price1) : QString());
            Break2Label->setText(breaks_.break1 != 0 ? stock::breakLevelText(breaks_.break1, breaks_.price2) : QString());
            Break3Label->setText(breaks_.break2 != 0 ? stock::breakLevelText(breaks_.break2, breaks_.price3) : QString());
            // Only the chain's items are offered a bar code; other items with volume
            // discounts are sold as they are.
            if (chainSupplier_ && item->barCode.trimmed().isEmpty() && !displaying_)
                askBarCode(item->matCode);
        }
    }
    setPanel();
    StatusLabel->clear();
    if (!displaying_) {
        UnitPriceEdit->setMoney(retail_);
        if (adding)
            UnitsEdit->setText(invoicing::quantityText(sys::Quantity::whole(1)));
        else if (!quantity(UnitsEdit).isZero() && !money(UnitPriceEdit).isZero())
            plainCharge();
    }
    if (!item->active) {
        ui::refuse(kItemDiscontinued, ui::MessageKind::Warning);
    }
}

void TCBQuoteDetailsForm::askBarCode(const QString& matCode)
{
    stock::TFerrowickBarCodeForm prompt(this);
    if (ui::showModal(prompt) != QDialog::Accepted || prompt.sBarCode.trimmed().isEmpty())
        return;
    try {
        stock::storeItemBarCode(*quote.connection, quote.ref.coyCode, matCode, prompt.sBarCode.trimmed());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TCBQuoteDetailsForm::CodePickBtnClick()
{
    if (!quote.connection)
        return;
    const stock::StockPick pick =
        stock::pickStockItem(this, *quote.connection, quote.ref.coyCode, true);
    if (pick.selected)
        CodeEdit->setText(pick.code);
}

// ---- Pricing reactions

void TCBQuoteDetailsForm::showPriced(const invoicing::PricedLine& line)
{
    priced_ = line;
    ChargeEdit->setMoney(pricing_.chargeOf(line));
    ChargeEditChange();  // also when the charge shown is the same as before
}

void TCBQuoteDetailsForm::plainCharge()
{
    if (!money(UnitPriceEdit).isPositive()) {
        ui::refuse(kUnitPriceNeeded, ui::MessageKind::Warning);
        return;
    }
    if (const auto line = pricing_.priced(money(UnitPriceEdit), quantity(UnitsEdit), percent(DiscountEdit), basis()))
        showPriced(*line);
}

void TCBQuoteDetailsForm::chainCharge()
{
    if (!money(UnitPriceEdit).isPositive())
        return;
    const sys::Money price = OverRideCheck->isChecked() ? money(UnitPriceEdit) : breakPrice_;
    showPriced(pricing_.rules.line(price, basis(), quantity(UnitsEdit), percent(DiscountEdit)));
}

void TCBQuoteDetailsForm::UnitsEditChange()
{
    if (!filled(UnitsEdit) || quantity(UnitsEdit).isZero())
        return;
    if (chainItem_) {
        if (!displaying_ && !OverRideCheck->isChecked()) {
            breakPrice_ = stock::breakPrice(breaks_, quantity(UnitsEdit), retail_);
            UnitPriceEdit->setMoney(breakPrice_);
        }
        chainCharge();
    } else {
        plainCharge();
    }
}

void TCBQuoteDetailsForm::UnitPriceEditChange()
{
    if (invoicing::exceedsDiscountLimit(retail_, money(UnitPriceEdit), discountLimit_)) {
        ui::beep();
        ui::refuse(invoicing::kDiscountLimit + discountLimit_.text(), ui::MessageKind::Warning);
        SaveBtn->setEnabled(false);
        return;
    }
    SaveBtn->setEnabled(true);
    if (!money(UnitPriceEdit).isPositive() || quantity(UnitsEdit).isZero())
        return;
    if (chainItem_)
        chainCharge();
    else
        plainCharge();
}

void TCBQuoteDetailsForm::DiscountEditChange()
{
    if (percent(DiscountEdit) > sys::Percent::whole(100)) {
        ui::refuse(invoicing::kDiscountOver100, ui::MessageKind::Warning);
        DiscountEdit->setText(QStringLiteral("0"));
        return;
    }
    if (!quantity(UnitsEdit).isZero() && !money(UnitPriceEdit).isZero())
        plainCharge();
}

void TCBQuoteDetailsForm::ChargeEditChange()
{
    if (money(ChargeEdit).isZero())
        return;
    if (!gstShown_) {
        TaxEdit->setText(QStringLiteral("0"));
        return;
    }
    TaxEdit->setMoney(pricing_.taxOfCharge(money(ChargeEdit), priced_));
}

// ---- Save

void TCBQuoteDetailsForm::SaveBtnClick()
{
    // A price beyond the item's discount limit disables saving, by button and by key alike.
    if (!quote.connection || !SaveBtn->isEnabled())
        return;
    if (money(ChargeEdit).isZero()) {
        ui::refuse(kEnterLineAmount, ui::MessageKind::Warning);
        return;
    }
    QuoteLine line;
    line.description = DescEdit->text();
    // A scanned bar code puts the item's own code on the line.
    const QString typed = CodeEdit->text().trimmed();
    line.stockNo = stockLine_ && !typed.isEmpty() && !itemCode_.isEmpty() ? itemCode_ : typed;
    line.units = quantity(UnitsEdit);
    line.unitText = UnitTextEdit->text();
    const sys::Money tax = gstShown_ ? money(TaxEdit) : sys::Money();
    const invoicing::PricedLine stored = pricing_.stored(money(UnitPriceEdit), money(ChargeEdit), tax, basis());
    line.unitPrice = stored.unitPrice;
    line.amount = stored.amount;
    line.discount = percent(DiscountEdit);
    line.gst = stored.gst;
    try {
        if (sActType == kEditLine)
            changeQuoteLine(*quote.connection, quote.ref, editedLineNo_, line);
        else
            addQuoteLine(*quote.connection, quote.ref, line);
    } catch (const std::exception&) {
        ui::refuse(kLineNotSaved, ui::MessageKind::Error);
        return;
    }
    done(QDialog::Accepted);
}

void TCBQuoteDetailsForm::CancelBtnClick()
{
    done(QDialog::Rejected);
}

} // namespace quotes
