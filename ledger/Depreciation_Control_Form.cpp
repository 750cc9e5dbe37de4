// The depreciation control screen.
#include "ledger/Depreciation_Control_Form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/AcctsListForm.h"
#include "company/CompanySettings.h"
#include "ledger/DepMaintainForm.h"
#include "ledger/DepSchedForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgressDialog.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/WriteFailure.h"

namespace ledger {

namespace {

// Starts at 1 because days and months have no zero. The top is fixed, so a day box accepts 31 for
// April as well; SaveBtnClick checks the day against its month.
QSpinBox* spin(QWidget* parent, int top)
{
    auto* box = new QSpinBox(parent);
    box->setRange(1, top);
    return box;
}

} // namespace

// Names both years, so the user sees where the register will stand afterwards: for 2016/2017 the
// question ends with the 2017/2018 year.
QString yearNotEndedQuestion(const FinancialYear& year)
{
    return QStringLiteral("The %1 year ends on %2 and has not ended yet.  Calculate its depreciation now and move "
                          "the asset register on to the %3 year?")
        .arg(year.key(), sys::shortDateText(year.end), year.next().key());
}

// Defined here, where RecordMode.h has made ui::RecordMode a complete type, which the smart
// pointer mode_ needs to destroy it.
TDepreciation_Control_Form::~TDepreciation_Control_Form() = default;

// Builds the boxes first, then connects them, then sets the mode rules, since each step uses what
// the one before created. No record is read here; FormActivate fills the screen.
TDepreciation_Control_Form::TDepreciation_Control_Form(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("Depreciation_Control_Form"))
{
    setActivation(ui::Activation::WindowReturn);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setCloseWarning(QStringLiteral("Save or cancel to exit."));

    SetupGroup = new QGroupBox(QStringLiteral("  Control set up  "), this);
    DescEdit = new QLineEdit(SetupGroup);
    ui::fitToColumn(DescEdit, QStringLiteral("CBDEPCNTR"), QStringLiteral("DEPDESC"));

    auto* codes = new QGroupBox(QStringLiteral("  Journal Capital codes  "), SetupGroup);
    PurchEdit = new QLineEdit(codes);
    ui::fitToColumn(PurchEdit, QStringLiteral("CBDEPCNTR"), QStringLiteral("CAPCODE1"));
    PurchListBtn = new QToolButton(codes);
    PurchListBtn->setText(QStringLiteral("..."));
    PurchLabel = new QLabel(codes);
    SaleEdit = new QLineEdit(codes);
    ui::fitToColumn(SaleEdit, QStringLiteral("CBDEPCNTR"), QStringLiteral("CAPCODE2"));
    SaleListBtn = new QToolButton(codes);
    SaleListBtn->setText(QStringLiteral("..."));
    SaleLabel = new QLabel(codes);
    auto* codeGrid = new QGridLayout(codes);
    auto* purchCaption = new QLabel(QStringLiteral("Expense - purchase of assets: "), codes);
    purchCaption->setBuddy(PurchEdit);
    auto* saleCaption = new QLabel(QStringLiteral("Income - sale of assets :"), codes);
    saleCaption->setBuddy(SaleEdit);
    codeGrid->addWidget(purchCaption, 0, 0);
    codeGrid->addWidget(PurchEdit, 0, 1);
    codeGrid->addWidget(PurchListBtn, 0, 2);
    codeGrid->addWidget(PurchLabel, 0, 3);
    codeGrid->addWidget(saleCaption, 1, 0);
    codeGrid->addWidget(SaleEdit, 1, 1);
    codeGrid->addWidget(SaleListBtn, 1, 2);
    codeGrid->addWidget(SaleLabel, 1, 3);
    codeGrid->setColumnStretch(3, 1);

    auto* year = new QGroupBox(QStringLiteral("  Current financial year  "), SetupGroup);
    FirstDaySpin = spin(year, 31);
    FirstMonthSpin = spin(year, 12);
    LastDaySpin = spin(year, 31);
    LastMonthSpin = spin(year, 12);
    YearCombo = new QComboBox(year);
    // Editable, so a year outside the list can be typed, and setCurrentText in showRecord can show
    // a stored year that is not among the items.
    YearCombo->setEditable(true);
    for (int y = 2000; y < 2020; ++y)
        YearCombo->addItem(QStringLiteral("%1/%2").arg(y).arg(y + 1));
    auto* yearGrid = new QGridLayout(year);
    const QList<std::pair<QString, QWidget*>> yearBoxes = {{QStringLiteral("First day"), FirstDaySpin},
                                                           {QStringLiteral("First month"), FirstMonthSpin},
                                                           {QStringLiteral("Last day"), LastDaySpin},
                                                           {QStringLiteral("Last month"), LastMonthSpin},
                                                           {QStringLiteral("Current year"), YearCombo}};
    for (int i = 0; i < yearBoxes.size(); ++i) {
        auto* caption = new QLabel(yearBoxes[i].first, year);
        caption->setBuddy(yearBoxes[i].second);
        yearGrid->addWidget(caption, 0, i);
        yearGrid->addWidget(yearBoxes[i].second, 1, i);
    }

    // The empty column after the last box takes the spare width, so the five boxes stay together
    // at the left.
    yearGrid->setColumnStretch(yearBoxes.size(), 1);

    auto* setup = new QGridLayout(SetupGroup);
    auto* descCaption = new QLabel(QStringLiteral("Description"), SetupGroup);
    descCaption->setBuddy(DescEdit);
    setup->addWidget(descCaption, 0, 0);
    setup->addWidget(DescEdit, 0, 1);
    setup->addWidget(codes, 1, 0, 1, 2);
    setup->addWidget(year, 2, 0, 1, 2);
    setup->setColumnStretch(1, 1);

    const auto button = [this](const QString& text) { return new QPushButton(text, this); };
    NewBtn = button(QStringLiteral("New"));
    EditBtn = button(QStringLiteral("Edit"));
    SaveBtn = button(QStringLiteral("Save"));
    CancelBtn = button(QStringLiteral("Cancel"));
    LoadBtn = button(QStringLiteral("Load existing assets"));
    LoadBtn->setToolTip(QStringLiteral("Load asset register from capital transactions in the current year"));
    RunBtn = button(QStringLiteral("Run Schedule"));
    RunBtn->setToolTip(QStringLiteral("Calculate depreciation for the current year"));
    MaintainBtn = button(QStringLiteral("Maintain Items"));
    ReportsBtn = button(QStringLiteral("Schedule Reports"));
    ExitBtn = button(QStringLiteral("Exit"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {NewBtn, EditBtn, SaveBtn, CancelBtn, LoadBtn, RunBtn, MaintainBtn, ReportsBtn, ExitBtn})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SetupGroup);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(LoadBtn, &QPushButton::clicked, this, [this] { LoadBtnClick(); });
    connect(RunBtn, &QPushButton::clicked, this, [this] { RunBtnClick(); });
    connect(MaintainBtn, &QPushButton::clicked, this, [this] { MaintainBtnClick(); });
    connect(ReportsBtn, &QPushButton::clicked, this, [this] { ReportsBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
    connect(PurchListBtn, &QToolButton::clicked, this, [this] { PurchListBtnClick(); });
    connect(SaleListBtn, &QToolButton::clicked, this, [this] { SaleListBtnClick(); });
    connect(PurchEdit, &QLineEdit::textChanged, this, [this] { PurchEditChange(); });
    connect(SaleEdit, &QLineEdit::textChanged, this, [this] { SaleEditChange(); });
    // The first month alone has a handler: it proposes the last month and day, while the other
    // year boxes are simply read on saving.
    connect(FirstMonthSpin, &QSpinBox::valueChanged, this, [this] { FirstMonthChange(); });

    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButtons({.add = NewBtn, .edit = EditBtn, .cancel = CancelBtn, .exit = ExitBtn});
    // Save needs both an open Add or Edit and bValidEntry. The flag belongs to this form, so code
    // that changes it must have the rule evaluated again, through setMode or mode_->refresh().
    mode_->setButton(ui::RecordMode::SaveButton, SaveBtn,
                     [this](ui::RecordMode::State s) { return s != ui::RecordMode::Browse && bValidEntry; });
    const auto browsing = [](ui::RecordMode::State s) { return s == ui::RecordMode::Browse; };
    // These three work from what is stored, not from the boxes, so they wait until an edit has
    // been saved or cancelled.
    for (QWidget* w : {static_cast<QWidget*>(LoadBtn), static_cast<QWidget*>(RunBtn), static_cast<QWidget*>(ReportsBtn)})
        mode_->setRule(w, browsing);
    // One rule on the group covers every box and list button inside it.
    mode_->setRule(SetupGroup, [](ui::RecordMode::State s) { return s != ui::RecordMode::Browse; });
    mode_->setFocusTargets(ExitBtn, DescEdit);
    resize(820, 400);
}

// True for Add as well as Edit. bEditing would not do instead, because NewBtnClick does not set
// it.
bool TDepreciation_Control_Form::isEditing() const
{
    return mode_->state() != ui::RecordMode::Browse;
}

// The company settings come first: showRecord puts busName_ in the caption, and LoadBtnClick later
// uses the GST fields. A database error skips the remaining steps and is shown.
void TDepreciation_Control_Form::FormActivate()
{
    bEditing = false;
    try {
        const company::CompanySettings settings = company::companySettings(connection(), iCoyCode);
        busName_ = settings.name;
        bGSTEnabled = settings.gstEnabled;
        dGSTPercent = settings.rate;
        showRecord();
        readYearDates();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Fills the boxes from the stored row, or with defaults when there is none, and returns to Browse.
// Cancel, Save and Run all end here, so whatever was typed and not stored is replaced.
void TDepreciation_Control_Form::showRecord()
{
    db::Query q(connection());
    q.setSql(QStringLiteral("SELECT DEPDESC, CAPCODE1, CAPCODE2, FINYRBEG_D, FINYRBEG_M, FINYREND_D, FINYREND_M, "
                            "CURR_YEAR, DEPCODE, DEPLINK, LINKCODE FROM CBDEPCNTR WHERE COYCODE = ?"));
    q.bind(1, iCoyCode);
    q.open();
    hasRecord_ = !q.eof();
    // Cancel and Save call this while the mode is still Add or Edit, when FirstMonthChange would
    // act and reckon a last day and month in the middle of the filling.
    const QSignalBlocker monthBlock(FirstMonthSpin);
    if (!hasRecord_) {
        DescEdit->clear();
        PurchEdit->clear();
        SaleEdit->clear();
        PurchLabel->clear();
        FirstDaySpin->setValue(1);
        FirstMonthSpin->setValue(4);
        LastDaySpin->setValue(31);
        LastMonthSpin->setValue(3);
        // Matches what currentYear takes for an empty year, the present calendar year and the
        // next: a day in May 2016 gives 2016/2017.
        const int y = sys::today().year();
        YearCombo->setCurrentText(QStringLiteral("%1/%2").arg(y).arg(y + 1));
        setWindowTitle(QStringLiteral("No asset configuration created."));
    } else {
        // A record saved after "No asset configuration created." takes the caption of one on file.
        setWindowTitle(QStringLiteral("Maintaining asset configuration for : ") + busName_);
        DescEdit->setText(q.asString("DEPDESC"));
        // Setting a different text fires textChanged, so the account lookups run at once, before
        // the bValidEntry test further down.
        PurchEdit->setText(q.asString("CAPCODE1"));
        SaleEdit->setText(q.asString("CAPCODE2"));
        FirstDaySpin->setValue(int(q.asInt("FINYRBEG_D")));
        FirstMonthSpin->setValue(int(q.asInt("FINYRBEG_M")));
        LastDaySpin->setValue(int(q.asInt("FINYREND_D")));
        LastMonthSpin->setValue(int(q.asInt("FINYREND_M")));
        YearCombo->setCurrentText(q.asString("CURR_YEAR"));
        // Keep what the record holds when the purchase account is no longer in the ledger.
        if (!bValidEntry) {
            sDepCode = q.asString("DEPCODE");
            sDepLink = q.asString("DEPLINK");
            sLinkCode = q.asString("LINKCODE");
        }
    }
    // A company has one control record, so New is offered only until it exists, and the buttons
    // that need it only afterwards. Schedule Reports is not hidden, as the schedule can fall back
    // on the default year.
    NewBtn->setVisible(!hasRecord_);
    for (QWidget* w : {static_cast<QWidget*>(EditBtn), static_cast<QWidget*>(LoadBtn),
                       static_cast<QWidget*>(RunBtn), static_cast<QWidget*>(MaintainBtn)})
        w->setVisible(hasRecord_);
    bNew = false;
    mode_->setMode(ui::RecordMode::Browse);
}

// Must follow each change of the stored year, so activation, Save and Run call it after
// showRecord. Both dates are null when the record's days do not exist in that year. Load and Run
// reckon the year afresh instead of using these fields.
void TDepreciation_Control_Form::readYearDates()
{
    const std::optional<YearFields> fields = readYearFields(connection(), iCoyCode);
    const FinancialYear year = currentYear(fields.value_or(YearFields{}), sys::today());
    dtBegDate = year.begin;
    dtEndDate = year.end;
}

// Shows the name of the account typed in the box and, for the purchase box, also takes over the
// keys that are saved with the record.
void TDepreciation_Control_Form::lookUpAccount(QLineEdit* box, QLabel* label, bool purchase)
{
    const QString code = box->text().trimmed();
    // An empty box loses its name without a query and leaves bValidEntry and the account keys as
    // they were.
    if (code.isEmpty()) {
        label->clear();
        mode_->refresh();
        return;
    }
    db::Query q(connection());
    q.setSql(QStringLiteral("SELECT DESCR, FULLCODE, LINKCODE FROM CBACCDET WHERE COYCODE = ? AND ACCTCODE = ?"));
    // The company number is bound as text for CBACCDET, while the queries on CBDEPCNTR bind it as
    // a number.
    q.bind(1, QString::number(iCoyCode));
    q.bind(2, code);
    q.open();
    bValidEntry = !q.eof();
    label->setText(bValidEntry ? q.asString("DESCR") : NoAccountText);
    // The depreciation keys follow the purchase account alone. A full code of 4100 in company 3
    // gives the link key 4100-3. When the account is not found the earlier keys stay.
    if (purchase && bValidEntry) {
        sDepCode = q.asString("FULLCODE");
        sDepLink = sDepCode + QLatin1Char('-') + QString::number(iCoyCode);
        sLinkCode = q.asString("LINKCODE");
    }
    // Evaluates the Save rule again, now that bValidEntry may have changed.
    mode_->refresh();
}

// Runs on every change of the text, so once per keystroke while typing; a half-typed code shows
// the no-account text until it matches.
void TDepreciation_Control_Form::PurchEditChange()
{
    lookUpAccount(PurchEdit, PurchLabel, true);
}

// Passes false, so a sale account changes its own label but leaves the depreciation keys alone.
void TDepreciation_Control_Form::SaleEditChange()
{
    lookUpAccount(SaleEdit, SaleLabel, false);
}

// The list opens for choosing only during Add or Edit. If it changes the box, textChanged runs the
// same lookup as typing does.
void TDepreciation_Control_Form::pickAccount(QLineEdit* box, const QString& tranType)
{
    company::pickLedgerAccount(this, iCoyCode, box, {.tranType = tranType, .choosing = isEditing()});
}

void TDepreciation_Control_Form::PurchListBtnClick()
{
    pickAccount(PurchEdit, QStringLiteral("EXP"));
}

void TDepreciation_Control_Form::SaleListBtnClick()
{
    pickAccount(SaleEdit, QStringLiteral("INC"));
}

// Proposes the end of the month before the first one: April gives 31 March, March gives 28
// February, and January wraps round to 31 December. This suits a year that begins on the 1st; for
// another first day the user sets the last day by hand.
void TDepreciation_Control_Form::FirstMonthChange()
{
    // Outside Add and Edit the last day and month must stay as the record holds them.
    if (!isEditing())
        return;
    const int last = FirstMonthSpin->value() == 1 ? 12 : FirstMonthSpin->value() - 1;
    LastMonthSpin->setValue(last);
    LastDaySpin->setValue(lastDayOfMonth(last));
}

// Save stays off until a typed or picked account is found.
void TDepreciation_Control_Form::NewBtnClick()
{
    bNew = true;
    mode_->setMode(ui::RecordMode::Add);
    bValidEntry = false;
    DescEdit->setText(QStringLiteral("Asset configuration for: ") + busName_);
    // Needed because setMode applied the Save rule before bValidEntry was cleared.
    mode_->refresh();
}

// The stored codes count as valid to begin with, so a change to the description or the year can be
// saved without touching an account. The flag is set before setMode, which then applies the Save
// rule with it.
void TDepreciation_Control_Form::EditBtnClick()
{
    bEditing = true;
    bValidEntry = true;
    mode_->setMode(ui::RecordMode::Edit);
}

// Writes nothing; the boxes are filled again from the stored row, or with the defaults when a New
// is given up.
void TDepreciation_Control_Form::CancelBtnClick()
{
    bNew = false;
    bEditing = false;
    showRecord();
}

// A refused date or a failed write returns early, with the mode and the boxes as they were, so the
// user can correct and save again. After a successful write the row is read back, which also swaps
// New for Edit.
void TDepreciation_Control_Form::SaveBtnClick()
{
    // A day its month never has would leave the year without dates, and the run and the load
    // would then have nothing to work on.
    for (const auto& [day, month] : {std::pair{FirstDaySpin->value(), FirstMonthSpin->value()},
                                     std::pair{LastDaySpin->value(), LastMonthSpin->value()}}) {
        // The beginning is tested before the end, and the first fault stops the save: 31 with
        // month 4 is refused, and so is 29 with month 2.
        const QString fault = yearDayFault(day, month);
        if (!fault.isEmpty()) {
            ui::refuse(fault);
            return;
        }
    }
    // The values are matched by position, so they must keep the order of DepreciationControl's
    // fields; two swapped strings would still compile. The first three come from the account
    // lookup or the stored row, not from a box.
    const DepreciationControl control{sDepCode,
                                      sDepLink,
                                      sLinkCode,
                                      DescEdit->text(),
                                      PurchEdit->text(),
                                      SaleEdit->text(),
                                      {FirstDaySpin->value(), FirstMonthSpin->value(), LastDaySpin->value(),
                                       LastMonthSpin->value(), YearCombo->currentText()}};
    try {
        saveDepreciationControl(connection(), iCoyCode, control);
    } catch (const db::Error&) {
        ui::showFailure(CouldNotSaveControlText);
        return;
    }
    bNew = false;
    bEditing = false;
    showRecord();
    readYearDates();
}

// Reads the table instead of sDepCode, which follows the purchase box and can differ from what was
// saved.
QString TDepreciation_Control_Form::storedDepCode()
{
    return connection()
        .scalar(QStringLiteral("SELECT DEPCODE FROM CBDEPCNTR WHERE COYCODE = ?"), {iCoyCode})
        .toString();
}

// Works from the stored year and account, read at the click, so a change saved at another
// workstation since this screen was filled is taken into account.
void TDepreciation_Control_Form::LoadBtnClick()
{
    try {
        const std::optional<YearFields> fields = readYearFields(connection(), iCoyCode);
        const FinancialYear year = currentYear(fields.value_or(YearFields{}), sys::today());
        // The company's rate is passed only when it charges GST; otherwise the default percentage
        // goes in its place.
        const std::optional<int> added = loadCapitalPurchases(connection(), iCoyCode, storedDepCode(), year,
                                                              bGSTEnabled ? dGSTPercent : sys::Percent{});
        // No result, for a year without dates, and a count of 0 get the same message. The optional
        // is tested before its value is read.
        if (added && *added > 0)
            ui::showMessage(QString::number(*added) + QLatin1Char(' ') + LoadedText);
        else
            ui::showMessage(NothingToLoadText);
    } catch (const db::Error& e) {
        // A failure is no empty year: nothing was loaded, and the user is told so.
        ui::showWriteFailure(e, CouldNotLoadText);
    }
}

// Asks and checks before it writes: the year is confirmed, assets without a rate refuse the run,
// and an unfinished year needs a second yes. Leaving at one of these points returns at once,
// without reading the record again.
void TDepreciation_Control_Form::RunBtnClick()
{
    try {
        const std::optional<YearFields> fields = readYearFields(connection(), iCoyCode);
        if (!fields)
            return;
        if (!ui::askYesNo(QStringLiteral("Confirm you wish to calculate depreciation for the  ") + fields->currYear
                          + QStringLiteral(" year.")))
            return;
        const FinancialYear year = currentYear(*fields, sys::today());
        if (assetsWithoutRate(connection(), iCoyCode, year)) {
            ui::refuse(NoRatesText);
            return;
        }
        // A year still running is depreciated only when the user says so: the register then
        // moves on to the next year before this one has ended.
        EarlyRun early = EarlyRun::Refused;
        // The last day still counts as not ended: for a year to 31 March 2017 the question comes
        // on that day, but not on 1 April.
        if (yearNotEnded(year, sys::today())) {
            if (!ui::askYesNo(yearNotEndedQuestion(year)))
                return;
            early = EarlyRun::Accepted;
        }
        // Declared outside the block so that it outlives the progress dialog, which is gone before
        // the closing message appears.
        RunResult result;
        {
            ui::ProgressDialog progress(QStringLiteral("Calculating depreciation..."), this);
            // Passes the year text the user confirmed, not one read again, so that runYear can
            // tell when another workstation has already moved the register on.
            result = runYear(connection(), iCoyCode, fields->currYear, sys::today(),
                             [&progress](int done, int total) { progress.carryOn(done, total); }, early);
        }
        // Every way runYear can stop without completing leads to the same warning, whatever the
        // reason.
        if (result.completed)
            ui::showMessage(RunCompletedText);
        else
            ui::showWarning(RunNotCompletedText);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    // Reached after a failed run too. After a completed one the stored year has advanced, say from
    // 2016/2017 to 2017/2018, and the boxes and dates must follow.
    showRecord();
    readYearDates();
}

void TDepreciation_Control_Form::MaintainBtnClick()
{
    try {
        // The register works on this screen's cursor over the company's assets.
        db::Table items(connection(), QStringLiteral("DEPITEM"));
        // The index is chosen before the range, which is given in its key; the same company at
        // both ends limits the cursor to that company's assets.
        items.setIndexName(QStringLiteral("COYCODE"));
        items.open();
        items.setRange({iCoyCode}, {iCoyCode});
        items.first();
        // Declared after items, so the form is destroyed first and its cursor stays alive for as
        // long as the form does.
        TDepMaintainForm maintain({connection(), items}, this);
        maintain.iCoyCode = iCoyCode;
        ui::showModal(maintain);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TDepreciation_Control_Form::ReportsBtnClick()
{
    TDepSchedForm schedule(this);
    // Set before showModal, so the company is known by the time the form is shown; the register
    // form above follows the same order.
    schedule.iCoyCode = iCoyCode;
    ui::showModal(schedule);
}

} // namespace ledger
