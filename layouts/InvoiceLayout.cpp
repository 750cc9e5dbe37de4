// The invoice layout family: the before-print step and the bands every member shares.
#include "layouts/InvoiceLayout.h"

#include <algorithm>
#include <cmath>

#include <QColor>
#include <QDate>
#include <QDir>
#include <QFontDatabase>
#include <QVariantMap>

#include "layouts/InvoiceLineText.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Format.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/NamesAndAddresses.h"
#include "platform/ui/Dialogs.h"

namespace layouts {

namespace {

// Turns one stored invoice into a printable report whose look comes from an InvoiceDesign: its
// columns, bands, captions and positions. build() reads the company, customer, invoice, lines and
// contact, works out texts and amounts, lays out the bands and runs the report. preview(), print()
// and exportPdf() each call build() afresh and stop when it yields no pages. Settings such as
// sInvoiceNo, sCliCode and iCoyCode must be in place before that. During a run, build() shares the
// list of line text faults and the slip's printed flag with the functions it hands to the report.
const QString kMoney = QStringLiteral("0.00");
const QString kQuantity = QStringLiteral("#0.00");
const QString kDocDate = QStringLiteral("d mmmm yyyy");
const QString kPackage = QStringLiteral("PACKAGE");
// Positions are in millimetres. An A4 page is 210 wide and build() sets margins of 10, which
// leaves 190.
constexpr double kBandWidth = 190.0;
constexpr double kTextHeight = 5.0;
// 2 * 25.4 / 96 is about 0.53 mm.
constexpr double kThinRuleMm = 2 * 25.4 / 96;  // 2 pixels
constexpr double kSlipHeight = 93.1;

// Column order of the line rows. GRP is not read from the table: build() fills it with 1, which
// puts all lines into one group. The others are fetched by these names, so a field added here is
// read as well, but GRP must stay first.
const QStringList kLineFields = {
    QStringLiteral("GRP"),      QStringLiteral("STOCKNO"),  QStringLiteral("LINEDESC"),
    QStringLiteral("LINEUNITS"), QStringLiteral("LINEITEM"), QStringLiteral("LINEDISC"),
    QStringLiteral("UNITCHAR"), QStringLiteral("LINEAMT"),  QStringLiteral("NETAMT"),
    QStringLiteral("INVLINENUM"),
};

// packageComponents adds its cells by position, in this order.
const QStringList kComponentFields = {QStringLiteral("ITEMCODE"), QStringLiteral("ITEMDESC"), QStringLiteral("ITEMSTKD")};

// The sign-off of the payment slip is designed in a script face; where that is not installed
// a bold italic serif keeps it looking signed rather than printed.
QFont signOffFont()
{
    QFont font(QStringLiteral("Script MT Bold"));
    // Qt replaces a missing font silently, so the installed families are asked first.
    if (!QFontDatabase::families().contains(font.family(), Qt::CaseInsensitive)) {
        font.setFamily(QStringLiteral("DejaVu Serif"));
        font.setItalic(true);
    }
    font.setPointSizeF(12);
    font.setBold(true);
    return font;
}

// The package components of a line: nothing when its stock item is no package; one row of
// empty cells for a package without components.
report::RowSet packageComponents(db::Connection& c, int coyCode, const QString& stockNo)
{
    report::RowSet rows(kComponentFields);
    // A line without a stock number is answered without a query.
    if (stockNo.trimmed().isEmpty())
        return rows;
    db::Query item(c);
    item.add(QStringLiteral("SELECT MATCODE, SUBGROUP FROM MATERIALS"));
    item.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    item.add(QStringLiteral("AND MATCODE =:sStockNo"));
    item.add(QStringLiteral("AND SUBGROUP =:sSubGroup"));
    item.bind(QStringLiteral("iCoyCode"), coyCode);
    item.bind(QStringLiteral("sStockNo"), stockNo);
    // The item's own record must say PACKAGE. For an ordinary item this query finds nothing, and
    // the caller gets no rows at all.
    item.bind(QStringLiteral("sSubGroup"), kPackage);
    item.open();
    if (item.isEmpty())
        return rows;
    db::Query parts(c);
    parts.add(QStringLiteral("SELECT ITEMCODE, ITEMDESC, ITEMSTKD FROM STKITEMS"));
    parts.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    parts.add(QStringLiteral("AND STKCODE =:sMatCode"));
    parts.add(QStringLiteral("AND ITEMCOY =:sItemCoy"));
    // SQL promises no order without this clause, so the components could change places from one
    // run to the next.
    parts.add(QStringLiteral("ORDER BY ") + db::identity());
    parts.bind(QStringLiteral("iCoyCode"), coyCode);
    parts.bind(QStringLiteral("sMatCode"), stockNo);
    parts.bind(QStringLiteral("sItemCoy"), kPackage);
    parts.open();
    // The texts are trimmed, while ITEMSTKD stays a raw value so that the mask of its column can
    // format it as a number.
    for (parts.first(); !parts.eof(); parts.next())
        rows.add({parts.value(QStringLiteral("ITEMCODE")).toString().trimmed(),
                  parts.value(QStringLiteral("ITEMDESC")).toString().trimmed(), parts.value(QStringLiteral("ITEMSTKD"))});
    if (rows.size() == 0)
        rows.add({QString(), QString(), QVariant()});
    return rows;
}

} // namespace

// A nonzero zeroRated wins over gstExcl: (1, 1) gives "Unit Rate", (0, 1) the "excl" heading, and
// (0, 0) the "incl" one. Any gstExcl other than 1 counts as inclusive.
QString unitRateHeading(int zeroRated, int gstExcl)
{
    if (zeroRated != 0)
        return QStringLiteral("Unit Rate");
    return gstExcl == 1 ? QStringLiteral("Unit rate - excl G.S.T.") : QStringLiteral("Unit rate - incl G.S.T.");
}

// Decides by the same cases as unitRateHeading, so the two money columns of an invoice agree on
// whether tax is included.
QString totalHeading(int zeroRated, int gstExcl)
{
    if (zeroRated != 0)
        return QStringLiteral("Total");
    return gstExcl == 1 ? QStringLiteral("Total - excl G.S.T.") : QStringLiteral("Total - incl G.S.T.");
}

// The caption has to be copied before the design is moved from. Members are initialised in the
// order of their declaration, so caption must stay declared ahead of design_.
InvoiceLayout::InvoiceLayout(InvoiceDesign design) : caption(design.designCaption), design_(std::move(design)) {}

InvoiceLayout::~InvoiceLayout() = default;

// Reads all data first, then describes the bands, and only at the end runs the report. It throws
// report::Error for a foreign-currency print that lacks a currency or a rate; the callers below do
// not catch it.
report::Document InvoiceLayout::build()
{
    const InvoiceDesign& d = design_;
    // State of the previous run is cleared so that one object can preview and then print. A kept
    // bFooterPrinted would suppress the payment slip, and dInvTot would add the new lines to the
    // old total.
    bFooterPrinted = false;
    dInvTot = {};
    lineTextFaults_ = std::make_shared<QStringList>();

    // Connect and find the data folder.
    if (!connection_)
        connection_ = std::make_unique<db::Connection>(QStringLiteral("ZRC"));
    db::Connection& c = *connection_;
    sDataPath = QDir(c.path()).absolutePath() + QDir::separator();

    // The company and its letterhead.
    DocumentHeader header(c, iCoyCode, bLetterhead);
    header.description.font.setPointSizeF(d.descriptionPoints);
    if (d.spacedFaxCaption)
        header.useSpacedPhoneLine();
    if (d.letterhead)
        d.letterhead(header);
    // The design's own changes come before the logo and the stored format. sCountry and sTaxType
    // are copied after these calls, so they hold what the whole sequence left in the header.
    header.LoadLogo(d.logo);
    header.ApplyInvoiceFormat(d.taxNumberKey);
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
        // An inner join: a client without a matching CLIWIP row is not found, even though the
        // CLIENTS row exists.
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
    // The lines are looked up by invoice number and company, without the customer code. This test
    // keeps a number that belongs to another customer from printing that customer's lines.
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
            // The constant 1 is the GRP value; the loop starts at 1 to append the rest in the
            // order of kLineFields.
            QVariantList values{1};
            for (int i = 1; i < kLineFields.size(); ++i)
                values << q.value(kLineFields.at(i));
            lines.add(values);
        }
    }

    // A foreign-currency print of an invoice without a currency would show every amount as
    // 0.00: it is refused instead.
    const QString currency = rowText(invoice, "FORCURR");
    const double exchangeRate = invoice.value(QStringLiteral("FCEXRATE")).toDouble();
    // A missing FCEXRATE reads as 0 and is caught here too. An invoice without lines passes, as it
    // has no line amounts to convert.
    if (d.foreignCurrency && lines.size() > 0 && (currency.isEmpty() || exchangeRate == 0))
        throw report::Error(NoForeignCurrencyText);
    // An amount in the invoice's currency, rounded to its cents once, so that the printed lines
    // add up to the printed total.
    const qint64 rateMillionths = d.foreignCurrency ? std::llround(exchangeRate * 1000000.0) : 1000000;
    const auto inCurrency = [rateMillionths](sys::Money amount) { return amount.scaled(rateMillionths, 1000000); };
    // The Total column and dInvTot both read this field, so what is printed per line is also what
    // is summed.
    const QString lineTotalField =
        gstEnabled == 1 || d.totalAlwaysLineAmount ? QStringLiteral("LINEAMT") : QStringLiteral("NETAMT");
    // Each line is rounded before it is added. Two lines of 10.01 at 0.65 print as 6.51 each and
    // total 13.02, whereas converting their sum of 20.02 would give 13.01.
    if (d.foreignCurrency)
        for (int i = 0; i < lines.size(); ++i)
            dInvTot += inCurrency(
                db::moneyValue(lines.row(i).at(int(kLineFields.indexOf(lineTotalField)))));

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
        // Taken from the invoice header, so this query has to come after the one for CBINVOICE.
        q.bind(QStringLiteral("sClientCoy"), rowText(invoice, "CLIENTCOY"));
        q.bind(QStringLiteral("sInvoiceNo"), sInvoiceNo);
        contact = firstRow(q);
    }

    // Element texts.
    const int zeroRated = invoice.value(QStringLiteral("ZERORATED")).toInt();
    // Governs the tax number, the title and the tax rows below. A missing ZERORATED reads as 0, so
    // an unmarked invoice is taxed whenever the company has GST enabled.
    const bool taxed = gstEnabled == 1 && zeroRated != 1;
    QString taxNumberCaption;
    // Example: GST is enabled and the invoice is zero-rated. This branch prints sTaxType if there
    // is one and otherwise nothing, while the branch below prints nothing in both cases. The
    // number beside the caption stays blank, because it depends on taxed.
    if (d.taxNumberKey == TaxCaptionKey::TaxType || d.taxCaptionOnZeroRated) {
        // The plain invoice prints the settings' caption also on a zero-rated invoice.
        if (gstEnabled == 1) {
            if (!sTaxType.isEmpty())
                taxNumberCaption = sTaxType;
            else if (zeroRated != 1)
                taxNumberCaption = QStringLiteral("G.S.T. Number :");
        }
    } else if (taxed) {
        taxNumberCaption = sTaxType.isEmpty() ? QStringLiteral("G.S.T. Number :") : sTaxType;
    }
    const QString contactName = sys::joinedName({rowText(contact, "FIRSTNAME"), rowText(contact, "LASTNAME")});
    QStringList nameBlock{rowText(customer, "FULLNAME")};
    QString forCaption = QStringLiteral("For : ");
    QStringList contactBlock;
    // Addressed to the contact, the name block holds the contact's name, under the customer's name
    // or in place of it, and "For : " is dropped. Otherwise the contact goes into the "For : "
    // block, with the home address lines that are not empty.
    if (bUseContact) {
        if (d.contactReplacesName)
            nameBlock.clear();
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
    // A temporary address goes before the stored ones. Its first line alone decides: when sTempAd1
    // is empty, the other temporary fields are ignored.
    if (!sTempAd1.isEmpty()) {
        addressee[0] = sTempAd1;
        addressee[1] = sTempAd2;
        addressee[2] = sTempAd3 + QStringLiteral(" ") + sTempPZ;
    } else if (d.address == AddressRule::Delivery) {
        // Each line by itself: the street line when there is one, else the postal line.
        addressee[0] = rowText(customer, "ADDRESS1").isEmpty() ? rowText(customer, "POSTADDR1") : rowText(customer, "ADDRESS1");
        addressee[1] = rowText(customer, "ADDRESS2").isEmpty() ? rowText(customer, "POSTADDR2") : rowText(customer, "ADDRESS2");
        // POSTZONE goes with the postal line only; a street line in ADDRESS3 prints as it is
        // stored.
        addressee[2] = rowText(customer, "ADDRESS3").isEmpty()
                           ? rowText(customer, "POSTADDR3") + QStringLiteral(" ") + rowText(customer, "POSTZONE")
                           : rowText(customer, "ADDRESS3");
    } else {
        // The postal address as the customer (or contact) record holds it, else the street one.
        const QStringList lines =
            bUseContact ? sys::addressLines({rowText(contact, "POSTADDR1"), rowText(contact, "POSTADDR2"),
                                             rowText(contact, "POSTADDR3")},
                                            {rowText(contact, "HOMEADDR1"), rowText(contact, "HOMEADDR2"),
                                             rowText(contact, "HOMEADDR3")},
                                            rowText(contact, "POSTZONE"))
                        : customerAddress(customer);
        // There is room for three lines: a longer list is cut and a shorter one leaves the rest
        // blank.
        for (int i = 0; i < 3 && i < lines.size(); ++i)
            addressee[i] = lines.at(i);
    }
    // Both amounts are used as stored, never converted. INVAMOUNT includes the tax: the row
    // without tax below prints 110.00 - 10.00 = 100.00.
    const sys::Money amount = db::moneyValue(invoice.value(QStringLiteral("INVAMOUNT")), QStringLiteral("INVAMOUNT"));
    const sys::Money tax = db::moneyValue(invoice.value(QStringLiteral("INVGST")), QStringLiteral("INVGST"));

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {10, 10, 10, 10});
    r.setTitle(caption.isEmpty() ? QStringLiteral("Invoice ") + sInvoiceNo : caption);
    r.setSource(lines);

    // 1. Letterhead.
    auto& title = r.title();
    title.setHeight(d.letterheadHeight);
    header.addTo(title, kBandWidth);
    title.line(0, d.letterheadHeight, kBandWidth, d.letterheadHeight).pen(kGreyRuleMm).color(Qt::gray);

    // 2. Invoice block, once before the first line.
    auto& invoiceGroup = r.group(QStringLiteral("GRP"));
    auto& block = invoiceGroup.header();
    block.setHeight(d.invoiceBlockHeight);
    block.label(QStringLiteral("To :"), 19.1, 2.1, 14, kTextHeight).font(documentFont());
    // The name block can hold two lines, customer and contact. It starts at 2.4 and the address at
    // 13.2, which leaves 10.8 mm for them.
    block.label(nameBlock.join(u'\n'), 33.9, 2.4, 88, kTextHeight).font(documentFont(10, true)).wrap();
    block.label(addressee[0], 33.9, 13.2, 88, kTextHeight).font(documentFont());
    block.label(addressee[1], 34.1, 18.5, 88, kTextHeight).font(documentFont());
    block.label(addressee[2], 34.1, 23.8, 88, kTextHeight).font(documentFont());
    if (d.phoneLine)
        block.label(bIncPhNo ? QStringLiteral("Contact Phone: ") + rowText(customer, "PHONENUM") : QString(), 33.9, 29.1, 88,
                    kTextHeight).font(documentFont());
    block.label(forCaption, 19.1, 33.9, 14, kTextHeight).font(documentFont());
    block.label(contactBlock.join(u'\n'), 33.9, 33.9, 44.7, kTextHeight).font(documentFont()).wrap();
    QString documentTitle;
    switch (d.title) {
    case DocumentTitle::TaxInvoice:
        // Only a taxed invoice may carry the words "Tax Invoice."; the docket's title does not
        // depend on tax.
        documentTitle = taxed ? QStringLiteral("Tax Invoice.") : QStringLiteral("INVOICE");
        break;
    case DocumentTitle::ForeignInvoice:
        documentTitle = taxed ? QStringLiteral("Invoice.") : QStringLiteral("INVOICE");
        break;
    case DocumentTitle::DeliveryDocket:
        documentTitle = QStringLiteral("Delivery Docket");
        break;
    case DocumentTitle::None:
        break;
    }
    // The title's box runs from 124.6 to 186.0, and the text is set against its right edge.
    if (d.title != DocumentTitle::None) {
        QFont titleFont(QStringLiteral("Verdana"));
        titleFont.setPointSize(10);
        titleFont.setBold(true);
        block.label(documentTitle, 124.6, 2.1, 186.0 - 124.6, kTextHeight).font(titleFont).right();
    }
    // The design chooses the rows and their height on the page. Captions come from the design as
    // well, except for the tax number, whose caption was worked out above.
    for (const BlockRow& row : d.blockRows) {
        QString captionText = row.caption;
        QString value;
        switch (row.value) {
        case BlockRow::InvoiceNumber:
            value = rowText(invoice, "INVOICENO");
            break;
        case BlockRow::TaxNumber:
            captionText = taxNumberCaption;
            value = taxed ? header.companyText("GSTNUMBER") : QString();
            break;
        case BlockRow::ClientCode:
            value = rowText(customer, "CLICODE");
            break;
        case BlockRow::OrderNumber:
            value = rowText(invoice, "CLIJOBNO");
            break;
        case BlockRow::InvoiceDate:
            value = report::formatDate(rowDate(invoice.value(QStringLiteral("INVDATE"))), kDocDate);
            break;
        case BlockRow::DueDate:
            value = report::formatDate(rowDate(invoice.value(QStringLiteral("DUEDATE"))), kDocDate);
            break;
        }
        block.label(captionText, 124.6, row.top, 36, kTextHeight).font(documentFont());
        // The caption's box ends at 160.6 and this one starts at 150.0. Right alignment keeps
        // short values clear of the caption, so a longer caption or value needs a check for
        // overlap.
        block.label(value, 150.0, row.top, 37.0, kTextHeight).font(documentFont()).right();
    }
    block.label(rowText(invoice, "DESC"), 0, d.descriptionTop, kBandWidth, kTextHeight).font(documentFont(10, true)).center().wrap();

    // 3. Column headings, once, ruled underneath.
    auto& lineGroup = r.group(QStringLiteral("GRP"));
    auto& headings = lineGroup.header();
    headings.setHeight(9.5);
    // 4. The line band.
    auto& detail = r.detail();
    detail.setHeight(d.lineBandHeight);
    // Each design column adds two things, a label in the headings band and a cell in the line
    // band. The cell functions are called with a row while the report runs, so they copy the
    // settings they need.
    for (const InvoiceColumn& col : d.columns) {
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
            // With taxHeadingsOnZeroRated a 0 is passed in place of the real flag, which keeps the
            // G.S.T. wording on a zero-rated invoice.
            heading = d.foreignCurrency ? QStringLiteral("Unit rate  (") + currency + QStringLiteral(")")
                                        : unitRateHeading(d.taxHeadingsOnZeroRated ? 0 : zeroRated, gstExcl);
            // With blankZeroRate a rate of 0.00 becomes empty text. The test is made on the stored
            // rate, before conversion.
            cell = [blank = d.blankZeroRate, inCurrency](const db::Row& row) {
                const sys::Money rate = row.asMoney(QStringLiteral("UNITCHAR"));
                return blank && rate.isZero() ? QVariant(QString()) : QVariant(inCurrency(rate).toDouble());
            };
            mask = kMoney;
            break;
        case InvoiceColumn::Total:
            heading = d.foreignCurrency ? QStringLiteral("Total")
                                        : totalHeading(d.taxHeadingsOnZeroRated ? 0 : zeroRated, gstExcl);
            // Uses the same field and the same rounding as dInvTot, which is why the printed lines
            // add up to the amount due.
            cell = [lineTotalField, inCurrency](const db::Row& row) {
                return QVariant(inCurrency(row.asMoney(lineTotalField)).toDouble());
            };
            mask = kMoney;
            break;
        }
        // A heading given by the design replaces the one worked out above, including its tax or
        // currency wording.
        if (!col.heading.isEmpty())
            heading = col.heading;
        headings.label(heading, col.headingX, 0.5, col.headingWidth, kTextHeight)
            .font(documentFont(10, true)).align(col.headingAlignment).wrap();
        auto item = detail.text(cell, col.cellX, 0, col.cellWidth, kTextHeight).font(documentFont()).align(col.cellAlignment);
        if (!mask.isEmpty())
            item.mask(mask);
        // A long description either takes more lines or is cut at the cell's edge, so that it does
        // not run into the next column.
        if (col.field == InvoiceColumn::Description) {
            if (d.descriptionWraps)
                item.wrap();
            else
                item.clip();
        }
    }
    headings.line(0, 9.5, kBandWidth, 9.5).pen(0.3).stretch();
    if (d.lineText) {
        // The line's extra text under it; the file is read once per run, so the latest text
        // saved by the editor prints and a long invoice does not read it line by line.
        auto textFile = std::make_shared<ini::IniFile>(lineTextFile(sDataPath, iCoyCode));
        const QString section = rowText(invoice, "INVOICENO");
        // One line high within the band's design height; more lines grow the band. A line whose
        // text count the file cannot hold prints the lines it holds, and the run says so once.
        detail.text(
                  [textFile, section, faults = lineTextFaults_](const db::Row& row) {
                      const int lineNo = int(std::lround(row.asDouble(QStringLiteral("INVLINENUM"))));
                      QString fault;
                      QStringList memo = readLineText(*textFile, section, lineNo, &fault);
                      // The same fault is kept once, however often this function is called. The
                      // list is shared with build(), which reads it after the run.
                      if (!fault.isEmpty() && !faults->contains(fault))
                          faults->append(fault);
                      // An empty memo line still takes its line of the band.
                      for (QString& line : memo)
                          if (line.isEmpty())
                              line = QStringLiteral(" ");
                      return QVariant(memo.join(u'\n'));
                  },
                  d.lineText->x, d.lineText->top, d.lineText->width, d.lineBandHeight - d.lineText->top)
            .font(documentFont()).wrap();
    }
    for (double x : d.rules)
        detail.line(x, 0, x, d.lineBandHeight).pen(kThinRuleMm).stretch();
    if (!d.componentColumns.isEmpty()) {
        // The components of a package line, as stored for one package.
        auto& components = r.subDetail([&c, coy = iCoyCode](const db::Row& line) {
            return report::Source(packageComponents(c, coy, line.asString(QStringLiteral("STOCKNO"))));
        });
        auto& component = components.detail();
        component.setHeight(kTextHeight);
        for (const InvoiceColumn& col : d.componentColumns) {
            QString field;
            QString mask;
            switch (col.field) {
            case InvoiceColumn::Code:
                field = QStringLiteral("ITEMCODE");
                break;
            case InvoiceColumn::Description:
                field = QStringLiteral("ITEMDESC");
                break;
            // Every kind of column other than code and description shows the component quantity,
            // ITEMSTKD.
            default:
                field = QStringLiteral("ITEMSTKD");
                mask = kMoney;
                break;
            }
            auto item = component.field(field, col.cellX, 0, col.cellWidth, kTextHeight).font(documentFont()).align(col.cellAlignment);
            if (!mask.isEmpty())
                item.mask(mask);
            if (col.field == InvoiceColumn::Description)
                item.wrap();
        }
    }

    // 5. The band under the last line.
    auto& taxBand = lineGroup.footer();
    // Amount boxes are 40 mm wide and the design gives their right edge: 186 puts the left edge at
    // 146.
    const auto amountBox = [](double right) { return right - 40.0; };
    QFont due = documentFont(10, true);
    due.setUnderline(true);
    switch (d.taxBand) {
    case TaxBandKind::TaxRows: {
        // With a payment slip the body's total stands here; it prints also without tax, so
        // that an invoice of a company without GST still shows its total above the slip.
        taxBand.setEnabled(taxed || d.totalInTaxBand);
        // The row without tax needs a tax to leave out, so bExclTaxTot has no effect on an untaxed
        // invoice. With this row the design supplies a second set of positions and a larger or
        // smaller height.
        const bool exclRow = taxed && bExclTaxTot;
        double height = exclRow ? d.taxBandExclHeight : d.taxBandHeight;
        const double taxTop = exclRow ? d.taxRowTopWithExcl : d.taxRowTop;
        double totalTop = exclRow ? d.totalRowTopWithExcl : d.totalRowTop;
        // Without tax the total moves up into the tax row's place and the band shrinks by the same
        // distance. With a tax row at 2, a total at 8 and a height of 14, the total goes to 2 and
        // the height becomes 14 - (8 - 2) = 8.
        if (!taxed) {
            totalTop = d.taxRowTop;
            height = d.taxBandHeight - (d.totalRowTop - d.taxRowTop);
        }
        taxBand.setHeight(height);
        taxBand.line(0, 0, kBandWidth, 0).pen(0.3);
        if (taxed) {
            // gstExcl picks the wording only: tax added on top of the lines, or tax already
            // contained in them. The amount printed is INVGST in both cases.
            taxBand.label(gstExcl == 1 ? d.taxPlus : d.taxIncluded, d.taxCaptionX, taxTop, 75, kTextHeight)
                .font(documentFont(10, true)).underline(d.taxCaptionsUnderlined);
            taxBand.label(report::formatNumber(tax.toDouble(), kMoney), amountBox(d.taxAmountRight), taxTop, 40, kTextHeight)
                .font(documentFont(10, true)).right();
        }
        if (exclRow) {
            taxBand.label(d.exclTaxCaption, d.exclCaptionX, d.exclRowTop, 60, kTextHeight)
                .font(documentFont(10, true)).underline(d.taxCaptionsUnderlined);
            taxBand.label(report::formatNumber((amount - tax).toDouble(), kMoney), amountBox(d.exclAmountRight), d.exclRowTop, 40,
                          kTextHeight).font(documentFont(10, true)).right();
        }
        if (d.totalInTaxBand) {
            taxBand.label(QStringLiteral("Total Amount Due : "), d.totalCaptionX, totalTop, 45, kTextHeight).font(due);
            taxBand.label(report::formatNumber(amount.toDouble(), kMoney), amountBox(d.totalAmountRight), totalTop, 40, kTextHeight)
                .font(due).right();
        }
        break;
    }
    case TaxBandKind::EmptyStrip:
        // No amounts here, just a ruled strip, and it too disappears when the invoice is not
        // taxed.
        taxBand.setEnabled(taxed);
        taxBand.setHeight(d.taxBandHeight);
        taxBand.line(0, 0, kBandWidth, 0).pen(0.3);
        break;
    case TaxBandKind::GoodsReceived:
        taxBand.setHeight(14.0);
        taxBand.line(0, 0, kBandWidth, 0).pen(0.3);
        taxBand.label(QStringLiteral("Goods received : ______________________________-"), 95.0, 7.0, 95.0, kTextHeight)
            .font(documentFont());
        break;
    }

    // 6. Closing band: amount due, PAID stamp, comment and the standard notes, ruled underneath.
    auto& closing = invoiceGroup.footer();
    // A design that closes only with content drops the whole band, amount due and PAID stamp
    // included, when there is no comment and no notes are asked for. bIncNotes alone keeps the
    // band, even if no note text came back.
    closing.setEnabled(!d.closingOnlyWithContent || !sComment.isEmpty() || bIncNotes);
    closing.setHeight(d.closingHeight);
    // An empty caption means that this design prints no amount due in this band.
    if (!d.dueCaption.isEmpty()) {
        QString dueCaption = d.dueCaption;
        sys::Money dueAmount = amount;
        // The foreign total is the sum of the converted lines, not INVAMOUNT converted. The
        // caption without a currency can occur only on an invoice without lines, since others were
        // refused above.
        if (d.foreignCurrency) {
            dueCaption = currency.isEmpty() ? QStringLiteral("Total amount due :")
                                            : QStringLiteral("Total amount due  (") + currency + QStringLiteral("):");
            dueAmount = dInvTot;
        }
        closing.label(dueCaption, d.dueCaptionX, d.dueTop, 60, kTextHeight).font(due);
        closing.label(report::formatNumber(dueAmount.toDouble(), kMoney), amountBox(d.dueAmountRight), d.dueTop, 40, kTextHeight)
            .font(due).right();
    }
    // The stamp's letters reach about 7.7 mm below its top: above note lines it is lifted to
    // stay clear of them.
    const double paidTop = notes.isEmpty() ? d.paidTop : std::min(d.paidTop, d.notesTop - 8.5);
    if (d.paidStamp)
        closing.label(bPaid ? QStringLiteral("PAID") : QString(), d.paidX, paidTop, 60, 11)
            .font(documentFont(d.paidPoints)).color(Qt::gray);
    closing.label(sComment, 0, d.commentTop, kBandWidth, kTextHeight).font(documentFont()).center();
    closing.label(notes.join(u'\n'), d.notesX, d.notesTop, 186.5, kTextHeight).font(documentFont()).wrap();
    closing.line(0, d.closingHeight, kBandWidth, d.closingHeight).pen(0.3).stretch();

    // 7. The payment slip at the foot of the first page only.
    if (d.paymentSlip) {
        // What the customer still owes: receipts, credit notes and write-offs already recorded
        // are taken off (a slip that asks for the whole amount again invites a second payment).
        sys::Money stillDue = amount;
        // The reader is optional and may return no value; in both cases the slip asks for the full
        // invoice amount.
        if (readStillDue)
            if (const std::optional<double> due = readStillDue(c, iCoyCode, sCliCode, sInvoiceNo))
                stillDue = sys::Money::fromDouble(*due);
        // An overpaid invoice asks for nothing more, never for a negative payment.
        stillDue = std::max(stillDue, sys::Money());
        auto& slip = r.pageFooter();
        slip.setHeight(kSlipHeight);
        // The flag is set once the slip has printed, which keeps it off the following pages.
        // build() clears it at the start, and bPrintFooter turns the slip off altogether.
        slip.printWhen([this](const db::Row&) { return bPrintFooter && !bFooterPrinted; });
        slip.afterPrint([this](const db::Row&) { bFooterPrinted = true; });
        slip.label(QString(103, u'_'), 0, 14.8, kBandWidth, kTextHeight).font(documentFont(10, true)).center();
        slip.label(QStringLiteral("IF PAYING BY CHEQUE PLEASE DETACH AND RETURN WITH PAYMENT"), 2.1, 21.2, 150, kTextHeight)
            .font(documentFont());
        slip.label(QStringLiteral("PAYMENT SLIP"), 0, 27.5, kBandWidth, 6).font(documentFont(12, true)).center();
        slip.label(QStringLiteral("From :"), 126.7, 33.9, 15, kTextHeight).font(documentFont());
        slip.label(rowText(customer, "CLICODE"), 142.3, 33.9, 40.0, kTextHeight).font(documentFont()).right();
        const QByteArray nameField = d.slipNameField.toLatin1();
        // The design names both the customer field and the right edge of its 70 mm box.
        slip.label(rowText(customer, nameField.constData()), d.slipNameRight - 70.0, 40.0, 70.0, kTextHeight).font(documentFont()).right();
        // The payee is the company itself. The two arrays run in parallel, so a line added to one
        // needs a top in the other and a higher loop limit.
        const char* payee[] = {"BUSNAME", "ADDRESS1", "ADDRESS2", "ADDRESS3"};
        const double payeeTops[] = {42.3, 48.7, 55.0, 61.4};
        for (int i = 0; i < 4; ++i)
            slip.label(header.companyText(payee[i]), 25.4, payeeTops[i], 95.0, kTextHeight).font(documentFont());
        slip.label(QStringLiteral("Invoice date :"), 127.0, 46.6, 25, kTextHeight).font(documentFont());
        slip.label(report::formatDate(rowDate(invoice.value(QStringLiteral("INVDATE"))), kDocDate), 142.0, 46.6, 40.0,
                   kTextHeight).font(documentFont()).right();
        slip.label(QStringLiteral("Invoice No :"), 127.0, 55.0, 25, kTextHeight).font(documentFont());
        slip.label(rowText(invoice, "INVOICENO"), 151.8, 55.0, 30.0, kTextHeight).font(documentFont()).right();
        slip.label(QStringLiteral("Total due : "), 122.8, 65.6, 30, 6).font(documentFont(12, true));
        // Shows what is still owed, so after a part payment it is lower than the total in the
        // body: 110.00 with 50.00 received leaves 60.00.
        slip.label(report::formatNumber(stillDue.toDouble(), kMoney), 152.3, 65.6, 30.0, 6).font(documentFont(12, true)).right();
        slip.label(QStringLiteral("Amount paid : ____________________"), 103.7, 76.2, 86.3, 6).font(documentFont(12, true));
        slip.label(header.companyText("COYDESC"), 84.7, 84.7, kBandWidth - 84.7, 6).font(signOffFont());
        slip.line(0, kSlipHeight, kBandWidth, kSlipHeight).pen(0.8);
    }

    // The line text functions run inside this call and only then fill the fault list, so the
    // warnings must be added afterwards.
    report::Document doc = r.build();
    doc.warnings += *lineTextFaults_;
    return doc;
}

namespace {

// What the run found wrong in the files it read (a line text count the file cannot hold), said
// once before the invoice shows or prints.
void sayWarnings(const report::Document& doc)
{
    // Nothing is shown for a run without faults. preview() and print() call this after their page
    // count check, so an empty document raises no warning.
    if (!doc.warnings.isEmpty())
        ui::showWarning(doc.warnings.join(u'\n'));
}

} // namespace

// Returns without a window when the document has no pages. Errors thrown by build() pass through
// to the caller, so nothing has been shown by then.
void InvoiceLayout::preview(QWidget* owner)
{
    report::Document doc = build();
    if (doc.pageCount() == 0)
        return;
    sayWarnings(doc);
    report::PreviewOptions options;
    options.modal = true;
    options.zoom = report::PreviewOptions::Zoom::Maximised;
    // The design also decides which export formats the preview window offers.
    options.exports = design_.exports;
    options.printer = printer;
    report::Preview::show(std::move(doc), caption, options, owner);
}

// Returns false when there was no page to print and true once the document was handed to the
// printer; failures in build() come out as exceptions.
bool InvoiceLayout::print()
{
    const report::Document doc = build();
    if (doc.pageCount() == 0)
        return false;
    sayWarnings(doc);
    // Without a printer chosen beforehand, the system's default printer is used.
    report::print(doc, printer.value_or(report::PrinterChoice::systemDefault()));
    return true;
}

// Works like print() but writes to the given path. It opens no warning window, so the faults
// gathered in the document are not shown to the user here.
bool InvoiceLayout::exportPdf(const QString& path)
{
    const report::Document doc = build();
    if (doc.pageCount() == 0)
        return false;
    report::exportPdf(doc, path);
    return true;
}

} // namespace layouts
