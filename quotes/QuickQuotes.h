// The quick quote record (CBQUOTES header, QUOTEDET lines, the extra line texts of
// "QuoteTxt<company>.ini" and the retained comment of "InvComments.ini") and the routines that
// write it: numbers from the invoice counter, the header, lines that keep the quote's total, and
// the deletion of a whole quote. Each routine that writes rows is one write transaction; a
// routine that fails throws db::Error and has written nothing.
//
// Quote total. QUAMOUNT is the sum of the lines' amounts including GST: a line adds LINEAMT in a
// GST-inclusive company and LINEAMT + LINEGST in a GST-exclusive one (the invoice's rule,
// invoicing::lineTotal), whatever its sign, and takes off exactly that when it is changed or
// removed. The total moves from the stored header inside the transaction, so two workstations
// adding lines to one quote never lose a line's amount.
#pragma once

#include <stdexcept>

#include <QDate>
#include <QList>
#include <QString>

#include "invoicing/InvoicePosting.h"
#include "invoicing/InvoiceRecords.h"
#include "platform/system/Money.h"

namespace company {
struct CompanySettings;
}
namespace db {
class Connection;
}

namespace quotes {

// "QUO-" and the number taken from the invoice counter.
inline const QString kQuotePrefix = QStringLiteral("QUO-");

// Messages of the quote records.
inline const QString kDuplicateQuoteNumber = QStringLiteral("Cannot save, this is a duplicate quote number.");

// One quick quote of a customer.
struct QuoteRef {
    int coyCode = 0;
    QString cliCode;
    QString quoteNo;          // "QUO-1043"
    QString linkKey() const;  // CLIQUOTECO
};

// Quote link key (CLIQUOTECO, and QUOCLICOY of every line): number + "-" + customer code + "-"
// + company; quote QUO-1043 of customer SMI01 in company 1 is "QUO-1043-SMI01-1".
QString quoteLinkKey(const QString& quoteNo, const QString& cliCode, int coyCode);

// Takes the company's next invoice number n from LASTINV (written back at once, never given
// back) and returns "QUO-" + n. Throws db::Error when the counter cannot be read or written.
QString takeQuoteNumber(db::Connection& connection, int coyCode);

// The invoice number a quote reserved: what follows the first "-" of the quote number ("1043"
// for "QUO-1043"); empty when that is not a whole number.
QString invoiceNumberOf(const QString& quoteNo);

// What the quote form's header boxes hold.
struct QuoteHeader {
    QString orderNo;      // JOBNO: "Order number (optional) :"
    QDate validTo;        // CURRTO
    QDate date;           // QUDATE
    QString description;  // QUDESC
};

enum class QuoteSave { Saved, DuplicateNumber };

// Adding: refuses a number that a quick quote of the company already has; otherwise inserts the
// header with a total of 0. Editing: rewrites the header's entered fields (its total stays as
// the lines made it). Throws db::Error when the row cannot be written (nothing is written).
QuoteSave saveQuoteHeader(db::Connection& connection, const QuoteRef& quote, const QuoteHeader& header, bool adding);

// The three figures the quote form shows and the invoice carries, from QUAMOUNT: the GST inside
// the total (0 with GST off) and the total excluding GST.
struct QuoteTotals {
    sys::Money total;
    sys::Money gst;
    sys::Money excluding;
};
QuoteTotals quoteTotals(sys::Money quAmount, const company::CompanySettings& company);

// One line as the line editor stores it: a priced line, as an invoice line is (its job and kind
// fields are not used on quotes).
using QuoteLine = invoicing::LineEntry;

struct QuoteLinePosting {
    int lineNo = 0;      // QUOLINENUM of the line
    sys::Money total;    // QUAMOUNT afterwards
};

// Thrown once the rows are committed, when a text file could not follow them: the rows' change
// stands (the invoice is made, the quote or line is gone); the extra texts of `lineNumbers`
// were not copied or removed (none named: the quote's retained comment was not removed).
class LineTextsNotWritten : public std::runtime_error {
public:
    explicit LineTextsNotWritten(QList<int> lines)
        : std::runtime_error("line texts not written"), lineNumbers(std::move(lines))
    {
    }
    QList<int> lineNumbers;
    // "2, 5 and 7"
    QString lineList() const;
};

// Appends a line numbered one above the quote's last line and adds it to the total.
QuoteLinePosting addQuoteLine(db::Connection& connection, const QuoteRef& quote, const QuoteLine& line);
// Rewrites line `lineNo`; the total moves by the difference.
QuoteLinePosting changeQuoteLine(db::Connection& connection, const QuoteRef& quote, int lineNo, const QuoteLine& line);
// Removes line `lineNo` and its amount from the total; its extra text goes after the rows
// (LineTextsNotWritten when it cannot).
QuoteLinePosting deleteQuoteLine(db::Connection& connection, const QuoteRef& quote, int lineNo);

// Removes the quote's lines and header in one transaction, then its line texts and its retained
// comment (LineTextsNotWritten when they cannot). Returns false when the quote is not on file.
bool deleteQuote(db::Connection& connection, const QuoteRef& quote);

// ---- Extra line texts: "QuoteTxt" + company + ".ini" in the data folder, a section per quote
// number, key = the line's QUOLINENUM, one line of text.

QString quoteTextFile(const QString& dataFolder, int coyCode);
// The text of line `lineNo` (empty when none).
QString readQuoteLineText(const QString& file, const QString& quoteNo, int lineNo);
// Writes a non-empty text, removes the key for an empty one. The text is kept to what the
// Windows code page holds (the file's readers on older stations). Throws std::runtime_error
// when the file cannot be written.
void writeQuoteLineText(const QString& file, const QString& quoteNo, int lineNo, const QString& text);

} // namespace quotes
