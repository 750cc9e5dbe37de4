// The stock list chooser.
#include "stock/StockRptsForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace stock {

// Lets the user pick a stock list layout and builds that report for the base dialog to preview or
// print. The constructor hands the base its captions and messages, then adds the format group and
// two check boxes. Ticking the export box hides the format group, and build turns the current
// settings into a layout, counts its rows and runs the report under a progress window.
TStockRptsForm::TStockRptsForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("StockRptsForm"),
                                .title = QStringLiteral("Stock report selection."), .colour = ui::WheatColour,
                                .previewCaption = kStockReportCaption, .alreadyActiveText = kReportAlreadyRunning,
                                .stillActiveText = kStockReportStillRunning, .printText = QStringLiteral("Print"),
                                .previewText = QStringLiteral("Preview "), .exitText = QStringLiteral("Exit"),
                                .keepChoices = true})
{
    FormatGroup = new QGroupBox(QStringLiteral("  Define Format  "), this);
    // Both radio buttons have the group box as parent, which makes them exclusive: checking one
    // clears the other.
    LinesGroupsRadio = new QRadioButton(QStringLiteral("By lines and groups"), FormatGroup);
    NoGroupingRadio = new QRadioButton(QStringLiteral("No grouping"), FormatGroup);
    auto* formats = new QVBoxLayout(FormatGroup);
    formats->addWidget(LinesGroupsRadio);
    formats->addWidget(NoGroupingRadio);
    addRow(FormatGroup);
    ExportCheck = new QCheckBox(QStringLiteral("Export as text"), this);
    addRow(ExportCheck);
    NoDiscontinuedCheck = new QCheckBox(QStringLiteral("No discontinued items."), this);
    addRow(NoDiscontinuedCheck);
    connect(ExportCheck, &QCheckBox::toggled, this, [this] { ExportCheckClick(); });
    resize(380, 240);
}

void TStockRptsForm::resetChoices()
{
    LinesGroupsRadio->setChecked(true);
    ExportCheck->setChecked(false);
    NoDiscontinuedCheck->setChecked(true);
    // Set directly because toggled is emitted only when the box changes state; clearing a box that
    // is already clear would not run ExportCheckClick.
    FormatGroup->setVisible(true);
}

void TStockRptsForm::ExportCheckClick()
{
    FormatGroup->setVisible(!ExportCheck->isChecked());
}

StockListLayout TStockRptsForm::layout() const
{
    // A hidden format group keeps its radio choice, which is still passed on here beside the
    // export flag.
    return stockListLayout(ExportCheck->isChecked(), LinesGroupsRadio->isChecked(), bHasclothing);
}

report::Document TStockRptsForm::build()
{
    // The layout and the flag are read once, so the count and the report work from the same
    // choices.
    const StockListLayout chosen = layout();
    const bool noDiscontinued = NoDiscontinuedCheck->isChecked();
    const int rows = stockListCount(connection(), iCoyCode, chosen, noDiscontinued);
    return report::buildWithProgress(this, rows, [&](const RowProgress& progress) {
        return stockListReport(connection(), iCoyCode, chosen, noDiscontinued, {}, progress);
    });
}

} // namespace stock
