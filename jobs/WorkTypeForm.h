// The work-type pick list: the company's work types or stages, in order of entry.
#pragma once

#include "jobs/CodePickList.h"
#include "platform/ui/CodeChoice.h"

namespace jobs {

class TWorkTypeForm : public CodePickList {
public:
    explicit TWorkTypeForm(QWidget* parent = nullptr);

    // The list's own names for its select and exit buttons.
    void BitBtn1Click() { SelectButtonClick(); }
    void BitBtn2Click() { ExitBtnClick(); }

protected:
    QString captionFor(const QString& busName) const override;
    QString tableName() const override;
};

// The company's work types (JOBTYPE: TYPECODE with TYPEDESC) as a dialog's code choice shows
// them, picked from this list.
ui::CodeTable workTypeCodes();

} // namespace jobs
