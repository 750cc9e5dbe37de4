// The frame of the ageing report dialogs.
#include "debtors/AgeingReportDialog.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>

#include "debtors/DebtorAgeing.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

namespace {

// The hourglass while the ageing runs.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each set needs its restore. The destructor supplies
    // it also when the ageing throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

AgeingReportDialog::AgeingReportDialog(QWidget* parent, const Setup& setup, const QString& dateCaption)
    : report::ReportDialog(parent, setup)
{
    addDateRange({.toText = dateCaption, .toOnly = true});
    // An alias for the picker of the date range, which was asked for its "to" date only; it exists
    // only after addDateRange.
    DatePicker = Dates->ToPicker;
    DatePicker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    PrintBtn->setDefault(true);
    resize(440, 150);
}

AgeingReportDialog::~AgeingReportDialog() = default;

void AgeingReportDialog::FormActivate()
{
    report::ReportDialog::FormActivate();
    try {
        // Activation can come more than once; the table is opened the first time only. After a
        // failure the pointer is empty again, so the next activation retries.
        if (!work_) {
            work_ = std::make_unique<db::Table>(connection(), QStringLiteral("QORDEBT"));
            work_->open();
        }
    } catch (const db::Error& e) {
        work_.reset();
        ui::showFailure(e.message());
    }
}

void AgeingReportDialog::FormClose()
{
    work_.reset();
    report::ReportDialog::FormClose();
}

report::Document AgeingReportDialog::build()
{
    const WaitCursor wait;
    const QDate endDate = DatePicker->date();
    // Kept in the member, not a local, because runDone needs the key later to delete these rows.
    sKeyCode = runAgeing(connection(), endDate);
    return runReport(connection(), sKeyCode, endDate);
}

// Deletes this run first and only then tries to empty the table, passing the dialog's own hold on
// it along.
void AgeingReportDialog::runDone()
{
    try {
        removeAgeingRun(connection(), sKeyCode);
        emptyAgeingTable(connection(), work_.get());
    } catch (const db::Error&) {
        // The run's rows stay behind under their own key, which no reader asks for again.
    }
}

} // namespace debtors
