// The overhead pick list.
#include "jobs/OverheadListForm.h"

#include <QPushButton>

#include "platform/ui/Dialogs.h"

namespace jobs {

// Sets up the shared code pick list for overheads, with a striped grid of OHCODE and OHDESC and a
// caption that ends in the company name. overheadCodes describes the same table to a code choice
// and supplies a function that opens this list modally for a company and returns the chosen code.
TOverheadListForm::TOverheadListForm(QWidget* parent)
    : CodePickList(parent, {.section = QStringLiteral("OverheadListForm"),
                            .selectText = QStringLiteral("&Select"),
                            .exitText = QStringLiteral("E&xit"),
                            .columns = {{QStringLiteral("OHCODE"), QStringLiteral("Code"), 80},
                                        {QStringLiteral("OHDESC"), QStringLiteral("Description"), 250}},
                            .codeField = QStringLiteral("OHCODE"),
                            .striped = true,
                            .hubBackground = true})
{
}

QString TOverheadListForm::captionFor(const QString& busName) const
{
    return QStringLiteral("Overheads belonging to:  ") + busName;
}

QString TOverheadListForm::tableName() const
{
    // The table bears the same name as its code column.
    return QStringLiteral("OHCODE");
}

ui::CodeTable overheadCodes()
{
    const auto pick = [](QWidget* owner, int coyCode) {
        TOverheadListForm list(owner);
        list.iCoyCode = coyCode;
        list.SelectButton->setEnabled(true);
        // An empty string tells the caller that the list was closed without a choice being
        // accepted.
        return ui::showModal(list) == QDialog::Accepted ? list.CodeHolder : QString();
    };
    return {QStringLiteral("OHCODE"), QStringLiteral("OHCODE"), QStringLiteral("OHDESC"), QStringLiteral("COYCODE"),
            QStringLiteral("Overhead Code :"), pick};
}

} // namespace jobs
