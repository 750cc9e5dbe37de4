// TRequisitionsDiaForm ("Requisitions report for : " + business): the two dates of the report
// of requisitions, previewed or printed.
//
// Use:
//     purchasing::TRequisitionsDiaForm dialog(this);
//     dialog.iCoyCode = coy;
//     ui::showModal(dialog);
#pragma once

#include "platform/report/ReportDialog.h"

namespace purchasing {

class TRequisitionsDiaForm : public report::ReportDialog {
public:
    explicit TRequisitionsDiaForm(QWidget* parent = nullptr);

    report::Document build() override;

protected:
    bool mayRun(Run) override;
};

} // namespace purchasing
