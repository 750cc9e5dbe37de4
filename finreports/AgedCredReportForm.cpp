// The aged creditors report of one ageing run.
#include "finreports/AgedCredReportForm.h"

#include "debtors/AgedDebtReportForm.h"

namespace finreports {

report::Document TAgedCredReportForm::build(db::Connection& connection) const
{
    return debtors::agedRunReport(connection, iCoyCode, sKeyCode, endDate, QStringLiteral("Aged Creditors Report"),
                                  QStringLiteral("Aged Creditors Report - payment due to  "),
                                  debtors::AgedColumns::CurrentFirst);
}

} // namespace finreports
