// The job-costing report dialog base.
#include "jobreports/JobReportDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "company/CustomerCodes.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/RecordNavigator.h"

namespace jobreports {

namespace {

// Builds a report dialog from its row of the table of dialogs and keeps its look-ups, job cards
// and preview in step. A derived constructor lays out the parts through the add methods.
// Activation runs resetChoices(), and the code changes it makes reach the `changed` callbacks,
// which set the flags the derived dialog handed in by reference. The job grid reads jobs_ through
// a plain pointer, so it must let go before that query is replaced or destroyed.
// closeWhenPreviewShut(), FormCloseQuery() and the watcher set up by runDone() share closePending_
// to delay a close until the preview is gone.
report::ReportDialog::Setup setupOf(const DialogRow& row, const DialogLook& buttons)
{
    report::ReportDialog::Setup setup;
    // A row without a placement uses the form name less its first letter: "TWorkTypeDiaForm" gives
    // the section "WorkTypeDiaForm".
    setup.section = row.placement.isEmpty() ? row.form.mid(1) : row.placement;
    setup.placement = row.placement.isEmpty() ? ui::Placement::None : ui::Placement::Position;
    if (row.captionWithName)
        setup.titlePrefix = row.caption;
    else
        setup.title = row.caption;
    setup.helpContext = row.help;
    setup.colour = buttons.colour;
    setup.previewCaption = row.previewKey;
    setup.stillActiveText = row.exitRefusal;
    setup.printText = buttons.print;
    setup.previewText = buttons.preview;
    setup.exitText = buttons.exit;
    return setup;
}

} // namespace

// The row is looked up twice because the base class is constructed before the member `dialog` can
// be read; for the same reason setupOf() gets the parameter `look`, not look_.
JobReportDialog::JobReportDialog(QWidget* parent, const QString& form, const DialogLook& look)
    : report::ReportDialog(parent, setupOf(dialogRow(form), look)), dialog(dialogRow(form)), look_(look)
{
    // Enter runs the default button of the dialog's design.
    (look.previewIsDefault ? PreviewBtn : PrintBtn)->setDefault(true);
    // After the print itself (its handler was connected first).
    if (look.printAndExitClose)
        connect(PrintBtn, &QPushButton::clicked, this, [this] { closeWhenPreviewShut(); });
}

JobReportDialog::~JobReportDialog()
{
    // Previews still open go with the dialog: their closing no longer activates it.
    *alive_ = false;
    // The grid is a child widget and goes only in the base destructor, after the member jobs_ is
    // already destroyed. Without this it would hold a dangling pointer in between.
    if (JobGrid)
        JobGrid->clearSource();
}

void JobReportDialog::addDates(bool fromKeptOnTick)
{
    switch (dialog.dates) {
    case DateDefaults::Common:
        addDateRange({.optionalFrom = true});
        break;
    case DateDefaults::OptionalMonth:
        addDateRange({.daysBack = 30, .optionalFrom = true});
        break;
    case DateDefaults::ToOnly:
        addDateRange({.toOnly = true});
        break;
    case DateDefaults::Fortnight:
        addDateRange({.daysBack = 14});
        break;
    case DateDefaults::Week:
        addDateRange({.daysBack = 0, .daysAhead = 7});
        break;
    case DateDefaults::ToDateOnlyBox:
        // This case makes its own pickers and sets the public pointers itself, so it must not fall
        // through to the lines that copy them from Dates.
        addToDateOnly();
        return;
    }
    // The same public pointers serve both ways of laying out the dates, so period() and derived
    // dialogs need not know which one made the pickers.
    FromLabel = Dates->FromLabel;
    FromPicker = Dates->FromPicker;
    ToLabel = Dates->ToLabel;
    ToPicker = Dates->ToPicker;
    if (fromKeptOnTick && Dates->FromCheck) {
        // The box only shows or hides the From date.
        disconnect(Dates->FromCheck, &QCheckBox::toggled, this, nullptr);
        // The disconnect above drops every toggled connection from this box to the dialog, so this
        // one has to be made after it.
        connect(Dates->FromCheck, &QCheckBox::toggled, this, [this](bool on) {
            FromLabel->setVisible(on);
            FromPicker->setVisible(on);
            FromPicker->setEnabled(on);
        });
    }
}

void JobReportDialog::addToDateOnly()
{
    ToDateOnlyCheck = new QCheckBox(QStringLiteral("To date only"), this);
    addRow(ToDateOnlyCheck);
    FromPicker = ui::longDateEdit(this);
    addRow(QStringLiteral("&From"), FromPicker);
    ToPicker = ui::longDateEdit(this);
    addRow(QStringLiteral("&To"), ToPicker);
    // The captions are the labels the rows just made (buddies of the pickers).
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() == FromPicker)
            FromLabel = label;
        else if (label->buddy() == ToPicker)
            ToLabel = label;
    }
    // The handler runs on a change only; the first state of the From row is set by resetChoices().
    connect(ToDateOnlyCheck, &QCheckBox::toggled, this, [this] { ToDateOnlyCheckClick(); });
}

void JobReportDialog::ToDateOnlyCheckClick()
{
    const bool from = !ToDateOnlyCheck->isChecked();
    FromLabel->setVisible(from);
    FromPicker->setVisible(from);
    FromPicker->setEnabled(from);
}

// Without a From date `from` stays null, so hasFrom() is false and start() falls back to its fixed
// early date. Dates is consulted only in dialogs without the "To date only" box.
ReportPeriod JobReportDialog::period() const
{
    ReportPeriod p;
    p.to = ToPicker->date();
    if (ToDateOnlyCheck ? !ToDateOnlyCheck->isChecked() : Dates->hasFrom())
        p.from = FromPicker->date();
    return p;
}

report::PreviewOptions JobReportDialog::exportsOf(const QString& layout)
{
    report::PreviewOptions options;
    options.exports = layoutRow(layout).exports;
    return options;
}

QGroupBox* JobReportDialog::addRadioPair(const QString& title, QRadioButton*& first, const QString& firstText,
                                         QRadioButton*& second, const QString& secondText)
{
    auto* box = new QGroupBox(title, this);
    auto* line = new QHBoxLayout(box);
    first = new QRadioButton(firstText, box);
    second = new QRadioButton(secondText, box);
    line->addWidget(first);
    line->addWidget(second);
    line->addStretch();
    addRow(box);
    return box;
}

// A dialog that names no layout keeps the base dialog's options. Otherwise the exports follow the
// choices as they stand at the moment of the call.
report::PreviewOptions JobReportDialog::previewOptions() const
{
    const QString layout = layoutName();
    return layout.isEmpty() ? report::ReportDialog::previewOptions() : exportsOf(layout);
}

// The callback keeps a reference to `valid`, so the flag must live as long as the dialog, as a
// member of the derived class does.
ui::CodeChoice* JobReportDialog::addLookUp(const ui::CodeTable& table, bool& valid, const QString& tickText)
{
    ui::CodeChoice* choice = addCodeChoice(table, ui::CodeChoice::BoxKind::AsTyped, tickText);
    lookUps_.push_back({choice, &valid});
    choice->changed = [this, choice, &valid] {
        if (choice->code().isEmpty()) {
            choice->NameLabel->clear();
            return;
        }
        // Set before the connection test and the search, so that a missing connection or a
        // database error leaves the code invalid.
        valid = false;
        if (!hasConnection())
            return;
        try {
            valid = !choice->showFound(NotFoundText).isEmpty();
        } catch (const db::Error& e) {
            ui::showFailure(e.message());
        }
    };
    return choice;
}

// Rows appear in the order of the calls: option, customer, job grid, navigator. Both flags are
// kept as pointers and must outlive the dialog's use of them. They are stored before `changed` is
// assigned, because CustomerCodeChange() writes through them.
ui::CodeChoice* JobReportDialog::addCustomerLookUp(bool& validClient, bool& canProceed, QCheckBox* jobOption,
                                                   const CustomerLookUp& style)
{
    if (jobOption)
        addRow(jobOption);
    Customer = addCodeChoice(company::customerCodes());
    validClient_ = &validClient;
    canProceed_ = &canProceed;
    jobOption_ = jobOption;
    customerStyle_ = style;
    JobGrid = new ui::DataGrid(this);
    QList<ui::GridColumn> columns{{QStringLiteral("JOBNO"), QStringLiteral("Job card"), 110},
                                  {QStringLiteral("DESC"), QStringLiteral("Description"), 200, 120}};
    if (style.billingColumn)
        columns << ui::GridColumn{QStringLiteral("SBILLING"), QStringLiteral("Billing Status"), 90};
    JobGrid->setColumns(columns);
    // The row's values are ignored: one colour applies to the whole grid.
    if (style.jobsColour.isValid())
        JobGrid->setRowColour([colour = style.jobsColour](const QVariantMap&) { return std::optional<QColor>(colour); });
    addGrowingRow(JobGrid);
    JobNavigator = new ui::RecordNavigator(this, JobGrid);
    addRow(JobNavigator);
    Customer->changed = [this] { CustomerCodeChange(); };
    if (jobOption)
        connect(jobOption, &QCheckBox::toggled, this, [this] { jobOptionClick(); });
    return Customer;
}

void JobReportDialog::jobOptionClick()
{
    // The code is copied before the box is cleared. Clearing first makes setCode() a real change
    // even when the box already showed that code. Unticking skips this and only hides the customer
    // and its job cards.
    if (jobOption_->isChecked()) {
        // The current customer afresh, which runs its look-up.
        const QString code = customerCode_.isEmpty() ? Customer->code() : customerCode_;
        Customer->CodeBox->clear();
        Customer->setCode(code);
    }
    showJobs();
}

// An emptied box returns early and leaves the flags and job cards alone. Otherwise the customer is
// searched, the job cards are read again, and showJobs() and customerLookedUp() follow even after
// a database error.
void JobReportDialog::CustomerCodeChange()
{
    if (Customer->code().isEmpty()) {
        if (customerStyle_.emptyClearsName)
            Customer->NameLabel->clear();
        return;
    }
    *validClient_ = false;
    if (!hasConnection())
        return;
    try {
        const QVariantMap found = Customer->find(Customer->code());
        if (found.isEmpty()) {
            // The job cards stay those of the customer found last.
            Customer->NameLabel->setText(customerStyle_.notFoundText);
        } else {
            const QString name = found.value(QStringLiteral("FULLNAME")).toString().trimmed();
            // A closed customer still counts as valid; only its name line differs, for example
            // "Smith is closed." for a customer named Smith.
            const bool open = found.value(QStringLiteral("CANBILL")).toInt() == 1;
            Customer->NameLabel->setText(open ? name : name + ClosedCustomerText);
            *validClient_ = true;
            // Replaced only when a customer is found, so after a failed search the query below
            // lists the previous customer's jobs again.
            clientCoy_ = found.value(QStringLiteral("CLIENTCOY")).toString().trimmed();
            customerCode_ = found.value(QStringLiteral("CLICODE")).toString().trimmed();
        }
        // The grid must drop the old query before the assignment to jobs_ destroys it.
        JobGrid->clearSource();
        jobs_ = std::make_unique<db::Query>(connection());
        // A NULL in ENABLED does not satisfy the comparison, so such a job card reads "Disabled".
        jobs_->add(QStringLiteral("SELECT JOBNO, DESC, CASE WHEN ENABLED <> 0 THEN 'Enabled' ELSE 'Disabled' END AS SBILLING"));
        jobs_->add(QStringLiteral("FROM CLIJOBS WHERE CLIENTCOY =:sClientCoy ORDER BY JOBNO"));
        jobs_->bind(QStringLiteral("sClientCoy"), clientCoy_);
        jobs_->open();
        JobGrid->setSource(jobs_.get());
        *canProceed_ = !JobGrid->isEmpty();
    } catch (const db::Error& e) {
        *canProceed_ = false;
        ui::showFailure(e.message());
    }
    showJobs();
    customerLookedUp();
}

// A dialog without an option box behaves as if the option were ticked. The grid then needs a job
// card or jobsAlwaysShown; with the option unticked it stays hidden whatever the style says. The
// early return lets resetChoices() call this in dialogs without a customer.
void JobReportDialog::showJobs()
{
    if (!JobGrid)
        return;
    const bool option = !jobOption_ || jobOption_->isChecked();
    if (jobOption_)
        Customer->setVisible(option);
    const bool shown = option && (*canProceed_ || customerStyle_.jobsAlwaysShown);
    JobGrid->setVisible(shown);
    JobNavigator->setVisible(shown);
}

QString JobReportDialog::selectedJobNo() const
{
    // jobs_ is null until the first customer search gets as far as its job cards, and the grid may
    // have no current row.
    if (!JobGrid || !jobs_ || JobGrid->currentRow() < 0)
        return {};
    return JobGrid->currentValue(QStringLiteral("JOBNO")).toString().trimmed();
}

// Dates come first, then codes, then the option, and resetOptions() last, so a derived dialog can
// rely on the others being in place.
void JobReportDialog::resetChoices()
{
    if (ToDateOnlyCheck) {
        const QDate today = sys::today();
        ToPicker->setDate(today);
        // A fixed count of days, not a calendar year: from 1 March 2024 it gives 2 March 2023,
        // because 29 February lies between.
        FromPicker->setDate(today.addDays(-365));
        ToDateOnlyCheck->setChecked(true);
        // setChecked() signals only a change of state. With the box already ticked, this call is
        // what hides the From row.
        ToDateOnlyCheckClick();
    }
    try {
        // If first() throws, the remaining look-ups and the customer are skipped, but the option
        // and the derived dialog's own defaults are still reset.
        for (const LookUp& l : lookUps_)
            l.choice->setCode(l.choice->first());
        if (Customer)
            Customer->setCode(Customer->first());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    if (jobOption_)
        jobOption_->setChecked(false);
    showJobs();
    resetOptions();
}

void JobReportDialog::runDone()
{
    // The dialog becomes the active window again when the preview closes: its activation puts
    // the defaults back, as on every activation.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The property marks a preview already watched. Without it, a second run while the preview
        // is open would connect twice and activate the dialog twice when it closes.
        auto* preview = dynamic_cast<report::PreviewWindow*>(w);
        if (!preview || preview->parentWidget() != this || preview->property("jobReportWatched").toBool())
            continue;
        preview->setProperty("jobReportWatched", true);
        // The weak pointer covers a preview destroyed along with the dialog: alive_ then holds
        // false or is already gone, and the handler returns before touching any member.
        connect(preview, &QObject::destroyed, this, [this, alive = std::weak_ptr<bool>(alive_)] {
            const auto living = alive.lock();
            if (!living || !*living || !hasBeenShown())
                return;
            // A pending close is used up by one preview; otherwise the dialog stays and its
            // defaults are restored.
            if (closePending_) {
                closePending_ = false;
                close();
            } else {
                runActivate();
            }
        });
    }
}

// The base dialog's answer is returned unchanged. A refusal is only remembered, and only when the
// user left by Exit in a dialog whose look closes on Exit.
bool JobReportDialog::FormCloseQuery()
{
    const bool leaves = report::ReportDialog::FormCloseQuery();
    // Exit refused while the preview is open takes effect once the preview has closed.
    if (!leaves && look_.printAndExitClose && leftByExit())
        closePending_ = true;
    return leaves;
}

// Relies on the print handler having run already: the preview is then either open, and the watcher
// closes the dialog later, or it is not, and the dialog closes at once.
void JobReportDialog::closeWhenPreviewShut()
{
    if (report::Preview::isOpen(dialog.previewKey))
        closePending_ = true;
    else
        close();
}

} // namespace jobreports
