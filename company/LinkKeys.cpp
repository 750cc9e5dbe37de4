// The link key of a company's codes.
#include "company/LinkKeys.h"

namespace company {

QString linkKey(const QString& code, int coyCode)
{
    return code.trimmed() + QLatin1Char('-') + QString::number(coyCode);
}

} // namespace company
