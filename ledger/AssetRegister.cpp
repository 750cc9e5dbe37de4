// The asset register: sale lines, edits, deletes and assets of earlier years.
#include "ledger/AssetRegister.h"

#include <QVariantMap>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace ledger {

// Reads and changes the asset register, where DEPITEM holds the assets and DEPDETAILS their
// depreciation rows, tied together by company and SRCHCODE. saleLine() gives a sale's date and its
// AMOUNT less GSTAMT (115.00 and 15.00 give 100.00), or nothing when the key is unknown.
// addEarlierAsset() enters an asset bought before the current financial year: it inserts the
// asset, then charges each year that earlierYears() lists and carries the value forward. Adding
// and deleting each run in one transaction, so an asset and its depreciation rows are stored or
// removed together.
std::optional<SaleLine> saleLine(db::Connection& connection, int coy, const QString& key)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT AMOUNT, GSTAMT, TRANDATE FROM CBACTTR WHERE COYCODE = ? AND SRCHCODE = ?"));
    q.bind(1, QString::number(coy));
    q.bind(2, key);
    q.open();
    if (q.eof())
        return std::nullopt;
    return SaleLine{q.asMoney("AMOUNT") - q.asMoney("GSTAMT"), q.asDate("TRANDATE")};
}

// Collects the changed columns in a map, and a column left out of it keeps its stored value:
// without a matCode MATCODE is untouched, and with Disposal::Keep so are the disposal columns. An
// update that does not hit exactly one row throws db::ErrorKind::Missing, as when another
// workstation has deleted the asset in the meantime.
void saveAsset(db::Connection& connection, int coy, const QString& key, const AssetEdit& edit)
{
    QVariantMap values{{QStringLiteral("ITEMDESC"), edit.description},
                       {QStringLiteral("DEPMETHOD"), edit.method},
                       {QStringLiteral("DEP_RATE"), edit.rate.toDouble()},
                       {QStringLiteral("CUR_VALUE"), QVariant::fromValue(edit.value)},
                       {QStringLiteral("DOM_PER"), edit.domestic.toDouble()}};
    if (edit.matCode)
        values.insert(QStringLiteral("MATCODE"), *edit.matCode);
    switch (edit.disposal) {
    case AssetEdit::Disposal::Keep:
        break;
    case AssetEdit::Disposal::Sold:
        values.insert(QStringLiteral("DISPOSED"), 1);
        values.insert(QStringLiteral("DIS_PRICE"), QVariant::fromValue(edit.salePrice));
        values.insert(QStringLiteral("DIS_DATE"), edit.saleDate);
        values.insert(QStringLiteral("GLDISPOSAL"), QVariant::fromValue(edit.gain));
        break;
    case AssetEdit::Disposal::Returned:
        values.insert(QStringLiteral("DISPOSED"), 0);
        values.insert(QStringLiteral("DIS_PRICE"), 0.0);
        values.insert(QStringLiteral("GLDISPOSAL"), 0.0);
        break;
    }
    if (connection.update(QStringLiteral("DEPITEM"), values, QStringLiteral("COYCODE = ? AND SRCHCODE = ?"),
                          {coy, key})
        != 1)
        throw db::Error(QStringLiteral("The asset is no longer in the register."), db::ErrorKind::Missing);
}

// The cursor of `items` must stand on the asset to delete. Its key, company and record id are read
// before anything is removed, because the delete needs the first two and the way back after a
// failure needs the id. `items` has to work on the same connection, or its delete would fall
// outside the transaction.
void deleteAsset(db::Connection& connection, db::Table& items)
{
    const QString key = items.asString(QStringLiteral("SRCHCODE"));
    const qint64 coy = items.asInt(QStringLiteral("COYCODE"));
    const qint64 id = items.recordId();
    try {
        // Declared inside the try block, so an error destroys it without a commit, and the
        // rollback is done before the handler reads the table again.
        db::Transaction transaction(connection);
        connection.exec(QStringLiteral("DELETE FROM DEPDETAILS WHERE COYCODE = ? AND SRCHCODE = ?"), {coy, key});
        items.deleteRow();
        transaction.commit();
    } catch (const db::Error&) {
        // The rows are back: so is the cursor.
        items.refresh();
        // If the row cannot be found again, the cursor goes to the first row; the caller gets the
        // error in either case.
        if (!items.findRecordId(id))
            items.first();
        throw;
    }
}

// Lists the financial years from the one of the purchase up to, but not including, the current
// one, oldest first. The list is empty when the purchase date is not valid or not before the
// current year, or when one of the years cannot be built.
QList<EarlierYear> earlierYears(const YearFields& fields, const FinancialYear& current, QDate purchased)
{
    if (!current.valid() || !purchased.isValid() || purchased >= current.begin)
        return {};
    // The financial year the purchase falls in: it began this calendar year when the purchase
    // is on or after the first day of the year, otherwise the calendar year before.
    const int span = current.y2 - current.y1;
    int y1 = purchased.year();
    const FinancialYear same = yearOf(fields, y1, y1 + span);
    if (!same.valid())
        return {};
    // With years that begin on 1 April, a purchase on 10 February 2015 lies before 1 April 2015,
    // so its year is the one that began in 2014.
    if (purchased < same.begin)
        --y1;
    QList<EarlierYear> years;
    for (; y1 < current.y1; ++y1) {
        const FinancialYear year = yearOf(fields, y1, y1 + span);
        // One year that cannot be built drops the whole list, as a gap would carry a wrong value
        // into the years after it.
        if (!year.valid())
            return {};
        EarlierYear period{year.begin, year.end, 0, year.key()};
        if (years.isEmpty()) {
            // The first year counts whole months from the purchase month to the year end; a
            // purchase in the first month makes a whole year.
            period.begin = purchased;
            // For a year ending in March, a February purchase gives 3 - 2 + 1 = 2 months. A June
            // purchase gives 3 - 6 + 1 = -2, and the 12 added below makes it 10, June to March.
            period.months = year.end.month() - purchased.month() + 1;
            if (purchased.month() > year.end.month())
                period.months += 12;
            // 0 stands for a whole year, as it does for the later years in the list. An April
            // purchase in a year ending in March comes to 0 + 12 = 12 and is stored as 0.
            if (period.months == 12)
                period.months = 0;
        }
        years.append(period);
    }
    return years;
}

// Company 1, code "A5" and cheque number "1042" give "1-A5-1042-1". Both texts are trimmed, so
// stray spaces do not make a second key for the same asset.
QString earlierAssetKey(int coy, const QString& capCode, const QString& chequeNo)
{
    return QStringLiteral("%1-%2-%3-1").arg(coy).arg(capCode.trimmed(), chequeNo.trimmed());
}

// Reports the outcome as a result value, the first failed check deciding which. Every return
// before commit() leaves the database as it was, because the transaction ends without being
// committed.
EarlierAssetResult addEarlierAsset(db::Connection& connection, int coy, const EarlierAsset& asset, QDate today)
{
    using Result = EarlierAssetResult;
    const QString number = asset.chequeNo.trimmed();
    if (number.isEmpty())
        return Result::NoChequeNumber;
    try {
        // Read, check and write in one transaction: two workstations entering the same number
        // at once cannot both save it.
        db::Transaction transaction(connection);
        const std::optional<YearFields> fields = readYearFields(connection, coy);
        if (!fields)
            return Result::InsertFailed;
        const QString capCode =
            connection.scalar(QStringLiteral("SELECT CAPCODE1 FROM CBDEPCNTR WHERE COYCODE = ?"), {coy}).toString();
        const QString key = earlierAssetKey(coy, capCode, number);
        if (connection
                .scalar(QStringLiteral("SELECT COUNT(*) FROM DEPITEM WHERE COYCODE = ? AND SRCHCODE = ?"), {coy, key})
                .toInt()
            > 0)
            return Result::KeyInUse;
        const FinancialYear current = currentYear(*fields, today);
        if (!current.valid())
            return Result::ScheduleFailed;
        if (!asset.purchased.isValid() || asset.purchased >= current.begin)
            return Result::NotBeforeYear;
        if (!asset.price.isPositive())
            return Result::NoPrice;
        if (asset.rate.isZero())
            return Result::NoRate;

        // A handler of its own tells a refused asset row (InsertFailed) from a failure in the
        // years that follow (ScheduleFailed).
        try {
            connection.insert(QStringLiteral("DEPITEM"), {{QStringLiteral("COYCODE"), coy},
                                                          {QStringLiteral("SRCHCODE"), key},
                                                          {QStringLiteral("DEPCODE"), capCode.trimmed()},
                                                          {QStringLiteral("PUR_DATE"), asset.purchased},
                                                          {QStringLiteral("PUR_PRICE"), QVariant::fromValue(asset.price)},
                                                          {QStringLiteral("CUR_VALUE"), QVariant::fromValue(asset.price)},
                                                          {QStringLiteral("ITEMDESC"), asset.description},
                                                          {QStringLiteral("DISPOSED"), 0},
                                                          {QStringLiteral("DOM_PER"), asset.domestic.toDouble()},
                                                          {QStringLiteral("DEPMETHOD"), asset.method},
                                                          {QStringLiteral("DEP_RATE"), asset.rate.toDouble()},
                                                          {QStringLiteral("MATCODE"), asset.matCode.trimmed()},
                                                          {QStringLiteral("POOLED"), 0}});
        } catch (const db::Error&) {
            return Result::InsertFailed;
        }

        // The price is given twice: once as the purchase price and once as the starting value,
        // which the loop then lowers year by year.
        AssetTerms terms{asset.method, asset.price, asset.price, asset.rate, asset.domestic};
        for (const EarlierYear& year : earlierYears(*fields, current, asset.purchased)) {
            // Works on the value the year before left behind, which is why the years have to come
            // oldest first. For the first year the months count from the purchase.
            const YearCharge charge = depreciate(terms, year.months);
            connection.insert(QStringLiteral("DEPDETAILS"),
                              {{QStringLiteral("COYCODE"), coy},
                               {QStringLiteral("SRCHCODE"), key},
                               {QStringLiteral("PER_BEG"), year.begin},
                               {QStringLiteral("PER_END"), year.end},
                               {QStringLiteral("DEP_AMOUNT"), QVariant::fromValue(charge.depreciation)},
                               {QStringLiteral("CUR_VALUE"), QVariant::fromValue(charge.newValue)}});
            // Adds the charge to the year's total in the same transaction as the row above, so
            // that total and rows cannot drift apart.
            addToYearTotal(connection, coy, year.key, charge.depreciation);
            terms.value = charge.newValue;
        }
        // The asset was inserted with its purchase price as current value; now that the years are
        // charged, it gets the closing value of the last one.
        connection.update(QStringLiteral("DEPITEM"), {{QStringLiteral("CUR_VALUE"), QVariant::fromValue(terms.value)}},
                          QStringLiteral("COYCODE = ? AND SRCHCODE = ?"), {coy, key});
        transaction.commit();
        return Result::Saved;
    } catch (const db::Error&) {
        // Database errors from the reads, the year rows and the commit all end here; the asset row
        // inserted before them is rolled back too.
        return Result::ScheduleFailed;
    }
}

} // namespace ledger
