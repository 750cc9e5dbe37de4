// The trial balance on paper: the period's figures in a Debits and a Credits column, the asset
// register's lines in an inner column, the two column totals at the end.
#pragma once

#include "finreports/Statements.h"
#include "platform/report/Document.h"

namespace finreports {

// The caption of the statement's preview, by which a second run is refused.
inline const QString TrialBalanceCaption = QStringLiteral("Trial balance");

class TTrialBalanceReport {
public:
    // Throws db::Error.
    static report::Document build(db::Connection& connection, const StatementPeriod& period, sys::Money dTranCFwd);
};

} // namespace finreports
