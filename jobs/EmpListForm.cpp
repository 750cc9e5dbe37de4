// The staff pick list.
#include "jobs/EmpListForm.h"

namespace jobs {

TEmpListForm::TEmpListForm(QWidget* parent)
    : CodePickList(parent, {.section = QStringLiteral("EmpListForm"),
                            .selectText = QStringLiteral("&Select"),
                            .exitText = QStringLiteral("E&xit"),
                            .columns = {{QStringLiteral("EMPCODE"), QStringLiteral("Code"), 80},
                                        {QStringLiteral("EMPFULLNA"), QStringLiteral("Name"), 250}},
                            .codeField = QStringLiteral("EMPCODE"),
                            .striped = false,
                            .hubBackground = true})
{
}

QString TEmpListForm::captionFor(const QString& busName) const
{
    return QStringLiteral("List/select employees and vehicles for :") + busName;
}

QString TEmpListForm::tableName() const
{
    return QStringLiteral("TIMCODE");
}

} // namespace jobs
