// The cash journal's one writer: the codes, the full code, the check of a line and its writes.
#include "company/JournalLines.h"

#include <QVariantMap>

#include "platform/db/Connection.h"
#include "platform/db/GstLock.h"
#include "platform/db/Error.h"
#include "platform/db/FolderReadying.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/RowWriter.h"

namespace company {

namespace {

// Turns JournalLine values into CBACTTR rows and back, and refuses a line whose parts contradict
// each other. New lines and rewrites both pass through check and valuesOf; a change reads the
// stored line, alters it in memory and hands it to rewriteJournalLine, which first puts a locked
// GST mark back. The bulk marks, forgetCustomer and the deletes go straight to the table without
// that check. Only markOldDocumentCountedLines opens a transaction of its own.
const QString kTable = QStringLiteral("CBACTTR");

// Every field a line writes, in the order the prepared insert names them. SPLITNO and PERIODNO
// are kept in the table and written by nothing.
const QStringList& fieldNames()
{
    // valuesOf answers this list by position, so a field added or moved here must be added or
    // moved there at the same place; a shorter list of values would be read past its end in
    // rewriteJournalLine.
    static const QStringList names{
        QStringLiteral("COYCODE"),   QStringLiteral("BRANCH"),    QStringLiteral("LINKCODE"),
        QStringLiteral("ACCTCODE"),  QStringLiteral("FULLCODE"),  QStringLiteral("SRCHCODE"),
        QStringLiteral("REF"),       QStringLiteral("TRANNUM"),   QStringLiteral("LINENO"),
        QStringLiteral("TRANDATE"),  QStringLiteral("DESC"),      QStringLiteral("AMOUNT"),
        QStringLiteral("BUSAMT"),    QStringLiteral("GSTAMT"),    QStringLiteral("HASGST"),
        QStringLiteral("ZERORATED"), QStringLiteral("GSTTYPE"),   QStringLiteral("GSTCALC"),
        QStringLiteral("GSTDATE"),   QStringLiteral("TRANTYPE"),  QStringLiteral("REASON"),
        QStringLiteral("HASBNKACCT"), QStringLiteral("BNKLINKNO"), QStringLiteral("BNKTRNLNK"),
        QStringLiteral("BANKACCT"),  QStringLiteral("SUPPCODE"),  QStringLiteral("CLIENTCODE"),
        QStringLiteral("CLIJOBNO"),  QStringLiteral("SPLITDEST"), QStringLiteral("SPLITSOURC"),
        QStringLiteral("SPLITLINK")};
    return names;
}

QVariantList valuesOf(const JournalLine& l)
{
    // FULLCODE is worked out from link and account, so rewriting an old row that holds "1-400"
    // with link "1" stores "0-400".
    return {QString::number(l.coyCode),
            l.branch,
            l.linkCode.trimmed(),
            l.account.trimmed(),
            l.fullCode(),
            l.searchCode,
            l.ref,
            double(l.tranNum),
            l.lineNo,
            l.date,
            l.narrative,
            QVariant::fromValue(l.amount),
            QVariant::fromValue(l.busAmt),
            QVariant::fromValue(l.gst),
            l.hasGst ? 1 : 0,
            l.zeroRated ? 1 : 0,
            l.gstType,
            l.gstCalc,
            l.gstDate,
            l.tranType,
            l.reason,
            l.banked ? 1 : 0,
            l.entryLink,
            l.lineLink,
            l.bankAcct,
            l.suppCode,
            l.clientCode,
            l.clientJob,
            l.splitDest,
            l.splitSource,
            l.splitLink};
}

void check(const JournalLine& line)
{
    const QString fault = journalLineFault(line);
    if (!fault.isEmpty())
        throw db::Error(QStringLiteral("The cash journal refused a line of account %1 dated %2: %3")
                            .arg(line.account.trimmed(), line.date.toString(Qt::ISODate), fault),
                        db::ErrorKind::BadValue);
}

// Zero is a part of any amount. Otherwise the signs must agree and the size may not be larger: of
// -115, a part of -15 passes, 15 fails on its sign and -120 on its size.
bool sameSignNoLarger(sys::Money part, sys::Money whole)
{
    if (part.isZero())
        return true;
    if (part.isNegative() != whole.isNegative() || whole.isZero())
        return false;
    return part.abs() <= whole.abs();
}

// FULLCODE is selected but not read back, since JournalLine derives it again.
JournalLine lineOf(const db::Query& q)
{
    JournalLine l;
    l.id = q.asInt(QStringLiteral("ROWKEY"));
    // Text that is not a number becomes 0, a company that check refuses if the line is written
    // back.
    l.coyCode = q.asString(QStringLiteral("COYCODE")).trimmed().toInt();
    l.branch = int(q.asDouble(QStringLiteral("BRANCH")));
    l.linkCode = q.asString(QStringLiteral("LINKCODE"));
    l.account = q.asString(QStringLiteral("ACCTCODE"));
    l.searchCode = q.asString(QStringLiteral("SRCHCODE"));
    l.ref = q.asString(QStringLiteral("REF"));
    // TRANNUM travels as a double both ways, which is exact for whole numbers up to 2^53.
    l.tranNum = qint64(q.asDouble(QStringLiteral("TRANNUM")));
    l.lineNo = int(q.asInt(QStringLiteral("LINENO")));
    l.date = q.asDate(QStringLiteral("TRANDATE"));
    l.narrative = q.asString(QStringLiteral("DESC"));
    l.amount = q.asMoney(QStringLiteral("AMOUNT"));
    l.busAmt = q.asMoney(QStringLiteral("BUSAMT"));
    l.gst = q.asMoney(QStringLiteral("GSTAMT"));
    l.hasGst = q.asInt(QStringLiteral("HASGST")) != 0;
    // Only 1 counts as set here and for HASBNKACCT, while HASGST takes any value but 0; a rewrite
    // stores 0 or 1 for all three.
    l.zeroRated = q.asInt(QStringLiteral("ZERORATED")) == 1;
    l.gstType = q.asString(QStringLiteral("GSTTYPE"));
    l.gstCalc = int(q.asInt(QStringLiteral("GSTCALC")));
    l.gstDate = q.asDate(QStringLiteral("GSTDATE"));
    l.tranType = q.asString(QStringLiteral("TRANTYPE"));
    l.reason = q.asString(QStringLiteral("REASON"));
    l.banked = q.asInt(QStringLiteral("HASBNKACCT")) == 1;
    l.entryLink = q.asString(QStringLiteral("BNKLINKNO"));
    l.lineLink = q.asString(QStringLiteral("BNKTRNLNK"));
    l.bankAcct = q.asString(QStringLiteral("BANKACCT"));
    l.suppCode = q.asString(QStringLiteral("SUPPCODE"));
    l.clientCode = q.asString(QStringLiteral("CLIENTCODE"));
    l.clientJob = q.asString(QStringLiteral("CLIJOBNO"));
    l.splitDest = q.asString(QStringLiteral("SPLITDEST"));
    l.splitSource = q.asString(QStringLiteral("SPLITSOURC"));
    l.splitLink = q.asString(QStringLiteral("SPLITLINK"));
    return l;
}

QString selectLines(const QString& condition)
{
    // One arg call fills all the places at once and does not look again inside the text it put in,
    // so a condition that itself contains "%1" comes through unchanged.
    return QStringLiteral("SELECT %1 AS ROWKEY, %2 FROM CBACTTR WHERE %3 ORDER BY %1")
        .arg(db::identity(), fieldNames().join(QStringLiteral(", ")), condition);
}

} // namespace

// journalLineFault accepts only what this list holds, so a new constant in namespace reason must
// be added here before a line can carry it.
const QStringList& reasons()
{
    static const QStringList all{reason::Cheque, reason::Deposit, reason::Withdrawal, reason::Transfer,
                                 reason::Interest, reason::Fees, reason::Cash, reason::Recurring,
                                 reason::Receipt, reason::Journal};
    return all;
}

// ---- Full codes

QString fullCode(const QString& linkCode, const QString& account)
{
    // A department's link is the company code, "-", its number; anything without a "-" is the
    // company as a whole, whose accounts carry the link "0".
    const QString link = linkCode.trimmed();
    const bool department = link.contains(QLatin1Char('-'));
    // With account "400", link "1-2" gives "1-2-400", while "1", "0" and an empty link all give
    // "0-400".
    return (department ? link : QStringLiteral("0")) + QLatin1Char('-') + account.trimmed();
}

QVariantList storedFullCodes(int coyCode, const QString& fullCode)
{
    const QString code = fullCode.trimmed();
    static const QString wholeCompany = QStringLiteral("0-");
    // For company 1 and "0-400", the text after the first two characters is "400", so the second
    // form is "1-400".
    if (code.startsWith(wholeCompany))
        return {code, QString::number(coyCode) + QLatin1Char('-') + code.mid(wholeCompany.size())};
    return {code, code};
}

// Take company "12", a line "12-400" and an account "0-400". From the account, SUBSTR at 3 gives
// "400" and makes "12-400"; from the line, SUBSTR at 2 + 2 = 4 gives "400" and makes "0-400".
QString lineOnAccountSql(const QString& line, const QString& account)
{
    // The forms are storedFullCodes': the account's own full code, and for a whole-company
    // account ("0-" and the code, whatever link its row holds) the company-code form. That form
    // is written twice, once from each side: the line's full code made from the account's row
    // (an index of the lines' full codes finds an account's lines) and the account's full code
    // made from the line's (an index of the accounts' full codes finds a line's account), so
    // that the planner may start from either table. Either term alone decides nothing the other
    // does not: the line's company is the account's.
    return QStringLiteral("(%1.FULLCODE = %2.FULLCODE OR (SUBSTR(%2.FULLCODE, 1, 2) = '0-' "
                          "AND %1.FULLCODE = %2.COYCODE || '-' || SUBSTR(%2.FULLCODE, 3) "
                          "AND %2.FULLCODE = '0-' || SUBSTR(%1.FULLCODE, LENGTH(%1.COYCODE) + 2)))")
        .arg(line, account);
}

// ---- A line

QString JournalLine::fullCode() const
{
    // The qualifier is needed: inside the member, the plain name finds the member itself, which
    // takes no arguments.
    return company::fullCode(linkCode, account);
}

void JournalLine::markNotBanked()
{
    banked = false;
    // bankAcct is left as it was, here and in markJournal, so a line taken out of a bank entry
    // still holds its old account number unless the caller clears it.
    entryLink = lineLink = NotBanked;
}

void JournalLine::markJournal()
{
    banked = false;
    // The reason is not set here, and the check accepts these links only together with
    // reason::Journal, so the caller has to set that as well.
    entryLink = lineLink = JournalLink;
}

void JournalLine::markBanked(const QString& entry, const QString& line, const QString& acct)
{
    // Nothing is tested at this point; an empty entry link is refused only when the line is
    // written.
    banked = true;
    entryLink = entry;
    lineLink = line;
    bankAcct = acct;
}

// The tests run in order and the first fault is returned, so a line with two faults reports one of
// them. Callers take an empty text as the sign of a sound line.
QString journalLineFault(const JournalLine& l)
{
    if (l.coyCode <= 0)
        return QStringLiteral("it names no company.");
    if (l.account.trimmed().isEmpty())
        return QStringLiteral("it names no ledger account.");
    if (!l.date.isValid())
        return QStringLiteral("it has no date.");
    // Reason and type are compared without trimming, so a padded "CHQ " is refused.
    if (!reasons().contains(l.reason))
        return QStringLiteral("\"%1\" is not a reason the cash journal knows.").arg(l.reason);
    if (!l.tranType.isEmpty() && l.tranType != IncomeLine && l.tranType != ExpenseLine)
        return QStringLiteral("\"%1\" is neither an income nor an expense line.").arg(l.tranType);

    const bool journal = l.reason == reason::Journal;
    const auto marker = [](const QString& link) { return link == NotBanked || link == JournalLink; };
    // The branches narrow the cases in turn: journal lines, a journal link under another reason,
    // lines not banked, and last the banked ones. Their order matters, because each branch relies
    // on the earlier ones having taken their cases out.
    if (journal) {
        if (l.banked || l.entryLink != JournalLink || l.lineLink != JournalLink)
            return QStringLiteral("a journal line is never banked and carries the links \"%1\".").arg(JournalLink);
    } else if (l.entryLink == JournalLink || l.lineLink == JournalLink) {
        return QStringLiteral("only a journal line carries the links \"%1\".").arg(JournalLink);
    } else if (!l.banked) {
        // The two links are not held to the same rule: BNKTRNLNK may also be empty here, BNKLINKNO
        // must be "0-0-0".
        if (l.entryLink != NotBanked || (l.lineLink != NotBanked && !l.lineLink.isEmpty()))
            return QStringLiteral("a line that is not banked carries the links \"%1\".").arg(NotBanked);
        if (l.reason != reason::Receipt && l.reason != reason::Cash)
            return QStringLiteral("a \"%1\" line belongs to a bank transaction.").arg(l.reason);
    } else if (l.entryLink.trimmed().isEmpty() || marker(l.entryLink) || marker(l.lineLink)) {
        // An empty line link passes, since the entry link is the one that must name the
        // transaction; "0-0-0" in either is refused.
        return QStringLiteral("a banked line names its bank transaction.");
    }

    if (!sameSignNoLarger(l.busAmt, l.amount))
        return QStringLiteral("its business share %1 is not a part of its amount %2.").arg(l.busAmt.text(), l.amount.text());
    // The limit is the amount, not the business share: for an amount of 115, a GST of 15 passes
    // and one of 120 does not.
    if (!sameSignNoLarger(l.gst, l.amount))
        return QStringLiteral("its GST %1 is not a part of its amount %2.").arg(l.gst.text(), l.amount.text());
    if (!l.gst.isZero() && l.zeroRated)
        return QStringLiteral("a zero-rated line carries no GST.");
    // The rule runs one way only: a line with hasGst set and a GST of zero passes.
    if (!l.gst.isZero() && !l.hasGst)
        return QStringLiteral("a line without GST carries no GST amount.");
    return {};
}

qint64 addJournalLine(db::Connection& connection, const JournalLine& line)
{
    // The statement is prepared for this one line and goes with the writer, so a long run should
    // keep one JournalLineWriter instead.
    JournalLineWriter writer(connection);
    return writer.add(line);
}

// Only a reference is kept, so the connection must outlive the writer.
JournalLineWriter::JournalLineWriter(db::Connection& connection) : connection_(connection) {}

// Defined here because unique_ptr needs the complete RowInserter to delete it, and the header only
// declares that class.
JournalLineWriter::~JournalLineWriter() = default;

qint64 JournalLineWriter::add(const JournalLine& line)
{
    // Checked before the statement exists, so a refused line prepares nothing; the first sound
    // line creates the inserter and later ones reuse it.
    check(line);
    if (!inserter_)
        inserter_ = std::make_unique<db::RowInserter>(connection_, kTable, fieldNames());
    return inserter_->insert(valuesOf(line));
}

std::optional<JournalLine> readJournalLine(db::Connection& connection, qint64 id)
{
    std::vector<JournalLine> lines = readJournalLines(connection, db::identity() + QStringLiteral(" = ?"), {id});
    if (lines.empty())
        return std::nullopt;
    return lines.front();
}

std::vector<JournalLine> readJournalLines(db::Connection& connection, const QString& condition,
                                          const QVariantList& values)
{
    db::Query q(connection);
    q.setSql(selectLines(condition));
    // Parameters count from 1, the list from 0.
    for (int i = 0; i < values.size(); ++i)
        q.bind(i + 1, values.at(i));
    q.open();
    // The whole result is gathered before it is returned, which lets changeJournalLines write to
    // the table while it walks the lines.
    std::vector<JournalLine> lines;
    for (; !q.eof(); q.next())
        lines.push_back(lineOf(q));
    return lines;
}

bool rewriteJournalLine(db::Connection& connection, qint64 id, const JournalLine& line)
{
    // Read again even when changeJournalLine has just done so, because the change may have altered
    // the GST fields in its own copy.
    const std::optional<JournalLine> stored = readJournalLine(connection, id);
    if (!stored)
        return false;
    JournalLine l = line;
    // Mark and date go back together, so that a locked line never pairs its mark with another
    // date. On a line that is not locked the caller's values are written as given.
    if (db::gstLocked(stored->gstCalc)) {
        l.gstCalc = stored->gstCalc;
        l.gstDate = stored->gstDate;
    }
    check(l);
    QVariantMap fields;
    // Every field is written, not only the changed ones. A caller should start from the stored
    // line, as changeJournalLine does, or the defaults of a fresh JournalLine replace what the row
    // held.
    const QVariantList values = valuesOf(l);
    for (int i = 0; i < fieldNames().size(); ++i)
        fields.insert(fieldNames().at(i), values.at(i));
    return db::updateRow(connection, kTable, id, fields) > 0;
}

bool changeJournalLine(db::Connection& connection, qint64 id, const std::function<void(JournalLine&)>& change)
{
    std::optional<JournalLine> line = readJournalLine(connection, id);
    if (!line)
        return false;
    // This alters a copy in memory, so an exception thrown by the change leaves the row as it was.
    change(*line);
    return rewriteJournalLine(connection, id, *line);
}

int changeJournalLines(db::Connection& connection, const QString& condition, const QVariantList& values,
                       const std::function<void(JournalLine&)>& change)
{
    int changed = 0;
    for (JournalLine& line : readJournalLines(connection, condition, values)) {
        // Taken before the change runs, which is free to alter line.id.
        const qint64 id = line.id;
        change(line);
        // A line that fails the check throws out of the loop after earlier ones were written, so
        // the caller needs a transaction if all or none must change.
        if (rewriteJournalLine(connection, id, line))
            ++changed;
    }
    return changed;
}

int removeJournalLine(db::Connection& connection, qint64 id)
{
    return db::removeRow(connection, kTable, id);
}

int removeJournalLines(db::Connection& connection, const QString& condition, const QVariantList& values)
{
    return connection.remove(kTable, condition, values);
}

int markJournalLinesCounted(db::Connection& connection, const QString& condition, const QVariantList& values,
                            const QDate& returnEnd)
{
    // No earlier mark is tested for, so the condition must leave out lines already counted, or
    // they take the new date.
    return connection.update(kTable, {{QStringLiteral("GSTCALC"), 1}, {QStringLiteral("GSTDATE"), returnEnd}}, condition,
                             values);
}

int markOldDocumentCountedLines(db::Connection& connection)
{
    // Done once a folder: this version writes such lines with their own mark, so only rows an
    // older version wrote (the folder's own, or a restore of its table files) can hold the old one.
    if (!connection.hasTable(kTable) || db::upkeepDone(connection, db::OnceUpkeep::DocumentCountedLinesTold))
        return 0;
    // COALESCE lets a null date match like an empty one; compared directly, a null would never be
    // equal to ''.
    const QString condition = QStringLiteral("REASON = ? AND GSTCALC = ? AND COALESCE(GSTDATE, '') = ''");
    const QVariantList values{reason::Cheque, db::GstCounted};
    // Looked for first, so that a folder with none is marked without a table written.
    const bool any = connection.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(kTable, condition), values).isValid();
    if (!any) {
        // A folder that cannot take the mark now (written elsewhere, or read only) is looked
        // through again at the next start.
        try {
            db::Transaction transaction(connection);
            db::markUpkeepDone(connection, db::OnceUpkeep::DocumentCountedLinesTold);
            transaction.commit();
        } catch (const db::Error&) {
        }
        return 0;
    }
    // The new marks and the note that the upkeep is done are committed together, so the note
    // cannot stand without them. Unlike the branch above, an error here reaches the caller.
    db::Transaction transaction(connection);
    const int marked = connection.update(kTable, {{QStringLiteral("GSTCALC"), db::GstThroughDocument}}, condition, values);
    db::markUpkeepDone(connection, db::OnceUpkeep::DocumentCountedLinesTold);
    transaction.commit();
    return marked;
}

// The company is part of the condition, so another company's lines with the same customer code
// keep it. The number is bound as text because COYCODE is stored that way.
int forgetCustomer(db::Connection& connection, int coyCode, const QString& customerCode)
{
    // Neither field takes part in a line's shape, so the lines are changed where they are.
    return connection.update(kTable, {{QStringLiteral("CLIENTCODE"), QString()}, {QStringLiteral("CLIJOBNO"), QString()}},
                             QStringLiteral("COYCODE = ? AND CLIENTCODE = ?"),
                             {QString::number(coyCode), customerCode.trimmed()});
}

} // namespace company
