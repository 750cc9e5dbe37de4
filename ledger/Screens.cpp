// The ledger screens the control panels open by name.
#include "ledger/BudgetsCalcForm.h"
#include "ledger/JournalTransForm.h"
#include "platform/ui/ScreenRegistry.h"

namespace ledger {

namespace {

void registerScreens()
{
    ui::registerCompanyForm<TBudgetsCalcForm>(QStringLiteral("Budgets"));
    ui::registerCompanyForm<TJournalTransForm>(QStringLiteral("Journals and balance sheet"));
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace ledger
