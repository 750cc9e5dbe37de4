// The yes/no dialog of the tender screen.
#include "pos/ConfirmForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/Controls.h"

namespace pos {

// Asks a question with two touch buttons and leaves the answer in bOk, which each click sets
// before closing the dialog. The dialog's own result agrees with it after a click: accepted for
// the first button, rejected for the second.
TConfirmForm::TConfirmForm(QWidget* parent)
    : Form(parent, {}, ui::Placement::None)
{
    // CustomizeWindowHint drops the default title bar buttons, so the title shows without a close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    QFont f = Label1->font();
    f.setPointSize(12);
    f.setBold(true);
    Label1->setFont(f);
    SpeedButton1 = new ui::TouchButton(QStringLiteral("Yes"), this);
    SpeedButton2 = new ui::TouchButton(QStringLiteral("No"), this);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1, 1);
    layout->addLayout(buttons);
    resize(460, 200);
}

void TConfirmForm::FormActivate()
{
    // Clears an earlier "No" when the same dialog is shown again.
    bOk = true;
}

void TConfirmForm::SpeedButton1Click()
{
    bOk = true;
    accept();
}

void TConfirmForm::SpeedButton2Click()
{
    bOk = false;
    reject();
}

} // namespace pos
