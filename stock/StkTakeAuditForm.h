// TStkTakeAuditForm ("Stock take audit report."): the choice of the stock take audit report,
// only the rows whose count differs from the recorded quantity or all rows, previewed or
// printed on the default printer.
#pragma once

#include "platform/ui/DataForm.h"
#include "stock/StockTakeReports.h"

class QPushButton;
class QRadioButton;

namespace stock {

inline const QString kStockTakeAuditCaption = QStringLiteral("Stock take audit");
inline const QString kAuditAlreadyRunning = QStringLiteral("The report is already running.  Reselect it.");
inline const QString kAuditStillRunning = QStringLiteral("The report is still running.  Reselect it.");

class TStkTakeAuditForm : public ui::DataForm {
public:
    explicit TStkTakeAuditForm(QWidget* parent = nullptr);

    int iCoyCode = 0;

    void FormActivate() override;
    void PrintBtnClick();
    void PreviewBtnClick();
    void ExitBtnClick();
    AuditChoice choice() const;

    QRadioButton* DifferencesRadio = nullptr;  // "Where stock does not equal inventory"
    QRadioButton* AllRadio = nullptr;          // "All stock entries"
    QPushButton* PrintBtn = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
};

} // namespace stock
