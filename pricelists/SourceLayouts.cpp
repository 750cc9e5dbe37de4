// The dispatch of a line to its source's layout, and the reading of a line's numbers.
#include "pricelists/SourceLayouts.h"

#include "pricelists/LineFields.h"

namespace pricelists {

// Sends each data line to the reader of its source's family and turns number fields into values. A
// reader cuts its fields, passes them through one NumberReader and checks ok() once at the end, so
// the message names the first bad field of the line. That failure is never cleared, so each line
// needs a fresh NumberReader.
void NumberReader::fail(const QString& what, const QString& field)
{
    if (failure_.isEmpty())
        failure_ = QStringLiteral("the %1 \"%2\" is not a number").arg(what, field);
}

ListPrice NumberReader::price(const QString& field, const QString& what)
{
    const auto value = readPrice(field);
    if (!value)
        fail(what, field);
    // A bad field yields a default price, so the caller can go on reading; the value counts only
    // if ok() holds.
    return value.value_or(ListPrice());
}

ListPrice NumberReader::requiredPrice(const QString& field, const QString& what)
{
    // Only a truly empty field is "missing"; anything else is judged by price().
    if (field.isEmpty()) {
        if (failure_.isEmpty())
            failure_ = QStringLiteral("the %1 is missing").arg(what);
        return ListPrice();
    }
    return price(field, what);
}

sys::Quantity NumberReader::quantity(const QString& field, const QString& what)
{
    const auto value = readQuantity(field);
    if (!value)
        fail(what, field);
    return value.value_or(sys::Quantity());
}

int NumberReader::whole(const QString& field, const QString& what)
{
    const auto value = readWhole(field);
    // Worded apart from fail(), but it keeps the first failure in the same way.
    if (!value && failure_.isEmpty())
        failure_ = QStringLiteral("the %1 \"%2\" is not a whole number").arg(what, field);
    return value.value_or(0);
}

ItemLine readLine(Source source, int pass, const QString& text, const LineContext& context)
{
    switch (source) {
    case Source::ChainFull:
    case Source::Pewterline:
        return readChainLine(source, pass, text, context);
    case Source::OwnInventory:
    case Source::Myob:
    case Source::Cashbook:
    case Source::QuickBooks:
        return readStockFileLine(source, text, context);
    case Source::KlbGold:
        return ItemLine::failed(QStringLiteral("there is no reader for this source"));
    default:
        break;
    }
    // Whatever is neither named above nor a book source falls through to the supplier reader, so a
    // new source needs its place here.
    if (isBookSource(source))
        return readBookLine(source, text, context);
    return readSupplierLine(source, text, context);
}

QString headerRefusal(Source source, const QStringList& headerLines, const LineContext& context)
{
    if (source == Source::OwnInventory)
        return ownInventoryHeaderRefusal(headerLines, context);
    return QString();
}

QString failureText(Source source, Mode mode, const ItemLine& line)
{
    // This message is built from the code and description, so the QuickBooks reader must set both
    // on a failed line.
    if (source == Source::QuickBooks) {
        const QString lead = mode == Mode::Load ? QStringLiteral("Could not import item number:  ")
                                                : QStringLiteral("Could not import/update item number:  ");
        return lead + line.code + QLatin1Char(' ') + line.description;
    }
    return line.failure;
}

} // namespace pricelists
