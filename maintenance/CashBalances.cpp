// The cash book's and the debtors' stored balances derived again from their rows
// (StoredBalances.h): a bank account's balance, and what each receivable has been paid.
#include "maintenance/StoredBalances.h"

#include <map>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/system/Money.h"

namespace maintenance {

namespace {

using Sums = std::map<QString, sys::Money>;

// SUM(amount) by key over the rows `sql` selects as (key parts..., amount): the key is the
// trimmed parts joined by "-", as the movers build it.
Sums sumsByKey(db::Connection& connection, const QString& table, const QString& sql)
{
    Sums sums;
    if (!connection.hasTable(table))
        return sums;
    db::Query q(connection);
    q.setSql(sql);
    q.open();
    const int parts = q.fieldNames().size() - 1;
    for (; !q.eof(); q.next()) {
        QStringList key;
        for (int i = 0; i < parts; ++i)
            key << q.value(i).toString().trimmed();
        sums[key.join(QLatin1Char('-'))] += db::moneyValue(q.value(parts));
    }
    return sums;
}

void compare(std::vector<BalanceDrift>& drifts, const QString& balance, const QString& key, sys::Money stored,
             sys::Money derived)
{
    if (stored != derived)
        drifts.push_back({balance, key, stored.plainText(), derived.plainText()});
}

} // namespace

// CURRBAL is the opening balance (OPENBAL: the balance before the first transaction on file, to
// which clearing old transactions adds what it clears) and every bank row of the account since.
std::vector<BalanceDrift> bankBalanceDrifts(db::Connection& connection)
{
    std::vector<BalanceDrift> drifts;
    if (!connection.hasTable(QStringLiteral("CBBNKACT")))
        return drifts;
    const Sums moved = sumsByKey(connection, QStringLiteral("CBBNKTR"),
                                 QStringLiteral("SELECT BANKLINK, SUM(AMOUNT) FROM CBBNKTR GROUP BY BANKLINK"));
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT BANKLINK, OPENBAL, CURRBAL FROM CBBNKACT ORDER BY BANKLINK"));
    q.open();
    for (; !q.eof(); q.next()) {
        const QString link = q.asString(QStringLiteral("BANKLINK")).trimmed();
        const auto rows = moved.find(link);
        compare(drifts, QStringLiteral("bank balance"), link, q.asMoney(QStringLiteral("CURRBAL")),
                q.asMoney(QStringLiteral("OPENBAL")) + (rows == moved.end() ? sys::Money() : rows->second));
    }
    return drifts;
}

// Each settlement column of a receivable (DEBTORS, by INVCLILNK: invoice-customer-company) is
// the sum of its documents: receipts of the customer for the invoice, credit and debit notes,
// write-offs, and payment lines that refund the invoice.
std::vector<BalanceDrift> receivableDrifts(db::Connection& connection)
{
    std::vector<BalanceDrift> drifts;
    if (!connection.hasTable(QStringLiteral("DEBTORS")))
        return drifts;
    const QString customer = QStringLiteral("TRIM(COALESCE(CLICODE, '')) <> ''");
    const Sums paid = sumsByKey(connection, QStringLiteral("TRANJOU"),
                                QStringLiteral("SELECT INVOICENO, CLIENTCOY, SUM(AMOUNT) FROM TRANJOU "
                                               "WHERE COALESCE(PAYEE, '') <> 'S' GROUP BY INVOICENO, CLIENTCOY"));
    const auto notes = [&](const QString& crdr) {
        return sumsByKey(connection, QStringLiteral("CBNOTES"),
                         QStringLiteral("SELECT INVCODECOY, SUM(CRDRAMOUNT) FROM CBNOTES WHERE %1 AND CRDR = '%2' "
                                        "GROUP BY INVCODECOY")
                             .arg(customer, crdr));
    };
    const Sums credits = notes(QStringLiteral("CR"));
    const Sums debits = notes(QStringLiteral("DR"));
    const Sums writtenOff = sumsByKey(connection, QStringLiteral("WRITEOFF"),
                                      QStringLiteral("SELECT INVOICENO, CLICODE, COYCODE, SUM(AMOUNT) FROM WRITEOFF "
                                                     "GROUP BY INVOICENO, CLICODE, COYCODE"));
    const Sums refunded = sumsByKey(connection, QStringLiteral("CBCHQDET"),
                                    QStringLiteral("SELECT INVSUPCOY, SUM(TOT_AMT) FROM CBCHQDET WHERE %1 "
                                                   "GROUP BY INVSUPCOY")
                                        .arg(customer));
    const auto sumOf = [](const Sums& sums, const QString& key) {
        const auto found = sums.find(key);
        return found == sums.end() ? sys::Money() : found->second;
    };
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT INVCLILNK, AMTPAID, TOTCREDIT, TOTDEBIT, WROFF, REFUND FROM DEBTORS ORDER BY INVCLILNK"));
    q.open();
    for (; !q.eof(); q.next()) {
        const QString key = q.asString(QStringLiteral("INVCLILNK")).trimmed();
        compare(drifts, QStringLiteral("receipts of a receivable"), key, q.asMoney(QStringLiteral("AMTPAID")),
                sumOf(paid, key));
        compare(drifts, QStringLiteral("credit notes of a receivable"), key, q.asMoney(QStringLiteral("TOTCREDIT")),
                sumOf(credits, key));
        compare(drifts, QStringLiteral("debit notes of a receivable"), key, q.asMoney(QStringLiteral("TOTDEBIT")),
                sumOf(debits, key));
        compare(drifts, QStringLiteral("write-offs of a receivable"), key, q.asMoney(QStringLiteral("WROFF")),
                sumOf(writtenOff, key));
        compare(drifts, QStringLiteral("refunds of a receivable"), key, q.asMoney(QStringLiteral("REFUND")),
                sumOf(refunded, key));
    }
    return drifts;
}

}  // namespace maintenance
