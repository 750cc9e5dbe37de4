// The plant ledger reports: the plant usage charged to job cards, as stored (no rate applied),
// grouped by job, activity and plant item with sums per group.
//   TAllPltEntriesReport          - every entry of the period by job, activity and plant item
//   TSelectedClientPltLedgerForm  - one job card's entries by activity and plant item
//   TSelectedPlantallClientFm     - one plant item on every job, by job and activity
//   TSelClientandPlantRptFm       - one plant item on one job card, by activity
//   TPlantJobCodeForm             - every entry by activity and plant item, with units totals
//   TSelPltJobCodeForm            - one plant item by activity, with units totals (prints its
//                                   headings even without rows)
// All but the first join the company's activities; the last two join its plant items too.
#pragma once

#include <QString>

#include "jobreports/JobLayout.h"
#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace jobreports {

inline const QString PlantKey = QStringLiteral("Plant");

struct PlantChoice {
    int iCoyCode = 0;
    QString sJobNo;    // the job grid's current row
    QString sPltCode;  // the plant code box
    ReportPeriod period;
};

class TAllPltEntriesReport {
public:
    // Throws db::Error.
    static report::Document build(db::Connection& connection, const PlantChoice& choice);
};

class TSelectedClientPltLedgerForm {
public:
    static report::Document build(db::Connection& connection, const PlantChoice& choice);
};

class TSelectedPlantallClientFm {
public:
    static report::Document build(db::Connection& connection, const PlantChoice& choice);
};

class TSelClientandPlantRptFm {
public:
    static report::Document build(db::Connection& connection, const PlantChoice& choice);
};

class TPlantJobCodeForm {
public:
    static report::Document build(db::Connection& connection, const PlantChoice& choice);
};

class TSelPltJobCodeForm {
public:
    static report::Document build(db::Connection& connection, const PlantChoice& choice);
};

} // namespace jobreports
