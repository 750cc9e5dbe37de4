// The staff pick list: the company's staff members, active and inactive, in order of entry.
#pragma once

#include "jobs/CodePickList.h"
#include "platform/ui/CodeChoice.h"

namespace jobs {

class TEmpListForm : public CodePickList {
public:
    explicit TEmpListForm(QWidget* parent = nullptr);

protected:
    QString captionFor(const QString& busName) const override;
    QString tableName() const override;
};

// The company's staff (TIMCODE: EMPCODE with EMPFULLNA) as a dialog's code choice shows them,
// picked from this list.
ui::CodeTable staffCodes();

} // namespace jobs
