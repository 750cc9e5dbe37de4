// The chain's two lists: the full list with its quantity price breaks (read twice: the breaks,
// then the items, its prices converted from the list's currency) and the Pewterline list.
#include "pricelists/SourceLayouts.h"

#include "pricelists/LineFields.h"

namespace pricelists {

namespace {

const QString kListComplete = QStringLiteral("Ferrowick stock load complete.");
const QString kZeroPrice = QStringLiteral("0.00");

// The chain's items: its supplier, its tag, sold each, nothing bought in yet.
void chainItem(ItemLine& item, const LineContext& context)
{
    item.row.suppCode = kChainSupplierCode;
    item.row.stockCode = context.stockCode(item.code);
    item.row.units = QStringLiteral("EA");
    item.row.trade = sys::Money();
    item.row.onOrder = sys::Quantity();
    item.row.onHand = sys::Quantity();
}

// Field 5 of the full list, the price for one or more units written with a "$": a value of a
// thousand or more comes between double quotes with one thousands comma ("$1,234.50" read as
// 1234.50); unquoted, the text up to the next comma.
QString unitPriceField(LineFields& f)
{
    if (f.remaining().startsWith(QLatin1Char('"'))) {
        f.dropThrough(QLatin1Char('"'));
        QString inside = f.takeBefore(QLatin1Char('"'));
        f.dropThrough(QLatin1Char(','));
        const qsizetype dollar = inside.indexOf(QLatin1Char('$'));
        if (dollar >= 0)
            inside.remove(0, dollar + 1);
        const qsizetype comma = inside.indexOf(QLatin1Char(','));
        if (comma >= 0)
            inside.remove(comma, 1);
        return inside;
    }
    return f.dollarComma();
}

// An empty code ends the chain's list.
ItemLine endOfList(const LineContext& context)
{
    ItemLine end;
    end.kind = ItemLine::EndOfList;
    if (!context.updating())
        end.note = kListComplete;
    return end;
}

// Pass 1 of the full list: the item's row of price breaks.
ItemLine fullListBreaks(LineFields& f, const LineContext& context)
{
    const QString code = f.comma();
    if (code.isEmpty())
        return endOfList(context);
    f.skip();
    ItemLine line;
    line.kind = ItemLine::Breaks;
    line.code = itemCode(code);
    line.description = f.comma();
    NumberReader n;
    const ListPrice rrp = n.price(f.comma(), QStringLiteral("retail price"));
    const QString unit = unitPriceField(f);
    if (unit == kZeroPrice)
        return ItemLine::passOver();
    const ListPrice price1 = n.price(unit, QStringLiteral("unit price"));
    const int break1 = n.whole(f.comma(), QStringLiteral("first break quantity"));
    const ListPrice price2 = n.price(f.comma(), QStringLiteral("first break price"));
    const int break2 = n.whole(f.comma(), QStringLiteral("second break quantity"));
    const ListPrice price3 = n.price(f.comma(), QStringLiteral("second break price"));
    if (!n.ok())
        return ItemLine::failed(n.failure());
    line.breaks = BreakRow{line.code,
                           context.converted(rrp, true),
                           context.converted(price1, false),
                           break1,
                           context.converted(price2, false),
                           break2,
                           context.converted(price3, false)};
    return line;
}

// Pass 2 of the full list: the item, at the converted retail price.
ItemLine fullListItem(LineFields& f, const LineContext& context)
{
    const QString code = f.comma();
    if (code.isEmpty())
        return endOfList(context);
    f.skip();
    ItemLine item;
    item.code = itemCode(code);
    item.description = f.comma();
    NumberReader n;
    const ListPrice retail = n.price(f.comma(), QStringLiteral("retail price"));
    const QString unit = unitPriceField(f);
    if (!n.ok())
        return ItemLine::failed(n.failure());
    if (unit == kZeroPrice)
        return ItemLine::passOver();
    chainItem(item, context);
    item.row.desc = item.description;
    item.row.retail = context.converted(retail, true);
    item.row.buy = sys::Money();
    item.change.suppCode = item.row.suppCode;
    item.change.stockCode = item.row.stockCode;
    item.change.retail = item.row.retail;
    return item;
}

ItemLine pewterline(LineFields& f, const LineContext& context)
{
    const QString code = f.comma();
    if (code.isEmpty())
        return context.updating() ? ItemLine::passOver() : endOfList(context);
    f.skip();
    ItemLine item;
    item.code = itemCode(code);
    item.description = f.comma();
    // A line without its two "$" prices holds no item.
    if (f.count(QLatin1Char('$')) < 2)
        return ItemLine::passOver();
    NumberReader n;
    const ListPrice retail = context.gst(n.price(f.dollarComma(), QStringLiteral("retail price")));
    const ListPrice buy = context.gst(n.price(f.dollarComma(), QStringLiteral("buy price")));
    f.skip();
    const QString barcode = f.rest();
    if (!n.ok())
        return ItemLine::failed(n.failure());
    chainItem(item, context);
    item.row.desc = item.description;
    item.row.barcode = barcode;
    item.row.retail = retail;
    item.row.buy = buy;
    item.fill.suppCode = item.row.suppCode;
    item.fill.barcode = barcode;
    item.fill.stockCode = item.row.stockCode;
    item.change.retail = retail;
    item.change.buy = buy;
    return item;
}

} // namespace

ItemLine readChainLine(Source source, int pass, const QString& text, const LineContext& context)
{
    LineFields f(text);
    if (source == Source::Pewterline)
        return pewterline(f, context);
    return pass == 0 ? fullListBreaks(f, context) : fullListItem(f, context);
}

} // namespace pricelists
