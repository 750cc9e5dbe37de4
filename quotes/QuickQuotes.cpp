// Quick quote records: keys, numbers, header, lines with the quote total, deletion, line texts.
#include "quotes/QuickQuotes.h"

#include <QDir>

#include "company/CompanySettings.h"
#include "company/LinkKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ini/CodePage.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Money.h"

namespace quotes {

namespace {

// A scalar can come back invalid or as an SQL NULL. Both count as nothing found, so callers need
// one test.
bool found(const QVariant& v)
{
    return v.isValid() && !v.isNull();
}

// The stored total of the quote; throws when the quote is not on file.
sys::Money storedTotal(db::Connection& connection, const QuoteRef& quote)
{
    // The company is matched beside the link key, although the key already ends in it. A header
    // whose QUAMOUNT is NULL is refused in the same way as a missing one, so no sum ever starts
    // from an undefined amount.
    const QVariant total = connection.scalar(QStringLiteral("SELECT QUAMOUNT FROM CBQUOTES WHERE CLIQUOTECO = ? AND COYCODE = ?"),
                                             {quote.linkKey(), quote.coyCode});
    if (!found(total))
        throw db::Error(QStringLiteral("Quote %1 of customer %2 is not on file.").arg(quote.quoteNo, quote.cliCode));
    return db::moneyValue(total, QStringLiteral("QUAMOUNT"));
}

// Writes an absolute figure, not an increment, so the caller must have read the old total with
// storedTotal in the same transaction. That earlier read also establishes that the header exists,
// since the UPDATE's row count is not looked at here. The total is handed back for the posting
// result.
sys::Money setTotal(db::Connection& connection, const QuoteRef& quote, sys::Money total)
{
    connection.exec(QStringLiteral("UPDATE CBQUOTES SET QUAMOUNT = ? WHERE CLIQUOTECO = ? AND COYCODE = ?"),
                    {QVariant::fromValue(total), quote.linkKey(), quote.coyCode});
    return total;
}

// What a line put into the quote total, read before the line is changed or deleted so that the
// same amount can be taken off again. With exists false the amounts mean nothing.
struct StoredLine {
    bool exists = false;
    sys::Money amount;
    sys::Money gst;
};

// A missing line is reported through exists and does not throw. deleteQuoteLine tests the flag,
// while changeQuoteLine relies on seekLine to throw for the same line.
StoredLine readLine(db::Connection& connection, const QuoteRef& quote, int lineNo)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT LINEAMT, LINEGST FROM QUOTEDET WHERE QUOCLICOY = :sKey AND QUOLINENUM = :iLine"));
    q.bind(QStringLiteral("sKey"), quote.linkKey());
    q.bind(QStringLiteral("iLine"), lineNo);
    q.open();
    if (q.eof())
        return {};
    return {true, q.asMoney(QStringLiteral("LINEAMT")), q.asMoney(QStringLiteral("LINEGST"))};
}

// Positions `lines` (QUOTEDET, tag QUOCLICOY) on line `lineNo` of the quote.
void seekLine(db::Table& lines, const QuoteRef& quote, int lineNo)
{
    lines.setIndexName(QStringLiteral("QUOCLICOY"));
    lines.open();
    // The range holds the table to this quote's lines. Line numbers restart at 1 in each quote, so
    // without it the locate could stop on another quote's line of the same number. The index must
    // be chosen first because the range works on its key. The table stays open and positioned for
    // the caller's edit.
    lines.setRange({quote.linkKey()}, {quote.linkKey()});
    if (!lines.locate({QStringLiteral("QUOLINENUM")}, {lineNo}))
        throw db::Error(QStringLiteral("Line %1 of quote %2 is not on file.").arg(lineNo).arg(quote.quoteNo));
}

// The section name is used as given, so the caller passes the trimmed quote number, the form under
// which writeQuoteLineText stores it.
void removeLineText(const QString& file, const QString& quoteNo, int lineNo)
{
    ini::IniFile::edit(file, [&](ini::IniFile& texts) { texts.deleteKey(quoteNo, QString::number(lineNo)); });
}

} // namespace

QString LineTextsNotWritten::lineList() const
{
    QStringList numbers;
    for (int lineNo : lineNumbers)
        numbers.append(QString::number(lineNo));
    if (numbers.size() < 2)
        return numbers.join(QString());
    const QString last = numbers.takeLast();
    return numbers.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString QuoteRef::linkKey() const
{
    return quoteLinkKey(quoteNo, cliCode, coyCode);
}

// Trimming both parts makes a padded database value and a typed one give the same key. Headers and
// lines are joined by this text alone, so any change to its form would cut stored lines off from
// their quotes.
QString quoteLinkKey(const QString& quoteNo, const QString& cliCode, int coyCode)
{
    return quoteNo.trimmed() + QLatin1Char('-') + cliCode.trimmed() + QLatin1Char('-') + QString::number(coyCode);
}

// Sharing the invoice counter means that the digits behind the prefix are also set aside as an
// invoice number, which invoiceNumberOf later recovers. A quote that is abandoned leaves a gap in
// the numbering.
QString takeQuoteNumber(db::Connection& connection, int coyCode)
{
    return kQuotePrefix + invoicing::takeInvoiceNumber(connection, coyCode);
}

QString invoiceNumberOf(const QString& quoteNo)
{
    const int dash = quoteNo.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return {};
    const QString number = quoteNo.mid(dash + 1).trimmed();
    bool ok = false;
    // The conversion must accept everything after the first dash: "QUO-10-2" leaves "10-2" and
    // gives empty, as do "QUO-0" and "QUO-". Returning the parsed value drops leading zeros, so
    // "QUO-0043" gives "43".
    const qint64 value = number.toLongLong(&ok);
    if (!ok || value <= 0)
        return {};
    return QString::number(value);
}

QuoteSave saveQuoteHeader(db::Connection& connection, const QuoteRef& quote, const QuoteHeader& header, bool adding)
{
    db::Transaction transaction(connection);
    db::Table headers(connection, QStringLiteral("CBQUOTES"));
    headers.setIndexName(QStringLiteral("CLIQUOTECO"));
    headers.open();
    if (adding) {
        // The number is checked across the whole company, not through the link key. The key
        // contains the customer code, so QUO-1043 under two customers would make two different
        // keys and pass unnoticed. Nothing has been written yet when the duplicate is reported.
        const int taken = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CBQUOTES WHERE COYCODE = ? AND QUOTENO = ?"),
                                            {quote.coyCode, quote.quoteNo.trimmed()}).toInt();
        if (taken > 0)
            return QuoteSave::DuplicateNumber;
        headers.append();
        headers.set(QStringLiteral("QUOTENO"), quote.quoteNo.trimmed());
        headers.set(QStringLiteral("CLICODE"), quote.cliCode.trimmed());
        headers.set(QStringLiteral("CLIQUOTECO"), quote.linkKey());
        headers.set(QStringLiteral("CLIENTCOY"), company::linkKey(quote.cliCode, quote.coyCode));
        headers.set(QStringLiteral("COYCODE"), quote.coyCode);
        // The total must start as a real zero, because storedTotal throws on NULL and the first
        // line could then not be added.
        headers.set(QStringLiteral("QUAMOUNT"), 0.0);
    } else {
        if (!headers.findKey({quote.linkKey()}))
            throw db::Error(QStringLiteral("Quote %1 is not on file.").arg(quote.quoteNo));
        headers.edit();
    }
    // These four fields are written in both modes. The numbers, the keys and QUAMOUNT are set only
    // when adding, so an edit cannot detach the lines or disturb their total.
    headers.set(QStringLiteral("QUDESC"), header.description);
    headers.set(QStringLiteral("JOBNO"), header.orderNo);
    headers.set(QStringLiteral("CURRTO"), header.validTo);
    headers.set(QStringLiteral("QUDATE"), header.date);
    headers.post();
    headers.close();
    transaction.commit();
    return QuoteSave::Saved;
}

QuoteTotals quoteTotals(sys::Money quAmount, const company::CompanySettings& company)
{
    QuoteTotals totals;
    totals.total = quAmount;
    totals.gst = company.gstInside(quAmount);
    // The net figure is found by subtraction, not calculated separately, so GST and net always add
    // up to the total to the cent. If 15.00 of a 115.00 total is GST, 100.00 remains.
    totals.excluding = quAmount - totals.gst;
    return totals;
}

QuoteLinePosting addQuoteLine(db::Connection& connection, const QuoteRef& quote, const QuoteLine& line)
{
    db::Transaction transaction(connection);
    const sys::Money total = storedTotal(connection, quote);
    const company::CompanySettings company = company::companySettings(connection, quote.coyCode);
    const int lineNo = connection.scalar(QStringLiteral("SELECT MAX(QUOLINENUM) FROM QUOTEDET WHERE QUOCLICOY = ?"),
                                         {quote.linkKey()}).toInt() + 1;
    db::Table lines(connection, QStringLiteral("QUOTEDET"));
    lines.open();
    lines.append();
    lines.set(QStringLiteral("QUOLINENUM"), lineNo);
    lines.set(QStringLiteral("QUONUM"), quote.quoteNo.trimmed());
    lines.set(QStringLiteral("CLICODE"), quote.cliCode.trimmed());
    lines.set(QStringLiteral("QUOCLICOY"), quote.linkKey());
    lines.set(QStringLiteral("COYCODE"), quote.coyCode);
    invoicing::setPricedLineFields(lines, line);
    lines.post();
    lines.close();
    const sys::Money newTotal = setTotal(connection, quote, total + invoicing::lineTotal(line.amount, line.gst, company));
    transaction.commit();
    return {lineNo, newTotal};
}

QuoteLinePosting changeQuoteLine(db::Connection& connection, const QuoteRef& quote, int lineNo, const QuoteLine& line)
{
    db::Transaction transaction(connection);
    const sys::Money total = storedTotal(connection, quote);
    const company::CompanySettings company = company::companySettings(connection, quote.coyCode);
    const StoredLine old = readLine(connection, quote, lineNo);
    db::Table lines(connection, QStringLiteral("QUOTEDET"));
    // Throws when the line is gone, before the total is touched, so the zero amounts of a missing
    // old line never reach the sum below.
    seekLine(lines, quote, lineNo);
    lines.edit();
    invoicing::setPricedLineFields(lines, line);
    lines.post();
    lines.close();
    // Takes off the old line and adds the new one under the same GST rule. In a GST-exclusive
    // company, a total of 330 with a line going from 100 + 10 to 50 + 5 becomes 330 - 110 + 55 =
    // 275.
    const sys::Money newTotal = setTotal(connection, quote, total - invoicing::lineTotal(old.amount, old.gst, company)
                                                            + invoicing::lineTotal(line.amount, line.gst, company));
    transaction.commit();
    return {lineNo, newTotal};
}

QuoteLinePosting deleteQuoteLine(db::Connection& connection, const QuoteRef& quote, int lineNo)
{
    db::Transaction transaction(connection);
    const sys::Money total = storedTotal(connection, quote);
    const company::CompanySettings company = company::companySettings(connection, quote.coyCode);
    const StoredLine old = readLine(connection, quote, lineNo);
    if (!old.exists)
        throw db::Error(QStringLiteral("Line %1 of quote %2 is not on file.").arg(lineNo).arg(quote.quoteNo));
    connection.exec(QStringLiteral("DELETE FROM QUOTEDET WHERE QUOCLICOY = ? AND QUOLINENUM = ?"), {quote.linkKey(), lineNo});
    const sys::Money newTotal = setTotal(connection, quote, total - invoicing::lineTotal(old.amount, old.gst, company));
    transaction.commit();
    // The text goes only after the commit, so a failed deletion keeps it. It has to go because a
    // later line may be given the same number and would show it. A failure here is turned into
    // LineTextsNotWritten, which tells the caller that the row is already deleted, unlike a
    // db::Error from the steps above.
    try {
        removeLineText(quoteTextFile(connection.path(), quote.coyCode), quote.quoteNo.trimmed(), lineNo);
    } catch (const std::runtime_error&) {
        throw LineTextsNotWritten({lineNo});
    }
    return {lineNo, newTotal};
}

bool deleteQuote(db::Connection& connection, const QuoteRef& quote)
{
    // Declared outside the block because the numbers are needed after the transaction has ended
    // and the rows they came from are gone.
    QList<int> lineNumbers;
    {
        db::Transaction transaction(connection);
        const int headers = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CBQUOTES WHERE CLIQUOTECO = ? AND COYCODE = ?"),
                                              {quote.linkKey(), quote.coyCode}).toInt();
        if (headers == 0)
            return false;
        db::Query q(connection);
        q.setSql(QStringLiteral("SELECT QUOLINENUM FROM QUOTEDET WHERE QUOCLICOY = :sKey ORDER BY QUOLINENUM"));
        q.bind(QStringLiteral("sKey"), quote.linkKey());
        q.open();
        for (; !q.eof(); q.next())
            lineNumbers.append(q.asInt(QStringLiteral("QUOLINENUM")));
        q.close();
        connection.exec(QStringLiteral("DELETE FROM QUOTEDET WHERE QUOCLICOY = ?"), {quote.linkKey()});
        connection.exec(QStringLiteral("DELETE FROM CBQUOTES WHERE CLIQUOTECO = ? AND COYCODE = ?"),
                        {quote.linkKey(), quote.coyCode});
        transaction.commit();
    }
    // The files follow the rows: a quote whose rows could not go keeps its texts and comment.
    QList<int> withText;
    try {
        ini::IniFile::edit(quoteTextFile(connection.path(), quote.coyCode), [&](ini::IniFile& texts) {
            for (int lineNo : lineNumbers) {
                // Only lines that really have a text are collected, so a failure message does not
                // name lines that had nothing to lose.
                if (texts.valueExists(quote.quoteNo.trimmed(), QString::number(lineNo))) {
                    texts.deleteKey(quote.quoteNo.trimmed(), QString::number(lineNo));
                    withText.append(lineNo);
                }
            }
        });
        // The texts are gone once the edit has returned. Emptying the list makes a failure in the
        // next call arrive with no line numbers, which is how the caller knows that only the
        // retained comment was left behind.
        withText.clear();
        invoicing::forgetComment(connection.path(), quote.quoteNo);
    } catch (const std::runtime_error&) {
        throw LineTextsNotWritten(withText);
    }
    return true;
}

QString quoteTextFile(const QString& dataFolder, int coyCode)
{
    // Each company has its own file: company 2 uses "QuoteTxt2.ini". Quote numbers are unique only
    // within a company, so a shared file would mix their sections.
    return QDir(dataFolder).filePath(QStringLiteral("QuoteTxt") + QString::number(coyCode) + QStringLiteral(".ini"));
}

QString readQuoteLineText(const QString& file, const QString& quoteNo, int lineNo)
{
    return ini::IniFile(file).readString(quoteNo.trimmed(), QString::number(lineNo));
}

void writeQuoteLineText(const QString& file, const QString& quoteNo, int lineNo, const QString& text)
{
    const QString section = quoteNo.trimmed();
    const QString key = QString::number(lineNo);
    // One line of text in the Windows code page: what it cannot hold becomes its nearest
    // equivalent or "?".
    QString held = ini::decodeWindowsText(ini::encodeWindowsText(text));
    // An INI value ends at the line break, so anything after one would be lost or read as another
    // entry. Each character becomes its own space: a CR LF pair leaves two.
    held.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    ini::IniFile::edit(file, [&](ini::IniFile& texts) {
        // The test is on the converted text. A text of nothing but line breaks has become spaces
        // by now, so it is written and does not remove the key.
        if (held.isEmpty())
            texts.deleteKey(section, key);
        else
            texts.writeString(section, key, held);
    });
}

} // namespace quotes
