// The depreciation schedule's figures.
#include "ledger/DepreciationSchedule.h"

#include <QHash>

#include "ledger/Depreciation.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"

namespace ledger {

namespace {

// The depreciation rows the choice takes, joined to their assets: the ON clause and the WHERE
// clause with their values in the order they bind.
struct RowFilter {
    QString on;
    QString where;
    QVariantList values;
};

// Puts the year's conditions in the ON clause, not the WHERE: under the LEFT JOIN an asset with no
// row in the chosen year still comes back, while a condition on D in the WHERE would drop it.
RowFilter rowFilter(const ScheduleChoice& choice, const Schedule& schedule)
{
    RowFilter f;
    f.on = QStringLiteral("D.COYCODE = I.COYCODE AND D.SRCHCODE = I.SRCHCODE");
    if (!choice.yearKey.trimmed().isEmpty() && !schedule.yearBegin.isValid()) {
        // A year whose dates do not exist matches no row rather than every row.
        f.on += QStringLiteral(" AND 1 = 0");
    } else if (schedule.yearBegin.isValid()) {
        // The values follow the placeholders, ON before WHERE. For 2015/2016 from 1 April they are
        // 31 March 2016, 1 April 2015, 31 March 2016, then the company: a row begun on 10 November
        // 2015 is taken, one begun on 10 November 2014 is not.
        f.on += QStringLiteral(" AND D.PER_END = ? AND D.PER_BEG >= ? AND D.PER_BEG <= ?");
        f.values << schedule.yearEnd << schedule.yearBegin << schedule.yearEnd;
    }
    f.where = QStringLiteral("I.COYCODE = ?");
    f.values << choice.coy;
    if (!choice.assetCode.trimmed().isEmpty()) {
        f.where += QStringLiteral(" AND I.SRCHCODE = ?");
        f.values << choice.assetCode.trimmed();
    }
    return f;
}

void bindAll(db::Query& q, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bind(i + 1, values[i]);
}

} // namespace

QStringList scheduleYears(db::Connection& connection, int coy)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT DISTINCT DEPYEAR FROM DEPYRS WHERE COYCODE = ? ORDER BY DEPYEAR"));
    q.bind(1, coy);
    q.open();
    QStringList years;
    for (; !q.eof(); q.next()) {
        const QString year = q.asString("DEPYEAR").trimmed();
        // DISTINCT compares the stored text, so a key that differs by padding alone could come
        // twice; after trimming it is listed once.
        if (!year.isEmpty() && !years.contains(year))
            years << year;
    }
    return years;
}

// One filter serves three queries, the lines, the sums per asset and the grand sum, so the totals
// cover the same rows as the lines. A change to the filter has to suit both the LEFT JOIN and the
// inner JOIN.
Schedule depreciationSchedule(db::Connection& connection, const ScheduleChoice& choice)
{
    Schedule schedule;
    schedule.busName = connection.scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {choice.coy})
                           .toString()
                           .trimmed();
    if (!choice.yearKey.trimmed().isEmpty()) {
        // The record supplies the days and months, and the chosen key replaces its current year.
        // As that key is not empty here, today's date does not decide the year.
        YearFields fields = readYearFields(connection, choice.coy).value_or(YearFields{});
        fields.currYear = choice.yearKey.trimmed();
        const FinancialYear year = currentYear(fields, sys::today());
        if (year.valid()) {
            schedule.yearBegin = year.begin;
            schedule.yearEnd = year.end;
        }
    }
    const RowFilter filter = rowFilter(choice, schedule);

    db::Query rows(connection);
    rows.setSql(QStringLiteral("SELECT I.SRCHCODE, I.ITEMDESC, I.PUR_DATE, I.PUR_PRICE, I.DISPOSED, I.DIS_DATE, "
                               "I.DIS_PRICE, I.GLDISPOSAL, D.SRCHCODE AS ROW_CODE, D.PER_BEG, D.PER_END, D.DEP_AMOUNT, "
                               "D.CUR_VALUE AS ROW_VALUE FROM DEPITEM I LEFT JOIN DEPDETAILS D ON ")
                + filter.on + QStringLiteral(" WHERE ") + filter.where
                + QStringLiteral(" ORDER BY I.PUR_DATE, I.SRCHCODE, D.PER_BEG"));
    bindAll(rows, filter.values);
    rows.open();
    for (; !rows.eof(); rows.next()) {
        const QString code = rows.asString("SRCHCODE").trimmed();
        // A new asset starts when the code changes, which relies on the ORDER BY: sorting by code
        // within a purchase date keeps one asset's rows together even when two were bought on the
        // same day.
        if (schedule.assets.empty() || schedule.assets.back().code != code) {
            ScheduleAsset asset;
            asset.code = code;
            asset.description = rows.asString("ITEMDESC").trimmed();
            asset.purchased = rows.asDate("PUR_DATE");
            asset.price = rows.asMoney("PUR_PRICE");
            asset.disposed = rows.asInt("DISPOSED") != 0;
            if (asset.disposed)
                asset.disposedOn = rows.asDate("DIS_DATE");
            asset.salePrice = rows.asMoney("DIS_PRICE");
            asset.gainOrLoss = rows.asMoney("GLDISPOSAL");
            schedule.assets.push_back(std::move(asset));
        }
        // An asset without rows comes once, with no row of its own.
        if (!rows.asString("ROW_CODE").isEmpty())
            schedule.assets.back().lines.push_back(
                {rows.asDate("PER_BEG"), rows.asDate("PER_END"), rows.asMoney("DEP_AMOUNT"), rows.asMoney("ROW_VALUE")});
    }

    // The inner JOIN leaves out assets without rows, so those find no entry in perAsset and take a
    // default sys::Money as their total.
    const QString joined = QStringLiteral(" FROM DEPDETAILS D JOIN DEPITEM I ON ") + filter.on + QStringLiteral(" WHERE ")
                           + filter.where;
    db::Query totals(connection);
    totals.setSql(QStringLiteral("SELECT I.SRCHCODE, SUM(D.DEP_AMOUNT) AS TOTAL") + joined
                  + QStringLiteral(" GROUP BY I.SRCHCODE"));
    bindAll(totals, filter.values);
    totals.open();
    // Keyed by the trimmed code, because asset.code was trimmed too and the lookup below needs the
    // same text.
    QHash<QString, sys::Money> perAsset;
    for (; !totals.eof(); totals.next())
        perAsset.insert(totals.asString("SRCHCODE").trimmed(), totals.asMoney("TOTAL"));
    for (ScheduleAsset& asset : schedule.assets)
        asset.total = perAsset.value(asset.code);

    db::Query grand(connection);
    grand.setSql(QStringLiteral("SELECT SUM(D.DEP_AMOUNT) AS TOTAL") + joined);
    bindAll(grand, filter.values);
    grand.open();
    // A SUM without GROUP BY gives one row even when no line matches, and its TOTAL is then null.
    if (!grand.eof())
        schedule.total = grand.asMoney("TOTAL");
    return schedule;
}

} // namespace ledger
