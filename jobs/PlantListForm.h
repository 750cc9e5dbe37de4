// The plant pick list: the company's plant, active and inactive, ordered by code.
#pragma once

#include "jobs/CodePickList.h"

namespace jobs {

class TPlantListForm : public CodePickList {
public:
    explicit TPlantListForm(QWidget* parent = nullptr);

protected:
    QString captionFor(const QString& busName) const override;
    QString tableName() const override;
    QString orderBy() const override;
};

} // namespace jobs
