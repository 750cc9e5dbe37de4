// Ledger postings of quick entry.
#include "jobs/QuickEntryPosting.h"

#include <functional>

#include "company/LinkKeys.h"
#include "jobs/JobNumbers.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Money.h"
#include "stock/StockQuantities.h"

namespace jobs {

namespace {

// Used for two columns in takeStock: the SUBGROUP that marks a stock item as a package, and the
// ITEMCOY of the STKITEMS rows that list a package's components.
const QString kPackage = QStringLiteral("PACKAGE");

// Opens row `entryId` of `table` for change, or a new row when entryId is 0, lets `fill` set its
// fields, and posts it. A changed row must still be unbilled. Returns the row's identity.
qint64 writeRow(db::Connection& connection, const QString& table, const QString& billedField,
                qint64 entryId, const std::function<void(db::Row&)>& fill)
{
    db::Query q(connection);
    // The billed column is a parameter because the ledgers name it differently: MATBILLED in
    // MATLEDG, BILLED in TSLEDGER and PLTLEDGER.
    db::openRow(q, table, entryId);
    if (entryId == 0) {
        q.append();
        q.set(billedField, 0);
    } else {
        // An entry deleted since the caller read its identity leaves the query empty. Throwing
        // here keeps a change from turning into a new row.
        if (q.eof())
            throw db::Error(QStringLiteral("The entry is no longer in the ledger."));
        // Checked before edit() and before `fill` runs, so a billed row is left untouched and the
        // callbacks need no check of their own.
        if (q.asInt(billedField) != 0)
            throw db::Error(QStringLiteral("A billed entry cannot be changed."));
        q.edit();
    }
    fill(q);
    q.post();
    // Only an appended row has to ask the query for its identity; a changed row keeps the one it
    // was opened by.
    return entryId != 0 ? entryId : q.recordId();
}

// Shared by the three ledgers. The job number's column is passed in because MATLEDG keeps it in
// CLIJOBNO, while the labour and plant ledgers use JOBNO. In CLIJOBS, by contrast, CLIJOBNO is the
// bar code.
void setCardFields(db::Row& row, const JobCardKey& card, const QString& jobNoField)
{
    row.set(jobNoField, card.jobNo);
    row.set(QStringLiteral("CLICODE"), card.cliCode);
    row.set(QStringLiteral("LINKCODE"), card.linkCode);
    // Overhead time is charged to no customer, and so carries no customer key.
    row.set(QStringLiteral("CLIENTCOY"), card.cliCode.isEmpty() ? QString() : company::linkKey(card.cliCode, card.coyCode));
    row.set(QStringLiteral("LNKCLIJOB"), card.cliJobLink);
}

// The stock item of the company whose stock code, or else bar code, is `code`: its identity,
// 0 when none.
qint64 findItem(db::Connection& connection, int coyCode, const QString& code)
{
    // The order decides which item wins. All the company's stock codes are tried before any bar
    // code, so a code that is one item's MATCODE and another's BARCODE finds the first of them.
    for (const QString& field : {QStringLiteral("MATCODE"), QStringLiteral("BARCODE")}) {
        // Only the column names are put into the text; the code itself is bound. Where several
        // rows match, the lowest identity is taken, so repeated calls pick the same item.
        const QVariant id = connection.scalar(QStringLiteral("SELECT %1 FROM MATERIALS WHERE COYCODE = ? AND %2 = ? "
                                                             "ORDER BY %1 LIMIT 1").arg(db::identity(), field),
                                              {coyCode, code.trimmed()});
        if (id.isValid() && !id.isNull())
            return id.toLongLong();
    }
    // Callers treat 0 as not found, which relies on 0 never being a real identity; writeRow
    // likewise reads 0 as a new row.
    return 0;
}

} // namespace

// Finds the card an entry is charged to by its job number, or else its bar code. Closed cards are
// found too: `open` is reported beside `found`, and the caller decides whether a closed card may
// be charged.
CardLookup findChargedCard(db::Connection& connection, int coyCode, const QString& entry)
{
    CardLookup result;
    // A blank entry is turned away before the search, since it could otherwise match cards whose
    // bar code is empty.
    const QString text = entry.trimmed();
    if (text.isEmpty())
        return result;
    // Job numbers come first, so text that is one card's JOBNO and another's CLIJOBNO gives the
    // card with that job number.
    for (const QString& field : {QStringLiteral("JOBNO"), QStringLiteral("CLIJOBNO")}) {
        db::Query q(connection);
        q.setSql(QStringLiteral("SELECT * FROM CLIJOBS WHERE COYCODE = :coy AND %1 = :entry ORDER BY %2 LIMIT 1")
                     .arg(field, db::identity()));
        q.bind(QStringLiteral("coy"), QString::number(coyCode));
        q.bind(QStringLiteral("entry"), text);
        q.open();
        if (q.eof())
            continue;
        result.found = true;
        result.card.coyCode = coyCode;
        result.card.jobNo = q.asString(QStringLiteral("JOBNO"));
        result.card.cliCode = q.asString(QStringLiteral("CLICODE"));
        result.card.linkCode = q.asString(QStringLiteral("LINKCODE"));
        // A card without a link code gets one made from the company, so the ledger row does not
        // carry an empty key: company 3 gives "3-0". Only the result is filled in; the stored card
        // is not changed.
        if (result.card.linkCode.isEmpty())
            result.card.linkCode = QString::number(coyCode) + QStringLiteral("-0");
        result.card.cliJobLink = q.asString(QStringLiteral("CLIJOBLINK"));
        result.desc = q.asString(QStringLiteral("DESC"));
        result.open = jobs::isJobCardOpen(q.value(QStringLiteral("JOBOPEN")));
        // The first match ends the search; the bar code pass runs only when the job number pass
        // found no row.
        return result;
    }
    return result;
}

namespace {

// `units`: the entry's units, or a job clock's unrounded ones.
qint64 writeLabourRow(db::Connection& connection, const JobCardKey& card, const LabourEntry& entry,
                      sys::Money costAmount, sys::Money chargeAmount, qint64 entryId, const QVariant& units)
{
    // Trimmed once, so EMPCODE and the link key in EMPCOY are built from the same text.
    const QString empCode = entry.empCode.trimmed();
    // Units arrive as a QVariant so that a sys::Quantity and a plain double can share this one
    // writer. The amounts are stored as given; nothing here checks them against the units.
    return writeRow(connection, QStringLiteral("TSLEDGER"), QStringLiteral("BILLED"), entryId, [&](db::Row& row) {
        row.set(QStringLiteral("COYCODE"), card.coyCode);
        row.set(QStringLiteral("EMPCODE"), empCode);
        row.set(QStringLiteral("EMPCOY"), company::linkKey(empCode, card.coyCode));
        row.set(QStringLiteral("JOBCODE"), entry.jobCode.trimmed());
        row.set(QStringLiteral("CHARAMT"), QVariant::fromValue(chargeAmount));
        row.set(QStringLiteral("COSTAMT"), QVariant::fromValue(costAmount));
        setCardFields(row, card, QStringLiteral("JOBNO"));
        row.set(QStringLiteral("ENTRYDATE"), entry.entryDate);
        row.set(QStringLiteral("UNITS"), units);
        // On a change this runs after writeRow has refused billed rows, so it cannot turn a billed
        // entry back into an unbilled one.
        row.set(QStringLiteral("BILLED"), 0);
        row.set(QStringLiteral("DESCR"), entry.descr);
        row.set(QStringLiteral("TTYPE"), entry.timeType);
    });
}

// The usual form, without the last argument: it stores the units held in the entry itself.
qint64 writeLabourRow(db::Connection& connection, const JobCardKey& card, const LabourEntry& entry,
                      sys::Money costAmount, sys::Money chargeAmount, qint64 entryId)
{
    return writeLabourRow(connection, card, entry, costAmount, chargeAmount, entryId, QVariant::fromValue(entry.units));
}

// Writes the ledger row only. Stock is moved by postMaterialsEntry, so a caller that uses this
// alone leaves the quantities on hand as they were.
void writeMaterialsRow(db::Connection& connection, const JobCardKey& card, const MaterialsEntry& entry,
                       sys::Money cost, qint64 entryId)
{
    const QString code = entry.matCode.trimmed();
    writeRow(connection, QStringLiteral("MATLEDG"), QStringLiteral("MATBILLED"), entryId, [&](db::Row& row) {
        setCardFields(row, card, QStringLiteral("CLIJOBNO"));
        row.set(QStringLiteral("COYCODE"), QString::number(card.coyCode));
        row.set(QStringLiteral("MATCOY"), company::linkKey(code, card.coyCode));
        row.set(QStringLiteral("MATCODE"), code);
        row.set(QStringLiteral("MATDATE"), entry.matDate);
        // Stored as a double and read back as one when an entry is changed or deleted; that stored
        // figure is what goes back into stock.
        row.set(QStringLiteral("MATUNITS"), entry.units.toDouble());
        row.set(QStringLiteral("MATDISC"), entry.discount.toDouble());
        row.set(QStringLiteral("MATCHARGE"), QVariant::fromValue(entry.charge));
        row.set(QStringLiteral("MATCOST"), QVariant::fromValue(cost));
        row.set(QStringLiteral("CALCTYPE"), entry.calcType);
        row.set(QStringLiteral("MARKUP"), entry.markup.toDouble());
        row.set(QStringLiteral("UNITPRICE"), QVariant::fromValue(entry.unitPrice));
    });
}

// The charge comes from the entry, but the cost is passed in, because postPlantEntry works it out
// while appendPlantRow receives it from its caller.
void writePlantRow(db::Connection& connection, const JobCardKey& card, const PlantEntry& entry, sys::Money cost,
                   qint64 entryId)
{
    const QString code = entry.pltCode.trimmed();
    writeRow(connection, QStringLiteral("PLTLEDGER"), QStringLiteral("BILLED"), entryId, [&](db::Row& row) {
        setCardFields(row, card, QStringLiteral("JOBNO"));
        row.set(QStringLiteral("COYCODE"), card.coyCode);
        row.set(QStringLiteral("PLTCOY"), company::linkKey(code, card.coyCode));
        row.set(QStringLiteral("PLTCODE"), code);
        row.set(QStringLiteral("ENTRYDATE"), entry.entryDate);
        row.set(QStringLiteral("DESCR"), entry.descr);
        row.set(QStringLiteral("JOBCODE"), entry.jobCode);
        row.set(QStringLiteral("UNITS"), QVariant::fromValue(entry.units));
        row.set(QStringLiteral("CHARAMT"), QVariant::fromValue(entry.charge));
        row.set(QStringLiteral("COSTAMT"), QVariant::fromValue(cost));
    });
}

} // namespace

// Prices the time through rateInForce and writes the row only when the result is Accepted.
// Otherwise nothing is stored and the caller learns why from the returned status, so that status
// must be checked. An entryId of 0 adds an entry; any other changes that one.
LabourCharge postLabourEntry(db::Connection& connection, const JobCardKey& card,
                             const LabourEntry& entry, qint64 entryId)
{
    LabourCharge charge = rateInForce(connection, card.coyCode, entry.empCode.trimmed(), entry.timeType,
                                      entry.entryDate, entry.units, DecidingAmount::Charge);
    if (charge.status != LabourCharge::Status::Accepted)
        return charge;
    writeLabourRow(connection, card, entry, charge.costAmount, charge.chargeAmount, entryId);
    return charge;
}

// Adds a row at amounts the caller has already settled; unlike postLabourEntry it looks up no
// rate. The identity is returned only after the commit.
qint64 appendLabourRow(db::Connection& connection, const JobCardKey& card, const LabourEntry& entry,
                       sys::Money costAmount, sys::Money chargeAmount)
{
    db::Transaction transaction(connection);
    const qint64 id = writeLabourRow(connection, card, entry, costAmount, chargeAmount, 0);
    transaction.commit();
    return id;
}

// Stores `units` in place of entry.units, which is ignored. With entry.units at 1.25 and `units`
// at 1.2333, the ledger row holds 1.2333.
qint64 appendClockedLabourRow(db::Connection& connection, const JobCardKey& card, const LabourEntry& entry,
                              double units, sys::Money costAmount, sys::Money chargeAmount)
{
    db::Transaction transaction(connection);
    const qint64 id = writeLabourRow(connection, card, entry, costAmount, chargeAmount, 0, units);
    transaction.commit();
    return id;
}

void appendMaterialsRow(db::Connection& connection, const JobCardKey& card, const MaterialsEntry& entry,
                        sys::Money cost)
{
    writeMaterialsRow(connection, card, entry, cost, 0);
}

void appendPlantRow(db::Connection& connection, const JobCardKey& card, const PlantEntry& entry, sys::Money cost)
{
    writePlantRow(connection, card, entry, cost, 0);
}

// A markup or discount below one percent, negative ones included, is replaced by a default Percent
// before pricing. A markup of 0.5 with a discount of 10 thus passes on only the discount, while
// exactly 1 is kept.
sys::Money stockCharge(const stock::StockPricing& pricing, sys::Money unitPrice, stock::PriceBasis basis,
                       sys::Quantity quantity, sys::Percent markup, sys::Percent discount)
{
    const sys::Percent onePercent = sys::Percent::whole(1);
    return pricing
        .markedUpLine(unitPrice, basis, quantity, markup >= onePercent ? markup : sys::Percent(),
                      discount >= onePercent ? discount : sys::Percent())
        .amount;
}

// Takes a quantity of an item out of stock, and a package's components with it. A negative
// quantity puts stock back, which is how changes and deletions undo an earlier entry. Returns
// false only when the item is not found, before anything has moved. It opens no transaction, so
// callers must hold one to keep several movements together.
bool takeStock(db::Connection& connection, int coyCode, const QString& matCode, double taken)
{
    const qint64 item = findItem(connection, coyCode, matCode);
    if (item == 0)
        return false;
    const QString byItem = QStringLiteral(" WHERE %1 = ?").arg(db::identity());
    // The sign is turned round because this call takes a change, not an amount taken: 3 taken
    // moves the item by -3, and -3 moves it by +3.
    stock::moveOnHand(connection, item, -sys::Quantity::fromDouble(taken));
    const QString subGroup = connection.scalar(QStringLiteral("SELECT SUBGROUP FROM MATERIALS") + byItem, {item}).toString().trimmed();
    if (subGroup != kPackage)
        return true;
    // Read back from the item because `matCode` may have been a bar code, while STKITEMS lists
    // components under the package's stock code.
    const QString packageCode = connection.scalar(QStringLiteral("SELECT MATCODE FROM MATERIALS") + byItem, {item}).toString();
    db::Query parts(connection);
    parts.setSql(QStringLiteral("SELECT ITEMCODE, SOLD FROM STKITEMS WHERE COYCODE = :coy AND STKCODE = :code "
                                "AND ITEMCOY = :kind ORDER BY ") + db::identity());
    parts.bind(QStringLiteral("coy"), coyCode);
    parts.bind(QStringLiteral("code"), packageCode);
    parts.bind(QStringLiteral("kind"), kPackage);
    parts.open();
    // The components are copied out and the query closed before any stock moves, so no read of
    // STKITEMS is still open while the loop below updates stock.
    QList<QPair<QString, double>> components;
    for (; !parts.eof(); parts.next())
        components.append({parts.asString(QStringLiteral("ITEMCODE")), parts.asDouble(QStringLiteral("SOLD"))});
    parts.close();
    for (const auto& [code, count] : components) {
        // A component is looked for by its company link key first, then by bar code. One that
        // matches neither is passed over, and the package still counts as taken.
        QVariant id = connection.scalar(QStringLiteral("SELECT %1 FROM MATERIALS WHERE MATCODECOY = ? ORDER BY %1 LIMIT 1")
                                            .arg(db::identity()),
                                        {company::linkKey(code, coyCode)});
        if (!id.isValid() || id.isNull())
            id = connection.scalar(QStringLiteral("SELECT %1 FROM MATERIALS WHERE COYCODE = ? AND BARCODE = ? ORDER BY %1 LIMIT 1")
                                       .arg(db::identity()),
                                   {coyCode, code});
        if (!id.isValid() || id.isNull())
            continue;
        // SOLD is the number of this component in one package: with 2 per package and 3 packages
        // taken, 6 are sold; when 3 packages are put back the figure is -6.
        stock::sell(connection, id.toLongLong(), sys::Quantity::fromDouble(count * taken));
    }
    return true;
}

// Saves a materials entry together with its stock movement. A change first puts back what the old
// entry took, then takes the new quantity: going from 5 of one item to 3 of another returns 5 of
// the first and takes 3 of the second. If the item stays the same, the net effect is 2 put back.
void postMaterialsEntry(db::Connection& connection, const JobCardKey& card,
                        const MaterialsEntry& entry, qint64 entryId)
{
    // Covers the stock moves and the ledger row. Each throw below leaves before commit(),
    // including writeRow's refusal of a billed entry, which comes only after the old stock has
    // been put back.
    db::Transaction transaction(connection);
    const QString code = entry.matCode.trimmed();
    if (entryId != 0) {
        db::Query old(connection);
        db::openRow(old, QStringLiteral("MATLEDG"), entryId);
        if (old.eof())
            throw db::Error(QStringLiteral("The entry is no longer in the ledger."));
        // The old code and units must be read before writeMaterialsRow overwrites them; afterwards
        // the quantity to put back would be lost.
        const QString oldCode = old.asString(QStringLiteral("MATCODE"));
        const double oldUnits = old.asDouble(QStringLiteral("MATUNITS"));
        old.close();
        if (!takeStock(connection, card.coyCode, oldCode, -oldUnits))
            throw db::Error(kInventoryNotUpdated);
    }
    // The cost is worked out here from unit cost and units, so it follows a changed quantity,
    // whereas the charge is stored as the entry gives it.
    writeMaterialsRow(connection, card, entry, entry.unitCost.times(entry.units), entryId);
    if (!takeStock(connection, card.coyCode, code, entry.units.toDouble()))
        throw db::Error(kInventoryNotUpdated);
    transaction.commit();
}

// Deletes an unbilled materials entry and returns its units to stock, both in one transaction. An
// entry that is already gone is no error: the method returns with nothing changed, so deleting
// twice does not restore the stock twice.
void deleteMaterialsEntry(db::Connection& connection, int coyCode, qint64 entryId)
{
    db::Transaction transaction(connection);
    db::Query row(connection);
    db::openRow(row, QStringLiteral("MATLEDG"), entryId);
    if (row.eof())
        return;
    if (row.asInt(QStringLiteral("MATBILLED")) != 0)
        throw db::Error(QStringLiteral("Cannot delete a billed entry."));
    const QString code = row.asString(QStringLiteral("MATCODE"));
    const double units = row.asDouble(QStringLiteral("MATUNITS"));
    row.close();
    // A positive entry is undone by taking its negative: a row of 4 units calls takeStock with -4.
    // If the item can no longer be found, the throw keeps the ledger row as well.
    if (!takeStock(connection, coyCode, code, -units))
        throw db::Error(kStockNotRestored);
    db::removeRow(connection, QStringLiteral("MATLEDG"), entryId);
    transaction.commit();
}

// Works out the cost from the units and the cost rate, then writes the row. No stock is involved,
// so there is only the one row to write.
void postPlantEntry(db::Connection& connection, const JobCardKey& card, const PlantEntry& entry,
                    qint64 entryId)
{
    writePlantRow(connection, card, entry, amountAtRate(entry.units, entry.costRate), entryId);
}

// Returns false for a billed entry, leaving it as it was, and throws ErrorKind::Missing for one
// that is gone, so a caller can tell the two apart. The check is made here because writeRow would
// answer a billed row with an exception.
bool changeUnbilledLabourRow(db::Connection& connection, qint64 entryId, const JobCardKey& card,
                             const LabourEntry& entry, sys::Money costAmount, sys::Money chargeAmount)
{
    db::Transaction transaction(connection);
    // COALESCE turns an empty BILLED into 0, so an invalid result can only mean that no row has
    // this identity.
    const QVariant billed = connection.scalar(QStringLiteral("SELECT COALESCE(BILLED, 0) FROM TSLEDGER WHERE %1 = ?").arg(db::identity()),
                                              {entryId});
    if (!billed.isValid())
        throw db::Error(QStringLiteral("The entry is no longer in the ledger."), db::ErrorKind::Missing);
    if (billed.toInt() != 0)
        return false;
    writeLabourRow(connection, card, entry, costAmount, chargeAmount, entryId);
    transaction.commit();
    return true;
}

// Labour and plant rows go directly, with the unbilled condition made part of the removal.
// Materials need more than a row removed, so they go through deleteMaterialsEntry, which checks
// the billed flag itself.
void deleteLedgerEntry(db::Connection& connection, Ledger ledger, qint64 entryId)
{
    switch (ledger) {
    case Ledger::Labour:
        db::removeRow(connection, QStringLiteral("TSLEDGER"), entryId, QStringLiteral("COALESCE(BILLED, 0) = 0"));
        break;
    case Ledger::Plant:
        db::removeRow(connection, QStringLiteral("PLTLEDGER"), entryId, QStringLiteral("COALESCE(BILLED, 0) = 0"));
        break;
    case Ledger::Materials:
        // The company is read from the entry because the stock lookup needs it. For a missing
        // entry the result converts to 0, and deleteMaterialsEntry then finds no row and returns.
        deleteMaterialsEntry(connection,
                             connection.scalar(QStringLiteral("SELECT COYCODE FROM MATLEDG WHERE %1 = ?").arg(db::identity()), {entryId}).toInt(),
                             entryId);
        break;
    }
}

} // namespace jobs
