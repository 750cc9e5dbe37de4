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

// The company's customers with their four buckets B0 to B3 at `endDate`, each rounded to whole
// cents (a sum of cents read back without the engine's trace of rounding), by customer code
// (column CLICODE of the select's alias Y).
//
// What a customer owes is aged by the due dates of its invoices (P0 to P3, the end month first);
// what it paid and any invoice balance below nil (R) settle the oldest of them first, so that a
// bucket never goes below nil while the customer owes, and the four still add up to what it owes.
// What is left over when it owes nothing stands as a credit under Current.
void addBucketsSelect(db::Query& q, int coyCode, const QDate& endDate)
{
    // Bucket bounds: the first days of the end month and of the two months before it. Comparing
    // dates with them ages by calendar month whatever the day of the month.
    const QDate month0(endDate.year(), endDate.month(), 1);
    const QDate month1 = month0.addMonths(-1);
    const QDate month2 = month0.addMonths(-2);

    // min(part, max(0, older - R)): what of a bucket is left once R has settled it and every
    // older bucket (`older` is the bucket and the older ones together).
    const auto left = [](const QString& part, const QString& older) {
        const QString rest = QStringLiteral("(%1 - Y.R)").arg(older);
        return QStringLiteral("ROUND(CASE WHEN %1 <= 0 THEN 0 WHEN %1 >= %2 THEN %2 ELSE %1 END, 2)").arg(rest, part);
    };
    q.add(QStringLiteral("SELECT Y.CLICODE, Y.FULLNAME,"));
    q.add(QStringLiteral(" ROUND(CASE WHEN Y.R - Y.P3 - Y.P2 - Y.P1 <= 0 THEN Y.P0 ELSE Y.P0 - (Y.R - Y.P3 - Y.P2 - Y.P1) END, 2) AS B0,"));
    q.add(QStringLiteral(" ") + left(QStringLiteral("Y.P1"), QStringLiteral("Y.P3 + Y.P2 + Y.P1")) + QStringLiteral(" AS B1,"));
    q.add(QStringLiteral(" ") + left(QStringLiteral("Y.P2"), QStringLiteral("Y.P3 + Y.P2")) + QStringLiteral(" AS B2,"));
    q.add(QStringLiteral(" ") + left(QStringLiteral("Y.P3"), QStringLiteral("Y.P3")) + QStringLiteral(" AS B3"));
    q.add(QStringLiteral("FROM (SELECT C.CLICODE AS CLICODE, C.FULLNAME AS FULLNAME,"));
    q.add(QStringLiteral(" ROUND(SUM(CASE WHEN X.AMT > 0 AND X.AGEDATE >= :dMonth0 THEN X.AMT ELSE 0 END), 2) AS P0,"));
    q.add(QStringLiteral(" ROUND(SUM(CASE WHEN X.AMT > 0 AND X.AGEDATE >= :dMonth1 AND X.AGEDATE < :dMonth0 THEN X.AMT ELSE 0 END), 2) AS P1,"));
    q.add(QStringLiteral(" ROUND(SUM(CASE WHEN X.AMT > 0 AND X.AGEDATE >= :dMonth2 AND X.AGEDATE < :dMonth1 THEN X.AMT ELSE 0 END), 2) AS P2,"));
    q.add(QStringLiteral(" ROUND(SUM(CASE WHEN X.AMT > 0 AND X.AGEDATE < :dMonth2 THEN X.AMT ELSE 0 END), 2) AS P3,"));
    q.add(QStringLiteral(" ROUND(SUM(CASE WHEN X.AMT < 0 THEN 0 - X.AMT ELSE 0 END), 2) AS R"));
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
    q.add(QStringLiteral("GROUP BY C.CLICODE, C.FULLNAME) Y"));
    q.bind(QStringLiteral("sCoyCode"), QString::number(coyCode));
    q.bind(QStringLiteral("dEndDate"), endDate);
    q.bind(QStringLiteral("dMonth0"), month0);
    q.bind(QStringLiteral("dMonth1"), month1);
    q.bind(QStringLiteral("dMonth2"), month2);
}

// Writes the run's rows straight from the grouped query, in customer code order: a run of a
// large company writes thousands of rows, and one statement spares a round trip for each.
int writeRows(db::Connection& connection, int coyCode, const QDate& endDate, const QString& runKey,
              bool withCustomerCode)
{
    db::Query q(connection);
    q.add(QStringLiteral("INSERT INTO QORDEBT (COYCODE, KEYCODE, LINENO, CLICODE, CLIENTDESC, CURRENT, MTHONE,"));
    q.add(QStringLiteral(" MTHTWO, MTHTHREE, AMOUNTDUE)"));
    q.add(QStringLiteral("SELECT :iCoyCode, :sKeyCode, 0,"));
    q.add(withCustomerCode ? QStringLiteral(" TRIM(A.CLICODE),") : QStringLiteral(" '',"));
    // The width of CLIENTDESC, without trailing blanks, as every write stores text.
    q.add(QStringLiteral(" RTRIM(SUBSTR(TRIM(TRIM(A.CLICODE) || ' ' || COALESCE(A.FULLNAME, '')), 1, 150)),"));
    q.add(QStringLiteral(" A.B0, A.B1, A.B2, A.B3, ROUND(A.B0 + A.B1 + A.B2 + A.B3, 2)"));
    q.add(QStringLiteral("FROM ("));
    addBucketsSelect(q, coyCode, endDate);
    // Whole cents: an invoice paid in parts sums to nothing, not to a trace of rounding.
    q.add(QStringLiteral(") A WHERE ROUND(A.B0 + A.B1 + A.B2 + A.B3, 2) <> 0"));
    q.add(QStringLiteral("ORDER BY A.CLICODE"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sKeyCode"), runKey);
    q.execSql();
    return q.rowsAffected();
}

} // namespace

int monthsBack(const QDate& date, const QDate& endDate)
{
    return (endDate.year() - date.year()) * 12 + (endDate.month() - date.month());
}

QList<AgedDebtor> ageDebtors(db::Connection& connection, int coyCode, const QDate& endDate)
{
    db::Query q(connection);
    addBucketsSelect(q, coyCode, endDate);
    q.add(QStringLiteral("ORDER BY Y.CLICODE"));
    q.open();

    QList<AgedDebtor> result;
    for (; !q.eof(); q.next()) {
        AgedDebtor d;
        d.cliCode = q.value(0).toString().trimmed();
        d.clientDesc = (d.cliCode + QLatin1Char(' ') + q.value(1).toString()).trimmed();
        d.current = db::moneyValue(q.value(2));
        d.mthOne = db::moneyValue(q.value(3));
        d.mthTwo = db::moneyValue(q.value(4));
        d.mthThree = db::moneyValue(q.value(5));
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
