// What the lists of a company's invoices still owing read: every receivable of the company whose
// outstanding balance is not zero, with its customer's name (FULLNAME), its invoice's narrative
// (INVDESC), what is owed (OWED: the invoice and its debit notes) and what is settled (SETTLED:
// receipts, credit notes, write-offs and refunds), in the order of one key field.
#pragma once

#include <utility>

#include <QList>
#include <QString>
#include <QVariant>

#include "platform/ui/OrderedList.h"

namespace debtors {

// The rows in the order of `keyField` (a field of the receivable D); `search`, when given, is a
// further condition with its `:name` values.
ui::ListRows unpaidInvoiceRows(int coyCode, const QString& keyField, bool descending, const QString& search = {},
                               const QList<std::pair<QString, QVariant>>& values = {});


} // namespace debtors
