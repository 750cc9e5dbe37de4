// The IP terminal list.
#include "pos/IpTerminals.h"

#include "platform/db/Connection.h"
#include "platform/db/RowById.h"
#include "platform/db/Query.h"

namespace pos {

// Keeps the terminal table: looks a name up, adds a row and deletes one by its id. The lookup has
// no company condition, so a name taken in one company is taken for the others too. addTerminal
// repeats that lookup itself and inserts only when it finds no match.
bool IsTerminalNameUnique(db::Connection& connection, const QString& name)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT TERMID FROM QJIPTERM WHERE TERMID =:sName"));
    q.bind(QStringLiteral("sName"), name);
    q.open();
    // The comparison is exact whatever the engine's collation: "Counter" is not "counter".
    for (; !q.eof(); q.next())
        if (q.asString(QStringLiteral("TERMID")) == name)
            return false;
    return true;
}

AddTerminalResult addTerminal(db::Connection& connection, int coyCode, const QString& name, const QString& address)
{
    if (name.isEmpty() || address.isEmpty())
        return AddTerminalResult::BoxesEmpty;
    // Lookup and insert share this transaction. The return for a name in use comes before the
    // commit, so that path writes nothing.
    db::Transaction transaction(connection);
    if (!IsTerminalNameUnique(connection, name))
        return AddTerminalResult::NameInUse;
    connection.insert(QStringLiteral("QJIPTERM"), {{QStringLiteral("COYCODE"), coyCode},
                                                  {QStringLiteral("TERMID"), name},
                                                  {QStringLiteral("TERMIPADDR"), address},
                                                  {QStringLiteral("TERMPORT"), TerminalPort}});
    transaction.commit();
    return AddTerminalResult::Added;
}

void deleteTerminal(db::Connection& connection, qint64 id)
{
    db::removeRow(connection, QStringLiteral("QJIPTERM"), id);
}

} // namespace pos
