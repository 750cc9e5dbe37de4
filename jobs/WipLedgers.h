// Rules shared by every screen that charges work to a job or bills it: the rate in force for a
// labour entry, the billing mark of the labour, materials and plant ledgers, and a job's ledger
// totals.
#pragma once

#include <QDate>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace jobs {

// Which amount must come out positive for a labour entry to be accepted: quick entry bills the
// charge, timesheets (which also book overheads) the cost.
enum class DecidingAmount { Charge, Cost };

struct LabourCharge {
    enum class Status {
        Accepted,
        BeforeFirstRate,  // the entry date is before the staff member's first rates
        NoRate,           // no rates, or the cost rate in force for the time type is 0;
                          // `message` says which
        NotPositive,      // the deciding amount is 0 or less
    };
    Status status = Status::NoRate;
    double costRate = 0;    // per charge unit, as kept in EMPRATES
    double chargeRate = 0;
    sys::Money costAmount;
    sys::Money chargeAmount;
    QString message;  // for NoRate: the text to show with a beep
};

// The rate in force for `units` of time type `timeType` ("NT", "OT", "DT") worked by staff
// member `empCode` of company `coyCode` on `entryDate`: the staff member's EMPRATES row that
// starts latest on or before the entry date (rows taken in start-date order, rows of one date
// in the order they were added). Amounts are units times the rates (amountAtRate).
LabourCharge rateInForce(db::Connection& connection, int coyCode, const QString& empCode,
                         const QString& timeType, const QDate& entryDate, sys::Quantity units,
                         DecidingAmount deciding);

// `units` at `rate` a unit, rounded once to cents. Staff and plant rates are kept per charge
// unit and may carry more than two decimals (an hourly rate shared among the units of an hour):
// they are taken to four decimals.
sys::Money amountAtRate(sys::Quantity units, double rate);
// Time clocked in whole minutes at `rate` a charge unit of `minutesPerUnit` minutes, rounded once
// (minutes / minutesPerUnit units, without rounding the units first); 0 when minutesPerUnit is 0.
sys::Money amountForMinutes(qint64 minutes, int minutesPerUnit, double rate);

enum class Ledger { Labour, Materials, Plant };

struct BillingSums {
    int rows = 0;        // rows marked billed
    sys::Money charge;   // CHARAMT, MATCHARGE
    sys::Money cost;     // COSTAMT, MATCOST
};

// Marks billed every unbilled row of the job (`lnkCliJob` = the card's CLIJOBLINK) in `ledger`
// dated on or before `billTo`, and returns what those rows add up to. All rows are marked in
// one transaction: a failure marks none (db::Error is thrown).
BillingSums markBilled(db::Connection& connection, Ledger ledger, const QString& lnkCliJob,
                       const QDate& billTo);

struct LedgerTotal {
    sys::Money billed;
    sys::Money unbilled;
};
struct JobLedgerTotals {
    LedgerTotal labour, materials, plant;
    sys::Money chargeable() const { return labour.unbilled + materials.unbilled + plant.unbilled; }
};

// The billed and unbilled charges of a job in each ledger.
JobLedgerTotals jobLedgerTotals(db::Connection& connection, const QString& lnkCliJob);

} // namespace jobs
