// The start-up column upgrades.
#include "shell/StartupUpgrades.h"

#include <functional>

#include "company/JournalLines.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/TableHolders.h"
#include "platform/db/TextWidths.h"

namespace shell {

const QList<ColumnUpgrade>& startupColumnUpgrades()
{
    static const QList<ColumnUpgrade> checks = {
        {"CBCntrl.DBF", "INCDEFAULT", {"ALTER TABLE CBCNTRL ADD INCDEFAULT CHAR(20)"},
         "Default income account field could not be created.  Contact Quillfen Systems."},
        {"cliJobs.DBF", "JOBNOTES", {"ALTER TABLE CLIJOBS ADD JOBNOTES CHAR(250)"},
         "Jobs Notes field could not be created.  Contact Quillfen Systems."},
        {"MATERIALS.dbf", "PROMPT", {"ALTER TABLE MATERIALS ADD PROMPT INTEGER"},
         "Sales prompt field could not be created.  Contact Quillfen Systems."},
        {"MATERIALS.dbf", "NOLOYALTY", {"ALTER TABLE MATERIALS ADD NOLOYALTY INTEGER"},
         "Stock loyalty control field could not be created.  Contact Quillfen Systems."},
        {"SECLOG.dbf", "PURPOSE", {"ALTER TABLE SECLOG ADD PURPOSE CHAR(50)"},
         "User activity logging field could not be created.  Contact Quillfen Systems."},
        {"ORDDETAIL.dbf", "BATCHID",
         {"ALTER TABLE ORDDETAIL ADD BATCHID CHAR(25)", "ALTER TABLE ORDDETAIL ADD MANDATE DATE",
          "ALTER TABLE ORDDETAIL ADD EXPDATE DATE"},
         "Order batch fields could not be created.  Contact Quillfen Systems."},
        {"Clients.DBF", "PHOTOLOC", {"ALTER TABLE CLIENTS ADD PHOTOLOC CHAR(250)"},
         "New customer photo field could not be created.  Contact Quillfen Systems."},
        {"MATERIALS.dbf", "DISCLIMIT", {"ALTER TABLE MATERIALS ADD DISCLIMIT DOUBLE(10,2)"},
         "Stock Item discount limit could not be created.  Contact Quillfen Systems."},
        {"MATERIALS.dbf", "NONSTOCK", {"ALTER TABLE MATERIALS ADD NONSTOCK INTEGER"},
         "Stock Item non-stock field could not be created.  Contact Quillfen Systems."},
        {"CLICONTACT.dbf", "BEGINACT", {"ALTER TABLE CLICONTACT ADD BEGINACT CHAR(25)"},
         "Actions begin time field could not be created.  Contact Quillfen Systems."},
        {"CLICONTACT.dbf", "FINACT", {"ALTER TABLE CLICONTACT ADD FINACT CHAR(25)"},
         "Contacts finish time field could not be created.  Contact Quillfen Systems."},
    };
    return checks;
}

namespace {

// Runs the checks that `wanted` accepts.
UpgradeRun runChecks(db::Connection& connection, const std::function<bool(const ColumnUpgrade&)>& wanted)
{
    UpgradeRun run;
    // The activity log exists only in some data folders, and a folder without an optional module
    // lacks that module's tables: neither is upgraded.
    QList<const ColumnUpgrade*> checks;
    QStringList tables;
    for (const ColumnUpgrade& check : startupColumnUpgrades())
        if (wanted(check) && connection.hasTable(check.tableFile)) {
            checks.append(&check);
            tables.append(check.tableFile);
        }
    // A table held exclusively elsewhere (being restored or packed) is not checked: the start
    // fails, as opening it would. Its columns are then read from what the connection knows.
    {
        tables.removeDuplicates();
        qsizetype refused = -1;
        const db::TableLocks free(connection, tables, false, refused);
    }
    db::Query query(connection);
    for (const ColumnUpgrade* checked : std::as_const(checks)) {
        const ColumnUpgrade& check = *checked;
        if (connection.hasField(check.tableFile, check.column))
            continue;
        try {
            for (const QString& statement : check.statements) {
                run.statements << statement;
                query.clear();
                query.add(statement);
                query.execSql();
                query.close();
            }
        } catch (const std::exception&) {
            query.close();
            run.failures << check.failureMessage;
        }
    }
    return run;
}

} // namespace

UpgradeRun runColumnUpgrade(db::Connection& connection, const QString& column)
{
    return runChecks(connection, [&column](const ColumnUpgrade& check) {
        return check.column.compare(column, Qt::CaseInsensitive) == 0;
    });
}

UpgradeRun runStartupUpgrades(db::Connection& connection)
{
    UpgradeRun run = runChecks(connection, [](const ColumnUpgrade&) { return true; });
    // Keys that older versions kept in narrower columns are given their whole width. (Amounts
    // they stored with fractions of a cent are rounded as the folder is readied.)
    db::widenTextColumns(connection);
    // Payment lines older versions marked as counted when they wrote them are told from the
    // lines a finalised return locked.
    company::markOldDocumentCountedLines(connection);
    return run;
}

} // namespace shell
