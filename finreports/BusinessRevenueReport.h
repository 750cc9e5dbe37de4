// The revenue statement on paper: each account's amount, the section totals right of them.
#pragma once

#include "finreports/Statements.h"
#include "platform/report/Document.h"

namespace finreports {

// The caption of the statement's preview, by which a second run is refused.
inline const QString ProfitAndLossCaption = QStringLiteral("Profit and loss");

class TBusinessRevenueReport {
public:
    // Throws db::Error.
    static report::Document build(db::Connection& connection, const RevenueChoice& choice);
};

} // namespace finreports
