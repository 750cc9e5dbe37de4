// The supplier stock dialog with styles.
#include "stock/DetAuditRptForm.h"

namespace stock {

// The constructor only hands SupplierReportDialog its section name and texts; what sets this
// dialog apart at run time is its two overrides, detailed layout and no beep.
TDetAuditRptForm::TDetAuditRptForm(QWidget* parent)
    : SupplierReportDialog(parent, {.section = QStringLiteral("DetAuditRptForm"),
                                    .titlePrefix = QStringLiteral("Stock report (including details) by supplier for :  "),
                                    .caption = kSupplierStockCaption,
                                    .alreadyRunning = kPreviewAlreadyActive,
                                    .stillRunning = kPreviewStillActive})
{
}

} // namespace stock
