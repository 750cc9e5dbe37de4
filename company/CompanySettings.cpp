// The company's control row read into one value.
#include "company/CompanySettings.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace company {

QString companySettingsRead()
{
    return QStringLiteral("SELECT BUSNAME, GSTNUMBER, GSTENABLED, GSTPERCENT, GSTTYPE, GSTPERIOD, GSTEXCL, "
                          "USETABLE1, USETABLE2, NOMINUTES, PAYDUEDAY, INCDEFAULT, COUNTRY, BUSCODE, COYDESC, "
                          "PHONENO, SIGNAME, BUDGETON, ITEMTYPE, 1 AS HASCOMPANY "
                          "FROM CBCNTRL WHERE COYCODE = ?");
}

QVariantList companySettingsValues(int coyCode)
{
    return {coyCode};
}

CompanySettings companySettingsOf(int coyCode, const db::Row& q)
{
    CompanySettings s;
    s.coyCode = coyCode;
    // A missing row's columns read as empty values, not as nulls: its presence is asked.
    if (q.asInt(QStringLiteral("HASCOMPANY")) != 1)
        return s;
    s.found = true;
    s.name = q.asString(QStringLiteral("BUSNAME")).trimmed();
    s.gstNumber = q.asString(QStringLiteral("GSTNUMBER")).trimmed();
    s.gstEnabled = q.asInt(QStringLiteral("GSTENABLED")) == 1;
    s.rate = s.gstEnabled ? q.asPercent(QStringLiteral("GSTPERCENT")) : sys::Percent();
    s.gstBasis = q.asString(QStringLiteral("GSTTYPE")).trimmed().toUpper();
    s.gstPeriod = int(q.asInt(QStringLiteral("GSTPERIOD")));
    s.exclusive = q.asInt(QStringLiteral("GSTEXCL")) == 1;
    s.stockPricesExcludeTax = q.asInt(QStringLiteral("USETABLE1")) == 1;
    s.autoCustomerCodes = q.asInt(QStringLiteral("USETABLE2")) == 1;
    s.minutesPerChargeUnit = int(q.asInt(QStringLiteral("NOMINUTES")));
    s.payDueDay = int(q.asInt(QStringLiteral("PAYDUEDAY")));
    s.incomeAccount = q.asString(QStringLiteral("INCDEFAULT")).trimmed();
    s.country = q.asString(QStringLiteral("COUNTRY")).trimmed();
    s.busCode = q.asString(QStringLiteral("BUSCODE")).trimmed();
    s.description = q.asString(QStringLiteral("COYDESC")).trimmed();
    s.phone = q.asString(QStringLiteral("PHONENO")).trimmed();
    s.signatureName = q.asString(QStringLiteral("SIGNAME")).trimmed();
    s.budgetsOn = q.asInt(QStringLiteral("BUDGETON")) == 1;
    s.itemType = q.asString(QStringLiteral("ITEMTYPE")).trimmed();
    return s;
}

CompanySettings companySettings(db::Connection& connection, int coyCode)
{
    db::Query q(connection);
    q.setSql(companySettingsRead());
    q.bind(1, coyCode);
    q.open();
    if (!q.eof())
        return companySettingsOf(coyCode, q);
    CompanySettings none;
    none.coyCode = coyCode;
    return none;
}

} // namespace company
