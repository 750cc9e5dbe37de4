// Money arithmetic every posting, screen and report shares, written once: the rounding to cents
// and the GST inside or on top of an amount. Shown with sys::moneyText (Display.h).
//
// Use: `sys::roundCents(total)` before an amount is compared, stored or shown as cents;
// `sys::gstContent(price, 15)` for the GST inside a GST-inclusive price (15.00 of 115.00);
// `sys::addedTax(net, 15)` for the GST to add to a GST-exclusive amount (15.00 on 100.00).
#pragma once

namespace sys {

// `amount` rounded to cents, halves away from zero; never -0.00.
double roundCents(double amount);
// The GST inside a GST-inclusive amount: amount / (100 / rate + 1); 0 for rate 0. Keeps the
// amount's sign, so a credit's GST is negative.
double gstContent(double amount, double ratePercent);
// The GST to add to a GST-exclusive amount: amount x rate / 100.
double addedTax(double amount, double ratePercent);

} // namespace sys
