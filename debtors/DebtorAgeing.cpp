// The debtor ageing run and its work table.
#include "debtors/DebtorAgeing.h"

#include <cmath>

#include <QRandomGenerator>

#include "invoicing/Receivables.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace debtors {

namespace {

const QString WorkTable = QStringLiteral("QORDEBT");

// A bucket's sum of whole-cent amounts, read exactly.
sys::Money sumOf(const db::Query& q, int column)
{
    return sys::Money::fromDouble(q.value(column).toDouble());
}

int writeRows(db::Connection& connection, int coyCode, const QDate& endDate, const QString& runKey,
              bool withCustomerCode)
{
    const QList<AgedDebtor> rows = ageDebtors(connection, coyCode, endDate);
    for (const AgedDebtor& r : rows)
        connection.insert(WorkTable, {{"COYCODE", coyCode}, {"KEYCODE", runKey},
                                      {"CLICODE", withCustomerCode ? r.cliCode : QString()},
                                      {"CLIENTDESC", r.clientDesc}, {"CURRENT", r.current.toDouble()},
                                      {"MTHONE", r.mthOne.toDouble()}, {"MTHTWO", r.mthTwo.toDouble()},
                                      {"MTHTHREE", r.mthThree.toDouble()}, {"AMOUNTDUE", r.amountDue.toDouble()}});
    return int(rows.size());
}

} // namespace

int monthsBack(const QDate& date, const QDate& endDate)
{
    return (endDate.year() - date.year()) * 12 + (endDate.month() - date.month());
}

QList<AgedDebtor> ageDebtors(db::Connection& connection, int coyCode, const QDate& endDate)
{
    // Bucket bounds: the first days of the end month and of the two months before it. Comparing
    // dates with them ages by calendar month whatever the day of the month.
    const QDate month0(endDate.year(), endDate.month(), 1);
    const QDate month1 = month0.addMonths(-1);
    const QDate month2 = month0.addMonths(-2);

    db::Query q(connection);
    q.add(QStringLiteral("SELECT C.CLICODE, C.FULLNAME,"));
    q.add(QStringLiteral(" SUM(CASE WHEN X.AGEDATE >= :dMonth0 THEN X.AMT ELSE 0 END) AS B0,"));
    q.add(QStringLiteral(" SUM(CASE WHEN X.AGEDATE >= :dMonth1 AND X.AGEDATE < :dMonth0 THEN X.AMT ELSE 0 END) AS B1,"));
    q.add(QStringLiteral(" SUM(CASE WHEN X.AGEDATE >= :dMonth2 AND X.AGEDATE < :dMonth1 THEN X.AMT ELSE 0 END) AS B2,"));
    q.add(QStringLiteral(" SUM(CASE WHEN X.AGEDATE < :dMonth2 THEN X.AMT ELSE 0 END) AS B3"));
    q.add(QStringLiteral("FROM CLIENTS C JOIN ("));
    q.add(QStringLiteral(" SELECT D.CLIENTCOY AS CLIENTCOY, D.DUEDATE AS AGEDATE,"));
    q.add(QStringLiteral("  ") + invoicing::agedSql(QStringLiteral("D")) + QStringLiteral(" AS AMT"));
    q.add(QStringLiteral(" FROM DEBTORS D WHERE D.COYCODE = :sCoyCode AND COALESCE(NULLIF(D.ENTRYDATE, ''), D.DUEDATE) <= :dEndDate"));
    q.add(QStringLiteral(" UNION ALL"));
    // A supplier refund (PAYEE "S") is money paid out to a supplier whose code may equal a
    // customer's: it is no receipt of that customer.
    q.add(QStringLiteral(" SELECT T.CLIENTCOY AS CLIENTCOY, T.PAY_DATE AS AGEDATE, 0 - T.AMOUNT AS AMT"));
    q.add(QStringLiteral(" FROM TRANJOU T WHERE T.COYCODE = :sCoyCode AND T.PAY_DATE <= :dEndDate AND T.PAYEE <> 'S'"));
    q.add(QStringLiteral(") X ON X.CLIENTCOY = C.CLIENTCOY"));
    q.add(QStringLiteral("WHERE C.COYCODE = :sCoyCode"));
    q.add(QStringLiteral("GROUP BY C.CLICODE, C.FULLNAME"));
    q.add(QStringLiteral("ORDER BY C.CLICODE"));
    q.bind(QStringLiteral("sCoyCode"), QString::number(coyCode));
    q.bind(QStringLiteral("dEndDate"), endDate);
    q.bind(QStringLiteral("dMonth0"), month0);
    q.bind(QStringLiteral("dMonth1"), month1);
    q.bind(QStringLiteral("dMonth2"), month2);
    q.open();

    QList<AgedDebtor> result;
    for (; !q.eof(); q.next()) {
        AgedDebtor d;
        d.cliCode = q.value(0).toString().trimmed();
        d.clientDesc = (d.cliCode + QLatin1Char(' ') + q.value(1).toString()).trimmed();
        d.current = sumOf(q, 2);
        d.mthOne = sumOf(q, 3);
        d.mthTwo = sumOf(q, 4);
        d.mthThree = sumOf(q, 5);
        d.amountDue = d.current + d.mthOne + d.mthTwo + d.mthThree;
        // Whole cents: an invoice paid in parts sums to nothing, not to a trace of rounding.
        if (!d.amountDue.isZero())
            result.append(d);
    }
    return result;
}

QString newAgeingKey(db::Connection& connection, int coyCode, const std::function<int()>& draw)
{
    for (;;) {
        const int drawn = draw ? draw() : int(QRandomGenerator::global()->bounded(1000000));
        const QString key = QString::number(coyCode) + QLatin1Char('-')
                            + QString::number(std::llround(double(drawn) * 1.33 * 2.33));
        if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM QORDEBT WHERE KEYCODE = ?"), {key}).toInt() == 0)
            return key;
    }
}

QString runDebtorAgeing(db::Connection& connection, int coyCode, const QDate& endDate, bool withCustomerCode)
{
    db::Transaction transaction(connection);
    const QString key = newAgeingKey(connection, coyCode);
    writeRows(connection, coyCode, endDate, key, withCustomerCode);
    transaction.commit();
    return key;
}

int rerunDebtorAgeing(db::Connection& connection, int coyCode, const QDate& endDate, const QString& runKey,
                      bool withCustomerCode)
{
    db::Transaction transaction(connection);
    removeAgeingRun(connection, runKey);
    const int written = writeRows(connection, coyCode, endDate, runKey, withCustomerCode);
    transaction.commit();
    return written;
}

void removeAgeingRun(db::Connection& connection, const QString& runKey)
{
    connection.remove(WorkTable, QStringLiteral("KEYCODE = ?"), {runKey});
}

void emptyAgeingTable(db::Connection& connection, db::Table* ownOpen)
{
    if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM QORDEBT")).toInt() == 0)
        return;
    const bool wasOpen = ownOpen && ownOpen->active();
    if (wasOpen)
        ownOpen->close();
    try {
        db::Table table(connection, WorkTable);
        table.openExclusive();
        table.emptyTable();
        table.close();
    } catch (const db::Error&) {
        // Someone else has the table open (a list of another workstation keeps its run there):
        // the rows stay until a later emptying gets the table to itself.
    }
    if (wasOpen)
        ownOpen->open();
}

} // namespace debtors
