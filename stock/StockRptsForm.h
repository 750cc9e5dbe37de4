// TStockRptsForm ("Stock report selection."): the stock list chooser of the stock hub's
// "Full list": grouped by line and group or not, or the bare list for export, each previewed
// or printed.
#pragma once

#include "platform/report/ReportDialog.h"
#include "stock/StockReports.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace stock {

class TStockRptsForm : public report::ReportDialog {
public:
    explicit TStockRptsForm(QWidget* parent = nullptr);

    // Set by the opener.
    bool bHasclothing = false;

    void ExportCheckClick();

    // The layout the settings choose, and its document (built under a progress window).
    StockListLayout layout() const;
    report::Document build() override;

    QGroupBox* FormatGroup = nullptr;
    QRadioButton* LinesGroupsRadio = nullptr;
    QRadioButton* NoGroupingRadio = nullptr;
    QCheckBox* ExportCheck = nullptr;
    QCheckBox* NoDiscontinuedCheck = nullptr;

protected:
    // A preview closing activates the form again: the choices made stay.
    void resetChoices() override;
};

} // namespace stock
