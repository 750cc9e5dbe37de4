// The book trade's lists: the educational distributor and four publishers. Books are keyed by
// their ISBN, which is both the item code and the bar code.
#include "pricelists/SourceLayouts.h"

#include "pricelists/LineFields.h"

namespace pricelists {

namespace {

// Turns one text line of a book supplier's list into an ItemLine. readBookLine picks the reader
// for the source, and that reader takes the fields strictly from left to right, so the order of
// its calls is the column layout. Each reader starts from bookItem for the shared values and then
// adds its own columns. Number errors gather in one NumberReader and are judged once, after the
// reader has finished.
const QString kPrice = QStringLiteral("price");

// What every book row holds besides its layout's columns.
ItemLine bookItem(const QString& readCode, const LineContext& context)
{
    ItemLine item;
    item.code = itemCode(readCode, true);
    // Looked up with the cleaned code, not the text as read; the code also serves as the bar code.
    item.lookupStockCode = context.stockCode(item.code);
    item.row.stockCode = item.lookupStockCode;
    item.row.barcode = item.code;
    item.row.suppCode = context.options.supplierCode;
    item.row.units = QStringLiteral("EA");
    // Starting values for columns that most of these lists lack; regionalPublisher replaces the
    // buy price.
    item.row.buy = sys::Money();
    item.row.trade = sys::Money();
    item.row.onHand = sys::Quantity();
    item.row.onOrder = sys::Quantity();
    return item;
}

ItemLine distributor(LineFields& f, const LineContext& context, NumberReader& n)
{
    ItemLine item = bookItem(f.comma(), context);
    item.row.desc = f.softQuoted();
    f.skip(2);
    // The match is exact: "In Stock" gives 1, while any other text, "in stock" included, gives 0.
    // The one result sets both openStock and active.
    const int inStock = f.comma() == QLatin1String("In Stock") ? 1 : 0;
    item.row.openStock = inStock;
    item.row.active = inStock;
    item.row.retail = context.gst(n.requiredPrice(f.comma(), kPrice));
    item.change.retail = item.row.retail;
    return item;
}

ItemLine generalPublisher(LineFields& f, const LineContext& context, NumberReader& n)
{
    ItemLine item = bookItem(f.fixed(20), context);
    item.row.desc = f.fixed(40);
    item.row.author = f.fixed(40);
    item.row.srchName = f.fixed(20);
    // Read only to move past an unused column; without it the status would come from the wrong
    // place.
    f.fixed(40);
    const QString status = f.fixed(7).trimmed();
    // These four letters make the book inactive (0); any other status, a blank one included,
    // leaves it active (1).
    item.row.active = QStringList{QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("V"), QStringLiteral("Y")}
                              .contains(status)
                          ? 0
                          : 1;
    // The price is whatever follows the fixed columns: 20 + 40 + 40 + 20 + 40 + 7 = 167
    // characters.
    item.row.retail = context.gst(n.requiredPrice(f.rest(), kPrice));
    item.row.publisher = kGeneralPublisherName;
    item.change.retail = item.row.retail;
    return item;
}

ItemLine secondPublisher(LineFields& f, const LineContext& context, NumberReader& n)
{
    ItemLine item = bookItem(f.comma(), context);
    item.row.author = f.quoted();
    const QString title = f.quoted();
    item.row.publisher = f.quoted();
    f.skip(4);
    // The description comes from two columns that lie apart, so the title is held until the second
    // is read: "Atlas" and "Volume 2" give "Atlas Volume 2".
    item.row.desc = title + QLatin1Char(' ') + f.quoted();
    const QString price = f.comma();
    // The only layout here that reads its price differently when updating; otherwise the price is
    // required, as in the others.
    item.row.retail = context.gst(context.updating() ? n.price(price, kPrice) : n.requiredPrice(price, kPrice));
    item.row.openStock = 1;
    item.change.retail = item.row.retail;
    return item;
}

ItemLine thirdPublisher(LineFields& f, const LineContext& context, NumberReader& n)
{
    ItemLine item = bookItem(f.comma(), context);
    item.row.desc = f.softQuoted();
    item.row.retail = context.gst(n.requiredPrice(f.rest(), kPrice));
    item.row.openStock = 1;
    item.change.retail = item.row.retail;
    return item;
}

ItemLine regionalPublisher(LineFields& f, const LineContext& context, NumberReader& n)
{
    f.skip();
    const QString code = f.comma();
    // Checked before bookItem, so a row without a code causes no stock lookup and its prices are
    // never read.
    if (code.trimmed().isEmpty())
        return ItemLine::passOver();
    ItemLine item = bookItem(code, context);
    item.row.desc = f.softQuoted();
    item.row.author = f.softQuoted();
    item.row.publisher = f.comma();
    item.row.buy = context.gst(n.requiredPrice(f.comma(), QStringLiteral("buy price")));
    item.row.retail = context.gst(n.requiredPrice(f.comma(), QStringLiteral("retail price")));
    item.row.openStock = 1;
    item.change.retail = item.row.retail;
    // The only layout here with a buy price, hence the only one that also puts it in change.
    item.change.buy = item.row.buy;
    return item;
}

} // namespace

ItemLine readBookLine(Source source, const QString& text, const LineContext& context)
{
    LineFields f(text);
    NumberReader n;
    ItemLine item;
    switch (source) {
    case Source::Edl:
        item = distributor(f, context, n);
        break;
    case Source::GeneralPublisher:
        item = generalPublisher(f, context, n);
        break;
    case Source::SecondPublisher:
        item = secondPublisher(f, context, n);
        break;
    case Source::ThirdPublisher:
        item = thirdPublisher(f, context, n);
        break;
    case Source::RegionalPublisher:
        item = regionalPublisher(f, context, n);
        break;
    default:
        return ItemLine::failed(QStringLiteral("not a book list"));
    }
    // A passed-over row is returned as it is; only a real item is turned into a failure by an
    // unreadable number.
    if (item.kind == ItemLine::Item && !n.ok())
        return ItemLine::failed(n.failure());
    return item;
}

} // namespace pricelists
