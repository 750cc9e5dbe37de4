// The staff pick list.
#include "jobs/EmpListForm.h"

#include <QPushButton>

#include "platform/ui/Dialogs.h"

namespace jobs {

// The base class gets all that sets this list apart. Both column fields and codeField must be
// fields of the table that tableName() returns.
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

// Field names here must match the columns of the form above, since the dialog and the list read
// the same TIMCODE rows.
ui::CodeTable staffCodes()
{
    const auto pick = [](QWidget* owner, int coyCode) {
        TEmpListForm list(owner);
        // Must be set before the list is shown, as it decides whose staff are listed.
        list.iCoyCode = coyCode;
        list.SelectButton->setEnabled(true);
        // Leaving without a selection gives an empty string, so callers must take empty as no
        // choice.
        return ui::showModal(list) == QDialog::Accepted ? list.CodeHolder : QString();
    };
    return {QStringLiteral("TIMCODE"), QStringLiteral("EMPCODE"), QStringLiteral("EMPFULLNA"), QStringLiteral("COYCODE"),
            QStringLiteral("Staff code :"), pick};
}

} // namespace jobs
