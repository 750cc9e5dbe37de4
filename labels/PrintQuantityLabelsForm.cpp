// The quantity-label set-up form and the hub's openers of both pack-label forms.
#include "labels/PrintQuantityLabelsForm.h"

#include "labels/PrintWeightLabelsForm.h"
#include "platform/ui/Dialogs.h"

namespace labels {

TPrintQuantityLabelsForm::TPrintQuantityLabelsForm(QWidget* parent)
    : PackLabelsForm(parent, PackKind::Quantity,
                     {.caption = QStringLiteral("Set up contents of quantity labels - select printer to use and label type."),
                      .listHeading = QStringLiteral("Available printers"),
                      .amountCaption = QStringLiteral("Total units :"),
                      .enterAmount = kEnterUnits})
{
}

namespace {

template <class Form>
void openPackLabels(QWidget* opener, int coyCode)
{
    Form form(opener);
    form.iCoyCode = coyCode;
    ui::showModal(form);
}

} // namespace

void openQuantityLabels(QWidget* opener, int coyCode)
{
    openPackLabels<TPrintQuantityLabelsForm>(opener, coyCode);
}

void openWeightLabels(QWidget* opener, int coyCode)
{
    openPackLabels<TPrintWeightLabelsForm>(opener, coyCode);
}

} // namespace labels
