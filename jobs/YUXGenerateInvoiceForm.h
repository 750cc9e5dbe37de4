// TYUXGenerateInvoiceForm ("Generate invoice from standard service setting."): turns a workshop
// booking's standard service into a customer invoice under the number the bookings screen
// reserved.
#pragma once

#include <QString>

#include "platform/ui/DataForm.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace jobs {

class TYUXGenerateInvoiceForm : public ui::DataForm {
public:
    explicit TYUXGenerateInvoiceForm(QWidget* parent = nullptr);

    // Set by the opener.
    QString sInvNum;
    QString sCliCode;
    int iCoyCode = 0;
    QString sDesc;
    QString sJobNo;
    QString sServCode;
    qint64 iBookingId = 0;

    bool bGenerated = false;

    QDateEdit* BillingDatePicker = nullptr;
    QDateEdit* DueDatePicker = nullptr;
    QLineEdit* DescEdit = nullptr;
    QLineEdit* OrderEdit = nullptr;
    QCheckBox* ExemptCheck = nullptr;
    QPushButton* GenerateBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void FormActivate() override;
    void GenerateBtnClick();
    void CancelBtnClick();
};

} // namespace jobs
