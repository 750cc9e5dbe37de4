// TSelOverheadForm ("Selected Overhead Codes Report"): one overhead's time, of every staff
// member or of one.
#pragma once

#include "jobreports/JobReportDialog.h"
#include "jobreports/OverheadReports.h"

namespace jobreports {

class TSelOverheadForm : public JobReportDialog {
public:
    explicit TSelOverheadForm(QWidget* parent = nullptr);

    bool bValidOverhead = false;
    bool bValidEmployee = false;
    ui::CodeChoice* Overhead = nullptr;
    ui::CodeChoice* Staff = nullptr;  // behind "&Select staff member"

    OverheadChoice choice() const;
    report::Document build() override;

protected:
    // The overhead, and the staff member when one is selected, must be on file.
    bool mayRun(Run) override;
    void resetOptions() override;
    QString layoutName() const override;

private:
    // The look-up of these two boxes: the flag is off until the code is found; an emptied box
    // shows a blank name.
    void lookUp(ui::CodeChoice* choice, bool& valid);
};

} // namespace jobreports
