// TStockRptsForm ("Stock report selection."): the stock list chooser of the stock hub's
// "Full list": grouped by line and group or not, or the bare list for export, each previewed
// or printed.
#pragma once

#include <optional>

#include "platform/report/Document.h"
#include "platform/ui/DataForm.h"
#include "stock/StockReports.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace stock {

class TStockRptsForm : public ui::DataForm {
public:
    explicit TStockRptsForm(QWidget* parent = nullptr);

    // Set by the opener.
    int iCoyCode = 0;
    bool bHasclothing = false;

    void FormActivate() override;
    void ExportCheckClick();
    void PreviewBtnClick();
    void PrintBtnClick();
    void ExitBtnClick();

    // The layout the settings choose, and its document (nothing when cancelled or failed).
    StockListLayout layout() const;
    std::optional<report::Document> build();

    QGroupBox* FormatGroup = nullptr;
    QRadioButton* LinesGroupsRadio = nullptr;
    QRadioButton* NoGroupingRadio = nullptr;
    QCheckBox* ExportCheck = nullptr;
    QCheckBox* NoDiscontinuedCheck = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

private:
    void run(bool preview);
    bool activated_ = false;
};

} // namespace stock
