// A creditor ageing run: the company's suppliers aged at an end date (purchasing's creditor
// ageing) written into the ageing work table shared with the debtor runs, under a run key no
// other run of any workstation carries.
#pragma once

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

namespace finreports {

// Writes the run in one write transaction (the key is checked and the rows are written
// together) and returns its key. A supplier owed nothing writes no row.
QString runCreditorAgeing(db::Connection& connection, int coyCode, const QDate& endDate);

} // namespace finreports
