// TStockListForm ("View/select stock order for : " + business): the company's stock orders,
// supplier and customer orders together, sorted by supplier, date or customer and searched by
// customer or supplier code; returns the chosen order number.
#pragma once

#include <QString>

#include "platform/ui/PickList.h"

class QLineEdit;
class QRadioButton;

namespace invoicing {

class TStockListForm : public ui::GridPickListForm {
public:
    explicit TStockListForm(QWidget* parent = nullptr);

    // Set by the opener: "SUPP" or "CLIENT"; it only chooses the form's colour.
    QString sListType;

    QRadioButton* BySupplierRadio = nullptr;  // "By supplier"
    QRadioButton* ByDateRadio = nullptr;      // "By date"
    QRadioButton* ByCustomerRadio = nullptr;  // "By customer"
    QLineEdit* ClientSrchEdit = nullptr;      // "Search by client code : "
    QLineEdit* SuppSrchEdit = nullptr;        // "Search by supplier code :"

    void FormActivate() override;
    void SetOrderClick();
    void ClientSrchEditChange();
    void SuppSrchEditChange();

protected:
    std::unique_ptr<db::Query> openRows(db::Connection& connection) override;

private:
    // Everything: the whole list by supplier and date, as at activation, whatever the boxes hold.
    enum class Listing { Everything, BySupplier, ByDate, ByCustomer, ClientSearch, SupplierSearch };
    Listing listing_ = Listing::BySupplier;
    bool activating_ = false;
};

} // namespace invoicing
