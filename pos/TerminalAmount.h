// Amounts as the terminals are sent them: whole cents as a digit string without a point.
#pragma once

#include <QString>

#include "platform/system/Money.h"

namespace pos {

// The cents of `amount` as digits, "-" first for a negative amount (12.50 is "1250", -12.50
// "-1250"); with a `width`, the digits of the amount made positive, padded on the left with "0"
// to that width. Nothing fits a width it overflows: the text is then longer than the width.
QString terminalCents(sys::Money amount, int width = 0);

} // namespace pos
