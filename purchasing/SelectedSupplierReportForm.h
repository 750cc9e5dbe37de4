// TSelectedSupplierReportForm, the payables report of one supplier: each of its charges falling
// due in the range (all, unpaid or paid) with its lines ("Detail"), the payments made against
// it and its credit and debit notes, and what remains: charged less paid less credits plus
// debits; then what is to pay on all of them.
#pragma once

#include <QString>

#include "platform/report/Document.h"
#include "purchasing/PayablesReportChoice.h"

namespace db {
class Connection;
}

namespace purchasing {

class TSelectedSupplierReportForm {
public:
    PayablesReportChoice choice;
    QString sSuppCoy;  // the supplier's link key

    // A4 portrait; no page when no charge qualifies.
    report::Document build(db::Connection& connection) const;
};

} // namespace purchasing
