// The client balance figures.
#include "debtors/DebtorBalances.h"

#include <map>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace debtors {

namespace {

// Sums `amountSql` of `table` by customer code within the period (and for one customer when
// asked); adds each sum to `field` of the customer's entry.
void sumInto(db::Connection& connection, const BalanceQuery& query, std::map<QString, CustomerBalance>& into,
             const QString& table, const QString& amountSql, const QString& dateField, const QString& extra,
             sys::Money CustomerBalance::*field)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT X.CLICODE, SUM(%1) FROM %2 X").arg(amountSql, table));
    q.add(QStringLiteral("WHERE X.COYCODE =:sCoyCode"));
    q.add(QStringLiteral("AND (X.%1 BETWEEN :StartDate AND :EndDate)").arg(dateField));
    if (!extra.isEmpty())
        q.add(extra);
    if (!query.cliCode.isEmpty())
        q.add(QStringLiteral("AND X.CLICODE =:sCliCode"));
    q.add(QStringLiteral("GROUP BY X.CLICODE"));
    q.bind(QStringLiteral("sCoyCode"), QString::number(query.coyCode));
    q.bind(QStringLiteral("StartDate"), query.from);
    q.bind(QStringLiteral("EndDate"), query.to);
    if (!query.cliCode.isEmpty())
        q.bind(QStringLiteral("sCliCode"), query.cliCode);
    q.open();
    for (; !q.eof(); q.next()) {
        CustomerBalance& c = into[q.value(0).toString().trimmed()];
        c.*field += sys::Money::fromDouble(q.value(1).toDouble());
        if (field == &CustomerBalance::invoiced)
            c.hasInvoices = true;
    }
}

} // namespace

QList<CustomerBalance> customerBalances(db::Connection& connection, const BalanceQuery& query)
{
    std::map<QString, CustomerBalance> sums;
    const QString invoiceDate = query.invoiceDate == InvoiceDate::Due ? QStringLiteral("DUEDATE") : QStringLiteral("ENTRYDATE");
    sumInto(connection, query, sums, QStringLiteral("DEBTORS"), QStringLiteral("X.AMOUNT"), invoiceDate, {},
            &CustomerBalance::invoiced);
    sumInto(connection, query, sums, QStringLiteral("TRANJOU"), QStringLiteral("X.AMOUNT"), QStringLiteral("PAY_DATE"),
            QStringLiteral("AND X.PAYEE <> 'S'"), &CustomerBalance::paid);
    sumInto(connection, query, sums, QStringLiteral("WRITEOFF"), QStringLiteral("X.AMOUNT"), QStringLiteral("ENT_DATE"), {},
            &CustomerBalance::writtenOff);
    sumInto(connection, query, sums, QStringLiteral("CBNOTES"), QStringLiteral("X.CRDRAMOUNT"), QStringLiteral("CRDR_DATE"),
            QStringLiteral("AND X.CRDR = 'CR'"), &CustomerBalance::credits);
    sumInto(connection, query, sums, QStringLiteral("CBNOTES"), QStringLiteral("X.CRDRAMOUNT"), QStringLiteral("CRDR_DATE"),
            QStringLiteral("AND X.CRDR = 'DR'"), &CustomerBalance::debits);
    if (query.refunds)
        sumInto(connection, query, sums, QStringLiteral("CBCHHDR"), QStringLiteral("X.AMOUNT"), QStringLiteral("CHQDATE"),
                QStringLiteral("AND X.CLICODE <> ''"), &CustomerBalance::refunds);

    // Only the company's customers, with their names.
    db::Query customers(connection);
    customers.add(QStringLiteral("SELECT C.CLICODE, C.FULLNAME, C.CLIENTCOY FROM CLIENTS C"));
    customers.add(QStringLiteral("WHERE C.COYCODE =:iCoyCode"));
    if (!query.cliCode.isEmpty())
        customers.add(QStringLiteral("AND C.CLICODE =:sCliCode"));
    customers.add(QStringLiteral("ORDER BY C.CLICODE"));
    customers.bind(QStringLiteral("iCoyCode"), QString::number(query.coyCode));
    if (!query.cliCode.isEmpty())
        customers.bind(QStringLiteral("sCliCode"), query.cliCode);
    customers.open();
    QList<CustomerBalance> result;
    for (; !customers.eof(); customers.next()) {
        const QString code = customers.value(0).toString().trimmed();
        const auto found = sums.find(code);
        if (found == sums.end())
            continue;
        CustomerBalance c = found->second;
        c.cliCode = code;
        c.fullName = customers.value(1).toString().trimmed();
        c.clientCoy = customers.value(2).toString().trimmed();
        result.append(c);
    }
    return result;
}

} // namespace debtors
