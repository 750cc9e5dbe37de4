// TPrintWeightLabelsForm ("Set up contents of weight labels - select printer to use and label
// type."): the touch-screen set-up of weight labels (goods sold by the kilogram), opened by the
// stock hub's "Weight labels".
#pragma once

#include "labels/PackLabelsForm.h"

namespace labels {

class TPrintWeightLabelsForm : public PackLabelsForm {
public:
    explicit TPrintWeightLabelsForm(QWidget* parent = nullptr);

    QCheckBox* const& CheckBox1 = NoPriceCheck;   // "Do not include price on labels"
    QCheckBox* const& CheckBox2 = LongDescCheck;  // "Include long description (5 lines max.)"
};

} // namespace labels
