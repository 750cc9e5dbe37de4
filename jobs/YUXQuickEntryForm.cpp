// Quick entry of job charges: the frame (card selection, totals, modes, buttons and keys) and
// the staff tab. The stock and plant tabs are in YUXQuickEntryFormCharges.cpp.
#include "jobs/YUXQuickEntryForm.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "company/LinkKeys.h"
#include "jobs/EmpListForm.h"
#include "jobs/JobListForm.h"
#include "jobs/ListJobsForm.h"
#include "jobs/QuickEntryWidgets.h"
#include "jobs/ScreenDetails.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/system/Money.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/ScreenRegistry.h"
#include "stock/StockPricing.h"

namespace jobs {

using namespace quick_entry;

// Runs the screen on which charges are added to a job card's staff, stock and plant ledgers,
// corrected, deleted and sent for billing. The job number in CardEdit drives it: a change of that
// text leads to CardEditChange(), which finds the card, reloads the grids and totals, checks the
// customer and sets the buttons. bBrowsing, bAdding and bEditing hold the mode and change
// together; layoutPanels() and setButtons() must follow. bTablesOpen and showing_ mark the times
// when fields must not be refilled or checked. Save and delete end by reloading the ledgers.
TYUXQuickEntryForm::TYUXQuickEntryForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("YUXQuickEntryForm"))
{
    setBackgroundColour(ui::HubColour);
    setHelpContext(940);

    JobGroup = new QGroupBox(QStringLiteral("  Selected job  "), this);
    JobGroup->setAutoFillBackground(true);
    CardEdit = new QLineEdit(JobGroup);
    CardEdit->setMaxLength(25);
    CardPickBtn = new QPushButton(QStringLiteral("..."), JobGroup);
    CardPickBtn->setToolTip(QStringLiteral("List job cards"));
    CardDescLabel = new QLabel(JobGroup);
    CardStateLabel = new QLabel(JobGroup);
    JobInactiveLegend = new QLabel(QStringLiteral("Job inactive"), this);
    JobInactiveLegend->setAutoFillBackground(true);
    paintBackground(JobInactiveLegend, kClosedCardColour);
    // Beside a closed card only: on an open one it would read as the card's state.
    JobInactiveLegend->hide();
    ui::keepPlaceWhenHidden({JobInactiveLegend});
    StaffBilledLabel = new QLabel(JobGroup);
    StaffToBillLabel = new QLabel(JobGroup);
    StockBilledLabel = new QLabel(JobGroup);
    StockToBillLabel = new QLabel(JobGroup);
    PlantBilledLabel = new QLabel(JobGroup);
    PlantToBillLabel = new QLabel(JobGroup);
    TotalChargeableLabel = new QLabel(JobGroup);
    for (QLabel* amount : {StaffBilledLabel, StaffToBillLabel, StockBilledLabel, StockToBillLabel, PlantBilledLabel,
                           PlantToBillLabel, TotalChargeableLabel}) {
        amount->setMinimumWidth(90);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    CardStateLabel->setMinimumWidth(90);
    CardEdit->setMaximumWidth(220);
    // textChanged fires for text set by code as well as for typing. The navigator, the card pick
    // list and FormActivate() therefore just set the text and leave the loading of the card to
    // CardEditChange().
    connect(CardEdit, &QLineEdit::textChanged, this, [this] { CardEditChange(); });
    connect(CardPickBtn, &QPushButton::clicked, this, [this] { CardPickBtnClick(); });

    auto* cardRow = new QHBoxLayout;
    cardRow->addWidget(new QLabel(QStringLiteral("Card  :"), JobGroup));
    cardRow->addWidget(CardEdit);
    cardRow->addWidget(CardPickBtn);
    cardRow->addWidget(new ui::RecordNavigator(JobGroup, [this](int s) { moveCard(s); }));
    cardRow->addWidget(CardStateLabel);
    cardRow->addStretch();
    auto* totals = new QGridLayout;
    const auto addTotal = [&](int row, const char* title, QLabel* billed, QLabel* toBill) {
        totals->addWidget(new QLabel(QString::fromLatin1(title), JobGroup), row, 0);
        totals->addWidget(billed, row, 1);
        totals->addWidget(new QLabel(QStringLiteral("to bill :"), JobGroup), row, 2);
        totals->addWidget(toBill, row, 3);
    };
    addTotal(0, "Staff billed :", StaffBilledLabel, StaffToBillLabel);
    addTotal(1, "Stock billed :", StockBilledLabel, StockToBillLabel);
    addTotal(2, "Plant billed :", PlantBilledLabel, PlantToBillLabel);
    totals->addWidget(new QLabel(QStringLiteral("Total chargeable :"), JobGroup), 3, 2);
    totals->addWidget(TotalChargeableLabel, 3, 3);
    totals->setColumnStretch(4, 1);
    auto* groupLayout = new QVBoxLayout(JobGroup);
    groupLayout->addLayout(cardRow);
    groupLayout->addWidget(CardDescLabel);
    groupLayout->addLayout(totals);

    UnitsInfoLabel = new QLabel(this);

    PageControl = new QTabWidget(this);
    // The pages must be added in the order of the Tab values, because currentTab() casts the page
    // index straight to a Tab. Another order would send an entry to the wrong ledger.
    PageControl->addTab(buildStaffTab(), QStringLiteral("Staff charges"));
    PageControl->addTab(buildStockTab(), QStringLiteral("Stock charges"));
    PageControl->addTab(buildPlantTab(), QStringLiteral("Plant charges"));
    // Connected after the pages are added: the first addTab() makes its page current and would
    // already emit currentChanged, and the handler calls setButtons(), which needs mode_, created
    // further down.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        setHelpContext(index == StockTab ? 1090 : 940);
        showCurrentRow();
        setButtons();
    });

    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    WIPBtn = new QPushButton(QStringLiteral("W.I.P."), this);
    BillBtn = new QPushButton(QStringLiteral("Bill"), this);
    AddBtn = new QPushButton(QStringLiteral("Add F2"), this);
    EditBtn = new QPushButton(QStringLiteral("Edit F3"), this);
    SaveBtn = new QPushButton(QStringLiteral("Save F4"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel F5"), this);
    DeleteBtn = new QPushButton(QStringLiteral("Delete F6"), this);
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(WIPBtn, &QPushButton::clicked, this, [this] { WIPBtnClick(); });
    connect(BillBtn, &QPushButton::clicked, this, [this] { BillBtnClick(); });
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    using State = ui::RecordMode::State;
    const auto browsing = [](State s) { return s == ui::RecordMode::Browse; };
    // A row that is selected and not billed. The test for a row comes first because
    // currentRowBilled() also answers false when no row is selected.
    const auto unbilled = [this] { return currentRow() >= 0 && !currentRowBilled(); };
    mode_ = std::make_unique<ui::RecordMode>(this);
    // New charges need a found card that is open and whose customer is open. AddBtnClick() tests
    // the same conditions, so a change to this rule belongs in both places.
    mode_->setButton(ui::RecordMode::AddAction, AddBtn, [this, browsing](State s) {
        return browsing(s) && cardFound_ && !bCustClosed && !bCardClosed;
    });
    mode_->setButton(ui::RecordMode::EditAction, EditBtn, [this, browsing, unbilled](State s) {
        return browsing(s) && unbilled() && !bCustClosed && !bCardClosed;
    });
    // Save depends on bValidCode, which updateValid() works out from the codes typed. It calls
    // mode_->refresh() afterwards so that this rule is asked again while the user types.
    mode_->setButton(ui::RecordMode::SaveAction, SaveBtn, [this, browsing](State s) { return !browsing(s) && bValidCode; });
    mode_->setButton(ui::RecordMode::CancelAction, CancelBtn);
    // Deleting asks for an unbilled row but, unlike adding and editing, does not depend on whether
    // the card or the customer is closed.
    mode_->setButton(ui::RecordMode::DeleteAction, DeleteBtn, [browsing, unbilled](State s) { return browsing(s) && unbilled(); });
    mode_->setButton(ui::RecordMode::ExitAction, ExitBtn);
    // The report and billing need a card named in the entry: the ledgers show no other card's rows.
    mode_->setRule(WIPBtn, [this, browsing](State s) { return browsing(s) && cardFound_; });
    // A closed card can still be billed, so that charges entered before it was closed can be
    // invoiced; a closed customer stops billing.
    mode_->setRule(BillBtn, [this, browsing](State s) { return browsing(s) && cardFound_ && !bCustClosed; });
    mode_->addBrowseWidget(JobGroup);
    for (Tab tab : {StaffTab, StockTab, PlantTab})
        mode_->addBrowseWidget(gridOf(tab));
    // The tab cannot be changed while an entry is open.
    mode_->setChanged([this, browsing](State s) {
        // The tab of the open entry stays enabled because Qt moves away from a current tab that
        // gets disabled. With an entry open on the stock tab, the staff and plant tabs are greyed
        // and stock stays current.
        for (int i = 0; i < PageControl->count(); ++i)
            PageControl->setTabEnabled(i, browsing(s) || i == currentTab());
    });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ExitBtn, WIPBtn, BillBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    SaveHintLabel = new QLabel(this);
    buttons->addWidget(SaveHintLabel);
    for (QPushButton* b : {AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn})
        buttons->addWidget(b);

    auto* top = new QHBoxLayout;
    top->addWidget(JobGroup, 1);
    top->addWidget(JobInactiveLegend, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(UnitsInfoLabel);
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttons);
    resize(1000, 700);
    // Both calls come last: layoutPanels() needs the three panels made by the build functions, and
    // setButtons() needs the grids and the rules given to mode_ above.
    layoutPanels();
    setButtons();
}

TYUXQuickEntryForm::~TYUXQuickEntryForm()
{
}

QWidget* TYUXQuickEntryForm::buildStaffTab()
{
    auto* page = new QWidget(this);
    page->setAutoFillBackground(true);
    paintBackground(page, ui::HubColour);
    StaffGrid = new ui::DataGrid(page);
    StaffGrid->setColumns({
        {.field = QStringLiteral("EMPCODE"), .title = QStringLiteral("Labour"), .width = 70},
        {.field = QStringLiteral("EMPFULLNA"), .title = QStringLiteral("Name"), .width = 140, .minWidth = 100},
        {.field = QStringLiteral("JOBCODE"), .title = QStringLiteral("Activity"), .width = 60},
        {.field = QStringLiteral("ENTRYDATE"), .title = QStringLiteral("Date"), .width = 85},
        {.field = QStringLiteral("DESCR"), .title = QStringLiteral("Description"), .width = 200, .minWidth = 120},
        {.field = QStringLiteral("UNITS"), .title = QStringLiteral("Units"), .width = 60, .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2},
        {.field = QStringLiteral("CHARAMT"), .title = QStringLiteral("Charge"), .width = 70, .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2},
        {.field = QStringLiteral("COSTAMT"), .title = QStringLiteral("Cost"), .width = 70, .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2},
    });
    // Each row has its own billed mark, so moving to another row must refresh the buttons as well
    // as the fields: Edit and Delete may be allowed on one row and not on the next.
    StaffGrid->setRowChanged([this](int) { showCurrentRow(); setButtons(); });

    StaffPanel = new QGroupBox(QStringLiteral("  Maintain staff entries"), page);
    EmpCodeEdit = new ui::CodeBox(StaffPanel);
    EmpCodeEdit->setMaxLength(20);
    EmpPickBtn = new QPushButton(QStringLiteral("..."), StaffPanel);
    EmpNameLabel = new QLabel(StaffPanel);
    ActivityEdit = new ui::CodeBox(StaffPanel);
    ActivityEdit->setMaxLength(5);
    ActivityPickBtn = new QPushButton(QStringLiteral("..."), StaffPanel);
    ActivityLabel = new QLabel(StaffPanel);
    StaffDateEdit = ui::longDateEdit(StaffPanel);
    RateCombo = new QComboBox(StaffPanel);
    // The order is a contract with two other places: showStaffRow() turns OT into index 1, DT into
    // 2 and anything else into 0, and saveStaff() uses the index to look up NT, OT or DT.
    RateCombo->addItems({QStringLiteral("Normal time"), QStringLiteral("Over time"), QStringLiteral("Double time")});
    UnitsEdit = new ui::NumberBox(StaffPanel);
    StaffDescEdit = new QLineEdit(StaffPanel);
    StaffDescEdit->setMaxLength(250);
    StaffBilledStatus = new QLabel(StaffPanel);
    // Loading a row or picking from a list also sets the text, so these two handlers fill in the
    // name labels in those cases too, not just when the user types.
    connect(EmpCodeEdit, &QLineEdit::textChanged, this, [this] { empCodeChange(); });
    connect(ActivityEdit, &QLineEdit::textChanged, this, [this] { activityChange(); });
    connect(EmpPickBtn, &QPushButton::clicked, this, [this] { EmpPickBtnClick(); });
    connect(ActivityPickBtn, &QPushButton::clicked, this, [this] { ActivityPickBtnClick(); });

    auto* g = new QGridLayout(StaffPanel);
    g->addWidget(new QLabel(QStringLiteral("Staff member :"), StaffPanel), 0, 0);
    g->addWidget(EmpCodeEdit, 0, 1);
    g->addWidget(EmpPickBtn, 0, 2);
    g->addWidget(EmpNameLabel, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Activity : "), StaffPanel), 1, 0);
    g->addWidget(ActivityEdit, 1, 1);
    g->addWidget(ActivityPickBtn, 1, 2);
    g->addWidget(ActivityLabel, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Date :"), StaffPanel), 2, 0);
    g->addWidget(StaffDateEdit, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Rate :"), StaffPanel), 2, 2);
    g->addWidget(RateCombo, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Units :"), StaffPanel), 3, 0);
    g->addWidget(UnitsEdit, 3, 1);
    g->addWidget(StaffBilledStatus, 3, 3);
    g->addWidget(new QLabel(QStringLiteral("Description :"), StaffPanel), 4, 0);
    g->addWidget(StaffDescEdit, 4, 1, 1, 3);
    g->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(StaffGrid, 1);
    layout->addLayout(rowNavigator(page, [this](int row) { moveToRow(row); }, [this] { return currentRow(); },
                                   [this] { return rowCount(); }));
    layout->addWidget(StaffPanel);
    return page;
}

// Anything that is neither the staff nor the stock tab is taken as plant, here and in panelOf(). A
// fourth tab would need its own branch in both.
ui::DataGrid* TYUXQuickEntryForm::gridOf(Tab tab) const
{
    return tab == StaffTab ? StaffGrid : tab == StockTab ? StockGrid : PlantGrid;
}

QGroupBox* TYUXQuickEntryForm::panelOf(Tab tab) const
{
    return tab == StaffTab ? StaffPanel : tab == StockTab ? StockPanel : PlantPanel;
}

TYUXQuickEntryForm::Tab TYUXQuickEntryForm::currentTab() const
{
    return static_cast<Tab>(PageControl->currentIndex());
}

// Ignored while an entry is open. SaveBtnClick() and CancelBtnClick() act on the current tab, so
// switching in the middle of an entry would save the fields of a different ledger.
void TYUXQuickEntryForm::setTab(Tab tab)
{
    if (bBrowsing)
        PageControl->setCurrentIndex(tab);
}

int TYUXQuickEntryForm::rowCount() const
{
    return gridOf(currentTab())->rowCount();
}

int TYUXQuickEntryForm::currentRow() const
{
    return gridOf(currentTab())->currentRow();
}

// Moves within the current tab's grid and stops at its ends: in a grid of 5 rows, a request for
// row 7 lands on row 4 and one for row -1 on row 0. The empty check must come before std::clamp,
// whose upper bound would otherwise be -1, below its lower bound. During an entry the row stays
// put, since an edit is saved to the selected row.
void TYUXQuickEntryForm::moveToRow(int row)
{
    ui::DataGrid* grid = gridOf(currentTab());
    if (!bBrowsing || grid->isEmpty())
        return;
    grid->setCurrentRow(std::clamp(row, 0, grid->rowCount() - 1));
    showCurrentRow();
    setButtons();
}

bool TYUXQuickEntryForm::currentRowBilled() const
{
    const ui::DataGrid* grid = gridOf(currentTab());
    // The stock ledger keeps its billing mark in MATBILLED, while the staff and plant ledgers use
    // BILLED.
    const QString field = currentTab() == StockTab ? QStringLiteral("MATBILLED") : QStringLiteral("BILLED");
    return grid->currentRow() >= 0 && grid->currentValue(field).toInt() != 0;
}

qint64 TYUXQuickEntryForm::currentEntryId() const
{
    return gridOf(currentTab())->currentRecordId();
}

// Runs on each activation, and an existing connection tells a return from a child window apart
// from a fresh opening. FormClose() closes the connection, so the next opening goes through the
// full set-up again: company settings, captions, first tab and first card.
void TYUXQuickEntryForm::FormActivate()
{
    if (hasConnection()) {
        // Back from a pick list or another child: keep the card and any entry in progress.
        if (bBrowsing)
            CardEditChange();
        return;
    }
    bBrowsing = true;
    bAdding = bEditing = false;
    bTablesOpen = false;
    dOldItemCnt = 0;
    try {
        const company::CompanySettings company = company::companySettings(connection(), iCoyCode);
        bGSTEnabled = company.gstEnabled;
        dGSTPercent = company.rate;
        UnitsInfoLabel->setText(unitsText(company.minutesPerChargeUnit));
        // A stock price is typed as the company's stock prices are kept, the charge is kept as
        // its amounts are: the captions say which holds GST.
        const stock::StockPricing pricing(company);
        CalcGroup->setTitle(QStringLiteral(" Charge calculation") + pricing.taxNote(stock::PriceBasis::Stock)
                            + QStringLiteral("   "));
        UnitPriceTitle->setText(QStringLiteral("Unit price") + pricing.taxNote(stock::PriceBasis::Stock) + QStringLiteral(" :"));
        MatChargeTitle->setText(QStringLiteral("Charge") + pricing.taxNote(stock::PriceBasis::Company) + QStringLiteral(" : "));
        setWindowTitle(QStringLiteral("Maintaining job ledger entries for:  ") + company.name);
    } catch (const db::Error&) {
        ui::showError(QStringLiteral("Unable to open all tables. Exit and try agin."));
    }
    // Must be true before the card is loaded below, because showCurrentRow() does nothing while it
    // is false and the fields would stay unfilled.
    bTablesOpen = true;
    PageControl->setCurrentIndex(StaffTab);
    layoutPanels();
    QString first;
    if (hasConnection()) {
        try {
            first = connection().scalar(QStringLiteral("SELECT JOBNO FROM CLIJOBS WHERE COYCODE = ? ORDER BY %1 LIMIT 1").arg(db::identity()),
                                        {iCoyCode}).toString();
        } catch (const db::Error&) {
            // Unreadable: the card is taken as not the first, and the list below says what is wrong.
        }
    }
    // setText() emits no signal when the text stays the same, as when the screen is reopened with
    // the first card still in the entry. The card is then loaded by a direct call; otherwise the
    // change of text does it, and calling both would load it twice.
    if (CardEdit->text() == first)
        CardEditChange();
    else
        CardEdit->setText(first);
    setButtons();
}

// Order matters: the grids hold plain pointers to the queries, so they let go first, then the
// queries are destroyed, and the connection they run on is closed last.
void TYUXQuickEntryForm::FormClose()
{
    for (ui::DataGrid* grid : {StaffGrid, StockGrid, PlantGrid})
        grid->clearSource();
    staffRows_.reset();
    stockRows_.reset();
    plantRows_.reset();
    closeConnection();
    bTablesOpen = false;
}

// Loads everything that depends on the card named in the entry. It does nothing during an entry,
// so the card being charged cannot change under it. The ledgers are read before the row is shown
// because the fields are filled from the grid, and setButtons() comes last because its rules read
// the card and customer flags set on the way.
void TYUXQuickEntryForm::CardEditChange()
{
    if (!bBrowsing)
        return;
    const QString entry = CardEdit->text();
    if (entry.trimmed().isEmpty()) {
        CardDescLabel->clear();
        return;
    }
    if (!hasConnection())
        return;
    CardLookup lookup;
    try {
        lookup = findChargedCard(connection(), iCoyCode, entry);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    // findChargedCard() may find a card by something other than its job number. The signals are
    // blocked while the entry is corrected, because the change would otherwise call this method
    // again from within itself.
    if (lookup.found && lookup.card.jobNo != entry) {
        // A bar code was typed: the entry shows the card's job number instead.
        const QSignalBlocker block(CardEdit);
        CardEdit->setText(lookup.card.jobNo);
    }
    cardFound_ = lookup.found;
    // Cleared for each card before the customer is looked up, so that a closed customer on the
    // previous card does not carry over to a card that has no customer code.
    bCustClosed = false;
    if (lookup.found) {
        card_ = lookup.card;
        cardDesc_ = lookup.desc;
        CardDescLabel->setText(lookup.desc);
        sCliCode = card_.cliCode;
        sLinkCode = card_.linkCode;
        bCardClosed = !lookup.open;
        CardStateLabel->setText(bCardClosed ? QStringLiteral("Card closed") : QStringLiteral("Card open"));
        paintBackground(JobGroup, bCardClosed ? kClosedCardColour : kOpenCardColour);
        JobInactiveLegend->setVisible(bCardClosed);
    } else {
        // Nothing may be charged until a card is found: the ledgers show no card's rows.
        card_ = JobCardKey{};
        card_.coyCode = iCoyCode;
        cardDesc_.clear();
        CardDescLabel->setText(QStringLiteral("Job card not found."));
        CardStateLabel->clear();
        sCliCode.clear();
        sLinkCode.clear();
        bCardClosed = false;
        paintBackground(JobGroup, kOpenCardColour);
        JobInactiveLegend->hide();
    }
    openLedgers();
    showCurrentRow();
    refreshTotals();
    // Billing is allowed when CANBILL is exactly 1. Any other value counts as a closed customer,
    // and so does a customer code with no row in CLIENTS. The note is appended to the description
    // already shown, which is why this runs after the label has been set.
    if (!sCliCode.isEmpty() && hasConnection()) {
        try {
            db::Query q(connection());
            q.add(QStringLiteral("SELECT CANBILL FROM CLIENTS"));
            q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
            q.add(QStringLiteral("AND CLICODE =:sCliCode"));
            q.bind(QStringLiteral("iCoyCode"), iCoyCode);
            q.bind(QStringLiteral("sCliCode"), sCliCode);
            q.open();
            bCustClosed = q.eof() || q.asInt(QStringLiteral("CANBILL")) != 1;
        } catch (const db::Error&) {
            bCustClosed = false;
        }
        if (bCustClosed)
            CardDescLabel->setText(CardDescLabel->text() + QStringLiteral(" ") + QStringLiteral(". Customer is closed."));
    }
    setButtons();
}

// Reads the three ledgers of the current card afresh and selects the first row of each one that
// has any. Callers that want another row selected, such as save and delete, must set it after this
// call. Each ledger is opened on its own, so a failure in one leaves the others filled.
void TYUXQuickEntryForm::openLedgers()
{
    if (!hasConnection())
        return;
    const QString link = cardFound_ ? card_.cliJobLink : QString();
    // Builds the new query completely before touching the old one. The grid is pointed at the new
    // query first; only then does the assignment to `rows` destroy the old one, which the grid no
    // longer uses. On an error the grid is cleared before its query is destroyed, for the same
    // reason.
    const auto open = [&](std::unique_ptr<db::Query>& rows, ui::DataGrid* grid, const QString& sql) {
        try {
            auto q = std::make_unique<db::Query>(connection());
            q->setSql(sql);
            q->bind(QStringLiteral("link"), link);
            q->bind(QStringLiteral("coy"), iCoyCode);
            q->open();
            grid->setSource(q.get());
            rows = std::move(q);
            if (!grid->isEmpty())
                grid->setCurrentRow(0);
        } catch (const db::Error& e) {
            grid->clearSource();
            rows.reset();
            ui::showError(e.message());
        }
    };
    // Only a found card has rows: an empty link would match stray rows with no card.
    const QString none = cardFound_ ? QString() : QStringLiteral(" AND 0");
    // The left join keeps ledger rows whose staff member has no TIMCODE row; they appear without a
    // name. Rows come in the order they were added, and SaveBtnClick() relies on this to find a
    // new entry in the last row.
    open(staffRows_, StaffGrid,
         QStringLiteral("SELECT L.*, E.EMPFULLNA FROM TSLEDGER L "
                        "LEFT JOIN TIMCODE E ON E.COYCODE = :coy AND E.EMPCODE = L.EMPCODE "
                        "WHERE L.LNKCLIJOB = :link") + none + QStringLiteral(" ORDER BY ") + db::identity(QStringLiteral("L")));
    // The description comes from a subquery limited to one row rather than a join, so a stock code
    // that occurs twice in MATERIALS cannot make a ledger row appear twice. The plant query does
    // the same with YUXPLANT.
    open(stockRows_, StockGrid,
         QStringLiteral("SELECT L.*, (SELECT M.MATDESC FROM MATERIALS M WHERE M.COYCODE = :coy "
                        "AND M.MATCODE = L.MATCODE LIMIT 1) AS MATDESC FROM MATLEDG L "
                        "WHERE L.LNKCLIJOB = :link") + none + QStringLiteral(" ORDER BY ") + db::identity(QStringLiteral("L")));
    open(plantRows_, PlantGrid,
         QStringLiteral("SELECT L.*, (SELECT P.PLTDESC FROM YUXPLANT P WHERE P.COYCODE = :coy "
                        "AND P.PLTCODE = L.PLTCODE LIMIT 1) AS PLTDESC FROM PLTLEDGER L "
                        "WHERE L.LNKCLIJOB = :link") + none + QStringLiteral(" ORDER BY ") + db::identity(QStringLiteral("L")));
}

// Starts from fresh totals, so that a missing card or a failed read cannot leave the previous
// card's figures on the screen. BillBtnClick() also calls this and then decides from totals_
// whether there is anything to bill.
void TYUXQuickEntryForm::refreshTotals()
{
    totals_ = JobLedgerTotals{};
    if (hasConnection() && cardFound_) {
        try {
            totals_ = jobLedgerTotals(connection(), card_.cliJobLink);
        } catch (const db::Error& e) {
            ui::showError(e.message());
        }
    }
    StaffBilledLabel->setText(totals_.labour.billed.text());
    StaffToBillLabel->setText(totals_.labour.unbilled.text());
    StockBilledLabel->setText(totals_.materials.billed.text());
    StockToBillLabel->setText(totals_.materials.unbilled.text());
    PlantBilledLabel->setText(totals_.plant.billed.text());
    PlantToBillLabel->setText(totals_.plant.unbilled.text());
    TotalChargeableLabel->setText(totals_.chargeable().text());
}

void TYUXQuickEntryForm::moveCard(int step)
{
    if (!bBrowsing || !hasConnection())
        return;
    // The company's cards in the order they were made, a seek a step: the card shown is the first
    // made with its number; from a number no card has, a step but the last goes to the first.
    try {
        db::Connection& c = connection();
        const QString id = db::identity();
        const QVariant coy = iCoyCode;
        // Steps 2 and -2 mean the last and first card and need no starting point. For the others,
        // MIN over no matching rows gives null, which the branches below use to tell that the
        // number typed belongs to no card.
        const QVariant at = step == -2 || step == 2
            ? QVariant()
            : c.scalar(QStringLiteral("SELECT MIN(%1) FROM CLIJOBS WHERE COYCODE = ? AND JOBNO = ?").arg(id),
                       {coy, CardEdit->text().trimmed()});
        QString sql = QStringLiteral("SELECT JOBNO FROM CLIJOBS WHERE COYCODE = ?");
        QVariantList values{coy};
        if (step == 2) {
            sql += QStringLiteral(" ORDER BY %1 DESC");
        } else if (step == -2 || at.isNull()) {
            sql += QStringLiteral(" ORDER BY %1");
        } else {
            // With cards at ids 5, 9 and 12 and the one at 9 shown, a step forward takes the
            // lowest id above 9, which is 12, and a step back the highest below 9, which is 5. The
            // backward search needs DESC; without it, stepping back from 12 would jump to 5.
            sql += step > 0 ? QStringLiteral(" AND %1 > ? ORDER BY %1") : QStringLiteral(" AND %1 < ? ORDER BY %1 DESC");
            values << at;
        }
        // arg() fills each %1 in the text with the id column, so the branch with two of them needs
        // a single call. Past either end the query returns null and the card shown stays.
        const QVariant jobNo = c.scalar(sql.arg(id) + QStringLiteral(" LIMIT 1"), values);
        if (!jobNo.isNull())
            CardEdit->setText(jobNo.toString().trimmed());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// Works out the mode from bAdding and bEditing and has mode_ apply the button rules set in the
// constructor. bBrowsing is not read here, so it must be true exactly when the other two are
// false; every method that changes the mode sets all the flags concerned before calling this.
void TYUXQuickEntryForm::setButtons()
{
    const auto state = bAdding ? ui::RecordMode::Add : bEditing ? ui::RecordMode::Edit : ui::RecordMode::Browse;
    mode_->setFocusTargets(gridOf(currentTab()), nullptr);
    // Moving between rows and tabs keeps the focus where it is.
    mode_->follow(state);
    showSaveHint();
}

// Shows the entry panel of the current tab while something is being added or edited, and hides the
// other panels. While browsing all three are hidden, which leaves the room to the grids.
void TYUXQuickEntryForm::layoutPanels()
{
    const bool entering = bAdding || bEditing;
    for (Tab tab : {StaffTab, StockTab, PlantTab}) {
        panelOf(tab)->setVisible(entering && tab == currentTab());
        panelOf(tab)->setEnabled(entering && tab == currentTab());
    }
}

// Copies the selected row into the fields of its tab. showing_ is set meanwhile because filling
// the fields fires their change handlers: they still look up names, but updateValid() leaves
// bValidCode alone and activityChange() does not overwrite the description.
void TYUXQuickEntryForm::showCurrentRow()
{
    if (!bTablesOpen)
        return;
    showing_ = true;
    switch (currentTab()) {
    case StaffTab: showStaffRow(); break;
    case StockTab: showStockRow(); break;
    case PlantTab: showPlantRow(); break;
    }
    showing_ = false;
}

// The name and activity labels are not set here: setting the two codes runs empCodeChange() and
// activityChange(), which look them up. With no row selected the fields are reset instead, so
// nothing of a deleted row or an earlier card remains.
void TYUXQuickEntryForm::showStaffRow()
{
    if (StaffGrid->currentRow() < 0) {
        clearEntry(StaffTab);
        bTSBilled = false;
        return;
    }
    const auto v = [this](const char* f) { return StaffGrid->currentValue(QString::fromLatin1(f)); };
    EmpCodeEdit->setText(v("EMPCODE").toString().trimmed());
    ActivityEdit->setText(v("JOBCODE").toString().trimmed());
    StaffDateEdit->setDate(dateOf(v("ENTRYDATE")));
    UnitsEdit->setText(sys::Quantity::fromDouble(v("UNITS").toDouble()).text(2));
    StaffDescEdit->setText(v("DESCR").toString());
    const QString type = v("TTYPE").toString().trimmed();
    RateCombo->setCurrentIndex(type == QLatin1String("OT") ? 1 : type == QLatin1String("DT") ? 2 : 0);
    bTSBilled = v("BILLED").toInt() != 0;
    StaffBilledStatus->setText(bTSBilled ? QStringLiteral("Billed.") : QStringLiteral("Not billed."));
}

// Resets one tab's fields to the starting values for a new entry, dated today. The earlier value
// of showing_ is restored at the end rather than set to false, because showStaffRow() calls this
// while showCurrentRow() still has the flag set.
void TYUXQuickEntryForm::clearEntry(Tab tab)
{
    const bool wasShowing = showing_;
    showing_ = true;
    switch (tab) {
    case StaffTab:
        EmpCodeEdit->clear();
        ActivityEdit->clear();
        EmpNameLabel->clear();
        ActivityLabel->clear();
        StaffDateEdit->setDate(sys::today());
        UnitsEdit->setText(QStringLiteral("0.00"));
        RateCombo->setCurrentIndex(0);
        StaffDescEdit->clear();
        StaffBilledStatus->clear();
        break;
    case StockTab:
        MatCodeEdit->clear();
        MatDescLabel->clear();
        MatDateEdit->setDate(sys::today());
        RetailRadio->setChecked(true);
        for (ui::NumberBox* box : {UnitPriceEdit, QuantityEdit, DiscountEdit, MatChargeEdit, MarkupEdit})
            box->setText(QStringLiteral("00.00"));
        StockBilledStatus->clear();
        break;
    case PlantTab:
        PltCodeEdit->clear();
        PltDescLabel->clear();
        PltDescEdit->clear();
        PltActivityEdit->clear();
        PltActivityLabel->clear();
        PltDateEdit->setDate(sys::today());
        PltUnitsEdit->setText(QStringLiteral("00.00"));
        PltChargeEdit->setText(QStringLiteral("00.00"));
        PlantBilledStatus->clear();
        break;
    }
    showing_ = wasShowing;
}

// Looks up the staff code on each change of the text. The code counts as invalid from the start
// and becomes valid only on finding an active staff member of this company; a half-typed or
// inactive code therefore keeps Save disabled, and the label says why.
void TYUXQuickEntryForm::empCodeChange()
{
    const QString code = EmpCodeEdit->text().trimmed();
    empValid_ = false;
    if (code.isEmpty()) {
        EmpNameLabel->clear();
        updateValid();
        return;
    }
    if (!hasConnection())
        return;
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT EMPFULLNA, ACTIVE FROM TIMCODE WHERE COYCODE = :coy AND EMPCODE = :code"));
        q.bind(QStringLiteral("coy"), iCoyCode);
        q.bind(QStringLiteral("code"), code);
        q.open();
        if (q.eof()) {
            EmpNameLabel->setText(QStringLiteral("Not Found!"));
            EmpRec.EmpCode.clear();
        } else if (q.asInt(QStringLiteral("ACTIVE")) == 0) {
            EmpNameLabel->setText(q.asString(QStringLiteral("EMPFULLNA")) + QStringLiteral(" is inactive."));
        } else {
            EmpNameLabel->setText(q.asString(QStringLiteral("EMPFULLNA")));
            EmpRec.EmpCode = code;
            empValid_ = true;
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    updateValid();
}

void TYUXQuickEntryForm::activityChange()
{
    const QString code = ActivityEdit->text().trimmed();
    activityValid_ = false;
    if (code.isEmpty()) {
        ActivityLabel->clear();
        updateValid();
        return;
    }
    const ActivityLookup activity = lookUpActivity(&connection(), iCoyCode, code);
    activityValid_ = activity.found;
    ActivityLabel->setText(activity.label);
    // The activity's name is offered as the description for a new entry the user is typing. In an
    // edit the saved description stays, and loading or clearing fields does not trigger it.
    if (activityValid_ && bAdding && !showing_)
        fillDescription(StaffDescEdit, activity.name);
    updateValid();
}

// Combines the results of the separate code checks into bValidCode for the current tab. It is
// skipped while fields are being filled and while browsing, when nothing can be saved.
// AddBtnClick() and EditBtnClick() set the starting value themselves.
void TYUXQuickEntryForm::updateValid()
{
    if (showing_ || bBrowsing)
        return;
    switch (currentTab()) {
    case StaffTab: bValidCode = empValid_ && activityValid_; break;
    case StockTab: bValidCode = matValid_; break;
    case PlantTab: bValidCode = pltValid_ && pltActivityValid_; break;
    }
    mode_->refresh();
    showSaveHint();
}

// Names the codes still lacking for the current tab. With both staff codes missing it reads "To
// save, enter a staff member and an activity."; once the staff member is found it asks for an
// activity alone. While browsing, or with valid codes, the label is empty.
void TYUXQuickEntryForm::showSaveHint()
{
    QStringList missing;
    if (!bBrowsing && !bValidCode) {
        switch (currentTab()) {
        case StaffTab:
            if (!empValid_)
                missing << QStringLiteral("a staff member");
            if (!activityValid_)
                missing << QStringLiteral("an activity");
            break;
        case StockTab: missing << QStringLiteral("a stock item"); break;
        case PlantTab:
            if (!pltValid_)
                missing << QStringLiteral("a plant item");
            if (!pltActivityValid_)
                missing << QStringLiteral("an activity");
            break;
        }
    }
    // "Save F4" stays grey until the entry names what it charges: the screen says what that is.
    SaveHintLabel->setText(missing.isEmpty() ? QString()
                                             : QStringLiteral("To save, enter ") + missing.join(QStringLiteral(" and ")) + u'.');
}

void TYUXQuickEntryForm::AddBtnClick()
{
    if (!bBrowsing || !cardFound_ || bCustClosed || bCardClosed)
        return;
    // The mode is switched first because layoutPanels() and setButtons() read it. The validity
    // flags are cleared by hand since clearEntry() runs with showing_ set, and updateValid() does
    // nothing during that time.
    bBrowsing = false;
    bAdding = true;
    bValidCode = false;
    empValid_ = activityValid_ = matValid_ = pltValid_ = pltActivityValid_ = false;
    layoutPanels();
    clearEntry(currentTab());
    setButtons();
    switch (currentTab()) {
    case StaffTab: EmpCodeEdit->setFocus(); break;
    case StockTab: MatCodeEdit->setFocus(); break;
    case PlantTab: PltCodeEdit->setFocus(); break;
    }
}

void TYUXQuickEntryForm::EditBtnClick()
{
    if (!bBrowsing)
        return;
    if (currentRow() < 0) {
        ui::refuse(QStringLiteral("Nothing to edit.  Click 'Add' instead."));
        return;
    }
    if (currentRowBilled() || bCustClosed || bCardClosed)
        return;
    bBrowsing = false;
    bEditing = true;
    // The row's codes were valid when it was saved.
    bValidCode = true;
    // Retyping one code re-checks that code alone, so the flag of the other must already be true.
    // Otherwise changing just the activity would leave the staff member marked as missing and Save
    // disabled.
    empValid_ = activityValid_ = matValid_ = pltValid_ = pltActivityValid_ = true;
    // The saved quantity is noted before the user can change the field, so that the amount the row
    // held before the edit is still known afterwards.
    if (currentTab() == StockTab)
        dOldItemCnt = StockGrid->currentValue(QStringLiteral("MATUNITS")).toDouble();
    if (currentTab() == PlantTab)
        PltActivityLabel->clear();
    layoutPanels();
    setButtons();
}

// Saves the entry of the current tab and returns to browsing with the saved row selected. When the
// save is refused or fails, the mode is left as it was, so the panel stays open with what was
// typed and the user can correct it and try again.
void TYUXQuickEntryForm::SaveBtnClick()
{
    if (bBrowsing)
        return;
    // Keeps showCurrentRow() from acting until the save and the reload are done. Row changes in
    // the grid would otherwise copy a ledger row over the fields.
    bTablesOpen = false;
    bool saved = false;
    switch (currentTab()) {
    case StaffTab: saved = saveStaff(); break;
    case StockTab: saved = saveStock(); break;
    case PlantTab: saved = savePlant(); break;
    }
    if (!saved) {
        bTablesOpen = true;
        ui::showError(QStringLiteral("Save did not succeed.  Try again."));
        return;
    }
    const bool added = bAdding;
    bBrowsing = true;
    bAdding = bEditing = false;
    ui::DataGrid* grid = gridOf(currentTab());
    // Noted before openLedgers(), which selects the first row again. A new entry is the last row:
    // a grid of 4 rows grows to 5 and row 4 is selected. After an edit of row 2, row 2 is selected
    // again.
    const int row = grid->currentRow();
    openLedgers();
    if (!grid->isEmpty())
        grid->setCurrentRow(added ? grid->rowCount() - 1 : std::clamp(row, 0, grid->rowCount() - 1));
    // Set before showCurrentRow(), which would otherwise return at once and leave the typed values
    // in the fields instead of the stored ones.
    bTablesOpen = true;
    showCurrentRow();
    layoutPanels();
    refreshTotals();
    setButtons();
    grid->setFocus();  // never on to "Delete", which asks no question
}

// Checks the fields, posts the entry and turns the outcome into a message. Each false return makes
// SaveBtnClick() add its own general message and keep the entry open, so this method reports just
// the specific cause, where there is one to give.
bool TYUXQuickEntryForm::saveStaff()
{
    if (!bValidCode) {
        ui::refuse(QStringLiteral("Must enter a valid Job code!"));
        return false;
    }
    // An empty field, text that is no quantity and a quantity of zero are refused alike, before
    // the database is used.
    const std::optional<sys::Quantity> units = UnitsEdit->quantity();
    if (UnitsEdit->text().trimmed().isEmpty() || !units || units->isZero()) {
        ui::refuse(QStringLiteral("Must enter chargeable units!"));
        return false;
    }
    static const QStringList types{QStringLiteral("NT"), QStringLiteral("OT"), QStringLiteral("DT")};
    LabourEntry entry;
    entry.empCode = EmpCodeEdit->text();
    entry.jobCode = ActivityEdit->text();
    // The index follows the order of RateCombo: 0 gives NT, 1 gives OT and 2 gives DT. Should no
    // item be selected, the index is -1 and value() falls back to normal time.
    entry.timeType = types.value(RateCombo->currentIndex(), types.first());
    entry.entryDate = StaffDateEdit->date();
    entry.units = *units;
    entry.descr = StaffDescEdit->text();
    try {
        // An edit passes the id of the selected row; a new entry passes 0. The rates and amounts
        // come back in the result rather than from the form, so they are copied to EmpRec once the
        // entry has been accepted.
        const LabourCharge charge = postLabourEntry(connection(), card_, entry, bEditing ? currentEntryId() : 0);
        switch (charge.status) {
        case LabourCharge::Status::Accepted:
            EmpRec.EmpCode = entry.empCode.trimmed();
            EmpRec.ChargeRate = charge.chargeRate;
            EmpRec.CostRate = charge.costRate;
            EmpRec.ChargeAmount = charge.chargeAmount;
            EmpRec.CostAmount = charge.costAmount;
            return true;
        case LabourCharge::Status::BeforeFirstRate:
            ui::refuse(QStringLiteral("Entry date is earlier than startdate!"));
            return false;
        case LabourCharge::Status::NoRate:
            ui::beep();
            if (!charge.message.isEmpty())
                ui::showError(charge.message);
            return false;
        case LabourCharge::Status::NotPositive:
            return false;
        }
    } catch (const db::Error&) {
        return false;  // nothing was written: the form says the save did not succeed
    }
    return false;
}

// Drops the entry by reading the selected row back into the fields; nothing was written before
// Save, so the database needs no undoing. The flags change first, since layoutPanels() hides the
// panel according to them.
void TYUXQuickEntryForm::CancelBtnClick()
{
    if (bBrowsing)
        return;
    bBrowsing = true;
    bAdding = bEditing = false;
    showCurrentRow();
    layoutPanels();
    setButtons();
    gridOf(currentTab())->setFocus();  // never on to "Delete"
}

// Deletes the selected row at once, without asking. Billed rows are refused, because their amounts
// have already been counted as billed. The tab decides both the message shown and the routine
// used.
void TYUXQuickEntryForm::DeleteBtnClick()
{
    if (!bBrowsing || !hasConnection())
        return;
    const Tab tab = currentTab();
    ui::DataGrid* grid = gridOf(tab);
    const int row = grid->currentRow();
    if (row < 0) {
        if (tab == StaffTab) {
            ui::refuse(QStringLiteral("No entries to delete."));
        } else if (tab == PlantTab) {
            ui::showWarning(QStringLiteral("Nothing to delete."));
        }
        return;
    }
    if (currentRowBilled()) {
        if (tab == PlantTab)
            ui::showWarning(QStringLiteral("Cannot delete a billed entry."));
        return;
    }
    try {
        // Stock entries have a delete routine of their own, and a failure there is reported with
        // its own text instead of the database message.
        if (tab == StockTab)
            deleteMaterialsEntry(connection(), iCoyCode, currentEntryId());
        else
            deleteLedgerEntry(connection(), tab == StaffTab ? Ledger::Labour : Ledger::Plant, currentEntryId());
    } catch (const db::Error& e) {
        ui::showFailure(tab == StockTab ? kStockNotRestored : e.message());
    }
    // The reload also runs after a failed delete, so the grid and totals show what the database
    // really holds.
    openLedgers();
    // Selects the row that moved up into the gap, or the new last row. Deleting row 1 of 5 selects
    // row 1 again; deleting row 4, the last, selects row 3. An empty grid is skipped, as the
    // result would be -1.
    if (!grid->isEmpty())
        grid->setCurrentRow(std::min(row, grid->rowCount() - 1));
    showCurrentRow();
    refreshTotals();
    setButtons();
}

// Does nothing while an entry is open: it must be saved or cancelled first, so typed charges are
// not lost by leaving.
void TYUXQuickEntryForm::ExitBtnClick()
{
    if (bBrowsing)
        done(QDialog::Accepted);
}

// Opens the report for the card on show, identified by the customer's link key and the job number.
// The company goes along in the screen context.
void TYUXQuickEntryForm::WIPBtnClick()
{
    if (!cardFound_)
        return;
    ui::ScreenContext report(this, iCoyCode);
    report.details = ClientJobCard{company::linkKey(card_.cliCode, iCoyCode), card_.jobNo};
    ui::openScreen(QStringLiteral("Job WIP report"), report);
}

void TYUXQuickEntryForm::BillBtnClick()
{
    if (!cardFound_ || !hasConnection())
        return;
    // The totals are read again first, because the decision below and the amount handed to the
    // billing screen must match the ledgers at this moment. With 120.00 of labour and 30.00 of
    // materials unbilled and no plant, 150.00 is passed on.
    refreshTotals();
    if (totals_.chargeable().isZero()) {
        ui::Dialogs::instance().message(ui::MessageKind::Warning, QStringLiteral("Nothing to bill!"), ui::Buttons::Cancel);
        return;
    }
    // Turned off while the billing screen is open, so that activating this form in the meantime
    // does not refill the fields from rows that billing may be changing.
    bTablesOpen = false;
    ui::ScreenContext billing(this, iCoyCode);
    billing.caption = QStringLiteral("Billing job card : ") + card_.jobNo + QStringLiteral(" ") + cardDesc_;
    billing.details = CardBilling{{company::linkKey(card_.cliCode, iCoyCode), card_.jobNo}, totals_.chargeable()};
    ui::openScreen(QStringLiteral("Bill job card"), billing);
    bTablesOpen = true;
    // Reloads the card even though its number is unchanged: rows may now be marked billed, which
    // changes the totals and decides whether Edit and Delete are allowed.
    CardEditChange();
}

// On a closed customer's card the Add button is disabled, so F2 would have no visible effect; here
// it gives the reason instead. This applies while browsing. Other keys, and F2 in other states,
// are passed on to pressFunctionKey().
bool TYUXQuickEntryForm::FormKeyDown(int key)
{
    if (key == Qt::Key_F2 && bBrowsing && bCustClosed) {
        ui::refuse(QStringLiteral("This customer is closed. No further jobs can be created."));
        return true;
    }
    return pressFunctionKey(key);
}

void TYUXQuickEntryForm::keyPressEvent(QKeyEvent* event)
{
    // F2 on a closed customer's card says why nothing is added; every other key goes to its button.
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F2) {
        FormKeyDown(event->key());
        // Accepting the event and returning keeps F2 from being handled a second time by the base
        // class. F2 together with Shift, Ctrl or Alt is not caught here and goes on to the base
        // class.
        event->accept();
        return;
    }
    ui::Form::keyPressEvent(event);
}

void TYUXQuickEntryForm::CardPickBtnClick()
{
    TListJobsForm list(this);
    list.iCoyCode = iCoyCode;
    list.sClientCoy.clear();
    // Setting the text is enough to load the chosen card, since CardEditChange() follows from it.
    // Picking the card already shown changes no text and so reloads nothing.
    if (ui::showModal(list) == QDialog::Accepted && !list.sCliJobNo.isEmpty())
        CardEdit->setText(list.sCliJobNo);
}

// The list can also be opened while browsing, to look staff up, but its Select button is then
// disabled. The choice is taken from bSelected, not from the dialog's result, and is used only
// during an entry; setting the code then runs empCodeChange(), which checks it like a typed one.
void TYUXQuickEntryForm::EmpPickBtnClick()
{
    TEmpListForm list(this);
    list.iCoyCode = iCoyCode;
    list.SelectButton->setEnabled(!bBrowsing);
    ui::showModal(list);
    if (list.bSelected && !bBrowsing)
        EmpCodeEdit->setText(list.CodeHolder);
}

// Works like the staff pick, except that the dialog's result tells whether an activity was chosen.
// The code set here is checked by activityChange(), which may also fill in the description of a
// new entry.
void TYUXQuickEntryForm::ActivityPickBtnClick()
{
    TJobListForm list(this);
    list.iCoyCode = iCoyCode;
    list.SelectButton->setEnabled(!bBrowsing);
    if (ui::showModal(list) == QDialog::Accepted && !bBrowsing)
        ActivityEdit->setText(list.CodeHolder);
}

} // namespace jobs
