// The work-type pick list.
#include "jobs/WorkTypeForm.h"

namespace jobs {

TWorkTypeForm::TWorkTypeForm(QWidget* parent)
    : CodePickList(parent, {.section = QStringLiteral("WorkTypeForm"),
                            .selectText = QStringLiteral("Select"),
                            .exitText = QStringLiteral("Exit"),
                            .columns = {{QStringLiteral("TYPECODE"), QStringLiteral("Code"), 80},
                                        {QStringLiteral("TYPEDESC"), QStringLiteral("Description"), 250}},
                            .codeField = QStringLiteral("TYPECODE"),
                            .striped = true,
                            .hubBackground = false})
{
}

QString TWorkTypeForm::captionFor(const QString&) const
{
    return QStringLiteral("View/Select Work Types");
}

QString TWorkTypeForm::tableName() const
{
    return QStringLiteral("JOBTYPE");
}

} // namespace jobs
