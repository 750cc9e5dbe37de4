// The overhead pick list: the company's overheads, in order of entry.
#pragma once

#include "jobs/CodePickList.h"

namespace jobs {

class TOverheadListForm : public CodePickList {
public:
    explicit TOverheadListForm(QWidget* parent = nullptr);

protected:
    QString captionFor(const QString& busName) const override;
    QString tableName() const override;
};

} // namespace jobs
