// TBatchPrintForm ("Select batches to print"): the order-line batches of the company that
// expire between two days, previewed or printed.
#pragma once

#include "platform/report/ReportDialog.h"

namespace stock {

class TBatchPrintForm : public report::ReportDialog {
public:
    explicit TBatchPrintForm(QWidget* parent = nullptr);

    report::Document build() override;

    QDateEdit* StartDate = nullptr;
    QDateEdit* StopDate = nullptr;
};

} // namespace stock
