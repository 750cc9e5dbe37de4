// Quantity and weight labels: the loaded item, the totals and texts, and the eight layouts.
#include "labels/PackLabels.h"

#include <array>
#include <vector>

#include <QFont>

#include "company/CompanySettings.h"
#include "labels/LabelItems.h"
#include "labels/LabelLayout.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/system/Display.h"
#include "stock/LongDescriptions.h"
#include "stock/StockPricing.h"

namespace labels {

namespace {

// The elements of every pack label, in the order of the boxes below.
enum Element {
    // Builds quantity and weight labels for one stock item from tables of boxes. packLayout()
    // picks a layout, and buildPackLabel() finds that layout's boxes, loads the item, gathers the
    // texts and places each in its box. The total, dates and business details arrive ready-made in
    // the PackLabel; packTotal(), packDate() and packBusiness() produce such values. This enum
    // indexes both the boxes and the texts, so a new or moved element means changing every layout
    // table in step.
    UnitPrice,     // QRDBText1
    Description,   // QRDBText7
    Bars,          // QRImage1
    PriceCaption,  // QRLabel1
    UnitsCaption,  // QRLabel2
    TotalCaption,  // QRLabel3
    Units,         // QRLabel4
    Total,         // QRLabel5
    PackedCaption, // QRLabel6
    UseCaption,    // QRLabel7
    Packed,        // QRLabel8
    Use,           // QRLabel9
    Name,          // QRLabel10
    Address,       // QRLabel11
    // The long-description lines are reached as Memo1 + n, so their five places must stay together
    // at the end.
    Memo1,         // QRMemo1 to QRMemo5
    // A count, not an element: Memo1 is 14, which makes 19 places in each array.
    kElements = Memo1 + 5,
};

// A box in millimetres from the label's top-left corner, its font size and weight; a box of
// width 0 is not on the layout.
struct Box {
    // The zero defaults matter: a table that stops after the address leaves its memo boxes at
    // width 0, and so off the label.
    double left = 0, top = 0, width = 0, height = 0, points = 0;
    bool bold = false;
};
using Boxes = std::array<Box, kElements>;

// Ties a layout to its page size and boxes. The address of `layout` serves as the key by which
// boxesOf() finds the rest.
struct LayoutBoxes {
    PackLayout layout;
    double width;
    double length;
    Boxes boxes;
};

constexpr bool B = true;

// Quantity labels.
const LayoutBoxes kQL51100Quantity = {
    {"TQL51100QuantityForm", PackKind::Quantity, false, 0}, 51.0, 102.1,
    {{{15.3, 69.3, 21.7, 6.1, 12}, {47.9, 6.3, 100.5, 6.1, 14}, {23.8, 5.8, 18.3, 45.5, 8, B},
      {41.3, 51.9, 22.8, 6.1, 12, B}, {41.3, 78.8, 19.3, 6.1, 12, B}, {30.2, 59.5, 35.5, 6.1, 12, B},
      {26.2, 88.4, 10.8, 5.3, 12}, {-20.4, 93.1, 46.6, 11.9, 28, B}, {17.7, 6.3, 18.0, 4.5, 10, B},
      {17.7, 31.8, 19.3, 4.5, 10, B}, {22.8, 6.3, 15.3, 4.5, 10}, {22.8, 31.8, 15.3, 4.5, 10},
      {13.8, 6.9, 27.0, 6.1, 14, B}, {6.9, 6.9, 14.3, 4.5, 8}}}};

// The long description takes the strip from 15.9 down to 4.5, so the name and address sit higher
// than on the plain layout: the name at 28.6 instead of 13.8. As the text is turned, the first
// line has the largest left value.
const LayoutBoxes kQL51100QuantityLD = {
    {"TQL51100QuantityLDForm", PackKind::Quantity, false, 5}, 51.0, 102.1,
    {{{22.8, 69.3, 17.7, 6.1, 10}, {47.9, 6.3, 100.5, 6.1, 12}, {28.6, 4.8, 13.2, 45.5, 8, B},
      {43.4, 51.9, 19.3, 6.1, 10, B}, {43.4, 78.8, 16.4, 6.1, 10, B}, {36.0, 59.5, 35.5, 6.1, 10, B},
      {31.8, 88.4, 8.7, 5.3, 10}, {8.5, 93.1, 24.1, 6.1, 14, B}, {19.1, 5.3, 15.3, 4.5, 8, B},
      {19.1, 31.8, 17.5, 4.5, 8, B}, {22.0, 5.3, 12.7, 4.5, 8}, {22.0, 31.8, 12.7, 4.5, 8},
      {28.6, 5.3, 18.5, 6.1, 10, B}, {24.9, 5.3, 14.3, 4.5, 8},
      {15.9, 5.3, 10.1, 4.5, 6}, {13.5, 4.8, 10.1, 4.5, 6}, {10.1, 4.8, 10.1, 4.5, 6}, {6.9, 4.8, 10.1, 4.5, 6},
      {4.5, 4.8, 10.1, 4.5, 6}}}};

// The total's box starts left of the label on purpose of its right alignment: -19.3 + 46.6 puts
// its right edge at 27.3, inside the label.
const LayoutBoxes kDymo54102Quantity = {
    {"TDymo54102QuantityForm", PackKind::Quantity, true, 0}, 54.0, 102.0,
    {{{15.3, 68.3, 21.7, 6.1, 12}, {47.9, 6.9, 100.5, 6.1, 14}, {23.8, 6.9, 18.3, 45.5, 8, B},
      {41.3, 51.9, 22.8, 6.1, 12, B}, {41.3, 75.7, 19.3, 6.1, 12, B}, {30.7, 57.4, 35.5, 6.1, 12, B},
      {26.2, 87.3, 10.8, 5.3, 12}, {-19.3, 93.1, 46.6, 11.9, 28, B}, {17.7, 6.9, 18.0, 4.5, 10, B},
      {17.7, 30.2, 19.3, 4.5, 10, B}, {22.8, 6.9, 15.3, 4.5, 10}, {22.8, 30.2, 15.3, 4.5, 10},
      {13.8, 6.9, 27.0, 6.1, 14, B}, {6.9, 6.9, 14.3, 4.5, 8}}}};

const LayoutBoxes kDymo54102QuantityLD = {
    {"TDymo54102QuantityLDForm", PackKind::Quantity, true, 5}, 54.0, 102.0,
    {{{20.9, 66.7, 17.7, 4.5, 10}, {48.4, 6.9, 100.5, 5.0, 10}, {30.7, 6.9, 13.2, 45.5, 8, B},
      {43.4, 51.9, 19.3, 6.1, 10, B}, {43.4, 74.6, 16.4, 5.0, 10, B}, {34.9, 58.5, 35.5, 4.8, 10, B},
      {29.9, 87.3, 8.7, 4.5, 10}, {7.9, 93.4, 24.1, 11.9, 14, B}, {18.8, 6.9, 15.3, 4.5, 8, B},
      {18.8, 30.2, 17.5, 4.5, 8, B}, {21.4, 6.9, 12.7, 4.5, 8}, {21.4, 30.2, 12.7, 4.5, 8},
      {29.6, 6.9, 18.5, 5.0, 10, B}, {25.4, 6.9, 14.3, 4.5, 8},
      {16.1, 6.9, 10.1, 2.9, 6}, {13.8, 6.9, 10.1, 2.9, 6}, {11.1, 6.9, 10.1, 2.9, 6}, {7.9, 6.9, 10.1, 2.9, 6},
      {4.5, 6.9, 10.1, 4.0, 6}}}};

// Weight labels.
const LayoutBoxes kQL54100Weight = {
    {"TQL54100WeightForm", PackKind::Weight, false, 0}, 51.0, 102.1,
    {{{15.3, 69.3, 21.7, 6.1, 12}, {47.9, 6.3, 100.5, 6.1, 14}, {23.8, 6.3, 18.3, 45.5, 8, B},
      {41.3, 52.4, 20.1, 6.1, 12, B}, {41.3, 75.1, 23.8, 6.1, 12, B}, {30.2, 60.6, 35.5, 6.1, 12, B},
      {26.2, 88.9, 10.8, 5.3, 12}, {-19.8, 94.7, 46.6, 11.9, 28, B}, {17.7, 6.3, 18.0, 4.5, 10, B},
      {17.7, 31.8, 19.3, 4.5, 10, B}, {22.8, 6.3, 15.3, 4.5, 10}, {22.8, 31.8, 15.3, 4.5, 10},
      {13.8, 7.9, 27.0, 6.1, 14, B}, {6.9, 7.9, 14.3, 4.5, 8}}}};

const LayoutBoxes kQL54100WeightLD = {
    {"TQL54100WeightLDForm", PackKind::Weight, false, 5}, 51.0, 102.1,
    {{{22.8, 69.8, 17.7, 6.1, 10}, {47.9, 6.3, 100.5, 6.1, 12}, {30.2, 5.3, 13.2, 45.5, 8, B},
      {43.4, 52.4, 16.9, 6.1, 10, B}, {43.4, 74.1, 19.6, 6.1, 10, B}, {35.5, 60.1, 35.5, 6.1, 10, B},
      {31.8, 87.8, 8.7, 5.3, 10}, {8.5, 92.6, 24.1, 11.9, 14, B}, {20.1, 6.3, 15.3, 4.5, 8, B},
      {20.1, 31.8, 17.5, 4.5, 8, B}, {22.8, 6.3, 12.7, 4.5, 8}, {22.8, 31.8, 12.7, 4.5, 8},
      {29.6, 6.3, 18.5, 6.1, 10, B}, {26.2, 6.3, 14.3, 4.5, 8},
      {17.5, 6.3, 10.1, 4.5, 6}, {14.8, 6.3, 10.1, 4.5, 6}, {11.9, 6.3, 10.1, 4.5, 6}, {8.5, 6.3, 10.1, 4.5, 6},
      {4.5, 6.3, 10.1, 4.5, 6}}}};

const LayoutBoxes kDymo54102Weight = {
    {"TDymo54102WeightForm", PackKind::Weight, true, 0}, 54.0, 102.0,
    {{{15.3, 69.8, 21.7, 6.1, 12}, {48.4, 6.9, 100.5, 6.1, 14}, {24.3, 6.9, 18.3, 45.5, 8, B},
      {41.3, 52.9, 20.1, 6.1, 12, B}, {41.3, 74.1, 23.8, 6.1, 12, B}, {30.7, 59.5, 35.5, 6.1, 12, B},
      {26.2, 88.9, 10.8, 5.3, 12}, {-20.4, 95.2, 46.6, 11.9, 28, B}, {17.7, 6.9, 18.0, 4.5, 10, B},
      {17.7, 31.8, 19.3, 4.5, 10, B}, {22.8, 6.9, 15.3, 4.5, 10}, {22.8, 31.8, 15.3, 4.5, 10},
      {13.8, 7.9, 27.0, 6.1, 14, B}, {6.9, 7.9, 14.3, 4.5, 8}}}};

// Four long-description lines: the layout has no fifth.
const LayoutBoxes kDymo54102WeightLD = {
    {"TDymo54102WeightLDForm", PackKind::Weight, true, 4}, 54.0, 102.0,
    {{{25.1, 69.3, 17.7, 6.1, 10}, {49.5, 6.9, 100.5, 6.1, 12}, {31.8, 6.3, 13.2, 45.5, 8, B},
      {44.5, 53.4, 16.9, 6.1, 10, B}, {44.5, 74.1, 19.6, 6.1, 10, B}, {35.5, 59.5, 35.5, 6.1, 10, B},
      {34.1, 88.4, 8.7, 5.3, 10}, {8.5, 94.7, 24.1, 11.9, 14, B}, {20.1, 5.3, 18.0, 4.5, 10, B},
      {20.1, 31.8, 19.3, 4.5, 10, B}, {23.8, 5.3, 15.3, 4.5, 10}, {23.8, 31.8, 15.3, 4.5, 10},
      {31.8, 5.3, 22.5, 6.1, 12, B}, {27.0, 5.3, 14.3, 4.5, 8},
      {16.4, 5.3, 10.1, 4.5, 6}, {13.2, 5.3, 10.1, 4.5, 6}, {10.1, 5.3, 10.1, 4.5, 6}, {6.9, 5.3, 10.1, 4.5, 6}}}};

// packLayout() computes an index into this list, so the order is fixed: quantity before weight,
// then the label type, then plain before long description.
const LayoutBoxes* const kLayouts[] = {&kQL51100Quantity,  &kQL51100QuantityLD, &kDymo54102Quantity, &kDymo54102QuantityLD,
                                       &kQL54100Weight,    &kQL54100WeightLD,   &kDymo54102Weight,   &kDymo54102WeightLD};

// Compares addresses, not contents. A copied PackLayout matches nothing and gets the first table,
// so callers must pass on the reference that packLayout() returned.
const LayoutBoxes& boxesOf(const PackLayout& layout)
{
    for (const LayoutBoxes* each : kLayouts)
        if (&each->layout == &layout)
            return *each;
    return *kLayouts[0];
}

// The size of the unit-price text while the item is on special.
constexpr double kSpecialPoints = 12;

} // namespace

// Returns nothing when the company has no such item. `day` decides whether the special price
// applies; without one, `special` stays empty.
std::optional<PackItem> loadPackItem(db::Connection& connection, int coyCode, const QString& matCode, const QDate& day)
{
    const std::unique_ptr<db::Query> row = stockItemRows(connection, coyCode, matCode, ItemCode::StockCode);
    if (row->eof())
        return std::nullopt;
    const stock::StockPricing pricing(company::companySettings(connection, coyCode));
    PackItem item;
    item.matCode = row->asString(QStringLiteral("MATCODE"));
    // Trimmed so that padding does not upset the length test in checkBarCode(); a code of blanks
    // becomes empty and counts as missing.
    item.barCode = row->asString(QStringLiteral("BARCODE")).trimmed();
    item.desc = row->asString(QStringLiteral("MATDESC"));
    item.price = ticketPrice(pricing, *row, row->asMoney(QStringLiteral("MATPRICE")));
    // The special goes through the same ticketPrice() as the normal price, so the two can stand
    // side by side on the label.
    if (const std::optional<sys::Money> special = specialOn(*row, day))
        item.special = ticketPrice(pricing, *row, *special);
    return item;
}

// Tests the length only, not the digits or the check digit: 12 characters give Not13, 13 give
// Fine. The code is not trimmed here.
BarCodeCheck checkBarCode(const QString& barCode)
{
    if (barCode.isEmpty())
        return BarCodeCheck::Missing;
    return barCode.size() == 13 ? BarCodeCheck::Fine : BarCodeCheck::Not13;
}

sys::Money packTotal(sys::Money unitPrice, sys::Quantity amount)
{
    return unitPrice.times(amount);
}

// The separators are fixed, so a blank part leaves its comma: "A", "" and "1" give "A, , PH 1".
QString packAddress(const QString& address1, const QString& address2, const QString& phone)
{
    return address1.trimmed() + QStringLiteral(", ") + address2.trimmed() + QStringLiteral(", PH ") + phone.trimmed();
}

// A company without a control row gets empty texts.
PackBusiness packBusiness(db::Connection& connection, int coyCode)
{
    db::Query control(connection);
    control.setSql(QStringLiteral("SELECT BUSNAME, ADDRESS1, ADDRESS2, PHONENO FROM CBCNTRL WHERE COYCODE =:iCoyCode"));
    control.bind(QStringLiteral("iCoyCode"), coyCode);
    control.open();
    if (control.eof())
        return {};
    return {control.asString(QStringLiteral("BUSNAME")).trimmed(),
            packAddress(control.asString(QStringLiteral("ADDRESS1")), control.asString(QStringLiteral("ADDRESS2")),
                        control.asString(QStringLiteral("PHONENO")))};
}

// An invalid date gives an empty string, which buildPackLabel() takes as a date left out.
QString packDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd MM yy"));
}

const PackLayout& packLayout(PackKind kind, int labelType, bool longDescription)
{
    // Weight adds 4, a label type other than 0 adds 2 and a long description adds 1. A weight
    // label of type 1 with a long description is 4 + 2 + 1 = 7, the last entry of kLayouts.
    const int index = (kind == PackKind::Weight ? 4 : 0) + (labelType == 0 ? 0 : 2) + (longDescription ? 1 : 0);
    return kLayouts[index]->layout;
}

// `layout` must be the object packLayout() returned, since its boxes are found by address. The
// total is printed as the label carries it and is not recalculated from the item's price.
report::Document buildPackLabel(db::Connection& connection, const PackLayout& layout, const PackLabel& label,
                                const QDate& day)
{
    const LayoutBoxes& def = boxesOf(layout);
    const std::optional<PackItem> item = loadPackItem(connection, label.iCoyCode, label.sMatCode, day);
    QStringList longDesc;
    // Cutting the list to the layout's own number of lines also keeps Memo1 + n inside the texts
    // array below.
    if (item && layout.longDescLines > 0)
        longDesc = stock::readLongDescription(connection.path(), label.iCoyCode, item->matCode).mid(0, layout.longDescLines);
    const bool weight = layout.kind == PackKind::Weight;
    // Dates show on every weight label; on quantity labels only when they are included.
    const bool dateCaptions = weight || !label.sPacked.isEmpty();
    const bool useCaption = weight || !label.sUse.isEmpty();

    // Texts start empty, and whatever is not filled in below prints as blank.
    std::array<QString, kElements> texts;
    if (item) {
        // Without prices the two figures and their captions stay blank together; the quantity or
        // weight still prints.
        if (!label.noPrice) {
            texts[UnitPrice] = specialPriceText(item->price, item->special);
            texts[PriceCaption] = weight ? QStringLiteral("Price $/kg") : QStringLiteral("Price $/unit");
            texts[TotalCaption] = QStringLiteral("TOTAL PRICE $");
            texts[Total] = label.sTotal;
        }
        texts[Description] = item->desc;
        texts[UnitsCaption] = weight ? QStringLiteral("NET WT. kg") : QStringLiteral("Total Qty.");
        texts[Units] = label.sWeight;
        texts[PackedCaption] = dateCaptions ? QStringLiteral("Packed on") : QString();
        texts[UseCaption] = useCaption ? QStringLiteral("Best before") : QString();
        texts[Packed] = label.sPacked;
        texts[Use] = label.sUse;
        texts[Name] = label.sName;
        texts[Address] = label.sAddress;
        for (int n = 0; n < longDesc.size(); ++n)
            texts[Memo1 + n] = longDesc.at(n);
    }

    // Only the bar code is read from the row; the other elements carry their text with them. The
    // single row makes a single detail band, and an unknown item adds none.
    report::RowSet rows({QStringLiteral("BARCODE")});
    if (item)
        rows.add({item->barCode});
    report::Report report;
    // With no margins, the box positions count from the label's corner.
    report.setCustomPage(def.width, def.length, {0, 0, 0, 0});
    report.setTitle(QStringLiteral("Horizontal Labels"));
    report.setSource(std::move(rows));
    report::Band& band = report.detail();
    // The band is as tall as the page, so one row fills one label.
    band.setHeight(def.length);
    for (int element = 0; element < kElements; ++element) {
        const Box& box = def.boxes.at(element);
        if (box.width == 0)
            continue;
        // The bars take their value from the BARCODE column, so texts[Bars] is never filled. Their
        // digits are bold whatever the table says.
        if (element == Bars) {
            QFont digits(kDigitsFont);
            digits.setPointSizeF(box.points);
            digits.setBold(true);
            band.barcode(QStringLiteral("BARCODE"), box.left, box.top, box.width, box.height).digitsFont(digits).topToBottom();
            continue;
        }
        QFont font(kLabelFont);
        // A special enlarges the unit price from 10 to 12 points on the long-description layouts;
        // the plain ones already use 12. With prices hidden the table's size stands.
        font.setPointSizeF(element == UnitPrice && item && item->special && !label.noPrice ? kSpecialPoints : box.points);
        font.setBold(box.bold);
        const QString text = texts.at(element);
        // The text is captured by value because the local variable is gone by the time build()
        // produces the label.
        report::TextItem printed =
            band.text([text](const db::Row&) { return QVariant(text); }, box.left, box.top, box.width, box.height);
        printed.font(font).rotate270();
        // Figures are right-aligned to keep them in column, and their boxes in the tables are
        // placed for that.
        if (element == UnitPrice || element == Units || element == Total)
            printed.right();
    }
    return report.build();
}

} // namespace labels
