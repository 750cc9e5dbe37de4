// The plant pick list.
#include "jobs/PlantListForm.h"

#include <QPushButton>

#include "platform/ui/Dialogs.h"

namespace jobs {

// Sets up the shared code pick list for plant, with an unstriped grid of PLTCODE and PLTDESC from
// YUXPLANT, ordered by code. plantCodes describes the same table to a code choice and supplies a
// function that opens this list modally for a company and returns the chosen code.
TPlantListForm::TPlantListForm(QWidget* parent)
    : CodePickList(parent, {.section = QStringLiteral("PlantListForm"),
                            .selectText = QStringLiteral("&Select"),
                            .exitText = QStringLiteral("E&xit"),
                            .columns = {{QStringLiteral("PLTCODE"), QStringLiteral("Code"), 100},
                                        {QStringLiteral("PLTDESC"), QStringLiteral("Name"), 250}},
                            .codeField = QStringLiteral("PLTCODE"),
                            .striped = false,
                            .hubBackground = false})
{
}

QString TPlantListForm::captionFor(const QString& busName) const
{
    return QStringLiteral("List/select plant for :") + busName;
}

QString TPlantListForm::tableName() const
{
    return QStringLiteral("YUXPLANT");
}

QString TPlantListForm::orderBy() const
{
    return QStringLiteral("PLTCODE");
}

ui::CodeTable plantCodes()
{
    const auto pick = [](QWidget* owner, int coyCode) {
        // The list exists only for this call, and the company code has to be set before it is
        // shown.
        TPlantListForm list(owner);
        list.iCoyCode = coyCode;
        list.SelectButton->setEnabled(true);
        // Only an accepted list yields its CodeHolder; any other way of closing returns an empty
        // string.
        return ui::showModal(list) == QDialog::Accepted ? list.CodeHolder : QString();
    };
    return {QStringLiteral("YUXPLANT"), QStringLiteral("PLTCODE"), QStringLiteral("PLTDESC"), QStringLiteral("COYCODE"),
            QStringLiteral("Plant item :"), pick};
}

} // namespace jobs
