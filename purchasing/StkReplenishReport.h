// TStkReplenishReport ("Replenishment report"): every supplier's active items that take part in
// replenishment and are at or below a minimum that is not 0, grouped by supplier code, with
// each item's default order cost (buy price x quantity to order), a total per supplier and a
// total of all.
//
// Use:
//     purchasing::TStkReplenishReport report(connection);
//     report.iCoyCode = 1;
//     report.preview(this);
#pragma once

#include "platform/report/Document.h"

class QWidget;

namespace db {
class Connection;
}

namespace purchasing {

class TStkReplenishReport {
public:
    explicit TStkReplenishReport(db::Connection& connection);
    TStkReplenishReport(const TStkReplenishReport&) = delete;
    TStkReplenishReport& operator=(const TStkReplenishReport&) = delete;

    int iCoyCode = 0;

    // Throws db::Error or report::Error when the data cannot be read.
    report::Document build();
    void preview(QWidget* owner);

private:
    db::Connection& connection_;
};

} // namespace purchasing
