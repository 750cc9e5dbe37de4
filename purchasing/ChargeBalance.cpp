// What a supplier charge still owes, and its amount paid.
#include "purchasing/ChargeBalance.h"

#include <algorithm>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Display.h"

namespace purchasing {

namespace {

// Reads a charge's four amount columns as money, builds the same balances as SQL text, and checks
// and applies payments against them. A charge looked up by key and a row already at hand both go
// through chargeBalanceOf, so they give the same figures. The SQL pieces read each column through
// COALESCE, because a single null would turn the whole sum null. The move of the amount paid
// checks no limit itself, so overpaymentRefusal has to be asked first, in the same write
// transaction.
QString column(const QString& row, const char* name)
{
    return QStringLiteral("COALESCE(%1.%2, 0)").arg(row, QLatin1String(name));
}

// The last payment line that paid the charge: "payment 102 of 28/02/2028"; empty when none.
QString lastPaymentOf(db::Connection& connection, const QString& chargeKey)
{
    db::Query q(connection);
    // The highest identity decides, not the latest CHQDATE, so a back-dated line entered last is
    // the one named.
    q.setSql(QStringLiteral("SELECT CHEQUENO, CHQDATE FROM CBCHQDET WHERE INVSUPCOY = :key AND INVSUPLINE <> '' "
                            "ORDER BY %1 DESC LIMIT 1")
                 .arg(db::identity()));
    q.bind(QStringLiteral("key"), chargeKey);
    q.open();
    if (q.eof())
        return {};
    return QStringLiteral("payment %1 of %2")
        .arg(q.asString(QStringLiteral("CHEQUENO")).trimmed(), sys::shortDateText(q.asDate(QStringLiteral("CHQDATE"))));
}

} // namespace

std::optional<ChargeBalance> readChargeBalance(db::Connection& connection, const QString& chargeKey)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT AMOUNT, TOTDEBIT, TOTCREDIT, AMTPAID FROM CREDITORS WHERE INVSUPCOY = :key "
                            "ORDER BY %1 LIMIT 1")
                 .arg(db::identity()));
    q.bind(QStringLiteral("key"), chargeKey.trimmed());
    q.open();
    if (q.eof())
        return std::nullopt;
    return chargeBalanceOf([&q](const QString& name) { return q.value(name); });
}

ChargeBalance chargeBalanceOf(const std::function<QVariant(const QString&)>& column)
{
    const auto money = [&column](const char* name) {
        return db::moneyValue(column(QString::fromLatin1(name)));
    };
    // Positional: the order must stay that of the struct's fields, or debits and credits swap
    // unnoticed.
    return {money("AMOUNT"), money("TOTDEBIT"), money("TOTCREDIT"), money("AMTPAID")};
}

QString chargeOwedSql(const QString& row)
{
    // The outer brackets matter once this is nested: 100 + 10 owed less 60 + 20 settled is 30, but
    // without brackets around the settled part it would come to 70.
    return QStringLiteral("(%1 + %2)").arg(column(row, "AMOUNT"), column(row, "TOTDEBIT"));
}

QString chargeSettledSql(const QString& row)
{
    return QStringLiteral("(%1 + %2)").arg(column(row, "AMTPAID"), column(row, "TOTCREDIT"));
}

QString chargeDueSql(const QString& row)
{
    return QStringLiteral("(%1 - %2)").arg(chargeOwedSql(row), chargeSettledSql(row));
}

QString chargeAgedSql(const QString& row)
{
    return QStringLiteral("(%1 - %2)").arg(chargeOwedSql(row), column(row, "TOTCREDIT"));
}

// ---- Payments

QString overpaymentRefusal(db::Connection& connection, const QString& chargeKey, sys::Money more)
{
    const std::optional<ChargeBalance> charge = readChargeBalance(connection, chargeKey);
    // With 100 owed and 60 paid, 40 more passes and 50 is refused; with nothing paid yet, even 150
    // passes.
    if (!charge || !more.isPositive() || more <= charge->due() || !charge->paid.isPositive())
        return {};
    const QString by = lastPaymentOf(connection, chargeKey);
    const QString invoice =
        connection.scalar(QStringLiteral("SELECT INVOICENO FROM CREDITORS WHERE INVSUPCOY = ?"), {chargeKey.trimmed()})
            .toString()
            .trimmed();
    // An overpaid charge has a negative due, which is shown as zero.
    return QStringLiteral("Invoice %1 owes only %2: %3 has paid it.")
        .arg(invoice, std::max(charge->due(), sys::Money()).text(), by.isEmpty() ? QStringLiteral("an earlier payment") : by);
}

void moveChargePaid(db::Connection& connection, const QString& chargeKey, sys::Money change)
{
    if (change.isZero())
        return;
    db::Transaction transaction(connection);
    // The new total is worked out from the value just read, so read and update belong in one
    // transaction; a change of -20 takes 60 paid back to 40.
    if (const std::optional<ChargeBalance> charge = readChargeBalance(connection, chargeKey))
        connection.update(QStringLiteral("CREDITORS"), {{QStringLiteral("AMTPAID"), QVariant::fromValue(charge->paid + change)}},
                          QStringLiteral("INVSUPCOY = ?"), {chargeKey.trimmed()});
    transaction.commit();
}

} // namespace purchasing
