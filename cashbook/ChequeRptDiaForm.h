// TChequeRptDiaForm, "Cheque reports for : " + the company: the payments issued up to a date or
// in a period, or one payment, optionally of one supplier and with their lines; one payment
// without its lines prints onto cheque stationery. The opener sets `iCoyCode`.
//
// Use:
//     cashbook::TChequeRptDiaForm dialog(this);
//     dialog.iCoyCode = 1;
//     ui::showModal(dialog);
#pragma once

#include "platform/report/ReportDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace cashbook {

class TChequeRptDiaForm : public report::ReportDialog {
public:
    explicit TChequeRptDiaForm(QWidget* parent = nullptr);

    bool bHasCheques = false;
    bool bSingleCheque = false;
    bool bForSupplier = false;

    QCheckBox* SpecificCheck = nullptr;
    QLabel* ChequeNoLabel = nullptr;
    QLineEdit* ChequeNoEdit = nullptr;
    QToolButton* ChequeListButton = nullptr;
    QLabel* ChequeDescLabel = nullptr;
    QCheckBox* DetailsCheck = nullptr;
    ui::CodeChoice* Supplier = nullptr;

    report::Document build() override;

    void SpecificCheckClick();
    void ChequeNoEditChange();
    void ChequeListButtonClick();

protected:
    bool mayRun(Run how) override;
    void resetChoices() override;

private:
    void SupplierChange();
    void showChequeControls(bool on);
};

} // namespace cashbook
