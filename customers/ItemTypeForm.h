// TItemTypeForm: the pick list of the company's service-item types (GWTYPE).
#pragma once

#include "customers/ItemCodeList.h"

namespace customers {

class TItemTypeForm : public ItemCodeList {
public:
    explicit TItemTypeForm(QWidget* parent = nullptr)
        : ItemCodeList(parent, QStringLiteral("ItemTypeForm"), QStringLiteral("GWTYPE"), QStringLiteral("TYPECODE"),
                       QStringLiteral("TYPEDESC"), QStringLiteral("Description"))
    {
    }
};

} // namespace customers
