// Cutting one line of a price list or stock file into its fields, left to right, by the steps
// every layout is written in (comma field, rest, skipped, quoted, soft-quoted, fixed width, "$"
// then comma, and the standard CSV field of the own inventory file), and reading the numbers of
// those fields. Files write their numbers with a '.' whatever the workstation's separator.
//
// Use:
//     pricelists::LineFields f(line);
//     const QString code = f.comma();
//     const QString desc = f.softQuoted();
//     const auto retail = pricelists::readPrice(f.rest());   // nullopt: the line fails
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "platform/system/Money.h"

namespace pricelists {

class LineFields {
public:
    explicit LineFields(const QString& line) : line_(line) {}

    // The text before the next comma, removed with that comma; with no comma left, all that is
    // left (so a line short of its last fields gives them empty, each value in its own column).
    QString comma();
    // All that is left of the line.
    QString rest();
    // Passes over `fields` comma fields.
    void skip(int fields = 1);
    // The text between the next two double quotes; the text up to the closing quote goes, and
    // then the text up to and including the next comma. Without both quotes the field is empty.
    QString quoted();
    // A quoted field when the rest of the line holds a double quote anywhere, else a comma field.
    QString softQuoted();
    // The first `width` characters (fewer when the line is shorter), removed.
    QString fixed(int width);
    // Removes the text up to and including the next "$", then reads a comma field.
    QString dollarComma();
    // One field as standard CSV writes it: quoted when it starts with a double quote (a doubled
    // quote inside stands for one, commas inside belong to the field), else up to the next
    // comma; the separating comma is removed. The last field is everything left.
    QString csv();

    bool atEnd() const { return pos_ >= line_.size(); }
    bool contains(QChar c) const { return remaining().contains(c); }
    int count(QChar c) const { return int(remaining().count(c)); }
    // Removes the text up to and including the next `c` (nothing when there is none).
    void dropThrough(QChar c);
    // The text before the next `c` (empty when there is none), removed with `c`.
    QString takeBefore(QChar c);
    QStringView remaining() const { return QStringView(line_).mid(pos_); }

private:
    qsizetype find(QChar c) const { return line_.indexOf(c, pos_); }

    QString line_;
    qsizetype pos_ = 0;  // where the rest of the line starts
};

// A price as a list or stock file writes it, held exactly (every decimal the file gives), and
// what GST and a currency multiplier make of it, still exact. It is rounded to the cent once,
// where a money column is written; a column the lists keep unrounded (the buy price) takes the
// value as computed.
class ListPrice {
public:
    ListPrice() = default;
    // A price in whole cents (a price the layout sets rather than reads).
    ListPrice(sys::Money amount);  // NOLINT(google-explicit-constructor)
    // `units` x 10^-`decimals`.
    static ListPrice decimal(qint64 units, int decimals);

    // This price x numerator / denominator, exactly; 0 for a zero denominator.
    ListPrice times(qint64 numerator, qint64 denominator) const;
    bool isZero() const { return num_ == 0; }
    // To the cent, halves away from zero: what a money column stores.
    sys::Money money() const;
    // The nearest double: what a column kept unrounded stores.
    double toDouble() const;
    bool operator==(const ListPrice& other) const { return num_ * other.den_ == other.num_ * den_; }

private:
    friend std::optional<ListPrice> readPrice(const QString& field);
    ListPrice(__int128 num, __int128 den);
    __int128 num_ = 0;
    __int128 den_ = 1;  // always above 0
};

// A price or an amount: empty is 0; blanks around the number are allowed; otherwise only an
// optional sign, digits and one '.' (a field of blanks only, a "$", a thousands comma or a
// decimal comma is no number). Read exactly, every decimal kept.
std::optional<ListPrice> readPrice(const QString& field);
// A quantity by the same rules, to three decimals.
std::optional<sys::Quantity> readQuantity(const QString& field);
// A whole number (a break quantity): empty is 0; blanks only before an optional sign and the
// digits; a decimal point or a blank after the digits is no whole number.
std::optional<int> readWhole(const QString& field);

// The letters a to z in capitals; nothing else changes (no trimming).
QString capitals(const QString& text);

} // namespace pricelists
