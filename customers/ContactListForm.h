// TContactListForm: the contact pick list of one customer, searched by last name or postal
// address, with a way to add a new contact. The job card and billing forms read back the chosen
// contact code.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/PickList.h"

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

class TContactListForm : public ui::PickListForm {
public:
    explicit TContactListForm(QWidget* parent = nullptr);
    ~TContactListForm() override;

    QString sCliCode;
    QString sClientCoy;  // the customer's CLIENTCOY

    void FormActivate() override;
    void FormClose() override;

    void NameSrchEditChange();
    void AddrSrchEditChange();
    void NameSrchEditEnter();
    void AddrSrchEditEnter();
    void SelectBtnClick();   // "&Select"
    void CloseBtnClick();    // "Close"
    void NewContactBtnClick();  // "New contact"

    ui::DataGrid* DBGrid1 = nullptr;
    QLineEdit* NameSrchEdit = nullptr;
    QLineEdit* AddrSrchEdit = nullptr;
    QPushButton* SelectBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    QPushButton* NewContactBtn = nullptr;

private:
    // All the customer's contacts, or those whose `field` contains `text`, by last name.
    void runQuery(const QString& field = {}, const QString& text = {});

    std::unique_ptr<db::Query> query_;
};

} // namespace customers
