// Maintenance of standard services: per booking reason, a standard service and its list of
// items (descriptions, optionally a stock item and its quantity) that a booking turns into an
// invoice and the job sheet prints.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

// Declares a form that edits two levels of data: services in one grid and the items of a service
// in another, each level with its own New, Edit, Save, Cancel and Delete buttons. A single State
// value says which level is being added to or edited. Each grid has a count and a move method, so
// code outside the form can step through the rows as a user would.
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace db {
class Connection;
class Query;
}
namespace ui {
class CodeBox;
class DataGrid;
}

namespace jobs {

class TSetServiceForm : public ui::DataForm {
public:
    explicit TSetServiceForm(QWidget* parent = nullptr);
    // Declared here and defined elsewhere because db::Query is only a forward declaration in this
    // header: the unique_ptr members can be destroyed only where Query is a complete type.
    ~TSetServiceForm() override;

    // Public and zero by default, not a constructor argument, so whoever creates the form has to
    // assign the company.
    int iCoyCode = 0;
    // One value covers both levels, so a service and an item cannot be open for editing together.
    enum class State { Browsing, AddingService, EditingService, AddingItem, EditingItem };
    State state() const { return state_; }

    QLineEdit* ServCodeEdit = nullptr;
    QToolButton* ServPickButton = nullptr;
    QLabel* MessageLabel = nullptr;
    QLineEdit* ServDescEdit = nullptr;
    ui::DataGrid* ServiceGrid = nullptr;  // the company's standard services (navigator)
    QPushButton* NewServiceButton = nullptr;
    QPushButton* EditServiceButton = nullptr;
    QPushButton* SaveServiceButton = nullptr;
    QPushButton* CancelServiceButton = nullptr;
    QPushButton* DeleteServiceButton = nullptr;
    QPushButton* BackButton = nullptr;

    QGroupBox* DetailsGroup = nullptr;
    ui::DataGrid* ItemGrid = nullptr;
    QPushButton* NewItemButton = nullptr;
    QPushButton* EditItemButton = nullptr;
    QPushButton* SaveItemButton = nullptr;
    QPushButton* CancelItemButton = nullptr;
    QPushButton* DeleteItemButton = nullptr;
    QGroupBox* ItemPanel = nullptr;
    QLineEdit* ItemDescEdit = nullptr;
    ui::CodeBox* ItemStockCodeEdit = nullptr;
    QSpinBox* ItemQuantitySpin = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void NewServiceButtonClick();
    void EditServiceButtonClick();
    void SaveServiceButtonClick();
    void CancelServiceButtonClick();
    void DeleteServiceButtonClick();
    void BackButtonClick();
    void ServCodeEditChange();
    void ServPickButtonClick();
    void NewItemButtonClick();
    void EditItemButtonClick();
    void SaveItemButtonClick();
    void CancelItemButtonClick();
    void DeleteItemButtonClick();

    int serviceCount() const;
    int currentService() const;
    void moveToService(int row);
    int itemCount() const;
    void moveToItem(int row);

private:
    void readServices(int row);
    void readItems();
    void showService();
    void showItem();
    void setState(State state);
    QString shownCode() const;

    State state_ = State::Browsing;
    bool tablesOpen_ = false;
    std::unique_ptr<db::Query> services_;
    std::unique_ptr<db::Query> items_;
};

} // namespace jobs
