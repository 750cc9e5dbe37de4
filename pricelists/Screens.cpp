// The price-list screens other areas open by name: the stock hub's loads and price updates.
#include "platform/ui/ScreenRegistry.h"
#include "pricelists/LoadpricesForm.h"
#include "pricelists/MaterialsPriceUpdateForm.h"
#include "pricelists/UpdatePricesForm.h"

namespace pricelists {

namespace {

void registerScreens()
{
    // Gives back whether a price list was loaded (`done`).
    ui::registerForm<TLoadpricesForm>(
        QStringLiteral("Load prices from file"),
        [](TLoadpricesForm& form, ui::ScreenContext& context) {
            form.iCoyCode = context.coyCode;
            form.bFrmCash = context.fromCash;
        },
        [](TLoadpricesForm& form, ui::ScreenContext& context) { context.done = form.bLoaded; });
    ui::registerForm<TMaterialsPriceUpdateForm>(
        QStringLiteral("Update prices from file"), [](TMaterialsPriceUpdateForm& form, ui::ScreenContext& context) {
            form.iCoyCode = context.coyCode;
            form.bFrmCash = context.fromCash;
        });
    ui::registerForm<TUpdatePricesForm>(QStringLiteral("Update prices"), [](TUpdatePricesForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
    });
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace pricelists
