// Label printer families and label stocks.
#include "labels/LabelStocks.h"

namespace labels {

// Turns the label stocks into what the choosers show: the family captions, the family of a stock
// and the text of its size entry. The positions in the caption list match the numeric values of
// Family, 0 to 2, so the two must be changed together.
QStringList familyCaptions()
{
    return {QStringLiteral("Brother QL-series"), QStringLiteral("Zebra LP-series"), QStringLiteral("Dymo - 400 series")};
}

// The Dymo stocks leave the switch by break and share the final return.
Family familyOf(Stock stock)
{
    switch (stock) {
    case Stock::QL2930:
    case Stock::QL6230:
    case Stock::QL9029:
        return Family::BrotherQL;
    case Stock::PB2840:
    case Stock::PB6136:
        return Family::ZebraLP;
    case Stock::Dy3257:
    case Stock::Dy3689:
    case Stock::Dy1950:
    case Stock::Dy8936:
        break;
    }
    // A value outside the enumerators ends here too.
    return Family::Dymo400;
}

// Dy1950 has its caption in the final return.
QString sizeCaption(Stock stock)
{
    switch (stock) {
    case Stock::QL2930:
        return QStringLiteral("29mm * 30.5mm (DK-22210)");
    case Stock::QL6230:
        return QStringLiteral("62mm * 30.5mm (DK-22205)");
    case Stock::PB2840:
        return QStringLiteral("40mm * 28mm (L11384)");
    case Stock::PB6136:
        return QStringLiteral("61mm * 36mm (L10005)");
    case Stock::Dy3257:
        return QStringLiteral("# 11354 (32 * 57mm)");
    case Stock::Dy3689:
        return QStringLiteral("# 99012 (36 * 89mm)");
    case Stock::QL9029:
        return QStringLiteral("Brother QL-series (90mm * 29mm)");
    case Stock::Dy8936:
        return QStringLiteral("Dymo - 400 series  (89mm * 36mm)");
    case Stock::Dy1950:
        break;
    }
    return QStringLiteral("# 11355 (19 * 51mm)");
}

} // namespace labels
