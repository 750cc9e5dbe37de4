// TCBInvoiceDetailsForm: adds a line to the invoice the invoice form shows, or edits its current
// line (an invoice that is not a job card's): the shared stock or free line, posted with its
// stock and the invoice's totals through the invoicing unit.
#pragma once

#include "invoicing/InvoiceLineEditor.h"

namespace invoicing {

class TCBInvoiceDetailsForm : public InvoiceLineEditor {
public:
    explicit TCBInvoiceDetailsForm(QWidget* parent = nullptr);

    void SaveDetBitBtnClick() override;

protected:
    void activateLines() override;
};

} // namespace invoicing
