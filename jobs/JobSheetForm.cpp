// The job sheet dialog.
#include "jobs/JobSheetForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "customers/ClientListForm.h"
#include "customers/LinkKeys.h"
#include "jobs/JobSheetReport.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace jobs {

TJobSheetForm::TJobSheetForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("JobSheetForm"))
{
    setWindowTitle(QStringLiteral("Job sheet selection"));
    setBackgroundColour(ui::HubColour);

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
    connect(typeGroup, &QButtonGroup::buttonClicked, this, [this] { RadioGroup1Click(); });

    CustomerGroup = new QGroupBox(QStringLiteral("  Select/Create customer  "), this);
    CliCodeEdit = new ui::CodeBox(CustomerGroup);
    ui::fitToColumn(CliCodeEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    SpeedButton1 = new QPushButton(QStringLiteral("..."), CustomerGroup);
    CliNameLabel = new QLabel(CustomerGroup);
    auto* custLayout = new QHBoxLayout(CustomerGroup);
    custLayout->addWidget(new QLabel(QStringLiteral("Code :"), CustomerGroup));
    custLayout->addWidget(CliCodeEdit);
    custLayout->addWidget(SpeedButton1);
    custLayout->addWidget(CliNameLabel, 1);
    custLayout->addWidget(new ui::RecordNavigator(CustomerGroup, [this](int s) { DBNavigator1Click(s); }));
    connect(CliCodeEdit, &QLineEdit::textChanged, this, [this] { CliCodeEditChange(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });

    JobsGrid = new ui::DataGrid(this);
    JobsGrid->setColumns({{QStringLiteral("JOBNO"), QStringLiteral("Job card"), 100},
                          {QStringLiteral("DESC"), QStringLiteral("Description"), 300, 100},
                          {QStringLiteral("STARTDATE"), QStringLiteral("Opened"), 80}});
    NotesCheck = new QCheckBox(QStringLiteral("Include notes."), this);
    BitBtn1 = new QPushButton(QStringLiteral("Exit"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Print"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Preview"), this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(NotesCheck);
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(type);
    layout->addWidget(CustomerGroup);
    layout->addWidget(JobsGrid, 1);
    layout->addLayout(buttons);
    resize(620, 420);
}

TJobSheetForm::~TJobSheetForm() = default;

void TJobSheetForm::FormActivate()
{
    // Set up on the first activation only: coming back from the customer list keeps the
    // customer picked there.
    if (hasConnection())
        return;
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT CLICODE FROM CLIENTS WHERE COYCODE = :iCoyCode ORDER BY CLICODE"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.open();
        customers_.clear();
        for (q.first(); !q.eof(); q.next())
            customers_ << q.value(QStringLiteral("CLICODE")).toString().trimmed();
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
        return;
    }
    if (!sCliCode.isEmpty()) {
        CustomerRadio->setChecked(true);
        CliCodeEdit->setText(sCliCode);
    } else {
        BlankRadio->setChecked(true);
        CliCodeEdit->setText(customers_.isEmpty() ? QString() : customers_.first());
    }
    RadioGroup1Click();
    CliCodeEditChange();
    ClientsTableAfterScroll();
}

void TJobSheetForm::FormClose()
{
    JobsGrid->clearSource();
    jobs_.reset();
    closeConnection();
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
    if (customers_.isEmpty()) {
        ui::refuse(QStringLiteral("No customers created.  Select the list to create one."));
        return;
    }
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT FULLNAME, CANBILL FROM CLIENTS WHERE COYCODE = :iCoyCode AND CLICODE = :sCliCode"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.bind(QStringLiteral("sCliCode"), code);
        q.open();
        if (q.isEmpty()) {
            CliNameLabel->setText(QStringLiteral("Could not find that customer."));
            return;
        }
        const QString name = q.value(QStringLiteral("FULLNAME")).toString().trimmed();
        CliNameLabel->setText(q.value(QStringLiteral("CANBILL")).toInt() == 1 ? name
                                                                              : name + QStringLiteral(" is closed."));
        if (currentCustomer_ != code) {
            currentCustomer_ = code;
            ClientsTableAfterScroll();
        }
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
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
        jobs_->bind(QStringLiteral("sClientCoy"), customers::linkKey(currentCustomer_, iCoyCode));
        jobs_->open();
        const bool found = !currentCustomer_.isEmpty() && customers_.contains(currentCustomer_);
        JobsGrid->setSource(jobs_.get());
        JobsGrid->setVisible(found);
        bHasProj = found && !JobsGrid->isEmpty();
        if (bHasProj)
            JobsGrid->setCurrentRow(0);
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

void TJobSheetForm::DBNavigator1Click(int step)
{
    if (customers_.isEmpty())
        return;
    int at = int(customers_.indexOf(currentCustomer_));
    if (step == -2)
        at = 0;
    else if (step == 2)
        at = int(customers_.size()) - 1;
    else
        at = std::clamp(at + step, 0, int(customers_.size()) - 1);
    CliCodeEdit->setText(customers_[at]);
}

void TJobSheetForm::SpeedButton1Click()
{
    customers::TClientListForm list(this);
    list.iCoyCode = iCoyCode;
    ui::showModal(list);
    if (list.bSelected)
        CliCodeEdit->setText(list.CodeHolder);
}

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

void TJobSheetForm::BitBtn3Click()
{
    if (report::Preview::refuseIfOpen(JobSheetCaption, QStringLiteral("The preview is already active.  Reselect it.")))
        return;
    try {
        report::Preview::show(buildJobSheet(connection(), request()), JobSheetCaption, {}, this);
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

void TJobSheetForm::BitBtn2Click()
{
    if (report::Preview::refuseIfOpen(JobSheetCaption, QStringLiteral("The preview is already active.  Reselect it.")))
        return;
    try {
        report::print(buildJobSheet(connection(), request()));
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

void TJobSheetForm::BitBtn1Click()
{
    close();
}

} // namespace jobs
