// Numbering, totals, line writes, ledger posting, supplier orders and copies of job estimates.
#include "quotes/JobEstimates.h"

#include "company/LinkKeys.h"
#include "jobs/QuickEntryPosting.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Money.h"
#include "purchasing/StockOrderRows.h"
#include "stock/StockItems.h"
#include "stock/StockOrderValue.h"
#include "stock/StockQuantities.h"
#include "stock/StockSettings.h"

namespace quotes {

namespace {

// The four tables of an estimate: one header row in ZRQUOTES and any number of line rows in the
// other three. The lines are tied to their header by COYCODE and QUOTENO alone, and the header
// stores no running total, so the functions below keep the tables in step by writing them inside
// one transaction and add up the amounts from the lines when asked.
const QString kHeaders = QStringLiteral("ZRQUOTES");
const QString kLabour = QStringLiteral("TSQUOTE");
const QString kMaterials = QStringLiteral("MATQUOTE");
const QString kPlant = QStringLiteral("PLTQOTE");

// Row identities belong to one table, so a line is found only by its kind and identity together.
QString tableOf(LineKind kind)
{
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // here when a kind is added. Plant leaves by break and shares the final return, which gives
    // the function a result on every path.
    switch (kind) {
    case LineKind::Labour:
        return kLabour;
    case LineKind::Materials:
        return kMaterials;
    case LineKind::Plant:
        break;
    }
    return kPlant;
}

// Inserts a row (recordId 0) or rewrites row `recordId` of `table` of the owner's estimate;
// returns the row's identity. The estimate is checked in the same transaction: a line of an
// estimate deleted elsewhere would otherwise turn up in the next estimate given its number.
qint64 writeLine(db::Connection& connection, const LineOwner& owner, const QString& table, const QVariantMap& values,
                 qint64 recordId)
{
    // Both throws below leave before commit(), so neither a missing header nor a missing line gets
    // as far as committing.
    db::Transaction transaction(connection);
    // Touching the header holds it until the line is in: a delete elsewhere waits for this
    // write, or this write finds the header gone.
    connection.exec(QStringLiteral("UPDATE ZRQUOTES SET COYCODE = COYCODE WHERE COYCODE = ? AND QUOTENO = ?"),
                    {owner.coyCode, owner.quoteNo});
    // changes() speaks of the statement just run, so nothing may come between the UPDATE and this
    // test. The UPDATE sets COYCODE to itself: its use is the lock and the row count, not a change
    // of data.
    if (connection.changes() == 0)
        throw db::Error(kEstimateGone, db::ErrorKind::Missing);
    // Identity 0 means a new line. For an existing one, no row updated means the line was deleted
    // in the meantime, which is reported instead of being inserted again.
    if (recordId == 0)
        recordId = connection.insert(table, values);
    else if (db::updateRow(connection, table, recordId, values) == 0)
        throw db::Error(QStringLiteral("The line is no longer in the estimate."), db::ErrorKind::Missing);
    transaction.commit();
    return recordId;
}

// The columns that tie a line to its estimate, job and customer, shared by the three save
// functions and copyEstimate. COYCODE and QUOTENO are what sumOf, openLines and deleteEstimate
// select by, so a line written without them would be lost to its estimate.
QVariantMap ownerFields(const LineOwner& owner)
{
    return {{QStringLiteral("COYCODE"), owner.coyCode},
            {QStringLiteral("QUOTENO"), owner.quoteNo},
            {QStringLiteral("JOBNO"), owner.jobNo},
            {QStringLiteral("CLICODE"), owner.cliCode},
            {QStringLiteral("CLIENTCOY"), company::linkKey(owner.cliCode, owner.coyCode)}};
}

// Adds up one column over the lines of an estimate. SUM over no rows is null in SQL; COALESCE
// turns that into 0, so an estimate without lines has a total of zero. Table and column names
// cannot be bound as parameters and are put into the text, so they must come from this file's
// constants and literals, never from user input.
sys::Money sumOf(db::Connection& connection, const QString& table, const QString& field, int coyCode,
                 const QString& quoteNo)
{
    return sys::Money::fromDouble(
        connection
            .scalar(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE COYCODE = ? AND QUOTENO = ?").arg(field, table),
                    {coyCode, quoteNo})
            .toDouble());
}

// The rows of one line table of an estimate, in the order they were entered.
void openLines(db::Query& q, const QString& table, int coyCode, const QString& quoteNo)
{
    // Sets the text and both parameters afresh on each call, because postEstimateToLedgers runs
    // one query object through the three tables in turn.
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE COYCODE = :iCoyCode AND QUOTENO = :sQuoteNo ORDER BY %2")
                 .arg(table, db::identity()));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sQuoteNo"), quoteNo);
    q.open();
}

// Looks for the number in the three line tables whatever the company, so lines of any company keep
// a number from being given out. It stops at the first table that has one.
bool hasLines(db::Connection& connection, const QString& quoteNo)
{
    for (const QString& table : {kLabour, kMaterials, kPlant})
        if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE QUOTENO = ?").arg(table), {quoteNo}).toLongLong() > 0)
            return true;
    return false;
}

} // namespace

// Builds the number as the job link, a slash and a counter that starts at 1 for each job. With the
// last estimate "AB7/3" the text after the slash is 3, so "AB7/4" is tried first; if lines are
// still stored under it, "AB7/5" follows. Nothing is reserved here: the number counts as taken
// once a header with it is inserted, so callers do both in one transaction.
QString nextEstimateNumber(db::Connection& connection, const QString& cliJobLink)
{
    const QString stem = cliJobLink.trimmed();
    qint64 k = 1;
    // The last estimate is the one entered last, by row identity, and not the highest number as
    // text, which would put "AB7/9" after "AB7/10". If the newest estimate was deleted with all
    // its lines, its number is given again.
    const QVariant last = connection.scalar(
        QStringLiteral("SELECT QUOTENO FROM ZRQUOTES WHERE CLIJOBLINK = ? ORDER BY %1 DESC LIMIT 1").arg(db::identity()), {stem});
    if (last.isValid() && !last.isNull()) {
        const QString number = last.toString().trimmed();
        bool ok = false;
        // A failed conversion yields 0, which would restart the count at 1; ok is therefore tested
        // before k is used.
        k = number.mid(number.indexOf(QLatin1Char('/')) + 1).toLongLong(&ok) + 1;
        if (!ok)
            throw db::Error(kCannotNumber, db::ErrorKind::BadValue);
    }
    // A number under which lines are still on file (left by an estimate deleted while one of its
    // lines was being written, before lines checked their estimate) is never given again: the
    // new estimate would open with those lines.
    for (;; ++k) {
        const QString number = stem + QLatin1Char('/') + QString::number(k);
        // The width limit also ends the loop: k grows until a number is free or the text no longer
        // fits the column, and an overlong number is refused, not cut, since a cut one could equal
        // another estimate's.
        if (number.size() > kEstimateNumberWidth)
            throw db::Error(kCannotNumber, db::ErrorKind::BadValue);
        if (!hasLines(connection, number))
            return number;
    }
}

// The number as people read it, with the job number in place of the job link: "AB7/2" for job
// "1005" shows as "1005/2". Without a slash or a job number the stored number is shown unchanged.
// The result is for display; lookups need the stored QUOTENO.
QString estimateNumberShown(const QString& quoteNo, const QString& jobNo)
{
    const QString number = quoteNo.trimmed();
    const qsizetype slash = number.indexOf(QLatin1Char('/'));
    if (slash < 0 || jobNo.trimmed().isEmpty())
        return number;
    return jobNo.trimmed() + number.mid(slash);
}

// Choosing the number and inserting the header share a transaction, because a number chosen but
// not yet stored could be chosen again by another workstation. Returns the number, which the
// caller needs for adding lines.
QString addEstimate(db::Connection& connection, const jobs::JobCardKey& job, const QString& desc, const QDate& date)
{
    db::Transaction transaction(connection);
    const QString quoteNo = nextEstimateNumber(connection, job.cliJobLink);
    // CLIQUOTECO joins customer, number and company with dashes: customer "AB", number "AB7/1" and
    // company 1 give "AB-AB7/1-1". QUAMOUNT starts at zero and is not touched by the line writes
    // here; estimateTotals works from the lines.
    connection.insert(kHeaders,
                      {{QStringLiteral("COYCODE"), job.coyCode},
                       {QStringLiteral("QUOTENO"), quoteNo},
                       {QStringLiteral("CLIQUOTECO"), job.cliCode + QLatin1Char('-') + quoteNo + QLatin1Char('-')
                                                          + QString::number(job.coyCode)},
                       {QStringLiteral("JOBNO"), job.jobNo},
                       {QStringLiteral("CLIJOBLINK"), job.cliJobLink},
                       {QStringLiteral("CLICODE"), job.cliCode},
                       {QStringLiteral("CLIENTCOY"), job.clientCoy},
                       {QStringLiteral("QUDESC"), desc},
                       {QStringLiteral("QUDATE"), date},
                       {QStringLiteral("QUAMOUNT"), 0.0}});
    transaction.commit();
    return quoteNo;
}

// Only the description and date can change. Number, job and customer are repeated on every line,
// so changing them in the header alone would part it from its lines.
void changeEstimate(db::Connection& connection, int coyCode, const QString& quoteNo, const QString& desc,
                    const QDate& date)
{
    connection.update(kHeaders, {{QStringLiteral("QUDESC"), desc}, {QStringLiteral("QUDATE"), date}},
                      QStringLiteral("COYCODE = ? AND QUOTENO = ?"), {coyCode, quoteNo});
}

// Header and lines go in one transaction. Lines left without a header would keep their number out
// of use, as nextEstimateNumber passes over any number that still has lines.
void deleteEstimate(db::Connection& connection, int coyCode, const QString& quoteNo)
{
    db::Transaction transaction(connection);
    // The header first: a line being written elsewhere holds it, and its line is then seen here.
    for (const QString& table : {kHeaders, kLabour, kMaterials, kPlant})
        connection.remove(table, QStringLiteral("COYCODE = ? AND QUOTENO = ?"), {coyCode, quoteNo});
    transaction.commit();
}

// Replaces the budget on the job card with the given amount; it does not add to what is there. The
// card is found by its link alone.
void setJobBudget(db::Connection& connection, const QString& cliJobLink, sys::Money budget)
{
    connection.update(QStringLiteral("CLIJOBS"), {{QStringLiteral("BUDGET"), QVariant::fromValue(budget)}},
                      QStringLiteral("CLIJOBLINK = ?"), {cliJobLink});
}

// Totals of the charges, not the costs, read from the lines each time. An empty number, as when no
// estimate is selected, returns untouched totals without a query.
EstimateTotals estimateTotals(db::Connection& connection, int coyCode, const QString& quoteNo)
{
    EstimateTotals totals;
    if (quoteNo.isEmpty())
        return totals;
    totals.labour = sumOf(connection, kLabour, QStringLiteral("CHARAMT"), coyCode, quoteNo);
    // Materials keep their charge in MATCHAR, while labour and plant use CHARAMT.
    totals.materials = sumOf(connection, kMaterials, QStringLiteral("MATCHAR"), coyCode, quoteNo);
    totals.plant = sumOf(connection, kPlant, QStringLiteral("CHARAMT"), coyCode, quoteNo);
    return totals;
}

// Inserts the line when recordId is 0, otherwise rewrites that row, owner columns included.
// Returns the row identity, by which the line can be edited or deleted later. Throws when the
// estimate or the edited line has gone.
qint64 saveLabourLine(db::Connection& connection, const LineOwner& owner, const LabourLine& line, qint64 recordId)
{
    QVariantMap values = ownerFields(owner);
    values.insert({{QStringLiteral("EMPCODE"), line.empCode.trimmed()},
                   {QStringLiteral("JOBCODE"), line.jobCode.trimmed()},
                   {QStringLiteral("DESCR"), line.descr},
                   {QStringLiteral("UNITS"), line.units.toDouble()},
                   {QStringLiteral("COSTAMT"), QVariant::fromValue(line.cost)},
                   {QStringLiteral("CHARAMT"), QVariant::fromValue(line.charge)},
                   {QStringLiteral("TTYPE"), line.timeType}});
    return writeLine(connection, owner, kLabour, values, recordId);
}

qint64 saveMaterialLine(db::Connection& connection, const LineOwner& owner, const MaterialLine& line, qint64 recordId)
{
    const QString code = line.matCode.trimmed();
    // The supplier is taken from the stock item at the time of saving and stays on the line, left
    // empty when the item is not found. buildSupplierOrders groups by this stored code, so a later
    // change of supplier in stock reaches the line only when it is saved again.
    const auto item = stock::findStockItem(connection, owner.coyCode, code);
    QVariantMap values = ownerFields(owner);
    values.insert({{QStringLiteral("SUPPCODE"), item ? item->suppCode : QString()},
                   {QStringLiteral("MATCODE"), code},
                   {QStringLiteral("MATQUAT"), line.quantity.toDouble()},
                   {QStringLiteral("MATCHAR"), QVariant::fromValue(line.charge)},
                   {QStringLiteral("UNITPRICE"), QVariant::fromValue(line.unitPrice)},
                   {QStringLiteral("MARKUP"), line.markup.toDouble()},
                   {QStringLiteral("MATDISC"), line.discount.toDouble()},
                   {QStringLiteral("CALCTYPE"), line.calcType},
                   {QStringLiteral("MATCOST"), QVariant::fromValue(line.cost)}});
    return writeLine(connection, owner, kMaterials, values, recordId);
}

// Works as saveLabourLine does, with a plant code in place of the employee and no time type.
qint64 savePlantLine(db::Connection& connection, const LineOwner& owner, const PlantLine& line, qint64 recordId)
{
    QVariantMap values = ownerFields(owner);
    values.insert({{QStringLiteral("PLTCODE"), line.pltCode.trimmed()},
                   {QStringLiteral("JOBCODE"), line.jobCode.trimmed()},
                   {QStringLiteral("DESCR"), line.descr},
                   {QStringLiteral("UNITS"), line.units.toDouble()},
                   {QStringLiteral("COSTAMT"), QVariant::fromValue(line.cost)},
                   {QStringLiteral("CHARAMT"), QVariant::fromValue(line.charge)}});
    return writeLine(connection, owner, kPlant, values, recordId);
}

// The kind must be that of the line: the same identity can exist in another line table, and a
// wrong kind would delete an unrelated row there.
void deleteLine(db::Connection& connection, LineKind kind, qint64 recordId)
{
    db::removeRow(connection, tableOf(kind), recordId);
}

sys::Money materialLineCharge(const stock::StockPricing& pricing, sys::Money unitPrice, stock::PriceBasis basis,
                              sys::Quantity quantity, sys::Percent discount, sys::Percent markup)
{
    // markedUpLine takes the markup before the discount, the reverse of this function's own
    // parameters. Both are sys::Percent, so exchanging them would compile and give a wrong charge.
    return pricing.markedUpLine(unitPrice, basis, quantity, markup, discount).amount;
}

// The cost of a line is the stock value of its quantity at the buying price, with tax left out.
sys::Money materialLineCost(const stock::StockPricing& pricing, sys::Quantity quantity, sys::Money buyPrice)
{
    return stock::stockValue(pricing, buyPrice, quantity).excludingTax;
}

// True as soon as one labour, materials or plant ledger row exists for the job in this company.
// postEstimateToLedgers relies on it to keep an estimate from being posted on top of existing
// charges, including those of an earlier posting.
bool jobHasLedgerEntries(db::Connection& connection, int coyCode, const QString& jobNo)
{
    // The materials ledger names its job column CLIJOBNO, so each ledger brings its own condition;
    // the company condition between the two parts is common to all three.
    const struct {
        const char* select;
        const char* job;
    } ledgers[] = {
        {"SELECT COYCODE FROM TSLEDGER", "AND JOBNO =:sCliJobNo"},
        {"SELECT COYCODE FROM MATLEDG", "AND CLIJOBNO =:sCliJobNo"},
        {"SELECT COYCODE FROM PLTLEDGER", "AND JOBNO =:sCliJobNo"},
    };
    for (const auto& ledger : ledgers) {
        db::Query q(connection);
        q.add(QString::fromLatin1(ledger.select));
        q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
        q.add(QString::fromLatin1(ledger.job));
        q.bind(QStringLiteral("iCoyCode"), coyCode);
        q.bind(QStringLiteral("sCliJobNo"), jobNo);
        q.open();
        // One row is enough to decide, so the rows are neither counted nor read.
        if (!q.eof())
            return true;
    }
    return false;
}

// Copies each estimate line to the ledger of its kind, with the stored cost and charge rather than
// newly worked out prices. The estimate itself stays as it is. One without lines writes nothing
// and still returns Posted.
PostOutcome postEstimateToLedgers(db::Connection& connection, const jobs::JobCardKey& card, const QString& cliCode,
                                  const QString& quoteNo, const QDate& today)
{
    db::Transaction transaction(connection);
    // Checked again inside the transaction: another workstation may have charged the job since.
    if (jobHasLedgerEntries(connection, card.coyCode, card.jobNo))
        return PostOutcome::JobHasEntries;
    // The ledger rows carry the customer code passed in, trimmed; the job's other keys come from
    // the card unchanged.
    jobs::JobCardKey charged = card;
    charged.cliCode = cliCode.trimmed();

    db::Query lines(connection);
    openLines(lines, kLabour, card.coyCode, quoteNo);
    for (; !lines.eof(); lines.next()) {
        // Ledger rows are dated with the day of posting, not the date of the estimate.
        jobs::LabourEntry entry{.empCode = lines.asString(QStringLiteral("EMPCODE")),
                                .jobCode = lines.asString(QStringLiteral("JOBCODE")),
                                .timeType = lines.asString(QStringLiteral("TTYPE")),
                                .entryDate = today,
                                .units = lines.asQuantity(QStringLiteral("UNITS")),
                                .descr = lines.asString(QStringLiteral("DESCR"))};
        jobs::appendLabourRow(connection, charged, entry, lines.asMoney(QStringLiteral("COSTAMT")),
                              lines.asMoney(QStringLiteral("CHARAMT")));
    }
    openLines(lines, kMaterials, card.coyCode, quoteNo);
    for (; !lines.eof(); lines.next()) {
        jobs::MaterialsEntry entry;
        entry.matCode = lines.asString(QStringLiteral("MATCODE"));
        entry.matDate = today;
        entry.units = lines.asQuantity(QStringLiteral("MATQUAT"));
        entry.charge = lines.asMoney(QStringLiteral("MATCHAR"));
        entry.calcType = lines.asString(QStringLiteral("CALCTYPE"));
        // For materials and plant the charge travels inside the entry and only the cost is passed
        // beside it, whereas labour passes both amounts beside its entry.
        jobs::appendMaterialsRow(connection, charged, entry, lines.asMoney(QStringLiteral("MATCOST")));
    }
    openLines(lines, kPlant, card.coyCode, quoteNo);
    for (; !lines.eof(); lines.next()) {
        jobs::PlantEntry entry;
        entry.pltCode = lines.asString(QStringLiteral("PLTCODE"));
        entry.jobCode = lines.asString(QStringLiteral("JOBCODE"));
        entry.entryDate = today;
        entry.descr = lines.asString(QStringLiteral("DESCR"));
        entry.units = lines.asQuantity(QStringLiteral("UNITS"));
        entry.charge = lines.asMoney(QStringLiteral("CHARAMT"));
        jobs::appendPlantRow(connection, charged, entry, lines.asMoney(QStringLiteral("COSTAMT")));
    }
    // The last result set is closed first, so that no read is still open on the connection when
    // the transaction commits.
    lines.close();
    transaction.commit();
    return PostOutcome::Posted;
}

// Raises one stock order for each supplier that has material lines in the estimate, in the order
// the suppliers were entered. All orders share one transaction, so a failure halfway does not
// commit the orders for the first suppliers only. Returns an empty list when no line belongs to a
// supplier on file.
QList<RaisedOrder> buildSupplierOrders(db::Connection& connection, const jobs::JobCardKey& job, const QString& quoteNo,
                                       const QDate& today)
{
    db::Transaction transaction(connection);
    QStringList suppliers;
    {
        // The supplier codes are read into a list and the query ends with this block, so that no
        // result set stays open while orders are written below.
        db::Query q(connection);
        q.setSql(QStringLiteral("SELECT SUPPCODE FROM CBSUPP WHERE COYNO = :iCoyCode ORDER BY ") + db::identity());
        q.bind(QStringLiteral("iCoyCode"), job.coyCode);
        q.open();
        for (; !q.eof(); q.next())
            suppliers << q.asString(QStringLiteral("SUPPCODE"));
    }

    QList<RaisedOrder> raised;
    for (const QString& suppCode : suppliers) {
        struct OrderLine {
            QString stockNo;
            QString desc;
            double units = 0;
            sys::Money unitPrice;
            sys::Money amount;
        };
        QList<OrderLine> lines;
        {
            db::Query q(connection);
            // The join brings in the stock item beside the estimate line, so a line whose code has
            // no MATERIALS row in the company is not ordered. iCoyCode appears twice in the text
            // but is bound once.
            q.add(QStringLiteral("SELECT * FROM MATQUOTE Q, MATERIALS M"));
            q.add(QStringLiteral("WHERE Q.COYCODE =:iCoyCode"));
            q.add(QStringLiteral("AND Q.SUPPCODE =:sSuppCode"));
            q.add(QStringLiteral("AND Q.QUOTENO =:sQuoteNo"));
            q.add(QStringLiteral("AND M.COYCODE =:iCoyCode"));
            q.add(QStringLiteral("AND M.MATCODE = Q.MATCODE"));
            q.add(QStringLiteral("ORDER BY ") + db::identity(QStringLiteral("Q")));
            q.bind(QStringLiteral("iCoyCode"), job.coyCode);
            q.bind(QStringLiteral("sSuppCode"), suppCode);
            q.bind(QStringLiteral("sQuoteNo"), quoteNo);
            q.open();
            for (; !q.eof(); q.next())
                lines.append({q.asString(QStringLiteral("MATCODE")), q.asString(QStringLiteral("MATDESC")),
                              q.asDouble(QStringLiteral("MATQUAT")), q.asMoney(QStringLiteral("UNITPRICE")),
                              q.asMoney(QStringLiteral("MATCHAR"))});
        }
        // This test comes before an order number is taken, so suppliers without lines use up no
        // numbers.
        if (lines.isEmpty())
            continue;

        RaisedOrder order;
        order.suppCode = suppCode;
        order.orderNo = stock::stockOrderNumberText(stock::takeStockOrderNumber(connection, job.coyCode));
        const QString ordCoyNo = order.orderNo + QLatin1Char('-') + QString::number(job.coyCode);
        // The value is needed before the lines are written, because moveStockOrderValue takes the
        // whole order's amount: lines of 40.00 and 15.50 give an amount of 55.50 and a count of 2.
        for (const OrderLine& line : lines) {
            order.amount += line.amount;
            ++order.lines;
        }
        // Born open and not yet placed, so that the supplier order screen can still change it.
        purchasing::insertStockOrder(connection, {.coyCode = job.coyCode,
                                                  .orderNo = order.orderNo,
                                                  .suppCode = suppCode,
                                                  .whose = suppCode,
                                                  .description = QStringLiteral("Order for Quote : ") + quoteNo
                                                                 + QStringLiteral(" Job : ") + job.jobNo,
                                                  .cliCode = job.cliCode,
                                                  .clientCoy = job.clientCoy,
                                                  .orderDate = today});
        stock::moveStockOrderValue(connection, ordCoyNo, order.amount);
        for (const OrderLine& line : lines) {
            purchasing::insertOrderLine(connection, job.coyCode, order.orderNo,
                                        {.suppCode = suppCode,
                                         .stockNo = line.stockNo,
                                         .description = line.desc,
                                         .units = line.units,
                                         .unitCharge = line.unitPrice.toDouble(),
                                         .amount = line.amount});
            // A new line has no earlier hold to replace, hence std::nullopt. The code and units
            // must match the order line just inserted, or stock figures and order would disagree.
            stock::moveOrderLine(connection, job.coyCode, std::nullopt,
                                 stock::OrderLineHold{line.stockNo, sys::Quantity::fromDouble(line.units), {}});
        }
        raised.append(order);
    }
    transaction.commit();
    return raised;
}

// Creates a new estimate under the destination job and copies the lines of quoteNo into it. Source
// and copy are both in company coyCode; sourceCliCode serves only for the description. Returns the
// new number and the sum of the copied charges over all three kinds.
CopiedEstimate copyEstimate(db::Connection& connection, int coyCode, const QString& quoteNo,
                            const QString& sourceCliCode, const jobs::JobCardKey& destination, const QDate& today)
{
    db::Transaction transaction(connection);
    CopiedEstimate copy;
    copy.quoteNo = nextEstimateNumber(connection, destination.cliJobLink);
    const QString cliCode = destination.cliCode.trimmed();
    connection.insert(kHeaders,
                      {{QStringLiteral("COYCODE"), coyCode},
                       {QStringLiteral("QUOTENO"), copy.quoteNo},
                       {QStringLiteral("CLIQUOTECO"), cliCode + QLatin1Char('-') + copy.quoteNo},
                       {QStringLiteral("JOBNO"), destination.jobNo},
                       {QStringLiteral("CLIJOBLINK"), destination.cliJobLink},
                       {QStringLiteral("CLICODE"), cliCode},
                       {QStringLiteral("CLIENTCOY"), destination.clientCoy},
                       {QStringLiteral("QUDESC"), QStringLiteral("Copied from ") + sourceCliCode.trimmed()
                                                      + QStringLiteral(" to ") + cliCode},
                       {QStringLiteral("QUDATE"), today},
                       {QStringLiteral("QUAMOUNT"), 0.0}});

    // The copied lines belong to the destination, so number, job and customer come from here and
    // must stay out of the field lists below, where they would overwrite the new values with the
    // source's.
    const LineOwner owner{coyCode, copy.quoteNo, destination.jobNo, cliCode};
    // A copy carries labour lines without their time type and material lines without their markup.
    const struct {
        QString table;
        QString charge;
        QStringList fields;
    } kinds[] = {
        {kLabour, QStringLiteral("CHARAMT"),
         {QStringLiteral("EMPCODE"), QStringLiteral("JOBCODE"), QStringLiteral("DESCR"), QStringLiteral("COSTAMT"),
          QStringLiteral("CHARAMT"), QStringLiteral("UNITS")}},
        {kMaterials, QStringLiteral("MATCHAR"),
         {QStringLiteral("SUPPCODE"), QStringLiteral("MATCODE"), QStringLiteral("MATQUAT"), QStringLiteral("MATCHAR"),
          QStringLiteral("MATCOST"), QStringLiteral("UNITPRICE"), QStringLiteral("CALCTYPE")}},
        {kPlant, QStringLiteral("CHARAMT"),
         {QStringLiteral("PLTCODE"), QStringLiteral("JOBCODE"), QStringLiteral("DESCR"), QStringLiteral("COSTAMT"),
          QStringLiteral("CHARAMT"), QStringLiteral("UNITS")}},
    };
    for (const auto& kind : kinds) {
        // All rows of a kind are collected before any is inserted, because source and copy are in
        // the same table and the read should be finished before that table is written.
        QList<QVariantMap> rows;
        {
            db::Query q(connection);
            openLines(q, kind.table, coyCode, quoteNo);
            for (; !q.eof(); q.next()) {
                QVariantMap values = ownerFields(owner);
                for (const QString& field : kind.fields)
                    values.insert(field, q.value(field));
                copy.charges += q.asMoney(kind.charge);
                rows.append(values);
            }
        }
        // Inserted directly, without writeLine's check of the header: this transaction has just
        // created it. The rows go in as they were read, so the copy keeps the order of the source
        // lines.
        for (const QVariantMap& values : rows)
            connection.insert(kind.table, values);
    }
    transaction.commit();
    return copy;
}

} // namespace quotes
