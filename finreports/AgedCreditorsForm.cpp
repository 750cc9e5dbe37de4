// The aged creditors report dialog.
#include "finreports/AgedCreditorsForm.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>

#include "debtors/DebtorAgeing.h"
#include "finreports/AgedCredReportForm.h"
#include "finreports/CreditorAgeingRun.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"

namespace finreports {

TAgedCreditorsForm::TAgedCreditorsForm(QWidget* parent)
    : ui::ReportDialog(parent, {.section = QStringLiteral("AgedCreditorsForm"), .placement = ui::Placement::None,
                                .title = QStringLiteral("Aged Creditors Analysis Report"), .helpContext = 840,
                                .previewCaption = AgedCreditorsCaption,
                                .stillActiveText = QStringLiteral("The preview is still active.  Reselect it."),
                                .preview = {.modal = true}, .printText = QStringLiteral("Print "),
                                .previewText = QStringLiteral("Preview"), .exitText = QStringLiteral("Exit"),
                                .helpLine = QStringLiteral("F1 - Help")})
{
    setHelpFile(QStringLiteral("REZoda60.riz"));
    addDateRange({.toText = QStringLiteral("&Payments due by : "), .toOnly = true});
    DatePicker = Dates->ToPicker;
    DatePicker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    PrintBtn->setDefault(true);
    resize(440, 150);
}

TAgedCreditorsForm::~TAgedCreditorsForm() = default;

void TAgedCreditorsForm::FormActivate()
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

void TAgedCreditorsForm::FormClose()
{
    work_.reset();
    ui::ReportDialog::FormClose();
}

report::Document TAgedCreditorsForm::build()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    TAgedCredReportForm rep;
    rep.iCoyCode = iCoyCode;
    rep.endDate = DatePicker->date();
    sKeyCode = runCreditorAgeing(connection(), iCoyCode, rep.endDate);
    rep.sKeyCode = sKeyCode;
    return rep.build(connection());
}

void TAgedCreditorsForm::runDone()
{
    try {
        debtors::removeAgeingRun(connection(), sKeyCode);
        debtors::emptyAgeingTable(connection(), work_.get());
    } catch (const db::Error&) {
        // The run's rows stay behind under their own key, which no reader asks for again.
    }
}

} // namespace finreports
