// The plant pick list.
#include "jobs/PlantListForm.h"

namespace jobs {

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

} // namespace jobs
