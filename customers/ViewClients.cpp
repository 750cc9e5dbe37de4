// TViewClients: the entry screen on the customer hub's connection and selected customer.
#include "customers/ViewClients.h"

#include "customers/CustomerForm.h"

namespace customers {

namespace {

// Answers the entry screen's questions about connection, company, numbering and customer by asking
// the customer hub at each call, so no copy kept here can fall behind the hub.
ClientEntryVariant hubVariant()
{
    ClientEntryVariant v;
    v.section = QStringLiteral("ViewClients");
    v.stateBoxIsOpen = true;
    v.altPhoneLabel = QStringLiteral("Alt. phone:");
    v.mobileLabel = QStringLiteral("Mobile:");
    v.showLegend = true;
    return v;
}

} // namespace

TViewClients::TViewClients(QWidget* parent)
    : ClientEntryForm(parent, hubVariant())
{
}

// The form has to sit under a customer hub, because all four overrides go through
// customerHubOf(this).
db::Connection& TViewClients::connection()
{
    return customerHubOf(this)->connection();
}

int TViewClients::companyCode() const
{
    return customerHubOf(this)->iCoyCode;
}

bool TViewClients::automaticCodes() const
{
    return customerHubOf(this)->bAutoNo;
}

QString TViewClients::customerCode() const
{
    return customerHubOf(this)->currentCode();
}

} // namespace customers
