// The receipt print.
#include "debtors/PaymentReceipt.h"

#include "debtors/ReportRows.h"
#include "layouts/DocumentHeader.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"

namespace debtors {

// Builds the receipt for a payment and opens its preview. build reads the company, then the
// customer, then the receipt's row, and lays them out in bands: company details at the top, the
// payer in the group header, the amounts in the detail line. The customer decides whether anything
// prints: if none is found, the report runs on an empty row set with its title, page header and
// summary switched off, and preview returns without opening a window when the document has no
// page.
report::Document TPaymentReceipt::build(db::Connection& connection) const
{
    db::Query company(connection);
    company.setSql(QStringLiteral("SELECT * FROM CBCNTRL WHERE COYCODE = :iCoyCode"));
    company.bind(QStringLiteral("iCoyCode"), iCoyCode.toInt());
    company.open();
    const QVariantMap coy = firstRowValues(company);

    db::Query customer(connection);
    // The customer needs a row in CLIWIP as well as in CLIENTS: the join gives no payer without
    // both, and no payer means no receipt.
    customer.add(QStringLiteral("SELECT * FROM CLIENTS C, CLIWIP W"));
    customer.add(QStringLiteral("WHERE C.COYCODE =:iCoyCode"));
    customer.add(QStringLiteral("AND C.CLICODE =:sCliCode"));
    customer.add(QStringLiteral("AND W.CLIENTCOY = C.CLIENTCOY"));
    customer.bind(QStringLiteral("iCoyCode"), iCoyCode);
    customer.bind(QStringLiteral("sCliCode"), sCliCode);
    customer.open();
    const QVariantMap payer = firstRowValues(customer);

    // A supplier refund is no customer's payment, whatever its code.
    auto receipt = std::make_unique<db::Query>(connection);
    // The reference alone is not relied on: company, customer and invoice have to match too, so
    // the reference of another customer's payment finds no row here.
    receipt->add(QStringLiteral("SELECT * FROM TRANJOU P"));
    receipt->add(QStringLiteral("WHERE P.COYCODE =:iCoyCode"));
    receipt->add(QStringLiteral("AND P.CLICODE = :CliCode"));
    receipt->add(QStringLiteral("AND P.INVOICENO =:sInvNum"));
    receipt->add(QStringLiteral("AND P.REF =:sRef"));
    receipt->add(QStringLiteral("AND P.PAYEE = 'C'"));
    receipt->bind(QStringLiteral("iCoyCode"), iCoyCode);
    receipt->bind(QStringLiteral("CliCode"), sCliCode);
    receipt->bind(QStringLiteral("sInvNum"), sInvNum);
    receipt->bind(QStringLiteral("sRef"), sRef);
    receipt->open();
    if (payer.isEmpty())
        receipt->close();

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {15, 12, 15, 12});
    // The empty set still names its fields, among them CLICODE, which the group below breaks on.
    report::RowSet none({QStringLiteral("CLICODE"), QStringLiteral("INVOICENO")});
    if (payer.isEmpty())
        r.setSource(none);
    else
        r.setSource(*receipt);

    auto& header = r.pageHeader().setHeight(10);
    header.label(QStringLiteral("Printed on :"), 0, 0, 25, 5);
    header.label(sys::today().toString(QStringLiteral("d MMMM yyyy")), 25, 0, 50, 5);
    header.label(fieldText(coy, "BUSNAME"), 90, 0, 90, 6).size(12).bold().right();

    auto& title = r.title().setHeight(44);
    title.label(QStringLiteral("Payment Receipt"), 0, 0, 180, 10).size(18).bold().center();
    double y = 12;
    // The three lines stand at 12, 17 and 22 and leave y at 27. The heading then starts at 29 and
    // the tax number at 36, ending at 41 inside the band's height of 44; a fourth address line
    // would need a taller band.
    for (const char* line : {"ADDRESS1", "ADDRESS2", "ADDRESS3"}) {
        title.label(fieldText(coy, line), 0, y, 180, 5).center();
        y += 5;
    }
    title.label(QStringLiteral("Tax Invoice  "), 0, y + 2, 180, 6).size(12).bold().center();
    title.label(QStringLiteral("G.S.T. Number :") + QLatin1Char(' ') + fieldText(coy, "GSTNUMBER"), 0, y + 9, 180, 5).center();

    auto& paidBy = r.group(QStringLiteral("CLICODE"));
    auto& ph = paidBy.header().setHeight(46);
    ph.label(QStringLiteral("Paid by :"), 0, 0, 30, 5).bold();
    double py = 0;
    // The name and address have room for five lines: their tops run from 0 to 20 and the last ends
    // at 25, above the caption at 28. A sixth would end at 30 and run into it.
    for (const QString& line : QStringList{fieldText(payer, "FULLNAME")} + layouts::customerAddress(payer)) {
        ph.label(line, 30, py, 120, 5);
        py += 5;
    }
    ph.label(QStringLiteral("Payment was made on :"), 0, 28, 60, 5).bold();
    ph.field(QStringLiteral("PAY_DATE"), 62, 28, 60, 5).date(QStringLiteral("d mmmm yyyy"));
    ph.label(QStringLiteral("Payment for "), 0, 38, 100, 6).bold();
    ph.label(QStringLiteral("Amount Paid"), 120, 38, 30, 6).bold().right();
    ph.label(QStringLiteral("G.S.T."), 155, 38, 25, 6).bold().right();

    auto& line = r.detail().setHeight(7);
    line.field(QStringLiteral("INVOICENO"), 0, 0, 25, 5);
    line.field(QStringLiteral("NARRATIVE"), 25, 0, 90, 5).wrap();
    line.field(QStringLiteral("AMOUNT"), 120, 0, 30, 5).mask(QStringLiteral("0.00")).right();
    line.field(QStringLiteral("GSTAMT"), 155, 0, 25, 5).mask(QStringLiteral("0.00")).right();

    r.summary().setHeight(14).label(QStringLiteral("Thank you"), 0, 6, 180, 6).size(12).bold().center();
    r.summary().setEnabled(!payer.isEmpty());
    r.title().setEnabled(!payer.isEmpty());
    r.pageHeader().setEnabled(!payer.isEmpty());
    return r.build();
}

void TPaymentReceipt::preview(db::Connection& connection, QWidget* parent) const
{
    report::PreviewOptions options;
    options.exports = int(report::ExportFormat::Pdf) | int(report::ExportFormat::Rtf);
    report::Document doc = build(connection);
    // Tested before the document is moved into the preview, since a moved-from document can no
    // longer be relied on.
    if (doc.pageCount() == 0)
        return;  // a supplier's refund, or a customer no longer on file: nothing to print
    report::Preview::show(std::move(doc), PaymentsCaption, options, parent);
}

} // namespace debtors
