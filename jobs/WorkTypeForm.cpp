// The work-type pick list.
#include "jobs/WorkTypeForm.h"

#include <QPushButton>

#include "platform/ui/Dialogs.h"

namespace jobs {

// Supplies the shared pick list with the table, columns and wording for work types, and wraps that
// list as a code choice for other dialogs. The constructor hands the fixed settings to
// CodePickList, while the two overrides give it the caption and table name.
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

ui::CodeTable workTypeCodes()
{
    // An empty string means the list was closed without a selection. The company is set before
    // showModal() so that it is in place when the list opens.
    const auto pick = [](QWidget* owner, int coyCode) {
        TWorkTypeForm list(owner);
        list.iCoyCode = coyCode;
        list.SelectButton->setEnabled(true);
        return ui::showModal(list) == QDialog::Accepted ? list.CodeHolder : QString();
    };
    return {QStringLiteral("JOBTYPE"), QStringLiteral("TYPECODE"), QStringLiteral("TYPEDESC"), QStringLiteral("COYCODE"),
            QStringLiteral("&Work Type"), pick};
}

} // namespace jobs
