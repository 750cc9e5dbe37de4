// The ledger detail reports of a job before it is billed: its unbilled labour, materials and
// plant rows dated up to the bill-to date, all three in one report with a total to charge, or
// one ledger alone with the sums of its units and charges. They only read.
#pragma once

#include <QDate>
#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace invoicing {

enum class LedgerDetails { All, Labour, Materials, Plant };

struct LedgerDetailsRequest {
    int coyCode = 0;
    QString jobNo;
    QString jobDesc;
    QDate endDate;  // the last entry date included
};

// The report of the choice. A single-ledger report of a job without such rows has no pages;
// the all-details report then prints its title and a total of 0.00.
report::Document buildLedgerDetails(db::Connection& connection, LedgerDetails which, const LedgerDetailsRequest& request);

} // namespace invoicing
