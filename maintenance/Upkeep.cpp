// The index rebuild, the pack and the clearing of old transactions.
#include "maintenance/Upkeep.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QHash>
#include <QSet>

#include "cashbook/CashBook.h"
#include "company/JournalLines.h"
#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/Schema.h"
#include "platform/system/Display.h"
#include "platform/system/Money.h"

namespace maintenance {

namespace {

// Rebuilds indexes, packs tables and clears old transactions, each run reporting through the
// optional callbacks of a RunStep and returning a result instead of throwing database errors.
// Rebuild and pack work from lists made to suit the tables present; a rebuild commits table by
// table. Clearing is one transaction: Settlements first decides which invoices and charges may go,
// the rows that must stay with the others are collected, and then the steps of clearSteps delete
// the rest. unreturnedGstRows finds what a clearing would take before a G.S.T. return has covered
// it, and unreturnedGstQuestion puts that to the user.
QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// One line of the rebuild table, filled by position: the file, the text shown while it is worked
// on, the text of its error box, and its tag names separated by spaces, which rebuildList splits
// with words().
struct RebuildRow {
    const char* file;
    const char* status;
    const char* error;
    const char* tags;
};

// The bank transactions and cheque headers have no error text of their own: their error box
// names the table.
const RebuildRow kRebuildRows[] = {
    {"CBCoy.dbf", "Rebuilding Department table", "Unable to rebuild Department table!",
     "BRANCH BUSCODE BUSNAME COYCODE DEPTCODE LINKCODE MANLNAME"},
    {"CBAccDet.dbf", "Rebuilding ledger account definitions", "Unable to rebuild Account definition table!",
     "ACCTCODE BRANCH BUDGLINK COYCODE DOMACCT DOMDEPT DOMFULLCOD DOMLINK FULLCODE LINKCODE COYACCT"},
    {"CBBkHdr.dbf", "Rebuilding Bank names table.", "Unable to rebuild Bank Names table!", "BANKCODE BRANCH"},
    {"CBBnkAct.dbf", "Rebuilding Bank Accounts table.", "Unable to rebuild Bank account table!",
     "ACCTNO BANKCODE BANKLINK BRANCH BUSCODE COYCODE LINKCODE STARTDATE"},
    {"CBBnkTr.dbf", "Rebuilding Bank Transactions table.", "Unable to rebuild Bank Transactions table!",
     "BANKACCT BANKCODE BANKLINK BNKTRNLNK BRANCH COYCODE DESTBANK DETCODE FULLCODE FULLLINK LINKCODE SOURCEACCT "
     "SOURCEBANK TRANDATE TRANNUM DESTACCT"},
    {"CBActTr.dbf", "Rebuilding cash transaction table.", "Unable to rebuild Cash transaction table!",
     "ACCTCODE BANKACCT BNKLINKNO BNKTRNLNK BRANCH CLIENTCODE CLIJOBNO COYCODE FULLCODE LINKCODE SPLITLINK SRCHCODE "
     "SUPPCODE TRANNUM"},
    {"CBCHHdr.dbf", "Rebuilding Cheques header table", "Unable to rebuild Cheques header table!",
     "ACCTCODE BANKCODE CHEQUENO CHQBNKCOY CHQDATE CHQSUPLNK CLICODE COYCODE FULLCODE LINKCODE SUPPCOY SUPPLIER"},
    {"CBChqDet.dbf", "Rebuilding Cheque details table.", "Unable to rebuild cheques detail table!",
     "ACCTNO BANKACCT CHARDATE CHEQUENO CHQBNKCOY CHQDATE CHQSUPLNK CLICODE COYCODE INVOICENO INVSUPCOY JOBNO LINKCODE "
     "SUPPCODE SUPPCOY SUPTRNCOY SUPTRNO"},
    {"CBBudCntr.dbf", "Rebuilding Budget Control table.", "Unable to rebuild Budget Control table!",
     "ACCTCODE BUDGCODE BUDGCOY BUDGLINK COYCODE FULLCODE LINKCODE"},
    {"CBAccBud.dbf", "Rebuilding Budget details table.", "Unable to rebuild Budget details table!",
     "ACCTCODE BUDGCODE BUDGLINK COYCODE FULLCODE LINKCODE"},
    {"CBSupp.dbf", "Rebuilding Suppliers table.", "Unable to rebuild Suppliers table!", "COYNO FULLNAME SUPPCODE SUPPCOY"},
    {"Creditors.dbf", "Rebuilding Creditors table.", "Unable to rebuild Creditors table!",
     "COYCODE DUEDATE ENTRYDATE INVOICENO INVSUPCOY INVSUPLNK SUPPCODE SUPPCOY"},
    {"CBCrDet.dbf", "Rebuilding Supplier charges details.", "Unable to rebuild Supplier charges detail!",
     "ACCTNO COYCODE INVOICENO INVSUPCOY INVSUPLINE LINKCODE SUPPCODE SUPPCOY STOCKNO"},
    {"CBNotes.dbf", "Rebuilding Credits/Debits table.", "Unable to rebuild Credits/debits table!",
     "CLICODE CLIENTCOY COYCODE CLIJOBNO CLIJOBLNK INVCODECOY INVCODLINE SUPPCODE SUPPCOY"},
    {"debtors.dbf", "Rebuilding Debtors table.", "Unable to rebuild Debtors table!",
     "LINKCODE CLIENTCOY CLIJOBLINK CLIJOBNO COYCODE CLICODE INVOICENO ENTRYDATE DUEDATE INVCLILNK"},
    {"InvDetail.dbf", "Rebuilding Client Invoice details", "Unable to rebuild Clients invoice details!",
     "CLICODE CLIJOBCOY CLIJOBNO COYCODE INVCLICOY INVNUM STOCKNO"},
    {"CBInvoice.dbf", "Rebuilding Client Invoices.", "Unable to rebuild Client Invoices!",
     "CLICODE CLIENTCOY CLIJOBNO CLIJOBCOY COYCODE DUEDATE INVCLICOY INVDATE LINKCODE"},
    {"CBRecTr.dbf", "Rebuilding recurring transactions table", "Unable to rebuild Recurring transactions table!",
     "ACCTCODE BANK BANKACCT BANKCODE BRANCH COYNO DOMACCT DOMDEPT DOMFULLCOD DOMLINK LINKCODE TRANCODE TRANLINK"},
    {"Clients.dbf", "Rebuilding Clients table.", "Unable to rebuild Clients.dbf indexes!", "CLICODE CLIENTCOY COYCODE"},
    {"Cliwip.dbf", "Rebuilding Client Work in progress table.", "Unable to rebuild Client Work in Progress table!",
     "CLICODE CLIENTCOY COYCODE"},
    {"Cliledg.dbf", "Rebuilding Clients ledger.", "Unable to rebuild Client's ledger!", "CLICODE CLIENTCOY COYCODE"},
    {"Tranjou.dbf", "Rebuilding Payments journal", "Unable to rebuild Payments journal!",
     "ACCTCODE BANKLINK BNKTRNLNK CLICODE CLIENTCOY CLIJOBLINK CLIJOBNO COYCODE INVOICENO LINKCODE REF SUPPCOY TRANNO"},
    {"CBGst.dbf", "Rebuilding G.S.T. returns forms.", "Unable to rebuild G.S.T. returns form!",
     "BRANCH COYNO CURRYEAR LINKCODE"},
    {"CBRptHdr.dbf", "Rebuilding Report header table", "Unable to rebuild Report header table", "KEYCODE"},
    {"XTabAct1.dbf", "Rebuilding Actuals Report table.", "Unable to rebuild Actuals Report table",
     "KEYCODE ACCTCODE ACCTKEY"},
    {"WriteOff.dbf", "Rebuilding WriteOffs table.", "Unable to rebuild Writeoff.dbf indexes!",
     "CLIENTCOY CLIJOBLINK CLIJOBNO COYCODE INVCLICOY INVOICENO LINKCODE CLICODE"},
    {"XTab1Mth.dbf", "Rebuilding Cross-tab report table.", "Unable to rebuild Cross-tab report table!",
     "ACCTCODE ACCTKEY KEYCODE"},
    {"XTab2Mth.dbf", "Rebuilding Cross-tab report table.", "Unable to rebuild Cross-tab report table!",
     "ACCTCODE ACCTKEY KEYCODE"},
    {"CBHdrAct.dbf", "Rebuilding Actuals report form table.", "Unable to rebuild Actuals report form table!", "KEYCODE"},
    {"SecLog.dbf", "Rebuilding Security Log.", "Unable to rebuild Security Log!", "USERNO"},
    {"QorPword.dbf", "Rebuilding user profiles", "Unable to rebuild user profiles indexes!", "USERNO"},
    {"Emprates.dbf", "Rebuilding Employee rates.", "Unable to rebuild Emprates.dbf indexes!", "COYCODE EMPCODE EMPCOY"},
    {"JobCode.dbf", "Rebuilding activity type codes", "Unable to rebuild job activity indexes!", "COYCODE JOBCODE"},
    {"JobType.dbf", "Rebuilding JobType.cdx", "Unable to rebuild job types indexes!", "COYCODE TYPECODE"},
    {"OhCode.dbf", "Rebuilding overhead codes.", "Unable to rebuild overhead code indexes!", "COYCODE LINKCODE OHCODE"},
    {"TimCode.dbf", "Rebuilding employee file", "Unable to rebuild employee file!",
     "COYCODE EMPCODE EMPCOY EMPFULLNA INVLINENO"},
    {"TsLedger.dbf", "Rebuilding Timesheet ledger", "Unable to rebuild Timesheet ledger!",
     "COYCODE LINKCODE EMPCODE EMPCOY BUSCODE JOBNO LNKCLIJOB CLICODE CLIENTCOY JOBCODE ENTRYDATE"},
    {"MatLedg.dbf", "Rebuilding Materials ledger", "Unable to rebuild Materials ledger!",
     "COYCODE LINKCODE MATCODE MATCOY BUSCODE CLIJOBNO LNKCLIJOB CLICODE CLIENTCOY MATDATE"},
    {"PLTLedger.dbf", "Rebuilding plant ledger", "Unable to rebuild plant ledger!",
     "COYCODE PLTCODE JOBNO LNKCLIJOB CLICODE CLIENTCOY JOBCODE"},
    {"ZRQuotes.dbf", "Rebuilding job quotes table.", "Unable to rebuild jobs quote indexes!",
     "COYCODE LINKCODE CLICODE JOBNO CLIJOBLINK QUOTENO CLIENTCOY CLIQUOTECO"},
    {"TsQuote.dbf", "Rebuilding quote timesheet details", "Unable to rebuild timesheet quote details indexes!",
     "COYCODE LINKCODE CLICODE CLIENTCOY CLIQUOTECO QUOTENO JOBNO EMPCODE"},
    {"PltQote.dbf", "Rebuilding plant quote details", "Unable to rebuild plant quote details indexes!",
     "COYCODE PLTCODE JOBNO QUOTENO"},
    {"MatQuote.dbf", "Rebuilding quote materials detail", "Unable to rebuild quotes material details indexes!",
     "COYCODE JOBNO LINKCODE CLICODE CLIENTCOY QUOTENO MATCODE"},
    {"PMCUSTITEMS.dbf", "Rebuilding customer items table", "Unable to rebuild customer items indexes!",
     "COYCODE CLICODE CLIENTCOY ITEMID ITEMCODE"},
    {"PMITEMHIST.dbf", "Rebuilding customer items history table", "Unable to rebuild customer items history indexes!",
     "COYCODE CLICODE CLIENTCOY ITEMID ITEMCODE"},
};
constexpr int kSecurityLogRow = 29;  // the security log and the user profiles: taken when present
constexpr int kJobCostingRow = 31;   // from here: with the job-costing module only

const QString kJobCostingTable = QStringLiteral("TimCode.dbf");

// A tag as the schema declares it (its keys may be several fields), else as the list gives it:
// the tag named after its one field.
db::IndexTag declaredTag(const QString& table, const QString& tagName)
{
    // find gives null for a table the schema doesn't declare, and a declared table may lack the
    // tag; both cases fall through to the plain tag below. Case is ignored, as the names in the
    // list and in the schema may differ in it.
    if (const db::TableDef* def = db::Schema::instance().find(table)) {
        for (const db::IndexTag& tag : def->tags) {
            if (tag.name.compare(tagName, Qt::CaseInsensitive) == 0)
                return tag;
        }
    }
    return db::IndexTag{tagName, {}};
}

// Either callback may be left unset, which simply makes the run silent; tellDone follows the same
// rule.
void tell(const RunStep& step, const QString& status)
{
    if (step.starting)
        step.starting(status);
}

void tellDone(const RunStep& step)
{
    if (step.done)
        step.done();
}

} // namespace

// The full count, 45, whatever the data folder holds. It needs no connection, so a progress bar
// can be sized first, but the list from rebuildList may be shorter.
int rebuildListSize()
{
    return int(std::size(kRebuildRows));
}

QList<RebuildEntry> rebuildList(db::Connection& connection)
{
    QList<RebuildEntry> list;
    // One table stands for the whole module: with TimCode.dbf present, every row from 31 on is
    // listed, even if another of those tables is absent.
    const bool jobCosting = connection.hasTable(kJobCostingTable);
    for (int i = 0; i < rebuildListSize(); ++i) {
        const RebuildRow& row = kRebuildRows[i];
        const QString file = QString::fromLatin1(row.file);
        // Nothing in the system makes the security log or the user profiles: a folder without
        // them still has every other table rebuilt.
        if (i >= kSecurityLogRow && i < kJobCostingRow && !connection.hasTable(file))
            continue;
        // Leaving the loop is right because the job-costing rows are the tail of the table; a
        // general row added after them would be lost in folders without the module.
        if (i >= kJobCostingRow && !jobCosting)
            break;
        list.append({file, QString::fromLatin1(row.status), QString::fromLatin1(row.error), words(row.tags)});
    }
    return list;
}

// Works through the list in order and stops at the first table that fails. Tables before it keep
// their new indexes, as each was committed by itself; those after it aren't touched. result.ok is
// set only after the last entry.
RebuildResult rebuildIndexes(db::Connection& connection, const QList<RebuildEntry>& list, const RunStep& step)
{
    RebuildResult result;
    for (int i = 0; i < list.size(); ++i) {
        const RebuildEntry& entry = list[i];
        tell(step, entry.status);
        try {
            // Thrown inside the try so that a missing table is reported like a failed one, with
            // its position in failedRow.
            if (!connection.hasTable(entry.file))
                throw db::Error(QStringLiteral("The table %1 is not in the data folder.").arg(entry.file),
                                db::ErrorKind::Missing);
            // Taken before the transaction is opened and so released after it has ended, since
            // locals are destroyed in reverse order: no one else gets at the table between the end
            // of the work and the release.
            db::TableUse use(connection, {entry.file}, db::TableUse::Mode::Exclusive);
            // All of one table's tags or none: a failure half way leaves its indexes as they were.
            db::Transaction transaction(connection);
            // Read once, before the first drop, and matched in upper case. A tag that the file has
            // lost is not in this list, so it is added without a drop, and the rebuild restores
            // it.
            const QStringList present = connection.indexTags(entry.file);
            for (const QString& tagName : entry.tags) {
                if (present.contains(tagName.toUpper()))
                    connection.dropIndex(entry.file, tagName);
                connection.addIndex(entry.file, declaredTag(entry.file, tagName));
            }
            transaction.commit();
        } catch (const db::Error& e) {
            // By the time a handler runs, the transaction and the exclusive use have been
            // destroyed, so the connection is told of the change after the indexes are back as
            // they were.
            connection.schemaChanged();
            result.failedRow = i;
            result.reason = e.message();
            return result;
        }
        tellDone(step);
    }
    result.ok = true;
    return result;
}

QList<PackEntry> packList(db::Connection& connection)
{
    // Report work tables that older data folders may hold; nothing here makes them.
    const QStringList optional{QStringLiteral("CBXTabCol.dbf"), QStringLiteral("CBXTabFm.dbf"),
                               QStringLiteral("CBXTabHD.dbf"), QStringLiteral("XTab3mth.dbf")};
    QList<PackEntry> list;
    const QStringList always =
        words("CBAccBud.dbf CBAccDet.dbf CBActTr.dbf CBBkHdr.dbf CBBnkAct.dbf CBBnkTr.dbf CBBudCntr.dbf CBChHdr.dbf "
              "CBChqDet.dbf CBCoy.dbf CBCrDet.dbf CBGst.dbf CBHdrAct.dbf CBInvoice.dbf CBNotes.dbf CBRecTr.dbf "
              "CBRptHdr.dbf CBSupp.dbf CBXTabCol.dbf CBXTabFm.dbf CBXTabHD.dbf Clients.dbf CliLedg.dbf CliWip.dbf "
              "Creditors.dbf Debtors.dbf InvDetail.dbf Tranjou.dbf Writeoff.dbf XTab1mth.dbf XTab2mth.dbf "
              "XTab3mth.dbf XtabAct1.dbf");
    // The match is case-sensitive, so a name has to be spelled the same way in both lists to count
    // as optional.
    for (const QString& file : always)
        list.append({file, optional.contains(file)});
    if (connection.hasTable(QStringLiteral("TimCode.dbf"))) {
        for (const QString& file : words("CliJobs.dbf TSledger.dbf Pltledger.dbf Matledg.dbf Timcode.dbf EmpRates.dbf"))
            list.append({file, false});
    }
    if (connection.hasTable(QStringLiteral("HospBtn.dbf"))) {
        for (const QString& file : words("HospBtn.dbf HospBtnLnk.dbf"))
            list.append({file, false});
    }
    return list;
}

// Reindexes the listed tables one by one, then compacts the database once. A failure ends the loop
// but not the run: if the third table fails, the first two are still compacted, and the third is
// the one reported.
PackResult packTables(db::Connection& connection, const QList<PackEntry>& list, const RunStep& step)
{
    PackResult result;
    // Each table stays held until the space is reclaimed, so nobody writes to a packed table
    // before the run ends.
    std::vector<std::unique_ptr<db::TableUse>> held;
    bool packedAny = false;
    for (const PackEntry& entry : list) {
        // A table passed over still counts as a step done, so that progress reaches the length of
        // the list.
        if (entry.optional && !connection.hasTable(entry.file)) {
            result.passedOver << entry.file;
            tell(step, entry.file + QStringLiteral(" is not in the data folder: passed over."));
            tellDone(step);
            continue;
        }
        tell(step, entry.file);
        try {
            if (!connection.hasTable(entry.file))
                throw db::Error(QStringLiteral("The table %1 is not in the data folder.").arg(entry.file),
                                db::ErrorKind::Missing);
            // Kept in `held` rather than in a local of the loop, whose end would release the table
            // before the compaction.
            held.push_back(std::make_unique<db::TableUse>(connection, QStringList{entry.file}, db::TableUse::Mode::Exclusive));
            connection.reindex(entry.file);
            packedAny = true;
        } catch (const db::Error& e) {
            result.failedFile = entry.file;
            result.reason = e.message();
            break;
        }
        tellDone(step);
    }
    // Skipped when no table was reindexed, for instance when the first one couldn't be taken
    // exclusively.
    if (packedAny) {
        try {
            connection.compact();
        } catch (const db::Error& e) {
            // An earlier table failure is the one worth reporting, so a compaction error doesn't
            // replace it. A compaction error on its own has no table; it borrows the last name in
            // the list, because result.ok is judged by failedFile being empty.
            if (result.failedFile.isEmpty()) {
                result.failedFile = list.isEmpty() ? QString() : list.last().file;
                result.reason = e.message();
            }
        }
    }
    result.ok = result.failedFile.isEmpty();
    return result;
}

// The clearing steps in the order they run: name shown, table, date field that puts a row in the
// range, then a detail table with the field that links it, and whether job costing is needed.
// Invoices, for example, are picked by INVDATE, and their INVDETAIL lines follow by INVCLICOY.
// There are ten steps, thirteen with job costing.
QList<ClearStep> clearSteps()
{
    const auto s = [](const char* name, const char* table, const char* date, const char* detail = "",
                      const char* link = "", bool jobCosting = false) {
        return ClearStep{QString::fromLatin1(name), QString::fromLatin1(table), QString::fromLatin1(date),
                         QString::fromLatin1(detail), QString::fromLatin1(link), jobCosting};
    };
    return {s("Bank Transactions", "CBBNKTR", "TRANDATE"),
            s("Journal", "CBACTTR", "TRANDATE"),
            s("Cheques", "CBCHHDR", "CHQDATE"),
            s("Cheque Details", "CBCHQDET", "CHQDATE"),
            s("Debtors records", "DEBTORS", "ENTRYDATE"),
            s("Invoices", "CBINVOICE", "INVDATE", "INVDETAIL", "INVCLICOY"),
            s("Supplier charges", "CREDITORS", "ENTRYDATE", "CBCRDET", "INVSUPCOY"),
            s("Payments", "TRANJOU", "PAY_DATE"),
            s("Credit/Debit Notes", "CBNOTES", "CRDR_DATE"),
            s("Write offs", "WRITEOFF", "ENT_DATE"),
            s("Timesheet ledger", "TSLEDGER", "ENTRYDATE", "", "", true),
            s("Plant Ledger", "PLTLEDGER", "ENTRYDATE", "", "", true),
            s("Materials Ledger", "MATLEDG", "MATDATE", "", "", true)};
}

namespace {

// Adds each bank account's cleared transactions to its opening balance, in whole cents.
void carryBankTransactions(db::Connection& connection, const QString& condition, const QVariantList& range)
{
    struct Account {
        QVariant coy;
        QString acct;
        sys::Money sum;
    };
    // The sums are gathered first and the query goes out of scope before the accounts are updated,
    // so no cursor is open on the bank transactions during the updates.
    std::vector<Account> accounts;
    {
        db::Query q(connection);
        q.setSql(QStringLiteral("SELECT COYCODE, BANKACCT, SUM(AMOUNT) FROM CBBNKTR WHERE ") + condition
                 + QStringLiteral(" GROUP BY COYCODE, BANKACCT"));
        // Parameters are numbered from 1, the list from 0.
        for (int i = 0; i < range.size(); ++i)
            q.bind(i + 1, range[i]);
        q.open();
        for (; !q.eof(); q.next())
            accounts.push_back({q.value(0), q.value(1).toString(), db::moneyValue(q.value(2))});
    }
    for (const Account& a : accounts) {
        // Receipts and payments that cancel out leave the opening balance as it is, so the account
        // isn't written.
        if (a.sum.isZero())
            continue;
        // An opening balance of 100.00 with deleted transactions of 50.00 and -20.00 becomes
        // 130.00, which leaves the account's closing balance unchanged. For that, the condition
        // must be the one the transactions are then deleted by.
        const sys::Money open = db::moneyValue(
            connection.scalar(QStringLiteral("SELECT OPENBAL FROM CBBNKACT WHERE COYCODE = ? AND ACCTNO = ?"), {a.coy, a.acct}));
        connection.update(QStringLiteral("CBBNKACT"), {{QStringLiteral("OPENBAL"), QVariant::fromValue(open + a.sum)}},
                          QStringLiteral("COYCODE = ? AND ACCTNO = ?"), {a.coy, a.acct});
    }
}

} // namespace

namespace {

// An invoice (its receivable in DEBTORS) or a supplier charge (CREDITORS), by its key: the side
// and the key in one text, empty for a row that names no document.
enum class Side { Customer, Supplier };
using Document = QString;

// The two-character prefix keeps the sides apart when their keys are alike: 1042-3 becomes "C
// 1042-3" for a customer and "S 1042-3" for a supplier. kept() relies on that length when it cuts
// the key out again.
Document document(Side side, const QString& key)
{
    if (key.isEmpty())
        return {};
    return (side == Side::Supplier ? QStringLiteral("S ") : QStringLiteral("C ")) + key;
}

// The documents that go with a clearing, and those it keeps: an invoice or charge entered in the
// range goes only when it is settled and every receipt, payment, note or write-off of it lies in
// the range too; otherwise it stays with all that settles it, so that what customers owe and
// what is owed to suppliers at any later day stays as it was.
class Settlements {
public:
    // `range` holds exactly two values, the first and last day, both inclusive. The connection is
    // held by reference and must outlive this object.
    Settlements(db::Connection& connection, const QVariantList& range) : c_(connection), range_(range) {}

    // Has to run before kept() is asked anything, and before rows are deleted. It first gathers
    // the settled documents entered in the range, then strikes out those that have a settlement on
    // a day outside it.
    void workOut()
    {
        // candidates() reads the columns by position: the key, two amounts that are added, then
        // amounts that are subtracted. A further deduction belongs at the end of the list.
        candidates(Side::Customer, QStringLiteral("SELECT INVCLILNK, AMOUNT, TOTDEBIT, AMTPAID, TOTCREDIT, WROFF, REFUND "
                                                  "FROM DEBTORS WHERE ENTRYDATE BETWEEN ? AND ?"));
        candidates(Side::Supplier, QStringLiteral("SELECT INVSUPCOY, AMOUNT, TOTDEBIT, AMTPAID, TOTCREDIT "
                                                  "FROM CREDITORS WHERE ENTRYDATE BETWEEN ? AND ?"));
        // A settlement dated outside the range keeps its document.
        forEachSettlement(QStringLiteral("NOT BETWEEN"), [this](qint64, const Document& d, const QString&) {
            // One such row is enough. With a range of January to December, an invoice from
            // November that was half paid in December and half in the next January is settled, yet
            // it stays, and so does its December payment. Removing a document that isn't in the
            // set does nothing.
            clearable_.remove(d);
        });
    }

    // Whether the document `d` stays: an open one of the range, or one entered outside it. A
    // settlement of no document on file goes by its date.
    bool kept(const Document& d)
    {
        // An empty document and a clearable one both answer false, which leaves the row to go by
        // its date.
        if (d.isEmpty() || clearable_.contains(d))
            return false;
        // The answer is remembered per document, since many settlement rows may name the same one
        // and each would otherwise cost a count.
        const auto known = onFile_.constFind(d);
        if (known != onFile_.constEnd())
            return *known;
        const QString key = d.mid(2);
        // A document that isn't clearable but is on file must be open, settled in part outside the
        // range, or entered outside it, so it stays. An invoice from before the range thus keeps
        // the payment made within it; a payment naming an invoice that isn't on file does not
        // stay.
        const bool there = d.startsWith(QLatin1Char('C'))
            ? c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DEBTORS WHERE INVCLILNK = ?"), {key}).toLongLong() > 0
            : c_.scalar(QStringLiteral("SELECT COUNT(*) FROM CREDITORS WHERE INVSUPCOY = ?"), {key}).toLongLong() > 0;
        onFile_.insert(d, there);
        return there;
    }

    int keptDocuments() const { return keptInRange_; }

    // The settlement rows of `table` dated in or outside the range (`where` "BETWEEN" or "NOT
    // BETWEEN"), with their documents and, for payment lines, their payment's key.
    template <class Visit>
    void forEachSettlement(const QString& where, Visit visit, const QString& onlyTable = {})
    {
        struct Source {
            QString table, date, columns;
        };
        // The row identity is selected first, so the columns named here are read from position 1
        // on. Their order has to match the branches below, which pick them by number.
        const QList<Source> sources{
            {QStringLiteral("TRANJOU"), QStringLiteral("PAY_DATE"), QStringLiteral("PAYEE, INVOICENO, CLIENTCOY")},
            {QStringLiteral("WRITEOFF"), QStringLiteral("ENT_DATE"), QStringLiteral("INVOICENO, CLIENTCOY")},
            {QStringLiteral("CBNOTES"), QStringLiteral("CRDR_DATE"), QStringLiteral("SUPPCODE, INVCODECOY")},
            {QStringLiteral("CBCHQDET"), QStringLiteral("CHQDATE"), QStringLiteral("CLICODE, INVSUPCOY, CHQBNKCOY")}};
        for (const Source& source : sources) {
            if (!onlyTable.isEmpty() && source.table != onlyTable)
                continue;
            db::Query q(c_);
            // The table, the columns and `where` go into the text as they are, so they must be
            // fixed words of the program; the two dates are bound.
            q.setSql(QStringLiteral("SELECT %1 AS ROWKEY, %2 FROM %3 WHERE %4 %5 ? AND ?")
                         .arg(db::identity(), source.columns, source.table, source.date, where));
            q.bind(1, range_.at(0));
            q.bind(2, range_.at(1));
            q.open();
            for (; !q.eof(); q.next()) {
                const auto text = [&q](int column) { return q.value(column).toString().trimmed(); };
                Document d;
                QString payment;
                if (source.table == QLatin1String("TRANJOU")) {
                    // A row without an invoice number has to give an empty document. Joined
                    // regardless, it would become "-3", a key that looks real. Invoice 1042 with 3
                    // in the last column gives "1042-3", on the supplier side when PAYEE is "S".
                    const QString invoice = text(2);
                    d = document(text(1) == QLatin1String("S") ? Side::Supplier : Side::Customer,
                                 invoice.isEmpty() ? QString() : invoice + QLatin1Char('-') + text(3));
                } else if (source.table == QLatin1String("WRITEOFF")) {
                    d = document(Side::Customer, text(1).isEmpty() ? QString() : text(1) + QLatin1Char('-') + text(2));
                } else if (source.table == QLatin1String("CBNOTES")) {
                    // A note belongs to a supplier when it has a supplier code, otherwise to a
                    // customer. Its key is stored ready joined, unlike those of payments and
                    // write-offs.
                    d = document(text(1).isEmpty() ? Side::Customer : Side::Supplier, text(2));
                } else {
                    // A refund line names the customer; a payment line pays a charge.
                    d = document(text(1).isEmpty() ? Side::Supplier : Side::Customer, text(2));
                    payment = text(3);
                }
                // Called while the query is still open on the table, so a visitor should note the
                // row and leave the deleting for later, as the callers here do.
                visit(q.value(0).toLongLong(), d, payment);
            }
        }
    }

private:
    void candidates(Side side, const QString& sql)
    {
        db::Query q(c_);
        q.setSql(sql);
        q.bind(1, range_.at(0));
        q.bind(2, range_.at(1));
        q.open();
        for (; !q.eof(); q.next()) {
            const QString key = q.value(0).toString().trimmed();
            // What is still owed: the two added amounts less every later column. 100.00 plus a
            // debit of 10.00, less 90.00 paid, 15.00 credited and 5.00 written off, leaves 0.00,
            // and the document may go.
            sys::Money outstanding = db::moneyValue(q.value(1))
                                     + db::moneyValue(q.value(2));
            for (int i = 3; i < q.fieldNames().size(); ++i)
                outstanding -= db::moneyValue(q.value(i));
            if (key.isEmpty())
                continue;  // a document without a key goes by its date, as its settlements do
            // The test is for exactly zero, so an overpaid document, say at -5.00, stays just like
            // one with money still owing.
            if (outstanding.isZero())
                clearable_.insert(document(side, key));
            else
                ++keptInRange_;
        }
    }

    db::Connection& c_;
    QVariantList range_;
    // Settled documents of the range. Filled by candidates(), thinned out by workOut() and not
    // changed after that.
    QSet<Document> clearable_;
    // Answers already looked up by kept(): whether a document outside clearable_ is on file.
    QHash<Document, bool> onFile_;
    int keptInRange_ = 0;
};

// Hands `remove` the identities `ids` a batch at a time, as the condition "identity IN (?, …)"
// and its values; how many rows the batches removed.
int removeInBatches(const QList<qint64>& ids, const std::function<int(const QString&, const QVariantList&)>& remove)
{
    // Bounds the number of values bound to one statement: 1,200 identities go as 500, 500 and 200.
    // An empty list runs no statement at all, so "IN ()" can't arise.
    constexpr qsizetype kBatch = 500;
    int removed = 0;
    for (qsizetype first = 0; first < ids.size(); first += kBatch) {
        const QList<qint64> batch = ids.mid(first, kBatch);
        QVariantList values;
        for (const qint64 id : batch)
            values << id;
        // One question mark for every value of this batch, which for the last batch may be fewer
        // than 500.
        QStringList marks(batch.size(), QStringLiteral("?"));
        removed += remove(db::identity() + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'), values);
    }
    return removed;
}

// Deletes the rows of `table` with the identities `ids`, a batch at a time; how many went.
int removeRows(db::Connection& connection, const QString& table, const QList<qint64>& ids)
{
    return removeInBatches(ids, [&](const QString& condition, const QVariantList& values) {
        return connection.remove(table, condition, values);
    });
}

// Deletes the rows of `table` whose `field` is one of `keys`, a batch at a time.
int removeByKeys(db::Connection& connection, const QString& table, const QString& field, const QStringList& keys)
{
    constexpr qsizetype kBatch = 500;
    int removed = 0;
    for (qsizetype first = 0; first < keys.size(); first += kBatch) {
        const QStringList batch = keys.mid(first, kBatch);
        QVariantList values;
        for (const QString& key : batch)
            values << key;
        QStringList marks(batch.size(), QStringLiteral("?"));
        // One key can match many rows, so the count returned may be larger than the number of
        // keys.
        removed += connection.remove(table, field + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                                     values);
    }
    return removed;
}

// Serves both as the status shown and as the failed step in the result if the clearing breaks off
// before its first deletion.
const QString kWorkingOut = QStringLiteral("Open invoices and charges");

// The cash-journal lines of the receipts and refunds (TRANJOU rows `receipts`) and payment lines
// (CBCHQDET rows `paymentLines`) that a clearing keeps: they go on standing for the money those
// moved, and an unbanked receipt can still be banked.
// The identities of the cash-journal lines that `condition` (with `values`) selects.
QList<qint64> journalLineIds(db::Connection& connection, const QString& condition, const QVariantList& values)
{
    QList<qint64> ids;
    db::Query q(connection);
    // The condition comes with its own question marks, and `values` has to hold one value for
    // each, in the same order.
    q.setSql(QStringLiteral("SELECT %1 AS ROWKEY FROM CBACTTR WHERE %2").arg(db::identity(), condition));
    for (int i = 0; i < values.size(); ++i)
        q.bind(i + 1, values[i]);
    q.open();
    for (; !q.eof(); q.next())
        ids << q.value(0).toLongLong();
    return ids;
}

// Finds the journal lines by two routes, by reference for receipts and refunds and by bank entry
// and line number for payment lines, and joins them in one set, so a line reached twice counts
// once. It reads TRANJOU, CBCHQDET and CBCHHDR, and so must run before the clearing deletes from
// them.
QSet<qint64> keptJournalLines(db::Connection& connection, const QList<qint64>& receipts, const QList<qint64>& paymentLines)
{
    QSet<qint64> kept;
    const auto linesWhere = [&](const QString& condition, const QVariantList& values) {
        for (const qint64 id : journalLineIds(connection, condition, values))
            kept.insert(id);
    };
    for (const qint64 id : receipts) {
        db::Query q(connection);
        db::openRow(q, QStringLiteral("TRANJOU"), id);
        if (q.eof())
            continue;
        // A receipt's or refund's lines carry its reference as their search code.
        linesWhere(QStringLiteral("COYCODE = ? AND REASON = ? AND SRCHCODE = ?"),
                   {q.asString(QStringLiteral("COYCODE")).trimmed(), company::reason::Receipt,
                    q.asString(QStringLiteral("REF")).trimmed()});
    }
    for (const qint64 id : paymentLines) {
        db::Query q(connection);
        // The payment line knows its number and the payment's key; the bank, account and
        // transaction number are in the header, so the two are joined. A line without a header
        // gives no row and keeps no journal line.
        q.setSql(QStringLiteral("SELECT D.COYCODE, D.LINENO, H.BANKCODE, H.ACCTCODE, H.TRANNUM FROM CBCHQDET D, CBCHHDR H "
                                "WHERE D.%1 = ? AND H.CHQBNKCOY = D.CHQBNKCOY")
                     .arg(db::identity()));
        q.bind(1, id);
        q.open();
        if (q.eof())
            continue;
        // A payment line's journal line (and the domestic line of a split account) is in the
        // payment's bank entry under the line's number.
        const QString payment = cashbook::entryLink(q.value(2).toString(), q.value(3).toString(),
                                                    qint64(q.value(4).toDouble()));
        linesWhere(QStringLiteral("COYCODE = ? AND REASON = ? AND BNKLINKNO = ? AND LINENO = ?"),
                   {q.value(0).toString().trimmed(), company::reason::Cheque, payment, q.value(1).toInt()});
    }
    return kept;
}

// Deletes the cash-journal lines dated in the range but those in `kept`; how many went.
int removeJournalLinesBut(db::Connection& connection, const QString& condition, const QVariantList& range,
                          const QSet<qint64>& kept)
{
    // With nothing to keep, the range itself is the condition, and the identities needn't be read.
    if (kept.isEmpty())
        return company::removeJournalLines(connection, condition, range);
    // Otherwise the dated lines are listed and the kept ones left out here, rather than as a long
    // exclusion in the statement. Both routes delete through company::removeJournalLines, not
    // through a plain remove.
    QList<qint64> ids;
    for (const qint64 id : journalLineIds(connection, condition, range))
        if (!kept.contains(id))
            ids << id;
    return removeInBatches(ids, [&](const QString& idCondition, const QVariantList& values) {
        return company::removeJournalLines(connection, idCondition, values);
    });
}

} // namespace

// Clears the transactions dated from `start` to `end`, both days included, as one unit: either
// every step is committed or none is. What stays is settled before the first deletion, because the
// tables that decide it are the ones being cleared. A database error is returned as the failed
// step and its reason.
ClearResult clearTransactions(db::Connection& connection, const QDate& start, const QDate& end, const RunStep& step)
{
    ClearResult result;
    const bool jobCosting = connection.hasTable(QStringLiteral("TimCode.dbf"));
    QList<ClearStep> steps;
    for (const ClearStep& s : clearSteps()) {
        if (!s.jobCosting || jobCosting)
            steps << s;
    }
    const QVariantList range{start, end};
    // Each step's tables stay held as a cursor would hold them until the whole clearing is
    // committed: a table that another workstation holds exclusively (a pack, a restore) fails
    // its step, and none can be taken exclusively while the clearing runs.
    std::vector<std::unique_ptr<db::TableUse>> held;
    try {
        // Opened inside the try while `held` lives outside it: on success and on failure alike the
        // transaction ends first, and the tables are released when the function returns.
        db::Transaction transaction(connection);
        // Set ahead of the work here and in every later step, so that the handler can leave it as
        // the place where things stopped.
        result.failedStep = kWorkingOut;
        tell(step, kWorkingOut);
        held.push_back(std::make_unique<db::TableUse>(
            connection, QStringList{QStringLiteral("DEBTORS"), QStringLiteral("CREDITORS"), QStringLiteral("TRANJOU"),
                                    QStringLiteral("WRITEOFF"), QStringLiteral("CBNOTES"), QStringLiteral("CBCHQDET")}));
        Settlements documents(connection, range);
        documents.workOut();
        // The settlement rows of the range that stay with their documents, and the payments
        // (cheque headers) that keep a line.
        const QStringList settlementTables{QStringLiteral("TRANJOU"), QStringLiteral("WRITEOFF"), QStringLiteral("CBNOTES"),
                                           QStringLiteral("CBCHQDET")};
        // Row identities by table. The lists are complete before a step deletes, and each
        // settlement step later takes its own share of `goes`.
        QHash<QString, QList<qint64>> goes;
        QHash<QString, QList<qint64>> stays;
        QSet<QString> keptPayments;
        for (const QString& table : settlementTables) {
            documents.forEachSettlement(QStringLiteral("BETWEEN"), [&](qint64 id, const Document& d, const QString& payment) {
                if (!documents.kept(d)) {
                    goes[table] << id;
                    return;
                }
                stays[table] << id;
                // A payment's header has to outlive its deleted lines if one line stays. Of a
                // payment with three lines, one of them for an open charge, two lines go, and the
                // third stays with its header.
                if (!payment.isEmpty())
                    keptPayments.insert(payment);
            }, table);
        }
        // Worked out now, while the receipts, payment lines and cheque headers are still there;
        // the journal step comes second and the cheque steps follow it.
        const QSet<qint64> keptLines =
            keptJournalLines(connection, stays.value(QStringLiteral("TRANJOU")), stays.value(QStringLiteral("CBCHQDET")));
        result.documentsKept = documents.keptDocuments();
        tellDone(step);

        for (const ClearStep& s : steps) {
            result.failedStep = s.name;
            tell(step, s.name);
            // A step takes all the tables it writes to: its own, its detail table and, for bank
            // transactions, the accounts whose opening balances change.
            QStringList tables{s.table};
            if (!s.detailTable.isEmpty())
                tables << s.detailTable;
            if (s.table == QStringLiteral("CBBNKTR"))
                tables << QStringLiteral("CBBNKACT");
            held.push_back(std::make_unique<db::TableUse>(connection, tables));
            const QString condition = s.dateField + QStringLiteral(" BETWEEN ? AND ?");
            // Has to come before the deletion below; once the transactions are gone, their sum
            // can't be had.
            if (s.table == QStringLiteral("CBBNKTR"))
                carryBankTransactions(connection, condition, range);
            if (settlementTables.contains(s.table)) {
                // A table with no rows to clear has no entry in `goes`; value() then gives an
                // empty list, and nothing is deleted.
                result.rows += removeRows(connection, s.table, goes.value(s.table));
            } else if (s.table == QStringLiteral("CBCHHDR") || s.table == QStringLiteral("CBINVOICE")
                       || s.table == QStringLiteral("DEBTORS") || s.table == QStringLiteral("CREDITORS")) {
                // A header goes unless a document it stands for, or a payment line of it, stays.
                const bool invoice = s.table == QStringLiteral("CBINVOICE");
                const bool charge = s.table == QStringLiteral("CREDITORS");
                // The column that identifies the header: the payment's key for a cheque, and for
                // the other three the key from which the document text is made.
                const QString key = s.table == QStringLiteral("CBCHHDR")  ? QStringLiteral("CHQBNKCOY")
                                    : invoice                             ? QStringLiteral("INVCLICOY")
                                    : s.table == QStringLiteral("DEBTORS") ? QStringLiteral("INVCLILNK")
                                                                          : QStringLiteral("INVSUPCOY");
                QList<qint64> ids;
                QStringList gone;
                db::Query q(connection);
                q.setSql(QStringLiteral("SELECT %1 AS ROWKEY, %2 FROM %3 WHERE %4")
                             .arg(db::identity(), key, s.table, condition));
                q.bind(1, start);
                q.bind(2, end);
                q.open();
                for (; !q.eof(); q.next()) {
                    const QString value = q.value(1).toString().trimmed();
                    // An invoice is judged by its receivable, so the invoice and its DEBTORS row
                    // go or stay together even when their dates fall on different sides of the
                    // range's edge or the receivables were cleared first.
                    const bool stays = s.table == QStringLiteral("CBCHHDR")
                        ? keptPayments.contains(value)
                        : documents.kept(document(charge ? Side::Supplier : Side::Customer, value));
                    if (stays)
                        continue;
                    ids << q.value(0).toLongLong();
                    // A header without a key is deleted, but its empty key isn't passed on: it
                    // would match every detail line whose link is empty.
                    if (!value.isEmpty())
                        gone << value;
                }
                // Closed before the deletions, which touch the same table the query was reading.
                q.close();
                // Lines go with the invoices and charges that go, not by their own dates.
                if (!s.detailTable.isEmpty())
                    result.rows += removeByKeys(connection, s.detailTable, s.linkField, gone);
                result.rows += removeRows(connection, s.table, ids);
            } else {
                // The remaining tables go purely by date, apart from the journal, where the lines
                // of kept receipts and payments are spared. Bank transactions need no exception,
                // since their sum is already in the opening balance.
                result.rows += s.table == QLatin1String("CBACTTR") ? removeJournalLinesBut(connection, condition, range, keptLines)
                                                                   : connection.remove(s.table, condition, range);
            }
            tellDone(step);
        }
        // The commit has a name of its own, so a failure in saving isn't blamed on the last table.
        // It reports no step as done: the callback comes 11 times in a full run, 14 with job
        // costing.
        result.failedStep = kClearingSaveStep;
        tell(step, kClearingSaveStep);
        transaction.commit();
        result.failedStep.clear();
        result.ok = true;
    } catch (const db::Error& e) {
        result.reason = e.message();
        // The deletions were undone with the transaction, so the counts gathered on the way no
        // longer stand for anything.
        result.rows = 0;
        result.documentsKept = 0;
    }
    return result;
}

// For each company with G.S.T. enabled, gives the first and last day in the range on which it has
// a row that no return covers. A company without such rows isn't in the list, so an empty list
// means there is nothing to ask about.
QList<UnreturnedGst> unreturnedGstRows(db::Connection& connection, const QDate& start, const QDate& end)
{
    struct Source {
        const char* table;
        const char* date;
    };
    // Whatever either basis of the return counts.
    const Source sources[] = {{"CBACTTR", "TRANDATE"}, {"DEBTORS", "ENTRYDATE"}, {"CREDITORS", "ENTRYDATE"},
                              {"TRANJOU", "PAY_DATE"}, {"CBNOTES", "CRDR_DATE"},  {"WRITEOFF", "ENT_DATE"}};
    // Without the returns table no row can be covered, so the test is left out and every row in
    // the range counts.
    const bool returns = connection.hasTable(QStringLiteral("CBGST"));
    QList<UnreturnedGst> found;
    db::Query companies(connection);
    companies.setSql(QStringLiteral("SELECT COYCODE, BUSNAME FROM CBCNTRL WHERE GSTENABLED = 1 ORDER BY COYCODE"));
    companies.open();
    for (; !companies.eof(); companies.next()) {
        const int coy = int(companies.asInt(QStringLiteral("COYCODE")));
        UnreturnedGst company{companies.asString(QStringLiteral("BUSNAME")).trimmed(), {}, {}};
        for (const Source& source : sources) {
            const QString table = QLatin1String(source.table);
            const QString date = QLatin1String("T.") + QLatin1String(source.date);
            if (!connection.hasTable(table))
                continue;
            QString sql = QStringLiteral("SELECT MIN(%1), MAX(%1) FROM %2 T WHERE T.COYCODE = ? AND %1 BETWEEN ? AND ?")
                              .arg(date, table);
            // A return covers its first and last day too. For a return from 1 April to 31 May, a
            // row dated 31 May is covered and one dated 1 June is found.
            if (returns)
                sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM CBGST G WHERE G.COYNO = ? "
                                      "AND G.GSTBEGDATE <= %1 AND G.GSTENDDATE >= %1)")
                           .arg(date);
            db::Query q(connection);
            q.setSql(sql);
            q.bind(1, QString::number(coy));
            q.bind(2, start);
            q.bind(3, end);
            // The fourth parameter exists only when the clause above was added, so both depend on
            // the same flag.
            if (returns)
                q.bind(4, coy);
            q.open();
            const QDate first = q.asDate(q.fieldNames().at(0));
            const QDate last = q.asDate(q.fieldNames().at(1));
            // MIN over no rows is null, which reads as an invalid date: this table has nothing
            // uncovered for the company.
            if (!first.isValid())
                continue;
            // Widens one span over all the tables: journal rows from 3 March to 20 May and
            // receivables from 1 February to 10 April give 1 February to 20 May. Days inside the
            // span may still be covered by a return.
            if (!company.first.isValid() || first < company.first)
                company.first = first;
            if (!company.last.isValid() || last > company.last)
                company.last = last;
        }
        if (company.first.isValid())
            found << company;
    }
    return found;
}

// Names each company with its span, in the order of the list, as in "Company (first to last),
// Company (first to last)". An empty list would leave the sentence without a name, so it is meant
// for a list with entries.
QString unreturnedGstQuestion(const QList<UnreturnedGst>& companies)
{
    QStringList parts;
    for (const UnreturnedGst& c : companies)
        parts << QStringLiteral("%1 (%2 to %3)").arg(c.company, sys::shortDateText(c.first), sys::shortDateText(c.last));
    return QStringLiteral("No finalised G.S.T. return covers transactions of %1.  Once cleared they cannot be counted "
                          "in a G.S.T. return.  Clear them anyway?")
        .arg(parts.join(QStringLiteral(", ")));
}

} // namespace maintenance
