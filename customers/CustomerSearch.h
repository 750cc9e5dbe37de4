// Search patterns of the lists. What is typed is a LIKE pattern, as the staff know it from every
// search box: "%" stands for any run of characters and "_" for any one character. Values are
// bound, so a wildcard can only widen what a list shows. The backslash is the escape character
// the queries declare (ESCAPE '\'), so that it means the same on both engines; a typed backslash
// is looked for as itself.
#pragma once

#include <QString>

namespace customers {

// "%" + text + "%", the text's backslashes doubled.
QString containsPattern(const QString& text);

} // namespace customers
