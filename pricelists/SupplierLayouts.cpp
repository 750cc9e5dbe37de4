// The trade suppliers' price lists: Placemakers (fixed width), the two Carters layouts,
// MasterTrade, Mico, the electrical wholesaler, Ideal Electrical and Telfers.
#include "pricelists/SourceLayouts.h"

#include "pricelists/LineFields.h"

namespace pricelists {

namespace {

const QString kRetail = QStringLiteral("retail price");
const QString kTrade = QStringLiteral("trade price");
const QString kBuy = QStringLiteral("buy price");

// The columns every supplier-list item gets: its supplier-list code, the supplier of the list
// and nothing on order. An update finds the item by that code.
ItemLine supplierItem(const QString& readCode, const LineContext& context)
{
    // The same stock code goes into the lookup and into the new row, so an item inserted by a load
    // is found again by a later update. The zero on order is set in `row` alone; readSupplierLine
    // copies only prices into `change`.
    ItemLine item;
    item.code = itemCode(readCode);
    item.lookupStockCode = context.stockCode(item.code);
    item.row.stockCode = item.lookupStockCode;
    item.row.suppCode = context.options.supplierCode;
    item.row.onOrder = sys::Quantity();
    return item;
}

// The line and the group a load makes for an item, when the screen asks for them.
void makeLineAndGroup(ItemLine& item, const QString& lineDescLead, const QString& groupDescLead,
                      const LineContext& context)
{
    // An update never makes lines or groups, whatever the option says.
    if (context.updating() || !context.options.createLinesAndGroups)
        return;
    // A column the layout did not set counts as empty. Without a line there is no group either,
    // since a group is stored under its line's key.
    const QString line = item.row.line.value_or(QString());
    const QString group = item.row.group.value_or(QString());
    if (line.trimmed().isEmpty())
        return;
    // The names are passed on uncut; StockStore cuts them when it builds its keys. For group
    // "NAILS" in line "FIX-CG", the Carters texts give the group description "Carters stock group-
    // NAILS-FIX-CG".
    item.line = ItemLine::Line{line, lineDescLead + line};
    if (!group.trimmed().isEmpty())
        item.group = ItemLine::Group{line, group, groupDescLead + group + QLatin1Char('-') + line};
}

// Each read moves on through the text, so the statements must stay in the order of the file's
// columns. The widths add up: the group starts at 8 + 60 = 68, the retail price at 72, the units
// at 82, the buy price at 87 and the trade price at 98.
ItemLine placemakers(LineFields& f, const LineContext& context, NumberReader& n)
{
    ItemLine item = supplierItem(f.fixed(8), context);
    // The barcode is the code as itemCode returned it, because supplierItem has already used up
    // the field.
    item.row.barcode = item.code;
    item.row.desc = f.fixed(60);
    item.row.group = f.fixed(4);
    item.row.retail = context.gst(n.price(f.fixed(10), kRetail));
    item.row.units = f.fixed(5);
    item.row.buy = context.gst(n.price(f.fixed(11), kBuy));
    item.row.trade = context.gst(n.price(f.fixed(11), kTrade));
    // Read and dropped, to get from position 109 to the line name at 149.
    f.fixed(40);
    item.row.line = f.rest() + QStringLiteral("-PL");
    return item;
}

ItemLine cartersWithGroups(LineFields& f, const LineContext& context, NumberReader& n)
{
    ItemLine item = supplierItem(f.comma(), context);
    item.row.desc = f.comma();
    item.row.units = f.comma();
    // The suffix goes on before makeLineAndGroup reads the line, so the line made and the line
    // stored with the item have the same name.
    item.row.line = f.comma() + QStringLiteral("-CG");
    item.row.group = f.comma();
    item.row.buy = context.gst(n.price(f.comma(), kBuy));
    item.row.retail = context.gst(n.price(f.rest(), kRetail));
    makeLineAndGroup(item, QStringLiteral("Carters stock line -"), QStringLiteral("Carters stock group- "), context);
    return item;
}

// This layout has no line or group fields, so both columns stay unset and no line or group is
// made.
ItemLine cartersPlain(LineFields& f, const LineContext& context, NumberReader& n)
{
    ItemLine item = supplierItem(f.comma(), context);
    item.row.desc = f.comma();
    item.row.units = f.comma();
    item.row.buy = context.gst(n.price(f.comma(), kBuy));
    item.row.retail = context.gst(n.price(f.rest(), kRetail));
    return item;
}

ItemLine masterTrade(LineFields& f, const LineContext& context, NumberReader& n)
{
    // The code is the third field. After code, description and units two more are dropped, and the
    // prices then come as trade, retail and buy.
    f.skip(2);
    ItemLine item = supplierItem(f.comma(), context);
    item.row.desc = f.comma();
    item.row.units = f.comma();
    f.skip(2);
    item.row.trade = context.gst(n.price(f.comma(), kTrade));
    f.skip();
    item.row.retail = context.gst(n.price(f.comma(), kRetail));
    item.row.buy = context.gst(n.price(f.rest(), kBuy));
    // The screen's division decides the line and group of a loaded item, not the file.
    if (!context.updating() && context.options.byStockLine) {
        // Replacing these only on a load means that an update carries no line or group from the
        // screen.
        item.row.line = context.options.stockLine;
        item.row.group = context.options.stockGroup;
    }
    return item;
}

ItemLine mico(LineFields& f, const LineContext& context, NumberReader& n)
{
    ItemLine item = supplierItem(f.comma(), context);
    // A quoted field between the code and the description is read only to move past it.
    f.quoted();
    item.row.desc = f.quoted();
    item.row.units = f.quoted();
    item.row.retail = context.gst(n.price(f.comma(), kRetail));
    item.row.buy = context.gst(n.price(f.comma(), kBuy));
    item.row.line = f.quoted();
    item.row.group = f.quoted();
    makeLineAndGroup(item, QStringLiteral("Mico stock line -"), QStringLiteral("Mico stock group- "), context);
    return item;
}

// The description comes in two fields with others between them, so the first part is held until
// the second has been read. "CABLE" and "2.5MM" give "CABLE 2.5MM".
ItemLine wholesaler(LineFields& f, const LineContext& context, NumberReader& n)
{
    ItemLine item = supplierItem(f.comma(), context);
    const QString firstPart = f.comma();
    item.row.units = f.comma();
    f.skip();
    item.row.barcode = f.comma();
    f.skip();
    item.row.retail = context.gst(n.price(f.comma(), kRetail));
    f.skip(2);
    const QString secondPart = f.comma();
    f.skip(2);
    item.row.buy = context.gst(n.price(f.rest(), kBuy));
    item.row.desc = firstPart + QLatin1Char(' ') + secondPart;
    return item;
}

ItemLine idealElectrical(LineFields& f, const LineContext& context, NumberReader& n)
{
    // Read on its own so that an update can refuse an empty code before supplierItem makes a
    // lookup key from it. A load does not stop here.
    const QString code = f.quoted();
    if (context.updating() && code.isEmpty())
        return ItemLine::failed(QStringLiteral("the item code is empty"));
    ItemLine item = supplierItem(code, context);
    item.row.desc = f.quoted();
    item.row.units = f.quoted();
    item.row.retail = context.gst(n.price(f.quoted(), kRetail));
    item.row.trade = context.gst(n.price(f.quoted(), kTrade));
    item.row.buy = context.gst(n.price(f.quoted(), kBuy));
    return item;
}

ItemLine telfers(LineFields& f, const LineContext& context, NumberReader& n)
{
    // The barcode comes before the code in the text, so it has to be read before supplierItem can
    // take the code and make the item.
    const QString barcode = f.quoted();
    ItemLine item = supplierItem(f.quoted(), context);
    item.row.barcode = barcode;
    item.row.desc = f.quoted();
    item.row.units = f.quoted();
    // The list has one price for both retail and trade. It is read once and copied, because a
    // second read would take the next field.
    const ListPrice price = context.gst(n.price(f.comma(), kRetail));
    item.row.retail = price;
    item.row.trade = price;
    item.row.buy = context.gst(n.price(f.rest(), kBuy));
    // A new item from this list starts with nothing on hand as well as nothing on order. An update
    // leaves both alone, as they are not copied into `change`.
    item.row.onHand = sys::Quantity();
    return item;
}

} // namespace

// One NumberReader serves all the prices of the line. The layouts read on without checking it, and
// the single test after the switch turns a bad number into a failed line, so a layout added here
// needs no check of its own.
ItemLine readSupplierLine(Source source, const QString& text, const LineContext& context)
{
    LineFields f(text);
    NumberReader n;
    ItemLine item;
    switch (source) {
    case Source::Placemakers:
        item = placemakers(f, context, n);
        break;
    case Source::CartersGroups:
        item = cartersWithGroups(f, context, n);
        break;
    case Source::CartersPlain:
        item = cartersPlain(f, context, n);
        break;
    case Source::MasterTrade:
        item = masterTrade(f, context, n);
        break;
    case Source::Mico:
        item = mico(f, context, n);
        break;
    case Source::Wholesaler:
        item = wholesaler(f, context, n);
        break;
    case Source::IdealElectrical:
        item = idealElectrical(f, context, n);
        break;
    case Source::Telfers:
        item = telfers(f, context, n);
        break;
    default:
        return ItemLine::failed(QStringLiteral("not a supplier's price list"));
    }
    // A line that a layout has already failed keeps its own message.
    if (item.kind == ItemLine::Item && !n.ok())
        return ItemLine::failed(n.failure());
    // An update changes the prices the layout carries.
    item.change.retail = item.row.retail;
    // A price the layout does not read stays unset here too. The Carters and Mico lists carry no
    // trade price, so an update from them leaves the stored one as it is.
    item.change.trade = item.row.trade;
    item.change.buy = item.row.buy;
    return item;
}

} // namespace pricelists
