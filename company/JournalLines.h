// The cash journal (CBACTTR): the one writer of its lines. The GST return, the trial balance and
// the statements are derived from these lines, so every document that posts to the journal
// (receipts, payments, bank entries, cash lines, recurring runs, refunds, journals, imports)
// builds JournalLine values and hands them here; the writer checks each line's shape (reason,
// bank links, account and full code, business share, GST) and stores it. The link values, the
// reason codes and the form of an account's full code are defined here and nowhere else.
//
// Use:
//     company::JournalLine line;
//     line.coyCode = 1;
//     line.linkCode = "1";                      // the company as a whole (or a department's link)
//     line.account = "400";                     // FULLCODE "0-400" follows from link and account
//     line.reason = company::reason::Receipt;
//     line.markNotBanked();                     // "0-0-0", HASBNKACCT 0
//     line.date = today; line.amount = line.busAmt = sys::Money::whole(115);
//     const qint64 id = company::addJournalLine(connection, line);   // throws db::Error on a bad line
//     company::changeJournalLine(connection, id, [&](company::JournalLine& l) {
//         l.markBanked(entryLink, lineLink, acctNo);
//     });
// The writes need the caller's write transaction when they are part of a posting; a line that
// fails its check is never written and the routine throws db::Error (ErrorKind::BadValue).
#pragma once

#include <functional>
#include <optional>

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/system/Money.h"

namespace db {
class Connection;
class RowInserter;
}

namespace company {

// ---- Link values: BNKLINKNO and BNKTRNLNK of a line that no bank transaction holds

// Money received or paid that waits to be banked (receipts, refunds, cash lines).
inline const QString NotBanked = QStringLiteral("0-0-0");
// A journal adjustment, which never enters a bank.
inline const QString JournalLink = QStringLiteral("1-1-1");

// ---- REASON of a line: what wrote it

namespace reason {
inline const QString Cheque = QStringLiteral("CHQ");       // a payment's line and its domestic line
inline const QString Deposit = QStringLiteral("DEP");      // the single line of a bank entry, by type
inline const QString Withdrawal = QStringLiteral("WD");
inline const QString Transfer = QStringLiteral("TRAN");
inline const QString Interest = QStringLiteral("INT");
inline const QString Fees = QStringLiteral("FEES");
inline const QString Cash = QStringLiteral("CSH");         // a cash line
inline const QString Recurring = QStringLiteral("AP");     // a run of a recurring bank entry
inline const QString Receipt = QStringLiteral("PAY");      // a customer receipt or a supplier refund
inline const QString Journal = QStringLiteral("JNL");      // a journal adjustment
} // namespace reason

// Every reason the journal holds.
const QStringList& reasons();

// TRANTYPE of a line: "I" on an income account, "E" on an expense account.
inline const QString IncomeLine = QStringLiteral("I");
inline const QString ExpenseLine = QStringLiteral("E");

// GSTTYPE as the entry screens write it.
inline const QString GstTypeNone = QStringLiteral("N");

// ---- The full code of an account

// FULLCODE of the account `account` whose lines carry `linkCode`: a department's link code
// ("1-2"), "-", the code; an account of the company as a whole (link "0", or the company code
// its lines carry, or none) has "0-" and the code, as the account's own row holds it. Every
// writer of a full code (accounts, lines, bank rows, budgets) uses this one form.
QString fullCode(const QString& linkCode, const QString& account);

// The full codes a stored line of the account with full code `fullCode` of company `coyCode`
// may hold: the one form, and the company-code form ("1-400") that lines written before it carry
// for a whole-company account (the same code twice for a department account). Bound to
// "FULLCODE IN (?, ?)".
QVariantList storedFullCodes(int coyCode, const QString& fullCode);

// SQL that a line (table alias `line`) is on the account (alias `account`, a CBACCDET row of the
// line's company: the query joins L.COYCODE = A.COYCODE) by its full code, in either form of
// storedFullCodes: "(L.FULLCODE = A.FULLCODE OR ...)". An index answers it from either side:
// the lines' full codes for an account, the accounts' full codes for a line.
QString lineOnAccountSql(const QString& line, const QString& account);

// ---- A line

struct JournalLine {
    qint64 id = 0;             // the row's identity once stored (not written)
    int coyCode = 0;           // COYCODE, stored as text
    int branch = 0;            // BRANCH: the department's number, 0 for the company as a whole
    QString linkCode;          // LINKCODE
    QString account;           // ACCTCODE
    QString searchCode;        // SRCHCODE: the key its document finds it by
    QString ref;               // REF
    qint64 tranNum = 0;        // TRANNUM
    int lineNo = 0;            // LINENO
    QDate date;                // TRANDATE
    QString narrative;         // DESC
    sys::Money amount;         // AMOUNT, GST included
    sys::Money busAmt;         // BUSAMT: the business share of AMOUNT
    sys::Money gst;            // GSTAMT: the GST inside the business share
    bool hasGst = false;       // HASGST
    bool zeroRated = false;    // ZERORATED
    QString gstType = GstTypeNone;  // GSTTYPE ("N"; empty on a recurring run's line)
    int gstCalc = 0;           // GSTCALC: not 0 once a GST return must not count it again
    QDate gstDate;             // GSTDATE
    QString tranType;          // TRANTYPE: IncomeLine, ExpenseLine or empty
    QString reason;            // REASON
    bool banked = false;       // HASBNKACCT
    QString entryLink;         // BNKLINKNO
    QString lineLink;          // BNKTRNLNK
    QString bankAcct;          // BANKACCT
    QString suppCode;          // SUPPCODE
    QString clientCode;        // CLIENTCODE
    QString clientJob;         // CLIJOBNO
    QString splitDest;         // SPLITDEST: on a business line, the domestic account
    QString splitSource;       // SPLITSOURC: on a domestic line, the business line's account
    QString splitLink;         // SPLITLINK: on a domestic line, link-domacct-ref

    // FULLCODE as it is stored: fullCode(linkCode, account).
    QString fullCode() const;
    // Waiting to be banked: HASBNKACCT 0, both links "0-0-0".
    void markNotBanked();
    // A journal adjustment: HASBNKACCT 0, both links "1-1-1".
    void markJournal();
    // Part of a bank transaction: HASBNKACCT 1 with its links (`lineLink` may be empty where the
    // line's source writes none) and the bank account number.
    void markBanked(const QString& entryLink, const QString& lineLink, const QString& bankAcct);
    bool notBanked() const { return !banked && entryLink == NotBanked; }
};

// What is wrong with the shape of `line`, in words; empty when nothing is. A line has a company,
// an account and a date; a known reason; its bank links agree with HASBNKACCT (a journal line is
// never banked and always "1-1-1", a line waiting to be banked is "0-0-0" and is a receipt,
// refund or cash line, a banked line names its bank transaction); a TRANTYPE of "I", "E" or
// none; a business share and a GST of the amount's sign and no larger than it; and no GST when
// it is zero-rated or carries no GST.
QString journalLineFault(const JournalLine& line);

// Stores a new line; its identity. Throws db::Error (BadValue) with the fault when the line is
// not sound, and db::Error when the row cannot be written.
qint64 addJournalLine(db::Connection& connection, const JournalLine& line);

// Many new lines through one prepared statement (an import of a long file).
class JournalLineWriter {
public:
    explicit JournalLineWriter(db::Connection& connection);
    ~JournalLineWriter();
    JournalLineWriter(const JournalLineWriter&) = delete;
    JournalLineWriter& operator=(const JournalLineWriter&) = delete;
    // addJournalLine through the prepared statement.
    qint64 add(const JournalLine& line);

private:
    db::Connection& connection_;
    std::unique_ptr<db::RowInserter> inserter_;
};

// The line with identity `id`; nullopt when there is none.
std::optional<JournalLine> readJournalLine(db::Connection& connection, qint64 id);
// The lines `condition` picks (plain SQL over CBACTTR with ? for `values`), in the order they
// were written.
std::vector<JournalLine> readJournalLines(db::Connection& connection, const QString& condition,
                                          const QVariantList& values);

// Writes `line` over the stored line `id` (its identity field is not used), checked as a new
// one. A GST mark the stored line carries (GSTCALC not 0, with its GSTDATE) stays: nothing sets
// it back. Returns false when the line is no longer on file.
bool rewriteJournalLine(db::Connection& connection, qint64 id, const JournalLine& line);
// Reads line `id`, lets `change` alter it and writes it back through rewriteJournalLine.
bool changeJournalLine(db::Connection& connection, qint64 id, const std::function<void(JournalLine&)>& change);
// The same for every line `condition` picks; how many there were.
int changeJournalLines(db::Connection& connection, const QString& condition, const QVariantList& values,
                       const std::function<void(JournalLine&)>& change);

// Deletes line `id` (0 or 1), or every line `condition` picks; how many were deleted. What a
// document allows to be deleted (a counted or banked line) its own routine decides first.
int removeJournalLine(db::Connection& connection, qint64 id);
int removeJournalLines(db::Connection& connection, const QString& condition, const QVariantList& values);

// A GST return counted the lines `condition` picks: GSTCALC 1 and GSTDATE `returnEnd`; how many.
// A stored lock (platform/db/GstLock.h) stays through every rewrite; the mark of a line counted
// through its document is the writer's to set.

// Payment lines that older versions wrote with GSTCALC 1 because the return counts the document
// they settle (a supplier charge on the invoice basis, an invoice a refund pays back) say so now
// (db::GstThroughDocument). They are told from the lines a finalised return locked by their
// empty GSTDATE: a return writes its end into every line it marks. Run once a folder
// (db::OnceUpkeep), and again after a load of table files. How many.
int markOldDocumentCountedLines(db::Connection& connection);
int markJournalLinesCounted(db::Connection& connection, const QString& condition, const QVariantList& values,
                            const QDate& returnEnd);
// A customer is deleted: the company's lines keep their amounts but no longer name the customer
// or its jobs; how many lines named it.
int forgetCustomer(db::Connection& connection, int coyCode, const QString& customerCode);

} // namespace company
