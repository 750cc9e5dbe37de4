// The staff timesheet dialog.
#include "jobs/TSLedgerRptForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "jobs/TSDirectForm.h"
#include "jobs/TimesheetReports.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"

namespace jobs {

TTSLedgerRptForm::TTSLedgerRptForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("TSLedgerRptForm"))
{
    setWindowTitle(QStringLiteral("Generate staff  timesheet"));
    setHelpContext(262);
    setBackgroundColour(ui::WheatColour);
    EmpNameLabel = new QLabel(this);
    FromDatePicker = ui::longDateEdit(this);
    ToDatePicker = ui::longDateEdit(this);
    FromDatePicker->setDate(sys::today().addDays(-14));
    ToDatePicker->setDate(sys::today());
    PrintBtn = new QPushButton(QStringLiteral("&Print"), this);
    PreviewBtn = new QPushButton(QStringLiteral("Pre&View"), this);
    ExitBtn = new QPushButton(QStringLiteral("E&xit"), this);
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    auto* g = new QGridLayout(this);
    g->addWidget(EmpNameLabel, 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("From"), this), 1, 0);
    g->addWidget(FromDatePicker, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("To"), this), 2, 0);
    g->addWidget(ToDatePicker, 2, 1, 1, 2);
    g->addWidget(PrintBtn, 3, 0);
    g->addWidget(PreviewBtn, 3, 1);
    g->addWidget(ExitBtn, 3, 2);
}

TTSLedgerRptForm::~TTSLedgerRptForm() = default;

void TTSLedgerRptForm::FormShow()
{
    EmpNameLabel->setText(TSDirectForm ? TSDirectForm->employeeName() : QString());
}

report::Document TTSLedgerRptForm::build()
{
    db::Connection connection;
    return buildStaffTimesheet(connection, iCoyCode, TSDirectForm ? TSDirectForm->employeeCode() : QString(),
                               TSDirectForm ? TSDirectForm->employeeName() : QString(), FromDatePicker->date(),
                               ToDatePicker->date());
}

void TTSLedgerRptForm::PrintBtnClick()
{
    if (report::Preview::refuseIfOpen(TimesheetCaption, TimesheetPreviewActive))
        return;
    try {
        report::print(build());
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

void TTSLedgerRptForm::PreviewBtnClick()
{
    if (report::Preview::refuseIfOpen(TimesheetCaption, TimesheetPreviewActive))
        return;
    try {
        report::PreviewOptions options;
        options.exports = int(report::ExportFormat::Csv) | int(report::ExportFormat::Xlsx) | int(report::ExportFormat::Pdf);
        report::Preview::show(build(), TimesheetCaption, options, this);
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

void TTSLedgerRptForm::ExitBtnClick()
{
    if (report::Preview::refuseIfOpen(TimesheetCaption, QStringLiteral("The timesheet preview is still active.  Close it.")))
        return;
    close();
}

} // namespace jobs
