// What the lists of a company's invoices still owing read: every receivable of the company whose
// outstanding balance is not zero, with its customer's name (FULLNAME), its invoice's narrative
// (INVDESC), what is owed (OWED: the invoice and its debit notes) and what is settled (SETTLED:
// receipts, credit notes, write-offs and refunds), in the order of one key field.
#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QString>
#include <QVariant>

#include "customers/CustomerRecords.h"
#include "platform/ui/OrderedList.h"

namespace db {
class Connection;
}

namespace debtors {

// The rows in the order of `keyField` (a field of the receivable D); `search`, when given, is a
// further condition with its `:name` values.
ui::ListRows unpaidInvoiceRows(int coyCode, const QString& keyField, bool descending, const QString& search = {},
                               const QList<std::pair<QString, QVariant>>& values = {});

// The customer a search box of these lists finds: the code of the company's first customer whose
// code or last name (`search`) holds `text`; empty when none does. Nothing when the customers
// could not be read, which the user has been told.
std::optional<QString> searchedCustomer(db::Connection& connection, int coyCode, customers::CustomerSearch search,
                                        const QString& text);

} // namespace debtors
