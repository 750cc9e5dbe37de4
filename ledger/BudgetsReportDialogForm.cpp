// The budget and actuals report's choices.
#include "ledger/BudgetsReportDialogForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "company/AcctsListForm.h"
#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"

namespace ledger {

namespace {

// A budget is chosen by its account code; the list button offers the ledger accounts.
ui::CodeTable budgetCodes()
{
    // The chooser may come back without an account; value_or turns that into an empty QString,
    // because a pick function returns plain text.
    const auto pick = [](QWidget* owner, int coyCode) {
        return company::chooseLedgerAccount(owner, coyCode).value_or(QString());
    };
    // budgetChanged also reads STATUS and FULLCODE from a found row, so a lookup in this table has
    // to bring those columns back besides the ones named here.
    return {QStringLiteral("CBBUDCNTR"), QStringLiteral("BUDGCODE"), QStringLiteral("DESCR"), QStringLiteral("COYCODE"),
            QStringLiteral("Account Code"), pick};
}

} // namespace

ui::CodeTable budgetDepartments(const QString& caption)
{
    // TBusinessPlanForm uses the same table with its own caption, so a change here reaches that
    // dialog too. The pick member stays empty: departments have no chooser of their own.
    return {QStringLiteral("CBCOY"), QStringLiteral("DEPTCODE"), QStringLiteral("BUSNAME"), QStringLiteral("COYCODE"),
            caption, {}};
}

TBudgetsReportDialogForm::TBudgetsReportDialogForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("BudgetsReportDialogForm"),
                                .titlePrefix = QStringLiteral("Budget and Actuals report for : "),
                                .helpContext = 790,
                                .previewCaption = BudgetReportCaption,
                                .printText = QStringLiteral("Print"),
                                .previewText = QStringLiteral("Preview"),
                                .exitText = QStringLiteral("Exit")})
{
    ReportTypeGroup = new QGroupBox(QStringLiteral("  Select Report Type  "), this);
    auto* types = new QVBoxLayout(ReportTypeGroup);
    // The four buttons share one parent, and Qt makes radio buttons under the same parent
    // exclusive, so choosing one clears the others.
    ActiveRadio = new QRadioButton(QStringLiteral("Active Only"), ReportTypeGroup);
    TrialRadio = new QRadioButton(QStringLiteral("Trial Only"), ReportTypeGroup);
    InactiveRadio = new QRadioButton(QStringLiteral("Inactive Only"), ReportTypeGroup);
    AllRadio = new QRadioButton(QStringLiteral("All"), ReportTypeGroup);
    for (QRadioButton* r : {ActiveRadio, TrialRadio, InactiveRadio, AllRadio})
        types->addWidget(r);
    addRow(ReportTypeGroup);

    SingleCheck = new QCheckBox(QStringLiteral("View single budget"), this);
    addRow(SingleCheck);
    Budget = addCodeChoice(budgetCodes(), ui::CodeChoice::BoxKind::Capitals);
    Budget->changed = [this] { budgetChanged(); };
    StatusLabel = new QLabel(this);
    addRow(QString(), StatusLabel);
    // toggled fires for a change made by code as well as by a click, so resetChoices also passes
    // through here when the box was ticked. The status group and the budget box take each other's
    // place on screen.
    QObject::connect(SingleCheck, &QCheckBox::toggled, this, [this](bool on) {
        ReportTypeGroup->setVisible(!on);
        Budget->setVisible(on);
        StatusLabel->setVisible(on);
        if (on) {
            // Unticking dropped the found budget, so ticking hands the box its current code again.
            Budget->setCode(Budget->current());
        } else {
            bValidCode = false;
            sFullCode.clear();
        }
    });

    DeptCheck = new QCheckBox(QStringLiteral("Selected Department only"), this);
    addRow(DeptCheck);
    Dept = addCodeChoice(budgetDepartments(QStringLiteral("Department Code:")), ui::CodeChoice::BoxKind::Capitals);
    Dept->changed = [this] { deptChanged(); };
    QObject::connect(DeptCheck, &QCheckBox::toggled, this, [this](bool on) {
        Dept->setVisible(on);
        if (on) {
            Dept->setCode(Dept->current());
        } else {
            // A department found earlier must not outlive the tick: mayRun tests bValidDept, and a
            // stale true would let a run through without a new lookup.
            bValidDept = false;
            sLinkCode.clear();
        }
    });
}

// Goes back to the active budgets of the whole company. setChecked emits toggled only when the
// state changes, so visibility and the found codes are also set directly; on a first call with
// both boxes unticked the handlers would not run and the code boxes would stay visible.
void TBudgetsReportDialogForm::resetChoices()
{
    SingleCheck->setChecked(false);
    DeptCheck->setChecked(false);
    ActiveRadio->setChecked(true);
    ReportTypeGroup->setVisible(true);
    Budget->setVisible(false);
    StatusLabel->setVisible(false);
    Dept->setVisible(false);
    bValidCode = false;
    bValidDept = false;
    sFullCode.clear();
    sLinkCode.clear();
}

// Looks up the typed code and keeps FULLCODE for choice(); DESCR and STATUS are just shown. A code
// without a row clears the status, bValidCode and sFullCode together, so the budget found before
// cannot be reported under the new text.
void TBudgetsReportDialogForm::budgetChanged()
{
    const QString code = Budget->code();
    if (code.isEmpty()) {
        Budget->NameLabel->clear();
        return;
    }
    const QVariantMap row = Budget->find(code);
    if (row.isEmpty()) {
        // An empty first() means there is no budget to offer, which gets a different message from
        // a code that matches none.
        Budget->NameLabel->setText(Budget->first().isEmpty() ? QStringLiteral("No budgets set up.")
                                                             : QStringLiteral("No budget with this account code."));
        StatusLabel->clear();
        bValidCode = false;
        sFullCode.clear();
        return;
    }
    Budget->NameLabel->setText(row.value(QStringLiteral("DESCR")).toString().trimmed());
    const QString status = row.value(QStringLiteral("STATUS")).toString().trimmed();
    StatusLabel->setText(status == QStringLiteral("A")   ? QStringLiteral("Budget is Active.")
                         : status == QStringLiteral("I") ? QStringLiteral("Budget is Inactive.")
                         : status == QStringLiteral("T") ? QStringLiteral("Budget is Trial.")
                                                         : QString());
    bValidCode = true;
    sFullCode = row.value(QStringLiteral("FULLCODE")).toString().trimmed();
}

// Keeps the row's LINKCODE for the report. A missing row clears it along with bValidDept, which is
// what makes mayRun refuse.
void TBudgetsReportDialogForm::deptChanged()
{
    if (Dept->code().isEmpty())
        return;
    const QVariantMap row = Dept->find(Dept->code());
    bValidDept = !row.isEmpty();
    if (!bValidDept) {
        Dept->NameLabel->setText(QStringLiteral("Cannot find this department."));
        sLinkCode.clear();
        return;
    }
    Dept->NameLabel->setText(row.value(QStringLiteral("BUSNAME")).toString().trimmed());
    sLinkCode = row.value(QStringLiteral("LINKCODE")).toString().trimmed();
}

BudgetReportChoice TBudgetsReportDialogForm::choice() const
{
    BudgetReportChoice c;
    c.coy = iCoyCode;
    // Active is the end of the chain, so it needs no test of its own. The type is filled in even
    // when a single budget is named.
    c.type = TrialRadio->isChecked()      ? BudgetReportType::Trial
             : InactiveRadio->isChecked() ? BudgetReportType::Inactive
             : AllRadio->isChecked()      ? BudgetReportType::All
                                          : BudgetReportType::Active;
    if (SingleCheck->isChecked() && bValidCode)
        c.fullCode = sFullCode;
    if (DeptCheck->isChecked() && bValidDept)
        c.linkCode = sLinkCode;
    c.today = sys::today();
    return c;
}

// Printing with the department ticked but no valid department refuses as the preview does,
// rather than printing the whole company under the user's nose.
bool TBudgetsReportDialogForm::mayRun(Run)
{
    if (DeptCheck->isChecked() && !bValidDept)
        return ui::refuse(QStringLiteral("The Department Code is not valid."));
    return true;
}

// The choices are read when the report is built, so the boxes as they stand at that moment decide
// it.
report::Document TBudgetsReportDialogForm::build()
{
    return budgetReport(connection(), choice());
}

} // namespace ledger
