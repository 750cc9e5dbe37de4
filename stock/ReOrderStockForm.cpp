// The reorder list dialog.
#include "stock/ReOrderStockForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "stock/ReportRun.h"

namespace stock {

TReOrderStockForm::TReOrderStockForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ReOrderStockForm"), ui::Placement::None)
{
    setWindowTitle(QStringLiteral("Stock reorder selection."));
    setBackgroundColour(ui::WheatColour);
    auto* format = new QGroupBox(QStringLiteral("  Define Format  "), this);
    ReceiptRadio = new QRadioButton(QStringLiteral("Receipt printer"), format);
    A4Radio = new QRadioButton(QStringLiteral("A4 Printer"), format);
    auto* formats = new QVBoxLayout(format);
    formats->addWidget(ReceiptRadio);
    formats->addWidget(A4Radio);
    NoDiscontinuedCheck = new QCheckBox(QStringLiteral("No discontinued items."), this);
    PreviewBtn = new QPushButton(QStringLiteral("Preview "), this);
    PrintBtn = new QPushButton(QStringLiteral("Print"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(format);
    layout->addWidget(NoDiscontinuedCheck);
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PreviewBtn);
    buttons->addWidget(PrintBtn);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    layout->addLayout(buttons);
    resize(360, 220);
}

void TReOrderStockForm::FormActivate()
{
    if (activated_)
        return;
    activated_ = true;
    ReceiptRadio->setChecked(true);
    NoDiscontinuedCheck->setChecked(true);
}

std::optional<report::Document> TReOrderStockForm::build()
{
    try {
        return reorderReport(connection(), iCoyCode, ReceiptRadio->isChecked(), NoDiscontinuedCheck->isChecked());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
    return std::nullopt;
}

void TReOrderStockForm::run(bool preview)
{
    if (report::Preview::refuseIfOpen(kReorderCaption, kPreviewAlreadyActive))
        return;
    std::optional<report::Document> doc = build();
    if (doc)
        previewOrPrint(this, std::move(*doc), kReorderCaption, preview);
}

void TReOrderStockForm::PreviewBtnClick()
{
    run(true);
}

void TReOrderStockForm::PrintBtnClick()
{
    run(false);
}

void TReOrderStockForm::ExitBtnClick()
{
    if (report::Preview::refuseIfOpen(kReorderCaption, kPreviewStillActive))
        return;
    close();
}

} // namespace stock
