// The client balance figures.
#include "debtors/DebtorBalances.h"

#include <map>

#include "company/LinkKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace debtors {

namespace {

// Sums `amountSql` of `table` by customer within the period (and for one customer when asked);
// adds each sum to `field` of the customer's entry, kept by its link key. A table that keeps the
// link key (CLIENTCOY) is summed by it; one that keeps only the customer code (the cash book's
// refunds) by that code.
void sumInto(db::Connection& connection, const BalanceQuery& query, std::map<QString, CustomerBalance>& into,
             const QString& table, const QString& amountSql, const QString& dateField, const QString& extra,
             sys::Money CustomerBalance::*field, bool byLink = true)
{
    // One expression serves as the selected column, the filter and the grouping, so each customer
    // key comes back as a single row with its sum.
    const QString key = byLink ? QStringLiteral("X.CLIENTCOY") : QStringLiteral("X.CLICODE");
    db::Query q(connection);
    // Table, column and amount go in as SQL text and must be fixed names, as the calls below pass
    // them; company, dates and customer are bound values.
    q.add(QStringLiteral("SELECT %1, SUM(%2) FROM %3 X").arg(key, amountSql, table));
    q.add(QStringLiteral("WHERE X.COYCODE =:sCoyCode"));
    // Both ends belong to the period: an invoice dated exactly on `from` or on `to` is counted.
    q.add(QStringLiteral("AND (X.%1 BETWEEN :StartDate AND :EndDate)").arg(dateField));
    if (!extra.isEmpty())
        q.add(extra);
    if (!query.cliCode.isEmpty())
        q.add(QStringLiteral("AND %1 =:sCustomer").arg(key));
    q.add(QStringLiteral("GROUP BY %1").arg(key));
    q.bind(QStringLiteral("sCoyCode"), QString::number(query.coyCode));
    q.bind(QStringLiteral("StartDate"), query.from);
    q.bind(QStringLiteral("EndDate"), query.to);
    // Bound under the same condition that added the placeholder, and in the form the key column
    // holds: the link key, or the bare code.
    if (!query.cliCode.isEmpty())
        q.bind(QStringLiteral("sCustomer"), byLink ? company::linkKey(query.cliCode, query.coyCode) : query.cliCode);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString found = q.value(0).toString().trimmed();
        // The first sum found for a customer creates the entry, so one with receipts but no
        // invoices is kept as well. Sums read by code are turned to the link key here, which puts
        // refunds in the same entry as the other figures.
        CustomerBalance& c = into[byLink ? found : company::linkKey(found, query.coyCode)];
        c.*field += db::moneyValue(q.value(1));
        // Set by the presence of a group, not by its amount: invoices of 100 and -100 sum to nil
        // but still count as invoices.
        if (field == &CustomerBalance::invoiced)
            c.hasInvoices = true;
    }
}

} // namespace

// Gathers the sums table by table into one map, then walks the customers to name and order them.
// Invoiced 500, debits 20, paid 300 and credits 50 give a balance of 500 + 20 - (300 + 50) = 170.
QList<CustomerBalance> customerBalances(db::Connection& connection, const BalanceQuery& query)
{
    std::map<QString, CustomerBalance> sums;
    // The choice moves invoices only; receipts, write-offs, notes and refunds go by their own
    // dates.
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
    // The closing false has this table summed by customer code; rows with an empty code belong to
    // no customer and are left out.
    if (query.refunds)
        sumInto(connection, query, sums, QStringLiteral("CBCHHDR"), QStringLiteral("X.AMOUNT"), QStringLiteral("CHQDATE"),
                QStringLiteral("AND X.CLICODE <> ''"), &CustomerBalance::refunds, false);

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
        const auto found = sums.find(customers.value(2).toString().trimmed());
        // A customer without any movement in the period gets no line, and a sum whose link key
        // matches no customer read here is dropped.
        if (found == sums.end())
            continue;
        // The entry holds only amounts and the invoice flag so far, as sumInto knows no names;
        // code, name and link key are filled in on this copy.
        CustomerBalance c = found->second;
        c.cliCode = code;
        c.fullName = customers.value(1).toString().trimmed();
        c.clientCoy = customers.value(2).toString().trimmed();
        result.append(c);
    }
    return result;
}

} // namespace debtors
