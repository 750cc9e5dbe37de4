// Display masks of report texts: number masks ("0.00", "#,0.00", "$#,###,###.00", a second
// section for negatives such as "#,0.00;(#,0.00)") and date patterns ("d mmm yyyy",
// "dd mmmm yyyy", "mmmm yyyy", "dd mm yyyy", "ddddd" for the short date format).
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace report {

// Formats `value` with a number mask. Sections are separated by ';': positive;negative;zero.
// In a section '0' is a digit that always prints, '#' a digit that prints when significant,
// '.' the decimal point, ',' anywhere before the point turns on thousands grouping, text in
// quotes and any other character print as they stand. Without a negative section a negative
// value prints with a leading '-'. Rounds half away from zero on the decimal value shown.
QString formatNumber(double value, const QString& mask);

// Formats `date` with a date pattern: d, dd, ddd, dddd (day), m, mm, mmm, mmmm (month),
// yy, yyyy (year), ddddd (the short date format), quoted text as it stands. A null date
// gives an empty text. Month and day names are English.
QString formatDate(const QDate& date, const QString& pattern);

// The short date format of this workstation as a date pattern ("dd/mm/yyyy" style).
QString shortDatePattern();

// `date` in this workstation's short date format.
QString shortDate(const QDate& date);

// A field value as report text: a date field (QDate, or ISO text with a date pattern) by
// `datePattern`, a number by `numberMask`, everything else as its plain text.
QString formatValue(const QVariant& value, const QString& numberMask = {}, const QString& datePattern = {});

} // namespace report
