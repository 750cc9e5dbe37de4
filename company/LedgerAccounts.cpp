// Ledger accounts and departments of a company.
#include "company/LedgerAccounts.h"

#include <algorithm>

#include <QVariant>

#include "company/CompanySettings.h"
#include "company/JournalLines.h"
#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/Table.h"

namespace company {

namespace {

// Ledger accounts and journal lines are matched on the company code as text, while CBCOY and
// CBCNTRL are given the integer. The same text begins a link code: department 5 of company 3 is
// "3-5".
QString coyText(int coyCode)
{
    return QString::number(coyCode);
}

// The column name goes into the SQL text because a name cannot be bound, so callers must pass a
// fixed column name and never typed input; the value itself is bound. The value is compared as
// given, without trimming. With several matching rows the first one returned is used, and no order
// is asked for.
std::optional<Department> departmentWhere(db::Connection& connection, int coyCode, const QString& field,
                                          const QString& value)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT BRANCH, LINKCODE, DEPTCODE, BUSNAME FROM CBCOY WHERE COYCODE = :coy AND %1 = :v")
                 .arg(field));
    q.bind(QStringLiteral("coy"), coyCode);
    q.bind(QStringLiteral("v"), value);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return Department{int(q.asInt(QStringLiteral("BRANCH"))), q.asString(QStringLiteral("LINKCODE")),
                      q.asString(QStringLiteral("DEPTCODE")), q.asString(QStringLiteral("BUSNAME"))};
}

// Shared by addDepartment and updateDepartment. The table must already be in append or edit state,
// and the caller posts. DEPTCODE, BRANCH and LINKCODE are not written here, so an update leaves
// the department's identity alone.
void writeDepartmentBoxes(db::Table& t, const DepartmentEntry& e)
{
    t.setValue(QStringLiteral("MANFNAME"), e.manFName.trimmed());
    t.setValue(QStringLiteral("MANINIT"), e.manInit.trimmed());
    t.setValue(QStringLiteral("MANLNAME"), e.manLName.trimmed());
    t.setValue(QStringLiteral("BUSNAME"), e.name);
    t.setValue(QStringLiteral("COYDESC"), e.description);
    t.setValue(QStringLiteral("POST_ADDR1"), e.postAddr1);
    t.setValue(QStringLiteral("POST_ADDR2"), e.postAddr2);
    t.setValue(QStringLiteral("POST_ADDR3"), e.postAddr3);
    t.setValue(QStringLiteral("POSTZONE"), e.postZone);
    t.setValue(QStringLiteral("ADDRESS1"), e.address1);
    t.setValue(QStringLiteral("ADDRESS2"), e.address2);
    t.setValue(QStringLiteral("ADDRESS3"), e.address3);
    t.setValue(QStringLiteral("PHONENO"), e.phone);
    t.setValue(QStringLiteral("FAXNO"), e.fax);
    t.setValue(QStringLiteral("EMAIL"), e.email);
    t.setValue(QStringLiteral("MOBILE"), e.mobile);
    t.setValue(QStringLiteral("SIGNAME"), e.signatory);
    // Set on every save, not only for a new department; ledgerAccountOf reads it back as deptGst.
    t.setValue(QStringLiteral("GSTENABLED"), 1);
}

} // namespace

std::optional<Department> findDepartment(db::Connection& connection, int coyCode, const QString& deptCode)
{
    return departmentWhere(connection, coyCode, QStringLiteral("DEPTCODE"), deptCode);
}

std::optional<Department> departmentByLink(db::Connection& connection, int coyCode, const QString& linkCode)
{
    return departmentWhere(connection, coyCode, QStringLiteral("LINKCODE"), linkCode);
}

// The code is joined as given, so callers trim it first, as saveAccount does. With link "3-5" and
// code "400" the result is "3-5-400"; without a department it is "0-400".
QString accountFullCode(const std::optional<Department>& department, const QString& code)
{
    return company::fullCode(department ? department->linkCode : QStringLiteral("0"), code);
}

// Only the code asked for is trimmed, not the stored one. saveAccount does not make this test
// itself when adding a row.
bool accountExists(db::Connection& connection, int coyCode, const QString& code)
{
    return connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CBACCDET WHERE COYCODE = ? AND ACCTCODE = ?"),
                             {coyText(coyCode), code.trimmed()}).toInt() > 0;
}

// Matches on the account code alone, so lines count whichever department link they carry.
bool accountHasJournalLines(db::Connection& connection, int coyCode, const QString& code)
{
    return connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CBACTTR WHERE COYCODE = ? AND ACCTCODE = ?"),
                             {coyText(coyCode), code.trimmed()}).toInt() > 0;
}

QString reportCategory(const QString& typeCode, const QString& stored)
{
    // A stored category wins over the type, even one the type would not give: "EXP" with " O "
    // gives "O". Passing an empty `stored` is how saveAccount asks for the type's own category.
    if (!stored.trimmed().isEmpty())
        return stored.trimmed();
    // Any type other than "INC" falls to "E", a blank one included.
    return typeCode.trimmed() == QLatin1String("INC") ? QStringLiteral("I") : QStringLiteral("E");
}

void saveAccount(db::Connection& connection, int coyCode, const AccountEntry& entry, bool adding)
{
    const QString code = entry.code.trimmed();
    const bool companyLevel = !entry.department;
    // These columns are written alike for a new and a changed row. LINKCODE "0" is what later
    // marks an account as company level when it is read; BRANCH and COYACCT are set to agree with
    // it.
    QVariantMap values{
        {QStringLiteral("BRANCH"), companyLevel ? QStringLiteral("0") : QString::number(entry.department->branch)},
        {QStringLiteral("LINKCODE"), companyLevel ? QStringLiteral("0") : entry.department->linkCode},
        {QStringLiteral("COYACCT"), companyLevel ? 1 : 0},
        {QStringLiteral("FULLCODE"), accountFullCode(entry.department, code)},
        {QStringLiteral("TYPECODE"), entry.income ? QStringLiteral("INC") : QStringLiteral("EXP")},
        {QStringLiteral("DESCR"), entry.description},
        {QStringLiteral("INCLPL"), entry.affectsTax ? 1 : 0},
        {QStringLiteral("ACTACTIVE"), entry.active ? 1 : 0},
        {QStringLiteral("GSTAPPLIES"), entry.gst ? 1 : 0},
        {QStringLiteral("ALLOCPER"), 0},
        {QStringLiteral("DOMESTIC"), 0},
    };
    // The domestic split is blanked together with DOMESTIC and ALLOCPER, on a changed account too.
    // An account saved here therefore reads back with a business share of 100 percent and no
    // split.
    for (const char* field : {"DOMLINK", "DOMACCT", "DOMDEPT", "DOMFULLCOD", "EXPCODE", "BALCODE"})
        values.insert(QLatin1String(field), QString());
    // The row found and written in one write transaction; a pack holding the table is respected.
    const db::TableUse use(connection, {QStringLiteral("CBACCDET")});
    // Declared after the table use, so it is destroyed first and the table is still held when the
    // transaction ends. An exception below leaves before the commit.
    db::Transaction transaction(connection);
    const QString type = values.value(QStringLiteral("TYPECODE")).toString();
    if (adding) {
        // These columns are set only for a new row. For an existing one they stay out of the map,
        // so an edit does not reset its counter or budget flag.
        values.insert(QStringLiteral("COYCODE"), coyText(coyCode));
        values.insert(QStringLiteral("ACCTCODE"), code);
        values.insert(QStringLiteral("ACTRANNO"), 1);
        values.insert(QStringLiteral("HASBUDGET"), 0);
        values.insert(QStringLiteral("RPTCAT"), reportCategory(type, {}));
        connection.insert(QStringLiteral("CBACCDET"), values);
    } else {
        // If two rows share the code, the one with the lowest identity is changed. That is the
        // same row ledgerAccountRead picks, so a saved change is seen by the next look-up.
        db::Query q(connection);
        q.setSql(QStringLiteral("SELECT %1 AS ROWKEY, RPTCAT FROM CBACCDET WHERE COYCODE = ? AND ACCTCODE = ? "
                                "ORDER BY %1 LIMIT 1")
                     .arg(db::identity()));
        q.bind(1, coyText(coyCode));
        q.bind(2, code);
        q.open();
        if (q.eof())
            throw db::Error(QStringLiteral("No account %1.").arg(code), db::ErrorKind::Missing);
        // The key and the category are copied out before the query is closed, since the update
        // below needs both.
        const qint64 id = q.value(0).toLongLong();
        const QString stored = q.asString(QStringLiteral("RPTCAT")).trimmed();
        q.close();
        // An expense account stored as "O" keeps "O"; turned into an income account it no longer
        // fits and becomes "I". A blank category fits neither type and is filled from the type.
        const bool fits = entry.income ? stored == QLatin1String("I")
                                       : stored == QLatin1String("E") || stored == QLatin1String("O");
        // The stored value is deliberately not handed to reportCategory here, because that would
        // keep any non-blank category, fitting or not.
        values.insert(QStringLiteral("RPTCAT"), fits ? stored : reportCategory(type, {}));
        db::updateRow(connection, QStringLiteral("CBACCDET"), id, values);
    }
    transaction.commit();
}

QString accountFullCodeOf(db::Connection& connection, int coyCode, const QString& code)
{
    return connection
        .scalar(QStringLiteral("SELECT FULLCODE FROM CBACCDET WHERE COYCODE = ? AND ACCTCODE = ?"),
                {coyText(coyCode), code})
        .toString();
}

// The in-use tests and the delete share one transaction, and the early return leaves it
// uncommitted.
bool deleteAccount(db::Connection& connection, int coyCode, const QString& code)
{
    const QString account = code.trimmed();
    db::Transaction transaction(connection);
    // Bank transactions refer to an account by its full code, not its ACCTCODE, so the full code
    // has to be fetched while the row still exists.
    const QString fullCode = accountFullCodeOf(connection, coyCode, account);
    // The tests stop at the first use found. The receipt test names no company, so a receipt
    // elsewhere with the same code also blocks the delete. The bank test is skipped for an account
    // without a full code; storedFullCodes must supply exactly two values for its two
    // placeholders.
    const bool inUse =
        accountHasJournalLines(connection, coyCode, account)
        || connection.scalar(QStringLiteral("SELECT COUNT(*) FROM TRANJOU WHERE ACCTCODE = ?"), {account}).toInt() > 0
        || (!fullCode.isEmpty()
            && connection
                       .scalar(QStringLiteral("SELECT COUNT(*) FROM CBBNKTR WHERE FULLCODE IN (?, ?)"),
                               company::storedFullCodes(coyCode, fullCode))
                       .toInt()
                   > 0);
    if (inUse)
        return false;
    // Removes every row of the company with this code, whereas saveAccount changes only one.
    connection.exec(QStringLiteral("DELETE FROM CBACCDET WHERE COYCODE = ? AND ACCTCODE = ?"), {coyText(coyCode), account});
    transaction.commit();
    return true;
}

// Takes the highest number from four places: department rows, the LINKDEPTS counter, and the link
// codes in accounts and journal lines. With 4, 6, 7 and 5 found there, the result is 8. Nothing is
// reserved, so addDepartment calls it inside its own transaction.
int nextDepartmentNumber(db::Connection& connection, int coyCode)
{
    // COALESCE turns "no rows" into 0, so a company's first department gets number 1.
    int highest = connection.scalar(QStringLiteral("SELECT COALESCE(MAX(BRANCH), 0) FROM CBCOY WHERE COYCODE = ?"),
                                    {coyCode}).toInt();
    highest = std::max(highest, connection.scalar(QStringLiteral("SELECT COALESCE(MAX(LINKDEPTS), 0) FROM CBCNTRL WHERE COYCODE = ?"),
                                                  {coyCode}).toInt());
    // Link codes still carried by accounts and journal lines of departments deleted earlier.
    const QString prefix = coyText(coyCode) + QLatin1Char('-');
    for (const char* table : {"CBACCDET", "CBACTTR"}) {
        db::Query q(connection);
        q.setSql(QStringLiteral("SELECT DISTINCT LINKCODE FROM %1 WHERE COYCODE = :coy").arg(QLatin1String(table)));
        q.bind(QStringLiteral("coy"), coyText(coyCode));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const QString link = q.asString(QStringLiteral("LINKCODE"));
            bool ok = false;
            // The hyphen in the prefix keeps company 3 from picking up "31-2". A link that lacks
            // the prefix, such as "0", or has something other than a number after it leaves `ok`
            // false and is ignored.
            const int number = link.startsWith(prefix) ? link.mid(prefix.size()).toInt(&ok) : 0;
            if (ok)
                highest = std::max(highest, number);
        }
    }
    return highest + 1;
}

bool departmentHasAccounts(db::Connection& connection, int coyCode, const QString& linkCode)
{
    return connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CBACCDET WHERE COYCODE = ? AND LINKCODE = ?"),
                             {coyText(coyCode), linkCode}).toInt() > 0;
}

// Only accounts block the delete. Journal lines may go on carrying the link code, which is why
// nextDepartmentNumber searches them too.
bool deleteDepartment(db::Connection& connection, int coyCode, const QString& linkCode)
{
    db::Transaction transaction(connection);
    if (departmentHasAccounts(connection, coyCode, linkCode))
        return false;
    connection.exec(QStringLiteral("DELETE FROM CBCOY WHERE COYCODE = ? AND LINKCODE = ?"), {coyCode, linkCode});
    transaction.commit();
    return true;
}

int addDepartment(db::Connection& connection, int coyCode, const DepartmentEntry& entry)
{
    db::Transaction transaction(connection);
    // Read inside the transaction, so that choosing the number, adding the row and recording the
    // number belong together.
    const int number = nextDepartmentNumber(connection, coyCode);
    const QString busCode = company::companySettings(connection, coyCode).busCode;
    db::Table t(connection, QStringLiteral("CBCOY"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("DEPTCODE"), entry.deptCode.trimmed());
    t.setValue(QStringLiteral("BRANCH"), number);
    // nextDepartmentNumber parses this exact form, company code, hyphen, number; changing it here
    // means changing it there.
    t.setValue(QStringLiteral("LINKCODE"), coyText(coyCode) + QLatin1Char('-') + QString::number(number));
    t.setValue(QStringLiteral("BUSCODE"), busCode);
    t.setValue(QStringLiteral("COYCODE"), coyCode);
    writeDepartmentBoxes(t, entry);
    t.post();
    // The counter remembers the number even after the department is deleted and no account or
    // journal line carries its link.
    connection.exec(QStringLiteral("UPDATE CBCNTRL SET LINKDEPTS = ? WHERE COYCODE = ?"), {number, coyCode});
    transaction.commit();
    return number;
}

// The entry's deptCode is ignored here; only the boxes shared with addDepartment are written.
void updateDepartment(db::Connection& connection, int coyCode, const QString& linkCode, const DepartmentEntry& entry)
{
    db::Table t(connection, QStringLiteral("CBCOY"));
    t.open();
    if (!t.locate({QStringLiteral("COYCODE"), QStringLiteral("LINKCODE")}, {coyCode, linkCode}))
        throw db::Error(QStringLiteral("No department %1.").arg(linkCode));
    t.edit();
    try {
        writeDepartmentBoxes(t, entry);
        t.post();
    } catch (...) {
        t.cancel();
        throw;
    }
}

// ---- Ledger accounts as lines need them

int LedgerAccount::businessPercent() const
{
    // ALLOCPER 30 gives 70; 130 would give -30 and is held at 0, and -20 would give 120 and is
    // held at 100. ALLOCPER is ignored unless the account is domestic.
    return domestic ? std::clamp(100 - allocPer, 0, 100) : 100;
}

QString LedgerAccount::lineType() const
{
    if (income())
        return IncomeLine;
    if (expense())
        return ExpenseLine;
    return {};
}

QString ledgerAccountRead()
{
    // The account with its department. Of two rows, the one entered first.
    const QString id = db::identity();
    // The left join keeps an account whose department row is gone, and HASDEPT tells the two cases
    // apart. HASACCOUNT is a constant 1, so an outer join around this statement can show that no
    // account matched.
    return QStringLiteral("SELECT A.ACCTCODE AS ACCTCODE, A.DESCR AS DESCR, A.TYPECODE AS TYPECODE, A.LINKCODE AS LINKCODE, "
                          "A.BRANCH AS BRANCH, A.GSTAPPLIES AS GSTAPPLIES, A.DOMESTIC AS DOMESTIC, A.ALLOCPER AS ALLOCPER, "
                          "A.DOMLINK AS DOMLINK, A.DOMACCT AS DOMACCT, A.DOMDEPT AS DOMDEPT, A.DOMFULLCOD AS DOMFULLCOD, "
                          "CASE WHEN D.%1 IS NULL THEN 0 ELSE 1 END AS HASDEPT, D.BRANCH AS DEPTBRANCH, D.DEPTCODE AS DEPTCODE, D.BUSNAME AS DEPTNAME, "
                          "D.GSTENABLED AS DEPTGST, 1 AS HASACCOUNT FROM CBACCDET A LEFT JOIN CBCOY D ON D.COYCODE = ? "
                          "AND D.LINKCODE = A.LINKCODE WHERE A.COYCODE = ? AND A.ACCTCODE = ? ORDER BY A.%1, D.%1 LIMIT 1")
        .arg(id);
}

QVariantList ledgerAccountValues(int coyCode, const QString& code)
{
    // The order must follow the placeholders: the company as a number for CBCOY in the join, then
    // as text for CBACCDET, then the code.
    return {coyCode, coyText(coyCode), code.trimmed()};
}

LedgerAccount ledgerAccountOf(int coyCode, const db::Row& q)
{
    LedgerAccount a;
    // A missing account's columns read as empty values, not as nulls: its presence is asked.
    if (q.asInt(QStringLiteral("HASACCOUNT")) != 1)
        return a;
    a.found = true;
    a.code = q.asString(QStringLiteral("ACCTCODE")).trimmed();
    a.description = q.asString(QStringLiteral("DESCR")).trimmed();
    a.typeCode = q.asString(QStringLiteral("TYPECODE")).trimmed();
    a.accountLink = q.asString(QStringLiteral("LINKCODE")).trimmed();
    a.gstApplies = q.asInt(QStringLiteral("GSTAPPLIES")) == 1;
    a.domestic = q.asInt(QStringLiteral("DOMESTIC")) == 1;
    a.allocPer = int(q.asInt(QStringLiteral("ALLOCPER")));
    a.domLink = q.asString(QStringLiteral("DOMLINK")).trimmed();
    a.domAcct = q.asString(QStringLiteral("DOMACCT")).trimmed();
    a.domDept = q.asString(QStringLiteral("DOMDEPT")).trimmed();
    a.domFullCode = q.asString(QStringLiteral("DOMFULLCOD")).trimmed();
    const int accountBranch = q.asString(QStringLiteral("BRANCH")).trimmed().toInt();
    // A blank link is treated like "0". Only linkCode and branch are replaced; accountLink keeps
    // what is stored, and deptGst keeps its default of true.
    if (a.accountLink.isEmpty() || a.companyLevel()) {
        // The company as a whole: its lines carry the company code and branch 0.
        a.linkCode = coyText(coyCode);
        a.branch = 0;
        return a;
    }
    a.linkCode = a.accountLink;
    // The account's own BRANCH stands only when the department row is missing; otherwise the
    // department's replaces it below.
    a.branch = accountBranch;
    // A missing department's columns read as empty values, not as nulls: its presence is asked.
    if (q.asInt(QStringLiteral("HASDEPT")) == 1) {
        a.branch = int(q.asInt(QStringLiteral("DEPTBRANCH")));
        a.deptCode = q.asString(QStringLiteral("DEPTCODE")).trimmed();
        a.deptName = q.asString(QStringLiteral("DEPTNAME")).trimmed();
        a.deptGst = q.asInt(QStringLiteral("DEPTGST")) != 0;
    }
    return a;
}

LedgerAccount ledgerAccount(db::Connection& connection, int coyCode, const QString& code)
{
    const QString wanted = code.trimmed();
    // A blank code or a database without the table gives an account with `found` false, and no
    // query is run.
    if (wanted.isEmpty() || !connection.hasTable(QStringLiteral("CBACCDET")))
        return {};
    db::Query q(connection);
    q.setSql(ledgerAccountRead());
    const QVariantList values = ledgerAccountValues(coyCode, wanted);
    // Placeholders count from 1, the list from 0.
    for (int i = 0; i < values.size(); ++i)
        q.bind(i + 1, values.at(i));
    q.open();
    return q.eof() ? LedgerAccount() : ledgerAccountOf(coyCode, q);
}

} // namespace company
