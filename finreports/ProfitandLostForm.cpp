// The profit and loss choices.
#include "finreports/ProfitandLostForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>

#include "finreports/BusinessRevenueReport.h"
#include "finreports/ProfitLossDepReport.h"
#include "ledger/BudgetsReportDialogForm.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"

namespace finreports {

// Collects the dates and options of a profit and loss print and turns them into one of two reports
// in build(). A department code passes through deptChanged(), which looks it up and leaves the
// outcome in bValidDept and sLinkCode; build() reads that pair only while the department box is
// ticked. Ticking the income statement unticks the department, since that statement covers the
// whole company.
TProfitandLostForm::TProfitandLostForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("ProfitandLostForm"),
                                .placement = ui::Placement::Position,
                                .titlePrefix = QStringLiteral("Revenue statement for : "),
                                .helpContext = 760,
                                .previewCaption = ProfitAndLossCaption,
                                .preview = {.zoom = report::PreviewOptions::Zoom::MaximisedWholePage},
                                .printText = QStringLiteral("Print")})
{
    setActivation(ui::Activation::WindowReturn);
    addDateRange({.fromText = QStringLiteral("Between "), .toText = QStringLiteral("and ")});
    Dept = addCodeChoice(ledger::budgetDepartments(QStringLiteral("&Department Code :")), ui::CodeChoice::BoxKind::Capitals,
                         QStringLiteral("&Report for Specific Department"));
    Dept->changed = [this] { deptChanged(); };
    Dept->ticked = [this] {
        if (Dept->SelectCheck->isChecked()) {
            Dept->setCode(Dept->current());
        } else {
            // Flag and code are dropped together, so that build() cannot pick up a department that
            // is no longer chosen.
            bValidDept = false;
            sLinkCode.clear();
        }
    };
    ExclGSTCheck = new QCheckBox(QStringLiteral("Exclude G.S.T."), this);
    addRow(ExclGSTCheck);
    TaxableCheck = new QCheckBox(QStringLiteral("Taxable entries only"), this);
    addRow(TaxableCheck);
    IncomeCheck = new QCheckBox(QStringLiteral("Income statement (includes depreciation, bills payable and recievable, tax paid)"), this);
    addRow(IncomeCheck);
    QObject::connect(IncomeCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            Dept->SelectCheck->setChecked(false);
    });
}

void TProfitandLostForm::resetChoices()
{
    // The default start is the 1 April on or before today: on 15 February 2024 it is 1 April 2023.
    Dates->FromPicker->setDate(financialYearStart(sys::today()));
    Dept->SelectCheck->setChecked(false);
    Dept->setVisible(false);
    bValidDept = false;
    sLinkCode.clear();
}

void TProfitandLostForm::deptChanged()
{
    const QVariantMap row = Dept->find(Dept->code());
    // A code that is not found leaves the last good one in sLinkCode, so the flag has to be tested
    // before the code is used.
    bValidDept = !row.isEmpty();
    if (!bValidDept) {
        Dept->NameLabel->setText(QStringLiteral("Cannot find this department."));
        return;
    }
    Dept->NameLabel->setText(row.value(QStringLiteral("BUSNAME")).toString().trimmed());
    sLinkCode = row.value(QStringLiteral("LINKCODE")).toString().trimmed();
}

report::Document TProfitandLostForm::build()
{
    const StatementPeriod period{iCoyCode, Dates->from(), Dates->to()};
    // This path reads only the company and the dates; the GST, taxable and department choices have
    // no effect on it.
    if (IncomeCheck->isChecked())
        return TProfitLossDepReport::build(connection(), period);
    RevenueChoice choice;
    choice.period = period;
    // Otherwise linkCode stays empty, which revenueStatement() takes as no department filter.
    if (Dept->SelectCheck->isChecked() && bValidDept)
        choice.linkCode = sLinkCode;
    choice.excludeGst = ExclGSTCheck->isChecked();
    choice.taxableOnly = TaxableCheck->isChecked();
    return TBusinessRevenueReport::build(connection(), choice);
}

} // namespace finreports
