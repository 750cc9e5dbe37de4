// TItemModelForm: the pick list of the company's service-item models (GWMODEL).
#pragma once

#include "customers/ItemCodeList.h"

namespace customers {

class TItemModelForm : public ItemCodeList {
public:
    explicit TItemModelForm(QWidget* parent = nullptr)
        : ItemCodeList(parent, QStringLiteral("ItemModelForm"), QStringLiteral("GWMODEL"), QStringLiteral("MODELCODE"),
                       QStringLiteral("MODELDESC"), QStringLiteral("Model description"))
    {
    }
};

} // namespace customers
