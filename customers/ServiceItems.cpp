// Service items and their due services.
#include "customers/ServiceItems.h"

#include "company/LinkKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"

namespace customers {

namespace {

// Keeps the catalogue of item kinds and does the database work for service items: reading, saving,
// deleting, listing, searching and fetching their invoice lines. Callers pass in the connection or
// query, and no function here keeps it. Saving and deleting each run in a transaction of their own
// that takes effect only at its commit. Registrations are stored in upper case, and the lookups
// upper-case their input to match. Field names that go into the text of a query are first checked
// against the list below.
const QStringList kItemOrderFields = {QStringLiteral("ITEMREGIO"), QStringLiteral("ITEMDESC"), QStringLiteral("CLICODE"),
                                      QStringLiteral("ITEMID1"),   QStringLiteral("ITEMID2"),  QStringLiteral("ITEMID3"),
                                      QStringLiteral("ITEMID4")};

} // namespace

// The list is built on the first call and lives until the program ends, so references and pointers
// into it stay valid. Order counts in three places: the first kind is the default for an empty
// control code, and the captions and titles are read by position, so each kind needs its eight
// form captions and five grid titles in the order the header gives.
const QList<ItemKind>& itemKinds()
{
    static const QList<ItemKind> kinds = {
        {"VEH", "Vehicles", "VEH",
         {"Rego No.:", "Make and model :", "Vin No.:", "Fuel type :", "WOF No:", "Date issued :", "Year :", "Odometer :"},
         {"Rego No.", "Vin No.", "Fuel type", "WOF No.", "Year."}, "Search by regio:"},
        {"COMP", "Computers", "COMP",
         {"Serial No.:", "Brand :", "Model :", "Year:", "OS version :", "Date issued :", "Other features :", "HDD type :"},
         {"Serial No.", "Model", "Year", "OS Version", "Extras"}, "Search by serial no.:"},
        {"EL", "Electrical ", "ELEC",
         {"Serial No.:", "Brand :", "Model :", "Year:", "Supplier :", "Date issued :", "Other features :", "Ext.warranty :"},
         {"Serial No.", "Model", "Year", "Other", "Supplier"}, "Search by serial no.:"},
        {"OP", "Other plant", "OP",
         {"Serial No.:", "Brand :", "Model :", "Year:", "Supplier :", "Date issued :", "Other features :", "Ext warranty :"},
         {"Serial No.", "Model", "Year", "Other", "Supplier"}, "Search by serial no.:"},
        {"MAR", "Marine", "MAR",
         {"Id. Code:", "Make :", "Model :", "Year:", "Sea worthy cert :", "Date issued :", "Other features :", "Passengers :"},
         {"Rego No.", "Model", "Year", "Seaworthy cert.", "Other features"}, "Search by regio.:"},
        {"GEN", "General", "GEN",
         {"Id. Code.:", "Brand :", "Model :", "Year:", "Colour :", "Date issued :", "Care :", "Materials :"},
         {"Serial No.", "Model", "Year", "Colour", "Care"}, "Search by serial no.:"},
    };
    return kinds;
}

// The match is exact, with no trimming or change of case. The pointer refers to the shared list
// and must not be deleted.
const ItemKind* itemKind(const QString& code)
{
    for (const ItemKind& kind : itemKinds())
        if (kind.code == code)
            return &kind;
    return nullptr;
}

// Compares controlCode, which can differ from the stored code: "ELEC " is trimmed and gives 2,
// while "EL" gives -1. Callers must test for -1 before using the result as an index.
int kindIndexForControlCode(const QString& controlCode)
{
    const QString code = controlCode.trimmed();
    if (code.isEmpty())
        return 0;
    for (int i = 0; i < itemKinds().size(); ++i)
        if (itemKinds().at(i).controlCode == code)
            return i;
    return -1;
}

// Sorting by ITEMID makes the answer repeatable when several items share a registration: the
// lowest id decides. Once that item proves active the result holds a value, whatever name the
// lookup gives, so callers should test the optional and not the text.
std::optional<QString> registrationOwner(db::Connection& connection, int coyCode, const QString& regio)
{
    db::Query item(connection);
    item.setSql(QStringLiteral("SELECT CLICODE, ITEMACTIVE FROM PMCUSTITEMS WHERE COYCODE = :coy AND ITEMREGIO = :regio"
                               " ORDER BY ITEMID LIMIT 1"));
    item.bind(QStringLiteral("coy"), coyCode);
    item.bind(QStringLiteral("regio"), regio.toUpper());
    item.open();
    if (item.eof() || item.asInt(QStringLiteral("ITEMACTIVE")) != 1)
        return std::nullopt;
    // CLIENTS is asked with the company code as text, whereas PMCUSTITEMS above takes it as a
    // number.
    const QVariant name = connection.scalar(QStringLiteral("SELECT FULLNAME FROM CLIENTS WHERE COYCODE = ? AND CLICODE = ?"),
                                            {QString::number(coyCode), item.asString(QStringLiteral("CLICODE"))});
    return name.toString();
}

// The registration is shown as it would be stored: "ab12" appears in the message as AB12.
QString registrationTakenText(const QString& regio, const QString& owner)
{
    return QStringLiteral("The registration # ") + regio.toUpper() + QLatin1Char(' ') + QStringLiteral("is already owned by")
        + QLatin1Char(' ') + owner;
}

// The whole row is copied into a plain struct, so the result does not depend on the query once
// this returns.
std::optional<ServiceItem> loadItem(db::Connection& connection, qint64 itemId)
{
    db::Query row(connection);
    row.setSql(QStringLiteral("SELECT * FROM PMCUSTITEMS WHERE ITEMID = :id"));
    row.bind(QStringLiteral("id"), itemId);
    row.open();
    if (row.eof())
        return std::nullopt;
    ServiceItem item;
    item.itemId = itemId;
    item.coyCode = int(row.asInt(QStringLiteral("COYCODE")));
    item.cliCode = row.asString(QStringLiteral("CLICODE"));
    item.itemType = row.asString(QStringLiteral("ITEMTYPE"));
    item.regio = row.asString(QStringLiteral("ITEMREGIO"));
    item.desc = row.asString(QStringLiteral("ITEMDESC"));
    item.id1 = row.asString(QStringLiteral("ITEMID1"));
    item.id2 = row.asString(QStringLiteral("ITEMID2"));
    item.id3 = row.asString(QStringLiteral("ITEMID3"));
    item.id4 = row.asString(QStringLiteral("ITEMID4"));
    item.id5 = row.asString(QStringLiteral("ITEMID5"));
    item.typeCode = row.asString(QStringLiteral("ITEMCODE"));
    item.date = row.asDate(QStringLiteral("ITEMDATE"));
    // Only a stored 1 counts as true here and for ITEMACTIVE; saveItem writes back 1 or 0.
    item.custOwns = row.asInt(QStringLiteral("CUSTOWNS")) == 1;
    item.active = row.asInt(QStringLiteral("ITEMACTIVE")) == 1;
    item.notes = row.asString(QStringLiteral("ITEMNOTES"));
    return item;
}

// One path serves both cases: the row is opened by id, then appended to or edited, and the same
// fields are set. ITEMCODE is written for general items only, so for another kind an existing
// value stays as it was. Errors pass to the caller before the commit is reached.
qint64 saveItem(db::Connection& connection, const ServiceItem& item)
{
    db::Transaction transaction(connection);
    db::Query row(connection);
    row.setSql(QStringLiteral("SELECT * FROM PMCUSTITEMS WHERE ITEMID = :id"));
    row.bind(QStringLiteral("id"), item.itemId);
    row.open();
    if (item.itemId == 0) {
        row.append();
    } else {
        // An item deleted since it was loaded is reported instead of being inserted again under a
        // new id.
        if (row.eof())
            throw db::Error(QStringLiteral("The item is no longer there."));
        row.edit();
    }
    row.set(QStringLiteral("COYCODE"), item.coyCode);
    row.set(QStringLiteral("CLICODE"), item.cliCode);
    // The link key is derived from customer and company, so it is rewritten with them; otherwise
    // it would go on pointing to the previous customer.
    row.set(QStringLiteral("CLIENTCOY"), company::linkKey(item.cliCode, item.coyCode));
    row.set(QStringLiteral("ITEMTYPE"), item.itemType);
    row.set(QStringLiteral("ITEMREGIO"), item.regio.toUpper());
    row.set(QStringLiteral("ITEMDESC"), item.desc);
    row.set(QStringLiteral("ITEMID1"), item.id1);
    row.set(QStringLiteral("ITEMID2"), item.id2);
    row.set(QStringLiteral("ITEMID3"), item.id3);
    row.set(QStringLiteral("ITEMID4"), item.id4);
    row.set(QStringLiteral("ITEMID5"), item.id5);
    // The type of a general item is kept, so that it shows again when the item is reopened.
    if (item.itemType == QLatin1String("GEN"))
        row.set(QStringLiteral("ITEMCODE"), item.typeCode.trimmed());
    row.set(QStringLiteral("ITEMDATE"), item.date);
    row.set(QStringLiteral("CUSTOWNS"), item.custOwns ? 1 : 0);
    row.set(QStringLiteral("ITEMACTIVE"), item.active ? 1 : 0);
    row.set(QStringLiteral("ITEMNOTES"), item.notes);
    row.post();
    qint64 id = item.itemId;
    // A new item's id is read back inside the same transaction, before the commit. This relies on
    // a new row having the highest ITEMID.
    if (id == 0)
        id = connection.scalar(QStringLiteral("SELECT MAX(ITEMID) FROM PMCUSTITEMS")).toLongLong();
    transaction.commit();
    return id;
}

// A missing item and a database error both come back as false, so the caller cannot tell them
// apart.
bool deleteItem(db::Connection& connection, int coyCode, qint64 itemId)
{
    try {
        db::Transaction transaction(connection);
        // Checked first because a DELETE that matches no row is not an error in SQL and would
        // otherwise end in true.
        if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM PMCUSTITEMS WHERE ITEMID = ?"), {itemId}).toInt() == 0)
            return false;
        // The dependent history goes before the item it refers to.
        connection.exec(QStringLiteral("DELETE FROM PMITEMHIST WHERE COYCODE = ? AND ITEMID = ?"), {coyCode, itemId});
        connection.exec(QStringLiteral("DELETE FROM PMCUSTITEMS WHERE ITEMID = ?"), {itemId});
        transaction.commit();
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

// The comparison is exact and case-sensitive. A column added to the list must exist in
// PMCUSTITEMS, since openItemList prefixes it with that table's alias.
bool isItemOrderField(const QString& field)
{
    return kItemOrderFields.contains(field);
}

void openItemList(db::Query& query, const ItemListFilter& filter)
{
    query.clear();
    // The name comes from a subquery and not a join, so an item whose customer is not found stays
    // in the list with a null CUSTNAME, and LIMIT 1 keeps a double customer from breaking the
    // single value.
    query.add(QStringLiteral("SELECT I.*, (SELECT C.FULLNAME FROM CLIENTS C WHERE C.COYCODE = :sCoyCode"
                             " AND C.CLICODE = I.CLICODE LIMIT 1) AS CUSTNAME"));
    query.add(QStringLiteral("FROM PMCUSTITEMS I"));
    query.add(QStringLiteral("WHERE I.COYCODE =:iCoyCode"));
    // BETWEEN includes both end dates, and items with a null ITEMDATE drop out.
    query.add(QStringLiteral("AND (I.ITEMDATE BETWEEN :dtStart AND :dtEnd)"));
    query.add(QStringLiteral("AND I.ITEMACTIVE =:iItemActive"));
    query.add(QStringLiteral("AND I.ITEMTYPE =:sItemType"));
    // A column name cannot be bound as a parameter, so it is put into the text only after the
    // check. CUSTNAME, for example, is not in the list and falls back to ITEMREGIO.
    const QString order = isItemOrderField(filter.orderField) ? filter.orderField : QStringLiteral("ITEMREGIO");
    query.add(QStringLiteral("ORDER BY I.%1 %2").arg(order, filter.descending ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    // The same company code is bound twice, as text for CLIENTS and as a number for PMCUSTITEMS.
    query.bind(QStringLiteral("sCoyCode"), QString::number(filter.coyCode));
    query.bind(QStringLiteral("iCoyCode"), filter.coyCode);
    query.bind(QStringLiteral("dtStart"), filter.from.toString(Qt::ISODate));
    query.bind(QStringLiteral("dtEnd"), filter.to.toString(Qt::ISODate));
    query.bind(QStringLiteral("iItemActive"), filter.active);
    query.bind(QStringLiteral("sItemType"), filter.itemType);
    query.open();
}

QString findItemRegistration(db::Connection& connection, int coyCode, ItemSearch search, const QString& text)
{
    // An empty text would give a pattern that matches any registration, so it is answered before
    // the query.
    if (text.isEmpty())
        return {};
    db::Query query(connection);
    query.add(QStringLiteral("SELECT ITEMREGIO FROM PMCUSTITEMS"));
    query.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    // Both sides are upper-cased, so case does not matter. The escape character named here has to
    // be the one containsPattern puts before wildcards. Without an ORDER BY, the database decides
    // which of several matches comes first.
    query.add(search == ItemSearch::Registration ? QStringLiteral("AND UPPER(ITEMREGIO) LIKE :sSrchItem ESCAPE '\\'")
                                                 : QStringLiteral("AND Upper(ITEMDESC) LIKE :sSrchItem ESCAPE '\\'"));
    query.bind(QStringLiteral("iCoyCode"), coyCode);
    query.bind(QStringLiteral("sSrchItem"), db::containsPattern(text.toUpper(), db::Wildcards::Typed));
    query.open();
    return query.eof() ? QString() : query.asString(QStringLiteral("ITEMREGIO"));
}

// An invoice belongs to an item when its ACCTNO equals the item id as text. The caller owns the
// query and must keep it alive while reading the lines.
void openServiceHistory(db::Query& query, int coyCode, const QString& itemId)
{
    query.clear();
    query.add(QStringLiteral("SELECT * FROM CBINVOICE I, INVDETAIL D"));
    query.add(QStringLiteral("WHERE I.COYCODE =:sCoyCode"));
    query.add(QStringLiteral("AND I.ACCTNO =:sItemId"));
    query.add(QStringLiteral("AND I.COYCODE =:iCoyCode"));
    // A line belongs to its own invoice: the same number within the same company.
    query.add(QStringLiteral("AND D.INVNUM = I.INVOICENO"));
    // Casting both sides lets company codes match by value even where one table holds text and the
    // other a number.
    query.add(QStringLiteral("AND CAST(D.COYCODE AS INTEGER) = CAST(I.COYCODE AS INTEGER)"));
    // Only the invoice date is sorted on, so the order of lines within one date is not fixed.
    query.add(QStringLiteral("ORDER BY I.INVDATE"));
    query.bind(QStringLiteral("sCoyCode"), QString::number(coyCode));
    query.bind(QStringLiteral("iCoyCode"), coyCode);
    query.bind(QStringLiteral("sItemId"), itemId);
    query.open();
}

} // namespace customers
