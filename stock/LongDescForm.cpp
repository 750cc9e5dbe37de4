// The long description editor.
#include "stock/LongDescForm.h"

#include <stdexcept>

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "stock/LongDescriptions.h"

namespace stock {

// Edits one item's stored text in a plain text box. The opener must fill context before the form
// is shown, because the data folder, company and item code all come from it. Activation joins the
// stored lines for editing, and accepting splits the text into lines again for the storage
// routines. Those report failure by throwing, which the buttons turn into a message while the form
// stays open.
TLongDescForm::TLongDescForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("LongDescForm"))
{
    setWindowTitle(QStringLiteral("Long description for : "));
    Memo = new QPlainTextEdit;
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without wrapping, each row on screen is one stored line, so the user can count lines against
    // the limit.
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    AcceptBtn = new QPushButton(QStringLiteral("Accept"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    ClearBtn = new QPushButton(QStringLiteral("Clear"));
    connect(Memo, &QPlainTextEdit::textChanged, this, [this] { MemoChange(); });
    connect(AcceptBtn, &QPushButton::clicked, this, [this] { AcceptBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {AcceptBtn, ClearBtn, CancelBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo, 1);
    layout->addLayout(buttons);
    resize(560, 320);
}

QString TLongDescForm::dataFolder() const
{
    // Without a connection the folder is empty: reading then gives no lines, and an attempt to
    // store text throws.
    return context.connection ? context.connection->path() : QString();
}

void TLongDescForm::FormActivate()
{
    setBackgroundColour(ui::WheatColour);
    // Once: activation repeats when a message box closes, and would throw the typing away.
    if (opened_)
        return;
    opened_ = true;
    const QStringList lines = readLongDescription(dataFolder(), context.coyCode, context.matCode);
    // Holds back textChanged while the stored text is put in, so that loading does not run
    // MemoChange.
    const QSignalBlocker quiet(Memo);
    Memo->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList TLongDescForm::typedLines() const
{
    const QString text = Memo->toPlainText();
    // Splitting an empty text would give one empty line, hence the separate case. A closing line
    // break counts: "a" followed by a break gives two lines, "a" and an empty one.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TLongDescForm::MemoChange()
{
    // Only a warning: the extra text stays in the box. With ten lines typed, pressing Enter makes
    // eleven and brings the message; on saving, lines after the tenth are dropped.
    if (typedLines().size() > kLongDescLines) {
        ui::beep();
        ui::refuse(kTenLinesOnly);
    }
}

void TLongDescForm::AcceptBtnClick()
{
    try {
        writeLongDescription(dataFolder(), context.coyCode, context.matCode, typedLines());
    } catch (const std::runtime_error&) {
        ui::refuse(kLongDescNotSaved);
        return;
    }
    close();
}

void TLongDescForm::CancelBtnClick()
{
    close();
}

void TLongDescForm::ClearBtnClick()
{
    if (Memo->toPlainText().isEmpty())
        return;
    try {
        // The file is changed before the box is emptied, so after a failure the text is still on
        // screen.
        clearOldLongDescription(dataFolder(), context.coyCode, context.matCode);
    } catch (const std::runtime_error&) {
        ui::refuse(kLongDescNotSaved);
        return;
    }
    Memo->clear();
}

} // namespace stock
