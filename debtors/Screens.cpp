// The receivables screens the control panels open by name.
#include "cashbook/ReceiptBanking.h"
#include "debtors/CBClientPaytoDepositForm.h"
#include "debtors/ClientWriteOffsForm.h"
#include "debtors/PaymentsForm.h"
#include "platform/ui/ScreenRegistry.h"

namespace debtors {

namespace {

void registerScreens()
{
    ui::registerCompanyForm<TPaymentsForm>(QStringLiteral("Invoice payments"));
    // The customer receipts added to the deposit `context.details` (a cashbook::DepositReceipts):
    // `done` when the screen closed having added some, given back in its `chosen`.
    ui::registerScreen(QStringLiteral("Receipts into deposit"), typeid(TCBClientPaytoDepositForm), [](ui::ScreenContext& context) {
        auto& deposit = std::any_cast<cashbook::DepositReceipts&>(context.details);
        TCBClientPaytoDepositForm receipts(context.opener);
        ui::captionFrom(receipts, context);
        receipts.iCoyCode = context.coyCode;
        receipts.sTranNum = deposit.tranNum;
        receipts.sAcctNo = deposit.acctNo;
        receipts.sBnkLinkNo = deposit.bankLink;
        receipts.sBnkTrnLnk = deposit.lineLink;
        context.done = ui::showModal(receipts) == QDialog::Accepted;
        deposit.chosen = receipts.sDepositRefs;
    });
    ui::registerForm<TClientWriteOffsForm>(QStringLiteral("Write-offs"), [](TClientWriteOffsForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        ui::captionFrom(form, context);
    });
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace debtors
