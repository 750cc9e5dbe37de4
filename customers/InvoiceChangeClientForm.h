// TInvoiceChangeClientForm: changes the customer of the invoice on the invoice form.
#pragma once

#include "customers/StandaloneClientEntryForm.h"

namespace customers {

class TInvoiceChangeClientForm : public StandaloneClientEntryForm {
public:
    explicit TInvoiceChangeClientForm(QWidget* parent = nullptr);
    // Anything but adding is an edit here.
    void FormActivate() override;
};

} // namespace customers
