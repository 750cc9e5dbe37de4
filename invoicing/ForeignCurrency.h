// The foreign currency of an invoice: the currencies an invoice can be shown in, and the
// routine that sets or removes the currency code (CBINVOICE.FORCURR) and the exchange rate
// from the home currency (CBINVOICE.FCEXRATE) on one invoice.
#pragma once

#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace invoicing {

struct Currency {
    QString listText;  // as the currency list shows it
    QString code;      // as FORCURR holds it
};

// The currencies in list order.
const QList<Currency>& currencies();
// The list index of `code`, or -1 for a code not in the list.
int currencyIndex(const QString& code);

// Sets the currency of invoice `invoiceNo` of customer `cliCode` in company `coyCode`: with a
// rate other than 0 the code and the rate (an empty code keeps the invoice's code), with a
// rate of 0 no currency (FORCURR empty, FCEXRATE 0). Returns false when no such invoice
// exists. Throws db::Error when the row cannot be written.
bool setForeignCurrency(db::Connection& connection, int coyCode, const QString& cliCode, const QString& invoiceNo,
                        const QString& code, double rate);

} // namespace invoicing
