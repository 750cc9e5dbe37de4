// The frame both control panels share: the company's name and description at the top, and the
// help hint with the two status panels at the foot.
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace shell {

struct PanelFrame {
    QLineEdit* name = nullptr;
    QLineEdit* description = nullptr;
    QLabel* status1 = nullptr;  // 150 wide
    QLabel* status2 = nullptr;  // 200 wide: today's date
};

// The name group titled `title` (read-only boxes, the name large and bold) added to `layout`.
void addCompanyNameGroup(QWidget* panel, QVBoxLayout* layout, const QString& title, PanelFrame& frame);
// "F1 - Help" in bold red and the status panels added to `layout`.
void addStatusLine(QWidget* panel, QVBoxLayout* layout, PanelFrame& frame);

} // namespace shell
