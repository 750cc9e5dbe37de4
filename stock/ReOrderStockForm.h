// TReOrderStockForm ("Stock reorder selection."): the list of items that have fallen to their
// minimum level, on an A4 printer or on an 80 mm receipt printer.
#pragma once

#include "platform/report/ReportDialog.h"

class QCheckBox;
class QRadioButton;

namespace stock {

class TReOrderStockForm : public report::ReportDialog {
public:
    explicit TReOrderStockForm(QWidget* parent = nullptr);

    report::Document build() override;

    QRadioButton* ReceiptRadio = nullptr;
    QRadioButton* A4Radio = nullptr;
    QCheckBox* NoDiscontinuedCheck = nullptr;

protected:
    void resetChoices() override;
};

} // namespace stock
