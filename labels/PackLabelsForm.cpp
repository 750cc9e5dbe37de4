// The set-up form of quantity and weight labels.
#include "labels/PackLabelsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "labels/LabelChooser.h"
#include "labels/RadioGroup.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/report/ReportDialog.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/NumericKeypad.h"
#include "stock/NewPriceBreaksForm.h"
#include "stock/StockItemList.h"

namespace labels {

// Runs the set-up of a pack label from the choice of printer to printing or previewing. The
// constructor builds the controls; the first FormActivate, which needs iCoyCode set beforehand,
// reads the business details and loads a first item. That first item, a typed code and a picked
// one all go through LoadStockItem, which refreshes the prices and the total that ShowTotal keeps
// in sCharge. Print and Preview both take their input from labelToPrint and their layout from
// chosenLayout. An open preview is recognised by its caption, and it holds up both a further label
// and the closing of the form.
PackLabelsForm::PackLabelsForm(QWidget* parent, PackKind kind, const Words& words)
    : ui::DataForm(parent, QString(), ui::Placement::None), kind_(kind), words_(words)
{
    setWindowTitle(words_.caption);
    // No buttons on the title bar: the form is left by Back.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(1890);
    setHelpFile(QStringLiteral("REZoda60.riz"));

    const PrinterRow printers = printerRow(words_.listHeading, QStringLiteral("Use printer"));
    Label2 = printers.heading;
    ComboBox1 = printers.list;
    Button1 = printers.take;
    Label1 = printers.status;
    RadioGroup4 = new RadioGroup(QStringLiteral("  Label type "),
                                 {QStringLiteral("DK-11240 (51mm * 102mm) - Brother QL"),
                                  QStringLiteral("99014 (54mm * 102mm) - Dymo 400-series")});
    Label5 = new QLabel(QStringLiteral("Stock item :"));
    edMatCode = new QLineEdit;
    ui::fitToColumn(edMatCode, QStringLiteral("MATERIALS"), QStringLiteral("MATCODE"));
    Label5->setBuddy(edMatCode);
    SpeedButton1 = new QToolButton;
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Select a stock item"));
    Label6 = new QLabel;
    Label6->setWordWrap(true);
    Label8 = new QLabel;
    const bool quantity = kind_ == PackKind::Quantity;
    // DatesCheck stays null on the weight form, so later uses test the pointer first.
    if (quantity)
        DatesCheck = new QCheckBox(QStringLiteral("Include packed and best before dates"));
    NoPriceCheck = new QCheckBox(QStringLiteral("Do not include price on labels"));
    LongDescCheck = new QCheckBox(QStringLiteral("Include long description (5 lines max.)"));
    Label3 = new QLabel(QStringLiteral("Packed on :"));
    DateTimePicker1 = ui::longDateEdit(this);
    Label3->setBuddy(DateTimePicker1);
    Label4 = new QLabel(QStringLiteral("Best before : "));
    DateTimePicker2 = ui::longDateEdit(this);
    Label4->setBuddy(DateTimePicker2);
    Label7 = new QLabel(words_.amountCaption);
    edWeight = new ui::NumberBox;
    edWeight->setAlignment(Qt::AlignCenter);
    // Set before textChanged is connected, so ShowTotal does not run yet. The zero is an amount
    // labelToPrint refuses, so one has to be entered before printing.
    edWeight->setText(QStringLiteral("0.00"));
    Label7->setBuddy(edWeight);
    Label9 = new QLabel(QStringLiteral("Total price :"));
    Label10 = new QLabel(QStringLiteral("0.00"));
    Label10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Scaled from the font in use rather than set to a fixed size: a 10-point caption becomes
    // 14-point.
    for (QLabel* big : {Label7, Label9, Label10}) {
        QFont font = big->font();
        font.setPointSizeF(font.pointSizeF() * 1.4);
        font.setBold(true);
        big->setFont(font);
    }
    QFont amountFont = edWeight->font();
    amountFont.setPointSizeF(amountFont.pointSizeF() * 1.4);
    edWeight->setFont(amountFont);
    AdvSmoothTouchKeyBoard1 = new ui::NumericKeypad(ui::NumericKeypad::Keys::Full);
    Button2 = new ui::TouchButton(QStringLiteral("Print"));
    Button3 = new ui::TouchButton(QStringLiteral("Preview"));
    BitBtn1 = new ui::TouchButton(QStringLiteral("Back"));
    // An auto-default button in a dialog is pressed by Enter, so leaving this on could print or
    // preview while a code or an amount is being typed.
    for (QPushButton* button : {Button1, Button2, Button3, BitBtn1})
        button->setAutoDefault(false);

    auto* item = new QGridLayout;
    item->addWidget(Label5, 0, 0);
    auto* code = new QHBoxLayout;
    code->addWidget(edMatCode);
    code->addWidget(SpeedButton1);
    code->addStretch();
    item->addLayout(code, 0, 1);
    item->addWidget(Label6, 1, 0, 1, 2);
    item->addWidget(Label8, 2, 0, 1, 2);
    auto* dates = new QGridLayout;
    dates->addWidget(Label3, 0, 0);
    dates->addWidget(DateTimePicker1, 0, 1);
    dates->addWidget(Label4, 1, 0);
    dates->addWidget(DateTimePicker2, 1, 1);
    dates->setColumnStretch(2, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(printers.layout);
    left->addWidget(RadioGroup4);
    left->addLayout(item);
    for (QCheckBox* box : {DatesCheck, NoPriceCheck, LongDescCheck})
        if (box)
            left->addWidget(box);
    left->addLayout(dates);
    left->addStretch();
    auto* amount = new QGridLayout;
    amount->addWidget(Label7, 0, 0);
    amount->addWidget(edWeight, 0, 1);
    amount->addWidget(Label9, 1, 0);
    amount->addWidget(Label10, 1, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(amount);
    right->addWidget(AdvSmoothTouchKeyBoard1);
    right->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    // This layout is set on the form itself. Joining the nested layouts to it gives the form
    // ownership of the controls that were made without a parent.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    // Only what the user types searches: the code a loaded item writes in does not.
    connect(edMatCode, &QLineEdit::textEdited, this, [this] { edMatCodeChange(); });
    // Listens to textChanged, not textEdited, so an amount put in by code also brings the total up
    // to date.
    connect(edWeight, &QLineEdit::textChanged, this, [this] { edWeightChange(); });
    if (DatesCheck)
        connect(DatesCheck, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    setEscapeButton(BitBtn1);
    QList<QWidget*> tabOrder = {ComboBox1, Button1, RadioGroup4, edMatCode, SpeedButton1};
    for (QCheckBox* box : {DatesCheck, NoPriceCheck, LongDescCheck})
        if (box)
            tabOrder << box;
    tabOrder << DateTimePicker1 << DateTimePicker2 << edWeight << Button2 << Button3 << BitBtn1;
    // Each call links one pair, so the list must be complete and in order before the loop; the
    // weight form's missing check box has been left out above.
    for (int i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    // As the form is created: the printers, the first selected; label type 0; the default
    // printer current, and the labels going to it until another is taken.
    iCurrPrntIndx = openOnDefaultPrinter(ComboBox1, Label1);
    // With no button checked itemIndex would be -1, and packLayout takes any type other than 0 as
    // Dymo.
    RadioGroup4->setItemIndex(0);
    // Makes the first FormActivate do the loading.
    bTablesOpen = false;
    resize(980, 640);
}

PackLabelsForm::~PackLabelsForm() = default;

void PackLabelsForm::FormActivate()
{
    // Later activations stop here, so the item, dates and options already chosen are kept.
    if (bTablesOpen)
        return;
    setBackgroundColour(ui::WheatColour);
    if (kind_ == PackKind::Quantity)
        RadioGroup4->setItemIndex(0);
    DateTimePicker1->setDate(sys::today());
    // A proposal only: packed on 1 March gives best before 8 March, and the user may change either
    // date.
    DateTimePicker2->setDate(sys::today().addDays(7));
    if (DatesCheck)
        DatesCheck->setChecked(false);
    // Called directly because setChecked does not emit clicked, so CheckBox1Click has not run.
    ShowDateControls();
    sPackedOn.clear();
    sUseBy.clear();
    sCharge.clear();
    Label10->setText(QStringLiteral("0.00"));
    bOnSpecial = false;
    dPrice = {};
    dSpecPrice = {};
    // If reading the business details or the first code fails, bTablesOpen stays false and the
    // next activation goes through the whole set-up again.
    try {
        const PackBusiness business = packBusiness(connection(), iCoyCode);
        sBusName = business.name;
        sBusAddr = business.address;
        db::Query first(connection());
        // The statement has two kinds of gap: %1 is filled with the ordering text from
        // db::identity(), while the company code is bound by name after setSql.
        first.setSql(QStringLiteral("SELECT MATCODE FROM MATERIALS WHERE COYCODE =:iCoyCode ORDER BY %1 LIMIT 1")
                         .arg(db::identity()));
        first.bind(QStringLiteral("iCoyCode"), iCoyCode);
        first.open();
        if (!first.eof()) {
            LoadStockItem(first.asString(QStringLiteral("MATCODE")));
        } else {
            // A company without stock items has nothing to print. The buttons come back when
            // LoadStockItem loads an item that has a bar code.
            Button2->setEnabled(false);
            Button3->setEnabled(false);
        }
    } catch (const db::Error& error) {
        ui::showError(error.message());
        return;
    }
    bTablesOpen = true;
    ComboBox1->setFocus();
}

// Read from the controls at each call, so a change of label type or long description needs no
// handler. Item 0 gives a Brother layout and item 1 a Dymo one.
const PackLayout& PackLabelsForm::chosenLayout() const
{
    return packLayout(kind_, RadioGroup4->itemIndex(), LongDescCheck->isChecked());
}

// Takes over an item completely or not at all: after a database error or an unknown code it
// returns before any field or control is touched, and the earlier item stays loaded. The prices
// and bOnSpecial must be set before ShowTotal, which works from them.
void PackLabelsForm::LoadStockItem(const QString& matCode)
{
    std::optional<PackItem> item;
    try {
        item = loadPackItem(connection(), iCoyCode, matCode, sys::today());
    } catch (const db::Error& error) {
        ui::showError(error.message());
        return;
    }
    if (!item)
        return;
    item_ = item;
    edMatCode->setText(item->matCode);
    // Holds the bar code in spite of its name; the stock code stays in item_ and is what
    // labelToPrint puts into the label's own sMatCode.
    sMatCode = item->barCode;
    dPrice = item->price;
    Label8->setText(QStringLiteral("Unit price:  ") + item->price.text());
    bOnSpecial = item->special.has_value();
    // Zero when there is no special, so it may be read only while bOnSpecial is true.
    dSpecPrice = item->special.value_or(sys::Money());
    Label6->setText(bOnSpecial ? item->desc + QStringLiteral(" ") + kOnSpecial : item->desc);
    // The total follows the item loaded, so that a label never prints an empty or another
    // item's total.
    ShowTotal();
    // A missing bar code leaves the item loaded and its prices shown but turns off Print and
    // Preview. One of the wrong length only warns, and the label can still be printed.
    switch (checkBarCode(item->barCode)) {
    case BarCodeCheck::Missing:
        ui::beep();
        ui::showWarning(kNoBarCode);
        Button2->setEnabled(false);
        Button3->setEnabled(false);
        return;
    case BarCodeCheck::Not13:
        ui::beep();
        ui::showWarning(kBarCodeNot13);
        break;
    case BarCodeCheck::Fine:
        break;
    }
    // Needed after an earlier item without a bar code, which turned both buttons off.
    Button2->setEnabled(true);
    Button3->setEnabled(true);
}

// Multiplies the amount by the special price if there is one, otherwise by the normal price: 3
// units at 2.50 with a special of 2.00 come to 6.00. With a blank or unreadable amount, or no
// item, it leaves the last total standing; labelToPrint turns down those same cases, so that total
// does not reach a label.
void PackLabelsForm::ShowTotal()
{
    const std::optional<sys::Quantity> amount = edWeight->quantity();
    if (edWeight->text().trimmed().isEmpty() || !amount || !item_)
        return;
    const QString total = packTotal(bOnSpecial ? dSpecPrice : dPrice, *amount).text();
    sCharge = total;
    Label10->setText(total);
}

void PackLabelsForm::edWeightChange()
{
    ShowTotal();
}

void PackLabelsForm::edMatCodeChange()
{
    const QString typed = edMatCode->text();
    if (typed.isEmpty())
        return;
    // A code that names no item leaves the loaded item as it is; one that does is the code the
    // item writes back, so typing goes on where it was.
    const int cursor = edMatCode->cursorPosition();
    LoadStockItem(typed);
    // Loading an item calls setText, which moves the cursor to the end. After a B is typed into
    // A12 the cursor belongs at 2 in AB12, not at 4.
    edMatCode->setCursorPosition(cursor);
}

void PackLabelsForm::SpeedButton1Click()
{
    stock::StockPick pick;
    try {
        pick = stock::pickStockItem(this, connection(), iCoyCode, true);
    } catch (const db::Error& error) {
        ui::showError(error.message());
        return;
    }
    // Leaving the pick list without a choice keeps the loaded item.
    if (pick.selected)
        LoadStockItem(pick.code);
}

// Weight labels always carry dates; quantity labels do so only while the box is ticked. Hiding the
// pickers also empties the two strings, because labelToPrint fills them only when dates are wanted
// and would otherwise pass on those of an earlier label.
void PackLabelsForm::ShowDateControls()
{
    const bool shown = kind_ == PackKind::Weight || (DatesCheck && DatesCheck->isChecked());
    for (QWidget* widget : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(DateTimePicker1),
                            static_cast<QWidget*>(Label4), static_cast<QWidget*>(DateTimePicker2)})
        widget->setVisible(shown);
    if (!shown) {
        sPackedOn.clear();
        sUseBy.clear();
    }
}

void PackLabelsForm::CheckBox1Click()
{
    ShowDateControls();
}

// Selecting a line in the list changes nothing until this button takes it; if no printer is taken,
// the index and name stay as they were.
void PackLabelsForm::Button1Click()
{
    if (const std::optional<int> taken = takeSelectedPrinter(ComboBox1, Label1)) {
        iCurrPrntIndx = *taken;
        sNewPrinter = ComboBox1->currentText();
    }
}

bool PackLabelsForm::FindLabelsWindow() const
{
    return report::Preview::refuseIfOpen(kLabelsCaption, report::PreviewAlreadyActiveText);
}

// Checks the amount first, then fills in the dates, then looks for an open preview and a loaded
// item, so a wrong amount is reported even while a preview is open.
std::optional<PackLabel> PackLabelsForm::labelToPrint()
{
    const QString typed = edWeight->text().trimmed();
    const std::optional<sys::Quantity> amount = edWeight->quantity();
    if (!typed.isEmpty() && !amount) {
        ui::refuse(stock::invalidNumberText(typed));
        return std::nullopt;
    }
    // The amount is dereferenced only when it has a value: blank text ends the test early, and
    // unreadable text was refused above.
    if (typed.isEmpty() || amount->isZero()) {
        ui::beep();
        ui::beep();
        ui::showWarning(words_.enterAmount);
        return std::nullopt;
    }
    // The pickers are read here, at the last moment, so changing a date needs no handler. 12
    // November 2025 becomes "12 11 25".
    if (kind_ == PackKind::Weight || (DatesCheck && DatesCheck->isChecked())) {
        sPackedOn = packDate(DateTimePicker1->date());
        sUseBy = packDate(DateTimePicker2->date());
    }
    if (FindLabelsWindow() || !item_)
        return std::nullopt;
    PackLabel label;
    label.iCoyCode = iCoyCode;
    label.sMatCode = item_->matCode;
    label.sWeight = edWeight->text();
    // Matches the amount in the box, since each change of its text runs ShowTotal and the texts
    // that method skips have been refused above.
    label.sTotal = sCharge;
    label.sPacked = sPackedOn;
    label.sUse = sUseBy;
    label.sName = sBusName;
    label.sAddress = sBusAddr;
    label.noPrice = NoPriceCheck->isChecked();
    return label;
}

void PackLabelsForm::PrintLabels()
{
    const std::optional<PackLabel> label = labelToPrint();
    if (!label)
        return;
    // Building the label reads the database and printing it uses the printer, so two kinds of
    // error can arrive here.
    try {
        report::print(buildPackLabel(connection(), chosenLayout(), *label, sys::today()), report::PrinterChoice::current());
    } catch (const db::Error& error) {
        ui::showError(error.message());
    } catch (const report::Error& error) {
        ui::showError(error.message());
    }
    ShowTotal();
}

void PackLabelsForm::PreviewLabels()
{
    const std::optional<PackLabel> label = labelToPrint();
    if (!label)
        return;
    try {
        report::PreviewOptions options;
        options.zoom = report::PreviewOptions::Zoom::MaximisedWholePage;
        options.printer = report::PrinterChoice::current();
        // The caption must stay kLabelsCaption: FindLabelsWindow and FormCloseQuery find the open
        // preview by it.
        report::Preview::show(buildPackLabel(connection(), chosenLayout(), *label, sys::today()), kLabelsCaption,
                              options, this);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
    ShowTotal();
}

void PackLabelsForm::Button2Click()
{
    PrintLabels();
}

void PackLabelsForm::Button3Click()
{
    PreviewLabels();
}

// Escape arrives here too, as this is the form's escape button. Whether the form may close is
// settled in FormCloseQuery.
void PackLabelsForm::BitBtn1Click()
{
    close();
}

bool PackLabelsForm::FormCloseQuery()
{
    if (report::Preview::refuseIfOpen(kLabelsCaption, words_.stillActive))
        return false;
    // Runs only once closing is allowed, so a printer taken on this form does not stay current for
    // what is printed afterwards.
    report::useDefaultPrinter();
    return true;
}

} // namespace labels
