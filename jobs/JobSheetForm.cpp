// The job sheet dialog.
#include "jobs/JobSheetForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "company/CustomerCodes.h"
#include "company/LinkKeys.h"
#include "jobs/JobSheetReport.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace jobs {

// Lets the user pick a blank sheet or a customer with one of that customer's job cards, and turns
// the pick into the job sheet report. A change in the code box looks the customer up, keeps the
// code in currentCustomer_ and reloads the grid of cards; build() later reads the radio buttons,
// code box and grid row into a JobSheetRequest. The grid reads through jobs_, so that query has to
// stay alive while it is the grid's source. BlankRadio is ticked before its signal is connected
// because the handler uses CustomerGroup, which is created afterwards.
TJobSheetForm::TJobSheetForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("JobSheetForm"), .placement = ui::Placement::Position,
                                .title = QStringLiteral("Job sheet selection"), .colour = ui::HubColour,
                                .previewCaption = JobSheetCaption, .stillActiveText = {},
                                .printText = QStringLiteral("Print"), .previewText = QStringLiteral("Preview"),
                                .exitText = QStringLiteral("Exit"), .keepChoices = true})
{
    auto* type = new QGroupBox(QStringLiteral("  Type  "), this);
    BlankRadio = new QRadioButton(QStringLiteral("Blank"), type);
    CustomerRadio = new QRadioButton(QStringLiteral("Customer"), type);
    auto* typeGroup = new QButtonGroup(this);
    typeGroup->addButton(BlankRadio);
    typeGroup->addButton(CustomerRadio);
    BlankRadio->setChecked(true);
    auto* typeLayout = new QHBoxLayout(type);
    typeLayout->addWidget(BlankRadio);
    typeLayout->addWidget(CustomerRadio);
    typeLayout->addStretch();
    // The two buttons exclude each other, so this one signal covers a switch in either direction.
    connect(BlankRadio, &QRadioButton::toggled, this, [this] { RadioGroup1Click(); });
    addRow(type);

    CustomerGroup = new QGroupBox(QStringLiteral("  Select/Create customer  "), this);
    ui::CodeTable customers = company::customerCodes();
    customers.caption = QStringLiteral("Code :");
    customer_ = addCodeChoice(customers, ui::CodeChoice::BoxKind::Capitals, {}, CustomerGroup);
    CliCodeEdit = customer_->CodeBox;
    CliNameLabel = customer_->NameLabel;
    SpeedButton1 = customer_->ListButton;
    customer_->changed = [this] { CliCodeEditChange(); };

    JobsGrid = new ui::DataGrid(this);
    JobsGrid->setColumns({{QStringLiteral("JOBNO"), QStringLiteral("Job card"), 100},
                          {QStringLiteral("DESC"), QStringLiteral("Description"), 300, 100},
                          {QStringLiteral("STARTDATE"), QStringLiteral("Opened"), 80}});
    addGrowingRow(JobsGrid);
    NotesCheck = new QCheckBox(QStringLiteral("Include notes."), this);
    addRow(NotesCheck);
    BitBtn1 = ExitBtn;
    BitBtn2 = PrintBtn;
    BitBtn3 = PreviewBtn;
    resize(620, 460);
}

TJobSheetForm::~TJobSheetForm() = default;

void TJobSheetForm::resetChoices()
{
    // The first customer is read before a widget is touched, so a database error here leaves the
    // choices as they were. A code set by the opener wins over the first one on file.
    try {
        const QString first = customer_->first();
        if (!sCliCode.isEmpty()) {
            CustomerRadio->setChecked(true);
            CliCodeEdit->setText(sCliCode);
        } else {
            BlankRadio->setChecked(true);
            CliCodeEdit->setText(first);
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    // The handlers are called outright because a button or box that already holds the value sends
    // no change signal. The grid needs its own call: CliCodeEditChange returns early when there is
    // no customer and skips the reload when the code equals currentCustomer_.
    RadioGroup1Click();
    CliCodeEditChange();
    ClientsTableAfterScroll();
}

void TJobSheetForm::FormClose()
{
    // The grid lets go of the query before it is destroyed; the other order would leave the grid
    // pointing at a deleted source.
    JobsGrid->clearSource();
    jobs_.reset();
    report::ReportDialog::FormClose();
}

void TJobSheetForm::RadioGroup1Click()
{
    CustomerGroup->setVisible(CustomerRadio->isChecked());
}

void TJobSheetForm::CliCodeEditChange()
{
    const QString code = CliCodeEdit->text().trimmed().toUpper();
    if (code.isEmpty()) {
        CliNameLabel->clear();
        return;
    }
    if (!hasConnection())
        return;
    try {
        if (customer_->first().isEmpty()) {
            ui::refuse(QStringLiteral("No customers created.  Select the list to create one."));
            return;
        }
        const QVariantMap customer = customer_->find(code);
        if (customer.isEmpty()) {
            CliNameLabel->setText(QStringLiteral("Could not find that customer."));
            return;
        }
        const QString name = customer.value(QStringLiteral("FULLNAME")).toString().trimmed();
        // A CANBILL other than 1, including a null, which converts to 0, adds " is closed." to the
        // name. Such a customer's cards are still listed.
        CliNameLabel->setText(customer.value(QStringLiteral("CANBILL")).toInt() == 1 ? name
                                                                                     : name + QStringLiteral(" is closed."));
        // The grid is read again just when the code differs from the last one found.
        // currentCustomer_ is set first because ClientsTableAfterScroll takes its key from it.
        if (currentCustomer_ != code) {
            currentCustomer_ = code;
            ClientsTableAfterScroll();
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TJobSheetForm::ClientsTableAfterScroll()
{
    if (!hasConnection())
        return;
    try {
        if (!jobs_)
            jobs_ = std::make_unique<db::Query>(connection());
        jobs_->close();
        jobs_->setSql(QStringLiteral("SELECT * FROM CLIJOBS WHERE CLIENTCOY = :sClientCoy ORDER BY JOBNO"));
        jobs_->bind(QStringLiteral("sClientCoy"), company::linkKey(currentCustomer_, iCoyCode));
        jobs_->open();
        // The query is opened even without a valid customer; this second lookup decides whether
        // the grid is shown and whether bHasProj may become true.
        const bool found = !currentCustomer_.isEmpty() && !customer_->find(currentCustomer_).isEmpty();
        JobsGrid->setSource(jobs_.get());
        JobsGrid->setVisible(found);
        bHasProj = found && !JobsGrid->isEmpty();
        // Starting on the first card means request() has a job number even if the user never
        // clicks in the grid.
        if (bHasProj)
            JobsGrid->setCurrentRow(0);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TJobSheetForm::DBNavigator1Click(int step)
{
    using Navigator = ui::RecordNavigator;
    const std::pair<int, void (Navigator::*)()> moves[] = {
        {Navigator::FirstStep, &Navigator::first}, {Navigator::PriorStep, &Navigator::prior},
        {Navigator::NextStep, &Navigator::next}, {Navigator::LastStep, &Navigator::last}};
    // A step that is not in the table moves nothing. The parentheses around the member pointer
    // expression are required, since a call binds tighter than ->*.
    for (const auto& [which, move] : moves)
        if (which == step)
            (customer_->Navigator->*move)();
}

void TJobSheetForm::SpeedButton1Click()
{
    customer_->chooseFromList();
}

// A blank sheet leaves both cliCode and jobNo empty, whatever the hidden customer box still holds.
// A customer without cards gives a cliCode with an empty jobNo.
JobSheetRequest TJobSheetForm::request() const
{
    JobSheetRequest r;
    r.coyCode = iCoyCode;
    if (CustomerRadio->isChecked()) {
        r.cliCode = CliCodeEdit->text().trimmed().toUpper();
        if (bHasProj && JobsGrid->currentRow() >= 0)
            r.jobNo = JobsGrid->currentValue(QStringLiteral("JOBNO")).toString().trimmed();
    }
    r.includeNotes = NotesCheck->isChecked();
    return r;
}

report::Document TJobSheetForm::build()
{
    return buildJobSheet(connection(), request());
}

} // namespace jobs
