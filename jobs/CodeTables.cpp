// The in-use rules of the job-costing code tables.
#include "jobs/CodeTables.h"

#include "customers/CompanySettings.h"
#include "customers/LinkKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace jobs {

namespace {

// Whether any row of `table` matches `condition` for the company and the code.
bool anyRow(db::Connection& connection, const QString& table, const QString& condition,
            int coyCode, const QString& code)
{
    if (!connection.hasTable(table))
        return false;
    db::Query q(connection);
    q.add(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table);
    q.add(QStringLiteral("WHERE COYCODE = :iCoyCode AND ") + condition);
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sCode"), code.trimmed());
    q.open();
    return q.asInt(QStringLiteral("N")) > 0;
}

} // namespace

ControlRow controlRow(db::Connection& connection, int iCoyCode)
{
    customers::CompanySettings company = customers::companySettings(connection, iCoyCode);
    if (!company.found) {
        const QVariant first = connection.scalar(QStringLiteral("SELECT MIN(COYCODE) FROM CBCNTRL"));
        if (!first.isValid() || first.isNull())
            return {};
        company = customers::companySettings(connection, first.toInt());
    }
    ControlRow row;
    row.found = company.found;
    row.coyCode = company.coyCode;
    row.busName = company.name;
    row.noMinutes = company.minutesPerChargeUnit;
    return row;
}

bool codeInUse(db::Connection& connection, CodeTable table, int coyCode, const QString& code)
{
    const auto rows = [&](const char* name, const char* condition) {
        return anyRow(connection, QLatin1String(name), QLatin1String(condition), coyCode, code);
    };
    switch (table) {
    case CodeTable::Staff:
        return rows("TSLEDGER", "EMPCODE = :sCode") || rows("INVDETAIL", "STOCKNO = :sCode");
    case CodeTable::Overhead:
        // Overhead time is booked with the overhead code as its job number and no customer.
        return rows("TSLEDGER", "JOBNO = :sCode AND COALESCE(CLICODE, '') = ''");
    case CodeTable::Activity:
        return rows("TSLEDGER", "JOBCODE = :sCode");
    case CodeTable::WorkType:
        return rows("CLIJOBS", "WORKTYPE = :sCode");
    case CodeTable::Plant:
        return rows("PLTLEDGER", "PLTCODE = :sCode") || rows("INVDETAIL", "STOCKNO = :sCode");
    case CodeTable::Brand:
        return rows("PMCUSTITEMS", "ITEMDESC = :sCode");
    case CodeTable::Model:
        return rows("PMCUSTITEMS", "ITEMID1 = :sCode");
    case CodeTable::ItemType:
        // Only general items carry a type code, kept in ITEMCODE (ITEMID2 is another kind's year).
        return rows("PMCUSTITEMS", "ITEMTYPE = 'GEN' AND ITEMCODE = :sCode");
    }
    return false;
}

void removeStaffRates(db::Connection& connection, int coyCode, const QString& empCode)
{
    connection.remove(QStringLiteral("EMPRATES"), QStringLiteral("EMPCOY = ?"),
                      {customers::linkKey(empCode, coyCode)});
}

} // namespace jobs
