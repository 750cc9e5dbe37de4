// Supplier refunds and their journal lines.
#include "purchasing/SupplierRefunds.h"

#include <functional>

#include "company/CompanySettings.h"
#include "company/JournalLines.h"
#include "platform/db/Connection.h"
#include "platform/db/GstLock.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/Schema.h"
#include "purchasing/Payables.h"

namespace purchasing {

namespace {

// Adds, changes and deletes supplier refunds, keeping the TRANJOU row and its CBACTTR journal line
// in step. Adding and changing share check, which refuses bad input, and everySave, which prepares
// the fields both rows get on each save; addRefund then adds the number, key and unbanked marks
// that later edits leave alone. The stored REF is the link between the two rows, so updating and
// deleting read it before they touch the journal. Each routine works inside one transaction and
// commits last, so a refusal or an exception on the way leaves both rows as they were.
const QString Refunds = QStringLiteral("TRANJOU");
const QString Journal = QStringLiteral("CBACTTR");
const QString& Unbanked = company::NotBanked;

// Gives 0 for a field the schema does not list, which refundReference takes as no limit.
int widthOf(const QString& table, const QString& field)
{
    const db::Field* column = db::Schema::instance().get(table).field(field);
    return column ? column->width : 0;
}

QVariant money(sys::Money amount)
{
    return QVariant::fromValue(amount);
}

// What the entry decides of the account: its link code, department branch and whether it is one
// of the company's accounts.
struct RefundAccount {
    bool found = false;
    QString linkCode;
    int branch = 0;
};

// Finds the account's link code first, since the branch is looked up in CBCOY by company and link
// code. Without such a CBCOY row the branch stays 0 and the account still counts as found.
RefundAccount refundAccount(db::Connection& connection, int coyCode, const QString& code)
{
    RefundAccount a;
    const LineAccount account = lineAccount(connection, coyCode, code);
    if (!account.found)
        return a;
    a.found = true;
    a.linkCode = account.linkCode;
    a.branch = connection
                   .scalar(QStringLiteral("SELECT BRANCH FROM CBCOY WHERE COYCODE = ? AND LINKCODE = ?"),
                           {coyCode, account.linkCode})
                   .toInt();
    return a;
}

bool chargeExists(db::Connection& connection, const QString& supplierKey, const QString& invoiceNo)
{
    return findCharge(connection, supplierKey, invoiceNo).has_value();
}

// The fields of both rows written on every save: the refund's row and its cash-journal line.
struct EverySave {
    QVariantMap refund;
    std::function<void(company::JournalLine&)> line;
};

EverySave everySave(db::Connection& connection, int coyCode, const Supplier& supplier, const RefundEntry& e,
                    const RefundAccount& account)
{
    const auto company = company::companySettings(connection, coyCode);
    const bool gst = refundHasGst(company.gstEnabled, supplier.gstRegistered);
    const QString acct = e.account.trimmed();
    EverySave s;
    s.refund = {{"SUPPCOY", supplier.key}, {"LINKCODE", account.linkCode}, {"INVOICENO", e.invoiceNo.trimmed()},
                {"ACCTCODE", acct}, {"AMOUNT", money(e.amount)}, {"GSTAMT", money(e.tax)}, {"PAY_DATE", e.date},
                {"NARRATIVE", e.narrative.left(widthOf(Refunds, QStringLiteral("NARRATIVE")))}};
    // Left out rather than written empty, so an update does not touch the stored method.
    if (!e.payMethod.isEmpty())
        s.refund.insert(QStringLiteral("PAYMETHOD"), e.payMethod);
    // The mark is 1 only when GST applies to the refund and the company's basis is not "P"; with
    // "P", or without GST, it is 0. updateRefund may put the stored mark back afterwards.
    const bool marked = gst && company.gstBasis.trimmed() != QLatin1String("P");
    // Captures by copy, because the function is called after everySave has returned. Only the
    // supplier's code is taken, not the whole record.
    s.line = [=, code = supplier.code](company::JournalLine& l) {
        l.branch = account.branch;
        l.linkCode = account.linkCode;
        l.account = acct;
        l.date = e.date;
        l.suppCode = code;
        l.narrative = e.narrative;
        l.amount = e.amount;
        l.busAmt = e.amount;
        // A refund from a supplier not registered for GST (or in a company without it) carries none.
        l.gst = gst ? e.tax : sys::Money();
        l.hasGst = gst;
        l.gstCalc = marked ? 1 : 0;
        l.zeroRated = false;
        l.tranType = company::IncomeLine;
        l.reason = company::reason::Receipt;
    };
    return s;
}

// What stops a refund of the supplier being saved; Saved when nothing does.
RefundSave check(db::Connection& connection, int coyCode, const std::optional<Supplier>& supplier,
                 const RefundEntry& e, RefundAccount& account)
{
    if (!supplier || supplier->coyCode != coyCode)
        return RefundSave::NoSupplier;
    if (e.invoiceNo.trimmed().isEmpty() || !chargeExists(connection, supplier->key, e.invoiceNo))
        return RefundSave::NoInvoice;
    account = refundAccount(connection, coyCode, e.account);
    if (!account.found)
        return RefundSave::NoAccount;
    if (e.amount.isZero())
        return RefundSave::ZeroAmount;
    return RefundSave::Saved;
}

} // namespace

// Cuts the joined text but never the number, which keeps one supplier's refunds apart. With
// "ACME", "4000", "A77" and "12" the full key is "ACME-4000-A77-12", 16 characters; at a width of
// 14 the suffix "-12" takes 3, the head is cut to 11, and the key is "ACME-4000-A-12".
QString refundReference(const QString& suppCode, const QString& account, const QString& invoiceNo,
                        const QString& number)
{
    const int width = std::min(widthOf(Refunds, QStringLiteral("REF")), widthOf(Journal, QStringLiteral("SRCHCODE")));
    const QString suffix = QLatin1Char('-') + number;
    const QString head = suppCode.trimmed() + QLatin1Char('-') + account + QLatin1Char('-') + invoiceNo;
    return width > 0 ? head.left(width - int(suffix.size())) + suffix : head + suffix;
}

bool refundHasGst(bool companyGst, bool supplierRegistered)
{
    return companyGst && supplierRegistered;
}

sys::Money proposedRefundTax(sys::Money amount, bool applies, sys::Percent rate)
{
    return applies ? amount.gstContent(rate) : sys::Money();
}

QString refundRefusalText(RefundSave result)
{
    // There is no default case, so a compiler can warn when a new result has no text; the last
    // return covers a value outside the enum.
    switch (result) {
    case RefundSave::Saved:
        return {};
    case RefundSave::NoSupplier:
        return QStringLiteral("The supplier is no longer on file.");
    case RefundSave::NoInvoice:
        return QStringLiteral("Cannot find invoice...view list.");
    case RefundSave::NoAccount:
        return QStringLiteral("Cannot find this account!");
    case RefundSave::ZeroAmount:
        return QStringLiteral("There is no refund amount.");
    case RefundSave::Missing:
        return QStringLiteral("The refund is no longer on file.");
    case RefundSave::Counted:
        return RefundCountedEditText;
    }
    return {};
}

RefundSaved addRefund(db::Connection& connection, int coyCode, const QString& supplierKey, const RefundEntry& entry)
{
    db::Transaction transaction(connection);
    const auto supplier = supplierByKey(connection, supplierKey);
    RefundAccount account;
    RefundSaved saved;
    saved.result = check(connection, coyCode, supplier, entry, account);
    // Returns before the counter is touched, so a refused entry uses up no number.
    if (saved.result != RefundSave::Saved)
        return saved;
    db::refuseFinalisedDate(connection, coyCode, entry.date);
    // Comes after the date test and before the reference, which contains the number. The counter
    // belongs to this transaction, so a failure further down gives the number back.
    saved.number = takeSupplierTransactionNo(connection, supplier->key);
    saved.reference = refundReference(supplier->code, entry.account, entry.invoiceNo, saved.number);
    EverySave s = everySave(connection, coyCode, *supplier, entry, account);
    // Fields only a new refund gets; they stay out of everySave so that an edit cannot reset them.
    // PAYEE "S" is what updateRefund and deleteRefund search by. CLIENTCOY puts the code first:
    // "ACME" in company 1 gives "ACME-1".
    s.refund.insert({{"TRANNO", saved.number.toLongLong()}, {"REF", saved.reference}, {"COYCODE", QString::number(coyCode)},
                     {"PAYEE", QStringLiteral("S")}, {"CLICODE", supplier->code},
                     {"CLIENTCOY", supplier->code + QLatin1Char('-') + QString::number(coyCode)},
                     {"BANKLINK", Unbanked}, {"BNKTRNLNK", Unbanked}, {"DEPOSITED", 0}});
    company::JournalLine line;
    s.line(line);
    line.tranNum = saved.number.toLongLong();
    line.ref = saved.number;
    // Must equal the refund's REF, as later edits and deletions find the line by it; `ref` holds
    // just the number.
    line.searchCode = saved.reference;
    line.coyCode = coyCode;
    line.markNotBanked();
    line.lineNo = 0;
    saved.id = connection.insert(Refunds, s.refund);
    company::addJournalLine(connection, line);
    transaction.commit();
    return saved;
}

bool refundCounted(db::Connection& connection, qint64 refundId)
{
    return db::gstLockedRows(connection, Refunds, QStringLiteral("%1 = ?").arg(db::identity()), {refundId});
}

RefundSave updateRefund(db::Connection& connection, int coyCode, qint64 refundId, const RefundEntry& entry)
{
    db::Transaction transaction(connection);
    // The payee test makes the id of a row that is not a supplier refund come back as Missing.
    const QVariant key = connection.scalar(
        QStringLiteral("SELECT SUPPCOY FROM TRANJOU WHERE %1 = ? AND PAYEE = 'S'").arg(db::identity()), {refundId});
    if (!key.isValid())
        return RefundSave::Missing;
    if (refundCounted(connection, refundId))
        return RefundSave::Counted;
    // The stored values are read before the update overwrites them: the old key finds the journal
    // line, and the old amounts and date decide whether the period tests apply.
    db::Query stored(connection);
    stored.setSql(QStringLiteral("SELECT REF, AMOUNT, GSTAMT, PAY_DATE FROM TRANJOU WHERE %1 = ?").arg(db::identity()));
    stored.bind(1, refundId);
    stored.open();
    const QString reference = stored.asString(QStringLiteral("REF"));
    const auto supplier = supplierByKey(connection, key.toString());
    RefundAccount account;
    const RefundSave result = check(connection, coyCode, supplier, entry, account);
    if (result != RefundSave::Saved)
        return result;
    // Nothing dated inside a finalised GST return's period changes its amounts or date, and
    // nothing moves into one.
    const QDate oldDate = stored.asDate(QStringLiteral("PAY_DATE"));
    // Other edits skip the period test: a new narrative alone goes through, while an amount
    // changed from 23 to 25 has both the old and the new date tested.
    if (entry.amount != stored.asMoney(QStringLiteral("AMOUNT")) || entry.tax != stored.asMoney(QStringLiteral("GSTAMT"))
        || entry.date != oldDate) {
        db::refuseFinalisedDate(connection, coyCode, oldDate);
        db::refuseFinalisedDate(connection, coyCode, entry.date);
    }
    EverySave s = everySave(connection, coyCode, *supplier, entry, account);
    connection.update(Refunds, s.refund, QStringLiteral("%1 = ?").arg(db::identity()), {refundId});
    // Matched by company and key, not by account, because this very edit may move the line to
    // another account.
    company::changeJournalLines(connection, QStringLiteral("COYCODE = ? AND SRCHCODE = ?"),
                                {QString::number(coyCode), reference}, [&](company::JournalLine& l) {
                                    // A line the GST return is to leave alone (GSTCALC 1) stays so; a
                                    // line's stored mark is never written back to 0.
                                    const int stored = l.gstCalc;
                                    // This overwrites gstCalc, so the stored mark had to be read
                                    // first. If the line held 1 and the edit works out 0, the 1 is
                                    // put back.
                                    s.line(l);
                                    if (!db::gstLocked(l.gstCalc))
                                        l.gstCalc = stored;
                                });
    transaction.commit();
    return RefundSave::Saved;
}

RefundDeletion deleteRefund(db::Connection& connection, int coyCode, qint64 refundId)
{
    db::Transaction transaction(connection);
    db::Query q(connection);
    // Two of the tests below read columns by position, so the order here matters: 0 is REF, 1
    // ACCTCODE, 2 DEPOSITED.
    q.setSql(QStringLiteral("SELECT REF, ACCTCODE, DEPOSITED, PAY_DATE FROM TRANJOU WHERE %1 = ? AND PAYEE = 'S'")
                 .arg(db::identity()));
    q.bind(1, refundId);
    q.open();
    if (q.eof())
        return RefundDeletion::Missing;
    if (refundCounted(connection, refundId))
        return RefundDeletion::Counted;
    if (q.value(2).toInt() != 0)
        return RefundDeletion::Deposited;
    db::refuseFinalisedDate(connection, coyCode, q.asDate(QStringLiteral("PAY_DATE")));
    const QString reference = q.value(0).toString();
    const QString coy = QString::number(coyCode);
    // Asks for any line of the account, not just this refund's. If there is one, the refund's own
    // line must be found too; if the account has none, the refund row is deleted alone.
    const bool accountHasLines =
        connection.scalar(QStringLiteral("SELECT 1 FROM CBACTTR WHERE COYCODE = ? AND ACCTCODE = ? LIMIT 1"),
                          {coy, q.value(1).toString().trimmed()})
            .isValid();
    if (accountHasLines) {
        // Removing no line ends the deletion before the refund row is touched, so a refund is not
        // dropped while its line may stand under another key.
        if (company::removeJournalLines(connection, QStringLiteral("COYCODE = ? AND SRCHCODE = ?"), {coy, reference}) == 0)
            return RefundDeletion::LineMissing;
    }
    connection.remove(Refunds, QStringLiteral("%1 = ?").arg(db::identity()), {refundId});
    transaction.commit();
    return RefundDeletion::Deleted;
}

} // namespace purchasing
