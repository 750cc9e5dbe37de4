// A quick quote turned into its invoice.
#include "quotes/QuoteToInvoice.h"

#include "invoicing/InvoicePosting.h"
#include "invoicing/InvoiceRecords.h"
#include "layouts/InvoiceLineText.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace quotes {

// Copies a quote's header and lines into a new invoice inside one transaction, then copies the
// lines' extra texts to the invoice's text file once the rows are committed. The texts are
// gathered during the line loop but written last, so a failure there cannot undo the posted
// invoice. The early results all leave before the first write.
QuoteInvoicing createInvoiceFromQuote(db::Connection& connection, const QuoteRef& quote, const QuoteInvoiceEntry& entry)
{
    const QString invoiceNo = invoiceNumberOf(quote.quoteNo);
    if (invoiceNo.isEmpty())
        return QuoteInvoicing::NoQuote;

    QMap<int, QString> texts;  // line number -> extra text
    {
        db::Transaction transaction(connection);
        db::Query header(connection);
        header.setSql(QStringLiteral("SELECT JOBNO FROM CBQUOTES WHERE CLIQUOTECO = :sKey AND COYCODE = :iCoyCode"));
        header.bind(QStringLiteral("sKey"), quote.linkKey());
        header.bind(QStringLiteral("iCoyCode"), quote.coyCode);
        header.open();
        if (header.eof())
            return QuoteInvoicing::NoQuote;
        // The job number must be read before the query is closed; it becomes the invoice's order
        // number.
        const QString orderNo = header.asString(QStringLiteral("JOBNO")).trimmed();
        header.close();

        // Checked inside the transaction that writes the invoice: a second press, or a second
        // workstation, finds the invoice the first one wrote.
        if (invoicing::invoiceNumberTaken(connection, quote.coyCode, invoiceNo))
            return QuoteInvoicing::AlreadyInvoiced;

        invoicing::NewInvoice invoice;
        invoice.ref = {quote.coyCode, quote.cliCode.trimmed(), invoiceNo};
        invoice.orderNo = orderNo;
        invoice.billingDate = entry.billingDate;
        invoice.dueDate = entry.dueDate;
        // The entry date follows the billing date the user gave, not today's date.
        invoice.entryDate = entry.billingDate;
        invoice.description = entry.description;

        db::Query lines(connection);
        lines.setSql(QStringLiteral("SELECT * FROM QUOTEDET WHERE QUOCLICOY = :sKey ORDER BY QUOLINENUM"));
        lines.bind(QStringLiteral("sKey"), quote.linkKey());
        lines.open();
        const QString textFile = quoteTextFile(connection.path(), quote.coyCode);
        for (; !lines.eof(); lines.next()) {
            const invoicing::LineEntry line = invoicing::pricedLineFromRow(lines);
            const int lineNo = lines.asInt(QStringLiteral("QUOLINENUM"));
            invoice.lines.append(line);
            invoice.lineNumbers.append(lineNo);
            if (entry.transferText) {
                const QString text = readQuoteLineText(textFile, quote.quoteNo, lineNo);
                // Blank texts are left out, so a quote without any leaves the map empty and the
                // text file is not written.
                if (!text.isEmpty())
                    texts.insert(lineNo, text);
            }
        }
        lines.close();
        invoicing::createInvoice(connection, invoice);
        transaction.commit();
    }

    // After the commit: the invoice stands whatever becomes of its texts.
    if (!texts.isEmpty()) {
        try {
            layouts::writeSingleLineTexts(layouts::lineTextFile(connection.path(), quote.coyCode), invoiceNo, texts);
        } catch (const std::runtime_error&) {
            // A separate exception type, carrying the affected line numbers, lets the caller tell
            // this from a failed invoice.
            throw LineTextsNotWritten(texts.keys());
        }
    }
    return QuoteInvoicing::Created;
}

} // namespace quotes
