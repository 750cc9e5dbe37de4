// TCustItemsForm ("Customer items list."): the workshop's screen for customers' service items.
// It lists one company's items by kind, date and status, finds them by registration or
// description, and from the selected item adds and edits items, keeps its due services, raises a
// job card, starts an invoice, shows its service history and its customer's jobs. Its satellites
// are given the selected item (ServiceItemContext) when they open.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
class Query;
}
namespace ui {
class BoldTitleHeader;
class DataGrid;
}

namespace customers {

struct ServiceItemContext;

class TCustItemsForm : public ui::DataForm {
public:
    explicit TCustItemsForm(QWidget* parent = nullptr);
    ~TCustItemsForm() override;

    int iCoyCode = 0;
    QString sItemType;
    int iItemActive = 1;
    QString sSortOrder;
    bool bAutoNo = false;
    bool bTablesOpen = false;

    QComboBox* ListTypeBox = nullptr;  // "Select list type"
    QDateEdit* StartDatePicker = nullptr;
    QDateEdit* EndDatePicker = nullptr;
    QLabel* SearchLabel = nullptr;
    QLineEdit* RegioSrchEdit = nullptr;
    QLineEdit* DescSrchEdit = nullptr;
    QButtonGroup* StatusGroup = nullptr;  // 0 "Active", 1 "Inactive"
    ui::DataGrid* DBGrid1 = nullptr;
    ui::BoldTitleHeader* TitleRow = nullptr;
    QPushButton* NewItemBtn = nullptr;
    QPushButton* EditItemBtn = nullptr;
    QPushButton* JobCardBtn = nullptr;
    QPushButton* InvoiceBtn = nullptr;
    QPushButton* NewCustomerBtn = nullptr;
    QPushButton* ListJobsBtn = nullptr;
    QPushButton* HistoryBtn = nullptr;
    QPushButton* ServicesBtn = nullptr;
    QPushButton* StandardServicesBtn = nullptr;
    QPushButton* DeleteItemBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void ListTypeBoxChange(int index);
    void StatusGroupClick(int index);
    void DatePickerChange();
    void DBGrid1TitleClick(int column);
    void RegioSrchEditChange();
    void DescSrchEditChange();
    void DBGrid1DblClick();
    void NewItemBtnClick();
    void EditItemBtnClick();
    void JobCardBtnClick();
    void InvoiceBtnClick();
    void NewCustomerBtnClick();
    void ListJobsBtnClick();
    void HistoryBtnClick();
    void ServicesBtnClick();
    void StandardServicesBtnClick();
    void DeleteItemBtnClick();
    void CloseBtnClick();

    // The selected item as its satellites are given it (no item when the list is empty).
    ServiceItemContext itemContext();
    qint64 currentItemId() const;  // 0 when the list is empty
    QString currentValue(const QString& field) const;
    int rowCount() const;
    // Selects the listed item with registration `regio`; false (selection kept) when not listed.
    bool selectRegistration(const QString& regio);

private:
    void applyKind(int index);
    void rebuildList(const QString& orderField, bool descending, qint64 keepItem = 0);
    QString orderField_ = QStringLiteral("ITEMREGIO");
    QDate lastStart_;
    QDate lastEnd_;
    bool settingDates_ = false;
    std::unique_ptr<db::Query> items_;
};

} // namespace customers
