// TWarrantyForm ("Registrations for: " + business name): chooses a customer of the company and
// shows that customer's actions and invoices; "Maintain actions" opens TWarrMainForm on the
// customer, at the selected action.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
class Query;
}
namespace ui {
class DataGrid;
}

namespace customers {

inline const QString kActionsCodeNotFound = QStringLiteral("Client code not found.");

class TWarrantyForm : public ui::DataForm {
public:
    explicit TWarrantyForm(QWidget* parent = nullptr);
    ~TWarrantyForm() override;

    int iCoyCode = 0;
    QString sCliCode;
    bool bTablesOpen = false;

    QLineEdit* CodeEdit = nullptr;  // "Code :"
    QLabel* NameLabel = nullptr;
    QPushButton* PickBtn = nullptr;
    QPushButton* SearchNameBtn = nullptr;
    ui::DataGrid* ActionsGrid = nullptr;
    ui::DataGrid* InvoicesGrid = nullptr;
    QPushButton* NewCustomerBtn = nullptr;
    QPushButton* MaintainActionsBtn = nullptr;
    QPushButton* ReportBtn = nullptr;
    QPushButton* MaintainCustomersBtn = nullptr;
    QPushButton* BackBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void CodeEditChange();
    void PickBtnClick();
    void SearchNameBtnClick();
    void moveCustomer(int step);  // -2 first, -1 prior, 1 next, 2 last
    void NewCustomerBtnClick();
    void MaintainActionsBtnClick();
    void ReportBtnClick();
    void MaintainCustomersBtnClick();
    void BackBtnClick();

    // The customer and action shown.
    QString currentCode() const { return currentCode_; }
    QString currentFullName() const { return currentName_; }
    // The action list of the current customer, re-run on demand.
    void rerunActions(qint64 selectId = 0);
    qint64 currentActionId() const;

private:
    bool findCustomer(const QString& code);
    QString currentCode_;
    QString currentName_;
    std::unique_ptr<db::Query> actions_;
    std::unique_ptr<db::Query> invoices_;
};

} // namespace customers
