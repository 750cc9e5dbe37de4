// The receivable of an invoice and its balances.
#include "invoicing/Receivables.h"

#include "invoicing/InvoiceRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/MoneyColumns.h"
#include "platform/db/Query.h"

namespace invoicing {

namespace {

// Reads the debtor row of an invoice, puts its payment state into words and flags, and builds SQL
// expressions for balances over the same six columns. readReceivable finds the row by its link
// key, receivableOf turns it into money values, and paymentState judges the result. The SQL
// builders take a table name or alias and differ in which columns they subtract. This list must
// hold every column that receivableOf asks for.
const QString kColumns = QStringLiteral("AMOUNT, TOTDEBIT, AMTPAID, TOTCREDIT, WROFF, REFUND");

QString column(const QString& row, const char* name)
{
    return row + QLatin1Char('.') + QLatin1String(name);
}

} // namespace

// The link is trimmed before the lookup. No row gives nullopt, and if several match, only the
// first is read.
std::optional<Receivable> readReceivable(db::Connection& connection, const QString& invoiceLink)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM DEBTORS WHERE INVCLILNK = :sLink"));
    q.bind(QStringLiteral("sLink"), invoiceLink.trimmed());
    q.open();
    if (q.eof())
        return std::nullopt;
    return receivableOf([&q](const QString& name) { return q.value(name); });
}

std::optional<Receivable> readReceivable(db::Connection& connection, int coyCode, const QString& cliCode,
                                         const QString& invoiceNo)
{
    return readReceivable(connection, invoiceLinkKey(invoiceNo, cliCode, coyCode));
}

// Takes a lookup function instead of a query, so any source that can give a value by column name
// will do. The braces fill Receivable by position, so their order must follow its fields.
Receivable receivableOf(const std::function<QVariant(const QString&)>& column)
{
    const auto money = [&column](const char* name) {
        return db::moneyValue(column(QString::fromLatin1(name)));
    };
    return {money("AMOUNT"), money("TOTDEBIT"), money("AMTPAID"), money("TOTCREDIT"), money("WROFF"), money("REFUND")};
}

PaymentState paymentState(const std::optional<Receivable>& receivable)
{
    PaymentState state;
    if (!receivable) {
        state.text = kNoReceivable;
        return state;
    }
    state.hasReceivable = true;
    const sys::Money difference = receivable->outstanding();
    // The sign picks the wording: 20 outstanding is still to pay, -20 is overpaid.
    if (!difference.isZero()) {
        state.hasPayments = receivable->hasPayments();
        state.text = (difference.isPositive() ? kToPay : kOverPaidBy) + difference.text();
    } else if (receivable->owed().isZero()) {
        // Nothing outstanding because nothing was owed, so the line is not marked as paid.
        state.text = kNothingPaid;
    } else {
        // Something was owed and the balance is zero, so it has been settled in full.
        state.text = kPaid;
        state.fullyPaid = true;
        state.hasPayments = true;
    }
    return state;
}

PaymentState paymentState(db::Connection& connection, int coyCode, const QString& cliCode, const QString& invoiceNo)
{
    return paymentState(readReceivable(connection, coyCode, cliCode, invoiceNo));
}

// The outer brackets let the expression stand inside a larger one, such as after a minus sign.
QString owedSql(const QString& row)
{
    return QStringLiteral("(%1 + %2)").arg(column(row, "AMOUNT"), column(row, "TOTDEBIT"));
}

QString settledSql(const QString& row)
{
    return QStringLiteral("(%1 + %2 + %3 + %4)")
        .arg(column(row, "AMTPAID"), column(row, "TOTCREDIT"), column(row, "WROFF"), column(row, "REFUND"));
}

// Leaves REFUND out. With 100 owed, 60 paid, 10 credited and 5 refunded it gives 30, where
// outstandingSql gives 25.
QString dueSql(const QString& row)
{
    return QStringLiteral("(%1 + %2 - %3 - %4 - %5)")
        .arg(column(row, "AMOUNT"), column(row, "TOTDEBIT"), column(row, "AMTPAID"), column(row, "TOTCREDIT"),
             column(row, "WROFF"));
}

QString outstandingSql(const QString& row)
{
    return QStringLiteral("(%1 + %2 - %3 - %4 - %5 - %6)")
        .arg(column(row, "AMOUNT"), column(row, "TOTDEBIT"), column(row, "AMTPAID"), column(row, "TOTCREDIT"),
             column(row, "WROFF"), column(row, "REFUND"));
}

// Leaves AMTPAID out, so payments do not lower it: the same figures give 85.
QString agedSql(const QString& row)
{
    return QStringLiteral("(%1 + %2 - %3 - %4 - %5)")
        .arg(column(row, "AMOUNT"), column(row, "TOTDEBIT"), column(row, "WROFF"), column(row, "TOTCREDIT"),
             column(row, "REFUND"));
}

// This and the two tests below compare through db::centsSql, so all three judge the balance in the
// same form.
QString outstandingNotZeroSql(const QString& row)
{
    return db::centsSql(outstandingSql(row)) + QStringLiteral(" <> 0");
}

QString outstandingAboveZeroSql(const QString& row)
{
    return db::centsSql(outstandingSql(row)) + QStringLiteral(" > 0");
}

QString outstandingZeroSql(const QString& row)
{
    return db::centsSql(outstandingSql(row)) + QStringLiteral(" = 0");
}

// Compares with AMOUNT alone: with AMOUNT 100, TOTDEBIT 10 and WROFF 100 it holds, though 10 is
// still owed.
QString writtenOffInFullSql(const QString& row)
{
    return db::centsSql(column(row, "WROFF")) + QStringLiteral(" = ") + db::centsSql(column(row, "AMOUNT"));
}

QString notWrittenOffInFullSql(const QString& row)
{
    return db::centsSql(column(row, "WROFF")) + QStringLiteral(" <> ") + db::centsSql(column(row, "AMOUNT"));
}

} // namespace invoicing
