// Job estimates: an estimate of a job card is a header row in ZRQUOTES with its labour (TSQUOTE),
// material (MATQUOTE) and plant (PLTQOTE) lines, which point to the header by its number. This
// unit keeps the numbering, the totals and the line writes, and the three things an estimate
// does to the rest of the business: posting its lines to the job's ledgers, raising supplier
// orders for its materials, and copying it onto another job card. Every routine that writes
// more than one row is one transaction: on failure it throws db::Error and leaves nothing.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "platform/system/Money.h"
#include "stock/StockPricing.h"

namespace db {
class Connection;
}
namespace jobs {
struct JobCardKey;
}

namespace quotes {

// What the estimate screens say about these routines' results.
inline const QString kCannotNumber =
    QStringLiteral("An estimate number cannot be made for this job card: its last estimate number "
                   "is not in the usual form, or the job card's link is too long.");
inline const QString kEstimateGone =
    QStringLiteral("This estimate is no longer on file (deleted at another workstation?). The line was not saved.");
inline const QString kLedgersHaveEntries =
    QStringLiteral("Cannot copy quote to ledgers ... there are already entries for this job.");

// The width of an estimate number (QUOTENO) in every estimate table.
inline constexpr int kEstimateNumberWidth = 30;

// The number the next estimate of job card `cliJobLink` takes: the link, "/", and one more than
// the sequence number of the job's most recently added estimate (1 for its first). Deleting the
// latest estimate frees its number again, unless lines of it are still on file: such a number is
// passed over. Throws db::Error with kCannotNumber when the last
// number's part after its first "/" is not a whole number, or the result would not fit in
// kEstimateNumberWidth characters (a cut number would mix two estimates' lines).
QString nextEstimateNumber(db::Connection& connection, const QString& cliJobLink);

// The estimate's own number as screens, captions and prints show it: its job card's number, "/"
// and its sequence number ("BROWN01-1/2" for estimate BROWN01-1-1-0/2 of job card BROWN01-1).
// The stored number, which starts with the job card's link key, stays the estimate's key. A
// number without "/" or without a job number is shown as stored.
QString estimateNumberShown(const QString& quoteNo, const QString& jobNo);

// Appends the header of a new, empty estimate of `job` (its company, job number, link, customer
// code and the customer's link key), numbered as above, in one transaction so that two
// workstations never take one number. Returns the number.
QString addEstimate(db::Connection& connection, const jobs::JobCardKey& job, const QString& desc, const QDate& date);

// Rewrites the description and date of estimate `quoteNo`.
void changeEstimate(db::Connection& connection, int coyCode, const QString& quoteNo, const QString& desc,
                    const QDate& date);

// Removes the estimate's labour, material and plant lines and then its header, all or none.
void deleteEstimate(db::Connection& connection, int coyCode, const QString& quoteNo);

// Writes `budget` (an estimate's total) into the BUDGET of job card `cliJobLink`; nothing else of
// the card changes.
void setJobBudget(db::Connection& connection, const QString& cliJobLink, sys::Money budget);

// The charges of an estimate's lines, as the company keeps its amounts.
struct EstimateTotals {
    sys::Money labour;     // sum of TSQUOTE.CHARAMT
    sys::Money materials;  // sum of MATQUOTE.MATCHAR
    sys::Money plant;      // sum of PLTQOTE.CHARAMT
    sys::Money total() const { return labour + materials + plant; }
};
EstimateTotals estimateTotals(db::Connection& connection, int coyCode, const QString& quoteNo);

// The estimate a line is written to.
struct LineOwner {
    int coyCode = 0;
    QString quoteNo;
    QString jobNo;
    QString cliCode;
};

struct LabourLine {
    QString empCode;
    QString jobCode;   // activity
    QString descr;
    QString timeType;  // "NT", "OT", "DT"
    sys::Quantity units;
    sys::Money cost;
    sys::Money charge;
};

struct MaterialLine {
    QString matCode;
    QString calcType;  // "R" retail, "B" buy, "T" trade, "M" manual
    sys::Quantity quantity;
    sys::Money unitPrice;  // a stock price, with or without GST as the company's stock prices are
    sys::Percent markup;
    sys::Money charge;     // the whole line, as the company keeps its amounts
    sys::Money cost;       // the whole line at the buy price, without GST
    sys::Percent discount;
};

struct PlantLine {
    QString pltCode;
    QString jobCode;  // activity
    QString descr;
    sys::Quantity units;
    sys::Money cost;
    sys::Money charge;
};

enum class LineKind { Labour, Materials, Plant };

// Insert a line (recordId 0) or rewrite line `recordId`; returns the line's row identity. A material
// line takes the supplier of its stock item (SUPPCODE), which groups the supplier orders.
// Throws db::Error when the row cannot be written, or with kEstimateGone (nothing written) when
// the owner's estimate is no longer on file, as when another workstation deleted it meanwhile.
qint64 saveLabourLine(db::Connection& connection, const LineOwner& owner, const LabourLine& line, qint64 recordId = 0);
qint64 saveMaterialLine(db::Connection& connection, const LineOwner& owner, const MaterialLine& line,
                        qint64 recordId = 0);
qint64 savePlantLine(db::Connection& connection, const LineOwner& owner, const PlantLine& line, qint64 recordId = 0);
void deleteLine(db::Connection& connection, LineKind kind, qint64 recordId);

// The charge of a material line by the pricing rule (stock/StockPricing.h): the unit price, read
// by `basis`, in the company's terms, less the discount and plus the markup on each unit, times
// the quantity; as the company keeps its amounts, like the job's ledgers and invoices.
sys::Money materialLineCharge(const stock::StockPricing& pricing, sys::Money unitPrice, stock::PriceBasis basis,
                              sys::Quantity quantity, sys::Percent discount, sys::Percent markup);
// The cost of a material line: quantity x the item's buy price, without GST.
sys::Money materialLineCost(const stock::StockPricing& pricing, sys::Quantity quantity, sys::Money buyPrice);

// Whether job `jobNo` of the company has any row, billed or not, in one of its three ledgers.
bool jobHasLedgerEntries(db::Connection& connection, int coyCode, const QString& jobNo);

enum class PostOutcome { Posted, JobHasEntries };

// Copies every line of estimate `quoteNo` into the ledgers of `card` (labour, then materials,
// then plant), unbilled and dated `today`, with the amounts as estimated; stock on hand does not
// move. A job card takes one estimate, once: while any of its ledgers holds a row, nothing is
// written (JobHasEntries). All rows or none: throws db::Error on a failed write.
PostOutcome postEstimateToLedgers(db::Connection& connection, const jobs::JobCardKey& card, const QString& cliCode,
                                  const QString& quoteNo, const QDate& today);

// One supplier order raised from an estimate.
struct RaisedOrder {
    QString orderNo;
    QString suppCode;
    int lines = 0;
    sys::Money amount;
};

// Raises one open supplier order (STKORDER with its ORDDETAIL lines) per supplier of the company,
// in supplier order, that supplies at least one of the estimate's material lines, numbered from
// the shared stock-order counter; each line is ordered at the estimate's unit price and charge
// and holds its units on the item's stock on order (stock/StockQuantities.h).
// Lines whose item has no supplier of the company, or is no longer a stock item, are left out.
// The estimate is not changed; each run raises new orders. All orders or none: throws db::Error.
QList<RaisedOrder> buildSupplierOrders(db::Connection& connection, const jobs::JobCardKey& job, const QString& quoteNo,
                                       const QDate& today);

struct CopiedEstimate {
    QString quoteNo;        // the new estimate's number on the destination job card
    sys::Money charges;     // what its lines charge
};

// Copies estimate `quoteNo` of customer `sourceCliCode` onto job card `destination` as a new
// estimate numbered there, dated `today`, described "Copied from <source> to <destination>", with
// copies of all its lines (labour without its time type, materials without their markup).
// Header and lines, or nothing: throws db::Error.
CopiedEstimate copyEstimate(db::Connection& connection, int coyCode, const QString& quoteNo,
                            const QString& sourceCliCode, const jobs::JobCardKey& destination, const QDate& today);

} // namespace quotes
