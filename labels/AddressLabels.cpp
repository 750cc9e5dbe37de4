// The four address-label layouts and the texts they print. Every text is rotated to run along
// the label: line 1 lies nearest the label's right edge, line 4 nearest its left edge, and the
// courier label's attention line starts half-way down, beside line 4.
#include "labels/AddressLabels.h"

#include <array>

#include "platform/db/Query.h"
#include "platform/system/NamesAndAddresses.h"

namespace labels {

namespace {

// The texts are rotated, so these blanks move a line along the label's length, not across it.
const QString kNameIndent = QStringLiteral("        ");    // eight blanks before the name
const QString kAddressIndent = QStringLiteral("       ");  // seven before each address line
const QString kAttention = QStringLiteral("  Attn ");

// Trimming makes a column of blanks count as empty, which attentionLine() relies on to leave out
// its prefix.
QString field(const db::Row& row, const char* name)
{
    return row.asString(QLatin1String(name)).trimmed();
}

// A control takes a plain function of the row alone, so each line number is fixed in a small
// function of its own. A lambda capturing the number would not convert to such a pointer.
QString mailing1(const db::Row& row) { return mailingLine(row, 1); }
QString mailing2(const db::Row& row) { return mailingLine(row, 2); }
QString mailing3(const db::Row& row) { return mailingLine(row, 3); }
QString mailing4(const db::Row& row) { return mailingLine(row, 4); }
QString courier1(const db::Row& row) { return courierLine(row, 1); }
QString courier2(const db::Row& row) { return courierLine(row, 2); }
QString courier3(const db::Row& row) { return courierLine(row, 3); }
QString courier4(const db::Row& row) { return courierLine(row, 4); }

using RowText = QString (*)(const db::Row&);
constexpr unsigned kLine = Bold | Rotated;

// The four lines of a Brother label (10 pt) and of a Dymo label (12 pt), line 1 first.
QList<Control> brotherLines(const std::array<RowText, 4>& texts)
{
    return {{"QRLabel1", Shows::Composed, "", 25.4, 2.4, 16.7, 5.0, 10, kLine, texts[0]},
            {"QRLabel2", Shows::Composed, "", 18.0, 2.4, 16.7, 4.5, 10, kLine, texts[1]},
            {"QRLabel3", Shows::Composed, "", 12.7, 2.4, 16.7, 4.5, 10, kLine, texts[2]},
            {"QRLabel4", Shows::Composed, "", 7.1, 2.4, 16.7, 4.5, 10, kLine, texts[3]}};
}

QList<Control> dymoLines(const std::array<RowText, 4>& texts)
{
    // The same stacking as on the Brother label, spread over the wider stock to make room for the
    // larger type.
    return {{"QRLabel1", Shows::Composed, "", 28.6, 3.7, 20.1, 5.3, 12, kLine, texts[0]},
            {"QRLabel2", Shows::Composed, "", 19.3, 3.7, 20.1, 5.3, 12, kLine, texts[1]},
            {"QRLabel3", Shows::Composed, "", 12.2, 3.7, 20.1, 5.3, 12, kLine, texts[2]},
            {"QRLabel4", Shows::Composed, "", 5.6, 3.7, 20.1, 5.3, 12, kLine, texts[3]}};
}

const std::array<RowText, 4> kMailing = {&mailing1, &mailing2, &mailing3, &mailing4};
const std::array<RowText, 4> kCourier = {&courier1, &courier2, &courier3, &courier4};

// The controls and the source belong together: the mailing texts read the columns that
// customerAddressRows() selects, and the supplier query has none of them.
const LayoutDef kClientsLabel = {
    .className = "TClientsLabelForm", .stock = Stock::QL9029, .width = 29.1, .length = 90.0,
    .margins = {0, 0, 0, 0}, .title = "Mailing Labels", .previewMaximised = false,
    .controls = brotherLines(kMailing), .source = &customerAddressRows, .exports = 0};

const LayoutDef kDymoClientsLabel = {
    .className = "TDymoClientsLabelForm", .stock = Stock::Dy8936, .width = 37.8, .length = 90.0,
    .margins = {1, 1, 1, 0}, .title = "Mailing Labels", .previewMaximised = true,
    .controls = dymoLines(kMailing), .source = &customerAddressRows, .exports = 0};

const LayoutDef kSupplierQLLabel = {
    .className = "TSupplierQLLabelForm", .stock = Stock::QL9029, .width = 29.1, .length = 90.0,
    .margins = {0, 0, 0, 0}, .title = "Mailing Labels", .previewMaximised = false,
    .controls = brotherLines(kCourier)
                << Control{"QRLabel5", Shows::Composed, "", 7.1, 47.1, 15.3, 4.5, 10, Rotated, &attentionLine},
    .source = &supplierAddressRows, .exports = 0};

// The one address label a preview saves, as a PDF.
const LayoutDef kDymoSuppCourierLabel = {
    .className = "TDymoSuppCourierLabelForm", .stock = Stock::Dy8936, .width = 37.8, .length = 90.0,
    .margins = {1, 1, 1, 0}, .title = "Mailing Labels", .previewMaximised = true,
    .controls = dymoLines(kCourier)
                << Control{"QRLabel5", Shows::Composed, "", 5.8, 47.6, 15.3, 4.5, 10, Rotated, &attentionLine},
    .source = &supplierAddressRows, .exports = int(report::ExportFormat::Pdf)};

} // namespace

const LayoutChoice& mailingLabelLayouts()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference. AddressLabelChooser joins brother, zebra and dymo in that order; with no zebra
    // entry, the Brother label is index 0 and the Dymo label index 1.
    static const LayoutChoice choice = {.brother = {&kClientsLabel}, .zebra = {}, .dymo = {&kDymoClientsLabel}};
    return choice;
}

const LayoutChoice& courierLabelLayouts()
{
    static const LayoutChoice choice = {.brother = {&kSupplierQLLabel}, .zebra = {}, .dymo = {&kDymoSuppCourierLabel}};
    return choice;
}

// Returns an open query that the caller owns. The client also needs a CLIWIP row with the same
// CLIENTCOY, or no row comes back even though the client exists.
std::unique_ptr<db::Query> customerAddressRows(db::Connection& connection, int coyCode, const QString& cliCode)
{
    auto query = std::make_unique<db::Query>(connection);
    query->add(QStringLiteral("SELECT C.FNAME, C.INITIALS, C.LNAME, W.POSTADDR1, W.POSTADDR2, W.POSTADDR3, W.POSTZONE"));
    query->add(QStringLiteral("FROM CLIENTS C, CLIWIP W"));
    query->add(QStringLiteral("WHERE C.COYCODE =:sCoyCode"));
    query->add(QStringLiteral("AND C.CLICODE =:sCliCode"));
    query->add(QStringLiteral("AND W.CLIENTCOY = C.CLIENTCOY"));
    query->bind(QStringLiteral("sCoyCode"), QString::number(coyCode));
    query->bind(QStringLiteral("sCliCode"), cliCode);
    query->open();
    return query;
}

// The selected names are those that courierLine() and attentionLine() read from the row, so a
// change to one side needs the same change on the other.
std::unique_ptr<db::Query> supplierAddressRows(db::Connection& connection, int coyCode, const QString& suppCode)
{
    auto query = std::make_unique<db::Query>(connection);
    query->add(QStringLiteral("SELECT BUSNAME, PHY_ADDR1, PHY_ADDR2, PHY_ADDR3, FULLNAME FROM CBSUPP"));
    query->add(QStringLiteral("WHERE COYNO =:iCoyCode"));
    query->add(QStringLiteral("AND SUPPCODE =:sSuppCode"));
    query->bind(QStringLiteral("iCoyCode"), coyCode);
    query->bind(QStringLiteral("sSuppCode"), suppCode);
    query->open();
    return query;
}

QString mailingLine(const db::Row& customer, int line)
{
    switch (line) {
    case 1:
        return kNameIndent + sys::joinedName({field(customer, "FNAME"), field(customer, "INITIALS"), field(customer, "LNAME")});
    case 2:
        return kAddressIndent + field(customer, "POSTADDR1");
    case 3:
        return kAddressIndent + field(customer, "POSTADDR2");
    default:
        break;
    }
    return kAddressIndent + field(customer, "POSTADDR3") + QLatin1Char(' ') + field(customer, "POSTZONE");
}

QString courierLine(const db::Row& supplier, int line)
{
    switch (line) {
    case 1:
        return kNameIndent + field(supplier, "BUSNAME");
    case 2:
        return kAddressIndent + field(supplier, "PHY_ADDR1");
    case 3:
        return kAddressIndent + field(supplier, "PHY_ADDR2");
    default:
        break;
    }
    return kAddressIndent + field(supplier, "PHY_ADDR3");
}

QString attentionLine(const db::Row& supplier)
{
    const QString contact = field(supplier, "FULLNAME");
    // With no contact the text is empty, so no lone prefix is printed. A contact of Stores gives
    // two blanks and then Attn Stores.
    return contact.isEmpty() ? QString() : kAttention + contact;
}

} // namespace labels
