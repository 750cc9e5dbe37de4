// The quantity-label set-up form and the hub's openers of both pack-label forms.
#include "labels/PrintQuantityLabelsForm.h"

#include "labels/PrintWeightLabelsForm.h"
#include "labels/LabelChooser.h"
#include "platform/report/ReportDialog.h"

namespace labels {

// Supplies only the kind and the wording; the behaviour is in PackLabelsForm. The Quantity kind is
// what creates the dates check box there, and the words include the refusals shown for a missing
// amount and an open preview.
TPrintQuantityLabelsForm::TPrintQuantityLabelsForm(QWidget* parent)
    : PackLabelsForm(parent, PackKind::Quantity,
                     {.caption = QStringLiteral("Set up contents of quantity labels - select printer to use and label type."),
                      .listHeading = QStringLiteral("Available printers"),
                      .amountCaption = QStringLiteral("Total units :"),
                      .enterAmount = kEnterUnits,
                      .stillActive = report::PreviewStillActiveText})
{
}

} // namespace labels
