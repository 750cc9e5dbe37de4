// The stock list chooser.
#include "stock/StockRptsForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "stock/ReportRun.h"

namespace stock {

TStockRptsForm::TStockRptsForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("StockRptsForm"), ui::Placement::None)
{
    setWindowTitle(QStringLiteral("Stock report selection."));
    setBackgroundColour(ui::WheatColour);
    FormatGroup = new QGroupBox(QStringLiteral("  Define Format  "), this);
    LinesGroupsRadio = new QRadioButton(QStringLiteral("By lines and groups"), FormatGroup);
    NoGroupingRadio = new QRadioButton(QStringLiteral("No grouping"), FormatGroup);
    auto* formats = new QVBoxLayout(FormatGroup);
    formats->addWidget(LinesGroupsRadio);
    formats->addWidget(NoGroupingRadio);
    ExportCheck = new QCheckBox(QStringLiteral("Export as text"), this);
    NoDiscontinuedCheck = new QCheckBox(QStringLiteral("No discontinued items."), this);
    PreviewBtn = new QPushButton(QStringLiteral("Preview "), this);
    PrintBtn = new QPushButton(QStringLiteral("Print"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    connect(ExportCheck, &QCheckBox::clicked, this, [this] { ExportCheckClick(); });
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FormatGroup);
    layout->addWidget(ExportCheck);
    layout->addWidget(NoDiscontinuedCheck);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PreviewBtn);
    buttons->addWidget(PrintBtn);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(380, 240);
}

void TStockRptsForm::FormActivate()
{
    // A preview closing activates the form again: the choices made stay.
    if (activated_)
        return;
    activated_ = true;
    LinesGroupsRadio->setChecked(true);
    ExportCheck->setChecked(false);
    NoDiscontinuedCheck->setChecked(true);
    FormatGroup->setVisible(true);
}

void TStockRptsForm::ExportCheckClick()
{
    FormatGroup->setVisible(!ExportCheck->isChecked());
}

StockListLayout TStockRptsForm::layout() const
{
    return stockListLayout(ExportCheck->isChecked(), LinesGroupsRadio->isChecked(), bHasclothing);
}

std::optional<report::Document> TStockRptsForm::build()
{
    try {
        const StockListLayout chosen = layout();
        const bool noDiscontinued = NoDiscontinuedCheck->isChecked();
        const int rows = stockListCount(connection(), iCoyCode, chosen, noDiscontinued);
        return buildReport(this, rows, [&](const RowProgress& progress) {
            return stockListReport(connection(), iCoyCode, chosen, noDiscontinued, {}, progress);
        });
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    return std::nullopt;
}

void TStockRptsForm::run(bool preview)
{
    if (report::Preview::refuseIfOpen(kStockReportCaption, kReportAlreadyRunning))
        return;
    std::optional<report::Document> doc = build();
    if (doc)
        previewOrPrint(this, std::move(*doc), kStockReportCaption, preview);
}

void TStockRptsForm::PreviewBtnClick()
{
    run(true);
}

void TStockRptsForm::PrintBtnClick()
{
    run(false);
}

void TStockRptsForm::ExitBtnClick()
{
    if (report::Preview::refuseIfOpen(kStockReportCaption, kStockReportStillRunning))
        return;
    close();
}

} // namespace stock
