// The point-of-sale screens the hubs open by name: the stock hub's multi-item discounts and
// lay-by items, the control panels' EFTPOS payments and start of day.
#include "platform/ui/ScreenRegistry.h"
#include "pos/BucketPricesForm.h"
#include "pos/EFTPOSPaymentsForm.h"
#include "pos/LayBysItemsListForm.h"
#include "pos/QJNZSelectForm.h"
#include "pos/QJSelectForm.h"

namespace pos {

namespace {

void registerScreens()
{
    ui::registerCompanyForm<TBucketPricesForm>(QStringLiteral("Multi-item discounts"));
    // Gives back the stock code of the lay-by item chosen (`done` and `chosenCode`).
    ui::registerForm<TLayBysItemsListForm>(
        QStringLiteral("Lay-by items"),
        [](TLayBysItemsListForm& form, ui::ScreenContext& context) { form.iCoyCode = context.coyCode; },
        [](TLayBysItemsListForm& form, ui::ScreenContext& context) {
            context.done = form.bSelected && !form.CodeHolder.isEmpty();
            context.chosenCode = form.CodeHolder;
        });
    ui::registerCompanyForm<TEFTPOSPaymentsForm>(QStringLiteral("EFTPOS payments"));
    // The terminal's start of day, by the terminal or by exchange files (the provider "NZEFTPOS"):
    // gives back whether the terminal answered (`done`).
    ui::registerForm<TQJSelectForm>(
        QStringLiteral("EFTPOS start of day"), [](TQJSelectForm& form, ui::ScreenContext& context) { form.iCoyCode = context.coyCode; },
        [](TQJSelectForm& form, ui::ScreenContext& context) { context.done = form.bEftposOn; });
    ui::registerForm<TQJNZSelectForm>(
        QStringLiteral("EFTPOS start of day by exchange files"),
        [](TQJNZSelectForm& form, ui::ScreenContext& context) { form.iCoyCode = context.coyCode; },
        [](TQJNZSelectForm& form, ui::ScreenContext& context) { context.done = form.bEftposOn; });
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace pos
