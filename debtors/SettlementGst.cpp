// The GST a settlement of an invoice carries.
#include "debtors/SettlementGst.h"

#include <algorithm>

#include "company/LinkKeys.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/Receivables.h"
#include "platform/db/Connection.h"
#include "platform/db/RowById.h"

namespace debtors {

namespace {

sys::Money sum(db::Connection& connection, const QString& sql, const QVariantList& values)
{
    return db::moneyValue(connection.scalar(sql, values));
}

// The customer's receipts of the invoice (a supplier refund carries SUPPCOY).
const QString kReceipts = QStringLiteral("FROM TRANJOU WHERE COYCODE = ? AND CLIENTCOY = ? AND INVOICENO = ? "
                                         "AND TRIM(COALESCE(SUPPCOY, '')) = ''");
const QString kNotes = QStringLiteral("FROM CBNOTES WHERE INVCODECOY = ? AND TRIM(COALESCE(CLICODE, '')) <> ''");
const QString kWriteOffs = QStringLiteral("FROM WRITEOFF WHERE COYCODE = ? AND CLIENTCOY = ? AND INVOICENO = ?");

// What the changed settlement took off the invoice's amount due, when it is on this invoice.
sys::Money changedAmount(db::Connection& connection, const SettledInvoice& inv, const SettlementBeingChanged& changed)
{
    const QString coy = QString::number(inv.coyCode);
    const QString client = company::linkKey(inv.cliCode, inv.coyCode);
    const QString invoiceNo = inv.invoiceNo.trimmed();
    sys::Money amount;
    if (!changed.receiptRef.isEmpty())
        amount += sum(connection, QStringLiteral("SELECT SUM(AMOUNT) ") + kReceipts + QStringLiteral(" AND REF = ?"),
                      {coy, client, invoiceNo, changed.receiptRef});
    if (changed.noteId)
        amount += sum(connection,
                      QStringLiteral("SELECT SUM(CRDRAMOUNT) ") + kNotes + QStringLiteral(" AND CRDR = 'CR' AND %1 = ?")
                                                                               .arg(db::identity()),
                      {invoicing::invoiceLinkKey(invoiceNo, inv.cliCode, inv.coyCode), changed.noteId});
    if (changed.writeOffId)
        amount += sum(connection, QStringLiteral("SELECT SUM(AMOUNT) ") + kWriteOffs + QStringLiteral(" AND %1 = ?").arg(db::identity()),
                      {coy, client, invoiceNo, changed.writeOffId});
    return amount;
}

// Half a cent at most for every rounding that stands between the invoice's GST and a part of
// it: each line of the invoice and each settlement already on file. A wider gap is no rounding
// (a tax typed on purpose, an overpayment, older rows) and is left as it is.
qint64 roundingsOf(db::Connection& connection, const SettledInvoice& inv)
{
    const QString coy = QString::number(inv.coyCode);
    const QString client = company::linkKey(inv.cliCode, inv.coyCode);
    const QString invoiceNo = inv.invoiceNo.trimmed();
    const QString link = invoicing::invoiceLinkKey(invoiceNo, inv.cliCode, inv.coyCode);
    // The four counts in one statement.
    const QString sql = QStringLiteral("SELECT (SELECT COUNT(*) FROM INVDETAIL WHERE INVCLICOY = ?) + (SELECT COUNT(*) ")
                        + kReceipts + QStringLiteral(") + (SELECT COUNT(*) ") + kNotes + QStringLiteral(") + (SELECT COUNT(*) ")
                        + kWriteOffs + QStringLiteral(")");
    return connection.scalar(sql, {link, coy, client, invoiceNo, link, coy, client, invoiceNo}).toLongLong() + 1;
}

// The statement that gives the invoice's GST less what its other settlements carry: each part
// is whole cents, so the difference is too.
QString remainingGstSql(const SettledInvoice& inv, const SettlementBeingChanged& changed, QVariantList& values)
{
    const QString coy = QString::number(inv.coyCode);
    const QString client = company::linkKey(inv.cliCode, inv.coyCode);
    const QString invoiceNo = inv.invoiceNo.trimmed();
    const QString link = invoicing::invoiceLinkKey(invoiceNo, inv.cliCode, inv.coyCode);
    const QString exceptId = QStringLiteral(" AND %1 <> ?").arg(db::identity());

    QString sql = QStringLiteral("COALESCE((SELECT INVGST FROM CBINVOICE WHERE INVCLICOY = ? AND COYCODE = ?), 0)"
                                 " - COALESCE((SELECT SUM(GSTAMT) ") + kReceipts;
    values += {link, coy, coy, client, invoiceNo};
    if (!changed.receiptRef.isEmpty()) {
        sql += QStringLiteral(" AND REF <> ?");
        values.append(changed.receiptRef);
    }
    sql += QStringLiteral("), 0) + COALESCE((SELECT SUM(CASE WHEN CRDR = 'DR' THEN GSTAMT ELSE -GSTAMT END) ") + kNotes;
    values.append(link);
    if (changed.noteId) {
        sql += exceptId;
        values.append(changed.noteId);
    }
    sql += QStringLiteral("), 0) - COALESCE((SELECT SUM(GSTAMT) ") + kWriteOffs;
    values += {coy, client, invoiceNo};
    if (changed.writeOffId) {
        sql += exceptId;
        values.append(changed.writeOffId);
    }
    return sql + QStringLiteral("), 0)");
}

// The invoice's remaining GST, or nothing when the invoice is zero-rated: one statement.
std::optional<sys::Money> remainingUnlessZeroRated(db::Connection& connection, const SettledInvoice& inv,
                                                   const SettlementBeingChanged& changed)
{
    QVariantList values{invoicing::invoiceLinkKey(inv.invoiceNo.trimmed(), inv.cliCode, inv.coyCode),
                        QString::number(inv.coyCode)};
    const QString sql = QStringLiteral("SELECT CASE WHEN COALESCE((SELECT ZERORATED FROM CBINVOICE WHERE INVCLICOY = ? "
                                       "AND COYCODE = ?), 0) = 1 THEN NULL ELSE ")
                        + remainingGstSql(inv, changed, values) + QStringLiteral(" END");
    const QVariant remaining = connection.scalar(sql, values);
    if (remaining.isNull())
        return std::nullopt;
    return db::moneyValue(remaining);
}

} // namespace

sys::Money remainingInvoiceGst(db::Connection& connection, const SettledInvoice& inv, const SettlementBeingChanged& changed)
{
    QVariantList values;
    const QString sql = QStringLiteral("SELECT ") + remainingGstSql(inv, changed, values);
    return sum(connection, sql, values);
}

sys::Money settlementGst(db::Connection& connection, const SettledInvoice& inv, sys::Money amount, sys::Money proposed,
                         const SettlementBeingChanged& changed)
{
    return settlementGst(connection, inv, invoicing::readReceivable(connection, inv.coyCode, inv.cliCode, inv.invoiceNo),
                         amount, proposed, changed);
}

sys::Money settlementGst(db::Connection& connection, const SettledInvoice& inv,
                         const std::optional<invoicing::Receivable>& receivable, sys::Money amount, sys::Money proposed,
                         const SettlementBeingChanged& changed)
{
    if (!receivable)
        return proposed;
    const std::optional<sys::Money> unlessZeroRated = remainingUnlessZeroRated(connection, inv, changed);
    if (!unlessZeroRated)
        return {};
    const sys::Money remaining = *unlessZeroRated;
    const sys::Money dueWithout = receivable->due() + changedAmount(connection, inv, changed);
    if (amount >= dueWithout) {
        const qint64 gap = (remaining - proposed).abs().cents();
        if (2 * gap <= roundingsOf(connection, inv))
            return remaining;
    }
    // What the invoice never charged (a GST-free part, GST already taken by its other
    // settlements) is not claimed back.
    if (proposed.isPositive())
        return std::min(proposed, std::max(remaining, sys::Money()));
    return proposed;
}

} // namespace debtors
