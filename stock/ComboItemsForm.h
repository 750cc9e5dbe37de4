// TComboItemsForm ("Combo deal items for:  "): the items of a combo deal, each with the special
// price it sells at in the combo; every such item is marked as part of a combo.
#pragma once

#include "stock/ComponentItemsForm.h"

namespace stock {

class TComboItemsForm : public ComponentItemsForm {
public:
    explicit TComboItemsForm(QWidget* parent = nullptr);
};

} // namespace stock
