// The timesheet ledger screen.
#include "jobs/TSDirectForm.h"

#include <algorithm>

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "company/LinkKeys.h"
#include "jobs/EmpListForm.h"
#include "jobs/JobListForm.h"
#include "jobs/ListJobsForm.h"
#include "jobs/OverheadListForm.h"
#include "jobs/QuickEntryPosting.h"
#include "jobs/QuickEntryWidgets.h"
#include "jobs/TSLedgerAuditForm.h"
#include "jobs/TSLedgerRptForm.h"
#include "jobs/WipLedgers.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/KeysetList.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/WriteFailure.h"

namespace jobs {


namespace {

// Shows one staff member's timesheet entries in a grid and adds, changes and deletes them as job
// or overhead entries. The staff code drives the screen: EmpCodeEditChange checks it, reads the
// ledger and refreshes the fields and totals. An entry runs from a button handler through
// startEntry, the code lookups and priceEntry to SaveBtnClick. The flags bBrowsing, bAppending and
// bEditing hold the mode, and setButtons turns them into the state that the button rules see.
// Fields are filled from a row while bBrowsing is true, so that filling them does not start
// pricing.
const QColor BilledColour(255, 0, 0);
const QColor MoneyGreen(192, 220, 192);
const QColor SkyBlue(166, 202, 240);

// Billed rows white on red; in other rows the amounts on sky blue and the rest on money green.
class LedgerRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The background colour doubles as the billed flag. BilledColour must therefore stay the
        // colour that the grid's row rule returns for billed rows, and must differ from
        // MoneyGreen.
        const bool billed = index.data(Qt::BackgroundRole).value<QColor>() == BilledColour;
        if (billed) {
            option->palette.setColor(QPalette::Text, Qt::white);
            option->palette.setColor(QPalette::Highlight, BilledColour);
            option->palette.setColor(QPalette::HighlightedText, Qt::white);
            return;
        }
        // Columns count from 0, so JOBNO is 0, UNITS is 6, and 7 and 8 are CHARAMT and COSTAMT. A
        // column added or moved in setColumns means this number has to be checked.
        if (index.column() >= 7)
            option->backgroundBrush = SkyBlue;
        option->palette.setColor(QPalette::Text, Qt::black);
        option->palette.setColor(QPalette::Highlight, ui::SelectedRowColour);
        option->palette.setColor(QPalette::HighlightedText, Qt::white);
    }
};

// Fifteen significant digits without trailing zeros: 40.0 gives "40" and 7.5 gives "7.5". The
// limit also hides binary rounding, so a sum of 0.1 and 0.2 shows as 0.3.
QString general(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

TTSDirectForm::TTSDirectForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("TSDirectForm"))
{
    setBackgroundColour(ui::HubColour);
    setHelpContext(890);
    setCloseWarning(QStringLiteral("Complete edits, or Cancel!"));
    resize(1000, 680);

    UnitsInfoLabel = new QLabel(this);
    UnitsInfoLabel->setStyleSheet(QStringLiteral("color: red;"));
    TotalUnitsLabel = new QLabel(QStringLiteral("0"), this);
    TodayUnitsLabel = new QLabel(QStringLiteral("0"), this);
    auto* billedLegend = new QLabel(QStringLiteral("Billed entry"), this);
    billedLegend->setStyleSheet(QStringLiteral("color: red;"));

    EmployeeGroup = new QGroupBox(QStringLiteral("  Active staff member   "), this);
    EmpCodeEdit = new ui::CodeBox(EmployeeGroup);
    ui::fitToColumn(EmpCodeEdit, QStringLiteral("TIMCODE"), QStringLiteral("EMPCODE"));
    EmpPickBtn = new QPushButton(QStringLiteral("..."), EmployeeGroup);
    EmpPickBtn->setToolTip(QStringLiteral("Select/view employee codes"));
    EmpNameLabel = new QLabel(EmployeeGroup);
    auto* empLayout = new QHBoxLayout(EmployeeGroup);
    empLayout->addWidget(new QLabel(QStringLiteral("Code :"), EmployeeGroup));
    empLayout->addWidget(EmpCodeEdit);
    empLayout->addWidget(EmpPickBtn);
    empLayout->addWidget(EmpNameLabel, 1);
    empLayout->addWidget(new ui::RecordNavigator(EmployeeGroup, [this](int s) { moveEmployee(s); }));
    // textChanged is emitted for setText as well as for typing, so the pick list, the navigator
    // and FormActivate load a staff member just by setting the code.
    connect(EmpCodeEdit, &QLineEdit::textChanged, this, [this] { EmpCodeEditChange(); });
    connect(EmpPickBtn, &QPushButton::clicked, this, [this] { EmpPickBtnClick(); });

    LedgerGrid = new ui::DataGrid(this);
    LedgerGrid->setItemDelegate(new LedgerRowDelegate(LedgerGrid));
    LedgerGrid->setColumns({
        // Each column at least as wide as its bold title.
        {QStringLiteral("JOBNO"), QStringLiteral("Job card/Overhead"), 135},
        {QStringLiteral("JOBDESCR"), QStringLiteral("Description"), 180, 90},
        {QStringLiteral("JOBCODE"), QStringLiteral("Activity Code"), 105},
        {QStringLiteral("ACTDESC"), QStringLiteral("Description"), 140},
        {QStringLiteral("OHDESC"), QStringLiteral("Overhead Description"), 160},
        {QStringLiteral("ENTRYDATE"), QStringLiteral("Date"), 80},
        {QStringLiteral("UNITS"), QStringLiteral("Units"), 60, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
        {QStringLiteral("CHARAMT"), QStringLiteral("Charge Amount"), 115, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
        {QStringLiteral("COSTAMT"), QStringLiteral("Cost Amount"), 100, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
    });
    LedgerGrid->setRowColour([](const QVariantMap& row) -> std::optional<QColor> {
        return row.value(QStringLiteral("BILLED")).toInt() != 0 ? BilledColour : MoneyGreen;
    });
    // While an entry is open the same fields hold the user's input, so a row change must not
    // refill them.
    LedgerGrid->setRowChanged([this](int) {
        if (bBrowsing)
            showRow();
    });

    EntryGroup = new QGroupBox(this);
    CodeTitle = new QLabel(QStringLiteral("Job card:"), EntryGroup);
    CodeEdit = new ui::CodeBox(EntryGroup);
    // Wide enough for a whole job number or a 13-digit bar code.
    CodeEdit->setMaxLength(25);
    CodePickBtn = new QPushButton(QStringLiteral("..."), EntryGroup);
    CodeLabel = new QLabel(EntryGroup);
    ActivityTitle = new QLabel(QStringLiteral("Activity :"), EntryGroup);
    ActivityEdit = new ui::CodeBox(EntryGroup);
    ui::fitToColumn(ActivityEdit, QStringLiteral("JOBCODE"), QStringLiteral("JOBCODE"));
    ActivityPickBtn = new QPushButton(QStringLiteral("..."), EntryGroup);
    ActivityLabel = new QLabel(EntryGroup);
    EntryDatePicker = ui::longDateEdit(EntryGroup);
    UnitsEdit = new ui::NumberBox(EntryGroup);
    RateCombo = new QComboBox(EntryGroup);
    RateCombo->addItems({QStringLiteral("Normal time"), QStringLiteral("Over time"), QStringLiteral("Double time")});
    DescMemo = new QPlainTextEdit(EntryGroup);
    DescMemo->setMaximumHeight(60);
    BilledLabel = new QLabel(EntryGroup);
    ChargeLabel = new QLabel(QStringLiteral("0.00"), EntryGroup);
    CostLabel = new QLabel(QStringLiteral("0.00"), EntryGroup);
    SaveBtn = new QPushButton(QStringLiteral("Save F4"), EntryGroup);
    CancelBtn = new QPushButton(QStringLiteral("Cancel F5"), EntryGroup);
    auto* eg = new QGridLayout(EntryGroup);
    eg->addWidget(CodeTitle, 0, 0);
    eg->addWidget(CodeEdit, 0, 1);
    eg->addWidget(CodePickBtn, 0, 2);
    eg->addWidget(CodeLabel, 0, 3, 1, 3);
    eg->addWidget(ActivityTitle, 1, 0);
    eg->addWidget(ActivityEdit, 1, 1);
    eg->addWidget(ActivityPickBtn, 1, 2);
    eg->addWidget(ActivityLabel, 1, 3, 1, 3);
    eg->addWidget(new QLabel(QStringLiteral("Date :"), EntryGroup), 2, 0);
    eg->addWidget(EntryDatePicker, 2, 1);
    eg->addWidget(new QLabel(QStringLiteral("Units  :"), EntryGroup), 2, 3);
    eg->addWidget(UnitsEdit, 2, 4);
    eg->addWidget(new QLabel(QStringLiteral("Rate :"), EntryGroup), 3, 0);
    eg->addWidget(RateCombo, 3, 1);
    eg->addWidget(BilledLabel, 3, 3);
    eg->addWidget(new QLabel(QStringLiteral("Activity description"), EntryGroup), 4, 0);
    eg->addWidget(DescMemo, 4, 1, 1, 5);
    eg->addWidget(new QLabel(QStringLiteral("Charge amount : "), EntryGroup), 5, 0);
    eg->addWidget(ChargeLabel, 5, 1);
    eg->addWidget(new QLabel(QStringLiteral("Cost amount :"), EntryGroup), 5, 3);
    eg->addWidget(CostLabel, 5, 4);
    eg->addWidget(SaveBtn, 6, 4);
    eg->addWidget(CancelBtn, 6, 5);
    EntryGroup->hide();

    JobBtn = new QPushButton(QStringLiteral("For job F2"), this);
    JobBtn->setToolTip(QStringLiteral("Add job entry for employee/vehicle currently active."));
    OverheadBtn = new QPushButton(QStringLiteral("Overhead F7"), this);
    OverheadBtn->setToolTip(QStringLiteral("Add overhenad entry for active employee."));
    EditBtn = new QPushButton(QStringLiteral("Edit F3"), this);
    DeleteBtn = new QPushButton(QStringLiteral("Delete F6"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    TimesheetBtn = new QPushButton(QStringLiteral("Timesheet"), this);
    AuditBtn = new QPushButton(QStringLiteral("Audit "), this);
    using State = ui::RecordMode::State;
    // Entries are added and changed only for a valid, active staff member.
    const auto browsingValid = [this](State s) { return s == ui::RecordMode::Browse && bValidEntry; };
    // The rules capture `this` and read bValidEntry, bValidClient and bCanChange at the time they
    // are evaluated. That is why handlers that change these flags go on to call setButtons.
    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButton(ui::RecordMode::AddAction, JobBtn, browsingValid);
    mode_->setButton(ui::RecordMode::EditAction, EditBtn,
                     [this, browsingValid](State s) { return browsingValid(s) && bCanChange; });
    // Save waits only for a valid job card or overhead code. The activity, the units and the rate
    // are checked in SaveBtnClick, which can tell the user what is wanting.
    mode_->setButton(ui::RecordMode::SaveAction, SaveBtn,
                     [this](State s) { return s != ui::RecordMode::Browse && bValidClient; });
    mode_->setButton(ui::RecordMode::CancelAction, CancelBtn);
    mode_->setButton(ui::RecordMode::DeleteAction, DeleteBtn, browsingValid);
    mode_->setButton(ui::RecordMode::ExitAction, ExitBtn);
    for (QWidget* w : std::initializer_list<QWidget*>{OverheadBtn, TimesheetBtn, AuditBtn})
        mode_->setRule(w, browsingValid);
    // Overhead is not one of the RecordMode actions: both new-entry buttons lead to the Add state,
    // but only JobBtn is its AddAction. OverheadBtn therefore gets its rule and its key
    // separately.
    setFunctionKeyButton(Qt::Key_F7, OverheadBtn);
    mode_->setBrowseWidgets({EmployeeGroup, LedgerGrid});
    mode_->addEntryWidget(EntryGroup);
    mode_->setFocusTargets(LedgerGrid, CodeEdit);
    // startEntry and endEntry do not show or hide the panel themselves; its visibility follows the
    // state that setButtons hands to the mode.
    mode_->setChanged([this](State s) { EntryGroup->setVisible(s != ui::RecordMode::Browse); });

    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { CodeEditChange(); });
    // By the time editing is finished, textChanged has already looked the code up, so CodeLabel
    // holds the overhead's description. It is copied only for a new overhead entry with a code
    // that was found; an edited entry keeps its stored text.
    connect(CodeEdit, &QLineEdit::editingFinished, this, [this] {
        if (bAppending && bOverheadEntry && !CodeEdit->text().trimmed().isEmpty() && bValidClient)
            DescMemo->setPlainText(CodeLabel->text());
    });
    connect(ActivityEdit, &QLineEdit::textChanged, this, [this] { ActivityEditChange(); });
    connect(ActivityEdit, &QLineEdit::editingFinished, this, [this] {
        if (bAppending && !ActivityEdit->text().trimmed().isEmpty())
            DescMemo->setPlainText(ActivityLabel->text());
    });
    connect(UnitsEdit, &QLineEdit::textChanged, this, [this] { UnitsEditChange(); });
    // The rate depends on the date and the time type as well as on the units, so a change to any
    // of the three prices the entry again.
    connect(EntryDatePicker, &QDateEdit::dateChanged, this, [this] { UnitsEditChange(); });
    connect(RateCombo, &QComboBox::currentIndexChanged, this, [this] { UnitsEditChange(); });
    connect(JobBtn, &QPushButton::clicked, this, [this] { JobBtnClick(); });
    connect(OverheadBtn, &QPushButton::clicked, this, [this] { OverheadBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(TimesheetBtn, &QPushButton::clicked, this, [this] { TimesheetBtnClick(); });
    connect(AuditBtn, &QPushButton::clicked, this, [this] { AuditBtnClick(); });
    connect(CodePickBtn, &QPushButton::clicked, this, [this] { CodePickBtnClick(); });
    connect(ActivityPickBtn, &QPushButton::clicked, this, [this] { ActivityPickBtnClick(); });

    ModePanel = new QLabel(this);
    DatePanel = new QLabel(this);
    auto* totals = new QHBoxLayout;
    totals->addWidget(UnitsInfoLabel, 1);
    totals->addWidget(new QLabel(QStringLiteral("Total Units"), this));
    totals->addWidget(TotalUnitsLabel);
    totals->addWidget(new QLabel(QStringLiteral("Today's Total"), this));
    totals->addWidget(TodayUnitsLabel);
    totals->addWidget(billedLegend);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {JobBtn, OverheadBtn, EditBtn, DeleteBtn, TimesheetBtn, AuditBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto* status = new QHBoxLayout;
    status->addWidget(ModePanel, 1);
    status->addWidget(DatePanel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(totals);
    layout->addWidget(EmployeeGroup);
    layout->addWidget(LedgerGrid, 1);
    layout->addWidget(EntryGroup);
    layout->addLayout(buttons);
    layout->addLayout(status);
}

// Defined here, where db::KeysetList and ui::RecordMode are complete types, so the owned objects
// can be deleted.
TTSDirectForm::~TTSDirectForm() = default;

// Reads the company and the staff codes, builds the ledger list and shows the first staff member.
// The ledger query fetches names by subqueries with LIMIT 1 instead of joins, so an entry whose
// card, activity or overhead code is absent or repeated still gives exactly one row.
void TTSDirectForm::FormActivate()
{
    // Setup is done once until FormClose. While browsing, bTablesOpen turns a repeated activation
    // away; during an entry, when startEntry has cleared that flag, bBrowsing does. Otherwise a
    // second activation would jump back to the first staff member and drop the open entry.
    if (bTablesOpen || !bBrowsing)
        return;
    try {
        const company::CompanySettings company = company::companySettings(connection(), iCoyCode);
        setWindowTitle(QStringLiteral("Maintaining labour unit timesheets for :  ") + company.name);
        UnitsInfoLabel->setText(quick_entry::unitsText(company.minutesPerChargeUnit));
        db::Query staff(connection());
        staff.setSql(QStringLiteral("SELECT EMPCODE FROM TIMCODE WHERE COYCODE = :iCoyCode ORDER BY EMPCODE"));
        staff.bind(QStringLiteral("iCoyCode"), iCoyCode);
        staff.open();
        // Codes are trimmed so that moveEmployee can find the trimmed code from the box in this
        // list.
        employees_.clear();
        for (staff.first(); !staff.eof(); staff.next())
            employees_ << staff.value(QStringLiteral("EMPCODE")).toString().trimmed();
        // The staff member's entries by date, read a window at a time: showing them again at the
        // entry kept is a seek, however long the ledger.
        ledger_ = std::make_unique<db::KeysetList>(
            connection(),
            QStringLiteral(
                "SELECT T.*, "
                "CASE WHEN TRIM(COALESCE(T.JOBCODE, '')) <> '' THEN (SELECT J.DESC FROM CLIJOBS J WHERE J.COYCODE = T.COYCODE "
                "AND J.JOBNO = T.JOBNO LIMIT 1) ELSE 'Overhead' END AS JOBDESCR, "
                "(SELECT A.JOBDESC FROM JOBCODE A WHERE A.COYCODE = T.COYCODE AND A.JOBCODE = T.JOBCODE LIMIT 1) AS ACTDESC, "
                "CASE WHEN TRIM(COALESCE(T.CLICODE, '')) = '' THEN (SELECT O.OHDESC FROM OHCODE O WHERE O.COYCODE = T.COYCODE "
                "AND O.OHCODE = T.JOBNO LIMIT 1) ELSE '' END AS OHDESC "
                "FROM TSLEDGER T"),
            QStringLiteral("T.EMPCOY = :sEmpCoy"), QStringLiteral("T.ENTRYDATE"), db::identity(QStringLiteral("T")), false);
        // Set only after everything has been read and built. A failure before this point leaves
        // the flag false and closes the form.
        bTablesOpen = true;
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, TablesNotOpenedText);
        close();
        return;
    }
    bBrowsing = true;
    DatePanel->setText(sys::today().toString(QStringLiteral("dd MMMM yyyy")));
    ModePanel->setText(QStringLiteral("Browsing timesheet"));
    EntryGroup->hide();
    EmpCodeEdit->setText(employees_.isEmpty() ? QString() : employees_.first());
    // Called directly because setText emits nothing when the box already holds the first code, as
    // can happen when the form is opened again. When the text did change, the handler runs twice
    // with the same result. With no staff at all, the code is empty and only the buttons are set.
    EmpCodeEditChange();
}

void TTSDirectForm::FormClose()
{
    // The order matters: the grid reads through a plain pointer to the ledger list, and the list
    // was built on the connection. Each is let go before the thing it depends on.
    LedgerGrid->clearSource();
    ledger_.reset();
    closeConnection();
    bTablesOpen = false;
}

QString TTSDirectForm::employeeCode() const
{
    return EmpCodeEdit->text().trimmed().toUpper();
}

// Returns the label as it stands, which for an unknown or inactive code is a message and not a
// name. The Timesheet button, whose handler uses it, is enabled only for a valid staff member.
QString TTSDirectForm::employeeName() const
{
    return EmpNameLabel->text();
}

// Runs on each change of the text, so half-typed codes are looked up too. Until the code matches
// an active staff member, the ledger is read with an empty key and both totals show 0.
void TTSDirectForm::EmpCodeEditChange()
{
    const QString code = employeeCode();
    if (code.isEmpty() || !hasConnection()) {
        setButtons();
        return;
    }
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT EMPFULLNA, ACTIVE FROM TIMCODE WHERE COYCODE = :iCoyCode AND EMPCODE = :sEmpCode"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.bind(QStringLiteral("sEmpCode"), code);
        q.open();
        bValidEntry = false;
        if (q.isEmpty()) {
            EmpNameLabel->setText(QStringLiteral("Could not find employee code."));
        } else if (q.value(QStringLiteral("ACTIVE")).toInt() == 0) {
            EmpNameLabel->setText(q.value(QStringLiteral("EMPFULLNA")).toString().trimmed()
                                  + QStringLiteral(" is inactive."));
        } else {
            EmpNameLabel->setText(q.value(QStringLiteral("EMPFULLNA")).toString().trimmed());
            bValidEntry = true;
        }
        // empCode_ names the staff member whose ledger is shown, and is empty for an unknown or
        // inactive code. readLedger and countTotals build their key from it and not from the box.
        empCode_ = bValidEntry ? code : QString();
        readLedger();
        if (bValidEntry) {
            showRow();
            countTotals();
        } else {
            TotalUnitsLabel->setText(QStringLiteral("0"));
            TodayUnitsLabel->setText(QStringLiteral("0"));
        }
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, TimesheetNotReadText);
    }
    setButtons();
}

// The grid is detached first because it reads from the same list that is about to get a new key. A
// keepId of 0 starts at the top; after a save, the entry's own id is passed so that the user stays
// on it.
void TTSDirectForm::readLedger(qint64 keepId)
{
    LedgerGrid->clearSource();
    ledger_->bind(QStringLiteral("sEmpCoy"), empCode_.isEmpty() ? QString()
                                                                : company::linkKey(empCode_, iCoyCode));
    // At the entry kept when it is still there, the first one otherwise.
    LedgerGrid->setSource(ledger_.get(), keepId == 0 ? QVariantList() : ledger_->findRecordId(keepId));
}

void TTSDirectForm::countTotals()
{
    // Added up where the entries are, not by reading every one of them.
    db::Query q(connection());
    // One statement gives both sums over the whole ledger, however few rows the grid holds. With 2
    // and 1.5 units today and 4 yesterday, ALLUNITS is 7.5 and TODAYUNITS is 3.5. COALESCE is
    // needed because SUM over no rows is NULL.
    q.setSql(QStringLiteral("SELECT COALESCE(SUM(UNITS), 0) AS ALLUNITS, "
                            "COALESCE(SUM(CASE WHEN ENTRYDATE = :dToday THEN UNITS ELSE 0 END), 0) AS TODAYUNITS "
                            "FROM TSLEDGER WHERE EMPCOY = :sEmpCoy"));
    q.bind(QStringLiteral("dToday"), sys::today());
    q.bind(QStringLiteral("sEmpCoy"), empCode_.isEmpty() ? QString() : company::linkKey(empCode_, iCoyCode));
    q.open();
    TotalUnitsLabel->setText(general(q.value(QStringLiteral("ALLUNITS")).toDouble()));
    TodayUnitsLabel->setText(general(q.value(QStringLiteral("TODAYUNITS")).toDouble()));
}

void TTSDirectForm::showRow()
{
    if (LedgerGrid->isEmpty() || LedgerGrid->currentRow() < 0) {
        CodeLabel->clear();
        return;
    }
    const auto v = [this](const char* field) { return LedgerGrid->currentValue(QString::fromLatin1(field)); };
    // The client code decides the kind of entry: SaveBtnClick stores overhead time with an empty
    // one.
    const bool job = !v("CLICODE").toString().trimmed().isEmpty();
    // Both flags must be set before CodeEdit is filled below, because that starts CodeEditChange,
    // which uses bClientEntry to choose between job cards and overheads.
    bClientEntry = job;
    bOverheadEntry = !job;
    if (job) {
        ActivityEdit->setText(v("JOBCODE").toString().trimmed());
        CodeTitle->setText(QStringLiteral("Job card: "));
        BilledLabel->setText(v("BILLED").toInt() != 0 ? QStringLiteral("Billed") : QStringLiteral("Not billed"));
    } else {
        ActivityEdit->clear();
        CodeTitle->setText(QStringLiteral("Overhead :"));
        BilledLabel->clear();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ActivityTitle, ActivityEdit, ActivityPickBtn, ActivityLabel})
        w->setVisible(job);
    // CodeLabel is filled by CodeEditChange, which this call starts only when the text differs.
    // Between two rows of the same job nothing is emitted and the label simply stays.
    CodeEdit->setText(v("JOBNO").toString().trimmed());
    EntryDatePicker->setDate(quick_entry::dateOf(v("ENTRYDATE")));
    UnitsEdit->setText(sys::Quantity::fromDouble(v("UNITS").toDouble()).text(2));
    DescMemo->setPlainText(v("DESCR").toString());
    const QString type = v("TTYPE").toString().trimmed();
    // A type other than OT or DT, blank included, shows as Normal time. The indexes match the
    // order of the items in RateCombo and of the table in timeType.
    RateCombo->setCurrentIndex(type == QLatin1String("OT") ? 1 : type == QLatin1String("DT") ? 2 : 0);
    // These are the amounts stored with the row. Setting the date, units and rate above starts
    // UnitsEditChange, but it returns while bBrowsing is true, so looking at an old entry does not
    // price it at other rates.
    ChargeLabel->setText(db::moneyValue(v("CHARAMT"), QStringLiteral("CHARAMT")).text());
    CostLabel->setText(db::moneyValue(v("COSTAMT"), QStringLiteral("COSTAMT")).text());
}

// Looks the code up and keeps what SaveBtnClick needs for the row: the job number, client and
// links of a card, or the link code of an overhead. bValidClient carries the outcome for both
// kinds, in spite of its name.
void TTSDirectForm::CodeEditChange()
{
    const QString code = CodeEdit->text().trimmed();
    if (code.isEmpty() || !hasConnection())
        return;
    bCanChange = true;
    try {
        if (bClientEntry) {
            const CardLookup found = findChargedCard(connection(), iCoyCode, code);
            if (found.found) {
                CodeLabel->setText(found.desc);
                // Saving uses the number of the card found and not the typed text, since the box
                // also takes a bar code.
                foundJobNo_ = found.card.jobNo;
                sCliCode = found.card.cliCode;
                cliJobLink_ = found.card.cliJobLink;
                // The card's link code as stored: a card without one gives rows without one.
                sLinkCode = connection().scalar(QStringLiteral("SELECT LINKCODE FROM CLIJOBS WHERE COYCODE = ? AND JOBNO = ?"),
                                                {QString::number(iCoyCode), foundJobNo_}).toString().trimmed();
                bValidClient = true;
            } else {
                CodeLabel->setText(QStringLiteral("Job not found!"));
                sLinkCode.clear();
                bValidClient = false;
            }
        } else {
            db::Query q(connection());
            q.setSql(QStringLiteral("SELECT OHDESC, LINKCODE FROM OHCODE WHERE COYCODE = :iCoyCode AND OHCODE = :sOhCode"));
            q.bind(QStringLiteral("iCoyCode"), iCoyCode);
            // Upper case is applied only to the value searched for; the text in the box stays as
            // typed.
            q.bind(QStringLiteral("sOhCode"), code.toUpper());
            q.open();
            if (q.isEmpty()) {
                CodeLabel->setText(QStringLiteral("Not found!"));
                sLinkCode.clear();
                bValidClient = false;
            } else {
                CodeLabel->setText(q.value(QStringLiteral("OHDESC")).toString().trimmed());
                sLinkCode = q.value(QStringLiteral("LINKCODE")).toString().trimmed();
                bValidClient = true;
            }
        }
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, bClientEntry ? quick_entry::JobCardNotReadText : OverheadNotReadText);
    }
    // Only an open entry needs this, to switch Save on or off as the code becomes valid or not.
    // Moving through the grid while browsing also comes this way and skips it.
    if (!bBrowsing)
        setButtons();
}

// Sets bValidJob, which SaveBtnClick requires for job entries. An empty code counts as not valid
// and clears the label at once, without a lookup.
void TTSDirectForm::ActivityEditChange()
{
    const QString code = ActivityEdit->text().trimmed().toUpper();
    if (code.isEmpty() || !hasConnection()) {
        bValidJob = false;
        ActivityLabel->clear();
        return;
    }
    const quick_entry::ActivityLookup activity = quick_entry::lookUpActivity(&connection(), iCoyCode, code);
    bValidJob = activity.found;
    ActivityLabel->setText(activity.label);
    // Only a new entry takes the activity's name as its description. EditBtnClick also calls this
    // method, and there the stored description has to survive.
    if (activity.found && bAppending)
        DescMemo->setPlainText(activity.name);
}

QString TTSDirectForm::timeType() const
{
    static const char* const types[] = {"NT", "OT", "DT"};
    // currentIndex is -1 when nothing is selected; the clamp turns that into 0, so the type is
    // then NT. Index 1 gives OT and 2 gives DT.
    return QString::fromLatin1(types[std::clamp(RateCombo->currentIndex(), 0, 2)]);
}

// Works out cost and charge from the fields as they stand, and returns true only when a rate was
// accepted. UnitsEditChange uses it to show the amounts while typing, SaveBtnClick to get the
// amounts it stores.
bool TTSDirectForm::priceEntry(bool showMessages)
{
    const std::optional<sys::Quantity> units = UnitsEdit->quantity();
    // Cleared before any test, so a refused pricing cannot leave the amounts of an earlier one to
    // be saved.
    dChargeAmount = dCostAmount = sys::Money();
    // No message here, whatever showMessages says: both callers test the units first, and
    // SaveBtnClick has its own text for it.
    if (!units || units->isZero())
        return false;
    const LabourCharge rate = rateInForce(connection(), iCoyCode, employeeCode(), timeType(),
                                          EntryDatePicker->date(), *units, DecidingAmount::Cost);
    if (rate.status == LabourCharge::Status::BeforeFirstRate) {
        if (showMessages)
            ui::showWarning(QStringLiteral("Entry date is earlier than employee's startdate!"));
        return false;
    }
    if (rate.status == LabourCharge::Status::NoRate) {
        if (showMessages) {
            ui::refuse(rate.message);
        }
        return false;
    }
    // A status not handled above ends here without a message, with both amounts still zero.
    if (rate.status != LabourCharge::Status::Accepted)
        return false;
    dCostAmount = rate.costAmount;
    // Overheads are costed only.
    dChargeAmount = bClientEntry ? rate.chargeAmount : sys::Money();
    ChargeLabel->setText(dChargeAmount.text());
    CostLabel->setText(dCostAmount.text());
    return true;
}

// Serves the units, the date and the rate type alike. Empty, unreadable or zero units are passed
// over in silence because they are normal halfway through typing; SaveBtnClick is where they are
// refused.
void TTSDirectForm::UnitsEditChange()
{
    if (bBrowsing || !hasConnection())
        return;
    const std::optional<sys::Quantity> units = UnitsEdit->quantity();
    if (UnitsEdit->text().trimmed().isEmpty() || !units || units->isZero())
        return;
    try {
        // The result is not needed here, as only the labels matter. SaveBtnClick prices the entry
        // once more before it writes.
        priceEntry(true);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, quick_entry::RatesNotReadText);
    }
}

// Last step of JobBtnClick, OverheadBtnClick and EditBtnClick. They fill the fields first, while
// bBrowsing is still true, because afterwards each change of date, units or rate would try to
// price a half-filled entry. bAppending must be set before the call, since the texts here depend
// on it.
void TTSDirectForm::startEntry(bool job)
{
    bBrowsing = false;
    bTablesOpen = false;
    bClientEntry = job;
    bOverheadEntry = !job;
    ModePanel->setText(bAppending ? QStringLiteral("Adding timesheet") : QStringLiteral("Editing timesheet"));
    EntryGroup->setTitle(bAppending ? QStringLiteral("Adding timesheet entry.") : QStringLiteral("Editing timesheet entry."));
    for (QWidget* w : std::initializer_list<QWidget*>{ActivityTitle, ActivityEdit, ActivityPickBtn, ActivityLabel})
        w->setVisible(job);
    setButtons();
}

void TTSDirectForm::JobBtnClick()
{
    if (!bBrowsing || !bValidEntry)
        return;
    bAppending = true;
    bClientEntry = true;
    // Reset explicitly, because CodeEditChange returns on an empty code before it reaches
    // bValidClient. Without this, the outcome for the row shown last would carry over to the new
    // entry.
    bValidClient = bValidJob = false;
    CodeEdit->clear();
    CodeLabel->clear();
    EntryDatePicker->setDate(sys::today());
    CodeTitle->setText(QStringLiteral("Job card:"));
    BilledLabel->setText(QStringLiteral("Not billed"));
    ActivityEdit->clear();
    ActivityLabel->clear();
    DescMemo->clear();
    // Stands for no units yet: SaveBtnClick refuses zero, so the user has to enter a figure.
    UnitsEdit->setText(QStringLiteral("00.00"));
    RateCombo->setCurrentIndex(0);
    ChargeLabel->setText(QStringLiteral("0.00"));
    CostLabel->setText(QStringLiteral("0.00"));
    startEntry(true);
}

void TTSDirectForm::OverheadBtnClick()
{
    if (!bBrowsing || !bValidEntry)
        return;
    bAppending = true;
    // Makes CodeEditChange search the overheads, CodePickBtnClick open the overhead list and
    // priceEntry leave the charge at zero. bValidJob can stay false, since it is asked for only
    // with job entries.
    bClientEntry = false;
    bValidClient = bValidJob = false;
    CodeEdit->clear();
    CodeLabel->clear();
    EntryDatePicker->setDate(sys::today());
    CodeTitle->setText(QStringLiteral("Overhead :"));
    BilledLabel->clear();
    ActivityEdit->clear();
    ActivityLabel->clear();
    DescMemo->clear();
    UnitsEdit->setText(QStringLiteral("00.00"));
    RateCombo->setCurrentIndex(0);
    ChargeLabel->setText(QStringLiteral("0.00"));
    CostLabel->setText(QStringLiteral("0.00"));
    startEntry(false);
}

void TTSDirectForm::EditBtnClick()
{
    if (!bBrowsing)
        return;
    if (LedgerGrid->isEmpty()) {
        ui::refuse(QStringLiteral("Nothing to edit."));
        return;
    }
    // This is the mark as the grid last read it. changeUnbilledLabourRow decides again when the
    // entry is saved, as it may have been billed in between.
    if (LedgerGrid->currentValue(QStringLiteral("BILLED")).toInt() != 0) {
        ui::refuse(QStringLiteral("Cannot edit.  Entry has been billed."));
        return;
    }
    bEditing = true;
    // Fills the fields before startEntry ends browsing, so the stored amounts stay as they are
    // until the user changes something.
    showRow();
    // Both lookups are called directly because showRow starts them only where the text differs
    // from what the boxes held. The flags and link values must belong to this row before it can be
    // saved.
    CodeEditChange();
    ActivityEditChange();
    startEntry(bClientEntry);
}

void TTSDirectForm::DeleteBtnClick()
{
    if (!bBrowsing || LedgerGrid->isEmpty())
        return;
    if (LedgerGrid->currentValue(QStringLiteral("BILLED")).toInt() != 0) {
        ui::refuse(QStringLiteral("Cannot delete. Entry has been billed!"));
        return;
    }
    try {
        // The entry after it is shown next; the one before when it was the last.
        const qint64 next = LedgerGrid->recordId(LedgerGrid->currentRow() + 1);
        // The neighbour's id has been taken beforehand, since row positions shift once the entry
        // is gone.
        deleteLedgerEntry(connection(), Ledger::Labour, LedgerGrid->currentRecordId());
        readLedger(next);
        // An id of 0 means that no entry followed, and readLedger has then gone to the first one.
        // Deleting the third of three entries therefore ends on the second, now the last.
        if (next == 0)
            LedgerGrid->selectLast();
        showRow();
        countTotals();
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, EntryNotDeletedText);
    }
    // Outside the try block, so the buttons are also brought up to date after a failed delete.
    setButtons();
}

// Checks the code, the activity, the units and the price in that order and stops at the first
// refusal with the entry still open. Pricing comes last because it needs usable units and reads
// the rates.
void TTSDirectForm::SaveBtnClick()
{
    if (bBrowsing)
        return;
    if (!bValidClient) {
        ui::refuse(QStringLiteral("You must enter a valid Job Card/Overhead code!"));
        return;
    }
    // Overhead time has no activity, so the check is for job entries only; the activity code is
    // stored empty for overheads.
    if (bClientEntry && !bValidJob) {
        ui::refuse(QStringLiteral("Must enter a valid Job code!"));
        return;
    }
    const std::optional<sys::Quantity> units = UnitsEdit->quantity();
    if (UnitsEdit->text().trimmed().isEmpty() || !units || units->isZero()) {
        ui::refuse(QStringLiteral("Must enter chargeable units!"));
        return;
    }
    // Priced again here so that the amounts stored belong to the fields as they are now, and not
    // to the last change that happened to be priced.
    if (!priceEntry(true))
        return;
    // Relies on the grid still being on the row that EditBtnClick opened. The grid is registered
    // as a browse widget, and its row changes do not refill the fields during an entry.
    const qint64 entryId = bEditing ? LedgerGrid->currentRecordId() : 0;
    // Client time is charged to the job card found; overhead time to the overhead code alone.
    const JobCardKey card{.coyCode = iCoyCode,
                          .cliCode = bClientEntry ? sCliCode : QString(),
                          .jobNo = bClientEntry ? foundJobNo_ : CodeEdit->text().trimmed(),
                          .cliJobLink = bClientEntry ? cliJobLink_ : QString(),
                          .linkCode = sLinkCode};
    LabourEntry entry;
    entry.empCode = employeeCode();
    entry.jobCode = bClientEntry ? ActivityEdit->text().trimmed().toUpper() : QString();
    entry.timeType = timeType();
    entry.entryDate = EntryDatePicker->date();
    entry.units = *units;
    entry.descr = DescMemo->toPlainText();
    const sys::Money charge = bClientEntry ? dChargeAmount : sys::Money();
    try {
        // Ends up as the id of the row written, new or changed, so that readLedger can go back to
        // it. With entries in date order, a new one need not be at either end.
        qint64 saved = entryId;
        if (bAppending) {
            saved = appendLabourRow(connection(), card, entry, dCostAmount, charge);
        } else {
            // Billed on another screen since Edit: the bill stands, the entry is not rewritten.
            if (!changeUnbilledLabourRow(connection(), entryId, card, entry, dCostAmount, charge)) {
                ui::refuse(QStringLiteral("Cannot edit.  Entry has been billed."));
                // Ends the entry as after a save, but what was typed is dropped. Reading the
                // ledger again brings the billed mark into the grid, so the row now shows as
                // billed.
                endEntry();
                readLedger(entryId);
                showRow();
                countTotals();
                setButtons();
                return;
            }
        }
        // Has to come before the ledger is read: with bBrowsing false, the grid's row changes
        // would be ignored and filling the fields in showRow would start pricing.
        endEntry();
        readLedger(saved);
        showRow();
        countTotals();
        setButtons();
    } catch (const db::Error& e) {
        // When the write itself fails, endEntry has not run, so the entry stays open with what was
        // typed and can be saved again or cancelled.
        ui::showWriteFailure(e, EntryNotSavedText);
    }
}

// Resets the flags and the mode text only. The callers still have to refill the fields and call
// setButtons, which also makes the entry panel disappear.
void TTSDirectForm::endEntry()
{
    bBrowsing = true;
    bAppending = bEditing = false;
    bTablesOpen = true;
    ModePanel->setText(QStringLiteral("Browsing timesheet"));
}

void TTSDirectForm::CancelBtnClick()
{
    if (bBrowsing)
        return;
    endEntry();
    // Puts the stored row back over what was typed. Nothing is written before Save, so there is
    // nothing to undo in the database.
    showRow();
    setButtons();
}

void TTSDirectForm::ExitBtnClick()
{
    // Does nothing during an entry, which has to be saved or cancelled first.
    if (bBrowsing)
        close();
}

void TTSDirectForm::setButtons()
{
    // Browsing is tested first, then appending; what is left counts as editing. bEditing itself is
    // not read here, so bBrowsing and bAppending must be right before the call.
    const auto state = bBrowsing ? ui::RecordMode::Browse : bAppending ? ui::RecordMode::Add : ui::RecordMode::Edit;
    // A new staff member or row keeps the focus where it is.
    mode_->follow(state);
}

void TTSDirectForm::TimesheetBtnClick()
{
    TTSLedgerRptForm dialog(this);
    // The dialog takes the company and staff member from public fields, so they are set before it
    // is shown.
    dialog.iCoyCode = iCoyCode;
    dialog.sEmpCode = employeeCode();
    dialog.sEmpName = employeeName();
    ui::showModal(dialog);
}

void TTSDirectForm::AuditBtnClick()
{
    TTSLedgerAuditForm dialog(this);
    dialog.iCoyCode = iCoyCode;
    ui::showModal(dialog);
}

void TTSDirectForm::EmpPickBtnClick()
{
    TEmpListForm list(this);
    list.iCoyCode = iCoyCode;
    // Both conditions are needed: the dialog was accepted and a row was chosen in it. Otherwise
    // the present staff member and ledger stay.
    if (ui::showModal(list) == QDialog::Accepted && list.bSelected)
        EmpCodeEdit->setText(list.CodeHolder);
}

void TTSDirectForm::CodePickBtnClick()
{
    if (bBrowsing)
        return;
    // Chooses the list by the same flag that CodeEditChange uses for its lookup, so a code picked
    // here is looked up among records of the same kind.
    if (bClientEntry) {
        TListJobsForm list(this);
        list.iCoyCode = iCoyCode;
        if (ui::showModal(list) == QDialog::Accepted && !list.sCliJobNo.isEmpty())
            CodeEdit->setText(list.sCliJobNo);
    } else {
        TOverheadListForm list(this);
        list.iCoyCode = iCoyCode;
        if (ui::showModal(list) == QDialog::Accepted && list.bSelected)
            CodeEdit->setText(list.CodeHolder);
    }
}

void TTSDirectForm::ActivityPickBtnClick()
{
    if (bBrowsing)
        return;
    TJobListForm list(this);
    list.iCoyCode = iCoyCode;
    if (ui::showModal(list) == QDialog::Accepted && list.bSelected) {
        ActivityEdit->setText(list.CodeHolder);
        ActivityEdit->setFocus();
    }
}

// A step of -2 goes to the first staff member and 2 to the last; other steps are added to the
// present position and kept within the list.
void TTSDirectForm::moveEmployee(int step)
{
    if (employees_.isEmpty() || !bBrowsing)
        return;
    // A code that is not in the list gives -1, so a step of 1 leads to the first staff member, and
    // so does a step of -1 after clamping. With five codes, a step of 1 from index 4 stays at 4.
    int at = int(employees_.indexOf(employeeCode()));
    if (step == -2)
        at = 0;
    else if (step == 2)
        at = int(employees_.size()) - 1;
    else
        at = std::clamp(at + step, 0, int(employees_.size()) - 1);
    // At either end the text does not change, so textChanged is not emitted and the ledger is not
    // read again.
    EmpCodeEdit->setText(employees_[at]);
}

} // namespace jobs
