// The reports of the stock take: the audit report (the count sheet with recorded and counted
// quantities, only where they differ or all rows) and the stock value report (every item with
// stock on hand valued at its buy price, with and without GST by the company's stock-price
// setting). Both only read.
#pragma once

#include <QDate>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace stock {

enum class AuditChoice { Differences, All };

// The audit report of the company's count sheet, by stock code, on A4 portrait; printed even
// for an empty sheet (its headings and zero totals). Totals are the plain sums of the columns.
report::Document stockTakeAuditDocument(db::Connection& connection, int coyCode, AuditChoice choice,
                                        const QDate& printedOn);

// The stock value report of the company's items with more than 0 on hand (non-stock items
// too), by stock code, on A4 landscape; no page when there is none.
report::Document stockValueDocument(db::Connection& connection, int coyCode, const QDate& printedOn);

} // namespace stock
