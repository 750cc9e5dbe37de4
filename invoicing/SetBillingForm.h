// TSetBillingForm ("Carry out client billing"): bills one job card from its ledgers up to a
// bill-to date, as a summary or itemised job invoice, with the job's withheld amount or an
// increase or decrease of the amount billed. The invoice, its receivable, the billed marks and
// the job card's totals are written together by the job billing routine (JobBilling.h); closed
// without an invoice, the form keeps the adjustment chosen on the job card itself.
#pragma once

#include <memory>

#include <QDate>
#include <QString>

#include "invoicing/JobBilling.h"
#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace db {
class Connection;
}

namespace ui {
class NumberBox;
}

namespace invoicing {

inline const QString BillingPreviewCaption = QStringLiteral("Billing");

class TSetBillingForm : public ui::DataForm {
public:
    explicit TSetBillingForm(QWidget* parent = nullptr);
    ~TSetBillingForm() override;

    // Set by the opener (with the caption "Billing job card : " + job number + " " + its DESC).
    int iCoyCode = 0;
    QString sClientCoy;
    QString sJobNo;
    sys::Money dToBill;
    bool bFrmQEnt = false;

    // Read by the opener after the dialog closed.
    bool bUpDated = false;
    bool bInvCreated = false;
    int iInvNo = 0;
    QString sInvoiceNo;
    bool bIncrease = true;
    bool bDecrease = false;
    bool bNoChange = true;
    sys::Money WithHeldAmt;
    sys::Money TotalChargeable;
    QDateEdit* BillToDatePicker = nullptr;
    QDateEdit* DueDatePicker = nullptr;

    // Working state.
    sys::Money CurrentWriteOff;
    sys::Money AdjWithHeldAmt;
    bool bAddTo = false;
    bool bSubtract = false;
    bool bCurrent = true;

    QLabel* Total = nullptr;
    QLabel* AmountLabel = nullptr;
    QLabel* CurrentWriteOffAmt = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QGroupBox* RadioGroup2 = nullptr;
    QRadioButton* NoChangeRadio = nullptr;
    QRadioButton* DecreaseRadio = nullptr;
    QRadioButton* IncreaseRadio = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* UseCurrentRadio = nullptr;
    QRadioButton* AddToRadio = nullptr;
    QRadioButton* SubtractRadio = nullptr;
    QWidget* Panel1 = nullptr;
    ui::NumberBox* ToChargeEdit = nullptr;
    ui::NumberBox* AdjWithHeldAmtEdit = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // Clear
    QPushButton* BitBtn2 = nullptr;  // Calculate
    QPushButton* BitBtn3 = nullptr;  // Details
    QPushButton* PrintBtn = nullptr;
    QPushButton* OkBitBtn = nullptr;
    QPushButton* CancelBitBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;

    void BillToDatePickerChange();
    void RadioGroup2Click(int index);  // 0 "No change", 1 "Decrease", 2 "Increase"
    void RadioGroup1Click(int index);  // 0 "Use current", 1 "Add to ", 2 "Subtract"
    void ToChargeEditChange();
    void AdjWithHeldAmtEditChange();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void PrintBtnClick();
    void OkBitBtnClick();
    void CancelBitBtnClick();

    // The adjustment kept on the job card when the dialog closes without an invoice: the
    // withheld amount chosen, negative for a decrease.
    sys::Money adjustmentToKeep() const;
    // What "Generate invoice" bills as the dialog stands; what it shows to charge is the same
    // billing's amount.
    JobBillingRequest billingRequest() const;
    // The job card's link (CLIJOBLINK), found on activation.
    QString jobLink() const { return jobLink_; }

private:
    void ResetBillingRun();
    void ApplyAdjustChoice(int index);
    sys::Money RecalcWithheld();
    // The amount the billing as it stands charges (excluding GST), as "Generate invoice" bills it.
    sys::Money chargeShown();
    void showAmount(QLabel* label, sys::Money amount);
    void showWithheldControls();
    QString jobLink_;
    QString jobDesc_;
    QString cliCode_;
    bool started_ = false;
    bool recalculating_ = false;
    bool typedAdjustment_ = false;  // an amount typed since activation: only that is kept on Cancel
    QButtonGroup* adjustGroup_ = nullptr;
    QButtonGroup* withheldGroup_ = nullptr;
};

} // namespace invoicing
