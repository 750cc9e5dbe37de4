// Search patterns of the customer lists. A typed "%" or "_" is looked for as itself, so what the
// user types can only narrow a search, never turn into a wildcard; the queries that use these
// patterns declare the escape character with ESCAPE '\'.
#pragma once

#include <QString>

namespace customers {

// "%" + text + "%" with the wildcards and the escape character of `text` escaped.
QString containsPattern(const QString& text);

} // namespace customers
