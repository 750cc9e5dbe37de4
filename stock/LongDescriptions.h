// Long descriptions of stock items: up to ten lines beside an item's one-line description, kept
// for every item in "LongDesc.ini" in the data folder, one section per item named by its stock
// code. The shelf labels read the same file through these routines.
#pragma once

#include <QString>
#include <QStringList>

namespace stock {

inline const QString kLongDescFile = QStringLiteral("LongDesc.ini");
inline const QString kTenLinesOnly = QStringLiteral("Maximum of ten lines only");
constexpr int kLongDescLines = 10;

// The section that holds company `coyCode`'s text of item `matCode`. An item's section is named
// by its code and records the company and code that saved it (`Coy`, `StockCode`); when another
// item's text already holds that name, the company's own text lives in section code + "-" +
// company (then code + "-" + company + "-2", "-3" ...): a section that holds another item's text
// is never written, so no company's text overwrites another item's, whatever the codes. Older
// sections without `Coy` belong to whichever company reads them under the plain code.
QString longDescSection(const QString& dataFolder, int coyCode, const QString& matCode);

// The lines of the item's text as stored (empty lines left out); the older single-line `Desc`
// when the section has no line count. Empty when the file or section is missing.
QStringList readLongDescription(const QString& dataFolder, int coyCode, const QString& matCode);

// Stores `lines` (all lines typed) as the item's text: the number of lines, the first ten
// (later ones are dropped), the older `Desc` removed, and the line keys of an earlier, longer
// text removed so that nothing of it shows again. Nothing is written when the first line is
// empty; returns whether it wrote. Throws std::runtime_error when the file cannot be written or
// no data folder is given (nothing is ever written in the program's working folder).
bool writeLongDescription(const QString& dataFolder, int coyCode, const QString& matCode, const QStringList& lines);

// "Clear": removes the older single-line `Desc` of the item's section.
void clearOldLongDescription(const QString& dataFolder, int coyCode, const QString& matCode);

} // namespace stock
