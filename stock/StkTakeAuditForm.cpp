// The choice of the stock take audit report.
#include "stock/StkTakeAuditForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"

namespace stock {

TStkTakeAuditForm::TStkTakeAuditForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("StkTakeAuditForm"))
{
    setWindowTitle(QStringLiteral("Stock take audit report."));
    auto* box = new QGroupBox(QStringLiteral("  Audit selections  "));
    DifferencesRadio = new QRadioButton(QStringLiteral("Where stock does not equal inventory"));
    AllRadio = new QRadioButton(QStringLiteral("All stock entries"));
    auto* choices = new QVBoxLayout(box);
    choices->addWidget(DifferencesRadio);
    choices->addWidget(AllRadio);
    PrintBtn = new QPushButton(QStringLiteral("Print"));
    PreviewBtn = new QPushButton(QStringLiteral("Preview"));
    ExitBtn = new QPushButton(QStringLiteral("Exit"));
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {PrintBtn, PreviewBtn, ExitBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(420, 190);
}

void TStkTakeAuditForm::FormActivate()
{
    setBackgroundColour(ui::WheatColour);
    setWindowTitle(QStringLiteral("Stock take audit report."));
    DifferencesRadio->setChecked(true);
}

AuditChoice TStkTakeAuditForm::choice() const
{
    return AllRadio->isChecked() ? AuditChoice::All : AuditChoice::Differences;
}

void TStkTakeAuditForm::PrintBtnClick()
{
    if (report::Preview::refuseIfOpen(kStockTakeAuditCaption, kAuditAlreadyRunning))
        return;
    try {
        report::print(stockTakeAuditDocument(connection(), iCoyCode, choice(), sys::today()));
    } catch (const db::Error& error) {
        ui::showError(error.message());
    } catch (const report::Error& error) {
        ui::showError(error.message());
    }
}

void TStkTakeAuditForm::PreviewBtnClick()
{
    if (report::Preview::refuseIfOpen(kStockTakeAuditCaption, kAuditAlreadyRunning))
        return;
    try {
        report::Preview::show(stockTakeAuditDocument(connection(), iCoyCode, choice(), sys::today()),
                              kStockTakeAuditCaption, {}, this);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TStkTakeAuditForm::ExitBtnClick()
{
    if (report::Preview::refuseIfOpen(kStockTakeAuditCaption, kAuditStillRunning))
        return;
    close();
}

} // namespace stock
