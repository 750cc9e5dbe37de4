// The refund note.
#include "cashbook/RefundNoteForm.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/system/Money.h"
#include "platform/system/NamesAndAddresses.h"

namespace cashbook {

namespace {

// Builds a printable note showing what an invoice is worth after a refund, and previews it.
// Company details, refund totals and invoice figures are read up front and placed as fixed labels,
// while the customer query becomes the report's source and feeds the name and address. The form's
// invoice number, customer code and payment number select the rows, so they must be set before
// building. Customer codes and invoice numbers are trimmed before they are matched.
QVariantMap firstRow(db::Query& q)
{
    QVariantMap row;
    if (!q.eof())
        for (const QString& field : q.fieldNames())
            row.insert(field.toUpper(), q.value(field));
    return row;
}

// Field names must be given in capitals, because firstRow stores its keys that way. A missing
// field or an empty row gives an empty text, so the heading still prints.
QString textOf(const QVariantMap& row, const char* field)
{
    return row.value(QString::fromLatin1(field)).toString().trimmed();
}

} // namespace

report::Document TRefundNoteForm::build(db::Connection& connection) const
{
    const QString coy = QString::number(iCoyCode);
    db::Query company(connection);
    company.setSql(QStringLiteral("SELECT * FROM CBCNTRL WHERE COYCODE =:iCoyCode"));
    company.bind(QStringLiteral("iCoyCode"), iCoyCode);
    company.open();
    const QVariantMap coyRow = firstRow(company);

    // Held by pointer because the report takes it over further down and reads it while laying out;
    // the other queries are finished with before that.
    auto customer = std::make_unique<db::Query>(connection);
    customer->add(QStringLiteral("SELECT * FROM CLIENTS C, CLIWIP L"));
    customer->add(QStringLiteral("WHERE C.COYCODE =:sCoyCode"));
    customer->add(QStringLiteral("AND C.CLICODE =:sCliCode"));
    customer->add(QStringLiteral("AND L.CLIENTCOY =:sClientCoy"));
    customer->bind(QStringLiteral("sCoyCode"), coy);
    customer->bind(QStringLiteral("sCliCode"), sCliCode.trimmed());
    // CLIWIP is keyed by customer and company in one text: customer 120 of company 1 is looked up
    // as 120-1. This condition is what holds the second table to the same customer.
    customer->bind(QStringLiteral("sClientCoy"), sCliCode.trimmed() + QLatin1Char('-') + coy);
    customer->open();

    // The refund is what the payment's lines naming this invoice paid back, found by the
    // payment's number: a transfer or cash refund has no cheque number, and one payment may
    // refund several invoices.
    db::Query refund(connection);
    // A sum without grouping returns one row even when no line matches, its totals then being
    // null.
    refund.add(QStringLiteral("SELECT SUM(D.TOT_AMT) AS AMOUNT, SUM(D.GSTAMT) AS GSTAMT FROM CBCHHDR H, CBCHQDET D"));
    refund.add(QStringLiteral("WHERE H.COYCODE =:sCoyCode AND H.CLICODE =:sCliCode AND H.TRANNUM =:iTranNum"));
    refund.add(QStringLiteral("AND D.CHQBNKCOY = H.CHQBNKCOY AND D.INVOICENO =:sInvNum"));
    refund.bind(QStringLiteral("sCoyCode"), coy);
    refund.bind(QStringLiteral("sCliCode"), sCliCode.trimmed());
    // The field holds the payment's transaction number here; text that is not a number converts to
    // 0.
    refund.bind(QStringLiteral("iTranNum"), sChequeNo.trimmed().toLongLong());
    refund.bind(QStringLiteral("sInvNum"), sInvNum.trimmed());
    refund.open();
    const sys::Money refundAmount = refund.eof() ? sys::Money() : refund.asMoney(QStringLiteral("AMOUNT"));
    const sys::Money refundGst = refund.eof() ? sys::Money() : refund.asMoney(QStringLiteral("GSTAMT"));
    refund.close();

    db::Query invoice(connection);
    invoice.add(QStringLiteral("SELECT * FROM DEBTORS "));
    invoice.add(QStringLiteral("WHERE COYCODE =:sCoyCode"));
    invoice.add(QStringLiteral("AND CLICODE =:sCliCode"));
    invoice.add(QStringLiteral("AND INVOICENO =:iInvoiceNo"));
    invoice.bind(QStringLiteral("sCoyCode"), coy);
    invoice.bind(QStringLiteral("sCliCode"), sCliCode.trimmed());
    invoice.bind(QStringLiteral("iInvoiceNo"), sInvNum.trimmed().toLongLong());
    invoice.open();
    // An invoice not found does not stop the note: its amounts count as zero and its number prints
    // blank.
    const sys::Money invoiceAmount = invoice.eof() ? sys::Money() : invoice.asMoney(QStringLiteral("AMOUNT"));
    const sys::Money invoiceGst = invoice.eof() ? sys::Money() : invoice.asMoney(QStringLiteral("GSTAMOUNT"));
    const QString invoiceNo = invoice.eof() ? QString() : invoice.asString(QStringLiteral("INVOICENO")).trimmed();
    invoice.close();

    // An invoice of 115.00 with 15.00 GST, refunded by 46.00 with 6.00 GST, leaves 69.00 and 9.00.
    const sys::Money dAmount = invoiceAmount - refundAmount;
    sys::Money dGSTAmt = invoiceGst - refundGst;
    // A refund carrying more GST than the invoice shows zero, not a negative tax.
    if (dGSTAmt.isNegative())
        dGSTAmt = {};

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {10, 10, 10, 10});
    // The local pointer is empty after this, so the customer query must not be used again below.
    r.setSource(std::move(customer));
    auto& title = r.title().setHeight(52);
    title.label(QStringLiteral("Client Refund"), 0, 0, 190, 10).size(18).bold().center();
    double y = 12;
    for (const char* field : {"BUSNAME", "COYDESC", "ADDRESS1", "ADDRESS2", "ADDRESS3"}) {
        // Only the business name, the first line at 12, is bold. Five lines of 6 end at 42, which
        // puts the GST number at 44 and keeps it inside the title's height of 52.
        title.label(textOf(coyRow, field), 0, y, 190, 6).center().bold(y == 12);
        y += 6;
    }
    title.label(QStringLiteral("G.S.T. Number :") + QLatin1Char(' ') + textOf(coyRow, "GSTNUMBER"), 0, y + 2, 190, 6).center();

    auto& detail = r.detail().setHeight(100);
    double dy = 0;
    detail.field(QStringLiteral("FULLNAME"), 10, dy, 110, 5.5);
    // The postal address as the customer's record holds it, else the street one.
    for (int line = 0; line < 3; ++line)
        detail.text([line](const db::Row& row) {
            const auto text = [&row](const char* field) { return row.asString(QString::fromLatin1(field)); };
            // Each of the three lines works out the whole address and takes its own part. The line
            // number is captured by value, as the callback can outlive the loop.
            return sys::addressLines({text("POSTADDR1"), text("POSTADDR2"), text("POSTADDR3")},
                                     {text("ADDRESS1"), text("ADDRESS2"), text("ADDRESS3")}, text("POSTZONE"))
                .value(line);
        }, 10, dy + 5.5 * (line + 1), 110, 5.5);
    detail.label(QStringLiteral("Date printed :  ") + sys::today().toString(QStringLiteral("d MMMM yyyy")), 120, 0, 70, 5.5).right();
    detail.label(QStringLiteral("For invoice : ") + invoiceNo, 10, 34, 120, 6).bold();
    detail.line(10, 42, 190, 42);
    const std::pair<QString, sys::Money> lines[] = {
        {QStringLiteral("Invoice value  (including G.S.T.)"), invoiceAmount},
        {QStringLiteral("Refund total (including G.S.T.)"), refundAmount},
        {QStringLiteral("Revised taxable value :"), dAmount},
        {QStringLiteral("Total G.S.T."), dGSTAmt},
    };
    // Four rows 8 apart start at 46, 54, 62 and 70, so the closing rule falls at 80, within the
    // detail height of 100.
    double ly = 46;
    for (const auto& [caption, amount] : lines) {
        detail.label(caption, 10, ly, 110, 6);
        detail.label(amount.text(), 130, ly, 40, 6).right();
        ly += 8;
    }
    detail.line(10, ly + 2, 190, ly + 2);
    return r.build();
}

// The note is built anew on each call, so it shows the figures stored at that moment.
void TRefundNoteForm::preview(db::Connection& connection, QWidget* parent) const
{
    report::PreviewOptions options;
    options.exports = int(report::ExportFormat::Pdf);
    report::Preview::show(build(connection), RefundNoteCaption, options, parent);
}

} // namespace cashbook
