// Search patterns of the lists.
#include "customers/CustomerSearch.h"

namespace customers {

QString containsPattern(const QString& text)
{
    QString pattern = text;
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('%') + pattern + QLatin1Char('%');
}

} // namespace customers
