// TPackageItemsForm ("Package items for:  "): the components of a package, each line with its
// units and its retail and trade price; the package's prices are the sums of its lines.
#pragma once

#include "stock/ComponentItemsForm.h"

namespace stock {

class TPackageItemsForm : public ComponentItemsForm {
public:
    explicit TPackageItemsForm(QWidget* parent = nullptr);
};

} // namespace stock
