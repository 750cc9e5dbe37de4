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

#include "invoicing/BillingForm.h"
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
    CodeEdit->setMaxLength(25);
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
        {QStringLiteral("No of units  :"), UnitsEdit},   {QStringLiteral("Charge : "), ChargeEdit},
        {QString(), TaxEdit},                            {QStringLiteral("Units : "), UnitTextEdit}};
    for (int i = 0; i < boxes.size(); ++i) {
        content->addWidget(boxes[i].first.isEmpty() ? static_cast<QWidget*>(TaxTitle)
                                                    : new QLabel(boxes[i].first, ContentGroup),
                           i + 1, 0);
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

double InvoiceLineEditor::value(const QLineEdit* box) const
{
    return filled(box) ? sys::readNumber(box->text().trimmed()) : 0.0;
}

void InvoiceLineEditor::setMoney(QLineEdit* box, double amount)
{
    box->setText(money(amount));
}

// ---- Activation

void InvoiceLineEditor::FormActivate()
{
    // Once only: the pick lists and prompts activate the editor again when they close, and the
    // work in progress must stay.
    if (activated_ || !BillingForm)
        return;
    activated_ = true;
    db::Connection& connection = BillingForm->connection();
    pricing_.tax = BillingForm->taxSettings();
    pricing_.zeroRated = BillingForm->CheckBox1->isChecked();
    pricing_.jobCard = jobCard_;
    if (jobCard_)
        pricing_.tax.addTax = false;  // the job-card line charges its unit price as it stands
    bFerrowickInst = BillingForm->chainPriceBreaks();
    try {
        db::Query company(connection);
        company.setSql(QStringLiteral("SELECT BUSCODE, BUSNAME FROM CBCNTRL WHERE COYCODE = :iCoyCode"));
        company.bind(QStringLiteral("iCoyCode"), BillingForm->iCoyCode);
        company.open();
        setWindowTitle(QStringLiteral("Invoice details maintenance for : ") + company.asString(QStringLiteral("BUSCODE")).trimmed()
                       + QLatin1Char(' ') + company.asString(QStringLiteral("BUSNAME")).trimmed());
    } catch (const db::Error&) {
    }

    bFerrowick = false;
    bHasPackage = false;
    dOldItemCnt = 0;
    NonStockLabel->clear();
    BackOrderCheck->setChecked(false);
    BackOrderCheck->hide();
    bIsStock = true;
    setPanel();
    const bool taxShown = pricing_.tax.gstEnabled;
    TaxEdit->setVisible(taxShown);
    TaxTitle->setVisible(taxShown);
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
    if (BillingForm->lineCount() == 0) {
        clearBoxes();
    } else {
        editedLineNo_ = lineNo;
        showLine(editedLineNo_);
    }
}

void InvoiceLineEditor::rememberGeneralLine()
{
    dOldNetLineAmt = value(ChargeEdit);
    dOldGSTLineAmt = value(TaxEdit);
    dOldItemCnt = value(UnitsEdit);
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
}

void InvoiceLineEditor::showLine(int lineNo)
{
    db::Query line(BillingForm->connection());
    line.setSql(QStringLiteral("SELECT * FROM INVDETAIL WHERE INVCLICOY = :sKey AND INVLINENUM = :iLine"));
    line.bind(QStringLiteral("sKey"), BillingForm->invoiceRef().linkKey());
    line.bind(QStringLiteral("iLine"), lineNo);
    line.open();
    if (line.eof()) {
        clearBoxes();
        bDisplaying = false;
        return;
    }
    const QString stockNo = line.asString(QStringLiteral("STOCKNO")).trimmed();
    bFrmStock = !stockNo.isEmpty();
    const double lineGst = line.asDouble(QStringLiteral("LINEGST"));
    const LinePricing::Shown shown = pricing_.shown(line.asDouble(QStringLiteral("UNITCHAR")),
                                                    line.asDouble(QStringLiteral("LINEAMT")), lineGst, bFrmStock);
    DescEdit->setText(line.asString(QStringLiteral("LINEDESC")));
    CodeEdit->setText(stockNo);
    setMoney(DiscountEdit, line.asDouble(QStringLiteral("LINEDISC")));
    UnitTextEdit->setText(line.asString(QStringLiteral("LINEITEM")));
    setMoney(UnitsEdit, line.asDouble(QStringLiteral("LINEUNITS")));
    setMoney(UnitPriceEdit, shown.unitPrice);
    setMoney(ChargeEdit, shown.charge);
    if (pricing_.tax.gstEnabled)
        setMoney(TaxEdit, lineGst);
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
    const bool buyShown = !bFerrowick && BillingForm && BillingForm->iAccess <= 1;
    BuyTitle->setVisible(buyShown);
    BuyLabel->setVisible(buyShown);
}

void InvoiceLineEditor::CodeEditChange()
{
    if (CodeEdit->text().trimmed().isEmpty() || !BillingForm)
        return;
    lookUp();
}

void InvoiceLineEditor::lookUp()
{
    db::Connection& connection = BillingForm->connection();
    const int coy = BillingForm->iCoyCode;
    const bool adding = this->adding();
    bFerrowick = false;
    const QString key = CodeEdit->text().trimmed().toUpper();
    std::optional<stock::StockItem> item;
    try {
        item = stock::findStockItem(connection, coy, key);
    } catch (const db::Error&) {
    }
    if (!item) {
        bFrmStock = false;
        bFerrowick = false;
        setPanel();
        NonStockLabel->setText(kNonStockItem);
        for (QLabel* price : {RetailLabel, BuyLabel, TradeLabel, DistLabel})
            price->setText(QStringLiteral("0.00"));
        return;
    }

    bFrmStock = true;
    BackOrderCheck->setChecked(false);
    BackOrderCheck->setVisible(item->onOrder != 0);
    bIsStock = jobCard_ || !item->nonStock;
    dRetail = item->retail;
    RetailLabel->setText(money(item->retail));
    BuyLabel->setText(money(item->buy));
    TradeLabel->setText(money(item->trade));
    DistLabel->setText(money(item->distributor));
    dDiscLimit = jobCard_ ? 0.0 : item->discountLimit;  // the job-card line has no discount limit
    UnitTextEdit->setText(item->units);
    bHasPackage = !item->subGroup.isEmpty();
    bDiscontinued = !item->active;
    if (adding)
        DescEdit->setText(item->desc);
    if (bFerrowickInst) {
        breaks_ = stock::readPriceBreaks(connection, coy, item->matCode);
        bFerrowick = breaks_.found && !breaks_.multiItemLink;
        if (bFerrowick) {
            Break1Label->setText(breaks_.price1 != 0 ? stock::breakLevelText(1, breaks_.price1) : QString());
            Break2Label->setText(breaks_.break1 != 0 ? stock::breakLevelText(breaks_.break1, breaks_.price2) : QString());
            Break3Label->setText(breaks_.break2 != 0 ? stock::breakLevelText(breaks_.break2, breaks_.price3) : QString());
            if (item->barCode.trimmed().isEmpty() && !bDisplaying)
                askBarCode(item->matCode);
        }
    }
    setPanel();
    // A style or serial item: the user picks the individual item, whose price and quantity stand.
    bStylePicked = false;
    if (adding && !jobCard_ && !bDiscontinued && BillingForm->bClSh && item->hasItems) {
        TItemsPromptForm prompt(this);
        prompt.iCoyCode = coy;
        prompt.sMatCode = CodeEdit->text().trimmed();
        prompt.sAction = kInvoiceAction;
        prompt.sDesc = item->desc;
        ui::showModal(prompt);
        if (prompt.dNoItems != 0) {
            bStylePicked = true;
            DescEdit->setText(prompt.sItemDesc);
            setMoney(UnitPriceEdit, prompt.dSalesValue / prompt.dNoItems);
            setMoney(UnitsEdit, prompt.dNoItems);
        }
    }
    setPanel();
    NonStockLabel->clear();

    if (!bStylePicked) {
        setMoney(UnitPriceEdit, item->retail);
        if (!adding) {
            if (filled(UnitsEdit) && value(UnitsEdit) != 0 && value(UnitPriceEdit) != 0)
                plainCharge();
        } else {
            UnitsEdit->setText(QStringLiteral("1.00"));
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
        stock::storeItemBarCode(BillingForm->connection(), BillingForm->iCoyCode, matCode, prompt.sBarCode.trimmed());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void InvoiceLineEditor::SpeedButton5Click()
{
    if (!BillingForm)
        return;
    const stock::StockPick pick = stock::pickStockItem(this, BillingForm->connection(), BillingForm->iCoyCode, true);
    if (!pick.selected)
        return;
    CodeEdit->setFocus();
    CodeEdit->setText(pick.code);
    CodeEditChange();
}

// ---- Pricing reactions

void InvoiceLineEditor::plainCharge()
{
    if (!filled(UnitPriceEdit) || value(UnitPriceEdit) == 0)
        return;
    const std::optional<double> charge =
        pricing_.plainCharge(value(UnitPriceEdit), value(UnitsEdit), value(DiscountEdit), bFrmStock);
    if (!charge) {
        if (jobCard_) {
            ui::showWarning(kJobCardEnterUnitPrice);
        } else if (adding()) {
            ui::refuse(kEnterUnitPrice, ui::MessageKind::Warning);
        }
        return;
    }
    setMoney(ChargeEdit, *charge);
}

void InvoiceLineEditor::chainCharge()
{
    if (!filled(UnitPriceEdit) || value(UnitPriceEdit) <= 0)
        return;
    const double price = OverRideCheck->isChecked() ? value(UnitPriceEdit) : dWQRRP;
    setMoney(ChargeEdit, invoicing::chainCharge(value(UnitsEdit), price, value(DiscountEdit)));
}

void InvoiceLineEditor::UnitsEditChange()
{
    if (!filled(UnitsEdit) || value(UnitsEdit) == 0)
        return;
    if (bFerrowick) {
        if (!bDisplaying && !OverRideCheck->isChecked()) {
            dWQRRP = stock::breakPrice(breaks_, value(UnitsEdit), dRetail);
            setMoney(UnitPriceEdit, dWQRRP);
        }
        chainCharge();
    } else {
        plainCharge();
    }
}

void InvoiceLineEditor::UnitPriceEditChange()
{
    if (exceedsDiscountLimit(dRetail, value(UnitPriceEdit), dDiscLimit)) {
        ui::beep();
        ui::refuse(kDiscountLimit + money(dDiscLimit), ui::MessageKind::Warning);
        SaveDetBitBtn->setEnabled(false);
        return;
    }
    SaveDetBitBtn->setEnabled(true);
    if (!filled(UnitPriceEdit) || value(UnitPriceEdit) <= 0 || !filled(UnitsEdit) || value(UnitsEdit) == 0)
        return;
    if (bFerrowick)
        chainCharge();
    else
        plainCharge();
}

void InvoiceLineEditor::DiscountEditChange()
{
    if (value(DiscountEdit) > 100) {
        ui::refuse(kDiscountOver100, ui::MessageKind::Warning);
        DiscountEdit->setText(QStringLiteral("0"));
        return;
    }
    if (filled(UnitsEdit) && value(UnitsEdit) != 0 && filled(UnitPriceEdit) && value(UnitPriceEdit) != 0)
        plainCharge();
}

void InvoiceLineEditor::ChargeEditChange()
{
    lineTax();
}

void InvoiceLineEditor::lineTax()
{
    if (!filled(ChargeEdit) || value(ChargeEdit) == 0)
        return;
    const std::optional<double> tax = pricing_.lineTax(value(ChargeEdit), bFrmStock);
    if (!tax)
        return;  // zero rated: the tax box keeps its value
    if (!pricing_.tax.gstEnabled)
        TaxEdit->setText(QStringLiteral("0"));
    else
        setMoney(TaxEdit, *tax);
}

// ---- Save

LineEntry InvoiceLineEditor::jobLineFields() const
{
    LineEntry fields;
    if (!BillingForm || !BillingForm->bIsJob)
        return fields;
    fields.jobNo = BillingForm->Edit2->text().trimmed();
    if (!fields.jobNo.isEmpty())
        fields.jobLink = fields.jobNo + QLatin1Char('-') + QString::number(BillingForm->iCoyCode);
    return fields;
}

bool InvoiceLineEditor::saveGeneralLine(const LineEntry& jobFields)
{
    if (!BillingForm || !SaveDetBitBtn->isEnabled())
        return false;
    if (sys::roundCents(value(ChargeEdit)) == 0) {
        ui::refuse(jobCard_ ? kJobCardChargeZero : kChargeZero, ui::MessageKind::Error);
        return false;
    }
    LineEntry line = jobFields;
    line.description = DescEdit->text();
    if (BackOrderCheck->isChecked())
        line.description += QStringLiteral(". ") + kOnBackOrder;
    line.stockNo = CodeEdit->text().trimmed();
    line.units = value(UnitsEdit);
    line.unitText = UnitTextEdit->text();
    const double tax = pricing_.tax.gstEnabled ? value(TaxEdit) : 0.0;
    const LinePricing::Stored stored = pricing_.stored(value(UnitPriceEdit), value(ChargeEdit), tax, bFrmStock);
    line.unitPrice = stored.unitPrice;
    line.amount = stored.amount;
    line.discount = value(DiscountEdit);
    line.gst = tax;
    LinePosting posted;
    try {
        if (adding())
            posted = addLineOnce(BillingForm->connection(), BillingForm->invoiceRef(), line);
        else
            posted = changeLine(BillingForm->connection(), BillingForm->invoiceRef(), editedLineNo_, line, bBilled);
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
