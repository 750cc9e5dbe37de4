// The plant pick list: the company's plant, active and inactive, ordered by code.
#pragma once

#include "jobs/CodePickList.h"
#include "platform/ui/CodeChoice.h"

namespace jobs {

class TPlantListForm : public CodePickList {
public:
    explicit TPlantListForm(QWidget* parent = nullptr);

protected:
    QString captionFor(const QString& busName) const override;
    QString tableName() const override;
    QString orderBy() const override;
};

// The company's plant items (YUXPLANT: PLTCODE with PLTDESC) as a dialog's code choice shows them,
// picked from this list.
ui::CodeTable plantCodes();

} // namespace jobs
