// The label printers a workshop may have, in three families, and the label stocks each takes:
// the size captions the choosers offer and the family each belongs to. A label layout prints on
// one stock (LabelLayout.h).
#pragma once

#include <QString>
#include <QStringList>

namespace labels {

// In the order every chooser lists them.
enum class Family { BrotherQL = 0, ZebraLP = 1, Dymo400 = 2 };

// "Brother QL-series", "Zebra LP-series", "Dymo - 400 series".
QStringList familyCaptions();

enum class Stock {
    QL2930,  // Brother DK-22210, 29 mm x 30.5 mm
    QL6230,  // Brother DK-22205, 62 mm x 30.5 mm
    PB2840,  // Zebra L11384, 40 mm x 28 mm
    PB6136,  // Zebra L10005, 61 mm x 36 mm
    Dy3257,  // Dymo # 11354, 32 mm x 57 mm
    Dy3689,  // Dymo # 99012, 36 mm x 89 mm
    Dy1950,  // Dymo # 11355, 19 mm x 51 mm
    QL9029,  // Brother continuous address labels, 90 mm x 29 mm
    Dy8936,  // Dymo address labels, 89 mm x 36 mm
};

Family familyOf(Stock stock);
// The stock's entry in its family's size group ("29mm * 30.5mm (DK-22210)").
QString sizeCaption(Stock stock);

} // namespace labels
