// The tables the control panels hold open.
#include "shell/PanelTables.h"

#include "platform/db/Connection.h"
#include "platform/db/Table.h"

namespace shell {

// Makes the two tables on first use and opens them when they are not active, so repeated calls
// reuse the caller's objects. The control table must be open first, because its current row
// supplies the company code looked up in the settings.
void openControlTable(db::Connection& connection, std::unique_ptr<db::Table>& table)
{
    if (!table) {
        table = std::make_unique<db::Table>(connection, QStringLiteral("CBCntrl.DBF"));
        table->setIndexName(QStringLiteral("COYCODE"));
    }
    if (!table->active()) {
        table->open();
        table->first();
    }
}

EftposSetting openEftposSettings(db::Connection& connection, std::unique_ptr<db::Table>& table, db::Table& control)
{
    EftposSetting setting;
    // Tested before the table is made, so a folder without it reports EFTPOS off instead of
    // failing.
    if (!connection.hasTable(QStringLiteral("QJGLOBAL")))
        return setting;
    if (!table) {
        table = std::make_unique<db::Table>(connection, QStringLiteral("QJGLOBAL.dbf"));
        table->setIndexName(QStringLiteral("COYCODE"));
    }
    if (!table->active())
        table->open();
    // The end-of-file test comes first, so no company code is read without a row. A company with
    // no settings row keeps both flags false.
    const bool found = !control.eof() && table->findKey({control.asInt(QStringLiteral("COYCODE"))});
    if (found && table->asInt(QStringLiteral("EFTPOSON")) == 1) {
        setting.on = true;
        setting.nzProvider = table->asString(QStringLiteral("EFTPROV")) == QStringLiteral("NZEFTPOS");
    }
    return setting;
}

} // namespace shell
