// Supplier refunds: money a supplier pays back against one of its charges. A refund is kept
// twice under one key: a receipts row (TRANJOU, payee "S") and an income line of the cash
// journal (CBACTTR, reason "PAY") whose SRCHCODE is the refund's REF; both wait unbanked
// ("0-0-0") for a bank deposit, which finds the line by that key. Refunds are numbered from the
// supplier's SUPPTRNO counter, shared with its charges. Each routine is one write transaction:
// the two rows and the counter change together or not at all.
//
// Use:
//     const purchasing::RefundSaved saved = purchasing::addRefund(connection, 1, "1-ACME",
//         {.invoiceNo = "A77", .account = "4000", .amount = sys::Money::whole(23), .date = day});
//     purchasing::updateRefund(connection, 1, saved.id, moved);     // the line moves with it
//     purchasing::deleteRefund(connection, 1, saved.id);            // refused once deposited
#pragma once

#include <QDate>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace purchasing {

inline const QString RefundAmountMissingText = QStringLiteral("You must entre a refund amount!");
inline const QString RefundDepositedText = QStringLiteral("Cannot delete a deposited refund.");
inline const QString RefundDeleteFailedText =
    QStringLiteral("Unable to delete the entry...another user may be editing it.");
// A refund a finalised GST return counted keeps what the return saw, as every cash-book row does.
inline const QString RefundCountedEditText = QStringLiteral("Cannot edit... G.S.T. has been calculated.");
inline const QString RefundCountedDeleteText = QStringLiteral("Cannot delete, G.S.T. has been calculated.");
// What the screen says when a save or deletion could not be written.
inline const QString RefundSaveFailedText = QStringLiteral("The refund could not be saved, and nothing of it was written.");

struct RefundEntry {
    QString invoiceNo;   // one of the supplier's charges
    QString account;     // the ledger account the refund is taken into
    sys::Money amount;
    sys::Money tax;
    QDate date;
    QString narrative;
    QString payMethod;   // "CSH", "CHQ", "CC", "DC", "DD", "EF"; empty keeps the stored one
};

// The refund's key: supplier code, account, invoice number and refund number joined by "-",
// cut in the middle (never its number) to the width that both the refund's REF and its journal
// line's SRCHCODE hold, so the two are always the same text.
QString refundReference(const QString& suppCode, const QString& account, const QString& invoiceNo,
                        const QString& number);

// GST applies to a refund only when the company has GST on and the supplier is registered.
bool refundHasGst(bool companyGst, bool supplierRegistered);
// The GST inside `amount` proposed for the tax box: 0 when GST does not apply.
sys::Money proposedRefundTax(sys::Money amount, bool applies, sys::Percent rate);

enum class RefundSave { Saved, NoSupplier, NoInvoice, NoAccount, ZeroAmount, Missing, Counted };
// Why a save was refused, in the screen's words (empty for Saved).
QString refundRefusalText(RefundSave result);
struct RefundSaved {
    RefundSave result = RefundSave::Saved;
    qint64 id = 0;          // the receipts row
    QString reference;      // REF = SRCHCODE
    QString number;         // the supplier's transaction number it took
};

// A new refund of supplier `supplierKey`: its number taken from the supplier's counter, both
// rows written. Refused for an unknown supplier, an invoice number that is none of the
// supplier's charges, an account the company does not have, and an amount of 0. A date inside
// a finalised GST return's period throws db::GstLockedError (platform/db/GstLock.h).
RefundSaved addRefund(db::Connection& connection, int coyCode, const QString& supplierKey, const RefundEntry& entry);
// Whether a finalised GST return counted refund `refundId` (its GSTCALC): it is then neither
// changed nor deleted.
bool refundCounted(db::Connection& connection, qint64 refundId);

// Rewrites refund `refundId` and its journal line (found by the refund's key, on whatever
// account it was): the key, the number and the banking fields stay, and a line's GSTCALC of 1
// is never written back to 0. Refused (Counted) for a refund a GST return counted; a new amount,
// tax or date for a refund dated inside a finalised GST return's period, or a date moved into
// one, throws db::GstLockedError.
RefundSave updateRefund(db::Connection& connection, int coyCode, qint64 refundId, const RefundEntry& entry);

enum class RefundDeletion { Deleted, Missing, Deposited, LineMissing, Counted };
// Deletes the refund and its journal line together; a refund a GST return counted, a deposited
// refund, or one whose line cannot be found while its account has journal lines, is kept whole.
// A refund dated inside a finalised GST return's period throws db::GstLockedError.
RefundDeletion deleteRefund(db::Connection& connection, int coyCode, qint64 refundId);

} // namespace purchasing
