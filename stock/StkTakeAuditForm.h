// TStkTakeAuditForm ("Stock take audit report."): the choice of the stock take audit report,
// only the rows whose count differs from the recorded quantity or all rows, previewed or
// printed on the default printer.
#pragma once

#include "platform/report/ReportDialog.h"
#include "stock/StockTakeReports.h"

class QRadioButton;

namespace stock {

inline const QString kStockTakeAuditCaption = QStringLiteral("Stock take audit");
inline const QString kAuditAlreadyRunning = QStringLiteral("The report is already running.  Reselect it.");
inline const QString kStockTakeAuditStillRunning = QStringLiteral("The report is still running.  Reselect it.");

class TStkTakeAuditForm : public report::ReportDialog {
public:
    explicit TStkTakeAuditForm(QWidget* parent = nullptr);

    AuditChoice choice() const;
    report::Document build() override;

    QRadioButton* DifferencesRadio = nullptr;  // "Where stock does not equal inventory"
    QRadioButton* AllRadio = nullptr;          // "All stock entries"

protected:
    void resetChoices() override;
};

} // namespace stock
