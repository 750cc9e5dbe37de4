// Terminal amounts.
#include "pos/TerminalAmount.h"

namespace pos {

// Works from whole cents, so no point arises: -12.50 at width 8 becomes 00001250.
QString terminalCents(sys::Money amount, int width)
{
    if (width <= 0)
        return QString::number(amount.cents());
    return QString::number(amount.abs().cents()).rightJustified(width, QLatin1Char('0'));
}

} // namespace pos
