// Rounding to cents and the GST of an amount.
#include "platform/system/Money.h"

#include <cmath>

namespace sys {

double roundCents(double amount)
{
    const double cents = std::round(amount * 100.0);
    return cents == 0 ? 0.0 : cents / 100.0;  // never "-0.00"
}

double gstContent(double amount, double ratePercent)
{
    if (ratePercent == 0)
        return 0;
    return amount / (100.0 / ratePercent + 1.0);
}

double addedTax(double amount, double ratePercent)
{
    return amount * ratePercent / 100.0;
}

} // namespace sys
