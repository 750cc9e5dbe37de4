// The foreign currency of an invoice.
#include "invoicing/ForeignCurrency.h"

#include "platform/db/Connection.h"

namespace invoicing {

// Keeps the fixed list of currencies an invoice can be shown in, and writes a chosen code and rate
// to one CBINVOICE row. The lookup walks the same list, so an index it returns can be used on that
// list directly. The write runs in a transaction of its own, and an invoice that is not on file is
// reported by a false return.
const QList<Currency>& currencies()
{
    static const QList<Currency> list = {
        {QStringLiteral("Australian dollars"), QStringLiteral("AUD")},
        {QStringLiteral("U.S. Dollars"), QStringLiteral("USD")},
        {QStringLiteral("Chinese Yuan/renmimbi"), QStringLiteral("CNY")},
        {QStringLiteral("Japanese Yen"), QStringLiteral("JPY")},
        {QStringLiteral("European Dollars"), QStringLiteral("EUR")},
        {QStringLiteral("Great Britain Pounds"), QStringLiteral("GBP")},
        {QStringLiteral("Canadian Dollars"), QStringLiteral("CAD")},
        {QStringLiteral("Hong Kong Dollars"), QStringLiteral("HKD")},
        {QStringLiteral("Indonesian Rupiahs"), QStringLiteral("IDR")},
        {QStringLiteral("Fijian dollars"), QStringLiteral("FIJI")},
    };
    return list;
}

int currencyIndex(const QString& code)
{
    const QList<Currency>& list = currencies();
    // The match is exact, case included: "USD" gives 1, "usd" gives -1.
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).code == code)
            return i;
    return -1;
}

bool setForeignCurrency(db::Connection& connection, int coyCode, const QString& cliCode, const QString& invoiceNo,
                        const QString& code, double rate)
{
    // The values follow the order of the question marks in the WHERE text. Each update puts its
    // SET values in front of them.
    const QVariantList key = {invoiceNo.trimmed(), cliCode, QString::number(coyCode)};
    const QString where = QStringLiteral(" WHERE INVOICENO = ? AND CLICODE = ? AND COYCODE = ?");
    db::Transaction transaction(connection);
    if (!connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CBINVOICE") + where, key).toInt())
        return false;
    // A zero rate wins over the code: "USD" with rate 0 still stores an empty code.
    if (rate == 0) {
        connection.exec(QStringLiteral("UPDATE CBINVOICE SET FORCURR = ?, FCEXRATE = ?") + where,
                        QVariantList{QString(), 0.0} + key);
    } else if (code.isEmpty()) {
        connection.exec(QStringLiteral("UPDATE CBINVOICE SET FCEXRATE = ?") + where, QVariantList{rate} + key);
    } else {
        connection.exec(QStringLiteral("UPDATE CBINVOICE SET FORCURR = ?, FCEXRATE = ?") + where,
                        QVariantList{code, rate} + key);
    }
    transaction.commit();
    return true;
}

} // namespace invoicing
