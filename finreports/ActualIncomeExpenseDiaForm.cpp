// The actuals by month report's choices.
#include "finreports/ActualIncomeExpenseDiaForm.h"

#include <QCheckBox>
#include <QDateEdit>

#include "finreports/ActualsByMonth.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"

namespace finreports {

// Collects the choices for the actuals by month report and passes them to its builder. The
// constructor gives ActualsDialog its wording and adds the department choice, resetChoices sets
// the period from today's date, and build reads the controls through choice() before making the
// report.
TActualIncomeExpenseDiaForm::TActualIncomeExpenseDiaForm(QWidget* parent)
    : ActualsDialog(parent,
                    {.section = QStringLiteral("ActualIncomeExpenseDiaForm"),
                     .titlePrefix = QStringLiteral("Define summarised actual expediture report for : "),
                     .helpContext = 850,
                     .previewCaption = ActualsByMonthCaption,
                     .printText = QStringLiteral("Print")},
                    {.startCaption = QStringLiteral("Beginning of reporting period :"),
                     .gstHint = QStringLiteral("Check this if you wish to exclude GST from the actuals")})
{
    addDepartmentChoice();
}

void TActualIncomeExpenseDiaForm::resetChoices()
{
    // Only a start is worked out here; choice() takes the end from DateTimePicker2.
    resetPeriod(actualsByMonthStart(sys::today()));
}

// Reads the controls at the moment of the call and keeps no copy, so a later change needs a new
// call.
ActualsByMonthChoice TActualIncomeExpenseDiaForm::choice() const
{
    ActualsByMonthChoice c;
    c.coy = iCoyCode;
    c.linkCode = chosenLinkCode();
    c.start = DateTimePicker1->date();
    c.end = DateTimePicker2->date();
    c.excludeGst = CheckBox2->isChecked();
    return c;
}

report::Document TActualIncomeExpenseDiaForm::build()
{
    return actualsByMonthReport(connection(), choice());
}

} // namespace finreports
