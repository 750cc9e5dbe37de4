// TYUXGenerateInvoiceForm ("Generate invoice from standard service setting."): turns a workshop
// booking's standard service into a customer invoice under the number it reserves for the
// booking before it is shown.
#pragma once

#include <QString>

#include "platform/ui/DataForm.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace invoicing {

class TYUXGenerateInvoiceForm : public ui::DataForm {
public:
    explicit TYUXGenerateInvoiceForm(QWidget* parent = nullptr);

    // Set by the opener (sInvNum by reserveInvoiceNumber).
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

    // Takes company iCoyCode's next invoice number into sInvNum before the form is shown; the
    // number stays used even when no invoice is generated, unless the GST lock refused the
    // invoice's date (it goes back then, and the next "Generate" takes one again). False, with
    // the failure shown, when the counter cannot be read or written.
    bool reserveInvoiceNumber();

    void FormActivate() override;
    void GenerateBtnClick();
    void CancelBtnClick();

private:
    bool numberGivenBack_ = false;
};

} // namespace invoicing
