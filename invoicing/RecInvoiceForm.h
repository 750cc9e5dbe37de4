// TRecInvoiceForm ("Run recurring Invoices"): the company's recurring invoices that are due
// today; "Run" makes the next invoice of the selected one and prints it, "Set up invoice" opens
// the set-up of the definitions.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

namespace invoicing {

class TRecInvoiceForm : public ui::DataForm {
public:
    explicit TRecInvoiceForm(QWidget* parent = nullptr);
    ~TRecInvoiceForm() override;

    // Set by the opener: the company code as text.
    QString sCoyCode;
    // Read by the opener: the last run made its invoice.
    bool bTranRun = false;
    bool bRunning = false;
    int iNextInvNo = 0;

    ui::DataGrid* DBGrid1 = nullptr;
    QLabel* ClientLabel = nullptr;
    QCheckBox* NotesCheck = nullptr;       // "Include notes "
    QCheckBox* LetterheadCheck = nullptr;  // "Use preprinted  letterhead"
    QCheckBox* SlipCheck = nullptr;        // "Include payment slip"
    QCheckBox* PreviewCheck = nullptr;     // "Preview invoice"
    QPushButton* RunBtn = nullptr;
    QPushButton* SetupBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void RunBtnClick();
    void SetupBtnClick();
    void ExitBtnClick();
    // The selection moved: the label names the definition's customer.
    void DBGrid1RowChanged();

    int dueCount() const;
    void moveTo(int row);

private:
    int coyCode() const;
    void queryDue();
    void printInvoice(const QString& invoiceNo, const QString& cliCode);

    std::unique_ptr<db::Query> due_;
};

} // namespace invoicing
