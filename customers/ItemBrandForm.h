// TItemBrandForm: the pick list of the company's service-item brands (GWBRAND).
#pragma once

#include "customers/ItemCodeList.h"

namespace customers {

class TItemBrandForm : public ItemCodeList {
public:
    explicit TItemBrandForm(QWidget* parent = nullptr)
        : ItemCodeList(parent, QStringLiteral("ItemBrandForm"), QStringLiteral("GWBRAND"), QStringLiteral("BRANDCODE"),
                       QStringLiteral("BRANDDESC"), QStringLiteral("Description"))
    {
    }
};

} // namespace customers
