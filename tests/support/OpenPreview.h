// The preview window a test's report dialog opened, found as the dialogs find it: by caption.
#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

#include "platform/report/Preview.h"

namespace testing_support {

// The visible preview captioned `caption`, after the events of its opening; nullptr when none.
inline report::PreviewWindow* openPreview(const QString& caption)
{
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = dynamic_cast<report::PreviewWindow*>(w); p && p->isVisible() && p->windowTitle() == caption)
            return p;
    return nullptr;
}

} // namespace testing_support
