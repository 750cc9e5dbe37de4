// TSupplierChargesForm: the charges of one supplier (every supplier of the company when none is
// given), paid or not, with what was paid against each; "Select" hands one back.
//
// Use:
//     purchasing::TSupplierChargesForm charges(this);
//     charges.iCoyCode = coy;
//     charges.sSuppCoy = purchasing::supplierKey(coy, code);  // empty: every supplier of the company
//     charges.BitBtn1->setVisible(choosing);                   // "Select"
//     if (ui::showModal(charges) == QDialog::Accepted && !charges.sInvSupCoy.isEmpty())
//         invoiceBox->setText(charges.sSuppInv);               // and sInvSupCoy, sSuppCode
// A key names one supplier exactly: the charges of suppliers whose codes merely contain its
// code are never listed with it.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QLabel;
class QPushButton;

namespace db {
class Query;
}
namespace ui {
class BoldTitleHeader;
class DataGrid;
class RecordNavigator;
}

namespace purchasing {

class TSupplierChargesForm : public ui::DataForm {
public:
    explicit TSupplierChargesForm(QWidget* parent = nullptr);
    ~TSupplierChargesForm() override;

    int iCoyCode = 0;
    QString sSuppCoy;
    // Read back on OK.
    QString sInvSupCoy;
    QString sSuppInv;
    QString sSuppCode;  // also: the supplier listed (empty: every supplier of the company)
    QString sSortOrder;
    QString sBusName;

    void FormActivate() override;
    void FormClose() override;
    void DBGrid1TitleClick(int column);
    void moveSupplier(int step);  // the supplier navigator (ui::RecordNavigator::Steps)
    void ViewSelectBtnClick();
    void BitBtn1Click();  // "Select"
    void ExitBtnClick();

    ui::DataGrid* DBGrid1 = nullptr;
    ui::BoldTitleHeader* TitleRow = nullptr;
    QLabel* SuppCodeLabel = nullptr;
    QLabel* SuppNameLabel = nullptr;
    ui::RecordNavigator* SupplierNavigator = nullptr;
    QPushButton* ViewSelectBtn = nullptr;
    QPushButton* BitBtn1 = nullptr;  // "Select"
    QPushButton* ExitBtn = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showSupplier(qint64 id);
    // Lists the charges of the supplier shown (or of the company) by `field` in the current order.
    void listCharges(const QString& field);

    std::unique_ptr<db::Query> rows_;
    QString listedKey_;      // SUPPCOY listed; empty: the whole company
    qint64 supplierId_ = 0;
};

} // namespace purchasing
