// The aged debtors report dialog.
#include "debtors/ClientAgedDebtorsForm.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>

#include "debtors/AgedDebtReportForm.h"
#include "debtors/DebtorAgeing.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

namespace {

// The hourglass while the ageing runs.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TClientAgedDebtorsForm::TClientAgedDebtorsForm(QWidget* parent)
    : ui::ReportDialog(parent, {.section = QStringLiteral("ClientAgedDebtorsForm"), .placement = ui::Placement::Position,
                                .title = QStringLiteral("Aged Debtors Analysis Report"), .helpContext = 1420,
                                .colour = ui::SeaGreenColour, .previewCaption = DebtorsCaption,
                                .preview = {.modal = true}, .printText = QStringLiteral("Print "),
                                .previewText = QStringLiteral("Preview"), .exitText = QStringLiteral("Exit"),
                                .helpLine = QStringLiteral("F1 - Help")})
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    addDateRange({.toText = QStringLiteral("Due date ending :"), .toOnly = true});
    DatePicker = Dates->ToPicker;
    DatePicker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    PrintBtn->setDefault(true);
    resize(440, 150);
}

TClientAgedDebtorsForm::~TClientAgedDebtorsForm() = default;

void TClientAgedDebtorsForm::FormActivate()
{
    ui::ReportDialog::FormActivate();
    try {
        if (!work_) {
            work_ = std::make_unique<db::Table>(connection(), QStringLiteral("QORDEBT"));
            work_->open();
        }
    } catch (const db::Error& e) {
        work_.reset();
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
}

void TClientAgedDebtorsForm::FormClose()
{
    work_.reset();
    ui::ReportDialog::FormClose();
}

report::Document TClientAgedDebtorsForm::build()
{
    const WaitCursor wait;
    const QDate endDate = DatePicker->date();
    sKeyCode = runDebtorAgeing(connection(), iCoyCode, endDate);
    TAgedDebtReportForm rep;
    rep.iCoyCode = iCoyCode;
    rep.sKeyCode = sKeyCode;
    rep.endDate = endDate;
    return rep.build(connection());
}

void TClientAgedDebtorsForm::runDone()
{
    try {
        removeAgeingRun(connection(), sKeyCode);
        emptyAgeingTable(connection(), work_.get());
    } catch (const db::Error&) {
        // The run's rows stay behind under their own key, which no reader asks for again.
    }
}

void openAgedDebtorsReport(int coyCode, QWidget* parent)
{
    TClientAgedDebtorsForm form(parent);
    form.iCoyCode = coyCode;
    ui::showModal(form);
}

} // namespace debtors
