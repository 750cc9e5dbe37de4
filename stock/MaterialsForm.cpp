// The stock hub.
#include "stock/MaterialsForm.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/ContainsSearch.h"
#include "platform/db/LikePattern.h"
#include "platform/db/KeysetList.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/Table.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/system/Money.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WriteFailure.h"
#include "stock/ComboItemsForm.h"
#include "stock/ItemImageForm.h"
#include "stock/LongDescForm.h"
#include "stock/NewStockItems.h"
#include "stock/OptionItemsForm.h"
#include "stock/NewPriceBreaksForm.h"
#include "stock/PackageItemsForm.h"
#include "stock/PackagesListForm.h"
#include "stock/PriceBreaks.h"
#include "stock/PriceBreaksForm.h"
#include "stock/StockConfigForm.h"
#include "stock/StockControlForm.h"
#include "stock/StockItemList.h"
#include "stock/StockItemsForm.h"
#include "stock/StockMainForm.h"
#include "stock/StockReportButtons.h"
#include "stock/StockRowColours.h"
#include "stock/StockTakeForm.h"

namespace stock {

namespace {

// Runs the stock hub: the company's item list, searches, totals and the buttons that open the item
// editors and other screens. buildLayout ties button captions to handlers, and FormActivate opens
// the list, applies the shop's modes and starts the totals. The list comes from MaterialsTable in
// entry order or from MaterialsQu after a title click; listItems swaps them once the grid has let
// go. rowChanged follows the current row and sets what it allows. Handlers that change items open
// a modal screen, then re-read the list and return to the item. The columns below follow the
// grid's order.
enum Column { CodeColumn, DescriptionColumn, PriceColumn, StockColumn };

// A search by part of a description or search name moves to the first item entered that has it
// (the order the list opens in), whichever of the company's indexes the engine would walk.
const QString kFirstEntered = QStringLiteral(" ORDER BY ") + db::identity(QStringLiteral("MATERIALS"));

// The hub's buttons by group.
struct ButtonGroup {
    // Compared as written in buildLayout, spaces included, to find the group that also gets a
    // check box.
    const char* title;
    // Each caption is also the key under which button() finds the button, so it must not occur
    // twice: the later button would replace the earlier one in buttons_.
    QList<const char*> captions;
};

// The buttons are laid out three to a row in the order written here. A caption changed here must
// also change wherever it is looked up, as in the handler table and applyModes, down to the double
// space in "Stock  statistics".
const QList<ButtonGroup> kButtonGroups = {
    {" Stock item ", {"Add F2", "Edit F3", "Delete F6", "Volume discounts", "Package items", "Item styles",
                      "Options buttons", "Combo deal", "Multi-item discounts", "Get/view image", "Long Description",
                      "Stock  statistics", "Batch details"}},
    {" Labels ", {"A4 sheet", "Bar codes (prices)", "No bar code", "Bar codes (no prices)", "Quantity labels",
                  "Weight labels", "A4 sheet no bar codes"}},
    {" Lists and reports ", {"List/Select", "Specials", "No buy price", "Full list", "By supplier",
                             "Suppliers - details", "Packages", "Level below 3", "Reorder items", "Batch Report"}},
    {" Orders and stock ", {"Supplier orders", "Customer orders", "Process orders", "Requisitions", "Replenish stock",
                            "Stock take", "New items"}},
    {" Files and set-up ", {"Export", "Load from file", "Update from file", "Update prices", "Stock config",
                            "Stock lines", "Suppliers", "Refresh totals"}},
};

// The label has no parent yet; the layout it is added to gives it one. Without autoFillBackground
// the Window colour would not be painted.
QLabel* legend(const QString& text, const QColor& colour)
{
    auto* label = new QLabel(text);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setContentsMargins(4, 1, 4, 1);
    return label;
}

} // namespace

// Sets up the window and its widgets and reads nothing from the database: the opener still has to
// set the company, and the first FormActivate opens the tables.
TMaterialsForm::TMaterialsForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("MaterialsForm"), ui::Placement::PositionAndState)
{
    setHelpContext(288);
    setWindowTitle(QStringLiteral("Stock management for :  "));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setCloseWarning(QStringLiteral("Save or cancel to exit."));
    buildLayout();
    iAccess = 1;
    bHasBooks = false;
}

// The order matters: the grid lets go of its source, then both lists are dropped, then the
// connection they read through is closed. FormClose keeps the same order.
TMaterialsForm::~TMaterialsForm()
{
    StockGrid->clearSource();
    MaterialsQu.reset();
    MaterialsTable.reset();
    closeConnection();
}

// Called once, from the constructor. The buttons have to be created and entered in buttons_ before
// the lookups by caption further down, and before connectReportButtons is given the form.
void TMaterialsForm::buildLayout()
{
    StockGrid = new ui::DataGrid;
    TitleRow = new ui::BoldTitleHeader(StockGrid);
    StockGrid->setHorizontalHeader(TitleRow);
    // The order must match the Column enum, by which StockGridTitleClick turns a clicked title
    // into a field.
    StockGrid->setColumns({
        {QStringLiteral("MATCODE"), QStringLiteral("Code"), 83, 83},
        {QStringLiteral("MATDESC"), QStringLiteral("Description"), 250, 250},
        {QStringLiteral("MATPRICE"), QStringLiteral("Price"), 70, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
        {QStringLiteral("NOITEMS"), QStringLiteral("In stock"), 64, 0, Qt::AlignRight | Qt::AlignVCenter},
    });
    // The names are the fields handed to hubRowColours for a row's colour; the legends under the
    // list explain the same colours.
    StockGrid->setItemDelegate(new RowColourDelegate(
        StockGrid,
        {QStringLiteral("MATACTIVE"), QStringLiteral("ITEMWARN"), QStringLiteral("NOITEMS"), QStringLiteral("SUBGROUP")},
        hubRowColours));
    connect(TitleRow, &QHeaderView::sectionClicked, this, [this](int column) { StockGridTitleClick(column); });
    connect(StockGrid, &QAbstractItemView::doubleClicked, this, [this] { StockGridDblClick(); });
    StockGrid->setRowChanged([this](int) { rowChanged(); });

    auto* search = new QGroupBox(QStringLiteral("  Search  "));
    CodeSearchEdit = new QLineEdit;
    CodeSearchEdit->setMaxLength(25);
    CodeGoBtn = new QPushButton(QStringLiteral("Go"));
    DescSearchEdit = new QLineEdit;
    AltSearchEdit = new QLineEdit;
    AltSearchEdit->setMaxLength(30);
    ClrBtn = new QPushButton(QStringLiteral("Clr"));
    // The code search waits for Go or Enter, whereas the description and alternate code boxes
    // search again with each change of their text.
    connect(CodeGoBtn, &QPushButton::clicked, this, [this] { CodeGoBtnClick(); });
    connect(CodeSearchEdit, &QLineEdit::returnPressed, this, [this] { CodeGoBtnClick(); });
    connect(DescSearchEdit, &QLineEdit::textChanged, this, [this] { DescSearchEditChange(); });
    connect(AltSearchEdit, &QLineEdit::textChanged, this, [this] { AltSearchEditChange(); });
    connect(ClrBtn, &QPushButton::clicked, this, [this] { ClrBtnClick(); });
    auto* searchGrid = new QGridLayout(search);
    const auto caption = [](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text);
        label->setBuddy(buddy);
        return label;
    };
    searchGrid->addWidget(caption(QStringLiteral("By code:"), CodeSearchEdit), 0, 0);
    searchGrid->addWidget(CodeSearchEdit, 0, 1);
    searchGrid->addWidget(CodeGoBtn, 0, 2);
    searchGrid->addWidget(caption(QStringLiteral("By description :"), DescSearchEdit), 1, 0);
    searchGrid->addWidget(DescSearchEdit, 1, 1, 1, 2);
    searchGrid->addWidget(caption(QStringLiteral("By alternate code "), AltSearchEdit), 2, 0);
    searchGrid->addWidget(AltSearchEdit, 2, 1);
    searchGrid->addWidget(ClrBtn, 2, 2);

    TotalValueLabel = new QLabel;
    TotalItemsLabel = new QLabel;
    TotalRetailLabel = new QLabel;
    auto* totals = new QHBoxLayout;
    for (QLabel* l : {TotalValueLabel, TotalItemsLabel, TotalRetailLabel}) {
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        totals->addWidget(l);
    }
    totals->addStretch();

    PackageLegend = legend(QStringLiteral("Is a package"), kGreenYellow);
    auto* legends = new QHBoxLayout;
    legends->addWidget(legend(QStringLiteral("Reorder item"), kReorderRed));
    legends->addWidget(legend(QStringLiteral("Discontinued item "), kDiscontinuedYellow));
    legends->addWidget(PackageLegend);
    legends->addWidget(legend(QStringLiteral("Combo pricing"), kKhaki));
    legends->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(search);
    left->addWidget(StockGrid, 1);
    left->addLayout(legends);
    left->addLayout(totals);

    auto* right = new QGridLayout;
    right->setSpacing(4);
    int groupIndex = 0;
    for (const ButtonGroup& group : kButtonGroups) {
        auto* box = new QGroupBox(QLatin1String(group.title));
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(4, 4, 4, 4);
        grid->setSpacing(3);
        int i = 0;
        // The check box takes the whole first row of this group, so the button count starts at 3:
        // the first button lands at 3 / 3 = row 1, 3 % 3 = column 0.
        if (QLatin1String(group.title) == QLatin1String(" Labels ")) {
            PriceLabelsCheck = new QCheckBox(QStringLiteral("Set up price labels (A4)"));
            // Reacts to ticking only; PriceLabelsCheckClick takes the tick away again itself.
            connect(PriceLabelsCheck, &QCheckBox::toggled, this, [this](bool on) {
                if (on)
                    PriceLabelsCheckClick();
            });
            grid->addWidget(PriceLabelsCheck, 0, 0, 1, 3);
            i = 3;
        }
        for (const char* text : group.captions) {
            auto* b = new QPushButton(QLatin1String(text));
            // In a dialog an auto-default button can answer Enter, which here belongs to the code
            // search box.
            b->setAutoDefault(false);
            // Three buttons to a row: with i = 4 the button goes to row 1, column 1.
            grid->addWidget(b, i / 3, i % 3);
            buttons_.insert(QLatin1String(text), b);
            ++i;
        }
        right->addWidget(box, groupIndex, 0, 1, 2);
        ++groupIndex;
    }
    SalesOptionsBox = new QGroupBox(QStringLiteral(" Sales options  "));
    auto* salesLayout = new QHBoxLayout(SalesOptionsBox);
    for (const char* text : {"Items on layby", "Invoiced sales"}) {
        auto* b = new QPushButton(QLatin1String(text));
        b->setAutoDefault(false);
        salesLayout->addWidget(b);
        buttons_.insert(QLatin1String(text), b);
    }
    // groupIndex has passed the last group, so the sales options and Exit share the row below it,
    // and the empty row after that takes the spare height.
    right->addWidget(SalesOptionsBox, groupIndex, 0);
    auto* exit = new QPushButton(QStringLiteral("Exit"));
    exit->setAutoDefault(false);
    buttons_.insert(QStringLiteral("Exit"), exit);
    auto* exitRow = new QHBoxLayout;
    exitRow->addStretch();
    exitRow->addWidget(exit);
    right->addLayout(exitRow, groupIndex, 1);
    right->setRowStretch(groupIndex + 1, 1);

    button(QStringLiteral("A4 sheet"))->setToolTip(QStringLiteral("Print price labels on Avery L7517 sheets"));
    // Kept as members because rowChanged, satelliteContext and the deletion message ask for their
    // state by pointer, not by caption.
    Button5 = button(QStringLiteral("Package items"));
    Button13 = button(QStringLiteral("Items on layby"));

    // Pairs captions with member functions. Each caption must be a key of buttons_, since the loop
    // below connects whatever button() returns. Captions that are not listed here get no handler
    // from this table.
    const std::pair<const char*, void (TMaterialsForm::*)()> handlers[] = {
        {"Add F2", &TMaterialsForm::AddBtnClick},
        {"Edit F3", &TMaterialsForm::EditBtnClick},
        {"Delete F6", &TMaterialsForm::DeleteBtnClick},
        {"Volume discounts", &TMaterialsForm::VolumeDiscountsBtnClick},
        {"Item styles", &TMaterialsForm::ItemStylesBtnClick},
        {"Package items", &TMaterialsForm::PackageItemsBtnClick},
        {"Combo deal", &TMaterialsForm::ComboDealBtnClick},
        {"Packages", &TMaterialsForm::PackagesBtnClick},
        {"List/Select", &TMaterialsForm::ListSelectBtnClick},
        {"Get/view image", &TMaterialsForm::ImageBtnClick},
        {"Stock config", &TMaterialsForm::StockConfigBtnClick},
        {"Stock lines", &TMaterialsForm::StockLinesBtnClick},
        {"Refresh totals", &TMaterialsForm::RefreshTotalsBtnClick},
        {"New items", &TMaterialsForm::NewItemsBtnClick},
        {"Long Description", &TMaterialsForm::LongDescriptionBtnClick},
        {"Options buttons", &TMaterialsForm::OptionsButtonsBtnClick},
        {"Stock take", &TMaterialsForm::StockTakeBtnClick},
        {"Load from file", &TMaterialsForm::LoadFromFileBtnClick},
        {"Update from file", &TMaterialsForm::UpdateFromFileBtnClick},
        {"Update prices", &TMaterialsForm::UpdatePricesBtnClick},
        {"Customer orders", &TMaterialsForm::CustomerOrdersBtnClick},
        {"Supplier orders", &TMaterialsForm::SupplierOrdersBtnClick},
        {"Requisitions", &TMaterialsForm::RequisitionsBtnClick},
        {"Process orders", &TMaterialsForm::ProcessOrdersBtnClick},
        {"Replenish stock", &TMaterialsForm::ReplenishStockBtnClick},
        {"Batch details", &TMaterialsForm::BatchDetailsBtnClick},
        {"No bar code", &TMaterialsForm::NoBarCodeBtnClick},
        {"Bar codes (prices)", &TMaterialsForm::BarCodesBtnClick},
        {"Bar codes (no prices)", &TMaterialsForm::BarCodesNoPricesBtnClick},
        {"A4 sheet", &TMaterialsForm::A4SheetBtnClick},
        {"Quantity labels", &TMaterialsForm::QuantityLabelsBtnClick},
        {"Weight labels", &TMaterialsForm::WeightLabelsBtnClick},
        {"A4 sheet no bar codes", &TMaterialsForm::A4SheetNoBarCodesBtnClick},
        {"Suppliers", &TMaterialsForm::SuppliersBtnClick},
        {"Multi-item discounts", &TMaterialsForm::MultiItemDiscountsBtnClick},
        {"Items on layby", &TMaterialsForm::Button13Click},
        {"Exit", &TMaterialsForm::ExitBtnClick},
    };
    // The handler is captured under its own name by an initialiser, because a structured binding
    // cannot be captured directly before C++20.
    for (const auto& [text, handler] : handlers)
        connect(button(QLatin1String(text)), &QPushButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
    connectReportButtons(*this);
    setFunctionKeyButton(Qt::Key_F2, button(QStringLiteral("Add F2")));
    setFunctionKeyButton(Qt::Key_F3, button(QStringLiteral("Edit F3")));
    setFunctionKeyButton(Qt::Key_F6, button(QStringLiteral("Delete F6")));

    StatusPanel1 = new QLabel;
    StatusPanel2 = new QLabel;
    auto* status = new QHBoxLayout;
    status->addStretch();
    for (QLabel* panel : {StatusPanel1, StatusPanel2}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumWidth(160);
        status->addWidget(panel);
    }

    // The status panels go below the list, not below the whole hub: the buttons' column is as
    // tall as a 1024 x 768 screen leaves a window.
    left->addLayout(status);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    resize(1010, 720);
}

// The caption must match exactly: an unknown one gives a null pointer, and the callers use the
// result directly. A button whose text is changed later, like "Stock lines", is still found under
// its first caption.
QPushButton* TMaterialsForm::button(const QString& caption) const
{
    return buttons_.value(caption);
}

// Reads the modes and then opens the list in the order last used. tablesOpen_ is set last, so row
// changes reported while the list loads are ignored by rowChanged; FormActivate calls that itself
// afterwards. After a failure it stays false and the next activation tries again.
bool TMaterialsForm::openTables()
{
    try {
        db::Connection& conn = connection();
        modes_ = readStockModes(conn, iCoyCode);
        bHasBooks = modes_.books;
        bClothing = modes_.clothing;
        // -1 stands for no printer, either because none is set or because indexOf does not find
        // the name among the installed ones.
        iPrinterId = modes_.reportPrinter.isEmpty() ? -1 : int(report::printerNames().indexOf(modes_.reportPrinter));
        listItems(orderBy_);
        tablesOpen_ = true;
        return true;
    } catch (const db::Error& e) {
        // showServerTrouble tells whether it has dealt with the error; the general message is
        // shown just when it has not.
        if (!ui::showServerTrouble(e))
            ui::showError(kUnableToOpenTables);
        tablesOpen_ = false;
        return false;
    }
}

// Runs on each activation, also after a modal screen closes, but opens the tables just when
// tablesOpen_ is false. The caption, date, modes, button states and totals are redone each time,
// while the rows stay as they are unless the tables were opened again.
void TMaterialsForm::FormActivate()
{
    bHasOrders = false;
    clearTotals();
    if (!tablesOpen_ && !openTables())
        return;
    try {
        const QString business =
            company::companySettings(connection(), iCoyCode).name;
        setWindowTitle(QStringLiteral("Stock management for :  ") + business);
    } catch (const db::Error&) {
        // The caption goes without the company's name; the lists say what is wrong.
    }
    setBackgroundColour(ui::WheatColour);
    // An English locale is named so that the month does not follow the system's language.
    StatusPanel2->setText(QLocale(QLocale::English).toString(sys::today(), QStringLiteral("d MMMM yyyy")));
    applyModes();
    // Needed here because the row changes reported while openTables ran were ignored.
    rowChanged();
    // The totals sum every item of the company in stock: the window shows its list first and
    // fills them in once it has been drawn (a timer runs after the pending paint).
    QTimer::singleShot(0, this, [this] {
        // The form may have been closed between the activation and this call; the test keeps the
        // totals from being read then. The timer is bound to the form, so it does not fire after
        // the form is gone.
        if (tablesOpen_)
            showTotals();
    });
}

// Works from the general to the particular, with later rules overriding earlier ones, so the order
// of the blocks counts. For example, point-of-sale settings with clothing and options on, outside
// book mode, show "Item styles", "Suppliers - details" and "Options buttons", hide "Package items"
// and make the legend read "Has options".
void TMaterialsForm::applyModes()
{
    const auto show = [this](const char* caption, bool visible) { button(QLatin1String(caption))->setVisible(visible); };
    // From every button shown: the settings may have changed the mode since the last time.
    for (const char* caption : {"Item styles", "Suppliers - details", "Items on layby", "Invoiced sales",
                                "Options buttons", "Package items"})
        show(caption, true);
    SalesOptionsBox->setVisible(true);
    button(QStringLiteral("Stock lines"))->setText(QStringLiteral("Stock lines"));
    if (modes_.books) {
        show("Item styles", false);
        show("Suppliers - details", false);
    } else {
        // Without the lay-by table there is nothing to list, so its button goes.
        show("Items on layby", connection().hasTable(QStringLiteral("CBLAYBYDET")));
    }
    if (modes_.posSettings) {
        // Book mode has already hidden these two; without the test, clothing mode would bring them
        // back.
        if (!modes_.books) {
            show("Item styles", modes_.clothing);
            show("Suppliers - details", modes_.clothing);
        }
        // The option and package buttons exclude each other here: one shows exactly when the other
        // does not. Without point-of-sale settings the package button stays and the options button
        // is hidden.
        show("Options buttons", modes_.options);
        show("Package items", !modes_.options);
        button(QStringLiteral("Stock lines"))->setText(QStringLiteral("Stock line buttons"));
    } else {
        show("Suppliers - details", false);
        show("Options buttons", false);
    }
    // Comes after the mode rules so that a hub opened from the cash screen hides the sales options
    // whatever was decided above.
    if (bfrmCash) {
        show("Items on layby", false);
        show("Invoiced sales", false);
        SalesOptionsBox->setVisible(false);
    }
    // isVisibleTo asks whether the button would show once the window does; isVisible would be
    // false as long as the window itself is not on screen.
    PackageLegend->setText(button(QStringLiteral("Options buttons"))->isVisibleTo(this) ? QStringLiteral("Has options")
                                                                                          : QStringLiteral("Is a package"));
}

void TMaterialsForm::FormClose()
{
    StockGrid->clearSource();
    MaterialsQu.reset();
    MaterialsTable.reset();
    closeConnection();
    // Makes the next activation open everything again and stops a totals call still waiting on the
    // timer.
    tablesOpen_ = false;
}

// Called on activation so that old figures do not stand in the window until the new ones are read.
void TMaterialsForm::clearTotals()
{
    for (QLabel* label : {TotalValueLabel, TotalItemsLabel, TotalRetailLabel})
        label->clear();
}

// Reached from the timer set on activation and from "Refresh totals". The three figures come from
// one call, so they belong together; on an error the labels keep what they held.
void TMaterialsForm::showTotals()
{
    try {
        const StockTotals totals = stockTotals(connection(), iCoyCode);
        TotalValueLabel->setText(QStringLiteral("Total value:  ") + totals.value.text());
        TotalItemsLabel->setText(QStringLiteral("Total items:  ") + sys::fixedText(totals.items, 2));
        TotalRetailLabel->setText(QStringLiteral("Total retail value : ") + totals.retailValue.text());
    } catch (const db::Error& error) {
        if (!ui::showServerTrouble(error))
            ui::showError(error.message());
    }
}

void TMaterialsForm::RefreshTotalsBtnClick()
{
    showTotals();
}

// Replaces the list's source and leaves exactly one of the two pointers set, by which moveToRow
// and showItemAgain tell the kind of list. An empty order gives the entry-order table; otherwise
// the text holds a field and a direction: "MATPRICE DESC" splits at the space into the field
// MATPRICE and a descending flag of true. Database errors go to the caller.
void TMaterialsForm::listItems(const QString& orderBy)
{
    // The grid has to let go before the list it reads from is destroyed.
    StockGrid->clearSource();
    MaterialsQu.reset();
    MaterialsTable.reset();
    if (orderBy.isEmpty()) {
        MaterialsTable = std::make_unique<db::Table>(connection(), QStringLiteral("MATERIALS"));
        MaterialsTable->setIndexName(QStringLiteral("COYCODE"));
        MaterialsTable->open();
        // The same company as both ends of the range keeps the items of other companies out of the
        // list.
        MaterialsTable->setRange({iCoyCode}, {iCoyCode});
        MaterialsTable->first();
        StockGrid->setSource(MaterialsTable.get());
    } else {
        // "FIELD ASC|DESC", one of the titles' fields: read a window at a time by the company's
        // index of that field, so a title click costs the same on any number of items.
        MaterialsQu = std::make_unique<db::KeysetList>(
            connection(), QStringLiteral("SELECT * FROM MATERIALS"), QStringLiteral("COYCODE =:iCoyCode"),
            orderBy.section(QLatin1Char(' '), 0, 0), db::identity(QStringLiteral("MATERIALS")),
            orderBy.section(QLatin1Char(' '), 1, 1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0);
        MaterialsQu->keepEntryOrderOfTies();  // items of one price in the order they were added
        // The company is bound before the grid gets the list, since the rows cannot be read
        // without it.
        MaterialsQu->bind(QStringLiteral("iCoyCode"), iCoyCode);
        StockGrid->setSource(MaterialsQu.get());
    }
    // Recorded last: if opening fails, the former order stays for the next re-read.
    orderBy_ = orderBy;
}

// Reads the list again in its present order and goes to matCode if one is given. Database errors
// are shown here and not passed on, so callers need no try of their own for it. rowChanged runs in
// either case, as the buttons must fit whatever row is now current.
void TMaterialsForm::requery(const QString& matCode)
{
    try {
        listItems(orderBy_);
        if (!matCode.isEmpty())
            moveToItem(matCode);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
    rowChanged();
}

// Looks for the code exactly as given, unlike moveToCodeOrBarCode, which compares in upper case
// and also tries the bar code.
bool TMaterialsForm::moveToItem(const QString& matCode)
{
    return findAndMove(QStringLiteral("AND MATCODE =:sMatCode"), QStringLiteral("sMatCode"), matCode);
}

// Finds the row by record id in the entry-order table and by code in a sorted list, so a caller
// needs to supply a code just for the second. Returns whether the grid found it.
bool TMaterialsForm::moveToRow(qint64 recordId, const QString& matCode)
{
    // rowsShown_ counts the runs of rowChanged. If it goes from 7 to 8 during the move, the grid
    // has already reported the new row; if it is still 7, the row was selected before and
    // rowChanged is called below.
    const int shown = rowsShown_;
    // By the grid: an item among the rows it shows is selected without reading them again.
    const bool moved = MaterialsTable ? StockGrid->findRecordId(recordId) >= 0
                                      : StockGrid->findRow(QStringLiteral("MATCODE"), matCode) >= 0;
    // Once for the row moved to: the grid has told of it unless it was selected already.
    if (moved && rowsShown_ == shown)
        rowChanged();
    return moved;
}

// Used after an edit to refresh the item without opening the list again. The entry-order table is
// placed back on the row's record id and reloaded around it; a sorted list looks the code up
// afresh, since the edit may have moved the item within the order.
void TMaterialsForm::showItemAgain(const QString& matCode)
{
    const int shown = rowsShown_;
    bool found = false;
    try {
        if (MaterialsTable && MaterialsTable->active()) {
            // The cursor goes back to the item; the grid reads a screenful either side of it.
            const int row = StockGrid->currentRow();
            // 0 stands for no current row, which the next line treats as not found.
            const qint64 id = row < 0 ? 0 : StockGrid->recordId(row);
            found = id != 0 && MaterialsTable->findRecordId(id);
            if (found)
                StockGrid->reload();
        } else if (MaterialsQu) {
            const QVariantList at = MaterialsQu->findRow(QStringLiteral("MATCODE"), matCode);
            found = !at.isEmpty();
            if (found)
                StockGrid->setSource(MaterialsQu.get(), at);
        }
    } catch (const db::Error& error) {
        ui::showError(error.message());
        return;
    }
    // An item that is gone, or a row that now carries another code, means the quick refresh cannot
    // be relied on, so the whole list is read again. requery runs rowChanged itself, hence the
    // return.
    if (!found || currentCode() != matCode)
        return requery(matCode);
    if (rowsShown_ == shown)
        rowChanged();
}

// An empty code means that no row is current; callers test for that instead of asking the grid.
QString TMaterialsForm::currentCode() const
{
    const int row = StockGrid->currentRow();
    return row < 0 ? QString() : StockGrid->value(row, QStringLiteral("MATCODE")).toString();
}

// Collects what the item screens need from the hub. The connection is lent, not handed over: it
// belongs to the hub, so a screen must not outlive it, which holds for the modal forms created on
// the stack here. The two visibility flags pass on what applyModes decided.
StockHubContext TMaterialsForm::satelliteContext(const QString& matCode)
{
    StockHubContext context;
    context.connection = &connection();
    context.coyCode = iCoyCode;
    context.matCode = matCode;
    context.books = bHasBooks;
    context.clothing = bClothing;
    context.packageItemsShown = Button5->isVisibleTo(this);
    context.laybyShown = Button13->isVisibleTo(this);
    // Lets an open screen move the hub's list to another item by code or bar code and get that
    // item back; without a match it gets nothing.
    context.followItem = [this](const QString& text) { return moveToCodeOrBarCode(text) ? currentItem() : std::nullopt; };
    return context;
}

// Reads the item from the database, not from the grid, so handlers work with the stored values
// even if the row on screen is older. Without a current row or a connection there is no item, and
// the handlers then do nothing.
std::optional<StockItem> TMaterialsForm::currentItem()
{
    const QString code = currentCode();
    if (code.isEmpty() || !hasConnection())
        return std::nullopt;
    return readStockItem(connection(), iCoyCode, code);
}

// Sets which editors the current row allows. It is ignored while the tables are not open or while
// an item's kind is being written. The run is counted before anything else, since moveToRow and
// showItemAgain compare that count.
void TMaterialsForm::rowChanged()
{
    if (!tablesOpen_ || changingKind_)
        return;
    ++rowsShown_;
    QPushButton* styles = button(QStringLiteral("Item styles"));
    const int row = StockGrid->currentRow();
    bHasOrders = false;
    if (row < 0) {
        Button5->setEnabled(false);
        styles->setEnabled(false);
        return;
    }
    const QString kind = StockGrid->value(row, QStringLiteral("SUBGROUP")).toString().trimmed();
    const bool hasItems = StockGrid->value(row, QStringLiteral("HASITEMS")).toInt() == 1;
    // A package may open its package editor; another item may do so just while it has no items
    // under it. Styles are open to whatever is not a package. So a plain item has both buttons, an
    // item with styles just the styles button and a package just the package button.
    Button5->setEnabled(kind == kPackage || !hasItems);
    styles->setEnabled(kind != kPackage);
    if (kind != kPackage && hasItems)
        styles->setEnabled(true);
    try {
        // Asked for each row reached, so an error here is not shown but counts as no orders.
        // Deletion does not rest on this flag: DeleteBtnClick makes its own check.
        bHasOrders = itemHasOrderLines(connection(), iCoyCode, currentCode());
    } catch (const db::Error&) {
        bHasOrders = false;
    }
}

// Takes the code before the screen opens, because the current row may be another one by the time
// it closes, and returns to that code after re-reading the list. The re-read happens whether or
// not the screen changed anything.
void TMaterialsForm::keepingItem(const std::function<void()>& open)
{
    const QString code = currentCode();
    open();
    requery(code);
}

// ---- Items

void TMaterialsForm::openItemForm(int mode)
{
    // Mode 0 adds, 1 edits and any other value views. Adding gets a context with an empty code, so
    // the form does not start from the current item; the access level goes along just for an edit.
    TStockMainForm item(this);
    item.context = satelliteContext(mode == 0 ? QString() : currentCode());
    if (mode == 0) {
        item.bAppending = true;
        item.setWindowTitle(QStringLiteral("Adding stock item."));
    } else if (mode == 1) {
        item.bEditing = true;
        item.iAccess = iAccess;
        item.setWindowTitle(QStringLiteral("Editing stock item."));
    } else {
        item.bBrowsing = true;
        item.setWindowTitle(QStringLiteral("Viewing stock item."));
    }
    const QString code = currentCode();
    // The activation that follows the item form re-opens and re-reads everything after an item
    // was added; after an edit the list stays open and only the item's part of it is read again.
    if (mode == 0)
        tablesOpen_ = false;
    ui::showModal(item);
    if (mode == 0) {
        // savedCode names the item just added, which the re-read list then selects; if the form
        // reports no update, no re-read is asked for here.
        if (item.bUpDated) {
            requery();
            if (!item.savedCode().isEmpty())
                moveToItem(item.savedCode());
        }
    } else if (mode == 1) {
        // The code was taken before the form opened. Viewing reaches neither branch and leaves the
        // list as it is.
        showItemAgain(code);
    }
}

void TMaterialsForm::AddBtnClick()
{
    openItemForm(0);
}

void TMaterialsForm::EditBtnClick()
{
    if (StockGrid->currentRow() < 0) {
        ui::refuse(kNoItemsToEdit);
        return;
    }
    openItemForm(1);
}

// A double click opens the item for viewing only and, unlike the Edit button, says nothing when no
// row is current.
void TMaterialsForm::StockGridDblClick()
{
    if (StockGrid->currentRow() < 0)
        return;
    openItemForm(2);
}

// Checks in two rounds: a package or an item with orders is refused before the question is asked;
// styles, use elsewhere and membership of a package are looked at after a yes. The item is deleted
// just when both rounds let it pass. A refusal returns with the list untouched, while a database
// error still ends in the re-read, so the list shows what is really stored.
void TMaterialsForm::DeleteBtnClick()
{
    const std::optional<StockItem> item = currentItem();
    if (!item)
        return;
    try {
        switch (checkBeforeConfirmation(connection(), *item)) {
        case DeleteCheck::IsPackage:
            ui::refuse(kCannotDeletePackage);
            return;
        case DeleteCheck::HasOrders:
            ui::beep();
            ui::refuse(kItemHasOrders);
            return;
        default:
            break;
        }
        if (!ui::askYesNo(kConfirmDelete))
            return;
        switch (checkAfterConfirmation(connection(), *item)) {
        case DeleteCheck::HasStyles:
            ui::beep();
            ui::refuse(kItemHasStyles);
            return;
        case DeleteCheck::InUse:
            ui::showWarning(codeInUseText(item->matCode));
            return;
        case DeleteCheck::InPackage:
            ui::beep();
            // The item may be part of a package or of a set of options; the visible button tells
            // which of the two this shop works with, and the message follows it.
            ui::refuse(Button5->isVisibleTo(this) ? kPartOfPackage : kPartOfOptions);
            return;
        default:
            break;
        }
        deleteStockItem(connection(), iCoyCode, item->matCode);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
    requery();
}

// Returns why the editor may not open on the current item, or an empty text when it may. The first
// reason that applies wins: for a combo that is a weighing item, then an item already used as a
// component, then a package. Database errors pass to openKindEditor.
QString TMaterialsForm::kindEditorRefusal(KindEditor editor)
{
    const std::optional<StockItem> item = currentItem();
    // A single blank is not empty, so even without an item the caller sees a refusal.
    if (!item)
        return QStringLiteral(" ");
    const bool weigh = item->linkCode == kWeighItemCode;
    switch (editor) {
    case KindEditor::Package:
        if (weigh)
            return kWeighingNoPackage;
        if (item->subGroup != kPackage)
            return kNotDefinedAsPackage;
        return {};
    case KindEditor::Combo: {
        if (weigh)
            return kWeighingNoCombo;
        // A row with this code as its ITEMCODE means the item is already a component of another
        // one and cannot carry a combo deal itself.
        db::Query q(connection());
        q.add(QStringLiteral("SELECT ITEMCODE FROM STKITEMS"));
        q.add(QStringLiteral("WHERE ITEMCODE =:sCode"));
        q.bind(QStringLiteral("sCode"), item->matCode);
        q.open();
        if (!q.eof())
            return kAlreadyComponent;
        if (item->subGroup == kPackage)
            return kDefinedAsPackage;
        return {};
    }
    case KindEditor::Options:
        if (item->subGroup == kCombo)
            return kNoOptionsForCombo;
        return {};
    }
    return {};
}

// Stores the kind that follows from what the editor did and re-reads the list just when something
// was written. A failed write is reported and counts as not written.
void TMaterialsForm::applyKindEditorResult(KindEditor editor, bool hasComponents, bool modified)
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    // Keeps rowChanged quiet during the write. It has to be cleared before requery, or the buttons
    // would not be set for the row the list returns to.
    changingKind_ = true;
    bool written = false;
    try {
        written = applyItemKind(connection(), iCoyCode, code, editor, hasComponents, modified);
    } catch (const db::Error&) {
        ui::refuse(kItemNotSaved);
    }
    changingKind_ = false;
    if (written)
        requery(code);
}

void TMaterialsForm::ItemStylesBtnClick()
{
    const std::optional<StockItem> item = currentItem();
    if (!item)
        return;
    if (item->subGroup == kPackage) {
        ui::refuse(kNoStylesForPackage);
        return;
    }
    // The style total is stored inside the callback, so the re-read that follows already shows it
    // in the list.
    keepingItem([&] {
        TStockItemsForm styles(this);
        styles.iCoyCode = iCoyCode;
        styles.sMatCode = item->matCode;
        styles.sDesc = item->desc;
        ui::showModal(styles);
        // The total is read from the form after it has closed; 0 is not stored.
        if (styles.dNoOfItems != 0) {
            try {
                storeStyleTotal(connection(), iCoyCode, item->matCode, styles.dNoOfItems);
            } catch (const db::Error&) {
                ui::refuse(kItemNotSaved);
            }
        }
    });
}

void TMaterialsForm::PackageItemsBtnClick()
{
    // The template is defined further down; that works because the class declares it and the
    // definition follows in the same translation unit.
    openKindEditor<TPackageItemsForm>(KindEditor::Package, QStringLiteral("Package items for:  "));
}

void TMaterialsForm::ComboDealBtnClick()
{
    openKindEditor<TComboItemsForm>(KindEditor::Combo, QStringLiteral("Combo deal items for:  "));
}

// The package, combo and option editors: refused as the item's kind says (a weigh item refused from the
// package editor with one beep, everything else with two), otherwise opened on the current item,
// whose kind follows what the editor did.
template <class Editor>
void TMaterialsForm::openKindEditor(KindEditor kind, const QString& caption)
{
    const std::optional<StockItem> item = currentItem();
    if (!item)
        return;
    QString refusal;
    try {
        // Asked before the editor is created, so that neither a refusal nor a database error
        // leaves a form half set up.
        refusal = kindEditorRefusal(kind);
    } catch (const db::Error& error) {
        ui::showError(error.message());
        return;
    }
    if (!refusal.isEmpty()) {
        if (refusal != kWeighingNoPackage)
            ui::beep();
        ui::refuse(refusal);
        return;
    }
    Editor form(this);
    form.context = satelliteContext(item->matCode);
    form.setWindowTitle(caption + item->desc);
    ui::showModal(form);
    // The two flags are read from the closed form, which lives until the end of this method. The
    // re-read below runs even when no new kind was written.
    applyKindEditorResult(kind, form.bHasComponents, form.bModified);
    requery(item->matCode);
}

void TMaterialsForm::PackagesBtnClick()
{
    TPackagesListForm list(this);
    list.iCoyCode = iCoyCode;
    ui::showModal(list);
    // The package list hands back its choice in sCode; if it is empty, the hub stays on its
    // present item.
    if (!list.sCode.isEmpty())
        moveToItem(list.sCode);
}

// What is stored decides the form: breaks tied to a multi-item discount are refused, other
// existing breaks open for maintenance, and an item without breaks gets the form for creating
// them, which also needs the retail price.
void TMaterialsForm::VolumeDiscountsBtnClick()
{
    const std::optional<StockItem> item = currentItem();
    if (!item)
        return;
    try {
        const PriceBreaks breaks = readPriceBreaks(connection(), iCoyCode, item->matCode);
        if (breaks.found && breaks.multiItemLink) {
            ui::refuse(kBucketPricingSet);
            return;
        }
        if (breaks.found) {
            TPriceBreaksForm form(this);
            form.context = satelliteContext(item->matCode);
            form.setWindowTitle(QStringLiteral("Maintaining price breaks/volume discounts for:") + item->matCode
                                + QStringLiteral(" : ") + item->desc);
            ui::showModal(form);
        } else {
            TNewPriceBreaksForm form(this);
            form.context = satelliteContext(item->matCode);
            form.dRRP = item->retail;
            form.setWindowTitle(QStringLiteral("Creating new price breaks/volume discounts for:  ") + item->matCode
                                + QStringLiteral(" : ") + item->desc);
            ui::showModal(form);
        }
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TMaterialsForm::ListSelectBtnClick()
{
    const StockPick pick = pickStockItem(this, connection(), iCoyCode, !changingKind_);
    if (pick.selected && !pick.code.isEmpty())
        moveToItem(pick.code);
}

void TMaterialsForm::ImageBtnClick()
{
    const std::optional<StockItem> item = currentItem();
    if (!item)
        return;
    keepingItem([&] { editItemPicture(this, connection(), iCoyCode, item->matCode, item->imageLoc); });
}

// Reads the modes again after the settings close. modes_ drives the buttons, while bHasBooks and
// bClothing are what satelliteContext and the item forms receive, so the three have to change
// together. If reading fails, the old modes stay in force.
void TMaterialsForm::StockConfigBtnClick()
{
    TStockConfigForm settings(this);
    settings.iCoyCode = iCoyCode;
    ui::showModal(settings);
    // Book mode may have been turned on or off: the buttons follow at once.
    try {
        modes_ = readStockModes(connection(), iCoyCode);
    } catch (const db::Error& error) {
        ui::showError(error.message());
        return;
    }
    bHasBooks = modes_.books;
    bClothing = modes_.clothing;
    applyModes();
}

void TMaterialsForm::StockLinesBtnClick()
{
    TStockControlForm lines(this);
    lines.iCoyCode = iCoyCode;
    ui::showModal(lines);
}

// Needs a current row to start from. The code for the re-read is taken after the form has closed,
// not before as in keepingItem, because the form can move the hub's list through followItem; the
// hub then stays on the item last reached.
void TMaterialsForm::NewItemsBtnClick()
{
    if (StockGrid->currentRow() < 0)
        return;
    TNewStockItems receipt(this);
    receipt.context = satelliteContext(currentCode());
    ui::showModal(receipt);
    requery(currentCode());
}

void TMaterialsForm::LongDescriptionBtnClick()
{
    const std::optional<StockItem> item = currentItem();
    if (!item)
        return;
    // The active flag comes from the database through currentItem, so a change since the list was
    // read counts.
    if (!item->active) {
        ui::refuse(kItemDiscontinued);
        return;
    }
    TLongDescForm text(this);
    text.context = satelliteContext(item->matCode);
    text.setWindowTitle(QStringLiteral("Long description for : ") + item->desc);
    ui::showModal(text);
}

void TMaterialsForm::OptionsButtonsBtnClick()
{
    openKindEditor<TOptionItemsForm>(KindEditor::Options, QStringLiteral("Option buttons for:  "));
}

void TMaterialsForm::StockTakeBtnClick()
{
    keepingItem([&] {
        TStockTakeForm stockTake(this);
        stockTake.iCoyCode = iCoyCode;
        ui::showModal(stockTake);
    });
}

// Loading is just for a company without items: one stored item is enough to refuse it, while the
// items of other companies do not count.
void TMaterialsForm::LoadFromFileBtnClick()
{
    try {
        if (connection().scalar(QStringLiteral("SELECT COUNT(*) FROM MATERIALS WHERE COYCODE = ?"), {iCoyCode}).toLongLong() > 0) {
            ui::refuse(kNoLoadOverItems);
            return;
        }
    } catch (const db::Error& error) {
        ui::showError(error.message());
        return;
    }
    // A named variable, as the screen reports back through it: done tells whether the list has to
    // be read again.
    ui::ScreenContext load = screenContext();
    ui::openScreen(QStringLiteral("Load prices from file"), load);
    if (load.done)
        requery();
}

void TMaterialsForm::UpdateFromFileBtnClick()
{
    // openScreen goes by the screen's name, which need not be the button's caption: "Update from
    // file" opens "Update prices from file".
    openKeepingItem(QStringLiteral("Update prices from file"));
}

void TMaterialsForm::UpdatePricesBtnClick()
{
    openKeepingItem(QStringLiteral("Update prices"));
}

void TMaterialsForm::CustomerOrdersBtnClick()
{
    openKeepingItem(QStringLiteral("Customer orders"));
}

void TMaterialsForm::SupplierOrdersBtnClick()
{
    openKeepingItem(QStringLiteral("Supplier orders"));
}

void TMaterialsForm::RequisitionsBtnClick()
{
    openKeepingItem(QStringLiteral("Requisitions"));
}

void TMaterialsForm::ReplenishStockBtnClick()
{
    openKeepingItem(QStringLiteral("Replenish stock"));
}

void TMaterialsForm::ProcessOrdersBtnClick()
{
    openKeepingItem(QStringLiteral("Process orders"));
}

void TMaterialsForm::BatchDetailsBtnClick()
{
    openForItem(QStringLiteral("Batch details"));
}

void TMaterialsForm::NoBarCodeBtnClick()
{
    openForItem(QStringLiteral("Price tickets"));
}

void TMaterialsForm::BarCodesBtnClick()
{
    openForItem(QStringLiteral("Bar code tickets"));
}

void TMaterialsForm::BarCodesNoPricesBtnClick()
{
    openForItem(QStringLiteral("Bar code tickets without prices"));
}

// The check box works like a button: it opens the label queue and is cleared again. If it stayed
// ticked, the next click would untick it, and buildLayout's handler ignores that.
void TMaterialsForm::PriceLabelsCheckClick()
{
    openForItem(QStringLiteral("Label queue"));
    // Blocks the box's signals until the method ends, so that clearing the tick does not report
    // another toggle.
    const QSignalBlocker quiet(PriceLabelsCheck);
    PriceLabelsCheck->setChecked(false);
}

void TMaterialsForm::A4SheetBtnClick()
{
    ui::ScreenContext sheet = screenContext();
    ui::openScreen(QStringLiteral("A4 sheet"), sheet);
}

void TMaterialsForm::A4SheetNoBarCodesBtnClick()
{
    ui::ScreenContext sheet = screenContext();
    // The place of the shop's report printer in the printer list, or -1 when there is none.
    sheet.printerIndex = iPrinterId;
    ui::openScreen(QStringLiteral("A4 sheet without bar codes"), sheet);
}

void TMaterialsForm::QuantityLabelsBtnClick()
{
    ui::ScreenContext labels = screenContext();
    ui::openScreen(QStringLiteral("Quantity labels"), labels);
}

void TMaterialsForm::WeightLabelsBtnClick()
{
    ui::ScreenContext labels = screenContext();
    ui::openScreen(QStringLiteral("Weight labels"), labels);
}

void TMaterialsForm::SuppliersBtnClick()
{
    ui::ScreenContext suppliers = screenContext();
    ui::openScreen(QStringLiteral("Suppliers"), suppliers);
}

void TMaterialsForm::MultiItemDiscountsBtnClick()
{
    ui::ScreenContext sets = screenContext();
    ui::openScreen(QStringLiteral("Multi-item discounts"), sets);
}

// done marks that an item was chosen in the lay-by screen, and chosenCode names it. The move
// queries the database, hence the try.
void TMaterialsForm::Button13Click()
{
    ui::ScreenContext laybys = screenContext();
    ui::openScreen(QStringLiteral("Lay-by items"), laybys);
    if (laybys.done) {
        try {
            moveToItem(laybys.chosenCode);
        } catch (const db::Error& error) {
            ui::showError(error.message());
        }
    }
}

// The common start for opening another screen: the company and where the call comes from. The
// item's fields are left to openForItem, so a screen opened without it gets no item from the hub.
ui::ScreenContext TMaterialsForm::screenContext()
{
    ui::ScreenContext context(this, iCoyCode);
    context.fromCash = bfrmCash;
    context.fromStockHub = true;
    return context;
}

// For screens that may change stock: the list is read again after they close, without looking at
// what the context reports back.
void TMaterialsForm::openKeepingItem(const QString& screen)
{
    keepingItem([&] {
        ui::ScreenContext context = screenContext();
        ui::openScreen(screen, context);
    });
}

// For screens that work on one item, such as tickets and batch details. Without a current item
// nothing opens, and the list is not read again afterwards.
void TMaterialsForm::openForItem(const QString& screen)
{
    const std::optional<StockItem> item = currentItem();
    if (!item)
        return;
    ui::ScreenContext context = screenContext();
    context.code = item->matCode;
    context.barCode = item->barCode;
    context.description = item->desc;
    ui::openScreen(screen, context);
}

// A label preview still open keeps the hub from closing; refuseIfOpen has then told the user
// already.
void TMaterialsForm::ExitBtnClick()
{
    if (report::Preview::refuseIfOpen(QStringLiteral("Label"), kLabelsPreviewActive))
        return;
    close();
}

// ---- Searches

bool TMaterialsForm::findAndMove(const QString& condition, const QString& parameter, const QVariant& value)
{
    // The condition is placed between the company test and LIMIT 1, so it must start with AND and
    // may end with its own ORDER BY, as the alternate code search does. It is SQL from the code;
    // the value looked for is bound. The result is false when nothing matches and also when the
    // grid cannot find the row.
    db::Query q(connection());
    q.add(QStringLiteral("SELECT MATCODE FROM MATERIALS"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(condition);
    q.add(QStringLiteral("LIMIT 1"));  // the first match: the server stops at it
    q.bind(QStringLiteral("iCoyCode"), iCoyCode);
    q.bind(parameter, value);
    q.open();
    if (q.eof())
        return false;
    return moveToRow(q.recordId(), q.asString(QStringLiteral("MATCODE")));
}

void TMaterialsForm::CodeGoBtnClick()
{
    // Upper case is required by moveToCodeOrBarCode, which compares with UPPER of the stored
    // value.
    const QString text = CodeSearchEdit->text().trimmed().toUpper();
    if (text.isEmpty())
        return;
    try {
        moveToCodeOrBarCode(text);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

// The text has to be in upper case already. The code goes before the bar code: if 123 is one
// item's code and another's bar code, the first is chosen, because the second search runs just
// when the first has not moved the list.
bool TMaterialsForm::moveToCodeOrBarCode(const QString& text)
{
    return findAndMove(QStringLiteral("AND UPPER(MATCODE)=:sMatcode"), QStringLiteral("sMatcode"), text)
           || findAndMove(QStringLiteral("AND UPPER(BARCODE)=:sMatcode"), QStringLiteral("sMatcode"), text);
}

void TMaterialsForm::DescSearchEditChange()
{
    // Runs at each change of the box, so an emptied box has to leave the list where it is.
    const QString text = DescSearchEdit->text().trimmed();
    if (text.isEmpty())
        return;
    try {
        // A description that most items hold, or one or two letters, is found among the first
        // items entered, whatever order the list is in. The list in the order of entry moves to
        // it by its identity; a title's order by its code.
        if (const qint64 found = db::firstAmongFirstRows(connection(), QStringLiteral("MATERIALS"), QStringLiteral("MATDESC"),
                                                         text, QStringLiteral("COYCODE =:iCoyCode"), {db::identity()},
                                                         {{QStringLiteral("iCoyCode"), iCoyCode}})) {
            QString code;
            // The sorted list is searched by code, so the code is fetched just for it; the
            // entry-order table needs no more than the identity.
            if (!MaterialsTable) {
                db::Query q(connection());
                q.add(QStringLiteral("SELECT MATCODE FROM MATERIALS WHERE ") + db::identity() + QStringLiteral(" =:iId"));
                q.bind(QStringLiteral("iId"), found);
                q.open();
                code = q.asString(QStringLiteral("MATCODE"));
            }
            moveToRow(found, code);
            // The match found among the first rows is also the first one entered, so the full
            // search below could not give a better one.
            return;
        }
        // The first match in the order the items were entered, found through the descriptions'
        // trigram index where there is one.
        db::Query q(connection());
        // The identity named: the index's condition reads another table, so the row is not
        // read back through the query.
        q.add(QStringLiteral("SELECT MATCODE, ") + db::identity() + QStringLiteral(" FROM MATERIALS"));
        q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
        // The parts of the statement are added in SQL order: this condition has to come after the
        // WHERE and before the ORDER BY and LIMIT.
        db::addContainsSearch(q, connection(), QStringLiteral("MATERIALS"), QStringLiteral("MATDESC"),
                              QStringLiteral("sMatDesc"), text);
        q.add(kFirstEntered + QStringLiteral(" LIMIT 1"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.open();
        if (!q.eof())
            moveToRow(q.recordId(), q.asString(QStringLiteral("MATCODE")));
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TMaterialsForm::AltSearchEditChange()
{
    const QString text = AltSearchEdit->text().trimmed();
    if (text.isEmpty())
        return;
    try {
        // The order by entry is part of the condition, so that it stands before the LIMIT 1 that
        // findAndMove adds; without it, the match taken could depend on the index used.
        findAndMove(QStringLiteral("AND UPPER(SRCHNAME) LIKE UPPER(:sSrchName) ESCAPE '\\'") + kFirstEntered,
                    QStringLiteral("sSrchName"), db::containsPattern(text));
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

// Clearing the boxes fires their change handlers, which return at once on empty text, so the list
// keeps its place.
void TMaterialsForm::ClrBtnClick()
{
    for (QLineEdit* box : {CodeSearchEdit, DescSearchEdit, AltSearchEdit})
        box->clear();
}

void TMaterialsForm::StockGridTitleClick(int column)
{
    TitleRow->setBoldSection(-1);
    // One direction is shared by the titles, so each click turns it round even on another column:
    // after "MATCODE DESC", a click on Price lists "MATPRICE ASC".
    sSortOrder = sSortOrder == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    QString field;
    switch (column) {
    case CodeColumn:
        field = QStringLiteral("MATCODE");
        break;
    case DescriptionColumn:
        field = QStringLiteral("MATDESC");
        break;
    case PriceColumn:
        field = QStringLiteral("MATPRICE");
        break;
    default:
        return;
    }
    // Set once the column is known to be one that can be sorted; "In stock" has no field here and
    // leaves the list in its present order.
    TitleRow->setBoldSection(column);
    const QString code = currentCode();
    try {
        listItems(field + QLatin1Char(' ') + sSortOrder);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
    // The list has a new source, so the buttons have to be set for the row that is now current.
    rowChanged();
    (void)code;
}

// The values are set before showModal because the first activation reads them: the company picks
// the list, and fromCash hides the sales options and is passed on to the screens the hub opens.
// The hub lives on the stack, so the call returns after it has been closed.
void openStockHub(QWidget* opener, int coyCode, bool fromCash)
{
    TMaterialsForm hub(opener);
    hub.iCoyCode = coyCode;
    hub.sGroup.clear();
    hub.bfrmCash = fromCash;
    ui::showModal(hub);
}

} // namespace stock
