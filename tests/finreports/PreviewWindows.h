// What the report dialogs' tests do with windows: find an open preview by its caption and move
// the focus to a window, as a click on it does.
#pragma once

#include <QApplication>
#include <QWidget>

#include "platform/report/Preview.h"

namespace finreports_tests {

inline report::PreviewWindow* openPreview(const QString& caption)
{
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = dynamic_cast<report::PreviewWindow*>(w); p && p->isVisible() && p->windowTitle() == caption)
            return p;
    return nullptr;
}

inline void focus(QWidget* window)
{
    window->activateWindow();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace finreports_tests
