// Fixed-asset depreciation: year dates, the months rule, a year's charge, gains on sale and the
// yearly run.
#include "ledger/Depreciation.h"

#include <vector>

#include <QVariantMap>

#include "company/JournalLines.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/RowWriter.h"

namespace ledger {

namespace {

constexpr qint64 kWhole = 1000000;  // 100 percent in ten-thousandths

// Zero counts as not filled in, which works because no day or month is numbered 0.
int orDefault(int value, int fallback)
{
    return value == 0 ? fallback : value;
}

} // namespace

// Returns the text to show, or an empty string when the day is acceptable. The month is tested
// first because lastDayOfMonth needs one from 1 to 12.
QString yearDayFault(int day, int month)
{
    if (month < 1 || month > 12)
        return QStringLiteral("The month must be from 1 to 12.");
    if (day < 1 || day > lastDayOfMonth(month))
        return QStringLiteral("Month %1 has no day %2.").arg(month).arg(day);
    return {};
}

// February has 28 days here, so a stored day exists in every year and next() can't turn 29
// February into an invalid date. 2001 is just a year that isn't a leap year, used to look up the
// other months.
int lastDayOfMonth(int month)
{
    if (month == 2)
        return 28;
    return QDate(2001, month, 1).daysInMonth();
}

// Gives text such as 2023/2024. The same form is stored in CURR_YEAR and DEPYEAR and compared as
// text, so a change here would stop existing rows from matching.
QString FinancialYear::key() const
{
    return QStringLiteral("%1/%2").arg(y1).arg(y2);
}

// Rebuilds each date from its year number, keeping day and month: 1 April 2023 to 31 March 2024
// becomes 1 April 2024 to 31 March 2025. A date that was invalid stays invalid.
FinancialYear FinancialYear::next() const
{
    FinancialYear n{y1 + 1, y2 + 1, {}, {}};
    if (begin.isValid())
        n.begin = QDate(n.y1, begin.month(), begin.day());
    if (end.isValid())
        n.end = QDate(n.y2, end.month(), end.day());
    return n;
}

// Each missing part is replaced on its own, giving 1 April to 31 March when nothing is filled in.
// With only the begin day set to 6, the year begins on 6 April.
FinancialYear yearOf(const YearFields& fields, int y1, int y2)
{
    FinancialYear year{y1, y2, {}, {}};
    year.begin = QDate(y1, orDefault(fields.begMonth, 4), orDefault(fields.begDay, 1));
    year.end = QDate(y2, orDefault(fields.endMonth, 3), orDefault(fields.endDay, 31));
    return year;
}

// A blank year falls back to the calendar year of today and the one after it. Otherwise the
// numbers on each side of the slash are used. Text without a slash, such as 2023, gives 0 as the
// second year; QDate has no year 0, so the end date is invalid and callers that test valid() stop.
FinancialYear currentYear(const YearFields& fields, QDate today)
{
    const QString text = fields.currYear.trimmed();
    if (text.isEmpty())
        return yearOf(fields, today.year(), today.year() + 1);
    const qsizetype slash = text.indexOf(u'/');
    const int y1 = text.left(slash < 0 ? text.size() : slash).trimmed().toInt();
    const int y2 = slash < 0 ? 0 : text.mid(slash + 1).trimmed().toInt();
    return yearOf(fields, y1, y2);
}

// Returns nullopt when the company has no control row, which callers must tell apart from a row
// whose fields are blank.
std::optional<YearFields> readYearFields(db::Connection& connection, int coy)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT FINYRBEG_D, FINYRBEG_M, FINYREND_D, FINYREND_M, CURR_YEAR "
                            "FROM CBDEPCNTR WHERE COYCODE = ?"));
    q.bind(1, coy);
    q.open();
    if (q.eof())
        return std::nullopt;
    return YearFields{int(q.asInt("FINYRBEG_D")), int(q.asInt("FINYRBEG_M")), int(q.asInt("FINYREND_D")),
                      int(q.asInt("FINYREND_M")), q.asString("CURR_YEAR")};
}

void saveDepreciationControl(db::Connection& connection, int coy, const DepreciationControl& control)
{
    QVariantMap values = {{QStringLiteral("DEPCODE"), control.depCode},
                          {QStringLiteral("DEPLINK"), control.depLink},
                          {QStringLiteral("LINKCODE"), control.linkCode},
                          {QStringLiteral("DEPDESC"), control.description},
                          {QStringLiteral("CAPCODE1"), control.purchaseAccount},
                          {QStringLiteral("CAPCODE2"), control.saleAccount},
                          {QStringLiteral("FINYRBEG_D"), control.year.begDay},
                          {QStringLiteral("FINYRBEG_M"), control.year.begMonth},
                          {QStringLiteral("FINYREND_D"), control.year.endDay},
                          {QStringLiteral("FINYREND_M"), control.year.endMonth},
                          {QStringLiteral("CURR_YEAR"), control.year.currYear}};
    db::Transaction transaction(connection);
    // Updates first and inserts only when no row matched. COYCODE joins the values just for the
    // insert, since the update already has it in its condition.
    if (connection.update(QStringLiteral("CBDEPCNTR"), values, QStringLiteral("COYCODE = ?"), {coy}) == 0) {
        values.insert(QStringLiteral("COYCODE"), coy);
        connection.insert(QStringLiteral("CBDEPCNTR"), values);
    }
    transaction.commit();
}

// Returns the months to charge in the year of purchase, or 0 when no part-year applies, which
// depreciate() reads as a full year. An asset bought on the first day of the year also gets 0, and
// so the full charge.
int monthsCharged(QDate purchased, bool neverDepreciated, QDate begin, QDate end)
{
    if (!neverDepreciated || !purchased.isValid() || purchased <= begin || purchased >= end)
        return 0;
    // The month of purchase counts whole, whatever the day. For a year ending in March, a February
    // purchase gives 3 - 2 + 1 = 2. October gives 3 - 10 + 1 = -6, and adding 12 makes it 6,
    // October to March.
    int months = end.month() - purchased.month() + 1;
    if (purchased.month() > end.month())
        months += 12;
    return months;
}

// Method DV charges on the current value, and every other method text charges on the purchase
// price. Only the share that isn't domestic is charged. For a price and value of 1200.00, rate 20
// percent, domestic 25 percent and 6 months: 1200 x 0.20 x 0.75 x 6 / 12 = 90.00, leaving 1110.00.
YearCharge depreciate(const AssetTerms& asset, int months)
{
    const sys::Money base = asset.method == QLatin1String("DV") ? asset.value : asset.price;
    const qint64 share = kWhole - asset.domestic.tenThousandths();
    const qint64 charged = months == 0 ? 12 : months;
    YearCharge charge;
    // All factors are multiplied before one single division, so there is no rounding in between.
    // At 100 percent each and 12 months the product is 12,000,000,000,000, well inside 64 bits.
    charge.depreciation =
        base.scaled(asset.rate.tenThousandths() * share * charged, kWhole * kWhole * 12);
    // An asset can't lose more than it has left. With 50.00 remaining and a computed charge of
    // 90.00, the charge becomes 50.00 and the value zero, so the total of the charges agrees with
    // the fall in value.
    if (asset.value > charge.depreciation) {
        charge.newValue = asset.value - charge.depreciation;
    } else {
        charge.depreciation = asset.value;
        charge.newValue = {};
    }
    if (charge.newValue.isNegative())
        charge.newValue = {};
    return charge;
}

// A negative result is a loss. A sale amount of zero or less counts as nothing received, so an
// asset worth 300.00 then gives -300.00. Sold for 500.00 with 25 percent domestic use, the gain of
// 200.00 is cut to 150.00.
sys::Money disposalGain(sys::Money sale, sys::Money value, sys::Percent domestic)
{
    const sys::Money gain = (sale.isPositive() ? sale : sys::Money()) - value;
    if (domestic.isZero())
        return gain;
    return gain.scaled(kWhole - domestic.tenThousandths(), kWhole);
}

// Adds to the year's total, creating its row the first time. The total is read and then written
// back, so the caller's transaction should surround the call, as it does in runYearOnce.
void addToYearTotal(db::Connection& connection, int coy, const QString& yearKey, sys::Money amount)
{
    const QVariant total = connection.scalar(
        QStringLiteral("SELECT TOTDEP FROM DEPYRS WHERE COYCODE = ? AND DEPYEAR = ?"), {coy, yearKey});
    if (!total.isValid()) {
        connection.insert(QStringLiteral("DEPYRS"), {{QStringLiteral("COYCODE"), coy},
                                                     {QStringLiteral("DEPYEAR"), yearKey},
                                                     {QStringLiteral("TOTDEP"), QVariant::fromValue(amount)}});
        return;
    }
    const sys::Money sum = db::moneyValue(total, QStringLiteral("TOTDEP")) + amount;
    connection.update(QStringLiteral("DEPYRS"), {{QStringLiteral("TOTDEP"), QVariant::fromValue(sum)}},
                      QStringLiteral("COYCODE = ? AND DEPYEAR = ?"), {coy, yearKey});
}

// Looks only at assets bought within the year, first and last day included. A missing rate and a
// zero rate count alike, since the yearly run passes over both. An invalid year gives false
// without asking the database.
bool assetsWithoutRate(db::Connection& connection, int coy, const FinancialYear& year)
{
    if (!year.valid())
        return false;
    return connection
               .scalar(QStringLiteral("SELECT COUNT(*) FROM DEPITEM WHERE COYCODE = ? AND PUR_DATE >= ? "
                                      "AND PUR_DATE <= ? AND (DEP_RATE IS NULL OR DEP_RATE = 0)"),
                       {coy, year.begin, year.end})
               .toInt()
        > 0;
}

// Copies the year's purchases from the cash journal into the asset register and returns how many
// were added. Zero means there was nothing new, while nullopt means the year's dates were invalid
// and nothing was read.
std::optional<int> loadCapitalPurchases(db::Connection& connection, int coy, const QString& depCode,
                                        const FinancialYear& year, sys::Percent gstRate)
{
    if (!year.valid())
        return std::nullopt;
    db::Transaction transaction(connection);
    struct Line {
        QString key, link, account, description;
        QDate date;
        sys::Money price;
    };
    // The lines are gathered first so that the journal query is gone before the register is
    // queried and written on the same connection.
    std::vector<Line> lines;
    {
        db::Query q(connection);
        // The purchase account's lines in either form of its full code.
        q.setSql(QStringLiteral("SELECT * FROM CBACTTR WHERE COYCODE = ? AND FULLCODE IN (?, ?) AND TRANDATE >= ? "
                                "AND TRANDATE <= ? ORDER BY %1")
                     .arg(db::identity()));
        const QVariantList codes = company::storedFullCodes(coy, depCode);
        q.bind(1, QString::number(coy));
        q.bind(2, codes.at(0));
        q.bind(3, codes.at(1));
        q.bind(4, year.begin);
        q.bind(5, year.end);
        q.open();
        for (; !q.eof(); q.next()) {
            // A purchase that carried no GST (a private seller, an exempt supply) costs its
            // whole amount; one that carried GST costs its amount less the GST inside it.
            const sys::Money amount = q.asMoney("AMOUNT");
            const bool carriedGst = !q.asMoney("GSTAMT").isZero();
            // At a GST rate of 15 percent, an amount of 115.00 that carried GST contains 15.00 of
            // it, so the asset is entered at 100.00.
            lines.push_back({q.asString("SRCHCODE"), q.asString("LINKCODE"), q.asString("ACCTCODE"),
                             q.asString("DESC"), q.asDate("TRANDATE"),
                             carriedGst ? amount - amount.gstContent(gstRate) : amount});
        }
    }
    int loaded = 0;
    for (const Line& line : lines) {
        // An asset already in the register is left as it is, so the load can be repeated without
        // doubling assets or undoing edits. Rows added earlier in this loop are found too, so of
        // two lines with one key only the first is entered.
        if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM DEPITEM WHERE COYCODE = ? AND SRCHCODE = ?"),
                              {coy, line.key})
                .toInt()
            > 0)
            continue;
        // Value and price start out equal, which is how the yearly run recognises an asset not yet
        // depreciated. No rate or method is written here; until a rate is entered the run skips
        // the asset, and assetsWithoutRate can report it.
        connection.insert(QStringLiteral("DEPITEM"), {{QStringLiteral("COYCODE"), coy},
                                                      {QStringLiteral("SRCHCODE"), line.key},
                                                      {QStringLiteral("LINKCODE"), line.link},
                                                      {QStringLiteral("DEPCODE"), line.account},
                                                      {QStringLiteral("PUR_DATE"), line.date},
                                                      {QStringLiteral("ITEMDESC"), line.description},
                                                      {QStringLiteral("PUR_PRICE"), QVariant::fromValue(line.price)},
                                                      {QStringLiteral("CUR_VALUE"), QVariant::fromValue(line.price)},
                                                      {QStringLiteral("DISPOSED"), 0},
                                                      {QStringLiteral("DOM_PER"), 0},
                                                      {QStringLiteral("POOLED"), 0}});
        ++loaded;
    }
    transaction.commit();
    return loaded;
}

namespace {

// Does the whole run in one transaction: claim the year, read the assets, write each charge, add
// the total. Every return before the commit leaves result.completed unset, and that is how the
// caller knows that nothing was done.
RunResult runYearOnce(db::Connection& connection, int coy, const QString& yearKey, QDate today,
                      const RunProgress& progress, EarlyRun early)
{
    RunResult result;
    db::Transaction transaction(connection);
    const std::optional<YearFields> fields = readYearFields(connection, coy);
    if (!fields)
        return result;
    const FinancialYear year = currentYear(*fields, today);
    // The year confirmed by the user must still be the current one. If 2023/2024 was confirmed but
    // the record has moved on to 2024/2025, the run ends here.
    if (!year.valid() || year.key() != yearKey.trimmed())
        return result;
    if (early == EarlyRun::Refused && yearNotEnded(year, today)) {
        result.yearNotEnded = true;
        return result;
    }

    // Advancing the year first holds the record: a second workstation confirming the same year
    // waits here and then finds it already run.
    const QString nextYear = year.next().key();
    const bool stored = !fields->currYear.trimmed().isEmpty();
    // The condition repeats the year exactly as it was read, untrimmed, so the update matches only
    // if nobody has changed it since. A blank year needs its own condition because NULL never
    // equals anything in SQL.
    const int claimed = connection.update(
        QStringLiteral("CBDEPCNTR"), {{QStringLiteral("CURR_YEAR"), nextYear}},
        stored ? QStringLiteral("COYCODE = ? AND CURR_YEAR = ?")
               : QStringLiteral("COYCODE = ? AND (CURR_YEAR IS NULL OR CURR_YEAR = '')"),
        stored ? QVariantList{coy, fields->currYear} : QVariantList{coy});
    if (claimed != 1)
        return result;

    struct Asset {
        QString key;
        QDate purchased;
        AssetTerms terms;
    };
    std::vector<Asset> assets;
    {
        db::Query q(connection);
        q.setSql(QStringLiteral("SELECT SRCHCODE, PUR_DATE, PUR_PRICE, CUR_VALUE, DEP_RATE, DEPMETHOD, DOM_PER "
                                "FROM DEPITEM WHERE COYCODE = ? AND (POOLED IS NULL OR POOLED = 0) "
                                "AND (DISPOSED IS NULL OR DISPOSED = 0) ORDER BY SRCHCODE"));
        q.bind(1, coy);
        q.readOnce();
        q.open();
        for (; !q.eof(); q.next()) {
            Asset a{q.asString("SRCHCODE"), q.asDate("PUR_DATE"),
                    {q.asString("DEPMETHOD").trimmed(), q.asMoney("PUR_PRICE"), q.asMoney("CUR_VALUE"),
                     q.asPercent("DEP_RATE"), q.asPercent("DOM_PER")}};
            // Fully written-down assets and those without a rate get no detail row, and they
            // aren't counted in result.assets.
            if (a.terms.value.isZero() || a.terms.rate.isZero())
                continue;
            assets.push_back(std::move(a));
        }
    }
    // With nothing to depreciate the run leaves without committing, so the advance of the year
    // made above isn't kept.
    if (assets.empty())
        return result;

    // A register of thousands of assets: each row goes through statements made once for the run.
    db::RowInserter details(connection, QStringLiteral("DEPDETAILS"),
                            {QStringLiteral("COYCODE"), QStringLiteral("SRCHCODE"), QStringLiteral("PER_BEG"),
                             QStringLiteral("PER_END"), QStringLiteral("DEP_AMOUNT"), QStringLiteral("CUR_VALUE")});
    db::RowUpdater lower(connection, QStringLiteral("DEPITEM"), {QStringLiteral("CUR_VALUE")},
                         QStringLiteral("COYCODE = ? AND SRCHCODE = ?"));
    const QVariant company = coy;
    const QVariant begin = year.begin;
    const QVariant end = year.end;
    sys::Money total;
    for (const Asset& a : assets) {
        // Equal price and value mark an asset as never depreciated, and only such an asset can get
        // a part-year. Any other gets 0 months, which is charged as twelve.
        const int months = monthsCharged(a.purchased, a.terms.price == a.terms.value, year.begin, year.end);
        const YearCharge charge = depreciate(a.terms, months);
        const QVariant key = a.key;
        const QVariant value = QVariant::fromValue(charge.newValue);
        // The detail row holds the value after the charge, the same figure that the next statement
        // stores in the asset.
        details.insert({company, key, begin, end, QVariant::fromValue(charge.depreciation), value});
        lower.update({value}, {company, key});
        total += charge.depreciation;
        // The position is worked out from the element's address and starts at 1, so the loop
        // variable must stay a reference into the vector. The callback is optional, and it runs
        // while the transaction is still open.
        if (progress)
            progress(int(&a - assets.data()) + 1, int(assets.size()));
    }
    // The total belongs to the year just charged, not to nextYear, although the control row
    // already shows the new year.
    addToYearTotal(connection, coy, year.key(), total);
    transaction.commit();
    result.completed = true;
    result.assets = int(assets.size());
    result.nextYear = nextYear;
    return result;
}

} // namespace

// The last day still belongs to the year: for an end of 31 March 2024 the answer is true on that
// day and false from 1 April. An invalid year gives false, so callers must test validity
// themselves.
bool yearNotEnded(const FinancialYear& year, QDate today)
{
    return year.valid() && today <= year.end;
}

// Turns a database error into an empty result, so the caller sees a run that wasn't completed and
// gets no error text. The transaction lives in runYearOnce and is already gone when the error is
// caught here. Errors of other types pass through.
RunResult runYear(db::Connection& connection, int coy, const QString& yearKey, QDate today,
                  const RunProgress& progress, EarlyRun early)
{
    try {
        return runYearOnce(connection, coy, yearKey, today, progress, early);
    } catch (const db::Error&) {
        return {};
    }
}

} // namespace ledger
