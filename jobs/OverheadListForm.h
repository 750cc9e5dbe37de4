// The overhead pick list: the company's overheads, in order of entry.
#pragma once

#include "jobs/CodePickList.h"
#include "platform/ui/CodeChoice.h"

namespace jobs {

class TOverheadListForm : public CodePickList {
public:
    explicit TOverheadListForm(QWidget* parent = nullptr);

protected:
    QString captionFor(const QString& busName) const override;
    QString tableName() const override;
};

// The company's overheads (OHCODE: OHCODE with OHDESC) as a dialog's code choice shows them,
// picked from this list.
ui::CodeTable overheadCodes();

} // namespace jobs
