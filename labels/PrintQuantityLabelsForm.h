// TPrintQuantityLabelsForm: the touch-screen set-up of quantity labels (a pack of several units
// of one stock item), opened by the stock hub's "Quantity labels".
#pragma once

#include "labels/PackLabelsForm.h"

namespace labels {

class TPrintQuantityLabelsForm : public PackLabelsForm {
public:
    explicit TPrintQuantityLabelsForm(QWidget* parent = nullptr);

    QCheckBox* const& CheckBox1 = DatesCheck;     // "Include packed and best before dates"
    QCheckBox* const& CheckBox2 = NoPriceCheck;   // "Do not include price on labels"
    QCheckBox* const& CheckBox3 = LongDescCheck;  // "Include long description (5 lines max.)"
};

} // namespace labels
