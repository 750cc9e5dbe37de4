// The staff pick list: the company's staff members, active and inactive, in order of entry.
#pragma once

#include "jobs/CodePickList.h"

namespace jobs {

class TEmpListForm : public CodePickList {
public:
    explicit TEmpListForm(QWidget* parent = nullptr);

protected:
    QString captionFor(const QString& busName) const override;
    QString tableName() const override;
};

} // namespace jobs
