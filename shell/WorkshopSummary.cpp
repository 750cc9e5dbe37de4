// The workshop control centre's summary.
#include "shell/WorkshopSummary.h"

#include <QString>
#include <QVariant>

#include "invoicing/Receivables.h"
#include "platform/db/Connection.h"

namespace shell {

namespace {

// Sum of `expression` over the company's rows of `table` dated within the range and meeting
// `condition`. Table, fields and conditions are fixed texts of this unit; values are bound.
sys::Money sumOf(db::Connection& connection, const char* table, const char* dateField, const char* expression,
                 const char* condition, const QVariant& coy, const QDate& from, const QDate& to)
{
    const QString sql = QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE COYCODE = ? AND %3 >= ? AND %3 <= ? %4")
                            .arg(QLatin1String(expression), QLatin1String(table), QLatin1String(dateField),
                                 QLatin1String(condition));
    if (!connection.hasTable(QLatin1String(table)))
        return {};
    return db::moneyValue(connection.scalar(sql, {coy, from.toString(Qt::ISODate), to.toString(Qt::ISODate)}));
}

} // namespace

LedgerSummary ledgerSummary(db::Connection& connection, int coyCode, const QDate& from, const QDate& to)
{
    const QVariant coy = coyCode;
    const QVariant coyText = QString::number(coyCode);
    const char* withCustomer = "AND TRIM(COALESCE(CLICODE, '')) <> ''";
    const char* overhead = "AND TRIM(COALESCE(CLICODE, '')) = ''";
    LedgerSummary s;
    s.staffCharges = sumOf(connection, "TSLEDGER", "ENTRYDATE", "CHARAMT", withCustomer, coy, from, to);
    s.staffCost = sumOf(connection, "TSLEDGER", "ENTRYDATE", "COSTAMT", withCustomer, coy, from, to);
    s.overheads = sumOf(connection, "TSLEDGER", "ENTRYDATE", "COSTAMT", overhead, coy, from, to);
    s.materialsCharges = sumOf(connection, "MATLEDG", "MATDATE", "MATCHARGE", "", coyText, from, to);
    s.materialsCost = sumOf(connection, "MATLEDG", "MATDATE", "MATCOST", "", coyText, from, to);
    s.plantCharges = sumOf(connection, "PLTLEDGER", "ENTRYDATE", "CHARAMT", "", coy, from, to);
    s.plantCost = sumOf(connection, "PLTLEDGER", "ENTRYDATE", "COSTAMT", "", coy, from, to);
    return s;
}

CustomerTotals customerTotals(db::Connection& connection, int coyCode, const QDate& from, const QDate& to)
{
    const QVariant coy = QString::number(coyCode);
    CustomerTotals t;
    t.invoiced = sumOf(connection, "DEBTORS", "ENTRYDATE", "AMOUNT", "", coy, from, to);
    t.paid = sumOf(connection, "TRANJOU", "PAY_DATE", "AMOUNT", "AND COALESCE(PAYEE, '') <> 'S'", coy, from, to);
    // What the invoices of the range still owe by the debtors' one balance rule: the invoice and
    // its debit notes less receipts, refunds, credit notes and write-offs.
    t.outstanding = sumOf(connection, "DEBTORS", "ENTRYDATE", qPrintable(invoicing::outstandingSql(QStringLiteral("DEBTORS"))),
                          "", coy, from, to);
    t.writtenOff = sumOf(connection, "WRITEOFF", "ENT_DATE", "AMOUNT", "", coy, from, to);
    t.credits = sumOf(connection, "CBNOTES", "CRDR_DATE", "CRDRAMOUNT", "AND COALESCE(CRDR, '') = 'CR'", coy, from, to);
    t.debits = sumOf(connection, "CBNOTES", "CRDR_DATE", "CRDRAMOUNT", "AND COALESCE(CRDR, '') <> 'CR'", coy, from, to);
    return t;
}

} // namespace shell
