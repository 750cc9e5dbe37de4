// TClientListForm ("View Client List"): the one customer chooser of the system. It lists the
// customers of one company with postal address and phone, searches them by last name, first
// name, postal address or phone, sorts by any column and hands back the chosen code. From it the
// customer hub can be opened to add or change customers without leaving the pick.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/PickList.h"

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

struct OrderLines;

class TClientListForm : public ui::PickListForm {
public:
    explicit TClientListForm(QWidget* parent = nullptr);
    ~TClientListForm() override;

    // Direction of the current sort: "DESC" or "ASC".
    QString sSortOrder;

    void FormActivate() override;
    void FormClose() override;

    void DBGrid1TitleClick(int column);
    void NameSrchEditChange();
    void edFNameChange();
    void AddressSrchEditChange();
    void edPhoneSrchChange();
    void NameSrchEditEnter();
    void edFNameEnter();
    void AddressSrchEditEnter();
    void edPhoneSrchEnter();
    void SelectButtonClick();
    void CloseBitBtnClick();
    void BitBtn1Click();  // "Maintain clients"

    ui::DataGrid* DBGrid1 = nullptr;
    ui::BoldTitleHeader* TitleRow = nullptr;
    QLineEdit* NameSrchEdit = nullptr;
    QLineEdit* edFName = nullptr;
    QLineEdit* AddressSrchEdit = nullptr;
    QLineEdit* edPhoneSrch = nullptr;
    QPushButton* CloseBitBtn = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* ClosedLabel = nullptr;

private:
    // The order line of a sort (ascending and descending) in the current direction.
    QString orderLine(const OrderLines& lines) const;
    // Runs the list over the company's customers in `order`.
    void runBaseQuery(const OrderLines& order);
    // Runs the search of one box: `condition` holds the :param the text goes into.
    void runSearch(const QLineEdit* box, const QString& condition, const QString& parameter,
                   const OrderLines& order);
    void showRows();

    std::unique_ptr<db::Query> query_;
};

} // namespace customers
