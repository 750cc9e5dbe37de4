// The figures of the depreciation schedule: each asset of a company (or one asset) with its
// purchase and sale, its depreciation rows for every year or for one financial year, the total
// per asset and the grand total. The printed schedule only places these figures.
#pragma once

#include <vector>

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace ledger {

struct ScheduleChoice {
    int coy = 0;
    QString yearKey;    // "2015/2016"; empty for every year
    QString assetCode;  // an asset's SRCHCODE; empty for every asset of the company
};

struct ScheduleLine {
    QDate begin;
    QDate end;
    sys::Money amount;  // the depreciation of the period
    sys::Money value;   // the adjusted tax value after it
};

struct ScheduleAsset {
    QString code;
    QString description;
    QDate purchased;
    sys::Money price;
    bool disposed = false;
    QDate disposedOn;  // null unless disposed of
    sys::Money salePrice;
    sys::Money gainOrLoss;
    std::vector<ScheduleLine> lines;
    sys::Money total;  // of the lines
};

struct Schedule {
    QString busName;
    QDate yearBegin;  // the chosen year's first and last day (null for every year, or a year without dates)
    QDate yearEnd;
    std::vector<ScheduleAsset> assets;  // by purchase date
    sys::Money total;                   // of every line
};

// The financial years the company has depreciation totals for (DEPYRS), oldest first.
// Throws db::Error.
QStringList scheduleYears(db::Connection& connection, int coy);

// The schedule as chosen. A year's rows are those of periods inside it that end on its last
// day: the year runs' whole years, and the first, shorter period of an asset entered after
// the years it was bought in, which starts on its purchase date. The year's dates come from the
// company's depreciation control record (1 April to 31 March without one). Throws db::Error.
Schedule depreciationSchedule(db::Connection& connection, const ScheduleChoice& choice);

} // namespace ledger
