// The expiring batches dialog.
#include "stock/BatchPrintForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "stock/ReportRun.h"

namespace stock {

TBatchPrintForm::TBatchPrintForm(QWidget* parent)
    : ui::DataForm(parent, QString(), ui::Placement::None)
{
    setWindowTitle(QStringLiteral("Select batches to print"));
    setBackgroundColour(ui::WheatColour);
    StartDate = ui::longDateEdit(this);
    StopDate = ui::longDateEdit(this);
    PreviewBtn = new QPushButton(QStringLiteral("Preview"), this);
    PrintBtn = new QPushButton(QStringLiteral("Print"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Expires between : "), this), 0, 0);
    grid->addWidget(StartDate, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("and :"), this), 1, 0);
    grid->addWidget(StopDate, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PreviewBtn);
    buttons->addWidget(PrintBtn);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    grid->setRowStretch(2, 1);
    grid->addLayout(buttons, 3, 0, 1, 2);
    resize(420, 180);
}

void TBatchPrintForm::FormActivate()
{
    if (activated_)
        return;
    activated_ = true;
    StartDate->setDate(sys::today());
    StopDate->setDate(sys::today().addDays(30));
}

std::optional<report::Document> TBatchPrintForm::build()
{
    try {
        return batchExpiryReport(connection(), iCoyCode, StartDate->date(), StopDate->date());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
    return std::nullopt;
}

void TBatchPrintForm::run(bool preview)
{
    if (report::Preview::refuseIfOpen(kBatchReportCaption, kPreviewAlreadyActive))
        return;
    std::optional<report::Document> doc = build();
    // No batch in the range: nothing to show or print.
    if (!doc || doc->pageCount() == 0)
        return;
    previewOrPrint(this, std::move(*doc), kBatchReportCaption, preview);
}

void TBatchPrintForm::PreviewBtnClick()
{
    run(true);
}

void TBatchPrintForm::PrintBtnClick()
{
    run(false);
}

void TBatchPrintForm::ExitBtnClick()
{
    if (report::Preview::refuseIfOpen(kBatchReportCaption, kPreviewStillActive))
        return;
    close();
}

} // namespace stock
