// The label chooser: printers, family and sizes, and the running guards around print, preview
// and leaving.
#include "labels/LabelChooser.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "labels/ItemChangePrinterForm.h"
#include "labels/MatBarChangePrinterForm.h"
#include "labels/MatBarNPChangePrinterForm.h"
#include "labels/MatChangePrinterForm.h"
#include "labels/RadioGroup.h"
#include "platform/db/Error.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/Dialogs.h"

namespace labels {

namespace {

// Runs the dialog in which a user picks a printer, a printer family and a label size, then prints
// or previews. The visible size group's index selects a LayoutDef, feed gives the layout its keys,
// and build fetches the data for output. Taking a printer changes the report module's current
// printer, which printing uses and closing resets to the default. Subclasses vary the texts and
// layouts through Setup and the keys through feed. The functions at the end create the choosers
// for the stock screens and set their keys before they run.
QStringList sizeCaptions(const QList<const LayoutDef*>& layouts)
{
    QStringList captions;
    for (const LayoutDef* layout : layouts)
        captions << sizeCaption(layout->stock);
    return captions;
}

} // namespace

// The base class is initialised before setup_, so setup.section is read while setup is still
// whole; only then is it moved.
LabelChooser::LabelChooser(QWidget* parent, Setup setup)
    : ui::DataForm(parent, setup.section), setup_(std::move(setup))
{
    setWindowTitle(setup_.caption);
    // No buttons on the title bar: the chooser is left by its Exit button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(1890);

    const PrinterRow printers = printerRow(setup_.listHeading, setup_.takeText);
    Label2 = printers.heading;
    ComboBox1 = printers.list;
    Button1 = printers.take;
    Label1 = printers.status;
    Button2 = new QPushButton(setup_.printText);
    Button3 = new QPushButton(setup_.previewText);
    BitBtn1 = new QPushButton(QStringLiteral("E&xit"));
    // In a Qt dialog an auto-default button can be pressed by Enter, which could print labels
    // unasked.
    for (QPushButton* button : {Button1, Button2, Button3, BitBtn1})
        button->setAutoDefault(false);

    RadioGroup2 = new RadioGroup(QStringLiteral("  Printer  "), familyCaptions(), 3);
    RadioGroup3 = new RadioGroup(QStringLiteral("  Label size  "), sizeCaptions(setup_.layouts->brother));
    RadioGroup1 = new RadioGroup(QStringLiteral(" Label size "), sizeCaptions(setup_.layouts->zebra));
    RadioGroup4 = new RadioGroup(QStringLiteral("  Label size  "), sizeCaptions(setup_.layouts->dymo));

    // The three size groups share one place; only the chosen family's shows.
    auto* sizes = new QGridLayout;
    for (RadioGroup* group : {RadioGroup3, RadioGroup1, RadioGroup4})
        sizes->addWidget(group, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(printers.layout);
    layout->addWidget(RadioGroup2);
    layout->addLayout(sizes);
    layout->addStretch();
    layout->addLayout(buttons);

    RadioGroup2->clicked = [this](int) { RadioGroup2Click(); };
    for (RadioGroup* group : {RadioGroup3, RadioGroup1, RadioGroup4})
        group->clicked = [this](int index) { SizeClick(index); };
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    setFunctionKeyButton(Qt::Key_Escape, BitBtn1);
    const QList<QWidget*> tabOrder = {ComboBox1, Button1, RadioGroup2, RadioGroup3, RadioGroup1, RadioGroup4,
                                      Button2, Button3, BitBtn1};
    // Done after the layouts have placed the widgets in this form, because setTabOrder needs both
    // widgets in the same window.
    for (int i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    // As the chooser is created: the printers in the system's order, the first selected; the
    // Brother family with each size group on its first size; the default printer current.
    RadioGroup2->setItemIndex(int(Family::BrotherQL));
    for (RadioGroup* group : {RadioGroup3, RadioGroup1, RadioGroup4})
        group->setItemIndex(0);
    adjustSize();  // while every size group counts, so the largest fits
    showFamilySizes();
    iSelPntr = 0;
    // Labels go where the status line says: the default printer until another is taken.
    iCurrPrntIndx = openOnDefaultPrinter(ComboBox1, Label1);
}

LabelChooser::~LabelChooser() = default;

// Puts the size choice back to iSelPntr on activation. For a family other than Brother both
// remaining groups are set, so it does not matter which of them is showing.
void LabelChooser::FormActivate()
{
    if (setup_.wheat)
        setBackgroundColour(ui::WheatColour);
    if (family() == Family::BrotherQL) {
        RadioGroup3->setItemIndex(iSelPntr);
    } else {
        RadioGroup1->setItemIndex(iSelPntr);
        RadioGroup4->setItemIndex(iSelPntr);
    }
}

// The cast relies on Family being numbered 0 to 2 in the order of the radio buttons. The clamp
// turns an index of -1 into 0, so a valid family always results.
Family LabelChooser::family() const
{
    return Family(std::clamp(RadioGroup2->itemIndex(), 0, 2));
}

RadioGroup* LabelChooser::sizeGroup(Family family) const
{
    switch (family) {
    case Family::BrotherQL:
        return RadioGroup3;
    case Family::ZebraLP:
        return RadioGroup1;
    case Family::Dymo400:
        // Dymo leaves the switch for the final return, which gives the function a result on every
        // path.
        break;
    }
    return RadioGroup4;
}

// Goes by the button set in the visible group, not by iSelPntr. With the item tickets, Dymo and
// its third size give index 2, kDy1950ItemsTicket.
const LayoutDef& LabelChooser::chosenLayout() const
{
    return setup_.layouts->at(family(), sizeGroup(family())->itemIndex());
}

void LabelChooser::showFamilySizes()
{
    for (Family each : {Family::BrotherQL, Family::ZebraLP, Family::Dymo400})
        sizeGroup(each)->setVisible(each == family());
}

void LabelChooser::RadioGroup2Click()
{
    showFamilySizes();
}

void LabelChooser::SizeClick(int index)
{
    // One index serves all three size groups: it holds the size last clicked, in whichever family.
    iSelPntr = index;
}

void LabelChooser::Button1Click()
{
    // With nothing selected in the list no value comes back, and the printer taken earlier stays
    // in force.
    if (const std::optional<int> taken = takeSelectedPrinter(ComboBox1, Label1)) {
        iCurrPrntIndx = *taken;
        sNewPrinter = ComboBox1->currentText();
    }
}

void LabelChooser::showSelectedSize()
{
    sizeGroup(family())->setItemIndex(iSelPntr);
}

void LabelChooser::Button2Click()
{
    // Printing comes first because it reads the size from the same group that the next step writes
    // to.
    printLabels();
    showSelectedSize();
}

void LabelChooser::Button3Click()
{
    previewLabels();
    showSelectedSize();
}

void LabelChooser::BitBtn1Click()
{
    close();
}

// Returns true when the form may close. An empty exitRefusal switches the guard off without
// looking for a preview; otherwise an open label preview keeps the form open.
bool LabelChooser::FormCloseQuery()
{
    return setup_.exitRefusal.isEmpty() || !report::Preview::refuseIfOpen(kLabelCaption, setup_.exitRefusal);
}

void LabelChooser::FormClose()
{
    // The current printer is shared beyond this form, so one taken here must not remain for the
    // next report.
    report::useDefaultPrinter();
}

// Returns true only for a key it has acted on. A disabled button also disables its key, which then
// counts as unhandled. F7 and F8 call the print and preview steps directly, without the
// showSelectedSize that follows a button click.
bool LabelChooser::FormKeyDown(int key)
{
    if (!setup_.functionKeys)
        return false;
    if (key == Qt::Key_F2 && Button1->isEnabled())
        Button1Click();
    else if (key == Qt::Key_F7 && Button2->isEnabled())
        printLabels();
    else if (key == Qt::Key_F8 && Button3->isEnabled())
        previewLabels();
    else
        return false;
    return true;
}

void LabelChooser::keyPressEvent(QKeyEvent* event)
{
    // Only plain keys are tried, so Shift+F7 goes to the base class, as does a key FormKeyDown
    // turns down.
    if (event->modifiers() == Qt::NoModifier && FormKeyDown(event->key())) {
        event->accept();
        return;
    }
    ui::DataForm::keyPressEvent(event);
}

// Supplies the keys the layout's query needs. codeKind says how to read sMatCode, since
// openPriceTickets stores a stock code there and openItemTickets a bar code. A subclass with
// another key overrides this.
void LabelChooser::feed(LabelLayout& layout) const
{
    layout.iCoyCode = iCoyCode;
    layout.sMatCode = sMatCode;
    layout.codeKind = codeKind;
}

void LabelChooser::printLabels()
{
    // An empty refusal text means that printing is allowed beside an open preview.
    if (!setup_.printRefusal.isEmpty() && report::Preview::refuseIfOpen(kLabelCaption, setup_.printRefusal))
        return;
    try {
        LabelLayout layout(chosenLayout());
        // Must come before build, which looks up the rows with these keys.
        feed(layout);
        // Goes to the printer last taken with Button1, or the default one if none was taken.
        report::print(layout.build(connection()), report::PrinterChoice::current());
    } catch (const db::Error& error) {
        ui::showError(error.message());
    } catch (const report::Error& error) {
        ui::showError(error.message());
    }
}

// Follows the same steps as printLabels, with its own refusal text, but hands the built document
// to the preview window.
void LabelChooser::previewLabels()
{
    if (!setup_.previewRefusal.isEmpty() && report::Preview::refuseIfOpen(kLabelCaption, setup_.previewRefusal))
        return;
    try {
        LabelLayout layout(chosenLayout());
        feed(layout);
        report::Preview::show(layout.build(connection()), kLabelCaption, layout.previewOptions(), this);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

// The widgets are created without a parent. The caller has to put row.layout into a form's layout,
// as the constructor does, and the form then owns them.
PrinterRow printerRow(const QString& heading, const QString& takeText)
{
    PrinterRow row;
    row.heading = new QLabel(heading);
    row.list = new QComboBox;
    row.list->setMinimumContentsLength(28);
    // Keeps the list at a width of 28 characters, so a long printer name does not widen the form.
    row.list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    row.heading->setBuddy(row.list);
    row.take = new QPushButton(takeText);
    row.status = new QLabel;
    row.layout = new QGridLayout;
    row.layout->addWidget(row.heading, 0, 0, 1, 2);
    row.layout->addWidget(row.list, 1, 0);
    row.layout->addWidget(row.take, 1, 1);
    row.layout->addWidget(row.status, 2, 0, 1, 2);
    row.layout->setColumnStretch(0, 1);
    return row;
}

// Returns the default printer's position among the printer names, or -1 without one. The list
// itself opens on the first printer: with A, B, C and C as default, it shows A, the status line
// names C and 2 is returned.
int openOnDefaultPrinter(QComboBox* list, QLabel* status)
{
    list->addItems(report::printerNames());
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    // Reset before currentPrinter is read, or the status line could name a printer taken
    // elsewhere.
    report::useDefaultPrinter();
    const QString defaultPrinter = report::currentPrinter();
    status->setText(defaultPrinter.isEmpty() ? kNoDefaultPrinterText : kDefaultPrinterText + defaultPrinter);
    return defaultPrinter.isEmpty() ? -1 : int(report::printerNames().indexOf(defaultPrinter));
}

// Makes the selected printer current for later printing and returns its position, or no value when
// the list has no selection, as when it is empty.
std::optional<int> takeSelectedPrinter(QComboBox* list, QLabel* status)
{
    if (list->currentIndex() < 0)
        return std::nullopt;
    const QString name = list->currentText();
    report::setCurrentPrinter(name);
    status->setText(kTakenPrinterText + name);
    return int(report::printerNames().indexOf(name));
}

// ---- The openers the stock screens call.
namespace {

// The hub hands over the item's stock code, and its chooser prints the item with that code.
template <class Chooser>
void openStockItemChooser(QWidget* opener, int coyCode, const QString& matCode, const QString& caption)
{
    // The lambda works on a chooser that is already built, so this caption replaces the one from
    // its Setup.
    openLabelForm<Chooser>(opener, coyCode, [&](Chooser& chooser) {
        chooser.sMatCode = matCode;
        chooser.codeKind = ItemCode::StockCode;
        chooser.setWindowTitle(caption);
    });
}

} // namespace

// This and the next two openers differ only in chooser class and caption; the description is used
// for the title alone.
void openPriceTickets(QWidget* opener, int coyCode, const QString& matCode, const QString& matDesc)
{
    openStockItemChooser<TMatChangePrinterForm>(opener, coyCode, matCode,
                                                QStringLiteral("Price labels - no bar codes - for : ") + matDesc);
}

void openBarCodeTickets(QWidget* opener, int coyCode, const QString& matCode, const QString& matDesc)
{
    openStockItemChooser<TMatBarChangePrinterForm>(opener, coyCode, matCode,
                                                   QStringLiteral("Bar code labels - with prices - for : ") + matDesc);
}

void openNoPriceBarTickets(QWidget* opener, int coyCode, const QString& matCode, const QString& matDesc)
{
    openStockItemChooser<TMatBarNPChangePrinterForm>(opener, coyCode, matCode,
                                                     QStringLiteral("Bar code labels - no prices - for : ") + matDesc);
}

void openItemTickets(QWidget* opener, int coyCode, const QString& barCode)
{
    // The bar code goes into sMatCode, and codeKind keeps its initial value, unlike in the
    // stock-item openers. The caption from Setup stays.
    openLabelForm<TItemChangePrinterForm>(opener, coyCode, [&](TItemChangePrinterForm& chooser) { chooser.sMatCode = barCode; });
}

} // namespace labels
