// TSuppCrDrForm: one credit or debit note against the charge shown on the charges screen. The
// note and the charge's TOTCREDIT or TOTDEBIT are written together (purchasing/Payables.h), so
// the opener only shows the charge again.
//
// Use:
//     purchasing::TSuppCrDrForm note(this);
//     note.iCoyCode = coy;
//     note.sSuppCoy = supplier.key;
//     note.sInvSupCoy = charge.key;
//     note.sLinkCode = lineLinkCode;      // the department of the line shown, or the company code
//     note.dSuppCharge = charge.amount.toDouble();
//     if (ui::showModal(note) == QDialog::Accepted && !note.dCreditAmt.isZero())
//         showCharge();                   // sTranType says "CR" or "DR"
#pragma once

#include <memory>

#include <QString>

#include "company/NoteEntryPanel.h"
#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QLineEdit;
class QPushButton;


namespace purchasing {

class TSuppCrDrForm : public ui::DataForm, public company::NoteEntryBoxes {
public:
    explicit TSuppCrDrForm(QWidget* parent = nullptr);
    ~TSuppCrDrForm() override;

    int iCoyCode = 0;
    QString sSuppCoy;
    QString sInvSupCoy;
    QString sLinkCode;
    sys::Money dSuppCharge;
    QString sSupTrNo;   // the supplier's counter: notes carry their charge's number instead
    QString sAcctCode;  // not used here
    // Read back.
    QString sTranType;
    sys::Money dCreditAmt;
    // Internal.
    bool bGSTEnabled = false;
    sys::Percent dGSTPercent;
    bool bSuppReg = false;
    sys::Money dBusAmt;

    void FormActivate() override;
    void FormClose() override;
    void CreditRadioClick();
    void DebitRadioClick();
    void AmountEditChange();
    void SaveBtnClick();
    void CancelBtnClick();

    QLineEdit* ChargeEdit = nullptr;  // "Supplier Charge: "
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<company::NoteEntryPanel> entry_;
    bool bTablesOpen = false;
};

} // namespace purchasing
