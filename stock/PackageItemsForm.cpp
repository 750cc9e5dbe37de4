// The package editor.
#include "stock/PackageItemsForm.h"

namespace stock {

TPackageItemsForm::TPackageItemsForm(QWidget* parent)
    : ComponentItemsForm(parent, ComponentKind::Package, QStringLiteral("PackageItemsForm"))
{
}

} // namespace stock
