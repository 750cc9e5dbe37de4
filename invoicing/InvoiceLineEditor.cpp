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
#include "stock/StockItemList.h"
#include "stock/StockItems.h"
#include "stock/StockPricing.h"

namespace invoicing {

// Builds and drives the general invoice line, from typed stock code to posted row. The constructor
// lends its boxes to panel_, which holds the pricing state the methods here share. FormActivate()
// starts that pricing once and then hands over to activateLines(); a new line begins with
// startGeneralLine(), a stored one with showGeneralLine(). A typed or picked code passes through
// CodeEditChange() to lookUp(), which fills the boxes, and saveGeneralLine() gathers them into a
// LineEntry for the invoicing unit to post.
ui::NumberBox* amountBox(QWidget* parent)
{
    auto* box = new ui::NumberBox(parent);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(110);
    return box;
}

namespace {

// Rows of the price panel beside the line's boxes: the distributor price stands under the other
// prices, or under the volume discounts that take their place.
constexpr int kDistRow = 4;
// The discounts start on row 1 and span five rows, 1 to 5, covering the four price rows; the first
// free row below them is 1 + 5 = 6.
constexpr int kBreaksRows = 5;
constexpr int kBelowBreaksRow = 1 + kBreaksRows;

} // namespace

QLineEdit* readOnlyAmountBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(110);
    return box;
}

// Builds every box before connecting any signal, so nothing reacts while the form is half made. No
// invoice is known yet: whatever depends on the connection, company or access level waits for
// FormActivate().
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
    // Returns the value label and hands its caption back through `title`, because setPanel() has
    // to show and hide the two together.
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
    // A reference, not a copy: what is stored through `line` is what panel_ reads and prices. The
    // named fields filled from it below point to the same widgets, so a box exchanged later must
    // be exchanged in both places.
    LineBoxes& line = panel_.boxes;
    line.description = DescEdit;
    line.code = CodeEdit;
    makeAmountBoxes(line, ContentGroup, 110);
    UnitPriceEdit = line.unitPrice;
    DiscountEdit = line.discount;
    UnitsEdit = line.units;
    ChargeEdit = line.charge;
    TaxEdit = line.tax;
    TaxTitle = line.taxTitle;
    ChargeTitle = line.chargeTitle;
    UnitTextEdit = line.unitText;

    makeBreaksGroup(line, ContentGroup,
                    jobCard ? QStringLiteral("  Volume discounts   ") : QStringLiteral("  Volume discounts  "));
    BreaksGroup = line.breaks;
    Break1Label = line.break1;
    Break2Label = line.break2;
    Break3Label = line.break3;
    OverRideCheck = line.overRide;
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
    content->addWidget(DistTitle, kDistRow, 2);
    content->addWidget(DistLabel, kDistRow, 3);
    // Shares its cells with the price labels, rows 1 to 5 of columns 2 and 3. Only the visibility
    // set by setPanel() keeps the two from being drawn over each other.
    content->addWidget(BreaksGroup, 1, 2, kBreaksRows, 2);
    const QList<std::pair<QString, QWidget*>> boxes = {
        {QStringLiteral("Unit price :"), UnitPriceEdit}, {QStringLiteral("Discount (%) :"), DiscountEdit},
        {QStringLiteral("No of units  :"), UnitsEdit},   {QString(), ChargeEdit},
        {QString(), TaxEdit},                            {QStringLiteral("Units : "), UnitTextEdit}};
    // Charge and tax have no fixed caption, as their title labels are changed or hidden later. The
    // charge box is recognised by its pointer, and any other empty caption is taken to be the tax
    // box, so a further box added to the list needs a caption text.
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
    line.save = SaveDetBitBtn;
    // The boxes are filled from a stored line until the editor starts a new one or shows one.
    panel_.displaying = true;
    // Lets the panel ask for a new charge while the refusals and messages, which differ between
    // the two editors, stay in plainCharge().
    panel_.plainCharge = [this] { plainCharge(); };

    connect(SaveDetBitBtn, &QPushButton::clicked, this, [this] { SaveDetBitBtnClick(); });
    connect(CancelDetBitBtn, &QPushButton::clicked, this, [this] { CancelDetBitBtnClick(); });
    connect(SpeedButton5, &QPushButton::clicked, this, [this] { SpeedButton5Click(); });
    // textEdited is emitted for the user's typing but not for setText(). That is why showLine()
    // can fill in a stored code without a look-up replacing the stored prices.
    connect(CodeEdit, &QLineEdit::textEdited, this, [this] { CodeEditChange(); });
    panel_.connectBoxes(this);
    // The line editors save with F2 and cancel with F5.
    setFunctionKeyButton(Qt::Key_F2, SaveDetBitBtn);
    setFunctionKeyButton(Qt::Key_F5, CancelDetBitBtn);
}

InvoiceLineEditor::~InvoiceLineEditor() = default;

// ---- Activation

void InvoiceLineEditor::FormActivate()
{
    // Once only: the pick lists and prompts activate the editor again when they close, and the
    // work in progress must stay.
    if (activated_ || !invoice.connection)
        return;
    // Set before the work starts, so an activation arriving while activateLines() runs returns at
    // once.
    activated_ = true;
    db::Connection& connection = *invoice.connection;
    const company::CompanySettings company = invoice.company;
    // Pricing is started first: gstShown() and setPanel() below go by the state of the panel.
    panel_.start(LinePricing(stock::StockPricing(company, invoice.zeroRated)), company.gstEnabled);
    panel_.chainInstalled = invoice.chainPriceBreaks;
    try {
        // Inside this block `company` is the query and hides the settings of the same name.
        db::Query company(connection);
        company.setSql(QStringLiteral("SELECT BUSCODE, BUSNAME FROM CBCNTRL WHERE COYCODE = :iCoyCode"));
        company.bind(QStringLiteral("iCoyCode"), invoice.ref.coyCode);
        company.open();
        setWindowTitle(QStringLiteral("Invoice details maintenance for : ") + company.asString(QStringLiteral("BUSCODE")).trimmed()
                       + QLatin1Char(' ') + company.asString(QStringLiteral("BUSNAME")).trimmed());
    } catch (const db::Error&) {
        // The caption goes without the company's name; the lines below say what is wrong.
    }

    panel_.chainItem = false;
    bHasPackage = false;
    dOldItemCnt = {};
    NonStockLabel->clear();
    BackOrderCheck->setChecked(false);
    BackOrderCheck->hide();
    bIsStock = true;
    setPanel();
    TaxEdit->setVisible(panel_.gstShown());
    TaxTitle->setVisible(panel_.gstShown());
    // Comes last, so the derived editor finds the pricing started and the panel reset before it
    // starts or shows a line.
    activateLines();
}

// On the first call the boxes are emptied while the panel still counts as displaying; the flag is
// dropped only afterwards, when the user may type.
void InvoiceLineEditor::startGeneralLine()
{
    DetailsGroup->setTitle(QStringLiteral(" Adding "));
    panel_.clear();
    panel_.displaying = false;
}

void InvoiceLineEditor::showGeneralLine(int lineNo)
{
    DetailsGroup->setTitle(QStringLiteral(" Editing "));
    DescEdit->setEnabled(true);
    // The description stays open in every case. The content is closed on a billed invoice and, in
    // the ordinary editor, on a line with a job number; the job-card editor ignores the job number
    // but not the billing.
    ContentGroup->setEnabled(!bBilled && (jobCard_ || sJobNo.isEmpty()));
    if (invoice.lineCount == 0) {
        panel_.clear();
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

// Fills the boxes from the stored row, found by the invoice's link key and line number. When the
// row is gone the panel is left cleared and ready for typing, without a message.
void InvoiceLineEditor::showLine(int lineNo)
{
    db::Query line(*invoice.connection);
    line.setSql(QStringLiteral("SELECT * FROM INVDETAIL WHERE INVCLICOY = :sKey AND INVLINENUM = :iLine"));
    line.bind(QStringLiteral("sKey"), invoice.ref.linkKey());
    line.bind(QStringLiteral("iLine"), lineNo);
    line.open();
    if (line.eof()) {
        panel_.clear();
        panel_.displaying = false;
        return;
    }
    const QString stockNo = line.asString(QStringLiteral("STOCKNO")).trimmed();
    panel_.stockLine = !stockNo.isEmpty();
    // A chain supplier's item was priced with its GST inside.
    panel_.chainSupplier = false;
    // The stored code stands until the item is found, and then gives way to the code as the stock
    // file spells it. A line whose item no longer exists can therefore still be shown.
    panel_.itemCode = stockNo;
    if (panel_.stockLine) {
        try {
            const auto item = stock::findStockItem(*invoice.connection, invoice.ref.coyCode, stockNo.toUpper());
            panel_.chainSupplier = item && stock::isChainItem(*item);
            if (item)
                panel_.itemCode = item->matCode;
        } catch (const db::Error&) {
            // Unreadable: the line is taken as no chain supplier's item.
        }
    }
    // Asked for only once stockLine, chainSupplier and itemCode describe this line; any sooner,
    // the panel would still hold those of the line shown before.
    const LinePricing::Shown shown = panel_.shownOf(line);
    DescEdit->setText(line.asString(QStringLiteral("LINEDESC")));
    CodeEdit->setText(stockNo);
    DiscountEdit->setText(line.asMoney(QStringLiteral("LINEDISC")).text());
    UnitTextEdit->setText(line.asString(QStringLiteral("LINEITEM")));
    UnitsEdit->setText(quantityText(line.asQuantity(QStringLiteral("LINEUNITS"))));
    UnitPriceEdit->setMoney(shown.unitPrice);
    // Drops a pricing result left from earlier work: the charge and tax shown next come from the
    // stored row and are not priced anew.
    panel_.priced.reset();
    ChargeEdit->setMoney(shown.charge);
    panel_.showStoredTax(line.asMoney(QStringLiteral("LINEGST")));
    panel_.displaying = false;
}

// ---- Price panel and look-up

void InvoiceLineEditor::setPanel()
{
    // Arranges the price side by panel_.chainItem, so it must run again after each change of that
    // flag. It changes only visibility and position, never an amount.
    const bool chainItem = panel_.chainItem;
    BreaksGroup->setVisible(chainItem);
    for (QWidget* w : std::initializer_list<QWidget*>{RetailTitle, RetailLabel, TradeTitle, TradeLabel, DistTitle, DistLabel})
        w->setVisible(!chainItem);
    if (jobCard_) {
        // The job-card line shows the distributor price of a chain item too, below its volume
        // discounts, and the buy price at every access level.
        auto* content = static_cast<QGridLayout*>(ContentGroup->layout());
        // A chain item's distributor price goes to row 6, under the discounts; for other items it
        // returns to row 4, under the trade price.
        const int distRow = chainItem ? kBelowBreaksRow : kDistRow;
        for (const auto& [price, column] : {std::pair<QWidget*, int>{DistTitle, 2}, {DistLabel, 3}}) {
            content->removeWidget(price);
            content->addWidget(price, distRow, column);
        }
        // Shown again here because the loop above has hidden them for a chain item.
        DistTitle->setVisible(true);
        DistLabel->setVisible(true);
        BuyTitle->setVisible(!chainItem);
        BuyLabel->setVisible(!chainItem);
        return;
    }
    // The ordinary editor shows the buy price at access level 0 or 1, for example, but not at 2,
    // and not for a chain item, whose discounts take up that space.
    const bool buyShown = !chainItem && invoice.connection && invoice.access <= 1;
    BuyTitle->setVisible(buyShown);
    BuyLabel->setVisible(buyShown);
}

void InvoiceLineEditor::CodeEditChange()
{
    if (!invoice.connection)
        return;
    if (CodeEdit->text().trimmed().isEmpty()) {
        // No code: a free line, held by no item's price or discount limit.
        panel_.noItem();
        // Follows noItem(), since the layout goes by what the panel holds.
        setPanel();
        NonStockLabel->clear();
        for (QLabel* price : {RetailLabel, BuyLabel, TradeLabel, DistLabel})
            price->setText(QStringLiteral("0.00"));
        return;
    }
    lookUp();
}

// Finds the typed code's item and refills the panel from it. An unknown code ends early with the
// prices at 0.00; a found one sets prices, limit and discounts first, then the unit price and
// units, and gives its warnings last, when the boxes already show the item.
void InvoiceLineEditor::lookUp()
{
    db::Connection& connection = *invoice.connection;
    const int coy = invoice.ref.coyCode;
    // The local hides the method of the same name, hence `this->`.
    const bool adding = this->adding();
    panel_.chainItem = false;
    // The code is matched without outer blanks and in capitals, so " ab12 " is looked up as
    // "AB12"; the box itself keeps what was typed.
    const QString key = CodeEdit->text().trimmed().toUpper();
    std::optional<stock::StockItem> item;
    try {
        item = stock::findStockItem(connection, coy, key);
    } catch (const db::Error&) {
        // Unreadable: taken as no stock item, which the user is told below.
    }
    if (!item) {
        panel_.noItem();
        setPanel();
        NonStockLabel->setText(kNonStockItem);
        for (QLabel* price : {RetailLabel, BuyLabel, TradeLabel, DistLabel})
            price->setText(QStringLiteral("0.00"));
        return;
    }

    panel_.foundItem(*item);
    NonStockLabel->clear();
    BackOrderCheck->setChecked(false);
    // A tick made for the previous item must not carry over to this one, whose box appears only
    // when some of it is on order.
    BackOrderCheck->setVisible(item->onOrder != 0);
    // Decides only whether saving warns that no stock was updated: an item marked as non-stock
    // gives no such warning in the ordinary editor, while the job-card editor ignores the mark.
    bIsStock = jobCard_ || !item->nonStock;
    RetailLabel->setText(panel_.retail.text());
    BuyLabel->setText(sys::Money::fromDouble(item->buy).text());
    TradeLabel->setText(item->trade.text());
    DistLabel->setText(item->distributor.text());
    // The job-card line has no discount limit.
    panel_.discountLimit = jobCard_ ? sys::Money() : sys::Money::fromDouble(item->discountLimit);
    UnitTextEdit->setText(item->units);
    bHasPackage = !item->subGroup.isEmpty();
    bDiscontinued = !item->active;
    // When a stored line is edited its description stays, as the user may have reworded it.
    if (adding)
        DescEdit->setText(item->desc);
    panel_.showBreaks(this, connection, coy, *item);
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
        // Zero units means that nothing was picked: the line then takes the ordinary retail price
        // below. The test also keeps the unit price from being worked out per zero units.
        if (!prompt.dNoItems.isZero()) {
            bStylePicked = true;
            const sys::Quantity picked = prompt.dNoItems;
            DescEdit->setText(prompt.sItemDesc);
            // The prompt gives the value of all picked pieces together: 60.00 for 3 pieces makes a
            // unit price of 20.00.
            UnitPriceEdit->setMoney(prompt.dSalesValue.per(picked));
            UnitsEdit->setText(quantityText(picked));
        }
    }
    setPanel();
    NonStockLabel->clear();

    if (!bStylePicked) {
        UnitPriceEdit->setMoney(panel_.retail);
        // A stored line keeps its units and is charged anew at the item's retail price, provided
        // both units and price are non-zero. A new line starts at one unit instead.
        if (!adding) {
            if (filled(UnitsEdit) && !quantity(UnitsEdit).isZero() && !money(UnitPriceEdit).isZero())
                plainCharge();
        } else {
            UnitsEdit->setText(quantityText(sys::Quantity::whole(1)));
        }
    }

    if (bDiscontinued) {
        ui::refuse(kDiscontinued);
    } else if (bHasPackage) {
        // The count is made with the item's own code rather than the typed text. COUNT(*) yields a
        // row even when nothing matches, so a package without components reads as 0.
        const bool hasComponents =
            connection.scalar(QStringLiteral("SELECT COUNT(*) FROM STKITEMS WHERE COYCODE = ? AND STKCODE = ? AND ITEMCOY = ?"),
                              {coy, item->matCode, item->subGroup}).toInt() > 0;
        if (!hasComponents) {
            bHasPackage = false;
            ui::refuse(jobCard_ ? kJobCardPackageWithoutComponents : kPackageWithoutComponents);
        }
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
    // Called directly because setText() does not set off the textEdited signal.
    CodeEditChange();
}

// ---- Pricing reactions

void InvoiceLineEditor::plainCharge()
{
    // An empty or zero price ends here without a message, so the user is not interrupted while the
    // price is still being typed.
    if (!filled(UnitPriceEdit) || money(UnitPriceEdit).isZero())
        return;
    const std::optional<PricedLine> line = panel_.typedLine();
    if (!line) {
        // No priced line could be made from the boxes. The job-card editor always says so, the
        // ordinary one only for a new line; in either case the charge shown stays as it was.
        if (jobCard_) {
            ui::showWarning(kJobCardEnterUnitPrice);
        } else if (adding()) {
            ui::refuse(kEnterUnitPrice);
        }
        return;
    }
    panel_.showPriced(*line);
}

// ---- Save

LineEntry InvoiceLineEditor::jobLineFields() const
{
    // Returned with its defaults when the invoice is not a job invoice, so the result can be
    // handed to saveGeneralLine() either way.
    LineEntry fields;
    if (!invoice.connection || !invoice.jobInvoice)
        return fields;
    fields.jobNo = invoice.jobNo;
    // Job "1045" of company 2 gets the link "1045-2"; without a job number the link stays empty
    // too.
    if (!fields.jobNo.isEmpty())
        fields.jobLink = fields.jobNo + QLatin1Char('-') + QString::number(invoice.ref.coyCode);
    return fields;
}

// Checks, gathers and posts the line. False means it was refused or the posting failed, and the
// boxes keep their contents for another try.
bool InvoiceLineEditor::saveGeneralLine(const LineEntry& jobFields)
{
    // The button's state is tested here as well, so a call that does not come from a click is held
    // to it too.
    if (!invoice.connection || !SaveDetBitBtn->isEnabled())
        return false;
    // An empty box or a lone "-" counts as zero and is refused in the same way.
    if (money(ChargeEdit).isZero()) {
        ui::refuse(jobCard_ ? kJobCardChargeZero : kChargeZero);
        return false;
    }
    LineEntry line = jobFields;
    line.description = DescEdit->text();
    // Only the posted text is extended, not the box: "Copper pipe" is written as "Copper pipe. On
    // back order", and a second try after a failure does not add the words twice.
    if (BackOrderCheck->isChecked())
        line.description += QStringLiteral(". ") + kOnBackOrder;
    panel_.enterOn(line);
    LinePosting posted;
    try {
        // Changing relies on editedLineNo_, which showGeneralLine() sets, so a stored line must
        // have been shown before it is saved. The billed flag goes along with the change.
        if (adding())
            posted = addLineOnce(*invoice.connection, invoice.ref, line);
        else
            posted = changeLine(*invoice.connection, invoice.ref, editedLineNo_, line, bBilled);
    } catch (const db::Error& e) {
        // The general message is given only when the server trouble check has not dealt with the
        // error.
        if (!ui::showServerTrouble(e))
            ui::showFailure(kSaveNotSuccessful);
        return false;
    }
    // The line is already written at this point, so this is a notice only and the result stays
    // true. Free lines, non-stock items and billed invoices are left out.
    if (panel_.stockLine && bIsStock && !bBilled && !posted.itemFound) {
        ui::refuse(kStockNotUpdated);
    }
    return true;
}

void InvoiceLineEditor::CancelDetBitBtnClick()
{
    done(QDialog::Rejected);
}

} // namespace invoicing
