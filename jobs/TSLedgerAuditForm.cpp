// The timesheet audit dialog.
#include "jobs/TSLedgerAuditForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "jobs/TimesheetReports.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"

namespace jobs {

TTSLedgerAuditForm::TTSLedgerAuditForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("TSLedgerAuditForm"))
{
    setWindowTitle(QStringLiteral("Generate Timesheet Ledger Audit "));
    setHelpContext(1230);
    setBackgroundColour(ui::HubColour);
    FromDatePicker = ui::longDateEdit(this);
    ToDatePicker = ui::longDateEdit(this);
    FromDatePicker->setDate(sys::today().addDays(-7));
    ToDatePicker->setDate(sys::today());
    PrintBtn = new QPushButton(QStringLiteral("Print"), this);
    PreviewBtn = new QPushButton(QStringLiteral("Pre&View"), this);
    ExitBtn = new QPushButton(QStringLiteral("E&xit"), this);
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    auto* g = new QGridLayout(this);
    // The labels' "&" marks their access keys: each label leads to its date picker, so the
    // ampersand is drawn as the underline of the key, not as a character.
    auto* fromLabel = new QLabel(QStringLiteral("&Entries between"), this);
    auto* toLabel = new QLabel(QStringLiteral("&And"), this);
    fromLabel->setBuddy(FromDatePicker);
    toLabel->setBuddy(ToDatePicker);
    g->addWidget(fromLabel, 0, 0);
    g->addWidget(FromDatePicker, 0, 1, 1, 2);
    g->addWidget(toLabel, 1, 0);
    g->addWidget(ToDatePicker, 1, 1, 1, 2);
    g->addWidget(PrintBtn, 2, 0);
    g->addWidget(PreviewBtn, 2, 1);
    g->addWidget(ExitBtn, 2, 2);
}

TTSLedgerAuditForm::~TTSLedgerAuditForm() = default;

report::Document TTSLedgerAuditForm::build()
{
    db::Connection connection;
    return buildTimesheetAudit(connection, iCoyCode, FromDatePicker->date(), ToDatePicker->date());
}

void TTSLedgerAuditForm::PrintBtnClick()
{
    if (report::Preview::refuseIfOpen(TimesheetCaption, TimesheetPreviewActive))
        return;
    try {
        report::print(build());
        close();
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

void TTSLedgerAuditForm::PreviewBtnClick()
{
    if (report::Preview::refuseIfOpen(TimesheetCaption, TimesheetPreviewActive))
        return;
    try {
        report::PreviewOptions options;
        options.exports = int(report::ExportFormat::Pdf) | int(report::ExportFormat::Xlsx);
        report::Preview::show(build(), TimesheetCaption, options, this);
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

void TTSLedgerAuditForm::ExitBtnClick()
{
    // The audit dialog closes even while its preview is open.
    report::Preview::refuseIfOpen(TimesheetCaption, QStringLiteral("The timesheet preview is still active.  Close it."));
    close();
}

} // namespace jobs
