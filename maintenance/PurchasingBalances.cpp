// The payables' and stock orders' stored balances derived again from their rows
// (StoredBalances.h): a supplier charge's amount paid, stock on order, an order's value.
#include "maintenance/StoredBalances.h"

#include <QHash>

#include "cashbook/CashBook.h"
#include "cashbook/CashLines.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Money.h"
#include "stock/StockQuantities.h"

namespace maintenance {

namespace {

// The rows `sql` reads (a key, then the amount kept under it) whose amount is not what `derived`
// gives for their key (0 for none), as drifts of `balance`.
void compareMoney(db::Connection& connection, const QString& balance, const QString& sql,
                  const QHash<QString, sys::Money>& derived, std::vector<BalanceDrift>& drifts)
{
    db::Query q(connection);
    q.setSql(sql);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString key = q.value(0).toString().trimmed();
        const sys::Money stored = db::moneyValue(q.value(1));
        if (stored != derived.value(key))
            drifts.push_back({balance, key, stored.plainText(), derived.value(key).plainText()});
    }
}

// The sums of `amount` over the rows `sql` reads, by the key in its first column.
QHash<QString, sys::Money> sums(db::Connection& connection, const QString& sql)
{
    QHash<QString, sys::Money> byKey;
    db::Query q(connection);
    q.setSql(sql);
    q.open();
    for (; !q.eof(); q.next())
        byKey[q.value(0).toString().trimmed()] += db::moneyValue(q.value(1));
    return byKey;
}

// What the cash book's lines paid on each charge: the payment lines that pay a charge line
// (CBCHQDET, by the charge's key) and the cash lines that pay a supplier's invoice (CBACTTR of
// reason "CSH", by the invoice their search key or reference names).
QHash<QString, sys::Money> paidByCharge(db::Connection& connection)
{
    QHash<QString, sys::Money> paid;
    if (connection.hasTable(QStringLiteral("CBCHQDET")))
        paid = sums(connection,
                    QStringLiteral("SELECT INVSUPCOY, TOT_AMT FROM CBCHQDET WHERE INVSUPLINE <> '' AND INVSUPCOY <> ''"));
    if (!connection.hasTable(QStringLiteral("CBACTTR")))
        return paid;
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT COYCODE, ACCTCODE, SRCHCODE, REF, HASBNKACCT, SUPPCODE, AMOUNT FROM CBACTTR "
                            "WHERE REASON = :reason AND SUPPCODE <> ''"));
    q.bind(QStringLiteral("reason"), cashbook::reason::Cash);
    q.open();
    for (; !q.eof(); q.next()) {
        cashbook::CashLine line;
        line.coyCode = q.asString(QStringLiteral("COYCODE")).trimmed().toInt();
        line.account = q.asString(QStringLiteral("ACCTCODE")).trimmed();
        line.searchCode = q.asString(QStringLiteral("SRCHCODE")).trimmed();
        line.ref = q.asString(QStringLiteral("REF")).trimmed();
        line.banked = q.asInt(QStringLiteral("HASBNKACCT")) == 1;
        line.suppCode = q.asString(QStringLiteral("SUPPCODE")).trimmed();
        const QString invoice = line.invoiceNo();
        if (!invoice.isEmpty())
            paid[cashbook::chargeKeyOf(invoice, line.suppCode, line.coyCode)] += q.asMoney(QStringLiteral("AMOUNT"));
    }
    return paid;
}

// The items of the folder as the order lines name them (stock::orderLineItem): by stock code,
// else bar code, else the supplier's code, the first entered of several.
class ItemCodes {
public:
    explicit ItemCodes(db::Connection& connection)
    {
        db::Query q(connection);
        q.setSql(QStringLiteral("SELECT %1 AS ITEMID, COYCODE, MATCODE, MATCODECOY, BARCODE, BUSCODE, ITEMSTOCK FROM MATERIALS "
                                "ORDER BY %1")
                     .arg(db::identity()));
        q.open();
        for (; !q.eof(); q.next()) {
            const qint64 id = q.asInt(QStringLiteral("ITEMID"));
            const int coy = int(q.asInt(QStringLiteral("COYCODE")));
            items.append({id, q.asString(QStringLiteral("MATCODE")).trimmed(), q.asString(QStringLiteral("MATCODECOY")).trimmed(),
                          coy, q.asQuantity(QStringLiteral("ITEMSTOCK"))});
            const char* fields[] = {"MATCODE", "BARCODE", "BUSCODE"};
            for (int f = 0; f < 3; ++f) {
                const QString code = q.asString(QString::fromLatin1(fields[f])).trimmed();
                // Rows come in the order they were entered: the first item of a code stays.
                if (!code.isEmpty() && !byCode[f].contains(keyOf(coy, code)))
                    byCode[f].insert(keyOf(coy, code), id);
            }
        }
    }
    qint64 itemOf(int coyCode, const QString& stockNo) const
    {
        const QString key = keyOf(coyCode, stockNo.trimmed());
        for (const auto& codes : byCode)
            if (const auto found = codes.constFind(key); found != codes.cend())
                return *found;
        return 0;
    }

    struct Item {
        qint64 id;
        QString matCode, linkKey;
        int coyCode;
        sys::Quantity onOrder;
    };
    QList<Item> items;

private:
    static QString keyOf(int coyCode, const QString& code) { return QString::number(coyCode) + QLatin1Char('\n') + code; }
    QHash<QString, qint64> byCode[3];  // by stock code, bar code, supplier's code
};

} // namespace

std::vector<BalanceDrift> supplierChargeDrifts(db::Connection& connection)
{
    std::vector<BalanceDrift> drifts;
    if (!connection.hasTable(QStringLiteral("CREDITORS")))
        return drifts;
    compareMoney(connection, QStringLiteral("supplier charge's amount paid"),
                 QStringLiteral("SELECT INVSUPCOY, AMTPAID FROM CREDITORS ORDER BY %1").arg(db::identity()),
                 paidByCharge(connection), drifts);
    return drifts;
}

std::vector<BalanceDrift> stockOrderDrifts(db::Connection& connection)
{
    std::vector<BalanceDrift> drifts;
    if (!connection.hasTable(QStringLiteral("STKORDER")) || !connection.hasTable(QStringLiteral("ORDDETAIL")))
        return drifts;
    // An order's value: the sum of its lines' amounts.
    compareMoney(connection, QStringLiteral("stock order's value"),
                 QStringLiteral("SELECT ORDCOYNO, ORDAMOUNT FROM STKORDER ORDER BY %1").arg(db::identity()),
                 sums(connection, QStringLiteral("SELECT ORDNOCOY, LINEAMT FROM ORDDETAIL")), drifts);

    // Stock on order: what the order lines that name an item still hold of it.
    if (!connection.hasTable(QStringLiteral("MATERIALS")))
        return drifts;
    const ItemCodes codes(connection);
    QHash<qint64, sys::Quantity> held;
    db::Query lines(connection);
    lines.setSql(QStringLiteral("SELECT COYCODE, STOCKNO, LINEUNITS, ORDPROV, LINEITEM FROM ORDDETAIL"));
    lines.open();
    for (; !lines.eof(); lines.next()) {
        const stock::OrderLineHold line{lines.asString(QStringLiteral("STOCKNO")).trimmed(),
                                        lines.asQuantity(QStringLiteral("LINEUNITS")),
                                        lines.asQuantity(QStringLiteral("ORDPROV")),
                                        lines.asString(QStringLiteral("LINEITEM")).trimmed() == QLatin1String("P")};
        if (const qint64 item = codes.itemOf(int(lines.asInt(QStringLiteral("COYCODE"))), line.stockNo))
            held[item] += stock::heldOnOrder(line);
    }
    for (const ItemCodes::Item& item : codes.items) {
        const sys::Quantity derived = held.value(item.id);
        if (item.onOrder != derived)
            drifts.push_back({QStringLiteral("stock on order"),
                              item.linkKey.isEmpty() ? item.matCode + QLatin1Char('-') + QString::number(item.coyCode)
                                                     : item.linkKey,
                              item.onOrder.text(), derived.text()});
    }
    return drifts;
}

} // namespace maintenance
