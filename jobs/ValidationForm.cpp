// The job-costing code tables editor.
#include "jobs/ValidationForm.h"

#include <array>

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/DeptViewForm.h"
#include "company/CompanySettings.h"
#include "company/LinkKeys.h"
#include "jobs/ChangeRatesForm.h"
#include "jobs/CodeTables.h"
#include "jobs/NewEmployeeForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/system/NamesAndAddresses.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/WriteFailure.h"

namespace jobs {

namespace {

// Drives a tabbed editor for eight code tables, one tab each, with the cost and charge rates of
// staff beside the staff list. One page number ties the parts together: it picks the tab, table,
// grid, edit boxes and field names. FormActivate has to open the tables before a record can be
// shown. After that the form moves between browse, add and edit through the record mode, whose
// callback sets the flags the handlers test. Saving checks the boxes, writes through the jobs
// functions instead of the grid's table, then reloads the grid and finds the row again.
const QString kComplete = QStringLiteral("Complete edits, or Cancel!");
const QString kCompanyLevel = QStringLiteral("Company-level overhead.");
const QString kSaveFailed = QStringLiteral("The entry was not saved.  Please try again.");
const QString kDeleteFailed = QStringLiteral("The entry could not be deleted.  Please try again.");
const QString kRatesFailed = QStringLiteral("New rates were not saved. Try again.");

// Holds what differs between pages as data. The code field and the table name are both derived
// from codeTable, so neither is repeated here.
struct PageInfo {
    const char* descField;
    jobs::CodeTable codeTable;
};

// The entries stand in Page order, which is also the order of the tabs and of the arrays filled in
// buildPages(). A page that is added or moved has to change in all of them. showRecord() reads
// descField just for the pages in its default case; staff, overheads and plant name their fields
// themselves.
const std::array<PageInfo, TValidationForm::PageCount> kPages = {{
    {"EMPFNAME", jobs::CodeTable::Staff},
    {"OHDESC", jobs::CodeTable::Overhead},
    {"JOBDESC", jobs::CodeTable::Activity},
    {"TYPEDESC", jobs::CodeTable::WorkType},
    {"PLTDESC", jobs::CodeTable::Plant},
    {"BRANDDESC", jobs::CodeTable::Brand},
    {"MODELDESC", jobs::CodeTable::Model},
    {"TYPEDESC", jobs::CodeTable::ItemType},
}};

// The field of the page's code.
QString codeField(int page)
{
    return jobs::codeFieldName(kPages[page].codeTable);
}

QString field(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

// Ownership is split here. The tables belong to this struct, while the grids and boxes belong to
// their Qt parents and are merely pointed to. The grids are handed raw pointers to the tables, so
// a grid has to let go of its table before the table is destroyed.
struct TValidationForm::PageParts {
    std::array<std::unique_ptr<db::Table>, PageCount> tables;
    std::array<ui::DataGrid*, PageCount> grids{};
    std::array<ui::CodeBox*, PageCount> codes{};
    std::array<QLineEdit*, PageCount> descs{};
    std::unique_ptr<db::Table> rates;
};

// Creates the widgets and opens no table. Until FormActivate() has run, the table pointers are
// null and showRecord() returns at once.
TValidationForm::TValidationForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ValidationForm"))
    , parts_(std::make_unique<PageParts>())
{
    setHelpContext(130);
    setBackgroundColour(ui::HubColour);
    setCloseWarning(kComplete);
    buildPages();
    resize(900, 640);
}

// Qt deletes the child widgets after this body has run, so closeTables() can still reach the
// grids. The destructor has to be defined in this file, where PageParts is a complete type,
// because its unique_ptr needs that to delete it.
TValidationForm::~TValidationForm()
{
    closeTables();
}

// The order of the steps matters. The pages come first, then the arrays that copy their pointers,
// then the signals, the buttons and the mode that refers to them. The tab signal is connected
// after the tabs are in place, because adding the first tab to an empty QTabWidget already emits
// currentChanged.
void TValidationForm::buildPages()
{
    PageControl1 = new QTabWidget(this);
    const auto newGrid = [this](QWidget* page, const QList<ui::GridColumn>& columns) {
        auto* grid = new ui::DataGrid(page);
        grid->setColumns(columns);
        return grid;
    };
    // A negative decimals means a text column with the grid's default alignment. Zero or more
    // marks a number and aligns it right, as with COSTRATE and its 2 decimals.
    const auto column = [](const char* f, const char* title, int width, int decimals = -1) {
        ui::GridColumn c;
        c.field = field(f);
        c.title = QString::fromLatin1(title);
        c.width = width;
        c.decimals = decimals;
        if (decimals >= 0)
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return c;
    };
    const auto paint = [](QWidget* page) {
        // A plain child widget does not fill its own background, so the palette colour would not
        // show without this.
        page->setAutoFillBackground(true);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, ui::HubColour);
        page->setPalette(pal);
    };

    // Labour
    {
        auto* page = new QWidget;
        paint(page);
        EmployeeCodeEdit = new ui::CodeBox(page);
        EmployeeCodeEdit->setMaxLength(11);
        FirstNameEdit = new QLineEdit(page);
        FirstNameEdit->setMaxLength(25);
        InitialsEdit = new QLineEdit(page);
        InitialsEdit->setMaxLength(10);
        LastNameEdit = new QLineEdit(page);
        LastNameEdit->setMaxLength(25);
        ActiveCheckBox = new QCheckBox(QStringLiteral("Ac&tive"), page);
        FullNameLabel = new QLabel(page);
        EmployeeGrid = newGrid(page, {column("EMPCODE", "Code", 90), column("EMPFULLNA", "Full Name", 220)});
        RatesGrid = newGrid(page, {column("STARTDATE", "Start Date", 90), column("COSTRATE", "Ord. Cost", 85, 2),
                                   column("CHRATE", "Ord. Charge", 95, 2), column("NORMAL", "Ord. Time", 80)});
        NewRatesButton = new QPushButton(QStringLiteral("New &Rates"), page);
        ChangeButton = new QPushButton(QStringLiteral("Change Rates"), page);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Code"), EmployeeCodeEdit);
        form->addRow(QStringLiteral("&First Name"), FirstNameEdit);
        form->addRow(QStringLiteral("&Initials"), InitialsEdit);
        form->addRow(QStringLiteral("&Last Name"), LastNameEdit);
        form->addRow(QString(), ActiveCheckBox);
        form->addRow(QString(), FullNameLabel);
        auto* rateButtons = new QHBoxLayout;
        rateButtons->addWidget(NewRatesButton);
        rateButtons->addWidget(ChangeButton);
        rateButtons->addStretch();
        auto* right = new QVBoxLayout;
        right->addLayout(form);
        right->addWidget(RatesGrid);
        right->addLayout(rateButtons);
        auto* layout = new QHBoxLayout(page);
        layout->addWidget(EmployeeGrid, 1);
        layout->addLayout(right, 1);
        PageControl1->addTab(page, QStringLiteral("Labour"));
        connect(NewRatesButton, &QPushButton::clicked, this, [this] { NewRatesButtonClick(); });
        connect(ChangeButton, &QPushButton::clicked, this, [this] { ChangeButtonClick(); });
        connect(LastNameEdit, &QLineEdit::editingFinished, this, [this] { LastNameEditExit(); });
        // QLineEdit has no signal for gaining focus, so the check for a missing code hangs on
        // eventFilter(). The overhead description box is watched in the same way.
        FirstNameEdit->installEventFilter(this);
    }
    // Overheads
    {
        auto* page = new QWidget;
        paint(page);
        OverheadCodeEdit = new ui::CodeBox(page);
        ui::fitToColumn(OverheadCodeEdit, QStringLiteral("OHCODE"), QStringLiteral("OHCODE"));
        OverheadDescEdit = new QLineEdit(page);
        OverheadDescEdit->setMaxLength(51);
        DeptCodeEdit = new QLineEdit(page);
        DeptPickButton = new QToolButton(page);
        DeptPickButton->setText(QStringLiteral("..."));
        DeptNameLabel = new QLabel(page);
        OverheadGrid = newGrid(page, {column("OHCODE", "Code", 70), column("OHDESC", "Description", 260),
                                      column("UNIT", "Unit", 50), column("RATE", "Rate", 70, 2)});
        auto* dept = new QHBoxLayout;
        dept->addWidget(DeptCodeEdit);
        dept->addWidget(DeptPickButton);
        dept->addWidget(DeptNameLabel, 1);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Code :"), OverheadCodeEdit);
        form->addRow(QStringLiteral("Description"), OverheadDescEdit);
        form->addRow(QStringLiteral("Department :"), dept);
        auto* layout = new QVBoxLayout(page);
        layout->addLayout(form);
        layout->addWidget(OverheadGrid, 1);
        PageControl1->addTab(page, QStringLiteral("Overheads"));
        // textChanged fires for setText() as well as for typing. Add and the department list rely
        // on this: they write the code into the box, and the name and link follow.
        connect(DeptCodeEdit, &QLineEdit::textChanged, this, [this] { DeptCodeEditChange(); });
        connect(DeptPickButton, &QToolButton::clicked, this, [this] { DeptPickButtonClick(); });
        OverheadDescEdit->installEventFilter(this);
    }
    // Simple code and description pages.
    const auto simplePage = [&](const QString& tabCaption, const QString& codeLabel, const char* table,
                                const char* codeField, const QString& descLabel, int descLength, ui::CodeBox*& code,
                                QLineEdit*& desc, ui::DataGrid*& grid, const QList<ui::GridColumn>& columns) {
        // code, desc and grid are references to the form's own pointers, so the widgets made here
        // become its members. The calls must therefore come before parts_ copies those pointers.
        auto* page = new QWidget;
        paint(page);
        code = new ui::CodeBox(page);
        ui::fitToColumn(code, QLatin1String(table), QLatin1String(codeField));
        desc = new QLineEdit(page);
        // Zero or less leaves the box at Qt's default length limit.
        if (descLength > 0)
            desc->setMaxLength(descLength);
        grid = newGrid(page, columns);
        auto* form = new QFormLayout;
        form->addRow(codeLabel, code);
        form->addRow(descLabel, desc);
        auto* layout = new QVBoxLayout(page);
        layout->addLayout(form);
        layout->addWidget(grid, 1);
        PageControl1->addTab(page, tabCaption);
    };
    simplePage(QStringLiteral("Activity types"), QStringLiteral("Code :"), "JOBCODE", "JOBCODE", QStringLiteral("Description"), 26,
               ActivityCodeEdit, ActivityDescEdit, ActivityGrid,
               {column("JOBCODE", "Code", 70), column("JOBDESC", "Description", 260)});
    simplePage(QStringLiteral(" Work Types/Stages"), QStringLiteral("Code :"), "JOBTYPE", "TYPECODE", QStringLiteral("Description"), 26,
               WorkTypeCodeEdit, WorkTypeDescEdit, WorkTypeGrid,
               {column("TYPECODE", "Type Code", 80), column("TYPEDESC", "Description", 260)});
    // Plant
    {
        auto* page = new QWidget;
        EdPltCode = new ui::CodeBox(page);
        ui::fitToColumn(EdPltCode, QStringLiteral("YUXPLANT"), QStringLiteral("PLTCODE"));
        EdPltDesc = new QLineEdit(page);
        EdPltDesc->setMaxLength(250);
        EdCostRate = new ui::NumberBox(page);
        EdChargeRate = new ui::NumberBox(page);
        EdChargeUnit = new QLineEdit(page);
        EdChargeUnit->setMaxLength(20);
        PltActiveCheckBox = new QCheckBox(QStringLiteral("Active"), page);
        PlantGrid = newGrid(page, {column("PLTCODE", "Code", 100), column("PLTDESC", "Description", 250),
                                   column("COSTRATE", "Cost rate", 80, 2), column("CHARGERATE", "Charge rate", 80, 2)});
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Code :"), EdPltCode);
        form->addRow(QStringLiteral("Description :"), EdPltDesc);
        form->addRow(QStringLiteral("Cost rate (per hour/km ) - excl GST : "), EdCostRate);
        form->addRow(QStringLiteral("Charge rate (per hour/km) - excl GST :"), EdChargeRate);
        form->addRow(QStringLiteral("Charge unit (Hr, Km) : "), EdChargeUnit);
        form->addRow(QString(), PltActiveCheckBox);
        auto* layout = new QVBoxLayout(page);
        layout->addLayout(form);
        layout->addWidget(PlantGrid, 1);
        PageControl1->addTab(page, QStringLiteral(" Plant "));
    }
    simplePage(QStringLiteral("Item brands"), QStringLiteral("Brand code"), "GWBRAND", "BRANDCODE", QStringLiteral("Description"), 200,
               edBrand, edBrandDesc, BrandGrid, {column("BRANDCODE", "Code", 120), column("BRANDDESC", "Description", 300)});
    simplePage(QStringLiteral("Item Models"), QStringLiteral("Model code"), "GWMODEL", "MODELCODE", QStringLiteral("Description"), 200,
               edModelCode, edModelDesc, ModelGrid,
               {column("MODELCODE", "Model code", 120), column("MODELDESC", "Description", 300)});
    simplePage(QStringLiteral("Item types"), QStringLiteral("Type code"), "GWTYPE", "TYPECODE", QStringLiteral("Description"), 200,
               edTypeCode, edTypeDesc, TypeGrid, {column("TYPECODE", "Type code", 120), column("TYPEDESC", "Description", 300)});

    // The pointers are copied here, so the pages must be complete by now. Staff have no
    // description field, and the first name box takes that place in descs; initials, last name and
    // other extra boxes are handled by the switches on the page.
    parts_->grids = {EmployeeGrid, OverheadGrid, ActivityGrid, WorkTypeGrid, PlantGrid, BrandGrid, ModelGrid, TypeGrid};
    parts_->codes = {EmployeeCodeEdit, OverheadCodeEdit, ActivityCodeEdit, WorkTypeCodeEdit, EdPltCode, edBrand, edModelCode, edTypeCode};
    parts_->descs = {FirstNameEdit, OverheadDescEdit, ActivityDescEdit, WorkTypeDescEdit, EdPltDesc, edBrandDesc, edModelDesc, edTypeDesc};
    for (int p = 0; p < PageCount; ++p) {
        const auto page = Page(p);
        parts_->grids[p]->setRowChanged([this, page](int) {
            // A row change fills the boxes during browsing alone, so it cannot overwrite an entry
            // being typed. The test on the tables ignores row changes while sources are being
            // attached, and the test on the page ignores grids on hidden tabs.
            if (bBrowsing && bTablesOpen && activePage() == page)
                showRecord(page);
        });
    }
    // editingFinished comes when Enter is pressed or the box loses focus, and not from setText(),
    // so loading a record does not run the code handling below.
    connect(EmployeeCodeEdit, &QLineEdit::editingFinished, this, [this] { EmployeeCodeEditExit(); });
    connect(OverheadCodeEdit, &QLineEdit::editingFinished, this, [this] { OverheadCodeEditExit(); });
    connect(ActivityCodeEdit, &QLineEdit::editingFinished, this, [this] { ActivityCodeEditExit(); });
    connect(WorkTypeCodeEdit, &QLineEdit::editingFinished, this, [this] { WorkTypeCodeEditExit(); });
    connect(EdPltCode, &QLineEdit::editingFinished, this, [this] { EdPltCodeExit(); });
    connect(edBrand, &QLineEdit::editingFinished, this, [this] { edBrandExit(); });
    connect(edModelCode, &QLineEdit::editingFinished, this, [this] { edModelCodeExit(); });
    connect(edTypeCode, &QLineEdit::editingFinished, this, [this] { edTypeCodeExit(); });
    const auto lengthWarning = [](QLineEdit* box, int limit, const QString& text) {
        QObject::connect(box, &QLineEdit::textChanged, box, [box, limit, text] {
            // This warns and leaves the text as it is. The limit itself is allowed: with a limit
            // of 5, five characters pass and six bring the warning.
            if (box->text().size() > limit)
                ui::showWarning(text);
        });
    };
    lengthWarning(OverheadCodeEdit, 5, QStringLiteral("Maximum characters permitted is five."));
    lengthWarning(ActivityCodeEdit, 5, QStringLiteral("Maximum characters permitted is five."));
    lengthWarning(WorkTypeCodeEdit, 5, QStringLiteral("Maximum characters permitted is five."));
    lengthWarning(EmployeeCodeEdit, 20, QStringLiteral("Maximum characters permitted is twenty."));

    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // The setCurrentIndex() call below raises this signal again with the old page. This test
        // ends that second round, which would otherwise go on to reload the page.
        if (index == lastPage_)
            return;
        // During an add or edit the tab springs back to the page being worked on, since the boxes
        // and the mode belong to that page.
        if (!bBrowsing) {
            PageControl1->setCurrentIndex(lastPage_);
            return;
        }
        lastPage_ = index;
        // Help topics of the staff, overhead, activity and work-type tabs; the form's own otherwise.
        static const int contexts[] = {150, 220, 240, 260};
        setHelpContext(index < 4 ? contexts[index] : 130);
        // The buttons are refreshed even while the tables are closed, because their rules depend
        // on the active page. Showing a record needs open tables.
        setButtons();
        if (bTablesOpen)
            showRecord(activePage());
    });

    AddEmpButton = new QPushButton(QStringLiteral("&Add Staff"), this);
    AddButton = new QPushButton(QStringLiteral("Add F2"), this);
    EditButton = new QPushButton(QStringLiteral("Edit F3"), this);
    SaveButton = new QPushButton(QStringLiteral("Save F4"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel F5"), this);
    DeleteButton = new QPushButton(QStringLiteral("Delete F6"), this);
    ExitButton = new QPushButton(QStringLiteral("E&xit"), this);
    connect(AddEmpButton, &QPushButton::clicked, this, [this] { AddEmpButtonClick(); });
    connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
    connect(EditButton, &QPushButton::clicked, this, [this] { EditButtonClick(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    connect(ExitButton, &QPushButton::clicked, this, [this] { ExitButtonClick(); });

    auto* buttons = new QHBoxLayout;
    // The callbacks ask for the active page each time they run, so one navigator serves the grids
    // of several tabs without being told of a tab change.
    Navigator = new ui::RecordNavigator(this, {.count = [this] { return gridOf(activePage())->rowCount(); },
                                               .current = [this] { return currentRow(); },
                                               .moveTo = [this](int row) { moveTo(row); }});
    FirstButton = Navigator->FirstButton;
    PriorButton = Navigator->PriorButton;
    NextButton = Navigator->NextButton;
    LastButton = Navigator->LastButton;
    buttons->addWidget(Navigator);
    buttons->addStretch();
    for (QPushButton* b : {AddEmpButton, AddButton, EditButton, SaveButton, CancelButton, DeleteButton, ExitButton})
        buttons->addWidget(b);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    ModePanel = new QLabel(this);
    DatePanel = new QLabel(this);
    UnitPanel = new QLabel(this);
    StatusBar1->addWidget(ModePanel, 1);
    StatusBar1->addWidget(DatePanel, 1);
    StatusBar1->addWidget(UnitPanel, 1);

    // Buttons by mode. Exit also serves while a new staff member is added (the rates follow
    // the save); rates are added and changed only for a staff member already saved.
    using Mode = ui::RecordMode;
    // The page is read when a rule is evaluated, not when it is set up, so the same rule gives
    // different answers on different tabs.
    const auto addingStaff = [this](Mode::State s) { return s == Mode::Add && activePage() == Labour; };
    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButton(Mode::AddButton, AddButton);
    mode_->setButton(Mode::AddButton, AddEmpButton);
    mode_->setButton(Mode::EditButton, EditButton);
    mode_->setButton(Mode::SaveButton, SaveButton);
    mode_->setButton(Mode::CancelButton, CancelButton);
    mode_->setButton(Mode::DeleteButton, DeleteButton);
    mode_->setButton(Mode::ExitButton, ExitButton, [addingStaff](Mode::State s) { return s == Mode::Browse || addingStaff(s); });
    mode_->setButton(Mode::AddLineButton, NewRatesButton, [addingStaff](Mode::State s) { return s != Mode::Browse && !addingStaff(s); });
    mode_->setButton(Mode::EditLineButton, ChangeButton, [addingStaff](Mode::State s) { return s != Mode::Browse && !addingStaff(s); });
    // This relies on the order of Page: the first five tabs, Labour to Plant, have the navigator
    // while browsing, and the brand, model and item type tabs do not.
    mode_->setRule(Navigator, [this](Mode::State s) { return s == Mode::Browse && activePage() <= Plant; });
    // Edit and Delete act on the record the tab shows: an empty list has none.
    mode_->setRecordInView([this] { return bTablesOpen && pageHasRows(activePage()); });
    for (ui::DataGrid* grid : parts_->grids)
        mode_->addBrowseWidget(grid);
    mode_->addBrowseWidget(RatesGrid);
    mode_->addBrowseWidget(PageControl1->tabBar());
    mode_->setChanged([this](Mode::State s) {
        // The three flags mirror the mode, and exactly one of them is true after a change. Change
        // the mode through setMode() instead of setting a flag, or the buttons and the handlers
        // would disagree.
        bBrowsing = s == Mode::Browse;
        bAppending = s == Mode::Add;
        bEditing = s == Mode::Edit;
        ModePanel->setText(Mode::stateText(s));
        // The two add buttons share one role in the mode, so visibility decides which is offered:
        // Add Staff on the Labour tab and Add F2 elsewhere.
        const bool labour = activePage() == Labour;
        AddButton->setVisible(!labour);
        AddEmpButton->setVisible(labour);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);

    // The boxes start locked. AddButtonClick() and EditButtonClick() unlock those of one page.
    for (int p = 0; p < PageCount; ++p)
        setEditBoxes(Page(p), false);
}

// ---- opening and closing ----

void TValidationForm::FormActivate()
{
    // A form can be activated again while it is in use. Without this test the tables would be
    // reopened and the user taken back to the first staff member.
    if (bTablesOpen)
        return;
    try {
        // The result is not used. The call stands inside the try so that a db::Error raised by it
        // ends in the catch below, like one from the tables.
        connection();
        const jobs::ControlRow control = jobs::controlRow(connection(), iCoyCode);
        if (!control.found)
            throw db::Error(QStringLiteral("no company control row"));
        // From here on the form works with the company code of the control row, not with iCoyCode
        // as the opener set it. The table ranges, look-ups and writes use coyCode_.
        coyCode_ = control.coyCode;
        dCharUnit = control.noMinutes;
        // Worked out once from the company's charge unit and a 60-minute hour, and handed to both
        // rate dialogs as dUnit. The charge unit is cut to whole minutes for this call.
        dUnitFrac = company::chargeUnits(60, int(dCharUnit));
        setWindowTitle(QStringLiteral("Maintain Gearwell settings :  ") + control.busName);
        openTables();
    } catch (const db::Error&) {
        // The failure may come after some tables were opened, so they are closed before the
        // message is shown and the form is dismissed.
        closeTables();
        ui::showFailure(QStringLiteral("Unable to open all tables"));
        done(QDialog::Rejected);
        return;
    }
    // Set before the calls below, because showRecord() does nothing while it is false and the rule
    // for Edit and Delete tests it too.
    bTablesOpen = true;
    setMode(true, false, false);
    setActivePage(Labour);
    // The tab handler sets the help topic when the page changes. If Labour was already the active
    // tab, no change is signalled, so the topic is set here as well.
    setHelpContext(150);
    moveTo(0);
    // moveTo() returns without showing anything when the staff list is empty. This call then
    // blanks the boxes and refreshes the buttons.
    showRecord(Labour);
    DatePanel->setText(sys::today().toString(QStringLiteral("d MMMM yyyy")));
    // The company's charge unit, by which the staff rates are entered.
    UnitPanel->setText(dCharUnit > 0 ? QStringLiteral("Charge unit : %1 minutes").arg(dCharUnit)
                                     : QStringLiteral("Charge unit : not set"));
}

void TValidationForm::openTables()
{
    // The range applies to the chosen index, so the index is named first. With the same value at
    // both ends, it leaves the rows of this company alone.
    for (int p = 0; p < PageCount; ++p) {
        auto table = std::make_unique<db::Table>(connection(), jobs::codeTableName(kPages[p].codeTable));
        table->open();
        table->setIndexName(QStringLiteral("COYCODE"));
        table->setRange({coyCode_}, {coyCode_});
        parts_->grids[p]->setSource(table.get());
        // The move hands over ownership without changing the table's address, so the pointer given
        // to the grid just before stays valid.
        parts_->tables[p] = std::move(table);
    }
    parts_->rates = std::make_unique<db::Table>(connection(), QStringLiteral("EMPRATES"));
    parts_->rates->open();
    parts_->rates->setIndexName(QStringLiteral("EMPCOY"));
    RatesGrid->setSource(parts_->rates.get());
    // The staff grid has its rows by now, so the rates can be narrowed to its current staff
    // member. Before this call the rates table has no range.
    followStaffRates();
}

void TValidationForm::closeTables()
{
    // Works from a half-opened state and can be repeated: resetting a null pointer does nothing.
    // FormActivate() depends on this after a failure, and so does the destructor when FormClose()
    // has already run.
    for (int p = 0; p < PageCount; ++p) {
        // The grid lets go of the table before the table is destroyed, since its pointer would
        // otherwise dangle.
        if (parts_->grids[p])
            parts_->grids[p]->clearSource();
        parts_->tables[p].reset();
    }
    if (RatesGrid)
        RatesGrid->clearSource();
    parts_->rates.reset();
    // The connection goes last because the tables were opened on it.
    closeConnection();
    bTablesOpen = false;
}

bool TValidationForm::isEditing() const
{
    // A staff member being added is not written until saved, so leaving then drops the entry.
    return bEditing || (bAppending && activePage() != Labour);
}

void TValidationForm::FormClose()
{
    // The boxes are locked whatever the mode was, so a form closed in the middle of an entry does
    // not open again with boxes that accept typing.
    for (int p = 0; p < PageCount; ++p)
        setEditBoxes(Page(p), false);
    closeTables();
}

void TValidationForm::ExitButtonClick()
{
    done(QDialog::Rejected);
}

// ---- modes, buttons, pages ----

TValidationForm::Page TValidationForm::activePage() const
{
    return Page(PageControl1->currentIndex());
}

void TValidationForm::setActivePage(Page page)
{
    // This raises the same signal as a click on a tab, so outside browse mode the handler puts the
    // old page back.
    PageControl1->setCurrentIndex(page);
}

ui::DataGrid* TValidationForm::gridOf(Page page) const
{
    return parts_->grids[page];
}

bool TValidationForm::PageControl1Changing() const
{
    return bBrowsing;
}

int TValidationForm::currentRow() const
{
    return gridOf(activePage())->currentRow();
}

void TValidationForm::moveTo(int row)
{
    ui::DataGrid* grid = gridOf(activePage());
    // Calls out of range are ignored, not clamped. On an empty list even row 0 is out of range,
    // since 0 >= 0, and the boxes stay as they were.
    if (!bBrowsing || row < 0 || row >= grid->rowCount())
        return;
    grid->setCurrentRow(row);
    showRecord(activePage());
}

db::Table* TValidationForm::ratesTable() const
{
    return parts_->rates.get();
}

void TValidationForm::setMode(bool browsing, bool appending, bool editing)
{
    // Browsing wins over appending, and with both false the mode becomes Edit. The focus targets
    // are set before the mode, so those of this page are in place when it changes: the code box
    // for an add, and otherwise the description box, because the code is locked in an edit.
    const Page page = activePage();
    mode_->setFocusTargets(gridOf(page), appending ? static_cast<QWidget*>(parts_->codes[page]) : parts_->descs[page]);
    mode_->setMode(browsing ? ui::RecordMode::Browse : appending ? ui::RecordMode::Add : ui::RecordMode::Edit);
}

void TValidationForm::setButtons()
{
    // There is no mode object until late in buildPages(), so an earlier call has nothing to
    // refresh.
    if (mode_)
        mode_->refresh();
}

// Locks or unlocks the boxes of one page as a whole. EditButtonClick() locks the code again
// afterwards. The department pick button is left alone, since its list can also be opened just to
// look.
void TValidationForm::setEditBoxes(Page page, bool enabled)
{
    parts_->codes[page]->setEnabled(enabled);
    parts_->descs[page]->setEnabled(enabled);
    switch (page) {
    case Labour:
        InitialsEdit->setEnabled(enabled);
        LastNameEdit->setEnabled(enabled);
        ActiveCheckBox->setEnabled(enabled);
        break;
    case Overheads:
        DeptCodeEdit->setEnabled(enabled);
        break;
    case Plant:
        EdCostRate->setEnabled(enabled);
        EdChargeRate->setEnabled(enabled);
        EdChargeUnit->setEnabled(enabled);
        PltActiveCheckBox->setEnabled(enabled);
        break;
    default:
        break;
    }
}

void TValidationForm::clearEditBoxes(Page page)
{
    parts_->codes[page]->clear();
    parts_->descs[page]->clear();
    switch (page) {
    case Labour:
        InitialsEdit->clear();
        LastNameEdit->clear();
        ActiveCheckBox->setChecked(false);
        FullNameLabel->clear();
        break;
    case Overheads:
        // Clearing the box raises textChanged, and DeptCodeEditChange() then drops the link code.
        // The link of the record last shown is therefore not carried into a new one.
        DeptCodeEdit->clear();
        break;
    case Plant:
        EdCostRate->clear();
        EdChargeRate->clear();
        EdChargeUnit->clear();
        PltActiveCheckBox->setChecked(false);
        break;
    default:
        break;
    }
}

bool TValidationForm::pageHasRows(Page page) const
{
    return !gridOf(page)->isEmpty();
}

// ---- showing a record ----

void TValidationForm::showRecord(Page page)
{
    if (!bTablesOpen)
        return;
    ui::DataGrid* grid = gridOf(page);
    // A negative row means that no record is current. The helpers below then give empty text and
    // 0.0, and the check boxes come out unticked, so the boxes do not keep the previous record.
    const int row = grid->currentRow();
    const auto value = [grid, row](const char* f) {
        return row < 0 ? QString() : grid->value(row, field(f)).toString().trimmed();
    };
    const auto number = [grid, row](const char* f) { return row < 0 ? 0.0 : grid->value(row, field(f)).toDouble(); };
    parts_->codes[page]->setText(row < 0 ? QString() : grid->value(row, codeField(page)).toString().trimmed());
    switch (page) {
    case Labour:
        FullNameLabel->setText(value("EMPFULLNA"));
        FirstNameEdit->setText(value("EMPFNAME"));
        InitialsEdit->setText(value("EMPINIT"));
        LastNameEdit->setText(value("EMPLNAME"));
        ActiveCheckBox->setChecked(row >= 0 && grid->value(row, QStringLiteral("ACTIVE")).toInt() == 1);
        // The rates grid depends on the staff row, so it is narrowed again each time a staff
        // member is shown. This also puts it back on its first row.
        followStaffRates();
        break;
    case Overheads: {
        OverheadDescEdit->setText(value("OHDESC"));
        // The overhead stores a LINKCODE while the box shows a DEPTCODE, so the link is translated
        // here and back again in DeptCodeEditChange(). An overhead without a link leaves the box
        // empty, which reads as company level.
        const QString link = value("LINKCODE");
        QString dept;
        if (!link.isEmpty())
            dept = connection().scalar(QStringLiteral("SELECT DEPTCODE FROM CBCOY WHERE LINKCODE = ?"), {link})
                       .toString()
                       .trimmed();
        DeptCodeEdit->setText(dept);
        // textChanged is not raised when the new text equals the old one, for example from one
        // overhead without a department to the next. The direct call brings the name and the link
        // code up to date in that case too.
        DeptCodeEditChange();
        break;
    }
    case Plant:
        EdPltDesc->setText(value("PLTDESC"));
        EdCostRate->setText(sys::moneyText(number("COSTRATE")));
        EdChargeRate->setText(sys::moneyText(number("CHARGERATE")));
        // Plant marks an active row with the letter A in STATUS, whereas staff use the number 1 in
        // ACTIVE.
        PltActiveCheckBox->setChecked(value("STATUS") == QLatin1String("A"));
        EdChargeUnit->setText(value("TYPE"));
        break;
    default:
        parts_->descs[page]->setText(value(kPages[page].descField));
        break;
    }
    // Edit and Delete depend on whether the page has rows, which may have changed since the last
    // refresh.
    setButtons();
}

void TValidationForm::followStaffRates()
{
    if (!parts_->rates)
        return;
    // The rates are found by one key made from the staff code and the company. With no current
    // staff row there is no code to read, so the key is built from a control character instead of
    // keeping the range of the previous staff member.
    const QString key = company::linkKey(EmployeeGrid->currentRow() < 0 ? QStringLiteral("\x01")
                                          : EmployeeGrid->value(EmployeeGrid->currentRow(), QStringLiteral("EMPCODE")).toString(),
                                      coyCode_);
    // The same key at both ends limits the table to this staff member's rates. The grid is
    // reloaded afterwards because the range was changed on the table, not through the grid.
    parts_->rates->setRange({key}, {key});
    RatesGrid->reload();
    if (!RatesGrid->isEmpty())
        RatesGrid->setCurrentRow(0);
}

// ---- keys ----

void TValidationForm::FormKeyDown(int key)
{
    pressFunctionKey(key);
}

bool TValidationForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == FirstNameEdit)
            FirstNameEditEnter();
        else if (watched == OverheadDescEdit)
            OverheadDescEditEnter();
    }
    // The event is passed on in every case, so the boxes still react to focus as usual after the
    // check.
    return ui::Form::eventFilter(watched, event);
}

// ---- edit boxes ----

void TValidationForm::codeBoxLeft(Page page)
{
    ui::CodeBox* box = parts_->codes[page];
    // A blank code changes nothing, so a description box locked for want of a code stays locked.
    // In browse mode the box shows a stored code, which must not be rewritten.
    if (box->text().trimmed().isEmpty() || bBrowsing)
        return;
    // The user sees the code in the form it will be saved in. saveRecord() does this again, since
    // a save does not have to pass through here.
    box->setText(ui::normaliseCode(box->text()));
    // This undoes the lock set by FirstNameEditEnter() or OverheadDescEditEnter() once there is a
    // code.
    parts_->descs[page]->setEnabled(true);
    if (page == Labour)
        SaveButton->setEnabled(true);
}

void TValidationForm::EmployeeCodeEditExit() { codeBoxLeft(Labour); }
void TValidationForm::OverheadCodeEditExit() { codeBoxLeft(Overheads); }
void TValidationForm::ActivityCodeEditExit() { codeBoxLeft(Activities); }
void TValidationForm::WorkTypeCodeEditExit() { codeBoxLeft(WorkTypes); }
void TValidationForm::EdPltCodeExit() { codeBoxLeft(Plant); }
void TValidationForm::edBrandExit() { codeBoxLeft(Brands); }
void TValidationForm::edModelCodeExit() { codeBoxLeft(Models); }
void TValidationForm::edTypeCodeExit() { codeBoxLeft(Types); }

void TValidationForm::FirstNameEditEnter()
{
    // Entering the first name is refused during an add or edit while the code is blank.
    if (bBrowsing || !EmployeeCodeEdit->text().trimmed().isEmpty())
        return;
    // The box is locked before the message appears, so that focus cannot return to it and raise
    // the same message when the message closes. codeBoxLeft() unlocks it once a code has been
    // typed.
    FirstNameEdit->setEnabled(false);
    ui::showMessage(QStringLiteral("You must enter an Employee Code first!"));
    EmployeeCodeEdit->setFocus();
}

void TValidationForm::OverheadDescEditEnter()
{
    if (bBrowsing || !OverheadCodeEdit->text().trimmed().isEmpty())
        return;
    ui::refuse(QStringLiteral("Overhead code required!"));
    // The description stays locked until the overhead code box is left with a code in it; see
    // codeBoxLeft().
    OverheadDescEdit->setEnabled(false);
    OverheadCodeEdit->setFocus();
}

void TValidationForm::LastNameEditExit()
{
    // This is a preview of the name while typing. The label is not saved: saveRecord() passes on
    // the three parts, and showRecord() later shows the stored EMPFULLNA.
    FullNameLabel->setText(sys::joinedName({FirstNameEdit->text(), InitialsEdit->text(), LastNameEdit->text()}));
}

void TValidationForm::DeptCodeEditChange()
{
    // Keeps the department name and sLinkCode in step with the box. It runs on each change, so
    // typing a three-letter code looks up one, then two, then three letters, and the label may
    // report an unknown department until the code is complete.
    const QString code = DeptCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        DeptNameLabel->setText(kCompanyLevel);
        sLinkCode.clear();
        return;
    }
    // The box can change while no connection is open. The name and the link are then left as they
    // were.
    if (!hasConnection())
        return;
    db::Query q(connection());
    q.add(QStringLiteral("SELECT BUSNAME, LINKCODE FROM CBCOY WHERE COYCODE = :iCoyCode AND DEPTCODE = :sDept"));
    q.bind(QStringLiteral("iCoyCode"), coyCode_);
    q.bind(QStringLiteral("sDept"), code);
    q.open();
    if (q.isEmpty()) {
        DeptNameLabel->setText(QStringLiteral("Cannot find this department code."));
        sLinkCode.clear();
    } else {
        DeptNameLabel->setText(q.asString(QStringLiteral("BUSNAME")));
        // The link code is kept here for saveRecord(), which does not look the department up
        // again.
        sLinkCode = q.asString(QStringLiteral("LINKCODE"));
    }
}

void TValidationForm::DeptPickButtonClick()
{
    if (!bTablesOpen)
        return;
    company::TDeptViewForm list(this);
    list.iCoyCode = coyCode_;
    // Choosing is offered only while an overhead is being added or edited; otherwise it is a view.
    list.SelectBtn->setEnabled(!bBrowsing);
    // The mode is tested again because the list also opens while browsing, when the record shown
    // must not change. Writing the code into the box is enough, as its handler finds the name and
    // the link.
    if (ui::showModal(list) == QDialog::Accepted && !bBrowsing)
        DeptCodeEdit->setText(list.CodeHolder);
}

QString TValidationForm::firstDepartmentCode()
{
    // The first department is the one with the lowest row identity, not the lowest code. A company
    // without departments gives an empty text, which the department box treats as company level.
    return connection().scalar(QStringLiteral("SELECT DEPTCODE FROM CBCOY WHERE COYCODE = ? ORDER BY %1 LIMIT 1").arg(db::identity()),
                               {coyCode_})
        .toString()
        .trimmed();
}

// ---- add, edit, cancel ----

void TValidationForm::AddEmpButtonClick()
{
    if (!bBrowsing || !bTablesOpen)
        return;
    // AddButtonClick() works on the active page, so the Labour page is brought up first.
    setActivePage(Labour);
    AddButtonClick();
}

void TValidationForm::AddButtonClick()
{
    if (!bBrowsing || !bTablesOpen)
        return;
    const Page page = activePage();
    // The mode changes before the boxes are touched. Once browsing has ended, a row change in the
    // grid no longer reloads them over the new entry.
    setMode(false, true, false);
    clearEditBoxes(page);
    setEditBoxes(page, true);
    switch (page) {
    case Overheads:
        // The signal from this box also sets sLinkCode, so an overhead saved without touching the
        // department belongs to this one.
        DeptCodeEdit->setText(firstDepartmentCode());
        break;
    case Plant:
        EdCostRate->setText(QStringLiteral("0.00"));
        EdChargeRate->setText(QStringLiteral("0.00"));
        PltActiveCheckBox->setChecked(true);
        EdChargeUnit->setText(QStringLiteral("Hr"));
        break;
    case Labour:
        ActiveCheckBox->setChecked(true);
        break;
    default:
        break;
    }
    parts_->codes[page]->setFocus();
}

void TValidationForm::EditButtonClick()
{
    if (!bBrowsing || !bTablesOpen)
        return;
    const Page page = activePage();
    // The button's rule covers an empty list as well, but this handler tests for itself instead of
    // depending on the button's state.
    if (!pageHasRows(page)) {
        ui::showMessage(QStringLiteral("There are no records to edit."));
        return;
    }
    setMode(false, false, true);
    setEditBoxes(page, true);
    // The code of a record cannot change.
    parts_->codes[page]->setEnabled(false);
    parts_->descs[page]->setFocus();
}

void TValidationForm::CancelButtonClick()
{
    if (bBrowsing)
        return;
    const Page page = activePage();
    // Nothing has been written yet, so cancelling just locks the boxes and reads the current grid
    // row into them again. After an add, that is the record that was current before.
    setEditBoxes(page, false);
    setMode(true, false, false);
    showRecord(page);
}

// ---- saving ----

bool TValidationForm::codeExists(Page page, const QString& code)
{
    return jobs::codeExists(connection(), kPages[page].codeTable, coyCode_, code);
}

void TValidationForm::reloadAndFind(Page page, const QString& code)
{
    // Expects a code that is already trimmed, because it is compared with the trimmed value of
    // each row. The search runs over the reloaded grid, as the row may have moved to another place
    // in the order.
    ui::DataGrid* grid = gridOf(page);
    // The rows were written past the page's cursor: its row is read again (or, deleted, left).
    parts_->tables[page]->refresh();
    grid->reload();
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->value(row, codeField(page)).toString().trimmed() == code) {
            grid->setCurrentRow(row);
            return;
        }
    }
    // When the code is not found, the current row is brought into range: in a list of 3 rows, row
    // 5 becomes 2 and row -1 becomes 0.
    if (!grid->isEmpty())
        grid->setCurrentRow(qMin(qMax(0, grid->currentRow()), grid->rowCount() - 1));
}

void TValidationForm::SaveButtonClick()
{
    if (bBrowsing || !bTablesOpen)
        return;
    const Page page = activePage();
    // Noted now because setMode() below clears bAppending.
    const bool addedStaff = bAppending && page == Labour;
    // After a refusal or a failed write the mode and the boxes stay as they are, so the user can
    // correct the entry and save again.
    if (!saveRecord(page))
        return;
    setEditBoxes(page, false);
    setMode(true, false, false);
    showRecord(page);
    // The rates come after the record is saved and shown, because runNewRates() takes the name
    // from the current grid row and the code from the code box.
    if (addedStaff)
        runNewRates();
}

bool TValidationForm::saveRecord(Page page)
{
    // The code is normalised here as well as on leaving the box, so the duplicate check and the
    // write see the same form whichever way the save was started.
    const QString code = ui::normaliseCode(parts_->codes[page]->text());
    const QString desc = parts_->descs[page]->text();
    // A refusal with the refusal's icon; some are shown without a beep.
    const auto refuse = [](const QString& text, bool beep) {
        // Both branches give a bool, so a check can show its message and leave saveRecord() in one
        // statement.
        if (beep)
            return ui::refuse(text);
        ui::Dialogs::instance().message(ui::MessageKind::Warning, text);
        return false;
    };
    // A code the company has already: each page's words.
    const auto refuseDuplicate = [page, &refuse] {
        // The array is indexed by page. Slot 0 is null because Labour has its own text in the
        // switch and does not read the array.
        static const char* const duplicate[] = {nullptr, "Duplicate overhead codes not permitted.",
                                                "Duplicate activity codes not permitted.",
                                                "Duplicate work codes not permitted.", "Duplicate plant code!",
                                                "Duplicate brand code!", "Duplicate model code!",
                                                "Duplicate type code!"};
        switch (page) {
        case Labour:
            return refuse(QStringLiteral("Duplicate Employee Code!"), true);
        case Overheads:
        case Activities:
        case WorkTypes:
            // These three pages show two messages in turn, the general one and then the one for
            // the page.
            refuse(QStringLiteral("Duplicate Code!"), true);
            return refuse(QString::fromLatin1(duplicate[page]), true);
        default:
            return refuse(QString::fromLatin1(duplicate[page]), true);
        }
    };
    // Checks of each page, in order; each refusal leaves the entry as typed.
    switch (page) {
    case Labour:
        if (code.isEmpty())
            return refuse(QStringLiteral("Employee code required!"), true);
        // Duplicates are looked for in an add alone. In an edit the code is locked, so the look-up
        // would find the record itself.
        if (bAppending && codeExists(page, code))
            return refuseDuplicate();
        // The last name is required for a new staff member, but an edit may leave it blank.
        if (bAppending && LastNameEdit->text().trimmed().isEmpty())
            return refuse(QStringLiteral("Must enter a name!"), false);
        break;
    case Overheads:
    case Activities:
    case WorkTypes: {
        static const char* const required[] = {nullptr, "Overhead code required!", "Activity code required!",
                                               "Work code required!"};
        if (code.isEmpty())
            return refuse(QString::fromLatin1(required[page]), true);
        if (bAppending && codeExists(page, code))
            return refuseDuplicate();
        // Cleared after the checks and set again once the write has succeeded, so after a failed
        // write it stays false.
        UpDated = false;
        break;
    }
    default: {
        static const char* const unique[] = {nullptr, nullptr, nullptr, nullptr, "Please enter a unique plant code.",
                                             "Please enter a unique brand code.", "Please enter a unique model code.",
                                             "Please enter a unique type code."};
        // An edit keeps the code its row already has, so a blank code is refused here in an add
        // alone.
        if (bAppending && code.isEmpty())
            return refuse(QString::fromLatin1(unique[page]), true);
        if (bAppending && codeExists(page, code))
            return refuseDuplicate();
        break;
    }
    }

    // Both flags start as true so that pages without rates pass the test below. On the plant page,
    // text that is not a number in either box stops the save before anything is written.
    bool costOk = true;
    bool chargeOk = true;
    const double cost = page == Plant ? EdCostRate->number(&costOk) : 0.0;
    const double charge = page == Plant ? EdChargeRate->number(&chargeOk) : 0.0;
    if (!costOk || !chargeOk) {
        ui::refuse(ui::NotANumberPartText);
        return false;
    }

    jobs::CodeEntry entry;
    entry.code = code;
    entry.description = desc;
    switch (page) {
    case Labour:
        entry.firstName = FirstNameEdit->text().trimmed();
        entry.initials = InitialsEdit->text().trimmed();
        entry.lastName = LastNameEdit->text().trimmed();
        entry.active = ActiveCheckBox->isChecked();
        break;
    case Overheads:
        // An empty department box stores an empty link, which makes the overhead a company-level
        // one. Otherwise the link is the one found when the box last changed.
        entry.linkCode = DeptCodeEdit->text().trimmed().isEmpty() ? QString() : sLinkCode;
        break;
    case Plant:
        entry.costRate = cost;
        entry.chargeRate = charge;
        entry.active = PltActiveCheckBox->isChecked();
        entry.chargeUnit = EdChargeUnit->text();
        break;
    default:
        break;
    }
    ui::DataGrid* grid = gridOf(page);
    // In an edit the code is taken from the grid, not from the box, and before the write, while
    // the current row is still the one being edited. It is used to find the row again after the
    // reload.
    const QString savedCode = bAppending ? code : grid->currentValue(codeField(page)).toString().trimmed();
    try {
        if (!bAppending) {
            // An edit addresses its row by record id. An add passes the company and may still come
            // back as a duplicate, which is refused in the same words as the earlier check.
            jobs::changeCodeRow(connection(), kPages[page].codeTable, grid->recordId(grid->currentRow()), entry);
        } else if (jobs::addCodeRow(connection(), kPages[page].codeTable, coyCode_, entry) == jobs::CodeSave::Duplicate) {
            // Added on another workstation since the look-up above.
            return refuseDuplicate();
        }
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, kSaveFailed);
        // Returning false keeps the form in its mode with the typed text in place.
        return false;
    }
    if (page == Overheads || page == Activities || page == WorkTypes)
        UpDated = true;
    // The write did not go through the grid, so the grid is reloaded before the caller shows the
    // record; otherwise the boxes would be filled from the old row.
    reloadAndFind(page, savedCode);
    return true;
}

// ---- deleting ----

void TValidationForm::DeleteButtonClick()
{
    if (!bBrowsing || !bTablesOpen)
        return;
    const Page page = activePage();
    ui::DataGrid* grid = gridOf(page);
    if (grid->isEmpty())
        return;
    if (ui::confirm(QStringLiteral("Confirm you want to delete this entry?"), ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    // Both are read before the delete. The code goes into the check and the messages, and the row
    // number tells where to stand once the row is gone.
    const int row = grid->currentRow();
    const QString code = grid->value(row, codeField(page)).toString().trimmed();
    try {
        // A false result means that the code is in use. The row is kept, the user is told, and the
        // list does not need reloading.
        if (!jobs::deleteCodeRow(connection(), kPages[page].codeTable, coyCode_, grid->recordId(row), code)) {
            switch (page) {
            case Labour:
                ui::showWarning(QStringLiteral("Cannot delete. Employee ")
                                + grid->value(row, QStringLiteral("EMPFULLNA")).toString().trimmed()
                                + QStringLiteral(" is in use!"));
                break;
            case Overheads:
                ui::showWarning(QStringLiteral("Cannot delete. Overhead ") + code + QStringLiteral(" is in use!"));
                break;
            case Activities:
                ui::showWarning(QStringLiteral("Cannot delete. Job code ") + code + QStringLiteral(" is in use!"));
                break;
            case WorkTypes:
                ui::showWarning(QStringLiteral("Cannot delete. Work type ") + code + QStringLiteral(" is in use!"));
                break;
            default: {
                // The first four slots are null because those pages have their own cases above.
                static const char* const texts[] = {nullptr, nullptr, nullptr, nullptr,
                                                    "Cannot delete this plant item.  It is in use.",
                                                    "Cannot delete this brand code.  It is in use.",
                                                    "Cannot delete this model code.  It is in use.",
                                                    "Cannot delete this item type code.  It is in use."};
                ui::refuse(QString::fromLatin1(texts[page]));
                break;
            }
            }
            return;
        }
    } catch (const db::Error& e) {
        // After a failure the code goes on to reload the grid, so the list shows what the table
        // holds now, whether or not the row is still there.
        ui::showWriteFailure(e, kDeleteFailed);
    }
    reloadAndFind(page, QString());
    // The row after the deleted one moves up into its place. With 5 rows, deleting row 1 leaves
    // the cursor on row 1, and deleting the last row, 4, moves it to 3.
    if (!grid->isEmpty())
        grid->setCurrentRow(qMin(row, grid->rowCount() - 1));
    showRecord(page);
}

// ---- staff rates ----

void TValidationForm::runNewRates()
{
    // Called after an add has been saved and from the New Rates button. In both cases the current
    // grid row must be the staff member concerned, with the same code in the code box.
    const int row = EmployeeGrid->currentRow();
    const QString fullName = row < 0 ? QString() : EmployeeGrid->value(row, QStringLiteral("EMPFULLNA")).toString().trimmed();
    // An empty staff list ends here too, as the name is then empty.
    if (fullName.isEmpty()) {
        ui::showWarning(QStringLiteral("Must select an Employee with a full name!"));
        return;
    }
    TNewEmployeeForm dialog(this);
    dialog.NameLabel->setText(QStringLiteral("New rates for : ") + fullName);
    dialog.dUnit = dUnitFrac;
    ui::showModal(dialog);
    // The dialog's own flag decides whether rates are written, not the way the dialog was closed.
    if (dialog.bCanSave) {
        const QString code = EmployeeCodeEdit->text();
        try {
            jobs::StaffRates rates;
            rates.costRate = dialog.CostRateEdit->number();
            rates.chargeRate = dialog.ChargeRateEdit->number();
            rates.overtimeCost = dialog.OTCostEdit->number();
            rates.overtimeCharge = dialog.OTChargeEdit->number();
            rates.doubleTimeCost = dialog.DTCostEdit->number();
            rates.doubleTimeCharge = dialog.DTChargeEdit->number();
            rates.start = dialog.StartDatePicker->date();
            jobs::addStaffRates(connection(), coyCode_, code, rates);
        } catch (const db::Error& e) {
            ui::showWriteFailure(e, kRatesFailed);
        }
    }
    // Runs whether the rates were saved, refused or failed, so the grid shows the rates now
    // stored.
    followStaffRates();
}

void TValidationForm::NewRatesButtonClick()
{
    if (bBrowsing || activePage() != Labour || !bTablesOpen)
        return;
    // The edit is left first, which drops unsaved changes to the staff member and loads the stored
    // record, so the new rates go with the stored name and code.
    if (bEditing)
        CancelButtonClick();
    runNewRates();
    if (!bBrowsing)
        CancelButtonClick();
}

void TValidationForm::ChangeButtonClick()
{
    if (bBrowsing || activePage() != Labour || !bTablesOpen)
        return;
    // Tested before the edit is left, so a staff member without rates keeps the entry as typed.
    if (RatesGrid->isEmpty()) {
        ui::showWarning(QStringLiteral("Employee has no rate entries. Click 'New Rates.'"));
        return;
    }
    // Leaving the edit shows the staff member again, which puts the rates on their first row:
    // the dialog opens on the row the user selected.
    const int selected = RatesGrid->currentRow();
    CancelButtonClick();
    // The edit was left with a reload of the rates, so the remembered row is checked against the
    // list as it is now.
    if (selected >= 0 && selected < RatesGrid->rowCount())
        RatesGrid->setCurrentRow(selected);
    TChangeRatesForm dialog(this);
    dialog.dUnit = dUnitFrac;
    dialog.sFullName = EmployeeGrid->currentValue(QStringLiteral("EMPFULLNA")).toString().trimmed();
    // The dialog is given the form's own rates table, connection and grid, not copies. It is modal
    // and local to this call, so they outlive it.
    dialog.Rates = parts_->rates.get();
    dialog.Database = &connection();
    dialog.RatesGrid = RatesGrid;
    ui::showModal(dialog);
    // The row is read before the reload, which may move the cursor, and it may differ from the row
    // the dialog opened on.
    const int row = RatesGrid->currentRow();
    parts_->rates->refresh();
    RatesGrid->reload();
    // The row is kept where it still exists. If the cursor was on row 2 and two rows remain, it
    // goes to row 1; with no current row it goes to row 0.
    if (!RatesGrid->isEmpty())
        RatesGrid->setCurrentRow(qMax(0, qMin(row, RatesGrid->rowCount() - 1)));
}

} // namespace jobs
