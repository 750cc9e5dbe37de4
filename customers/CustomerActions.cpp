// The actions centre's list and the customer actions of service items.
#include "customers/CustomerActions.h"

#include <QStringList>

#include "company/LinkKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"

namespace customers {

namespace {

// Builds the actions centre's query and writes rows to CLICONTACT and PMITEMHIST. The writers open
// a row by id, where 0 stands for a new one, set its columns and post it; deletions and the
// reminder mark go straight through the db row helpers. CLIENTCOY is worked out from customer and
// company code on each save, and openCustomerActions looks rows up by that same key. No
// transaction is started here, so a caller that wants a due service and its customer action kept
// or lost together has to put both inserts in its own.
const QStringList kOrderFields = {QStringLiteral("OPENDATE"), QStringLiteral("CONDATE"), QStringLiteral("CLICODE"),
                                  QStringLiteral("CONDESC"), QStringLiteral("KEYCODE")};

} // namespace

bool isActionOrderField(const QString& field)
{
    return kOrderFields.contains(field);
}

void openActionList(db::Query& query, const ActionListFilter& filter)
{
    query.clear();
    // A subselect rather than a join: an action whose customer has no CLIENTS row is still listed,
    // with a null FULLNAME, and LIMIT 1 allows one name per action.
    query.add(QStringLiteral("SELECT A.*, (SELECT C.FULLNAME FROM CLIENTS C WHERE C.COYCODE = :sCoyCode"
                             " AND C.CLICODE = A.CLICODE LIMIT 1) AS FULLNAME"));
    query.add(QStringLiteral("FROM CLICONTACT A"));
    query.add(QStringLiteral("WHERE A.COYCODE = :iCoyCode AND A.CONCODE = :sConCode"));
    const QString text = filter.text.trimmed();
    // The :sText placeholder exists only when one of these two conditions is added. The binding
    // further down repeats the test, so a new ActionSearch value has to be handled in both places.
    if (!text.isEmpty() && filter.search == ActionSearch::IdCode)
        query.add(QStringLiteral("AND UPPER(A.KEYCODE) LIKE UPPER(:sText) ESCAPE '\\'"));
    else if (!text.isEmpty() && filter.search == ActionSearch::Description)
        query.add(QStringLiteral("AND UPPER(A.CONDESC) LIKE UPPER(:sText) ESCAPE '\\'"));
    if (filter.status == ActionStatus::OpenOnly)
        query.add(QStringLiteral("AND A.CLOSED = 0"));
    else if (filter.status == ActionStatus::ClosedOnly)
        query.add(QStringLiteral("AND A.CLOSED = 1"));
    // Both ends count, and a row whose CONDATE is null fails the test and is not listed.
    query.add(QStringLiteral("AND A.CONDATE BETWEEN :dFrom AND :dTo"));
    // The order column comes from a fixed list, never from typed text.
    const QString order = isActionOrderField(filter.orderField) ? filter.orderField : QStringLiteral("OPENDATE");
    // A column name cannot be a bound parameter, so it is put into the text. CLICODE with
    // descending set gives "ORDER BY A.CLICODE DESC"; an unknown field falls back to OPENDATE but
    // keeps the asked direction.
    query.add(QStringLiteral("ORDER BY A.%1 %2").arg(order, filter.descending ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    // The company is bound twice because CLIENTS is compared with it as text and CLICONTACT as a
    // number.
    query.bind(QStringLiteral("sCoyCode"), QString::number(filter.coyCode));
    query.bind(QStringLiteral("iCoyCode"), filter.coyCode);
    query.bind(QStringLiteral("sConCode"), filter.conCode);
    if (!text.isEmpty() && filter.search != ActionSearch::None)
        query.bind(QStringLiteral("sText"), db::containsPattern(text, db::Wildcards::Typed));
    query.bind(QStringLiteral("dFrom"), filter.from.toString(Qt::ISODate));
    query.bind(QStringLiteral("dTo"), filter.to.toString(Qt::ISODate));
    query.open();
}

qint64 saveCustomerAction(db::Connection& connection, const CustomerAction& action, qint64 id)
{
    db::Query row(connection);
    db::openRow(row, QStringLiteral("CLICONTACT"), id);
    if (id == 0) {
        row.append();
    } else {
        // Checked before edit, since there is no row to change when the id was deleted meanwhile.
        if (row.eof())
            throw db::Error(QStringLiteral("The action is no longer there."));
        row.edit();
    }
    row.set(QStringLiteral("COYCODE"), action.coyCode);
    row.set(QStringLiteral("CLICODE"), action.cliCode);
    // Set on changes too: if the customer code differs from the stored one, an old key would leave
    // the action in the former customer's list.
    row.set(QStringLiteral("CLIENTCOY"), company::linkKey(action.cliCode, action.coyCode));
    row.set(QStringLiteral("MATCODE"), action.matCode);
    row.set(QStringLiteral("CONDESC"), action.description);
    row.set(QStringLiteral("KEYCODE"), action.keyCode);
    row.set(QStringLiteral("ACTCODE"), action.actCode);
    row.set(QStringLiteral("REGIDCOY"), action.regId);
    row.set(QStringLiteral("OPENDATE"), action.opens);
    row.set(QStringLiteral("CONDATE"), action.due);
    row.set(QStringLiteral("BEGINACT"), action.begins);
    row.set(QStringLiteral("FINACT"), action.finishes);
    row.set(QStringLiteral("CLOSED"), action.closed ? 1 : 0);
    row.set(QStringLiteral("CONCODE"), kActionKind);
    row.set(QStringLiteral("PAID"), QVariant::fromValue(action.paid));
    row.post();
    // A new row's id is read only after post has stored it.
    return id == 0 ? row.recordId() : id;
}

void openCustomerActions(db::Query& query, int coyCode, const QString& cliCode)
{
    query.setSql(QStringLiteral("SELECT * FROM CLICONTACT WHERE CLIENTCOY = :key AND CONCODE = :kind"));
    query.bind(QStringLiteral("key"), cliCode.isEmpty() ? QString() : company::linkKey(cliCode, coyCode));
    query.bind(QStringLiteral("kind"), kActionKind);
    query.open();
}

void deleteCustomerAction(db::Connection& connection, qint64 id)
{
    db::removeRow(connection, QStringLiteral("CLICONTACT"), id);
}

void insertItemCustomerAction(db::Connection& connection, const ItemActionEntry& entry, const QDate& today)
{
    db::Query row(connection);
    db::openRow(row, QStringLiteral("CLICONTACT"), 0);
    row.append();
    row.set(QStringLiteral("COYCODE"), entry.coyCode);
    row.set(QStringLiteral("CLICODE"), entry.cliCode);
    row.set(QStringLiteral("CLIENTCOY"), company::linkKey(entry.cliCode, entry.coyCode));
    row.set(QStringLiteral("CONCODE"), kActionKind);
    // Item "Mower" with service "Oil change" gives "Mower Oil change".
    row.set(QStringLiteral("CONDESC"), entry.itemDesc + QLatin1Char(' ') + entry.action);
    row.set(QStringLiteral("KEYCODE"), entry.itemRegio);
    // The item's id is kept as text here, so item 57 is stored as "57"; insertItemAction stores
    // the same id as a number in ITEMID.
    row.set(QStringLiteral("ACTCODE"), QString::number(entry.itemId));
    row.set(QStringLiteral("MATCODE"), QString());
    row.set(QStringLiteral("REGIDCOY"), QString());
    row.set(QStringLiteral("OPENDATE"), today);
    row.set(QStringLiteral("CONDATE"), entry.due);
    row.set(QStringLiteral("BEGINACT"), QStringLiteral("12:30:00"));
    row.set(QStringLiteral("FINACT"), QStringLiteral("12:30:00"));
    row.set(QStringLiteral("CLOSED"), 0);
    row.set(QStringLiteral("PAID"), 0.0);
    row.post();
}

void insertItemAction(db::Connection& connection, const ItemActionEntry& entry)
{
    db::Query row(connection);
    db::openRow(row, QStringLiteral("PMITEMHIST"), 0);
    row.append();
    row.set(QStringLiteral("COYCODE"), entry.coyCode);
    row.set(QStringLiteral("CLICODE"), entry.cliCode);
    row.set(QStringLiteral("CLIENTCOY"), company::linkKey(entry.cliCode, entry.coyCode));
    row.set(QStringLiteral("ITEMID"), entry.itemId);
    // Stays 0 until markItemActionReminded sets it to 1.
    row.set(QStringLiteral("ITEMREMIND"), 0);
    row.set(QStringLiteral("ITEMACTION"), entry.action);
    row.set(QStringLiteral("ITEMDATE"), entry.due);
    row.post();
}

void deleteItemAction(db::Connection& connection, qint64 id)
{
    // Removes the PMITEMHIST row alone; the CLICONTACT row from insertItemCustomerAction has its
    // own id and is deleted through deleteCustomerAction.
    db::removeRow(connection, QStringLiteral("PMITEMHIST"), id);
}

void markItemActionReminded(db::Connection& connection, qint64 id)
{
    db::updateRow(connection, QStringLiteral("PMITEMHIST"), id, {{QStringLiteral("ITEMREMIND"), 1}});
}

} // namespace customers
