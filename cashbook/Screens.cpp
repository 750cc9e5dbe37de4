// The cash-book screens the control panels open by name.
#include "cashbook/BankMainForm.h"
#include "cashbook/CBBankTranForm.h"
#include "cashbook/ChqEntryForm.h"
#include "cashbook/RecTransForm.h"
#include "platform/ui/ScreenRegistry.h"

namespace cashbook {

namespace {

// Ties four screen names to their form classes, each with a lambda that copies what the form needs
// from the screen context into its public fields.
void registerScreens()
{
    // Shows first the payment numbered `context.code`, if any.
    ui::registerForm<TChqEntryForm>(QStringLiteral("Pay suppliers"), [](TChqEntryForm& form, ui::ScreenContext& context) {
        // Three of the forms hold the company as text, so company 1 is passed as "1"; the bank
        // settings form takes the number itself.
        form.sActCoy = QString::number(context.coyCode);
        form.bExportTotal = false;
        form.sRefNo = context.code;
    });
    ui::registerForm<TCBBankTranForm>(QStringLiteral("Bank transactions"), [](TCBBankTranForm& form, ui::ScreenContext& context) {
        form.sActCoy = QString::number(context.coyCode);
        form.bLinkActive = true;
    });
    // `context.description`: the company's name.
    ui::registerForm<TRecTransForm>(QStringLiteral("Recurring transactions"), [](TRecTransForm& form, ui::ScreenContext& context) {
        form.sCoyCode = QString::number(context.coyCode);
        form.sCoyName = context.description;
    });
    ui::registerForm<TBankMainForm>(QStringLiteral("Bank settings"), [](TBankMainForm& form, ui::ScreenContext& context) {
        ui::captionFrom(form, context);
        form.bLinkActive = true;
        form.iCoyCode = context.coyCode;
    });
}

// The function is local to this file, so handing its address to this namespace-scope object is the
// only way it gets run.
const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace cashbook
