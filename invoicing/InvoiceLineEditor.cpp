// The general line shared by the invoice line editors.
#include "invoicing/InvoiceLineEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "invoicing/InvoicePosting.h"
#include "invoicing/ItemsPromptForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Display.h"
#include "platform/system/Money.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WriteFailure.h"
#include "stock/FerrowickBarCodeForm.h"
#include "stock/StockItemList.h"
#include "stock/StockItemRecords.h"
#include "stock/StockItems.h"
#include "stock/StockPricing.h"

namespace invoicing {

ui::NumberBox* amountBox(QWidget* parent)
{
    auto* box = new ui::NumberBox(parent);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(110);
    return box;
}

QLineEdit* readOnlyAmountBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(110);
    return box;
}

InvoiceLineEditor::InvoiceLineEditor(QWidget* parent, const QString& section, bool jobCard)
    : ui::Form(parent, section), jobCard_(jobCard)
{
    setBackgroundColour(ui::SeaGreenColour);

    DetailsGroup = new QGroupBox(QStringLiteral("  Details  "), this);
    DescEdit = new QLineEdit(DetailsGroup);
    DescEdit->setMaxLength(200);
    NonStockLabel = new QLabel(DetailsGroup);
    QFont bold = NonStockLabel->font();
    bold.setBold(true);
    NonStockLabel->setFont(bold);

    ContentGroup = new QGroupBox(QStringLiteral("  Line Content"), DetailsGroup);
    CodeEdit = new QLineEdit(ContentGroup);
    ui::fitToColumn(CodeEdit, QStringLiteral("MATERIALS"), QStringLiteral("MATCODE"));
    SpeedButton5 = new QPushButton(QStringLiteral("..."), ContentGroup);
    SpeedButton5->setToolTip(QStringLiteral("List stock items"));
    SpeedButton5->setMaximumWidth(30);
    SpeedButton5->setAutoDefault(false);
    const auto panelLabel = [this](const QString& caption, QLabel*& title) {
        title = new QLabel(caption, ContentGroup);
        auto* value = new QLabel(QStringLiteral("0.00"), ContentGroup);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(70);
        return value;
    };
    RetailLabel = panelLabel(QStringLiteral("Retail price :"), RetailTitle);
    BuyLabel = panelLabel(QStringLiteral("Buy price :"), BuyTitle);
    TradeLabel = panelLabel(QStringLiteral("Trade price :"), TradeTitle);
    DistLabel = panelLabel(QStringLiteral("Dist. price :"), DistTitle);
    UnitPriceEdit = amountBox(ContentGroup);
    DiscountEdit = amountBox(ContentGroup);
    UnitsEdit = amountBox(ContentGroup);
    ChargeEdit = amountBox(ContentGroup);
    TaxEdit = amountBox(ContentGroup);
    TaxTitle = new QLabel(QStringLiteral("Tax :"), ContentGroup);
    ChargeTitle = new QLabel(QStringLiteral("Charge : "), ContentGroup);
    UnitTextEdit = new QLineEdit(ContentGroup);
    UnitTextEdit->setMaxLength(10);
    UnitTextEdit->setMaximumWidth(110);

    BreaksGroup = new QGroupBox(jobCard ? QStringLiteral("  Volume discounts   ") : QStringLiteral("  Volume discounts  "),
                                ContentGroup);
    Break1Label = new QLabel(BreaksGroup);
    Break2Label = new QLabel(BreaksGroup);
    Break3Label = new QLabel(BreaksGroup);
    OverRideCheck = new QCheckBox(QStringLiteral("Over ride"), BreaksGroup);
    auto* breaks = new QVBoxLayout(BreaksGroup);
    for (QWidget* w : std::initializer_list<QWidget*>{Break1Label, Break2Label, Break3Label, OverRideCheck})
        breaks->addWidget(w);
    BreaksGroup->hide();

    auto* content = new QGridLayout(ContentGroup);
    content->addWidget(new QLabel(QStringLiteral("Stock code :"), ContentGroup), 0, 0);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(CodeEdit);
    codeRow->addWidget(SpeedButton5);
    content->addLayout(codeRow, 0, 1, 1, 3);
    content->addWidget(RetailTitle, 1, 2);
    content->addWidget(RetailLabel, 1, 3);
    content->addWidget(BuyTitle, 2, 2);
    content->addWidget(BuyLabel, 2, 3);
    content->addWidget(TradeTitle, 3, 2);
    content->addWidget(TradeLabel, 3, 3);
    content->addWidget(DistTitle, 4, 2);
    content->addWidget(DistLabel, 4, 3);
    content->addWidget(BreaksGroup, 1, 2, 5, 2);
    const QList<std::pair<QString, QWidget*>> boxes = {
        {QStringLiteral("Unit price :"), UnitPriceEdit}, {QStringLiteral("Discount (%) :"), DiscountEdit},
        {QStringLiteral("No of units  :"), UnitsEdit},   {QString(), ChargeEdit},
        {QString(), TaxEdit},                            {QStringLiteral("Units : "), UnitTextEdit}};
    for (int i = 0; i < boxes.size(); ++i) {
        QWidget* caption = boxes[i].second == ChargeEdit ? static_cast<QWidget*>(ChargeTitle)
                           : boxes[i].first.isEmpty()    ? static_cast<QWidget*>(TaxTitle)
                                                         : new QLabel(boxes[i].first, ContentGroup);
        content->addWidget(caption, i + 1, 0);
        content->addWidget(boxes[i].second, i + 1, 1);
    }

    BackOrderCheck = new QCheckBox(jobCard ? QStringLiteral("Include 'on back order'")
                                           : QStringLiteral("Include \"on back order\"."),
                                   DetailsGroup);
    BackOrderCheck->hide();
    auto* details = new QGridLayout(DetailsGroup);
    details->addWidget(new QLabel(QStringLiteral("Description :"), DetailsGroup), 0, 0);
    details->addWidget(DescEdit, 0, 1);
    details->addWidget(NonStockLabel, 1, 1);
    details->addWidget(ContentGroup, 2, 0, 1, 2);
    details->addWidget(BackOrderCheck, 3, 0, 1, 2);
    // The boxes keep together under the description; room to spare goes below them.
    details->setRowStretch(4, 1);

    SaveDetBitBtn = new QPushButton(QStringLiteral("Save F2"), this);
    CancelDetBitBtn = new QPushButton(QStringLiteral("Cancel F5"), this);

    connect(SaveDetBitBtn, &QPushButton::clicked, this, [this] { SaveDetBitBtnClick(); });
    connect(CancelDetBitBtn, &QPushButton::clicked, this, [this] { CancelDetBitBtnClick(); });
    connect(SpeedButton5, &QPushButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(CodeEdit, &QLineEdit::textEdited, this, [this] { CodeEditChange(); });
    connect(UnitsEdit, &QLineEdit::textChanged, this, [this] { UnitsEditChange(); });
    connect(UnitPriceEdit, &QLineEdit::textChanged, this, [this] { UnitPriceEditChange(); });
    connect(DiscountEdit, &QLineEdit::textChanged, this, [this] { DiscountEditChange(); });
    connect(ChargeEdit, &QLineEdit::textChanged, this, [this] { ChargeEditChange(); });
    // The line editors save with F2 and cancel with F5.
    setFunctionKeyButton(Qt::Key_F2, SaveDetBitBtn);
    setFunctionKeyButton(Qt::Key_F5, CancelDetBitBtn);
}

InvoiceLineEditor::~InvoiceLineEditor() = default;

bool InvoiceLineEditor::filled(const QLineEdit* box) const
{
    const QString t = box->text().trimmed();
    return !t.isEmpty() && t != QLatin1String("-") && t != QLatin1String(".");
}

sys::Money InvoiceLineEditor::money(const QLineEdit* box)
{
    return sys::parseMoney(box->text()).value_or(sys::Money());
}

sys::Quantity InvoiceLineEditor::quantity(const QLineEdit* box)
{
    return sys::parseQuantity(box->text()).value_or(sys::Quantity());
}

sys::Percent InvoiceLineEditor::percent(const QLineEdit* box)
{
    return sys::parsePercent(box->text()).value_or(sys::Percent());
}

// ---- Activation

void InvoiceLineEditor::FormActivate()
{
    // Once only: the pick lists and prompts activate the editor again when they close, and the
    // work in progress must stay.
    if (activated_ || !invoice.connection)
        return;
    activated_ = true;
    db::Connection& connection = *invoice.connection;
    const company::CompanySettings company = invoice.company;
    pricing_ = LinePricing(stock::StockPricing(company, invoice.zeroRated));
    gstShown_ = company.gstEnabled;
    ChargeTitle->setText(pricing_.chargeCaption());
    bFerrowickInst = invoice.chainPriceBreaks;
    try {
        db::Query company(connection);
        company.setSql(QStringLiteral("SELECT BUSCODE, BUSNAME FROM CBCNTRL WHERE COYCODE = :iCoyCode"));
        company.bind(QStringLiteral("iCoyCode"), invoice.ref.coyCode);
        company.open();
        setWindowTitle(QStringLiteral("Invoice details maintenance for : ") + company.asString(QStringLiteral("BUSCODE")).trimmed()
                       + QLatin1Char(' ') + company.asString(QStringLiteral("BUSNAME")).trimmed());
    } catch (const db::Error&) {
        // The caption goes without the company's name; the lines below say what is wrong.
    }

    bFerrowick = false;
    bHasPackage = false;
    dOldItemCnt = {};
    NonStockLabel->clear();
    BackOrderCheck->setChecked(false);
    BackOrderCheck->hide();
    bIsStock = true;
    setPanel();
    TaxEdit->setVisible(gstShown_);
    TaxTitle->setVisible(gstShown_);
    activateLines();
}

void InvoiceLineEditor::startGeneralLine()
{
    DetailsGroup->setTitle(QStringLiteral(" Adding "));
    clearBoxes();
    bDisplaying = false;
}

void InvoiceLineEditor::showGeneralLine(int lineNo)
{
    DetailsGroup->setTitle(QStringLiteral(" Editing "));
    DescEdit->setEnabled(true);
    ContentGroup->setEnabled(!bBilled && (jobCard_ || sJobNo.isEmpty()));
    if (invoice.lineCount == 0) {
        clearBoxes();
    } else {
        editedLineNo_ = lineNo;
        showLine(editedLineNo_);
    }
}

void InvoiceLineEditor::rememberGeneralLine()
{
    dOldNetLineAmt = money(ChargeEdit);
    dOldGSTLineAmt = money(TaxEdit);
    dOldItemCnt = quantity(UnitsEdit);
}

void InvoiceLineEditor::clearBoxes()
{
    DescEdit->clear();
    CodeEdit->clear();
    for (QLineEdit* box : {static_cast<QLineEdit*>(UnitPriceEdit), static_cast<QLineEdit*>(DiscountEdit),
                           static_cast<QLineEdit*>(UnitsEdit), static_cast<QLineEdit*>(ChargeEdit),
                           static_cast<QLineEdit*>(TaxEdit)})
        box->setText(QStringLiteral("0.00"));
    Break1Label->clear();
    Break2Label->clear();
    Break3Label->clear();
    OverRideCheck->setChecked(false);
    priced_.reset();
}

void InvoiceLineEditor::showLine(int lineNo)
{
    db::Query line(*invoice.connection);
    line.setSql(QStringLiteral("SELECT * FROM INVDETAIL WHERE INVCLICOY = :sKey AND INVLINENUM = :iLine"));
    line.bind(QStringLiteral("sKey"), invoice.ref.linkKey());
    line.bind(QStringLiteral("iLine"), lineNo);
    line.open();
    if (line.eof()) {
        clearBoxes();
        bDisplaying = false;
        return;
    }
    const QString stockNo = line.asString(QStringLiteral("STOCKNO")).trimmed();
    bFrmStock = !stockNo.isEmpty();
    // A chain supplier's item was priced with its GST inside.
    chainSupplier_ = false;
    itemCode_ = stockNo;
    if (bFrmStock) {
        try {
            const auto item = stock::findStockItem(*invoice.connection, invoice.ref.coyCode, stockNo.toUpper());
            chainSupplier_ = item && stock::isChainItem(*item);
            if (item)
                itemCode_ = item->matCode;
        } catch (const db::Error&) {
            // Unreadable: the line is taken as no chain supplier's item.
        }
    }
    const sys::Money lineGst = line.asMoney(QStringLiteral("LINEGST"));
    const LinePricing::Shown shown =
        pricing_.shown(line.asMoney(QStringLiteral("UNITCHAR")), line.asMoney(QStringLiteral("LINEAMT")), lineGst,
                       line.asQuantity(QStringLiteral("LINEUNITS")), line.asPercent(QStringLiteral("LINEDISC")), basis());
    DescEdit->setText(line.asString(QStringLiteral("LINEDESC")));
    CodeEdit->setText(stockNo);
    DiscountEdit->setText(line.asMoney(QStringLiteral("LINEDISC")).text());
    UnitTextEdit->setText(line.asString(QStringLiteral("LINEITEM")));
    UnitsEdit->setText(quantityText(line.asQuantity(QStringLiteral("LINEUNITS"))));
    UnitPriceEdit->setMoney(shown.unitPrice);
    priced_.reset();
    ChargeEdit->setMoney(shown.charge);
    if (gstShown_)
        TaxEdit->setMoney(lineGst);
    else
        TaxEdit->setText(QStringLiteral("0"));
    bDisplaying = false;
}

// ---- Price panel and look-up

void InvoiceLineEditor::setPanel()
{
    BreaksGroup->setVisible(bFerrowick);
    for (QWidget* w : std::initializer_list<QWidget*>{RetailTitle, RetailLabel, TradeTitle, TradeLabel, DistTitle, DistLabel})
        w->setVisible(!bFerrowick);
    if (jobCard_) {
        // The job-card line shows the distributor price of a chain item too, and the buy
        // price at every access level.
        DistTitle->setVisible(true);
        DistLabel->setVisible(true);
        BuyTitle->setVisible(!bFerrowick);
        BuyLabel->setVisible(!bFerrowick);
        return;
    }
    const bool buyShown = !bFerrowick && invoice.connection && invoice.access <= 1;
    BuyTitle->setVisible(buyShown);
    BuyLabel->setVisible(buyShown);
}

void InvoiceLineEditor::CodeEditChange()
{
    if (CodeEdit->text().trimmed().isEmpty() || !invoice.connection)
        return;
    lookUp();
}

void InvoiceLineEditor::lookUp()
{
    db::Connection& connection = *invoice.connection;
    const int coy = invoice.ref.coyCode;
    const bool adding = this->adding();
    bFerrowick = false;
    const QString key = CodeEdit->text().trimmed().toUpper();
    std::optional<stock::StockItem> item;
    try {
        item = stock::findStockItem(connection, coy, key);
    } catch (const db::Error&) {
        // Unreadable: taken as no stock item, which the user is told below.
    }
    if (!item) {
        bFrmStock = false;
        bFerrowick = false;
        chainSupplier_ = false;
        itemCode_.clear();
        setPanel();
        NonStockLabel->setText(kNonStockItem);
        for (QLabel* price : {RetailLabel, BuyLabel, TradeLabel, DistLabel})
            price->setText(QStringLiteral("0.00"));
        return;
    }

    bFrmStock = true;
    chainSupplier_ = stock::isChainItem(*item);
    itemCode_ = item->matCode;
    NonStockLabel->clear();
    BackOrderCheck->setChecked(false);
    BackOrderCheck->setVisible(item->onOrder != 0);
    bIsStock = jobCard_ || !item->nonStock;
    dRetail = item->retail;
    RetailLabel->setText(dRetail.text());
    BuyLabel->setText(sys::Money::fromDouble(item->buy).text());
    TradeLabel->setText(item->trade.text());
    DistLabel->setText(item->distributor.text());
    // The job-card line has no discount limit.
    dDiscLimit = jobCard_ ? sys::Money() : sys::Money::fromDouble(item->discountLimit);
    UnitTextEdit->setText(item->units);
    bHasPackage = !item->subGroup.isEmpty();
    bDiscontinued = !item->active;
    if (adding)
        DescEdit->setText(item->desc);
    if (bFerrowickInst) {
        breaks_ = stock::readPriceBreaks(connection, coy, item->matCode);
        bFerrowick = breaks_.found && !breaks_.multiItemLink;
        if (bFerrowick) {
            Break1Label->setText(!breaks_.price1.isZero() ? stock::breakLevelText(1, breaks_.price1) : QString());
            Break2Label->setText(breaks_.break1 != 0 ? stock::breakLevelText(breaks_.break1, breaks_.price2) : QString());
            Break3Label->setText(breaks_.break2 != 0 ? stock::breakLevelText(breaks_.break2, breaks_.price3) : QString());
            // Only the chain's items are offered a bar code; other items with volume
            // discounts are sold as they are.
            if (chainSupplier_ && item->barCode.trimmed().isEmpty() && !bDisplaying)
                askBarCode(item->matCode);
        }
    }
    setPanel();
    // A style or serial item: the user picks the individual item, whose price and quantity stand.
    bStylePicked = false;
    if (adding && !jobCard_ && !bDiscontinued && invoice.styles && item->hasItems) {
        TItemsPromptForm prompt(this);
        prompt.iCoyCode = coy;
        prompt.sMatCode = CodeEdit->text().trimmed();
        prompt.sAction = kInvoiceAction;
        prompt.sDesc = item->desc;
        ui::showModal(prompt);
        if (!prompt.dNoItems.isZero()) {
            bStylePicked = true;
            const sys::Quantity picked = prompt.dNoItems;
            DescEdit->setText(prompt.sItemDesc);
            UnitPriceEdit->setMoney(prompt.dSalesValue.per(picked));
            UnitsEdit->setText(quantityText(picked));
        }
    }
    setPanel();
    NonStockLabel->clear();

    if (!bStylePicked) {
        UnitPriceEdit->setMoney(dRetail);
        if (!adding) {
            if (filled(UnitsEdit) && !quantity(UnitsEdit).isZero() && !money(UnitPriceEdit).isZero())
                plainCharge();
        } else {
            UnitsEdit->setText(quantityText(sys::Quantity::whole(1)));
        }
    }

    if (bDiscontinued) {
        ui::refuse(kDiscontinued, ui::MessageKind::Warning);
    } else if (bHasPackage) {
        const bool hasComponents =
            connection.scalar(QStringLiteral("SELECT COUNT(*) FROM STKITEMS WHERE COYCODE = ? AND STKCODE = ? AND ITEMCOY = ?"),
                              {coy, item->matCode, item->subGroup}).toInt() > 0;
        if (!hasComponents) {
            bHasPackage = false;
            ui::refuse(jobCard_ ? kJobCardPackageWithoutComponents : kPackageWithoutComponents, ui::MessageKind::Warning);
        }
    }
}

// A chain item sold without a bar code: the user may give it one now; a cancelled prompt leaves
// the item as it was.
void InvoiceLineEditor::askBarCode(const QString& matCode)
{
    stock::TFerrowickBarCodeForm prompt(this);
    if (ui::showModal(prompt) != QDialog::Accepted || prompt.sBarCode.trimmed().isEmpty())
        return;
    try {
        stock::storeItemBarCode(*invoice.connection, invoice.ref.coyCode, matCode, prompt.sBarCode.trimmed());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void InvoiceLineEditor::SpeedButton5Click()
{
    if (!invoice.connection)
        return;
    const stock::StockPick pick = stock::pickStockItem(this, *invoice.connection, invoice.ref.coyCode, true);
    if (!pick.selected)
        return;
    CodeEdit->setFocus();
    CodeEdit->setText(pick.code);
    CodeEditChange();
}

// ---- Pricing reactions

void InvoiceLineEditor::showPriced(const std::optional<PricedLine>& line)
{
    priced_ = line;
    if (!line)
        return;
    ChargeEdit->setMoney(pricing_.chargeOf(*line));
    lineTax();  // also when the charge shown is the same as before
}

void InvoiceLineEditor::plainCharge()
{
    if (!filled(UnitPriceEdit) || money(UnitPriceEdit).isZero())
        return;
    const std::optional<PricedLine> line =
        pricing_.priced(money(UnitPriceEdit), quantity(UnitsEdit), percent(DiscountEdit), basis());
    if (!line) {
        if (jobCard_) {
            ui::showWarning(kJobCardEnterUnitPrice);
        } else if (adding()) {
            ui::refuse(kEnterUnitPrice, ui::MessageKind::Warning);
        }
        return;
    }
    showPriced(line);
}

void InvoiceLineEditor::chainCharge()
{
    if (!filled(UnitPriceEdit) || !money(UnitPriceEdit).isPositive())
        return;
    const sys::Money price = OverRideCheck->isChecked() ? money(UnitPriceEdit) : dWQRRP;
    showPriced(pricing_.rules.line(price, basis(), quantity(UnitsEdit), percent(DiscountEdit)));
}

void InvoiceLineEditor::UnitsEditChange()
{
    if (!filled(UnitsEdit) || quantity(UnitsEdit).isZero())
        return;
    if (bFerrowick) {
        if (!bDisplaying && !OverRideCheck->isChecked()) {
            dWQRRP = stock::breakPrice(breaks_, quantity(UnitsEdit), dRetail);
            UnitPriceEdit->setMoney(dWQRRP);
        }
        chainCharge();
    } else {
        plainCharge();
    }
}

void InvoiceLineEditor::UnitPriceEditChange()
{
    if (exceedsDiscountLimit(dRetail, money(UnitPriceEdit), dDiscLimit)) {
        ui::beep();
        ui::refuse(kDiscountLimit + dDiscLimit.text(), ui::MessageKind::Warning);
        SaveDetBitBtn->setEnabled(false);
        return;
    }
    SaveDetBitBtn->setEnabled(true);
    if (!filled(UnitPriceEdit) || !money(UnitPriceEdit).isPositive() || !filled(UnitsEdit)
        || quantity(UnitsEdit).isZero())
        return;
    if (bFerrowick)
        chainCharge();
    else
        plainCharge();
}

void InvoiceLineEditor::DiscountEditChange()
{
    if (percent(DiscountEdit) > sys::Percent::whole(100)) {
        ui::refuse(kDiscountOver100, ui::MessageKind::Warning);
        DiscountEdit->setText(QStringLiteral("0"));
        return;
    }
    if (filled(UnitsEdit) && !quantity(UnitsEdit).isZero() && filled(UnitPriceEdit) && !money(UnitPriceEdit).isZero())
        plainCharge();
}

void InvoiceLineEditor::ChargeEditChange()
{
    lineTax();
}

void InvoiceLineEditor::lineTax()
{
    if (!filled(ChargeEdit) || money(ChargeEdit).isZero())
        return;
    if (!gstShown_) {
        TaxEdit->setText(QStringLiteral("0"));
        return;
    }
    TaxEdit->setMoney(pricing_.taxOfCharge(money(ChargeEdit), priced_));
}

// ---- Save

LineEntry InvoiceLineEditor::jobLineFields() const
{
    LineEntry fields;
    if (!invoice.connection || !invoice.jobInvoice)
        return fields;
    fields.jobNo = invoice.jobNo;
    if (!fields.jobNo.isEmpty())
        fields.jobLink = fields.jobNo + QLatin1Char('-') + QString::number(invoice.ref.coyCode);
    return fields;
}

bool InvoiceLineEditor::saveGeneralLine(const LineEntry& jobFields)
{
    if (!invoice.connection || !SaveDetBitBtn->isEnabled())
        return false;
    if (money(ChargeEdit).isZero()) {
        ui::refuse(jobCard_ ? kJobCardChargeZero : kChargeZero, ui::MessageKind::Error);
        return false;
    }
    LineEntry line = jobFields;
    line.description = DescEdit->text();
    if (BackOrderCheck->isChecked())
        line.description += QStringLiteral(". ") + kOnBackOrder;
    // A scanned bar code puts the item's own code on the line.
    const QString typed = CodeEdit->text().trimmed();
    line.stockNo = bFrmStock && !typed.isEmpty() && !itemCode_.isEmpty() ? itemCode_ : typed;
    line.units = quantity(UnitsEdit);
    line.unitText = UnitTextEdit->text();
    const sys::Money tax = gstShown_ ? money(TaxEdit) : sys::Money();
    const PricedLine stored = pricing_.stored(money(UnitPriceEdit), money(ChargeEdit), tax, basis());
    line.unitPrice = stored.unitPrice;
    line.amount = stored.amount;
    line.discount = percent(DiscountEdit);
    line.gst = stored.gst;
    LinePosting posted;
    try {
        if (adding())
            posted = addLineOnce(*invoice.connection, invoice.ref, line);
        else
            posted = changeLine(*invoice.connection, invoice.ref, editedLineNo_, line, bBilled);
    } catch (const db::Error& e) {
        if (!ui::showServerTrouble(e))
            ui::refuse(kSaveNotSuccessful, ui::MessageKind::Error);
        return false;
    }
    if (bFrmStock && bIsStock && !bBilled && !posted.itemFound) {
        ui::refuse(kStockNotUpdated, ui::MessageKind::Warning);
    }
    return true;
}

void InvoiceLineEditor::CancelDetBitBtnClick()
{
    done(QDialog::Rejected);
}

} // namespace invoicing
