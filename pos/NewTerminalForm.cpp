// Adding an IP terminal.
#include "pos/NewTerminalForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "pos/IpTerminals.h"

namespace pos {

// Takes a name and an address and has them stored as a new terminal through the connection the
// opener passed in. That connection is held by reference, so it must outlive the form. The name is
// checked early, when its box is left, and once more by addTerminal on Accept, whose result
// decides whether the form closes or stays open.
TNewTerminalForm::TNewTerminalForm(db::Connection& connection, int coyCode, QWidget* parent)
    : Form(parent, QStringLiteral("NewTerminalForm"))
    , connection_(connection)
    , coyCode_(coyCode)
{
    setWindowTitle(QStringLiteral("Set new terminal configuration"));
    // These hints leave a title bar without a close button, so the form is left through Accept,
    // Cancel or the Escape key.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    edName = new QLineEdit(this);
    ui::fitToColumn(edName, QStringLiteral("QJIPTERM"), QStringLiteral("TERMID"));
    edAddress = new QLineEdit(this);
    ui::fitToColumn(edAddress, QStringLiteral("QJIPTERM"), QStringLiteral("TERMIPADDR"));
    AcceptBtn = new QPushButton(QStringLiteral("Accept"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    // editingFinished comes when the box loses the focus and also when Enter is pressed in it.
    connect(edName, &QLineEdit::editingFinished, this, [this] { edNameExit(); });
    connect(AcceptBtn, &QPushButton::clicked, this, [this] { AcceptBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    setEscapeButton(CancelBtn);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Terminal name/location: "), this), 0, 0);
    grid->addWidget(edName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("IP address (from terminal) :"), this), 1, 0);
    grid->addWidget(edAddress, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AcceptBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 2, 0, 1, 2);
    resize(460, 130);
}

void TNewTerminalForm::edNameExit()
{
    // An empty name may be left, so the user can fill in the address first; addTerminal refuses it
    // on Accept.
    if (edName->text().isEmpty())
        return;
    bool unique = true;
    try {
        unique = IsTerminalNameUnique(connection_, edName->text());
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    if (!unique) {
        ui::refuse(TerminalNameInUseText);
        edName->setFocus();
    }
}

void TNewTerminalForm::AcceptBtnClick()
{
    AddTerminalResult result = AddTerminalResult::BoxesEmpty;
    try {
        result = addTerminal(connection_, coyCode_, edName->text(), edAddress->text());
    } catch (const db::Error&) {
        result = AddTerminalResult::BoxesEmpty;  // the row is not kept: said as the failed post says it
    }
    // Only Added closes the form. The other results keep the typed text, and a name in use also
    // puts the cursor back in its box.
    switch (result) {
    case AddTerminalResult::Added:
        accept();
        break;
    case AddTerminalResult::NameInUse:
        ui::refuse(TerminalNameInUseText);
        edName->setFocus();
        break;
    case AddTerminalResult::BoxesEmpty:
        ui::refuse(TerminalBoxesEmptyText);
        break;
    }
}

} // namespace pos
