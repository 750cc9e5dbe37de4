// A company's control row written from its editors.
#include "company/CompanyControl.h"

#include <QVariantMap>

#include "platform/db/Connection.h"
#include "platform/db/RowById.h"

namespace company {

namespace {

// Turns a CompanyControlEntry into a map of CBCNTRL columns and writes it to one row inside a
// transaction. Some columns go in on every save; the others join only when their optional holds a
// value, their text is not empty or the switch they depend on is on. A column left out of the map
// keeps its stored value.
int flag(bool on)
{
    return on ? 1 : 0;
}

} // namespace

bool saveCompanyControl(db::Connection& connection, qint64 id, const CompanyControlEntry& e)
{
    QVariantMap v{
        {QStringLiteral("BUSNAME"), e.name},
        {QStringLiteral("COYDESC"), e.description},
        {QStringLiteral("ADDRESS1"), e.address1},
        {QStringLiteral("ADDRESS2"), e.address2},
        {QStringLiteral("ADDRESS3"), e.address3},
        {QStringLiteral("SIGNAME"), e.signatureName},
        {QStringLiteral("PHONENO"), e.phone},
        {QStringLiteral("FAXNO"), e.fax},
        {QStringLiteral("USETABLE2"), flag(e.autoCustomerCodes)},
        {QStringLiteral("SCHEDTABNO"), e.autoCustomerCodes ? e.lastCustomerNumber : 0},
        {QStringLiteral("RECAUTO"), flag(e.saveOnShutdown)},
        {QStringLiteral("GSTENABLED"), flag(e.gstRegistered)},
    };
    // No value means the editor does not handle the counter, so a save from it cannot overwrite
    // the stored number.
    if (e.lastInvoice)
        v.insert(QStringLiteral("LASTINV"), *e.lastInvoice);
    if (e.gstRegistered) {
        v.insert(QStringLiteral("GSTNUMBER"), e.gstNumber);
        v.insert(QStringLiteral("GSTPERCENT"), QVariant::fromValue(e.gstPercent));
        v.insert(QStringLiteral("GSTPERIOD"), e.gstPeriod);
    }
    if (!e.gstBasis.isEmpty())
        v.insert(QStringLiteral("GSTTYPE"), e.gstBasis);
    // The test asks whether a value was given, not whether it is true: a given false is still
    // written, as 0. The optional switches below work the same way.
    if (e.gstExclusive)
        v.insert(QStringLiteral("GSTEXCL"), flag(*e.gstExclusive));
    if (e.bookings)
        v.insert(QStringLiteral("USEMAT1"), flag(*e.bookings));
    if (e.checkoutScale)
        v.insert(QStringLiteral("USEMAT2"), flag(*e.checkoutScale));
    if (e.stockPricesExcludeTax)
        v.insert(QStringLiteral("USETABLE1"), flag(*e.stockPricesExcludeTax));
    // An empty text that was given is written too, unlike gstBasis, where empty means keep.
    if (e.country)
        v.insert(QStringLiteral("COUNTRY"), *e.country);
    if (e.incomeAccount)
        v.insert(QStringLiteral("INCDEFAULT"), *e.incomeAccount);
    if (e.workshop) {
        const WorkshopControlEntry& w = *e.workshop;
        v.insert(QStringLiteral("NOMINUTES"), w.minutesPerChargeUnit);
        v.insert(QStringLiteral("PAYDUEDAY"), w.payDueDay);
        v.insert(QStringLiteral("CLIENTAUTO"), 0);
        v.insert(QStringLiteral("BUDGETON"), flag(w.budgetsOn));
        // Both limits are zeroed when budgets are off, even if the entry still carries amounts.
        v.insert(QStringLiteral("MINBUDGET"), QVariant::fromValue(w.budgetsOn ? w.minBudget : sys::Money()));
        v.insert(QStringLiteral("MAXBUDGET"), QVariant::fromValue(w.budgetsOn ? w.maxBudget : sys::Money()));
        v.insert(QStringLiteral("WARNON"), flag(w.warningsOn));
        if (w.warningsOn)
            v.insert(QStringLiteral("WARNLEVEL"), w.warnLevel);
        if (!w.itemType.isEmpty())
            v.insert(QStringLiteral("ITEMTYPE"), w.itemType);
    }
    db::Transaction transaction(connection);
    // No row updated means the id no longer exists. The method then returns before the commit.
    if (db::updateRow(connection, QStringLiteral("CBCNTRL"), id, v) == 0)
        return false;
    transaction.commit();
    return true;
}

} // namespace company
