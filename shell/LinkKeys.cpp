// The link key of a company's codes.
#include "shell/LinkKeys.h"

namespace shell {

QString linkKey(const QString& code, int coyCode)
{
    return code.trimmed() + QLatin1Char('-') + QString::number(coyCode);
}

} // namespace shell
