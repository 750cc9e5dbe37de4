// TTransQuoteForm: copies the active job estimate onto a job card of another (or the same)
// customer as a new estimate numbered there, with copies of all its lines. The estimate form
// opens it for both "Co&py to Client" and "&Transfer to Client"; bTran tells it whether the last
// copy completed, and for a transfer the estimate form then removes the source.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace db {
class Connection;
class Query;
}
namespace ui {
class CodeBox;
class DataGrid;
}

namespace quotes {

inline const QString kNoDestinationClient = QStringLiteral("No destination client identified!");
inline const QString kNeedDestinationJob = QStringLiteral("You must set up at least one job to transfer to.");
inline const QString kConfirmTransfer = QStringLiteral("Confirm transfering quote.");
inline const QString kTransferNotCompleted = QStringLiteral("Transfer not completed!");

class TTransQuoteForm : public ui::DataForm {
public:
    explicit TTransQuoteForm(QWidget* parent = nullptr);
    ~TTransQuoteForm() override;

    // Set by the estimate form: the company and the estimate to copy with its customer.
    int iCoyCode = 0;
    QString sSourceQuoteNo;
    QString sSourceCliCode;
    // Read back: 1 when the last copy wrote the header and every line.
    bool bTran = false;

    QString DestClient;   // the destination customer
    QString sJobNo;       // the destination job card
    QString sQuoteNo;     // the number of the estimate made there
    bool bRunning = false;
    bool bTablesOpen = false;
    sys::Money dCopiedTotal;

    QLabel* HeadingLabel = nullptr;  // "Destination customer and job :"
    ui::CodeBox* CustCodeEdit = nullptr;
    QToolButton* CustPickBtn = nullptr;
    QLabel* CustNameLabel = nullptr;
    QToolButton* FirstCustBtn = nullptr;
    QToolButton* PriorCustBtn = nullptr;
    QToolButton* NextCustBtn = nullptr;
    QToolButton* LastCustBtn = nullptr;
    ui::DataGrid* JobGrid = nullptr;
    QToolButton* FirstJobBtn = nullptr;
    QToolButton* PriorJobBtn = nullptr;
    QToolButton* NextJobBtn = nullptr;
    QToolButton* LastJobBtn = nullptr;
    QPushButton* TransferBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void CustCodeEditChange();
    void CustPickBtnClick();
    void moveCustomer(int step);  // -2 first, -1 prior, 1 next, 2 last
    void moveJob(int step);
    void TransferBtnClick();
    void ExitBtnClick();

private:
    void setRunning(bool running);
    std::unique_ptr<db::Query> jobs_;
    qint64 customerId_ = 0;  // the current customer of the navigator (its row identity)
    QString foundCode_;       // the customer last found
    QString foundClientCoy_;
    bool leaving_ = false;
};


} // namespace quotes
