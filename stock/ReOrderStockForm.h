// TReOrderStockForm ("Stock reorder selection."): the list of items that have fallen to their
// minimum level, on an A4 printer or on an 80 mm receipt printer.
#pragma once

#include <optional>

#include "platform/report/Document.h"
#include "platform/ui/DataForm.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace stock {

class TReOrderStockForm : public ui::DataForm {
public:
    explicit TReOrderStockForm(QWidget* parent = nullptr);

    int iCoyCode = 0;  // set by the opener

    void FormActivate() override;
    void PreviewBtnClick();
    void PrintBtnClick();
    void ExitBtnClick();

    std::optional<report::Document> build();

    QRadioButton* ReceiptRadio = nullptr;
    QRadioButton* A4Radio = nullptr;
    QCheckBox* NoDiscontinuedCheck = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

private:
    void run(bool preview);
    bool activated_ = false;
};

} // namespace stock
