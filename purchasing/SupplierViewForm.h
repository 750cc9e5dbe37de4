// TSupplierViewForm: the supplier list of one company, searched by code or name, sorted by code
// or name; it either returns the chosen supplier's code or only shows the list, and opens the
// supplier maintenance screen ("Suppliers").
//
// Use:
//     purchasing::TSupplierViewForm suppliers(this);
//     suppliers.iCoyNo = coy;
//     suppliers.setWindowTitle("View/Select Suppliers for : " + name);   // optional
//     suppliers.BitBtn3->setVisible(choosing);                           // "Select"; shown unless hidden
//     if (ui::showModal(suppliers) == QDialog::Accepted)
//         codeBox->setText(suppliers.sSelCode);   // empty when the list was empty
// sSelCode is empty after "Close", and again each time the list is activated.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/CodeChoice.h"
#include "platform/ui/DataForm.h"

class QLineEdit;
class QPushButton;

namespace db {
class Query;
}
namespace ui {
class BoldTitleHeader;
class DataGrid;
}

namespace purchasing {

class TSupplierViewForm : public ui::DataForm {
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
    void SuppliersBtnClick();

    ui::DataGrid* DBGrid1 = nullptr;
    ui::BoldTitleHeader* TitleRow = nullptr;
    QLineEdit* CodeSearchEdit = nullptr;
    QLineEdit* NameSearchEdit = nullptr;
    QPushButton* DisplayAllBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    QPushButton* BitBtn3 = nullptr;        // "Select"
    QPushButton* SuppliersBtn = nullptr;   // supplier maintenance

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void listSuppliers(const QString& condition, const QString& parameter, const QString& text,
                       const QString& orderField);

    std::unique_ptr<db::Query> rows_;
};

// The list of company `coyCode` with "Select" shown and `caption`, over `opener`: the code
// chosen, empty when none was.
QString pickSupplierCode(QWidget* opener, int coyCode, const QString& caption = {});

// The company's suppliers as a dialog chooses one (code box, name line, list and navigator).
ui::CodeTable supplierCodes();

} // namespace purchasing
