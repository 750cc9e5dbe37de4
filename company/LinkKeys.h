// The link key that ties a company's rows together: a code, a hyphen and the company number.
// Customers (CLIENTCOY), staff (EMPCOY), plant (PLTCOY) and the rows that belong to them carry it.
#pragma once

#include <QString>

namespace company {

// "CODE-1": the code trimmed, "-", the company number in decimal without leading zeros
// (customer SMITH of company 1: SMITH-1).
QString linkKey(const QString& code, int coyCode);

} // namespace company
