// TSelectSuppCharges: the unpaid lines (STATUS "U") of one supplier's charges, one of which is
// handed back for payment, with the line's account shown beside it.
//
// Use:
//     purchasing::TSelectSuppCharges lines(this);
//     lines.iCoyNo = coy;
//     lines.sSuppCoy = purchasing::supplierKey(coy, code);
//     lines.setWindowTitle("Select " + name + " charges for payment.");  // optional
//     if (ui::showModal(lines) == QDialog::Accepted)
//         pay(lines.sInvSupLine, lines.sAcctNo, lines.sInvoiceNo, lines.sLineDesc);  // empty: no line
#pragma once

#include <memory>

#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

namespace purchasing {

class TSelectSuppCharges : public ui::DataForm {
public:
    explicit TSelectSuppCharges(QWidget* parent = nullptr);
    ~TSelectSuppCharges() override;

    int iCoyNo = 0;
    QString sSuppCoy;
    // Read back on OK.
    QString sInvoiceNo;
    QString sAcctNo;
    QString sInvSupLine;
    QString sLineDesc;
    // The facts of the shown line's account.
    bool bHasDomestic = false;
    sys::Percent dBusPercent = sys::Percent::whole(100);
    bool bGSTApplies = false;

    void FormActivate() override;
    void FormClose() override;
    void showCurrentLine();
    void PayBtnClick();
    void ExitBtnClick();

    ui::DataGrid* DBGrid1 = nullptr;
    QLineEdit* InvoiceEdit = nullptr;
    QLineEdit* AccountEdit = nullptr;
    QLabel* AccountLabel = nullptr;
    QLineEdit* NarrativeEdit = nullptr;
    QLabel* ChargeLabel = nullptr;
    QLineEdit* ChargeEdit = nullptr;    // "Total  Charge: "
    QLabel* BusAmtLabel = nullptr;
    QLineEdit* BusAmtEdit = nullptr;    // "Business amount :"
    QLabel* TaxLabel = nullptr;
    QLineEdit* TaxEdit = nullptr;
    QPushButton* PayBtn = nullptr;      // "Pay this one"
    QPushButton* ExitBtn = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<db::Query> rows_;
};

} // namespace purchasing
