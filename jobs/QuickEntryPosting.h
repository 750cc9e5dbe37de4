// Writing work to a job's ledgers as quick entry does it: labour at the rate in force, stock
// items with the stock on hand they take (package components too), and plant hire. Each routine
// is one transaction: a failure leaves nothing half written.
#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

#include "jobs/JobCards.h"
#include "jobs/WipLedgers.h"
#include "platform/system/Money.h"
#include "stock/StockPricing.h"

namespace db {
class Connection;
}

namespace jobs {

// The card of company `coyCode` whose job number, or else whose bar code, is `entry`.
// `found` is false when neither matches. The card found carries its company, customer, job
// number, link and link code (not the customer's link key).
struct CardLookup {
    bool found = false;
    JobCardKey card;
    QString desc;
    bool open = true;
};
CardLookup findChargedCard(db::Connection& connection, int coyCode, const QString& entry);

struct LabourEntry {
    QString empCode;
    QString jobCode;   // activity
    QString timeType;  // "NT", "OT", "DT"
    QDate entryDate;
    sys::Quantity units;
    QString descr;
};

// Prices the entry at the staff member's rate in force (the charge must come out positive)
// and, when accepted, inserts it (entryId 0) or rewrites TSLEDGER row `entryId`. Returns the
// pricing; nothing is written unless its status is Accepted. Throws db::Error on a failed write.
LabourCharge postLabourEntry(db::Connection& connection, const JobCardKey& card,
                             const LabourEntry& entry, qint64 entryId = 0);

// Stock charge of a materials entry by the pricing rule (stock/StockPricing.h): the unit price,
// read by `basis`, in the company's terms, plus a markup and less a discount on each unit (each
// ignored below 1 %), times the quantity. Like invoice lines and the other ledgers, the charge
// is kept as the company keeps its amounts, so that billing it gives what an invoice line would.
sys::Money stockCharge(const stock::StockPricing& pricing, sys::Money unitPrice, stock::PriceBasis basis,
                       sys::Quantity quantity, sys::Percent markup, sys::Percent discount);

struct MaterialsEntry {
    QString matCode;
    QDate matDate;
    sys::Quantity units;
    sys::Percent discount;
    sys::Money charge;     // as the company keeps its amounts, as typed or computed
    sys::Money unitPrice;  // the stock price the charge was worked from
    sys::Percent markup;
    QString calcType;      // "R", "B", "T", "M"
    sys::Money unitCost;   // buy price without GST
};

// Thrown when the stock on hand of an entry's item cannot be changed (the item is gone).
inline const QString kInventoryNotUpdated = QStringLiteral("Inventory level not updated for this stock item.");
inline const QString kStockNotRestored =
    QStringLiteral("Could not change stock level. Check this item is still in the inventory.");

// Inserts (entryId 0) or rewrites MATLEDG row `entryId` and moves the stock on hand with it: a new
// row takes its quantity from the item; a changed row first gives the old quantity back to the
// item it was charged to, then takes the new quantity from the item now named. Ledger row and
// stock change together or not at all: throws db::Error (kInventoryNotUpdated when the item
// cannot be found) and writes nothing.
void postMaterialsEntry(db::Connection& connection, const JobCardKey& card,
                        const MaterialsEntry& entry, qint64 entryId = 0);

// Gives the stock of unbilled MATLEDG row `entryId` back to its item and removes the row, both or
// neither: throws db::Error (kStockNotRestored when the item cannot be found).
void deleteMaterialsEntry(db::Connection& connection, int coyCode, qint64 entryId);

// Changes the stock of item `matCode` (found by stock code, else by bar code, in the company)
// by `taken` units: NOITEMS falls by it; for a package its components' NOITEMS fall and
// ITEMSOLD rise by their count in the package times `taken`. Negative gives stock back.
// Returns false when the item is not found; components not found are skipped.
bool takeStock(db::Connection& connection, int coyCode, const QString& matCode, double taken);

struct PlantEntry {
    QString pltCode;
    QString jobCode;  // activity, as typed
    QDate entryDate;
    QString descr;
    sys::Quantity units;
    sys::Money charge;
    double costRate = 0;  // per unit, as kept in YUXPLANT
};

// Inserts (entryId 0) or rewrites PLTLEDGER row `entryId`, costed at the units times the cost
// rate (amountAtRate). Throws db::Error on a failed write.
void postPlantEntry(db::Connection& connection, const JobCardKey& card, const PlantEntry& entry,
                    qint64 entryId = 0);

// Work whose amounts were settled before it reaches the job (a job estimate posted to the job's
// ledgers, time priced on the timesheet or by the job clock): each appends one unbilled row, the
// same row quick entry writes, with the cost and charge as given; no rate is looked up and no
// stock moves. They write inside the caller's transaction (a savepoint when it has one) and
// throw db::Error on a failed write. A card with no customer (overhead time) books the row to
// the card's job number alone. The labour rows return the new row's identity.
qint64 appendLabourRow(db::Connection& connection, const JobCardKey& card, const LabourEntry& entry,
                       sys::Money costAmount, sys::Money chargeAmount);
// The job clock's row: `units` as the clock worked them out from the minutes, kept unrounded
// (entry.units is not read).
qint64 appendClockedLabourRow(db::Connection& connection, const JobCardKey& card, const LabourEntry& entry,
                              double units, sys::Money costAmount, sys::Money chargeAmount);
void appendMaterialsRow(db::Connection& connection, const JobCardKey& card, const MaterialsEntry& entry,
                        sys::Money cost);  // the charge is entry.charge
void appendPlantRow(db::Connection& connection, const JobCardKey& card, const PlantEntry& entry,
                    sys::Money cost);  // the charge is entry.charge

// Rewrites labour row `entryId` (TSLEDGER) from `card` and `entry`, with the cost and charge as
// given, in one write transaction that reads its billed mark first: false, and nothing written,
// when the row was billed meanwhile on another screen or workstation. Throws db::Error when the
// row is gone or the write fails.
bool changeUnbilledLabourRow(db::Connection& connection, qint64 entryId, const JobCardKey& card,
                             const LabourEntry& entry, sys::Money costAmount, sys::Money chargeAmount);

// Removes an unbilled ledger row; a materials row gives its stock back first (as
// deleteMaterialsEntry). Billed rows are never removed.
void deleteLedgerEntry(db::Connection& connection, Ledger ledger, qint64 entryId);

} // namespace jobs
