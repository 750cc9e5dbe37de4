// The reorder list dialog.
#include "stock/ReOrderStockForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "stock/StockReports.h"

namespace stock {

// Offers the paper format and the leaving out of discontinued items, and turns both into the
// reorder report. The captions and button texts go to ReportDialog, and build() reads the two
// controls at the moment it is called, so no copy of the choices can go stale.
TReOrderStockForm::TReOrderStockForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("ReOrderStockForm"),
                                .title = QStringLiteral("Stock reorder selection."), .colour = ui::WheatColour,
                                .previewCaption = kReorderCaption, .printText = QStringLiteral("Print"),
                                .previewText = QStringLiteral("Preview "), .exitText = QStringLiteral("Exit"),
                                .keepChoices = true})
{
    auto* format = new QGroupBox(QStringLiteral("  Define Format  "), this);
    ReceiptRadio = new QRadioButton(QStringLiteral("Receipt printer"), format);
    A4Radio = new QRadioButton(QStringLiteral("A4 Printer"), format);
    auto* formats = new QVBoxLayout(format);
    formats->addWidget(ReceiptRadio);
    formats->addWidget(A4Radio);
    addRow(format);
    NoDiscontinuedCheck = new QCheckBox(QStringLiteral("No discontinued items."), this);
    addRow(NoDiscontinuedCheck);
    resize(360, 220);
}

void TReOrderStockForm::resetChoices()
{
    // The radio buttons share one group box as parent, so checking this one unchecks A4Radio.
    ReceiptRadio->setChecked(true);
    NoDiscontinuedCheck->setChecked(true);
}

report::Document TReOrderStockForm::build()
{
    // The format travels as one flag: true for the receipt layout, false for A4.
    return reorderReport(connection(), iCoyCode, ReceiptRadio->isChecked(), NoDiscontinuedCheck->isChecked());
}

} // namespace stock
