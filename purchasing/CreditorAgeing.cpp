// The creditor ageing.
#include "purchasing/CreditorAgeing.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "purchasing/ChargeBalance.h"

namespace purchasing {

QList<AgedCreditor> ageCreditors(db::Connection& connection, int coyCode, const QDate& endDate)
{
    // Bucket bounds: the first days of the end month and of the two months before it.
    const QDate month0(endDate.year(), endDate.month(), 1);
    const QDate month1 = month0.addMonths(-1);
    const QDate month2 = month0.addMonths(-2);

    db::Query q(connection);
    q.add(QStringLiteral("SELECT S.SUPPCODE, S.FULLNAME,"));
    q.add(QStringLiteral(" SUM(CASE WHEN X.AGEDATE >= :dMonth0 THEN X.AMT ELSE 0 END) AS B0,"));
    q.add(QStringLiteral(" SUM(CASE WHEN X.AGEDATE >= :dMonth1 AND X.AGEDATE < :dMonth0 THEN X.AMT ELSE 0 END) AS B1,"));
    q.add(QStringLiteral(" SUM(CASE WHEN X.AGEDATE >= :dMonth2 AND X.AGEDATE < :dMonth1 THEN X.AMT ELSE 0 END) AS B2,"));
    q.add(QStringLiteral(" SUM(CASE WHEN X.AGEDATE < :dMonth2 THEN X.AMT ELSE 0 END) AS B3"));
    q.add(QStringLiteral("FROM CBSUPP S JOIN ("));
    q.add(QStringLiteral(" SELECT C.SUPPCODE AS SUPPCODE, C.DUEDATE AS AGEDATE,"));
    q.add(QStringLiteral("  %1 AS AMT").arg(chargeAgedSql(QStringLiteral("C"))));
    q.add(QStringLiteral(" FROM CREDITORS C WHERE C.COYCODE = :sCoyCode AND C.DUEDATE <= :dEndDate"));
    q.add(QStringLiteral(" UNION ALL"));
    // A journal line that a supplier's refund names (its receipt's reference is the line's search
    // code) raises what is owed; any other pays it off. The company's refund references are
    // read once and joined, each at most once, to the lines.
    q.add(QStringLiteral(" SELECT J.SUPPCODE AS SUPPCODE, J.TRANDATE AS AGEDATE,"));
    q.add(QStringLiteral("  CASE WHEN R.REF IS NOT NULL THEN J.AMOUNT ELSE 0 - J.AMOUNT END AS AMT"));
    q.add(QStringLiteral(" FROM CBACTTR J LEFT JOIN (SELECT DISTINCT REF FROM TRANJOU WHERE COYCODE = :sCoyCode"));
    q.add(QStringLiteral("  AND PAYEE = 'S') R ON R.REF = J.SRCHCODE"));
    q.add(QStringLiteral(" WHERE J.COYCODE = :sCoyCode AND J.TRANDATE <= :dEndDate"));
    q.add(QStringLiteral(") X ON X.SUPPCODE = S.SUPPCODE"));
    q.add(QStringLiteral("WHERE S.COYNO = :iCoyCode"));
    q.add(QStringLiteral("GROUP BY S.SUPPCODE, S.FULLNAME"));
    q.add(QStringLiteral("ORDER BY S.SUPPCODE"));
    q.bind(QStringLiteral("sCoyCode"), QString::number(coyCode));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("dEndDate"), endDate);
    q.bind(QStringLiteral("dMonth0"), month0);
    q.bind(QStringLiteral("dMonth1"), month1);
    q.bind(QStringLiteral("dMonth2"), month2);
    q.open();

    QList<AgedCreditor> result;
    for (; !q.eof(); q.next()) {
        AgedCreditor c;
        c.suppCode = q.value(0).toString().trimmed();
        c.description = (c.suppCode + QLatin1Char(' ') + q.value(1).toString()).trimmed();
        c.current = db::moneyValue(q.value(2));
        c.mthOne = db::moneyValue(q.value(3));
        c.mthTwo = db::moneyValue(q.value(4));
        c.mthThree = db::moneyValue(q.value(5));
        c.amountDue = c.current + c.mthOne + c.mthTwo + c.mthThree;
        if (!c.amountDue.isZero())
            result.append(c);
    }
    return result;
}

} // namespace purchasing
