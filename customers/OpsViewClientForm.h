// TOpsViewClientForm: views or changes the customer that the customer operations hub shows.
#pragma once

#include "customers/StandaloneClientEntryForm.h"

namespace customers {

class TOpsViewClientForm : public StandaloneClientEntryForm {
public:
    explicit TOpsViewClientForm(QWidget* parent = nullptr);
};

} // namespace customers
