// TCBSuppRptAllForm1, the payables report of all suppliers: per supplier its charges falling due
// in the range (all, unpaid or paid), each with what was settled on it and, for "Detail", its
// lines; the supplier's charged total and balance due, and the balances of all suppliers.
#pragma once

#include "platform/report/Document.h"
#include "purchasing/PayablesReportChoice.h"

namespace db {
class Connection;
}

namespace purchasing {

// The caption of the payables reports' preview: one at a time.
inline const QString SupplierChargesCaption = QStringLiteral("Supplier charges");

class TCBSuppRptAllForm1 {
public:
    PayablesReportChoice choice;

    // A4 landscape; no page when no charge line qualifies.
    report::Document build(db::Connection& connection) const;
};

} // namespace purchasing
