// The combo deal editor.
#include "stock/ComboItemsForm.h"

namespace stock {

TComboItemsForm::TComboItemsForm(QWidget* parent)
    : ComponentItemsForm(parent, ComponentKind::Combo, QStringLiteral("ComboItemsForm"))
{
}

} // namespace stock
