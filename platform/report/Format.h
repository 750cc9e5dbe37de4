// Display masks of report texts: number masks ("0.00", "#,0.00", "$#,###,###.00", a second
// section for negatives such as "#,0.00;(#,0.00)") and date patterns ("d mmm yyyy",
// "dd mmmm yyyy", "mmmm yyyy", "dd mm yyyy", "ddddd" for the short date format).
#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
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

// A field value's report text as formatValueInto() makes it: its letters written in place (a
// number, a date, a whole number: most of what a report formats, and short enough to need no
// memory of its own), or a string (a text value, shared; a null text; a formatted text longer
// than the room in place).
struct FormattedText {
    static constexpr int kRoom = 24;
    char16_t letters[kRoom];
    int length = -1;  // the letters in place; -1: the text is `text`
    QString text;

    bool inLetters() const { return length >= 0; }
    QStringView view() const { return length >= 0 ? QStringView(letters, length) : QStringView(text); }
    bool isNull() const { return length < 0 && text.isNull(); }
    QString toString() const
    {
        return length >= 0 ? QString(reinterpret_cast<const QChar*>(letters), length) : text;
    }
};

// The text formatValue() gives for these, made in `out` (emptied first): a report lays out many
// such texts and copies each into its page, so one made in place is never a string of its own.
// formatValue() is made by this routine, so the two never differ by a letter, nor in whether the
// text is null.
void formatValueInto(const QVariant& value, const QString& numberMask, const QString& datePattern, FormattedText& out);

} // namespace report
