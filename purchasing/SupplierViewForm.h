// TSupplierViewForm: the supplier list of one company, searched by code or name, sorted by code
// or name; it either returns the chosen supplier's code or only shows the list.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/CodeChoice.h"
#include "platform/ui/Form.h"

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

namespace purchasing {

class TSupplierViewForm : public ui::Form {
public:
    explicit TSupplierViewForm(QWidget* parent = nullptr);
    ~TSupplierViewForm() override;

    int iCoyNo = 0;
    QString sSelCode;
    QString sSortOrder;

    void FormActivate() override;
    void FormClose() override;
    void CodeSearchEditChange();
    void NameSearchEditChange();
    void DisplayAllBtnClick();
    void DBGrid1TitleClick(int column);
    void BitBtn3Click();  // Select
    void CloseBtnClick();

    ui::DataGrid* DBGrid1 = nullptr;
    ui::BoldTitleHeader* TitleRow = nullptr;
    QLineEdit* CodeSearchEdit = nullptr;
    QLineEdit* NameSearchEdit = nullptr;
    QPushButton* DisplayAllBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    QPushButton* BitBtn3 = nullptr;        // "Select"
    QPushButton* SuppliersBtn = nullptr;   // supplier maintenance: not in the program yet

private:
    void listSuppliers(const QString& condition, const QString& parameter, const QString& text,
                       const QString& orderField);

    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Query> rows_;
};

// The company's suppliers as a dialog chooses one (code box, name line, list and navigator).
ui::CodeTable supplierCodes();

} // namespace purchasing
