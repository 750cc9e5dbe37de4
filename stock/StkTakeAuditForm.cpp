// The choice of the stock take audit report.
#include "stock/StkTakeAuditForm.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/system/Clock.h"

namespace stock {

// Lets the user pick between differing rows and all rows, and builds the stock take audit from
// that pick. The radio buttons are the only place the pick is held: resetChoices() sets it,
// choice() translates it and build() passes it on with the company and the day's date.
TStkTakeAuditForm::TStkTakeAuditForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("StkTakeAuditForm"), .placement = ui::Placement::Position,
                                .title = QStringLiteral("Stock take audit report."), .colour = ui::WheatColour,
                                .previewCaption = kStockTakeAuditCaption, .alreadyActiveText = kAuditAlreadyRunning,
                                .stillActiveText = kStockTakeAuditStillRunning, .printText = QStringLiteral("Print"),
                                .previewText = QStringLiteral("Preview"), .exitText = QStringLiteral("Exit")})
{
    auto* box = new QGroupBox(QStringLiteral("  Audit selections  "), this);
    DifferencesRadio = new QRadioButton(QStringLiteral("Where stock does not equal inventory"), box);
    AllRadio = new QRadioButton(QStringLiteral("All stock entries"), box);
    auto* choices = new QVBoxLayout(box);
    choices->addWidget(DifferencesRadio);
    choices->addWidget(AllRadio);
    addRow(box);
    resize(420, 190);
}

void TStkTakeAuditForm::resetChoices()
{
    // AllRadio is unchecked by this as well, since both buttons sit in the same group box.
    DifferencesRadio->setChecked(true);
}

AuditChoice TStkTakeAuditForm::choice() const
{
    // Only a checked AllRadio gives the full list; with neither button checked the result is still
    // Differences.
    return AllRadio->isChecked() ? AuditChoice::All : AuditChoice::Differences;
}

report::Document TStkTakeAuditForm::build()
{
    // The date is taken at each build, so a dialog left open past midnight uses the new day.
    return stockTakeAuditDocument(connection(), iCoyCode, choice(), sys::today());
}

} // namespace stock
