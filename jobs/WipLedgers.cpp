// The rate in force, the billing mark and the ledger totals of the job work-in-progress ledgers.
#include "jobs/WipLedgers.h"

#include <algorithm>
#include <vector>

#include "company/LinkKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/system/Money.h"

namespace jobs {

namespace {

// One dated rates row, cut down to the cost and charge columns that suit the time type asked for.
// The start may be an invalid date.
struct RatePair {
    QDate start;
    double cost = 0;
    double charge = 0;
};

// Table and column names cannot be bound as SQL parameters, so they are pasted into the statement
// text. They come only from the literals in columnsOf, never from user input.
struct LedgerColumns {
    const char* table;
    const char* date;
    const char* billed;
    const char* charge;
    const char* cost;
};

// The values are positional and must follow the field order of LedgerColumns: table, date, billed,
// charge, cost.
LedgerColumns columnsOf(Ledger ledger)
{
    switch (ledger) {
    case Ledger::Labour:
        return {"TSLEDGER", "ENTRYDATE", "BILLED", "CHARAMT", "COSTAMT"};
    case Ledger::Materials:
        return {"MATLEDG", "MATDATE", "MATBILLED", "MATCHARGE", "MATCOST"};
    case Ledger::Plant:
        // Plant leaves the switch for the final return, which also gives every path a result.
        break;
    }
    return {"PLTLEDGER", "ENTRYDATE", "BILLED", "CHARAMT", "COSTAMT"};
}

QString isoDate(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

} // namespace

// Works in whole numbers once the rate is converted. For 7.5 units at 42.50: 7500 thousandths
// times 425000, divided by 100000, gives 31875 cents, or 318.75. The Money made from thousandths
// is only a carrier until it is scaled.
sys::Money amountAtRate(sys::Quantity units, double rate)
{
    // thousandths of a unit times ten-thousandths of a dollar: 100 000 of those make a cent
    const qint64 rateTenThousandths = sys::Percent::fromDouble(rate).tenThousandths();
    return sys::Money::fromCents(units.thousandths()).scaled(rateTenThousandths, 100000);
}

// The divisor is minutes per unit times 100, as ten-thousandths of a dollar are hundredths of a
// cent. For 90 minutes at 60 per unit and 42.50: 90 times 425000, divided by 6000, gives 6375
// cents, or 63.75. minutesPerUnit must not be zero; it is widened before multiplying so the
// product cannot overflow an int.
sys::Money amountForMinutes(qint64 minutes, int minutesPerUnit, double rate)
{
    const qint64 rateTenThousandths = sys::Percent::fromDouble(rate).tenThousandths();
    return sys::Money::fromCents(minutes).scaled(rateTenThousandths, qint64(minutesPerUnit) * 100);
}

// Picks the cost and charge columns from the time type, loads all the employee's rates, finds the
// latest one started by the entry date and prices the units with it. Failures come back in the
// status rather than as a missing result.
LabourCharge rateInForce(db::Connection& connection, int coyCode, const QString& empCode,
                         const QString& timeType, const QDate& entryDate, sys::Quantity units,
                         DecidingAmount deciding)
{
    // Case and outer spaces are ignored, so " ot " is overtime. Anything but OT or DT, an empty
    // type included, uses the normal rates.
    const QString type = timeType.trimmed().toUpper();
    QString costField = QStringLiteral("COSTRATE");
    QString chargeField = QStringLiteral("CHRATE");
    QString noRateMessage = QStringLiteral("Employee does not have a normal time rates entered!");
    if (type == QLatin1String("OT")) {
        costField = QStringLiteral("OTCOST");
        chargeField = QStringLiteral("OTCHARGE");
        noRateMessage = QStringLiteral("Employee does not have an overtime rates entered!");
    } else if (type == QLatin1String("DT")) {
        costField = QStringLiteral("DTCOST");
        chargeField = QStringLiteral("DTCHARGE");
        noRateMessage = QStringLiteral("Employee does not have a double time rates entered.");
    }

    db::Query rates(connection);
    rates.add(QStringLiteral("SELECT * FROM EMPRATES WHERE EMPCOY = :sEmpCoy"));
    rates.bind(QStringLiteral("sEmpCoy"), company::linkKey(empCode.toUpper(), coyCode));
    rates.open();
    std::vector<RatePair> pairs;
    for (rates.first(); !rates.eof(); rates.next())
        pairs.push_back({rates.asDate(QStringLiteral("STARTDATE")), rates.asDouble(costField),
                         rates.asDouble(chargeField)});
    // The query sets no order, and the search below stops at the first later start, so the rows
    // must be sorted. Invalid dates sort first; rows with equal dates keep their fetched order,
    // and the last of them wins.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const RatePair& a, const RatePair& b) { return a.start < b.start; });

    LabourCharge result;
    if (pairs.empty()) {
        result.status = LabourCharge::Status::NoRate;
        result.message = noRateMessage;
        return result;
    }
    const RatePair* inForce = nullptr;
    for (const RatePair& pair : pairs) {
        // A rate applies from its start day onwards. With starts on days 1 and 10, an entry on day
        // 9 takes the first and one on day 10 the second. A row without a valid start never ends
        // the search, so it counts as in force from the beginning.
        if (pair.start.isValid() && pair.start > entryDate)
            break;
        inForce = &pair;
    }
    // Rates exist but all start after the entry. No message is set here, so callers must go by the
    // status.
    if (!inForce) {
        result.status = LabourCharge::Status::BeforeFirstRate;
        return result;
    }
    // A zero cost in the row in force counts as no rate, even if it has a charge; earlier rows are
    // not tried instead.
    if (inForce->cost == 0) {
        result.status = LabourCharge::Status::NoRate;
        result.message = noRateMessage;
        return result;
    }
    result.costRate = inForce->cost;
    result.chargeRate = inForce->charge;
    result.costAmount = amountAtRate(units, inForce->cost);
    result.chargeAmount = amountAtRate(units, inForce->charge);
    // The choice affects only the status. With positive units, a cost rate of 30 and a charge rate
    // of 0, deciding by charge gives NotPositive and by cost Accepted; rates and amounts are
    // filled in either way.
    const sys::Money decidingAmount = deciding == DecidingAmount::Charge ? result.chargeAmount
                                                                         : result.costAmount;
    result.status = decidingAmount.isPositive() ? LabourCharge::Status::Accepted
                                                : LabourCharge::Status::NotPositive;
    return result;
}

// Totals the unbilled rows up to and including billTo, then flags them, within one transaction.
// Repeating the call with no new rows finds nothing left and returns zero rows.
BillingSums markBilled(db::Connection& connection, Ledger ledger, const QString& lnkCliJob,
                       const QDate& billTo)
{
    const LedgerColumns c = columnsOf(ledger);
    // A NULL flag counts as unbilled, while a row with a NULL date never matches. The update below
    // repeats this condition and must stay in step, or the sums would cover other rows than those
    // marked.
    const QString rowsToBill = QStringLiteral(" FROM %1 WHERE LNKCLIJOB = :sLink AND %2 <= :dBillTo"
                                              " AND COALESCE(%3, 0) = 0")
                                   .arg(QLatin1String(c.table), QLatin1String(c.date),
                                        QLatin1String(c.billed));
    db::Transaction transaction(connection);
    // The sums have to be read before the update, since afterwards the marked rows no longer
    // match.
    db::Query sums(connection);
    sums.setSql(QStringLiteral("SELECT COUNT(*) AS N, SUM(%1) AS CHARGE, SUM(%2) AS COST")
                    .arg(QLatin1String(c.charge), QLatin1String(c.cost))
                + rowsToBill);
    sums.bind(QStringLiteral("sLink"), lnkCliJob.trimmed());
    sums.bind(QStringLiteral("dBillTo"), isoDate(billTo));
    sums.open();
    BillingSums result;
    // An aggregate without GROUP BY yields one row even when nothing matches, so N can be read
    // without an eof check.
    result.rows = int(sums.asInt(QStringLiteral("N")));
    result.charge = sums.asMoney(QStringLiteral("CHARGE"));
    result.cost = sums.asMoney(QStringLiteral("COST"));
    sums.close();

    db::Query mark(connection);
    // The placeholders are numbered differently from those above: here %2 is the billed flag and
    // %3 the date.
    mark.setSql(QStringLiteral("UPDATE %1 SET %2 = 1 WHERE LNKCLIJOB = :sLink AND %3 <= :dBillTo"
                               " AND COALESCE(%2, 0) = 0")
                    .arg(QLatin1String(c.table), QLatin1String(c.billed), QLatin1String(c.date)));
    mark.bind(QStringLiteral("sLink"), lnkCliJob.trimmed());
    mark.bind(QStringLiteral("dBillTo"), isoDate(billTo));
    mark.execSql();
    transaction.commit();
    return result;
}

JobLedgerTotals jobLedgerTotals(db::Connection& connection, const QString& lnkCliJob)
{
    const auto totalOf = [&](Ledger ledger) {
        const LedgerColumns c = columnsOf(ledger);
        db::Query q(connection);
        // One pass splits the charges, with no date limit. Rows of 100 flagged 1, 40 flagged 0 and
        // 25 flagged NULL give 100 billed and 65 unbilled, because a NULL flag falls to ELSE in
        // both sums.
        q.setSql(QStringLiteral("SELECT SUM(CASE WHEN %1 = 1 THEN %2 ELSE 0 END) AS BILLEDSUM,"
                                " SUM(CASE WHEN %1 = 1 THEN 0 ELSE %2 END) AS UNBILLEDSUM"
                                " FROM %3 WHERE LNKCLIJOB = :sLink")
                     .arg(QLatin1String(c.billed), QLatin1String(c.charge), QLatin1String(c.table)));
        q.bind(QStringLiteral("sLink"), lnkCliJob.trimmed());
        q.open();
        return LedgerTotal{q.asMoney(QStringLiteral("BILLEDSUM")), q.asMoney(QStringLiteral("UNBILLEDSUM"))};
    };
    JobLedgerTotals totals;
    totals.labour = totalOf(Ledger::Labour);
    totals.materials = totalOf(Ledger::Materials);
    totals.plant = totalOf(Ledger::Plant);
    return totals;
}

} // namespace jobs
