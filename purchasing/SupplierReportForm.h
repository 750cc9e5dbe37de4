// TSupplierReportForm, the supplier list print: every supplier of the company by name, with its
// addresses, numbers, contact and whether it is registered for GST. A page is printed even
// for a company without suppliers.
#pragma once

#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace purchasing {

// The caption of the list's preview: the control centre allows one at a time.
inline const QString SupplierReportCaption = QStringLiteral("Supplier report");

class TSupplierReportForm {
public:
    int iCoyCode = 0;

    // A4 portrait.
    report::Document build(db::Connection& connection) const;
};

} // namespace purchasing
