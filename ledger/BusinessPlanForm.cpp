// The business plan's choices.
#include "ledger/BusinessPlanForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

#include "ledger/Budgets.h"
#include "ledger/BudgetsReportDialogForm.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"

namespace ledger {

// Gathers the choices for the business plan and hands them to businessPlan when the report is
// built. The constructor lays out the boxes and wires them: a new beginning date moves the end
// date, and a changed department code is looked up by deptChanged. That lookup leaves bValidDept
// and sLinkCode behind, from which mayRun decides whether to refuse and choice fills in the
// department.
TBusinessPlanForm::TBusinessPlanForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("BusinessPlanForm"),
                                .titlePrefix = QStringLiteral("Business Plan report for : "),
                                .helpContext = 890,
                                .previewCaption = BusinessPlanCaption,
                                .stillActiveText = report::PreviewAlreadyActiveText,
                                .printText = QStringLiteral("Print"),
                                .previewText = QStringLiteral("Preview"),
                                .exitText = QStringLiteral("Exit")})
{
    TypeGroup = new QGroupBox(QStringLiteral(" Select Type "), this);
    auto* types = new QHBoxLayout(TypeGroup);
    ActiveRadio = new QRadioButton(QStringLiteral("Active"), TypeGroup);
    TrialRadio = new QRadioButton(QStringLiteral("Trial"), TypeGroup);
    InactiveRadio = new QRadioButton(QStringLiteral("Inactive"), TypeGroup);
    for (QRadioButton* r : {ActiveRadio, TrialRadio, InactiveRadio})
        types->addWidget(r);
    addRow(TypeGroup);

    BegDate = ui::longDateEdit(this);
    EndDate = ui::longDateEdit(this);
    addRow(QStringLiteral("Beginning Date:"), BegDate);
    addRow(QStringLiteral("End Date :"), EndDate);
    // Gives a span of 365 days counting both ends: 1 July 2022 leads to 30 June 2023. An end date
    // entered by hand is replaced when the beginning date changes, so code that sets both must set
    // the beginning first.
    QObject::connect(BegDate, &QDateEdit::dateChanged, this, [this](const QDate& d) { EndDate->setDate(d.addDays(364)); });

    Dept = addCodeChoice(budgetDepartments(QStringLiteral("Department Code : ")), ui::CodeChoice::BoxKind::Capitals, QStringLiteral("By department"));
    Dept->changed = [this] { deptChanged(); };
    // Ticking hands the box its current code again. Unticking needs no step here, because choice
    // and mayRun both test selected() first.
    Dept->ticked = [this] {
        if (Dept->selected())
            Dept->setCode(Dept->current());
    };

    AllAcctsCheck = new QCheckBox(QStringLiteral("All accounts - including domestic"), this);
    SummaryCheck = new QCheckBox(QStringLiteral("Summary only"), this);
    addRow(AllAcctsCheck);
    addRow(SummaryCheck);
}

void TBusinessPlanForm::resetChoices()
{
    ActiveRadio->setChecked(true);
    BegDate->setDate(financialYearStart(sys::today()));
    AllAcctsCheck->setChecked(false);
    SummaryCheck->setChecked(false);
    Dept->SelectCheck->setChecked(false);
    Dept->setCode(Dept->first());
}

// A code that matches no department is refused at the run rather than quietly planning for the
// department shown before it.
void TBusinessPlanForm::deptChanged()
{
    const QVariantMap row = Dept->showFound(QStringLiteral("Cannot find this department."));
    bValidDept = !row.isEmpty();
    sLinkCode = bValidDept ? row.value(QStringLiteral("LINKCODE")).toString().trimmed() : QString();
}

BusinessPlanChoice TBusinessPlanForm::choice() const
{
    BusinessPlanChoice c;
    c.coy = iCoyCode;
    // Active is what remains when neither of the other buttons is on.
    c.status = TrialRadio->isChecked() ? QStringLiteral("T") : InactiveRadio->isChecked() ? QStringLiteral("I")
                                                                                           : QStringLiteral("A");
    c.from = BegDate->date();
    c.to = EndDate->date();
    // sLinkCode can still hold a department after the tick is taken off, so the tick decides. A
    // blank link code plans for the whole company.
    if (Dept->selected())
        c.linkCode = sLinkCode;
    c.allAccounts = AllAcctsCheck->isChecked();
    c.summary = SummaryCheck->isChecked();
    c.today = sys::today();
    return c;
}

// An unticked department is not checked, so a bad code left in the box does not stop a plan for
// the whole company.
bool TBusinessPlanForm::mayRun(Run)
{
    if (Dept->selected() && !bValidDept)
        return ui::refuse(QStringLiteral("The Department Code is not valid."));
    return true;
}

report::Document TBusinessPlanForm::build()
{
    return businessPlan(connection(), choice());
}

} // namespace ledger
