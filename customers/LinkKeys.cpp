// The link key of a company's codes.
#include "customers/LinkKeys.h"

namespace customers {

QString linkKey(const QString& code, int coyCode)
{
    return code.trimmed() + QLatin1Char('-') + QString::number(coyCode);
}

} // namespace customers
