// The frame of the control panels.
#include "shell/PanelLayout.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace shell {

// Builds the top and bottom of a panel and hands the widgets to be filled later back through
// `frame`. The two functions set different members of it, the boxes here and the status labels in
// the other. Qt parents own the widgets, so the frame's pointers last no longer than the panel.
void addCompanyNameGroup(QWidget* panel, QVBoxLayout* layout, const QString& title, PanelFrame& frame)
{
    auto* nameGroup = new QGroupBox(title, panel);
    auto* nameLayout = new QVBoxLayout(nameGroup);
    frame.name = new QLineEdit(nameGroup);
    frame.description = new QLineEdit(nameGroup);
    for (QLineEdit* box : {frame.name, frame.description}) {
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignCenter);
        // Read-only boxes would still take the focus, so this keeps them out of the Tab order.
        box->setFocusPolicy(Qt::NoFocus);
        nameLayout->addWidget(box);
    }
    // The font is changed in a copy and set again, because a widget hands out its font as const.
    QFont nameFont = frame.name->font();
    nameFont.setPointSize(14);
    nameFont.setBold(true);
    frame.name->setFont(nameFont);
    layout->addWidget(nameGroup);
}

void addStatusLine(QWidget* panel, QVBoxLayout* layout, PanelFrame& frame)
{
    auto* bottom = new QHBoxLayout;
    auto* help = new QLabel(QStringLiteral("F1 - Help"), panel);
    QPalette helpPalette = help->palette();
    helpPalette.setColor(QPalette::WindowText, Qt::red);
    help->setPalette(helpPalette);
    QFont helpFont = help->font();
    helpFont.setBold(true);
    help->setFont(helpFont);
    bottom->addWidget(help);
    // The stretch takes the spare width, keeping the help hint left and the fixed-width status
    // labels right.
    bottom->addStretch(1);
    frame.status1 = new QLabel(panel);
    frame.status2 = new QLabel(panel);
    frame.status1->setFixedWidth(150);
    frame.status2->setFixedWidth(200);
    for (QLabel* status : {frame.status1, frame.status2}) {
        status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bottom->addWidget(status);
    }
    layout->addLayout(bottom);
}

} // namespace shell
