// The message box the program shows for ui::Dialogs: the kind's icon, the text, the buttons and
// the program's title as its caption.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/Dialogs.h"

class QMessageBox;
class QWidget;

namespace ui {

// A box as wide as its caption needs, so that the title bar shows the program's whole name
// however short the message ("Not a valid part of a number."). An empty caption is the
// program's title.
std::unique_ptr<QMessageBox> messageBox(MessageKind kind, const QString& text, Buttons buttons, const QString& caption,
                                        QWidget* parent);

} // namespace ui
