// Money, quantities and rates as exact decimals: every amount a posting, screen or report works
// with is a `Money` of whole cents; units and hours are a `Quantity` of thousandths; a rate or a
// discount is a `Percent` to four decimals. Arithmetic is done on whole numbers, and each product
// (price x quantity, a percentage, the GST inside an amount or added to it) is rounded once, to
// cents, halves away from zero on the decimal value. Doubles appear only at the database boundary
// (Money::fromDouble / toDouble) and in charts.
//
// Use:
//     const sys::Money unit = row.asMoney("SELLPRICE");
//     const sys::Money line = unit.times(qty, discount);        // 3 x 9.90 less 10 % = 26.73
//     const sys::Money gst = line.gstContent(settings.rate);     // the GST inside 115.00 at 15 % is 15.00
//     label->setText(line.text());                               // "26.73" (or "26,73")
//     if (const auto typed = sys::parseMoney(box->text())) ...   // "4,95" and "4.95" alike
#pragma once

#include <compare>
#include <optional>
#include <vector>

#include <QMetaType>
#include <QString>
#include <QtGlobal>

namespace sys {

class Money;

// Units or hours to three decimals (2.5 hours, 0.125 kg).
class Quantity {
public:
    constexpr Quantity() = default;
    static constexpr Quantity fromThousandths(qint64 thousandths) { return Quantity(thousandths); }
    static constexpr Quantity whole(qint64 units) { return Quantity(units * 1000); }
    // The decimal value of `value` to three decimals, halves away from zero; 0 when not finite.
    static Quantity fromDouble(double value);

    constexpr qint64 thousandths() const { return v_; }
    double toDouble() const { return double(v_) / 1000.0; }
    constexpr bool isZero() const { return v_ == 0; }
    constexpr bool isNegative() const { return v_ < 0; }
    constexpr bool isWhole() const { return v_ % 1000 == 0; }

    // "2.5", "3", "-0.125": no trailing zeros, the workstation's decimal point.
    QString text() const;
    // With exactly `decimals` decimals (0 to 3), rounded halves away from zero.
    QString text(int decimals) const;

    constexpr Quantity operator-() const { return Quantity(-v_); }
    constexpr Quantity operator+(Quantity o) const { return Quantity(v_ + o.v_); }
    constexpr Quantity operator-(Quantity o) const { return Quantity(v_ - o.v_); }
    Quantity& operator+=(Quantity o) { v_ += o.v_; return *this; }
    Quantity& operator-=(Quantity o) { v_ -= o.v_; return *this; }
    constexpr auto operator<=>(const Quantity&) const = default;

private:
    constexpr explicit Quantity(qint64 v) : v_(v) {}
    qint64 v_ = 0;
};

// A rate or a discount in percent, to four decimals (15 %, 12.5 %, 33.3333 %).
class Percent {
public:
    constexpr Percent() = default;
    static constexpr Percent fromTenThousandths(qint64 v) { return Percent(v); }
    static constexpr Percent whole(qint64 percent) { return Percent(percent * 10000); }
    // The decimal value of `value` to four decimals, halves away from zero; 0 when not finite.
    static Percent fromDouble(double value);

    constexpr qint64 tenThousandths() const { return v_; }
    double toDouble() const { return double(v_) / 10000.0; }
    constexpr bool isZero() const { return v_ == 0; }
    QString text() const;  // "15", "12.5": no trailing zeros

    constexpr Percent operator-() const { return Percent(-v_); }
    constexpr auto operator<=>(const Percent&) const = default;

private:
    constexpr explicit Percent(qint64 v) : v_(v) {}
    qint64 v_ = 0;
};

// An amount of money in whole cents.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents) { return Money(cents); }
    static constexpr Money whole(qint64 dollars) { return Money(dollars * 100); }
    // The decimal value of a stored or computed double (its shortest exact text: 1.005 is
    // "1.005", not 1.00499999...) rounded to cents, halves away from zero; 0 when not finite.
    static Money fromDouble(double value);

    constexpr qint64 cents() const { return c_; }
    // The nearest double to the amount: what a money column stores.
    double toDouble() const { return double(c_) / 100.0; }

    constexpr bool isZero() const { return c_ == 0; }
    constexpr bool isNegative() const { return c_ < 0; }
    constexpr bool isPositive() const { return c_ > 0; }
    constexpr Money abs() const { return Money(c_ < 0 ? -c_ : c_); }

    constexpr Money operator-() const { return Money(-c_); }
    constexpr Money operator+(Money o) const { return Money(c_ + o.c_); }
    constexpr Money operator-(Money o) const { return Money(c_ - o.c_); }
    constexpr Money operator*(qint64 n) const { return Money(c_ * n); }
    Money& operator+=(Money o) { c_ += o.c_; return *this; }
    Money& operator-=(Money o) { c_ -= o.c_; return *this; }
    constexpr auto operator<=>(const Money&) const = default;

    // This amount x `quantity`, less `discount` percent when given: one rounding.
    Money times(Quantity quantity, Percent discount = {}) const;
    // `rate` percent of this amount (a discount's amount, the GST added to a net amount).
    Money percent(Percent rate) const;
    // This amount less `discount` percent: one rounding (never amount - percent(discount)).
    Money discounted(Percent discount) const;
    // The GST inside this GST-inclusive amount: amount x rate / (100 + rate); 0 at rate 0.
    // A credit's GST is negative.
    Money gstContent(Percent rate) const;
    // The GST to add to this GST-exclusive amount: amount x rate / 100.
    Money addedTax(Percent rate) const { return percent(rate); }
    // This GST-exclusive amount with GST added (one rounding of the tax).
    Money withTax(Percent rate) const { return *this + addedTax(rate); }
    // This GST-inclusive amount without its GST.
    Money withoutTax(Percent rate) const { return *this - gstContent(rate); }
    // This amount shared by `quantity` (a unit price from a line total); 0 for a zero quantity.
    Money per(Quantity quantity) const;
    // This amount x numerator / denominator, rounded once; 0 for a zero denominator.
    Money scaled(qint64 numerator, qint64 denominator) const;
    // Splits this amount into parts in proportion to `weights` that add up to it exactly (the
    // cents left by rounding down go to the largest remainders, first come first). Weights of
    // all zero split it evenly.
    std::vector<Money> allocate(const std::vector<qint64>& weights) const;

    // "1234.50", "-0.05": two decimals, the workstation's decimal point, no grouping, never
    // "-0.00". The text of every screen box, label and grid cell; number boxes read it back.
    QString text() const;
    // The same digits with '.' whatever the workstation: files other programs read.
    QString plainText() const;

private:
    constexpr explicit Money(qint64 cents) : c_(cents) {}
    qint64 c_ = 0;
};

// Typed or imported text read without a binary step: an optional sign, digits, and one decimal
// separator (the workstation's, or '.'). Empty text (or blanks) is 0. Decimals beyond the
// type's own are rounded halves away from zero ("4.955" is 4.96). nullopt for anything else
// ("12,50" on a workstation with a decimal point, "1,500.00", "abc", "nan", "1e5") and for a
// value beyond the type's range.
std::optional<Money> parseMoney(const QString& text);
std::optional<Quantity> parseQuantity(const QString& text);
std::optional<Percent> parsePercent(const QString& text);

// The decimal value of `value` with `decimals` decimals (0 to 6), halves away from zero, the
// workstation's decimal point, no grouping, never "-0.00"; empty when not finite. Numbers that
// are not amounts (a stored quantity, a rate) shown with the digits Money would give.
QString fixedText(double value, int decimals);

// The sum of `amounts`.
Money sum(const std::vector<Money>& amounts);

} // namespace sys

Q_DECLARE_METATYPE(sys::Money)
Q_DECLARE_METATYPE(sys::Quantity)
Q_DECLARE_METATYPE(sys::Percent)

