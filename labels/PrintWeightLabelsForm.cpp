// The weight-label set-up form.
#include "labels/PrintWeightLabelsForm.h"

namespace labels {

// Hands PackLabelsForm the Weight kind and its wording. With that kind the base form makes no
// dates check box and always shows and prints both dates.
TPrintWeightLabelsForm::TPrintWeightLabelsForm(QWidget* parent)
    : PackLabelsForm(parent, PackKind::Weight,
                     {.caption = QStringLiteral("Set up contents of weight labels - select printer to use and label type."),
                      .listHeading = QStringLiteral("Select printer"),
                      .amountCaption = QStringLiteral("Total weight :"),
                      .enterAmount = kEnterWeight,
                      .stillActive = kLabelsStillActive})
{
}

} // namespace labels
