// The invoice layout family: the before-print step and the bands every member shares.
#include "layouts/InvoiceLayout.h"

#include <QColor>
#include <QDate>
#include <QDir>
#include <QVariantMap>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"

namespace layouts {

namespace {

const QString kMoney = QStringLiteral("0.00");
const QString kQuantity = QStringLiteral("#0.00");
const QString kDocDate = QStringLiteral("d mmmm yyyy");
constexpr double kBandWidth = 190.0;
constexpr double kTextHeight = 5.0;
constexpr double kThinRuleMm = 2 * 25.4 / 96;  // 2 pixels

const QStringList kLineFields = {
    QStringLiteral("GRP"),      QStringLiteral("STOCKNO"),  QStringLiteral("LINEDESC"),
    QStringLiteral("LINEUNITS"), QStringLiteral("LINEITEM"), QStringLiteral("LINEDISC"),
    QStringLiteral("UNITCHAR"), QStringLiteral("LINEAMT"),  QStringLiteral("NETAMT"),
    QStringLiteral("INVLINENUM"),
};

} // namespace

QString unitRateHeading(int zeroRated, int gstExcl)
{
    if (zeroRated != 0)
        return QStringLiteral("Unit Rate");
    return gstExcl == 1 ? QStringLiteral("Unit rate - excl G.S.T.") : QStringLiteral("Unit rate - incl G.S.T.");
}

QString totalHeading(int zeroRated, int gstExcl)
{
    if (zeroRated != 0)
        return QStringLiteral("Total");
    return gstExcl == 1 ? QStringLiteral("Total - excl G.S.T.") : QStringLiteral("Total - incl G.S.T.");
}

InvoiceLayout::InvoiceLayout(InvoiceDesign design) : caption(design.designCaption), design_(std::move(design)) {}

InvoiceLayout::~InvoiceLayout() = default;

report::Document InvoiceLayout::build()
{
    // Connect and find the data folder.
    if (!connection_)
        connection_ = std::make_unique<db::Connection>(QStringLiteral("ZRC"));
    db::Connection& c = *connection_;
    sDataPath = QDir(c.path()).absolutePath() + QDir::separator();

    // The company and its letterhead.
    DocumentHeader header(c, iCoyCode, bLetterhead);
    header.LoadLogo(design_.logo);
    header.ApplyInvoiceFormat(design_.taxNumberKey);
    sCountry = header.sCountry;
    sTaxType = header.sTaxType;
    const int gstEnabled = header.companyInt("GSTENABLED");
    const int gstExcl = header.companyInt("GSTEXCL");

    // The customer, the invoice and its lines.
    QVariantMap customer;
    {
        db::Query q(c);
        q.add(QStringLiteral("SELECT * FROM CLIENTS C, CLIWIP W"));
        q.add(QStringLiteral("WHERE C.COYCODE =:sCoyCode"));
        q.add(QStringLiteral("AND C.CLICODE =:sCliCode"));
        q.add(QStringLiteral("AND W.CLIENTCOY = C.CLIENTCOY"));
        q.bind(QStringLiteral("sCoyCode"), QString::number(iCoyCode));
        q.bind(QStringLiteral("sCliCode"), sCliCode);
        customer = firstRow(q);
    }
    QVariantMap invoice;
    {
        // The header of this company only: invoice numbers are counted per company, so the same
        // number and customer code can stand for another company's invoice.
        db::Query q(c);
        q.add(QStringLiteral("SELECT * FROM CBINVOICE"));
        q.add(QStringLiteral("WHERE INVOICENO =:sInvoiceNo"));
        q.add(QStringLiteral("AND CLICODE =:sCliCode"));
        q.add(QStringLiteral("AND COYCODE =:sCoyCode"));
        q.bind(QStringLiteral("sInvoiceNo"), sInvoiceNo);
        q.bind(QStringLiteral("sCliCode"), sCliCode);
        q.bind(QStringLiteral("sCoyCode"), QString::number(iCoyCode));
        invoice = firstRow(q);
    }
    report::RowSet lines(kLineFields);
    if (!invoice.isEmpty()) {
        db::Query q(c);
        q.add(QStringLiteral("SELECT * FROM INVDETAIL"));
        q.add(QStringLiteral("WHERE INVNUM =:sInvoiceNo"));
        q.add(QStringLiteral("AND COYCODE =:iCoyCode"));
        q.add(QStringLiteral("ORDER BY INVLINENUM"));
        q.bind(QStringLiteral("sInvoiceNo"), sInvoiceNo);
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QVariantList values{1};
            for (int i = 1; i < kLineFields.size(); ++i)
                values << q.value(kLineFields.at(i));
            lines.add(values);
        }
    }
    const QStringList notes = bIncNotes ? header.FillNotesFooter(QString()) : QStringList();

    // The invoice's contact person: the first CBINVCON row of the invoice.
    QVariantMap contact;
    {
        db::Query q(c);
        q.add(QStringLiteral("SELECT C.FIRSTNAME, C.LASTNAME, C.HOMEADDR1, C.HOMEADDR2, C.HOMEADDR3,"));
        q.add(QStringLiteral(" C.POSTADDR1, C.POSTADDR2, C.POSTADDR3, C.POSTZONE"));
        q.add(QStringLiteral("FROM CBINVCON B, CONTACTS C"));
        q.add(QStringLiteral("WHERE B.CLIENTCOY =:sClientCoy"));
        q.add(QStringLiteral("AND B.INVNUM =:sInvoiceNo"));
        q.add(QStringLiteral("AND C.CLIENTCOY = B.CLIENTCOY"));
        q.add(QStringLiteral("AND C.CONTCODE = B.CONCODE"));
        q.bind(QStringLiteral("sClientCoy"), rowText(invoice, "CLIENTCOY"));
        q.bind(QStringLiteral("sInvoiceNo"), sInvoiceNo);
        contact = firstRow(q);
    }

    // Element texts.
    const int zeroRated = invoice.value(QStringLiteral("ZERORATED")).toInt();
    const bool taxed = gstEnabled == 1 && zeroRated != 1;
    QString taxNumberCaption;
    if (gstEnabled == 1) {
        if (!sTaxType.isEmpty())
            taxNumberCaption = sTaxType;
        else if (zeroRated != 1)
            taxNumberCaption = QStringLiteral("G.S.T. Number :");
    }
    const QString contactName = rowText(contact, "FIRSTNAME") + QStringLiteral(" ") + rowText(contact, "LASTNAME");
    QStringList nameBlock{rowText(customer, "FULLNAME")};
    QString forCaption = QStringLiteral("For : ");
    QStringList contactBlock;
    if (bUseContact) {
        nameBlock << contactName;
        forCaption.clear();
    } else if (contact.isEmpty()) {
        forCaption.clear();
    } else {
        contactBlock << contactName;
        for (const char* field : {"HOMEADDR1", "HOMEADDR2", "HOMEADDR3"})
            if (!rowText(contact, field).isEmpty())
                contactBlock << rowText(contact, field);
    }
    QString addressee[3];
    if (!sTempAd1.isEmpty()) {
        addressee[0] = sTempAd1;
        addressee[1] = sTempAd2;
        addressee[2] = sTempAd3 + QStringLiteral(" ") + sTempPZ;
    } else {
        const QVariantMap& from = bUseContact ? contact : customer;
        addressee[0] = rowText(from, "POSTADDR1");
        addressee[1] = rowText(from, "POSTADDR2");
        addressee[2] = rowText(from, "POSTADDR3") + QStringLiteral(" ") + rowText(from, "POSTZONE");
    }
    const double amount = invoice.value(QStringLiteral("INVAMOUNT")).toDouble();
    const double tax = invoice.value(QStringLiteral("INVGST")).toDouble();

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {10, 10, 10, 10});
    r.setTitle(caption.isEmpty() ? QStringLiteral("Invoice ") + sInvoiceNo : caption);
    r.setSource(lines);

    // 1. Letterhead.
    auto& title = r.title();
    title.setHeight(kLetterheadHeight);
    header.addTo(title, kBandWidth);
    title.line(0, kLetterheadHeight, kBandWidth, kLetterheadHeight).pen(kGreyRuleMm).color(Qt::gray);

    // 2. Invoice block, once before the first line.
    auto& invoiceGroup = r.group(QStringLiteral("GRP"));
    auto& block = invoiceGroup.header();
    block.setHeight(design_.invoiceBlockHeight);
    block.label(QStringLiteral("To :"), 19.1, 2.1, 14, kTextHeight).font(documentFont());
    block.label(nameBlock.join(u'\n'), 33.9, 2.4, 88, kTextHeight).font(documentFont(10, true)).wrap();
    block.label(addressee[0], 33.9, 13.2, 88, kTextHeight).font(documentFont());
    block.label(addressee[1], 34.1, 18.5, 88, kTextHeight).font(documentFont());
    block.label(addressee[2], 34.1, 23.8, 88, kTextHeight).font(documentFont());
    block.label(bIncPhNo ? QStringLiteral("Contact Phone: ") + rowText(customer, "PHONENUM") : QString(), 33.9, 29.1, 88,
                kTextHeight).font(documentFont());
    block.label(forCaption, 19.1, 33.9, 14, kTextHeight).font(documentFont());
    block.label(contactBlock.join(u'\n'), 33.9, 33.9, 44.7, kTextHeight).font(documentFont()).wrap();
    QFont titleFont(QStringLiteral("Verdana"));
    titleFont.setPointSize(10);
    titleFont.setBold(true);
    block.label(taxed ? QStringLiteral("Tax Invoice.") : QStringLiteral("INVOICE"), 124.6, 2.1, 186.0 - 124.6, kTextHeight)
        .font(titleFont).right();
    const auto dataRow = [&block](const QString& captionText, const QString& value, double top) {
        block.label(captionText, 124.6, top, 36, kTextHeight).font(documentFont());
        block.label(value, 150.0, top, 37.0, kTextHeight).font(documentFont()).right();
    };
    dataRow(QStringLiteral("Invoice Number :"), rowText(invoice, "INVOICENO"), 8.5);
    dataRow(taxNumberCaption, taxed ? header.companyText("GSTNUMBER") : QString(), 20.6);
    dataRow(QStringLiteral("Order No./Job Card :"), rowText(invoice, "CLIJOBNO"), 27.5);
    dataRow(QStringLiteral("Date :"), report::formatDate(rowDate(invoice.value(QStringLiteral("INVDATE"))), kDocDate), 33.9);
    dataRow(QStringLiteral("Payment due by : "), report::formatDate(rowDate(invoice.value(QStringLiteral("DUEDATE"))), kDocDate),
            40.2);
    block.label(rowText(invoice, "DESC"), 0, 48.7, kBandWidth, kTextHeight).font(documentFont(10, true)).center().wrap();

    // 3. Column headings, once, ruled underneath.
    auto& lineGroup = r.group(QStringLiteral("GRP"));
    auto& headings = lineGroup.header();
    headings.setHeight(9.5);
    // 4. The line band.
    auto& detail = r.detail();
    detail.setHeight(design_.lineBandHeight);
    for (const InvoiceColumn& col : design_.columns) {
        QString heading;
        report::ValueFn cell;
        QString mask;
        switch (col.field) {
        case InvoiceColumn::Code:
            heading = QStringLiteral("Code");
            cell = [](const db::Row& row) { return QVariant(row.asString(QStringLiteral("STOCKNO"))); };
            break;
        case InvoiceColumn::Description:
            heading = QStringLiteral("Description");
            cell = [](const db::Row& row) { return QVariant(row.asString(QStringLiteral("LINEDESC"))); };
            break;
        case InvoiceColumn::Quantity:
            heading = QStringLiteral("Quantity");
            cell = [](const db::Row& row) { return QVariant(row.asDouble(QStringLiteral("LINEUNITS"))); };
            mask = kQuantity;
            break;
        case InvoiceColumn::Units:
            heading = QStringLiteral("Units");
            cell = [](const db::Row& row) { return QVariant(row.asString(QStringLiteral("LINEITEM"))); };
            break;
        case InvoiceColumn::Discount:
            heading = QStringLiteral("Discount (%)");
            cell = [](const db::Row& row) { return QVariant(row.asDouble(QStringLiteral("LINEDISC"))); };
            mask = kMoney;
            break;
        case InvoiceColumn::UnitRate:
            heading = unitRateHeading(zeroRated, gstExcl);
            cell = [blank = design_.blankZeroRate](const db::Row& row) {
                const double rate = row.asDouble(QStringLiteral("UNITCHAR"));
                return blank && rate == 0 ? QVariant(QString()) : QVariant(rate);
            };
            mask = kMoney;
            break;
        case InvoiceColumn::Total:
            heading = totalHeading(zeroRated, gstExcl);
            cell = [gstEnabled](const db::Row& row) {
                return QVariant(row.asDouble(gstEnabled == 1 ? QStringLiteral("LINEAMT") : QStringLiteral("NETAMT")));
            };
            mask = kMoney;
            break;
        }
        headings.label(heading, col.headingX, 0.5, col.headingWidth, kTextHeight)
            .font(documentFont(10, true)).align(col.headingAlignment).wrap();
        auto item = detail.text(cell, col.cellX, 0, col.cellWidth, kTextHeight).font(documentFont()).align(col.cellAlignment);
        if (!mask.isEmpty())
            item.mask(mask);
        if (col.field == InvoiceColumn::Description && design_.descriptionWraps)
            item.wrap();
    }
    headings.line(0, 9.5, kBandWidth, 9.5).pen(0.3).stretch();
    for (double x : design_.rules)
        detail.line(x, 0, x, design_.lineBandHeight).pen(kThinRuleMm).stretch();

    // 5. Tax band, once after the last line.
    auto& taxBand = lineGroup.footer();
    taxBand.setEnabled(taxed);
    taxBand.setHeight(bExclTaxTot ? design_.taxBandExclHeight : design_.taxBandHeight);
    taxBand.line(0, 0, kBandWidth, 0).pen(0.3);
    const double taxTop = bExclTaxTot ? design_.taxRowTopWithExcl : 0.6;
    const auto amountBox = [](double right) { return right - 40.0; };
    taxBand.label(gstExcl == 1 ? design_.taxPlus : design_.taxIncluded, design_.taxCaptionX, taxTop, 60, kTextHeight)
        .font(documentFont(10, true)).underline(design_.taxCaptionsUnderlined);
    taxBand.label(report::formatNumber(tax, kMoney), amountBox(design_.taxAmountRight), taxTop, 40, kTextHeight)
        .font(documentFont(10, true)).right();
    if (bExclTaxTot) {
        taxBand.label(design_.exclTaxCaption, design_.exclCaptionX, 1.0, 60, kTextHeight)
            .font(documentFont(10, true)).underline(design_.taxCaptionsUnderlined);
        taxBand.label(report::formatNumber(amount - tax, kMoney), amountBox(design_.exclAmountRight), 1.0, 40, kTextHeight)
            .font(documentFont(10, true)).right();
    }

    // 6. Closing band: amount due, PAID stamp, comment and the standard notes, ruled underneath.
    auto& closing = invoiceGroup.footer();
    closing.setHeight(design_.closingHeight);
    QFont due = documentFont(10, true);
    due.setUnderline(true);
    closing.label(QStringLiteral("Total Amount Due : "), design_.dueCaptionX, design_.dueTop, 45, kTextHeight).font(due);
    closing.label(report::formatNumber(amount, kMoney), amountBox(design_.dueAmountRight), design_.dueTop, 40, kTextHeight)
        .font(due).right();
    closing.label(bPaid ? QStringLiteral("PAID") : QString(), design_.paidX, design_.paidTop, 60, 11)
        .font(documentFont(design_.paidPoints)).color(Qt::gray);
    closing.label(sComment, 0, design_.commentTop, kBandWidth, kTextHeight).font(documentFont()).center();
    closing.label(notes.join(u'\n'), design_.notesX, design_.notesTop, 186.5, kTextHeight).font(documentFont()).wrap();
    closing.line(0, design_.closingHeight, kBandWidth, design_.closingHeight).pen(0.3).stretch();

    return r.build();
}

void InvoiceLayout::preview(QWidget* owner)
{
    report::Document doc = build();
    if (doc.pageCount() == 0)
        return;
    report::PreviewOptions options;
    options.modal = true;
    options.zoom = report::PreviewOptions::Zoom::Maximised;
    options.exports = design_.exports;
    options.printer = printer;
    report::Preview::show(std::move(doc), caption, options, owner);
}

bool InvoiceLayout::print()
{
    const report::Document doc = build();
    if (doc.pageCount() == 0)
        return false;
    report::print(doc, printer.value_or(report::PrinterChoice::systemDefault()));
    return true;
}

bool InvoiceLayout::exportPdf(const QString& path)
{
    const report::Document doc = build();
    if (doc.pageCount() == 0)
        return false;
    report::exportPdf(doc, path);
    return true;
}

} // namespace layouts
