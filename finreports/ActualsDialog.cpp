// The base of the actuals reports' dialogs.
#include "finreports/ActualsDialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "ledger/BudgetsReportDialogForm.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"

namespace finreports {

namespace {

// Keeps the period, the G.S.T. option and the department choice of a report dialog consistent with
// each other. Changing the start date moves the end date, while typing a code triggers a lookup
// whose outcome is held in bValidDept and sLinkCode. Those two fields decide both whether a run
// may begin and which link code it gets. addDepartmentChoice must have run before the reset, the
// link code or the run check is used, because they read CheckBox1.
const QString DeptNotFoundText = QStringLiteral("Cannot find this department.");

} // namespace

ActualsDialog::ActualsDialog(QWidget* parent, Setup setup, const Texts& texts)
    : report::ReportDialog(parent, std::move(setup))
{
    setHelpFile(QStringLiteral("REZoda60.riz"));
    DateTimePicker1 = ui::longDateEdit(this);
    DateTimePicker1->setToolTip(QStringLiteral("Enter the date the year began"));
    addRow(texts.startCaption, DateTimePicker1);
    DateTimePicker2 = ui::longDateEdit(this);
    addRow(QStringLiteral("End of report period :"), DateTimePicker2);
    // A start of 1 April 2026 sets the end to 31 March 2027. The end can still be altered
    // afterwards, until the start changes again.
    QObject::connect(DateTimePicker1, &QDateEdit::dateChanged, this,
                     [this](const QDate& d) { DateTimePicker2->setDate(d.addDays(364)); });
    CheckBox2 = new QCheckBox(QStringLiteral("Exclude G.S.T."), this);
    CheckBox2->setToolTip(texts.gstHint);
    addRow(CheckBox2);
}

void ActualsDialog::addDepartmentChoice()
{
    Dept = addCodeChoice(ledger::budgetDepartments(QStringLiteral("&Department Code :")),
                         ui::CodeChoice::BoxKind::Capitals, QStringLiteral("&Report for Specific Department"));
    CheckBox1 = Dept->SelectCheck;
    DeptCodeEdit = Dept->CodeBox;
    DeptNameLabel = Dept->NameLabel;
    DBNavigator1 = Dept->Navigator;
    Dept->changed = [this] { deptChanged(); };
    // Either change of the tick drops the earlier lookup, so an old link code cannot survive;
    // ticking then starts again from the chooser's current code.
    Dept->ticked = [this] {
        bValidDept = false;
        sLinkCode.clear();
        DeptCodeEdit->clear();
        DeptNameLabel->clear();
        if (CheckBox1->isChecked())
            Dept->setCode(Dept->current());
    };
}

void ActualsDialog::resetPeriod(const QDate& start)
{
    DateTimePicker1->setDate(start);
    // Set explicitly because Qt emits no dateChanged when the start already has this value, and an
    // end date the user altered would otherwise stay.
    DateTimePicker2->setDate(start.addDays(364));
    CheckBox2->setChecked(false);
    CheckBox1->setChecked(false);
    bValidDept = false;
    sLinkCode.clear();
}

// A typed code is looked up among the company's departments.
void ActualsDialog::deptChanged()
{
    if (Dept->code().isEmpty())
        return;
    const QVariantMap row = Dept->showFound(DeptNotFoundText);
    bValidDept = !row.isEmpty();
    sLinkCode = bValidDept ? row.value(QStringLiteral("LINKCODE")).toString().trimmed() : QString();
}

QString ActualsDialog::chosenLinkCode() const
{
    return CheckBox1->isChecked() && bValidDept ? sLinkCode : QString();
}

// A department that is not found would print the company's title over another department's
// accounts: the run waits for a valid code.
bool ActualsDialog::mayRun(Run)
{
    if (CheckBox1->isChecked() && !bValidDept)
        return ui::refuse(DeptNotFoundText);
    return true;
}

} // namespace finreports
