// The layout screens the control panels open by name.
#include "layouts/InvoiceFormatForm.h"
#include "platform/ui/ScreenRegistry.h"

namespace layouts {

namespace {

void registerScreens()
{
    ui::registerForm<TInvoiceFormatForm>(QStringLiteral("Invoice headers"), [](TInvoiceFormatForm& form, ui::ScreenContext& context) {
        form.setWindowTitle(QStringLiteral("Modify invoice and statement headers."));
        form.iCoyCode = context.coyCode;
    });
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace layouts
