// The invoicing screens the hubs open by name: the stock hub's customer orders and the control
// panels' billing.
#include "invoicing/BillClientForm.h"
#include "invoicing/BillingForm.h"
#include "invoicing/ClientBillingForm.h"
#include "invoicing/ClientOrderForm.h"
#include "invoicing/InvoiceNotesForm.h"
#include "invoicing/SetBillingForm.h"
#include "invoicing/YUXGenerateInvoiceForm.h"
#include "jobs/ScreenDetails.h"
#include "platform/ui/ScreenRegistry.h"

namespace invoicing {

namespace {

void registerScreens()
{
    ui::registerForm<TClientOrderForm>(QStringLiteral("Customer orders"), [](TClientOrderForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        form.sCliCode = context.code;
        form.bFromStockHub = context.fromStockHub;
    });
    // A new invoice for the customer `context.code`'s item numbered `context.details` (a qint64),
    // described as `context.description`.
    ui::registerForm<TBillingForm>(QStringLiteral("Customer item invoice"), [](TBillingForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        form.bAdding = true;
        form.bEditing = false;
        form.bBrowsing = false;
        form.sClientCode = context.code;
        form.sJobDesc = context.description;
        form.sItemId = QString::number(ui::detailsOf<qint64>(context));
    });
    // Billing the job card `context.details` (a jobs::CardBilling) from quick entry.
    ui::registerForm<TSetBillingForm>(QStringLiteral("Bill job card"), [](TSetBillingForm& form, ui::ScreenContext& context) {
        const auto& billing = ui::detailsOf<jobs::CardBilling>(context);
        ui::captionFrom(form, context);
        form.iCoyCode = context.coyCode;
        form.sClientCoy = billing.card.clientCoy;
        form.sJobNo = billing.card.jobNo;
        form.bFrmQEnt = true;
        form.dToBill = billing.toBill;
    });
    // The invoice of the booking `context.details` (a jobs::BookingInvoice): `done` once the
    // invoice number was reserved and the screen shown.
    ui::registerScreen(QStringLiteral("Booking invoice"), typeid(TYUXGenerateInvoiceForm), [](ui::ScreenContext& context) {
        auto& booking = ui::detailsOf<jobs::BookingInvoice>(context);
        TYUXGenerateInvoiceForm form(context.opener);
        form.iCoyCode = context.coyCode;
        if (!form.reserveInvoiceNumber())
            return;
        booking.invNum = form.sInvNum;
        form.sCliCode = booking.cliCode;
        form.sDesc = booking.desc;
        form.sJobNo = booking.jobNo;
        form.sServCode = booking.servCode;
        form.iBookingId = booking.bookingId;
        ui::showModal(form);
        // A number given back after a refused date is taken again at the next "Generate".
        booking.invNum = form.sInvNum;
        context.done = true;
    });
    ui::registerCompanyForm<TClientBillingForm>(QStringLiteral("Jobs progress"));
    // The invoices of the customer `context.code` (empty: every customer's).
    ui::registerForm<TBillingForm>(QStringLiteral("Customer invoices"), [](TBillingForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        form.sClientCode = context.code;
        form.sInvNum.clear();
    });
    ui::registerCompanyForm<TBillClientForm>(QStringLiteral("Customer operations"));
    // The standard notes of the kind `context.code` ("JOB": the job notes).
    ui::registerForm<TInvoiceNotesForm>(QStringLiteral("Standard notes"), [](TInvoiceNotesForm& form, ui::ScreenContext& context) {
        form.iCoyCode = context.coyCode;
        form.sType = context.code;
    });
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace invoicing
