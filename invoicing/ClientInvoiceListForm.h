// TClientInvoiceListForm: the invoices of one customer that have a receivable row, with what
// was paid on each, newest first; the receipt and deposit screens pick the invoice a payment is
// for from it.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/PickList.h"

class QPushButton;

namespace db {
class Query;
}
namespace ui {
class BoldTitleHeader;
class DataGrid;
}

namespace invoicing {

inline const QString kNoInvoicesForClient = QStringLiteral("No invoices for this client. Cancel and change client.");

class TClientInvoiceListForm : public ui::PickListForm {
public:
    explicit TClientInvoiceListForm(QWidget* parent = nullptr);
    ~TClientInvoiceListForm() override;

    // Set by the opener (with iCoyCode, the caption and the state of SelectButton).
    QString sCliCode;
    // The direction the next title click sorts in is the other one: "ASC" or "DESC".
    QString sSortOrder;

    ui::DataGrid* DBGrid1 = nullptr;
    ui::BoldTitleHeader* TitleRow = nullptr;
    QPushButton* CloseBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void DBGrid1TitleClick(int column);
    void SelectButtonClick();
    void CloseBtnClick();

    int rowCount() const;
    int currentRow() const;
    void moveTo(int row);

private:
    void runRows(const QString& orderField);

    std::unique_ptr<db::Query> rows_;
};

} // namespace invoicing
