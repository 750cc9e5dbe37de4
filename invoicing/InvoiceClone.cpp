// The invoice clone: its due date and its posting.
#include "invoicing/InvoiceClone.h"

#include <algorithm>

#include "invoicing/InvoiceRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

namespace invoicing {

// Copies an invoice under a new number, with its lines and totals. cloneInvoice reads the source,
// takes a number and writes the copy in one transaction, and returns a db::Error as text in the
// result. The due date falls in the month after the later of the source's due month and the
// billing month, its day cut to that month's length: due 31 January and billed 10 January gives 28
// or 29 February. Without a source due date, the billing date stands in.
QDate cloneDueDate(const QDate& shownDue, const QDate& billed)
{
    const QDate due = shownDue.isValid() ? shownDue : billed;
    QDate month(due.year(), due.month(), 1);
    const QDate billedMonth(billed.year(), billed.month(), 1);
    if (billedMonth > month)
        month = billedMonth;
    month = month.addMonths(1);
    return QDate(month.year(), month.month(), std::min(due.day(), month.daysInMonth()));
}

namespace {

// What the clone takes over from the source invoice. The lists lines and lineNumbers run in
// parallel, so entry i of one belongs to entry i of the other.
struct Source {
    QString description;
    QString orderNo;
    bool zeroRated = false;
    sys::Money amount;
    sys::Money gst;
    QDate dueDate;
    QList<LineEntry> lines;
    QList<int> lineNumbers;
};

Source readSource(db::Connection& connection, const InvoiceRef& source)
{
    db::Query header(connection);
    header.setSql(QStringLiteral("SELECT * FROM CBINVOICE WHERE INVCLICOY = :sKey AND COYCODE = :sCoy"));
    header.bind(QStringLiteral("sKey"), source.linkKey());
    header.bind(QStringLiteral("sCoy"), QString::number(source.coyCode));
    header.open();
    // The source is read before a number is taken, so a missing invoice uses none up.
    if (header.eof())
        throw db::Error(QStringLiteral("Invoice %1 of customer %2 is not on file.").arg(source.invoiceNo, source.cliCode));
    Source s;
    s.description = header.asString(QStringLiteral("DESC"));
    s.orderNo = header.asString(QStringLiteral("CLIJOBNO")).trimmed();
    s.zeroRated = header.asInt(QStringLiteral("ZERORATED")) == 1;
    s.amount = header.asMoney(QStringLiteral("INVAMOUNT"));
    s.gst = header.asMoney(QStringLiteral("INVGST"));
    s.dueDate = header.asDate(QStringLiteral("DUEDATE"));

    db::Query lines(connection);
    lines.setSql(QStringLiteral("SELECT * FROM INVDETAIL WHERE INVCLICOY = :sKey ORDER BY INVLINENUM"));
    lines.bind(QStringLiteral("sKey"), source.linkKey());
    lines.open();
    for (; !lines.eof(); lines.next()) {
        // Each line keeps its kind, so staff time and plant lines sell no stock.
        s.lines.append(lineEntryFromRow(lines));
        s.lineNumbers.append(lines.asInt(QStringLiteral("INVLINENUM")));
    }
    return s;
}

// Whether the header of `clone` alone can be written: tells a failed header from failed lines.
// Nothing it writes is kept.
bool headerWrites(db::Connection& connection, NewInvoice clone)
{
    // The parameter is a copy, so emptying it leaves the caller's invoice whole.
    clone.lines.clear();
    clone.lineNumbers.clear();
    clone.writeReceivable = false;
    try {
        // Left without a commit on both paths, which is what drops the trial header.
        db::Transaction trial(connection);
        createInvoice(connection, clone);
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

} // namespace

CloneResult cloneInvoice(db::Connection& connection, const InvoiceRef& source, const QDate& billed)
{
    CloneResult result;
    try {
        db::Transaction transaction(connection);
        const Source s = readSource(connection, source);
        const QString number = takeInvoiceNumber(connection, source.coyCode);
        if (invoiceNumberTaken(connection, source.coyCode, number))
            throw db::Error(QStringLiteral("Invoice number %1 is already on file.").arg(number));

        NewInvoice clone;
        clone.ref = {source.coyCode, source.cliCode, number};
        clone.status = kStatusEntered;
        clone.orderNo = s.orderNo;
        clone.billingDate = billed;
        clone.dueDate = cloneDueDate(s.dueDate, billed);
        clone.description = s.description;
        clone.zeroRated = s.zeroRated;
        clone.lines = s.lines;
        clone.lineNumbers = s.lineNumbers;
        // The stored amount and GST are handed over as they stand, not added up here from the
        // lines.
        clone.totals = std::make_pair(s.amount, s.gst);
        clone.entryDate = billed;
        try {
            createInvoice(connection, clone);
        } catch (const db::Error&) {
            // If the header can be written alone, the failure is put down to the lines. The
            // rethrow then passes the first error, not one from the trial, to the outer catch for
            // its message.
            result.outcome = headerWrites(connection, clone) ? CloneOutcome::LinesFailed : CloneOutcome::HeaderFailed;
            throw;
        }
        transaction.commit();
        // Set only after the commit, so a failed commit is not reported as cloned and returns no
        // number.
        result.outcome = CloneOutcome::Cloned;
        result.invoiceNo = number;
    } catch (const db::Error& e) {
        result.error = e.message();
    }
    return result;
}

} // namespace invoicing
