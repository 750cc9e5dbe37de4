// The GST return of one company and period: the selections of the cash journal and of the
// customer and supplier documents that stand behind it, Boxes 5 to 15 on the payments, invoice
// and hybrid bases, the next period after the last saved return, and the finalising that locks
// the counted rows and saves the return in one transaction. The audit lists take their sections
// from the same selections, so a list always shows the rows its box counts.
#pragma once

#include <functional>
#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <stdexcept>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace finreports {

inline const QString kGstPayments = QStringLiteral("P");
inline const QString kGstInvoice = QStringLiteral("I");
inline const QString kGstHybrid = QStringLiteral("H");

struct GstPeriod {
    QDate start;
    QDate end;
    bool operator==(const GstPeriod&) const = default;
};

// The last day of the month `months` - 1 after the start's month (start 15 March, two months:
// 30 April). Any number of months from 1 to 12 follows the same rule; below 1 counts as 1.
QDate gstPeriodEnd(const QDate& start, int months);
// The period after the company's last saved return; nullopt when it has none.
std::optional<GstPeriod> nextGstPeriod(db::Connection& connection, int coy, int months);
// The payment due date proposed on the screen: 28 days after the period end.
QDate gstDueDate(const QDate& end);
// A reprint's due date: 30 days after the saved period's end.
QDate gstReprintDueDate(const QDate& end);

// The rows the return reads. Each is one SQL aggregate over the company's rows of the period.
// "Open" is a row no finalised return counted; a cash-journal line whose GST a return takes from
// the document it settles (db::GstThroughDocument) is open to the cash-expense selections of the
// payments and hybrid bases, which count no supplier charges, and left to its charge by the
// invoice basis.
enum class GstSelection {
    CashIncome,             // cash journal: GST income accounts wholly business, HASGST
    ZeroRatedCashIncome,    // the same, zero-rated
    CashExpenses,           // GST expense accounts wholly business, HASGST, not zero-rated, open
    PrivateUseAdjustments,  // GST expense accounts part private, not zero-rated, open
    // Journal adjustments of GST income accounts: the invoice and hybrid bases count them beside
    // the invoices, as they count the journals' expense lines beside the purchases, so that a
    // journal between a GST income and a GST expense account weighs the same on both sides.
    JournalIncome,          // journal lines of GST income accounts wholly business, HASGST, open
    ZeroRatedJournalIncome, // the same, zero-rated
    CustomerInvoices,       // every open customer invoice
    ZeroRatedInvoices,      // the open customer invoices that are zero-rated
    CustomerDebits,
    CustomerCredits,
    SupplierDebits,
    SupplierCredits,
    SupplierRefunds,
    SupplierCharges,        // open charges with GST, wholly business
    PartPrivateCharges,     // open charges with GST, part private, GST not 0
    WriteOffs,
    // Purchases paid straight from the bank or in cash (bank entries, payments to no supplier
    // charge, cash lines, recurring entries, journals): the invoice basis counts them beside the
    // supplier charges. A line that pays a supplier charge is left out: the charge counts it.
    BankPurchases,          // GST expense accounts wholly business, HASGST, not zero-rated, open
    BankPrivateUse,         // GST expense accounts part private, not zero-rated, open
};

struct GstSums {
    sys::Money amount;
    sys::Money gst;
};


// The two figures typed on the screen.
struct GstEntries {
    sys::Money box9;              // sales adjustments (payments and hybrid bases only)
    sys::Money manualAdjustment;  // added to Box 13
};

struct GstBoxes {
    sys::Money box5, box6, box7, box8, box9, box10, box11, box12, box13, box14, box15;
    bool operator==(const GstBoxes&) const = default;
};

// Boxes 5 to 15 on `basis` ("P", "I" or "H"; any other basis reads as the payments basis).
// Throws db::Error.
GstBoxes calculateGstBoxes(db::Connection& connection, int coy, const QString& basis, const GstPeriod& period,
                           const GstEntries& entries);
// Box 7, 10, 14 and 15 from the others (Box 15 = Box 10 - Box 14, whatever the sign of Box 14).
void completeGstBoxes(GstBoxes& boxes);

// What the return was worked out with, saved with it so that a reprint says the same.
struct GstTerms {
    QString basis;      // "P", "I" or "H"
    int months = 0;     // GSTPERIOD
    double rate = 0;    // GSTPERCENT (0 with GST off)
};

// The captions of Boxes 8 and 12 on the screen and on the printed return at `rate` percent.
QString box8ScreenCaption(double rate);
QString box12ScreenCaption(double rate);
QString box8PrintCaption(double rate);
QString box12PrintCaption(double rate);
// "Payments Basis", "Invoice Basis", "Hybrid Basis"; other codes: empty.
QString gstBasisWords(const QString& basis);
// "ONE MONTH", "TWO MONTHLY", "SIX MONTHLY"; other lengths "THREE MONTHLY" ... "TWELVE MONTHLY".
QString gstPeriodWords(int months);

// A saved return (one CBGST row), or the working figures of a period not yet finalised.
struct SavedGstReturn {
    qint64 id = 0;
    GstPeriod period;
    GstBoxes boxes;
    bool refund = false;
    GstTerms terms;  // rows saved before the terms were kept take the company's current ones
    bool finalised = true;  // false: the screen's working figures, printed as such
};
// The company's saved returns in saved order. Throws db::Error.
QList<SavedGstReturn> savedGstReturns(db::Connection& connection, int coy, const GstTerms& current);
// Those whose start lies in `period`, as the return form prints them.
QList<SavedGstReturn> savedGstReturnsStarting(db::Connection& connection, int coy, const GstPeriod& period,
                                              const GstTerms& current);

// Why a finalise was refused; nothing was written.
class GstRefusal : public std::runtime_error {
public:
    explicit GstRefusal(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

inline const QString GstPeriodSavedText =
    QStringLiteral("A G.S.T. return has already been saved for a period overlapping these dates.");
inline const QString GstBadPeriodText = QStringLiteral("The end of the period is before its start.");
inline const QString GstFiguresChangedText = QStringLiteral("The figures have changed: Recalc first.");

// The boxes as they were last worked out on the screen, with the period and typed figures they
// were worked out from.
struct GstWorkings {
    GstPeriod period;
    GstEntries entries;
    GstBoxes boxes;
};

// Works the boxes of `worked`'s period out again and, when they are still those of `worked`,
// locks every row the return counted (GSTCALC 1; GSTDATE the period end on the cash journal) and
// saves the return with `shown` (the figures on the screen, a typed-over box as typed) and
// `terms`, all in one transaction: either all of it is written or nothing. Cash-journal lines are
// locked by the condition that counted them: the line's account code among the company's GST
// accounts that are not wholly private. Refused with GstRefusal, writing nothing, when the
// figures have changed since they were worked out (a row entered or changed meanwhile, here or
// on another workstation), when `shown` holds a Box 9 other than the one they were worked out
// with, and when the period overlaps a saved return of the company; the first and last are
// checked inside the transaction. Throws db::Error when the data cannot be written. `stepDone`
// hears of each of the eight tables marked (1 to 8), for a progress bar.
void finaliseGstReturn(db::Connection& connection, int coy, const GstWorkings& worked, const GstBoxes& shown,
                       const GstTerms& terms, const std::function<void(int step)>& stepDone = {});

// One section of an audit list: its rows are those of a selection (narrowed by `filter`).
struct GstAuditRow {
    QString code;
    QString description;
    QDate date;
    sys::Money amount;
    sys::Money gst;
};
struct GstAuditSection {
    QString header;
    QString footer;
    bool income = false;  // counts in the income summary (else expenses)
    QList<GstAuditRow> rows;
    GstSums totals;
};
struct GstAudit {
    QString basis;
    QList<GstAuditSection> sections;
    GstSums income;
    GstSums expenses;
};
// The sections of the basis's audit list. Throws db::Error.
GstAudit gstAudit(db::Connection& connection, int coy, const QString& basis, const GstPeriod& period);

} // namespace finreports
