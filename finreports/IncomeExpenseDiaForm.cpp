// The actuals against budget report's choices.
#include "finreports/IncomeExpenseDiaForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QSpinBox>

#include "company/CompanySettings.h"
#include "finreports/ActualsVsBudget.h"
#include "platform/db/Error.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"

namespace finreports {

// Collects the period, GST and department choices of the actuals against budget report and turns
// them into a document. The constructor adds the first month, the month count and the department
// choice to the rows of ActualsDialog, and resetChoices fills the fields from today's date and the
// company's GST setting. build takes a fresh choice() from the controls on every call, so no copy
// of the choices has to be kept in step with them.
TIncomeExpenseDiaForm::TIncomeExpenseDiaForm(QWidget* parent)
    : ActualsDialog(parent,
                    {.section = QStringLiteral("IncomeExpenseDiaForm"),
                     .titlePrefix = QStringLiteral("Income and expediture (actual/budget) report for : "),
                     .helpContext = 850,
                     .previewCaption = ActualsVsBudgetCaption,
                     .stillActiveText = report::PreviewAlreadyActiveText,
                     .printText = QStringLiteral("Print"),
                     .closeAfterPrint = true},
                    {.startCaption = QStringLiteral("Beginning of financial year :")})
{
    FromDatePicker = ui::longDateEdit(this);
    addRow(QStringLiteral("&First day of first month in report :"), FromDatePicker);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setRange(1, 2);
    SpinEdit1->setToolTip(QStringLiteral("Enter the number of months the report will cover"));
    addRow(QStringLiteral("Number of months :"), SpinEdit1);
    addDepartmentChoice();
}

void TIncomeExpenseDiaForm::resetChoices()
{
    // One reading of the clock serves both dates, so the year start and the first month cannot
    // come from different days around midnight.
    const QDate today = sys::today();
    resetPeriod(actualsVsBudgetYearStart(today));
    FromDatePicker->setDate(actualsVsBudgetFirstMonth(today));
    SpinEdit1->setValue(1);
    // A company registered for GST compares its budgets with amounts without GST: the box says
    // so and cannot be cleared.
    bool registered = false;
    // When the settings cannot be read, registered stays false, so the box is left clear and open
    // to the user.
    try {
        registered = company::companySettings(connection(), iCoyCode).gstEnabled;
    } catch (const db::Error&) {
        // Activation has said why the data cannot be read; the report run says it again.
    }
    // A disabled box still answers isChecked(), so choice() passes excludeGst as true for a
    // registered company.
    CheckBox2->setChecked(registered);
    CheckBox2->setEnabled(!registered);
}

ActualsVsBudgetChoice TIncomeExpenseDiaForm::choice() const
{
    ActualsVsBudgetChoice c;
    c.coy = iCoyCode;
    c.linkCode = chosenLinkCode();
    c.yearStart = DateTimePicker1->date();
    c.yearEnd = DateTimePicker2->date();
    c.firstMonth = FromDatePicker->date();
    c.months = SpinEdit1->value();
    c.excludeGst = CheckBox2->isChecked();
    return c;
}

report::Document TIncomeExpenseDiaForm::build()
{
    return actualsVsBudgetReport(connection(), choice());
}

} // namespace finreports
