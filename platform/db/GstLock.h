// The GST lock: a row that a finalised GST return counted carries GSTCALC 1 (cash-journal
// lines, cheque and payment headers and lines, receipts and refunds, write-offs, customer and
// supplier notes, supplier charges and customer invoices); a cash-journal line whose GST is
// counted through the document it settles carries 2 and is not locked. Such a row keeps its amounts, dates
// and accounts: every entry screen asks here before it changes or deletes one, and refuses with
// its own words when the answer is yes.
//
// The period of a finalised return is closed as a whole: no invoice, receipt, note, write-off,
// supplier charge, cash-journal line or journal dated inside it is entered, and none dated inside
// it changes its amounts or date or is deleted, or its GST would never be returned (or returned
// twice). The posting routines ask refuseFinalisedDate() inside their transactions.
#pragma once

#include <optional>
#include <vector>

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "platform/db/Error.h"

namespace db {

class Connection;

// What a row's GSTCALC says. Every table's rows are written open and a finalised return marks
// what it counted. A cash-journal line may instead say that the return takes its GST from the
// document it settles (a payment of a supplier charge on the invoice basis, a refund of a
// customer's invoice): the line itself was counted by no return and is not locked, and a return
// on the payments basis, which counts no documents, counts it as an open line.
inline constexpr int GstOpen = 0;
inline constexpr int GstCounted = 1;
inline constexpr int GstThroughDocument = 2;

// Whether a stored GSTCALC marks the row as counted by a finalised return.
inline bool gstLocked(const QVariant& gstCalc)
{
    const int mark = gstCalc.toInt();
    return mark != GstOpen && mark != GstThroughDocument;
}
// The same as SQL over the row's GSTCALC (`alias` with its dot, or empty).
QString gstLockedSql(const QString& alias = {});

// Whether any row of `table` that meets `condition` (plain SQL with ? for `values`) is locked:
// one row by its key, or the lines of a document. Throws db::Error.
bool gstLockedRows(Connection& connection, const QString& table, const QString& condition,
                   const QVariantList& values = {});

// The words the screens refuse a counted row with.
inline const QString GstLockedEditText = QStringLiteral("Cannot edit. G.S.T. has been calculated.");
inline const QString GstLockedDeleteText = QStringLiteral("Cannot delete. G.S.T. has been calculated.");

// A write refused by the lock; its message is what the user is told. Forms that show a failed
// write through ui::showWriteFailure or ui::showServerTrouble show it as it is.
class GstLockedError : public Error {
public:
    explicit GstLockedError(const QString& message) : Error(message, ErrorKind::Constraint) {}
};

// The period of a finalised GST return.
struct GstReturnPeriod {
    QDate start;
    QDate end;
};
// The finalised return of company `coy` whose period holds `date`; nothing for a null date, a
// date no finalised return covers, or a data folder without returns. Throws db::Error.
std::optional<GstReturnPeriod> finalisedGstPeriod(Connection& connection, int coy, const QDate& date);
// "The G.S.T. return for 1 July 2027 to 31 August 2027 is final: nothing dated in that period
// can be entered, changed or deleted."
QString finalisedPeriodText(const GstReturnPeriod& period);
// Throws GstLockedError with finalisedPeriodText() when `date` lies in a finalised period of
// company `coy`. For a change, ask for the old date and the new one.
void refuseFinalisedDate(Connection& connection, int coy, const QDate& date);

// A row that the return counts on some bases only (a customer's receipt: the cash journal's
// income, which only the payments basis counts): `countedOn` holds the letters of those bases
// ("P", "I", "H"; a basis of another letter reads as the payments basis, as the return reads
// it); `companyBasis` is the company's basis now. Refused as above when `date` lies in a
// finalised period whose return counted such rows (on the basis saved with it, or the company's
// when it was saved without one) or would count them worked out again on the company's basis;
// accepted otherwise, since neither return declares anything of it.
struct GstCountingBases {
    QString countedOn;
    QString companyBasis;
};
void refuseFinalisedDate(Connection& connection, int coy, const QDate& date, const GstCountingBases& bases);

// The finalised periods of one company, read once: for a run that checks the dates of many rows
// inside one transaction (an import). Throws db::Error.
class FinalisedPeriods {
public:
    FinalisedPeriods(Connection& connection, int coy);
    // Throws GstLockedError with finalisedPeriodText() when `date` lies in one of the periods.
    void refuse(const QDate& date) const;

private:
    std::vector<GstReturnPeriod> periods_;
};

// For a writer that deletes or moves many rows at once (a customer's, a job card's): throws
// GstLockedError with `refusal` when a row of `table` that meets `condition` (plain SQL over the
// table's own columns, with ? for `values`) is locked, or with finalisedPeriodText() when one is
// dated, by `dateField`, inside a finalised period of company `coy`. A table the data folder
// lacks holds nothing locked. Throws db::Error.
void refuseLockedRows(Connection& connection, int coy, const QString& table, const QString& dateField,
                      const QString& condition, const QVariantList& values,
                      const QString& refusal = GstLockedDeleteText);

} // namespace db
