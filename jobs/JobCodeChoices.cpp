// The job-costing code tables for the dialogs' code choices.
#include "jobs/JobCodeChoices.h"

#include <QPushButton>

#include "jobs/EmpListForm.h"
#include "jobs/WorkTypeForm.h"
#include "platform/ui/Dialogs.h"

namespace jobs {

namespace {

// The list of the company with its select button, shown over `owner`; the code chosen, if any.
template <class List>
QString pickFrom(QWidget* owner, int coyCode)
{
    List list(owner);
    list.iCoyCode = coyCode;
    list.SelectButton->setEnabled(true);
    return ui::showModal(list) == QDialog::Accepted ? list.CodeHolder : QString();
}

} // namespace

ui::CodeTable staffCodes()
{
    return {QStringLiteral("TIMCODE"), QStringLiteral("EMPCODE"), QStringLiteral("EMPFULLNA"), QStringLiteral("COYCODE"),
            QStringLiteral("Staff code :"), pickFrom<TEmpListForm>};
}

ui::CodeTable workTypeCodes()
{
    return {QStringLiteral("JOBTYPE"), QStringLiteral("TYPECODE"), QStringLiteral("TYPEDESC"), QStringLiteral("COYCODE"),
            QStringLiteral("&Work Type"), pickFrom<TWorkTypeForm>};
}

} // namespace jobs
