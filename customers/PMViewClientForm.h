// TPMViewClientForm: adds a customer from the service-items hub.
#pragma once

#include "customers/StandaloneClientEntryForm.h"

namespace customers {

class TPMViewClientForm : public StandaloneClientEntryForm {
public:
    explicit TPMViewClientForm(QWidget* parent = nullptr);
    // Always adds.
    void FormActivate() override;
};

} // namespace customers
