// The customer screens the control panels open by name.
#include "company/LinkKeys.h"
#include "customers/ClientListForm.h"
#include "customers/ContactListForm.h"
#include "customers/CustItemsForm.h"
#include "customers/CustomerForm.h"
#include "customers/NewClientForm.h"
#include "customers/WarrQuForm.h"
#include "platform/ui/ScreenRegistry.h"

namespace customers {

namespace {

void registerScreens()
{
    ui::registerCompanyForm<TCustomerForm>(QStringLiteral("Customers"));
    ui::registerForm<TWarrQuForm>(QStringLiteral("Actions centre"), [](TWarrQuForm& form, ui::ScreenContext& context) {
        form.sConCode = QStringLiteral("WAR");
        form.iCoyCode = context.coyCode;
    });
    ui::registerCompanyForm<TCustItemsForm>(QStringLiteral("Customer items"));
    // The customer list, "Select" offered when `flag` says the opener takes a customer (otherwise
    // the list is only looked at): gives back whether a customer was chosen (`done`) and its code
    // (`chosenCode`).
    ui::registerForm<TClientListForm>(
        QStringLiteral("Customer list"),
        [](TClientListForm& list, ui::ScreenContext& context) {
            list.iCoyCode = context.coyCode;
            list.SelectButton->setVisible(context.flag);
            list.SelectButton->setEnabled(context.flag);
        },
        [](TClientListForm& list, ui::ScreenContext& context) {
            context.done = list.bSelected;
            context.chosenCode = list.bSelected ? list.CodeHolder : QString();
        });
    // A new customer, its code proposed by `code` (empty: none): gives back whether it was saved
    // (`done`) and the code saved (`chosenCode`).
    ui::registerForm<TNewClientForm>(
        QStringLiteral("New customer"),
        [](TNewClientForm& form, ui::ScreenContext& context) {
            form.iCoyCode = context.coyCode;
            form.bAdding = true;
            form.sCliCode = context.code;
        },
        [](TNewClientForm& form, ui::ScreenContext& context) {
            context.done = form.bSaved;
            context.chosenCode = form.bSaved ? form.sCliCode : QString();
        });
    // The contacts of the customer whose code is `code`; "Select"
    // enabled when `flag` says the opener takes a contact: gives back whether one was chosen
    // (`done`) and its contact code (`chosenCode`).
    ui::registerForm<TContactListForm>(
        QStringLiteral("Customer contacts"),
        [](TContactListForm& list, ui::ScreenContext& context) {
            list.iCoyCode = context.coyCode;
            list.sCliCode = context.code;
            list.sClientCoy = company::linkKey(context.code, context.coyCode);
            ui::captionFrom(list, context);
            list.SelectBtn->setEnabled(context.flag);
        },
        [](TContactListForm& list, ui::ScreenContext& context) {
            context.done = list.bSelected;
            context.chosenCode = list.bSelected ? list.CodeHolder : QString();
        });
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace customers
