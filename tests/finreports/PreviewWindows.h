// What the report dialogs' tests do with windows: find an open preview by its caption and move
// the focus to a window, as a click on it does.
#pragma once

#include <QApplication>
#include <QWidget>

#include "support/OpenPreview.h"

namespace finreports_tests {

using testing_support::openPreview;

inline void focus(QWidget* window)
{
    window->activateWindow();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace finreports_tests
