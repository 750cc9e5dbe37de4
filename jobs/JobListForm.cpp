// The activity pick list.
#include "jobs/JobListForm.h"

namespace jobs {

// Sets up CodePickList for employee activities: the constructor passes the texts, columns and code
// field, and the two overrides supply caption and table.
TJobListForm::TJobListForm(QWidget* parent)
    : CodePickList(parent, {.section = QStringLiteral("JobListForm"),
                            .selectText = QStringLiteral("Select"),
                            .exitText = QStringLiteral("Exit"),
                            .columns = {{QStringLiteral("JOBCODE"), QStringLiteral("Code"), 60},
                                        {QStringLiteral("JOBDESC"), QStringLiteral("Description"), 150}},
                            .codeField = QStringLiteral("JOBCODE"),
                            .striped = false,
                            .hubBackground = true})
{
}

// The caption is fixed, so the name passed in goes unused.
QString TJobListForm::captionFor(const QString&) const
{
    return QStringLiteral("Select from employee activities");
}

QString TJobListForm::tableName() const
{
    // The table shares its name with its code column.
    return QStringLiteral("JOBCODE");
}

} // namespace jobs
