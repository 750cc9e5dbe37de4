// TBatchPrintForm ("Select batches to print"): the order-line batches of the company that
// expire between two days, previewed or printed.
#pragma once

#include "platform/ui/ReportDialog.h"

namespace stock {

class TBatchPrintForm : public ui::ReportDialog {
public:
    explicit TBatchPrintForm(QWidget* parent = nullptr);

    report::Document build() override;

    QDateEdit* StartDate = nullptr;
    QDateEdit* StopDate = nullptr;
};

} // namespace stock
