// The purchasing screens the hubs open by name: the stock hub's orders, requisitions,
// replenishment, batches and suppliers, and the control panels' supplier operations.
#include "platform/ui/ScreenRegistry.h"
#include "purchasing/AddEditSuppForm.h"
#include "purchasing/BatchDetailsForm.h"
#include "purchasing/CBSupplierForm.h"
#include "purchasing/OrderProcessForm.h"
#include "purchasing/ReplenishStockForm.h"
#include "purchasing/RequisitionForm.h"
#include "purchasing/StockOrderForm.h"
#include "purchasing/SupplierViewForm.h"

namespace purchasing {

namespace {

void registerScreens()
{
    ui::registerForm<TStockOrderForm>(QStringLiteral("Supplier orders"), [](TStockOrderForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        form.sSuppCode = context.code;
        form.bFromStockHub = context.fromStockHub;
    });
    // The supplier order numbered `context.code` (empty: the orders screen as it opens).
    ui::registerForm<TStockOrderForm>(QStringLiteral("Supplier order by number"), [](TStockOrderForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        form.sStkOrder = context.code;
    });
    ui::registerCompanyForm<TRequisitionForm>(QStringLiteral("Requisitions"));
    ui::registerCompanyForm<TReplenishStockForm>(QStringLiteral("Replenish stock"));
    ui::registerCompanyForm<TOrderProcessForm>(QStringLiteral("Process orders"));
    ui::registerForm<TBatchDetailsForm>(QStringLiteral("Batch details"), [](TBatchDetailsForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        form.sStockNo = context.code;
        form.setWindowTitle(QStringLiteral("Batch details for ") + context.description);
    });
    ui::registerForm<TAddEditSuppForm>(QStringLiteral("Suppliers"), [](TAddEditSuppForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        form.sSuppCoy = context.code;
    });
    ui::registerCompanyForm<TCBSupplierForm>(QStringLiteral("Supplier operations"));
    // The supplier list, "Select" enabled when `flag` says the opener takes a code: gives back
    // whether it closed by "Select" (`done`) and the code chosen (`chosenCode`).
    ui::registerScreen(QStringLiteral("Supplier list"), typeid(TSupplierViewForm), [](ui::ScreenContext& context) {
        TSupplierViewForm suppliers(context.opener);
        suppliers.iCoyNo = context.coyCode;
        ui::captionFrom(suppliers, context);
        suppliers.BitBtn3->setEnabled(context.flag);
        context.done = ui::showModal(suppliers) == QDialog::Accepted;
        context.chosenCode = context.done ? suppliers.sSelCode : QString();
    });
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace purchasing
