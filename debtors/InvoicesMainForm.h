// TInvoicesMainForm, the invoice list: the company's invoices with their receivables, by status
// (all, unpaid, paid, written off) and in the order of a clicked title; the selected unpaid
// invoice can be paid ("Quick Pay") and a customer's statement started.
#pragma once

#include <QString>

#include "platform/ui/DataForm.h"
#include "platform/ui/OrderedList.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace debtors {

inline const QString ClickUnpaidOnlyText = QStringLiteral("Please click 'unpaid' invoices only.");
inline const QString NoInvoiceToPayText = QStringLiteral("No invoice to pay.");

class TInvoicesMainForm : public ui::OrderedListForm<ui::DataForm> {
public:
    enum Status { All, Unpaid, Paid, WrittenOff };

    explicit TInvoicesMainForm(QWidget* parent = nullptr);
    ~TInvoicesMainForm() override;

    int iCoyCode = 0;

    QGroupBox* StatusGroup = nullptr;
    QRadioButton* StatusRadio[4] = {};
    QButtonGroup* StatusButtons = nullptr;
    QPushButton* QuickPayBtn = nullptr;
    QPushButton* StatementBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormActivate() override;
    void StatusClick(int status);
    void QuickPayBtnClick();
    void StatementBtnClick();
    void ExitBtnClick();

    Status status() const;

protected:
    // Lists the invoices of the current status in `orderField`'s order and the current direction.
    void listByTitle(const QString& orderField) override;
};

} // namespace debtors
