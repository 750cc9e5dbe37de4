// TBatchPrintForm ("Select batches to print"): the order-line batches of the company that
// expire between two days, previewed or printed.
#pragma once

#include <optional>

#include "platform/report/Document.h"
#include "platform/ui/DataForm.h"

class QDateEdit;
class QPushButton;

namespace stock {

class TBatchPrintForm : public ui::DataForm {
public:
    explicit TBatchPrintForm(QWidget* parent = nullptr);

    int iCoyCode = 0;  // set by the opener

    void FormActivate() override;
    void PreviewBtnClick();
    void PrintBtnClick();
    void ExitBtnClick();

    std::optional<report::Document> build();

    QDateEdit* StartDate = nullptr;
    QDateEdit* StopDate = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

private:
    void run(bool preview);
    bool activated_ = false;
};

} // namespace stock
