// TInvoicePaymentForm: the invoice payment dialog of the invoices view ("Quick Pay"). It is the
// billing form's dialog with the caption, narrative and job card taken from the view's row.
#pragma once

#include "debtors/BillInvoicePaymentForm.h"

namespace debtors {

class TInvoicePaymentForm : public TBillInvoicePaymentForm {
public:
    explicit TInvoicePaymentForm(QWidget* parent = nullptr);

    // The view's current row.
    QString sDesc;       // the invoice's description
    QString sCliJobCoy;  // the invoice's job link; blank: not for a job card

    void FormActivate() override;

private:
    bool opened_ = false;
};

} // namespace debtors
