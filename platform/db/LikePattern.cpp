// Search patterns of the search boxes.
#include "platform/db/LikePattern.h"

namespace db {

// Wraps typed text in percent signs in one pass, escaping as it copies; empty text gives "%%",
// which matches every non-null value.
QString containsPattern(const QString& text, Wildcards wildcards)
{
    QString pattern;
    pattern.reserve(text.size() + 4);
    pattern += QLatin1Char('%');
    for (const QChar c : text) {
        // Backslash is escaped in both modes: left bare, a trailing one would turn the closing "%"
        // into a literal. Literal "5%" becomes "%5\%%".
        if (c == QLatin1Char('\\') || (wildcards == Wildcards::Literal && (c == QLatin1Char('%') || c == QLatin1Char('_'))))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    pattern += QLatin1Char('%');
    return pattern;
}

} // namespace db
