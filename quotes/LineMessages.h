// Messages that the quick quote's line editor and the estimate's material line editor both give.
#pragma once

#include <QString>

namespace quotes {

// A stock item that is no longer sold was picked for a line.
inline const QString kItemDiscontinued = QStringLiteral("This item has been discontinued!");

} // namespace quotes
