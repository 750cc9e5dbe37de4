// Stock files of other programs and this system's own inventory export: the own inventory
// (standard CSV, optional columns by the screen's options), MYOB, Cashbook Complete and a
// QuickBooks item list saved as CSV.
#include "pricelists/SourceLayouts.h"

#include "pricelists/LineFields.h"
#include "stock/InventoryExport.h"

namespace pricelists {

namespace {

// Cuts one line of a stock file into an ItemLine. readStockFileLine wraps the text in a LineFields
// and hands it to the source's reader, which takes fields off the front, so the order of the reads
// is the column order of the file. Numbers go through a NumberReader, and a bad one fails the line
// before anything is stored in the row. The readers then fill `row` and `change`, plus the
// supplier, line or group records that go with the item. For the own inventory,
// ownInventoryHeaderRefusal compares the heading with the options, because those options decide
// which columns are read.
const QString kRetail = QStringLiteral("retail price");
const QString kTrade = QStringLiteral("trade price");
const QString kBuy = QStringLiteral("buy price");
const int kSupplierCodeWidth = 10;  // CBSUPP.SUPPCODE

// The text before the first blank.
QString firstWord(const QString& text)
{
    // "Cable 2.5mm" gives "Cable"; text that starts with a blank gives an empty word.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

ItemLine ownInventory(LineFields& f, const LineContext& context)
{
    const RunOptions& o = context.options;
    const QString code = f.csv();
    ItemLine item;
    item.code = itemCode(code);
    const QString barcode = f.csv();
    item.description = f.csv();
    QString line;
    QString group;
    // These columns are in the file only if the option says so. Reading them from a file without
    // them would shift every later field by two.
    if (o.linesAndGroups) {
        line = f.csv();
        group = f.csv();
    }
    const QString supplier = f.csv();
    const QString units = f.csv();
    NumberReader n;
    const ListPrice retail = n.price(f.csv(), kRetail);
    const ListPrice trade = n.price(f.csv(), kTrade);
    const ListPrice buy = n.price(f.csv(), kBuy);
    // Unset means that the file has no such column, which is not the same as a price of zero.
    std::optional<ListPrice> distributor;
    if (o.distributorPrice)
        distributor = n.price(f.csv(), QStringLiteral("distributor price"));
    // The field is taken in every case to keep the column position, but read as a number only when
    // stock counts. An update without stock levels therefore doesn't fail on a bad quantity here.
    const QString onHandText = f.csv();
    const sys::Quantity sold = n.quantity(f.csv(), QStringLiteral("quantity on order"));
    const bool countsStock = !context.updating() || o.stockLevels;
    const sys::Quantity onHand = countsStock ? n.quantity(onHandText, QStringLiteral("quantity in stock")) : sys::Quantity();
    if (!n.ok())
        return ItemLine::failed(n.failure());
    // This comes after the number check, so a line without a code still fails if one of its
    // numbers is bad.
    if (code.isEmpty())
        return ItemLine::passOver();

    item.row.barcode = barcode;
    item.row.desc = item.description;
    if (o.linesAndGroups) {
        item.row.line = line;
        item.row.group = group;
    }
    item.row.units = units;
    item.row.retail = retail;
    item.row.trade = trade;
    item.row.buy = buy;
    item.row.distributor = distributor.value_or(ListPrice());
    item.row.onHand = onHand;
    item.row.sold = sold;
    // "S" stands for no supplier. A load keeps the first ten characters, the width of a supplier
    // code, and makes that supplier; an update takes the code as it stands.
    if (supplier == QLatin1String("S") || supplier == QLatin1String("s")) {
        item.row.suppCode = QString();
        item.row.stockCode = QString();
    } else {
        // On a load "LONGSUPPLIER" becomes the code "LONGSUPPLI", and the supplier record keeps
        // the uncut text beside it. Item "AB1" of supplier "ACME" gets the stock code "AB1-ACME".
        const QString suppCode = context.updating() ? supplier : supplier.left(kSupplierCodeWidth);
        item.row.suppCode = suppCode;
        item.row.stockCode = item.code + QLatin1Char('-') + suppCode;
        if (!context.updating() && !suppCode.isEmpty())
            item.supplier = ItemLine::Supplier{suppCode, supplier};
    }
    // A load needs only the row and the records to create; `change` and `fill` are set for updates
    // alone.
    if (!context.updating()) {
        if (o.linesAndGroups && !line.isEmpty())
            item.line = ItemLine::Line{line, line};
        return item;
    }

    item.change.retail = retail;
    item.change.buy = buy;
    item.change.trade = trade;
    item.change.sold = sold;
    // Without a distributor column the file says nothing about that price: it stays.
    item.change.distributor = distributor;
    if (o.stockLevels)
        item.change.onHand = onHand;
    // The conditional picks the field that is assigned: `change` with the option on, `fill` with
    // it off. Without the line and group columns both texts are empty, and neither field is
    // touched.
    if (!line.isEmpty())
        (o.updateLinesAndGroups ? item.change.line : item.fill.line) = line;
    if (!group.isEmpty())
        (o.updateLinesAndGroups ? item.change.group : item.fill.group) = group;
    if (o.updateSupplierCodes && !supplier.isEmpty()) {
        item.change.suppCode = supplier;
        item.change.stockCode = item.code + QLatin1Char('-') + supplier;
    }
    return item;
}

ItemLine myob(LineFields& f, const LineContext& context)
{
    const QString read = f.quoted();
    ItemLine item;
    // A load trims the code first, while an update passes it on as it was read.
    item.code = itemCode(context.updating() ? read : read.trimmed());
    // The description runs from its opening quote to the next comma, less its closing quote.
    f.dropThrough(QLatin1Char('"'));
    item.description = f.takeBefore(QLatin1Char(','));
    // From `"Blue pen",` the steps above leave `Blue pen"`, and this takes off the last quote.
    if (item.description.endsWith(QLatin1Char('"')))
        item.description.chop(1);
    // The first word of this column serves as both line and group name.
    const QString name = firstWord(f.quoted());
    const QString units = f.quoted();
    // The result is dropped on purpose: the call only moves past a column.
    f.quoted();
    NumberReader n;
    const ListPrice retail = n.price(f.comma(), kRetail);
    f.skip();
    const QString status = f.quoted();
    const QString subItem = f.quoted();
    if (!n.ok())
        return ItemLine::failed(n.failure());
    item.row.desc = item.description;
    item.row.units = units;
    item.row.retail = retail;
    // The match is exact, so any other status or spelling stores 0.
    item.row.active = status == QLatin1String("Active") ? 1 : 0;
    item.row.hasItems = subItem.trimmed().isEmpty() ? 0 : 1;
    item.row.buy = sys::Money();
    item.row.trade = sys::Money();
    item.row.onOrder = sys::Quantity();
    item.change.retail = retail;
    // An update names the line and group whatever the createLinesAndGroups option says, and leaves
    // before the records that would create them.
    if (context.updating()) {
        item.row.line = name;
        item.row.group = name;
        return item;
    }
    if (context.options.createLinesAndGroups) {
        item.row.line = name;
        item.row.group = name;
        // Without a name there is nothing to create, so the item is loaded with an empty line and
        // group.
        if (!name.isEmpty()) {
            item.line = ItemLine::Line{name, QStringLiteral("Stock line-") + name};
            item.group = ItemLine::Group{name, name, QStringLiteral("Stock group: ") + name};
        }
    }
    // Blanks alone count as no sub-item, but a real one is passed on untrimmed.
    if (!subItem.trimmed().isEmpty())
        item.subItem = subItem;
    return item;
}

ItemLine cashbook(LineFields& f, const LineContext& context)
{
    const QString name = firstWord(f.comma());
    const QString code = f.comma();
    ItemLine item;
    item.code = itemCode(code);
    item.description = f.softQuoted();
    const QString units = f.comma();
    NumberReader n;
    // The GST step runs even on the default price of a bad field; that does no harm, as the line
    // is failed below before the price is used.
    const ListPrice buy = context.gst(n.price(f.comma(), kBuy));
    const ListPrice retail = context.gst(n.price(f.comma(), kRetail));
    f.skip();
    const sys::Quantity onHand = n.quantity(f.comma(), QStringLiteral("quantity in stock"));
    const sys::Quantity onOrder = n.quantity(f.comma(), QStringLiteral("quantity on order"));
    if (!n.ok())
        return ItemLine::failed(n.failure());
    // A line without a code is passed over rather than failed, provided its numbers could be read.
    if (code.isEmpty())
        return ItemLine::passOver();
    item.row.desc = item.description;
    item.row.units = units;
    item.row.buy = buy;
    item.row.retail = retail;
    item.row.trade = sys::Money();
    item.row.onHand = onHand;
    item.row.onOrder = onOrder;
    // An update gets only the two prices here; the quantities go into the row alone.
    item.change.retail = retail;
    item.change.buy = buy;
    // An update always carries the names, a load only with the option. The records below are made
    // on a load alone, and only for a name that isn't empty.
    if (context.updating() || context.options.createLinesAndGroups) {
        item.row.line = name;
        item.row.group = name;
    }
    if (!context.updating() && context.options.createLinesAndGroups && !name.isEmpty()) {
        item.line = ItemLine::Line{name, name};
        item.group = ItemLine::Group{name, name, name};
    }
    return item;
}

ItemLine quickBooks(LineFields& f, const LineContext& context)
{
    f.skip();
    // The item name: "Line:Own name", or the own name alone.
    QString own = f.comma();
    QString lineName;
    // Only the first colon splits: "Lighting:Bulbs:LED" gives the line "Lighting" and the own name
    // "Bulbs:LED". Without a colon the line name stays empty.
    const qsizetype colon = own.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        lineName = own.left(colon);
        own.remove(0, colon + 1);
    }
    // A line name made only of blanks gives no group, though the line name itself is kept as read.
    const QString groupName = lineName.trimmed().isEmpty() ? QString() : lineName;
    ItemLine item;
    item.code = itemCode(f.comma());
    f.skip(2);
    item.description = f.softQuoted();
    // An item without a description is shown under its own name, less the line part.
    if (item.description.isEmpty())
        item.description = own;
    // Quoted text may hold commas, so it is passed by its two quotes and the comma after them;
    // counting commas would stop inside it. Without a quote one plain skip does.
    if (f.contains(QLatin1Char('"'))) {
        f.dropThrough(QLatin1Char('"'));
        f.dropThrough(QLatin1Char('"'));
        f.dropThrough(QLatin1Char(','));
    } else {
        f.skip();
    }
    f.skip(5);
    NumberReader n;
    const ListPrice retail = context.gst(n.price(f.comma(), kRetail));
    f.skip();
    const ListPrice buy = context.gst(n.price(f.comma(), kBuy));
    // The skips must add up to the file's columns: one too many or too few would read the bar code
    // from a neighbouring field.
    f.skip(19);
    if (f.contains(QLatin1Char('~')))
        f.dropThrough(QLatin1Char('~'));
    const QString barcode = f.comma();
    // ItemLine::failed gets only the reason, so code and description are copied over for
    // failureText, which names the item by them.
    if (!n.ok()) {
        ItemLine failed = ItemLine::failed(n.failure());
        failed.code = item.code;
        failed.description = item.description;
        return failed;
    }
    // A zero retail price passes the line over just as a missing code does; a price that can't be
    // read has already failed it above.
    if (retail.isZero() || item.code.isEmpty())
        return ItemLine::passOver();
    item.row.barcode = barcode;
    item.row.desc = item.description;
    item.row.retail = retail;
    item.row.buy = buy;
    item.row.trade = sys::Money();
    item.row.units = QStringLiteral("Ea");
    item.row.onOrder = sys::Quantity();
    item.row.onHand = sys::Quantity();
    item.row.line = lineName;
    item.row.group = groupName;
    item.change.retail = retail;
    item.change.buy = buy;
    // The line and group records exist only for names with a "Line:" part. The group test is
    // separate because a name of blanks makes a line but no group.
    if (!lineName.isEmpty()) {
        const bool updating = context.updating();
        item.line = ItemLine::Line{lineName, updating ? QStringLiteral("Stock line-") + lineName : lineName};
        if (!groupName.isEmpty())
            item.group = ItemLine::Group{lineName, groupName,
                                         updating ? QStringLiteral("Stock group: ") + lineName : lineName};
    }
    return item;
}

// What each column set of the export holds, in a user's words.
QString heldColumns(stock::InventoryColumns columns)
{
    // The website set has no words here because the caller answers it with its own message first.
    switch (columns) {
    case stock::InventoryColumns::LinesGroupsDistributor:
        return QStringLiteral("with lines and groups and with the distributor price");
    case stock::InventoryColumns::LinesGroups:
        return QStringLiteral("with lines and groups, without the distributor price");
    case stock::InventoryColumns::Distributor:
        return QStringLiteral("with the distributor price, without lines and groups");
    case stock::InventoryColumns::Plain:
        return QStringLiteral("without lines and groups or the distributor price");
    case stock::InventoryColumns::Website:
        break;
    }
    return QString();
}

} // namespace

QString ownInventoryHeaderRefusal(const QStringList& headerLines, const LineContext& context)
{
    // With no heading to compare, the file is accepted.
    if (headerLines.isEmpty())
        return QString();
    const QString heading = headerLines.first().trimmed();
    const stock::InventoryColumns expected =
        stock::inventoryColumns(false, context.options.linesAndGroups, context.options.distributorPrice);
    for (const auto columns : {stock::InventoryColumns::LinesGroupsDistributor, stock::InventoryColumns::LinesGroups,
                               stock::InventoryColumns::Distributor, stock::InventoryColumns::Plain,
                               stock::InventoryColumns::Website}) {
        // Both sides are trimmed, so blanks or a line ending around the heading don't matter. If
        // LinesGroups is expected and the heading is that of Plain, the file is refused as
        // exported "without lines and groups or the distributor price".
        if (heading != stock::inventoryHeader(columns).trimmed() || columns == expected)
            continue;
        if (columns == stock::InventoryColumns::Website)
            return QStringLiteral("This file was exported for a website: it holds no bar codes, supplier codes or "
                                  "buy prices to load.");
        return QStringLiteral("This file was exported %1. Set the options to match it.").arg(heldColumns(columns));
    }
    // Reached by the expected heading and by one that matches no known set; neither is refused
    // here.
    return QString();
}

ItemLine readStockFileLine(Source source, const QString& text, const LineContext& context)
{
    // Each line gets its own LineFields, which the chosen reader uses up from front to back.
    LineFields f(text);
    switch (source) {
    case Source::OwnInventory:
        return ownInventory(f, context);
    case Source::Myob:
        return myob(f, context);
    case Source::Cashbook:
        return cashbook(f, context);
    case Source::QuickBooks:
        return quickBooks(f, context);
    default:
        return ItemLine::failed(QStringLiteral("not a stock file"));
    }
}

} // namespace pricelists
