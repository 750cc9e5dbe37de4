// The job-costing code tables: their rows, the staff rates and the in-use rules.
#include "jobs/CodeTables.h"

#include <QVariantMap>

#include "company/CompanySettings.h"
#include "company/LinkKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/NamesAndAddresses.h"

namespace jobs {

namespace {

// Whether any row of `table` matches `condition` for the company and the code.
bool anyRow(db::Connection& connection, const QString& table, const QString& condition,
            int coyCode, const QString& code)
{
    // Checked before the query is built, since a SELECT on a missing table would raise an error
    // and stop the delete that asked.
    if (!connection.hasTable(table))
        return false;
    db::Query q(connection);
    q.add(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table);
    // The condition is joined into the SQL as text, so it must come from a literal in this file
    // and contain :sCode, which is always bound below. A bare OR in it would bind looser than the
    // AND and match rows of other companies; put such a condition in brackets.
    q.add(QStringLiteral("WHERE COYCODE = :iCoyCode AND ") + condition);
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    // The code is trimmed here, so " AB " is looked up as "AB". codeExists() compares the code
    // exactly as it is given.
    q.bind(QStringLiteral("sCode"), code.trimmed());
    q.open();
    return q.asInt(QStringLiteral("N")) > 0;
}

} // namespace

// Tries the asked company first and falls back to the lowest company code: with companies 3 and 5
// stored, a request for 0 gives the row of 3. Callers must therefore go on with the returned
// coyCode, not the one they passed in.
ControlRow controlRow(db::Connection& connection, int iCoyCode)
{
    company::CompanySettings company = company::companySettings(connection, iCoyCode);
    if (!company.found) {
        // MIN over an empty table still gives one row, holding NULL, so a null result means no
        // company exists. The default row is then returned, with found false and coyCode 0.
        const QVariant first = connection.scalar(QStringLiteral("SELECT MIN(COYCODE) FROM CBCNTRL"));
        if (!first.isValid() || first.isNull())
            return {};
        company = company::companySettings(connection, first.toInt());
    }
    ControlRow row;
    row.found = company.found;
    row.coyCode = company.coyCode;
    row.busName = company.name;
    row.noMinutes = company.minutesPerChargeUnit;
    return row;
}

// Each case names the tables and fields where this kind of code is carried. The second lookup of a
// pair runs only when the first finds nothing. A new kind of code needs its own case here, because
// a value without one falls through to false and would count as unused.
bool codeInUse(db::Connection& connection, CodeTable table, int coyCode, const QString& code)
{
    const auto rows = [&](const char* name, const char* condition) {
        return anyRow(connection, QLatin1String(name), QLatin1String(condition), coyCode, code);
    };
    switch (table) {
    case CodeTable::Staff:
        // STOCKNO is matched on its text alone, for staff here and for plant below. An invoice
        // line carrying "X1" therefore holds both a staff code and a plant code spelled "X1".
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

// The name goes into SQL as an identifier, which cannot be bound as a parameter, so it must stay a
// fixed literal.
QString codeTableName(CodeTable table)
{
    switch (table) {
    case CodeTable::Staff: return QStringLiteral("TIMCODE");
    case CodeTable::Overhead: return QStringLiteral("OHCODE");
    case CodeTable::Activity: return QStringLiteral("JOBCODE");
    case CodeTable::WorkType: return QStringLiteral("JOBTYPE");
    case CodeTable::Plant: return QStringLiteral("YUXPLANT");
    case CodeTable::Brand: return QStringLiteral("GWBRAND");
    case CodeTable::Model: return QStringLiteral("GWMODEL");
    case CodeTable::ItemType: return QStringLiteral("GWTYPE");
    }
    return {};
}

// Work types and item types share the field name TYPECODE but lie in different tables, so this
// name is only meaningful together with codeTableName(). OHCODE and JOBCODE each name both a table
// and its code field.
QString codeFieldName(CodeTable table)
{
    switch (table) {
    case CodeTable::Staff: return QStringLiteral("EMPCODE");
    case CodeTable::Overhead: return QStringLiteral("OHCODE");
    case CodeTable::Activity: return QStringLiteral("JOBCODE");
    case CodeTable::WorkType:
    case CodeTable::ItemType: return QStringLiteral("TYPECODE");
    case CodeTable::Plant: return QStringLiteral("PLTCODE");
    case CodeTable::Brand: return QStringLiteral("BRANDCODE");
    case CodeTable::Model: return QStringLiteral("MODELCODE");
    }
    return {};
}

// For staff the statement becomes SELECT COUNT(*) FROM TIMCODE WHERE COYCODE = ? AND EMPCODE = ?,
// with the company bound first and the code second. Nothing is trimmed or upper-cased, so pass the
// code in the form in which it is stored.
bool codeExists(db::Connection& connection, CodeTable table, int coyCode, const QString& code)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COYCODE = ? AND %2 = ?")
                            .arg(codeTableName(table), codeFieldName(table));
    return connection.scalar(sql, {coyCode, code}).toInt() > 0;
}

namespace {

// The fields of `table` that `entry` sets, the code and company aside.
QVariantMap entryFields(CodeTable table, const CodeEntry& entry)
{
    // addCodeRow() and changeCodeRow() both write this map, so a field added to a case is stored
    // for new rows and rewritten on each change.
    switch (table) {
    case CodeTable::Staff:
        // EMPFULLNA is derived from the three name parts and is what the staff pick list shows. It
        // must be written together with them, or the list would go on showing the old name.
        return {{QStringLiteral("EMPFNAME"), entry.firstName},
                {QStringLiteral("EMPINIT"), entry.initials},
                {QStringLiteral("EMPLNAME"), entry.lastName},
                {QStringLiteral("EMPFULLNA"), sys::joinedName({entry.firstName, entry.initials, entry.lastName})},
                {QStringLiteral("ACTIVE"), entry.active ? 1 : 0}};
    case CodeTable::Overhead:
        return {{QStringLiteral("LINKCODE"), entry.linkCode}, {QStringLiteral("OHDESC"), entry.description}};
    case CodeTable::Activity:
        return {{QStringLiteral("JOBDESC"), entry.description}};
    case CodeTable::WorkType:
    case CodeTable::ItemType:
        return {{QStringLiteral("TYPEDESC"), entry.description}};
    case CodeTable::Plant:
        return {{QStringLiteral("PLTDESC"), entry.description},
                {QStringLiteral("COSTRATE"), entry.costRate},
                {QStringLiteral("CHARGERATE"), entry.chargeRate},
                {QStringLiteral("STATUS"), entry.active ? QStringLiteral("A") : QStringLiteral("I")},
                {QStringLiteral("TYPE"), entry.chargeUnit}};
    case CodeTable::Brand:
        return {{QStringLiteral("BRANDDESC"), entry.description}};
    case CodeTable::Model:
        return {{QStringLiteral("MODELDESC"), entry.description}};
    }
    return {};
}

// Holds only what a rate change may rewrite. The owner of the rates and the three time labels are
// added by addStaffRates() alone.
QVariantMap rateFields(const StaffRates& rates)
{
    return {{QStringLiteral("COSTRATE"), rates.costRate},
            {QStringLiteral("CHRATE"), rates.chargeRate},
            {QStringLiteral("OTCOST"), rates.overtimeCost},
            {QStringLiteral("OTCHARGE"), rates.overtimeCharge},
            {QStringLiteral("DTCOST"), rates.doubleTimeCost},
            {QStringLiteral("DTCHARGE"), rates.doubleTimeCharge},
            {QStringLiteral("STARTDATE"), rates.start}};
}

} // namespace

CodeSave addCodeRow(db::Connection& connection, CodeTable table, int coyCode, const CodeEntry& entry, qint64* id)
{
    db::Transaction transaction(connection);
    if (codeExists(connection, table, coyCode, entry.code))
        return CodeSave::Duplicate;
    QVariantMap row = entryFields(table, entry);
    row.insert(QStringLiteral("COYCODE"), coyCode);
    row.insert(codeFieldName(table), entry.code);
    // EMPCOY joins a staff member to the EMPRATES rows. Adding rates and deleting them build it
    // with the same linkKey(), so all three places must change together.
    if (table == CodeTable::Staff)
        row.insert(QStringLiteral("EMPCOY"), company::linkKey(entry.code, coyCode));
    const qint64 added = connection.insert(codeTableName(table), row);
    transaction.commit();
    // Set only after the commit, so on Duplicate or a thrown error the caller's variable keeps its
    // old value.
    if (id)
        *id = added;
    return CodeSave::Saved;
}

// entry.code is not read. Ledger and invoice rows refer to a code by its text, so a renamed code
// would lose them.
void changeCodeRow(db::Connection& connection, CodeTable table, qint64 recordId, const CodeEntry& entry)
{
    db::updateRow(connection, codeTableName(table), recordId, entryFields(table, entry));
}

// The row to delete is found by recordId, while the use check and the rates go by code. The caller
// must pass both from the same row, as nothing here compares them.
bool deleteCodeRow(db::Connection& connection, CodeTable table, int coyCode, qint64 recordId, const QString& code)
{
    db::Transaction transaction(connection);
    if (codeInUse(connection, table, coyCode, code))
        return false;
    // Only this company's rates: the same staff code may exist in another company.
    if (table == CodeTable::Staff)
        connection.remove(QStringLiteral("EMPRATES"), QStringLiteral("EMPCOY = ?"), {company::linkKey(code, coyCode)});
    db::removeRow(connection, codeTableName(table), recordId);
    transaction.commit();
    return true;
}

qint64 addStaffRates(db::Connection& connection, int coyCode, const QString& empCode, const StaffRates& rates)
{
    QVariantMap row = rateFields(rates);
    row.insert(QStringLiteral("COYCODE"), coyCode);
    row.insert(QStringLiteral("EMPCODE"), empCode.trimmed());
    row.insert(QStringLiteral("EMPCOY"), company::linkKey(empCode, coyCode));
    // These labels are the same on each new rate row, and changeStaffRates() leaves them alone.
    row.insert(QStringLiteral("NORMAL"), QStringLiteral("NT"));
    row.insert(QStringLiteral("OT"), QStringLiteral("OT"));
    row.insert(QStringLiteral("DT"), QStringLiteral("DT"));
    return connection.insert(QStringLiteral("EMPRATES"), row);
}

// The row identity matches one row at most, so a count other than 1 means that the rate row is
// gone.
bool changeStaffRates(db::Connection& connection, qint64 recordId, const StaffRates& rates)
{
    return db::updateRow(connection, QStringLiteral("EMPRATES"), recordId, rateFields(rates)) == 1;
}

} // namespace jobs
