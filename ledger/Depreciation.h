// Fixed-asset depreciation: the financial year kept in the depreciation control record, the
// months an asset bought inside a year is charged for, the one reckoning of a year's
// depreciation and the value left (shared by the yearly run and the back-fill of older assets),
// the gain or loss on a sale, and the yearly run itself.
#pragma once

#include <functional>
#include <optional>

#include <QDate>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace ledger {

// The year fields of a company's CBDEPCNTR row; a zero day or month stands for the 1 April to
// 31 March default.
struct YearFields {
    int begDay = 1;
    int begMonth = 4;
    int endDay = 31;
    int endMonth = 3;
    QString currYear;  // "2016/2017"; empty for the present calendar year and the next
};

// Why a day and month cannot begin or end a financial year (a day the month never has, such as
// 31 for April, or 29 for February, which most years lack); empty when they can.
QString yearDayFault(int day, int month);

// The last day of `month` as the year-end boxes offer it: February counts 28 days.
int lastDayOfMonth(int month);

struct FinancialYear {
    int y1 = 0;
    int y2 = 0;
    QDate begin;  // null when the day and month do not exist in that year
    QDate end;
    bool valid() const { return begin.isValid() && end.isValid(); }
    QString key() const;  // "2016/2017"
    FinancialYear next() const;
};

// The current year of the record: Y1 and Y2 from CURR_YEAR (the text split at its first "/",
// both parts whole numbers), or `today`'s calendar year and the next when it is empty.
FinancialYear currentYear(const YearFields& fields, QDate today);
// The year's fields with the year numbers y1 and y2.
FinancialYear yearOf(const YearFields& fields, int y1, int y2);

// The company's control record's year fields; nothing when the company has no record.
std::optional<YearFields> readYearFields(db::Connection& connection, int coy);

// A company's control record as its set-up screen keeps it.
struct DepreciationControl {
    QString depCode;          // the depreciation account's full code
    QString depLink;          // its link key
    QString linkCode;
    QString description;
    QString purchaseAccount;  // capital purchases (CAPCODE1)
    QString saleAccount;      // asset sales (CAPCODE2)
    YearFields year;
};

// Stores company `coy`'s control record: its row changed, or added when it has none. The row is
// looked for inside the write, so two workstations creating it at once store one. Throws db::Error.
void saveDepreciationControl(db::Connection& connection, int coy, const DepreciationControl& control);

// Months an asset is charged for in the year from `begin` to `end`: 0 (a whole year) unless it
// has never been depreciated and was bought strictly inside the year; then the months from the
// purchase month to the year-end month, both counting whole.
int monthsCharged(QDate purchased, bool neverDepreciated, QDate begin, QDate end);

struct AssetTerms {
    QString method;           // "DV" diminishing value; anything else straight line
    sys::Money price;         // purchase price excluding GST
    sys::Money value;         // current value
    sys::Percent rate;        // percent a year
    sys::Percent domestic;    // private share
};

struct YearCharge {
    sys::Money depreciation;
    sys::Money newValue;
};

// One year's depreciation of an asset, charged for `months` (0: a whole year): only the
// business share of the base (the current value for "DV", the price otherwise) depreciates,
// rounded once to the cent, never more than the value left.
YearCharge depreciate(const AssetTerms& asset, int months);

// Gain (positive) or loss on selling for `sale` an asset worth `value`: the business share only.
sys::Money disposalGain(sys::Money sale, sys::Money value, sys::Percent domestic);

// Adds `amount` to the company's yearly total of `yearKey` in DEPYRS, creating the row when it
// is missing. Inside the caller's transaction.
void addToYearTotal(db::Connection& connection, int coy, const QString& yearKey, sys::Money amount);

// Whether an asset bought inside the year has no depreciation rate (the run is then refused).
bool assetsWithoutRate(db::Connection& connection, int coy, const FinancialYear& year);

// Adds to the register every capital purchase of the year (the company's cash-journal lines of
// the capital-purchase account `depCode`) that is not an asset yet, in one transaction: a line
// that carried GST priced without the GST inside it at `gstRate` (0 when the company charges no
// GST), a line without GST at its amount. The number added; nothing when the year's dates do
// not exist. Throws db::Error, and adds nothing, when the lines cannot be read or a write fails.
std::optional<int> loadCapitalPurchases(db::Connection& connection, int coy, const QString& depCode,
                                        const FinancialYear& year, sys::Percent gstRate);

struct RunResult {
    bool completed = false;
    bool yearNotEnded = false;  // refused: the year has not ended and no early run was accepted
    int assets = 0;             // assets depreciated
    QString nextYear;           // CURR_YEAR after a completed run
};

// Whether `year` has not ended on `today` (today is its last day or earlier): a run would
// depreciate it and move the register on to the next year before its end, so the user is
// asked first.
bool yearNotEnded(const FinancialYear& year, QDate today);

// Whether a run of a year that has not ended goes ahead: only when the user said so.
enum class EarlyRun { Refused, Accepted };

// The yearly run of the year `yearKey` (the CURR_YEAR the user confirmed): every asset that is
// not pooled, disposed, fully depreciated or without a rate gets its DEPDETAILS row and its
// lowered value, the year's total is added to DEPYRS and CURR_YEAR advances, all in one
// transaction. Nothing is written when no asset qualifies, when another workstation has
// already run that year, when the year's dates do not exist, when the year has not ended on
// `today` unless `early` accepts it (then `yearNotEnded` is set), or when any write fails.
// `progress` hears the assets done and the assets to do after each asset.
using RunProgress = std::function<void(int done, int total)>;
RunResult runYear(db::Connection& connection, int coy, const QString& yearKey, QDate today,
                  const RunProgress& progress = {}, EarlyRun early = EarlyRun::Refused);

} // namespace ledger
