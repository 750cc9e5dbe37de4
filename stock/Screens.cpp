// The stock screens the control panels open by name.
#include "platform/ui/ScreenRegistry.h"
#include "stock/MaterialsForm.h"

namespace stock {

namespace {

void registerScreens()
{
    ui::registerScreen(QStringLiteral("Stock management"), typeid(TMaterialsForm),
                       [](ui::ScreenContext& context) { openStockHub(context.opener, context.coyCode, context.fromCash); });
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace stock
