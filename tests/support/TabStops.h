// The places Tab stops at on a shown window, in the order Tab visits them.
#pragma once

#include <QList>
#include <QWidget>

namespace testing_support {

// The visible, enabled widgets that take Tab, from `from` once round its window's focus chain.
inline QList<QWidget*> tabStops(QWidget* from)
{
    QList<QWidget*> stops;
    QWidget* w = from;
    do {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->focusProxy() == nullptr)
            stops << w;
        w = w->nextInFocusChain();
    } while (w && w != from);
    return stops;
}

} // namespace testing_support
