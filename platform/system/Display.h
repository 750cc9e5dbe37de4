// How money and dates are shown on this workstation, in one place: the decimal point and the
// short date format come from the system locale. Forms, grids and report texts use these so that
// a box shows what its number box reads back and every screen writes a date the same way.
//
// Use: `sys::moneyText(total)` for an amount in a box or label ("1234.50"; no grouping, so the
// number boxes read it back); `sys::shortDateText(day)` for a date ("31/12/2024" style, always a
// four-digit year); `sys::shortDateFormat()` for a QDateEdit's display format.
#pragma once

#include <QDate>
#include <QString>

namespace sys {

class Money;

// The decimal point of the locale ('.' or ',').
QChar decimalPoint();
// `value` with `decimals` decimals and the locale's decimal point, no thousands separators.
QString numberText(double value, int decimals);
// An amount of money: two decimals.
QString moneyText(double amount);
// An amount in the locale's currency format: its currency symbol and thousands separators, two
// decimals ("$1,234.50", "1.234,50 €"). The prices that labels print in words of the region.
QString currencyText(const Money& amount);
// Reads a number typed with the locale's decimal point or '.'; `ok` false (and 0) when it is
// none, or not a finite number ("nan", "inf", "1e400").
double readNumber(const QString& text, bool* ok = nullptr);

// The locale's short date format as a Qt pattern with a four-digit year (a two-digit year would
// read back in the wrong century).
QString shortDateFormat();
QString shortDateText(const QDate& date);   // empty for a null date

} // namespace sys
