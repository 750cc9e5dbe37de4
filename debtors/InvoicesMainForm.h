// TInvoicesMainForm, the invoice list: the company's invoices with their receivables, by status
// (all, unpaid, paid, written off) and in the order of a clicked title; the selected unpaid
// invoice can be paid ("Quick Pay") and a customer's statement started.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace db {
class Query;
}
namespace ui {
class BoldTitleHeader;
class DataGrid;
}

namespace debtors {

inline const QString ClickUnpaidOnlyText = QStringLiteral("Please click 'unpaid' invoices only.");
inline const QString NoInvoiceToPayText = QStringLiteral("No invoice to pay.");

class TInvoicesMainForm : public ui::DataForm {
public:
    enum Status { All, Unpaid, Paid, WrittenOff };

    explicit TInvoicesMainForm(QWidget* parent = nullptr);
    ~TInvoicesMainForm() override;

    int iCoyCode = 0;
    QString sSortOrder;  // "ASC" or "DESC": the direction of the current order

    QGroupBox* StatusGroup = nullptr;
    QRadioButton* StatusRadio[4] = {};
    QButtonGroup* StatusButtons = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::BoldTitleHeader* TitleRow = nullptr;
    QPushButton* QuickPayBtn = nullptr;
    QPushButton* StatementBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void StatusClick(int status);
    void DBGrid1TitleClick(int column);
    void QuickPayBtnClick();
    void StatementBtnClick();
    void ExitBtnClick();

    Status status() const;
    int rowCount() const;
    void moveTo(int row);

private:
    // Lists the invoices of the current status in `orderField`'s order and the current direction.
    void listBy(const QString& orderField);

    QString orderField_ = QStringLiteral("I.DUEDATE");
    std::unique_ptr<db::Query> rows_;
};

// Opens the view for the company, modally, beside `parent`.
void openInvoicesView(int coyCode, QWidget* parent);

} // namespace debtors
