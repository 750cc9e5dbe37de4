// The activity pick list used when labour is charged: the company's activity codes.
#pragma once

#include "jobs/CodePickList.h"

namespace jobs {

class TJobListForm : public CodePickList {
public:
    explicit TJobListForm(QWidget* parent = nullptr);

protected:
    QString captionFor(const QString& busName) const override;
    QString tableName() const override;
};

} // namespace jobs
