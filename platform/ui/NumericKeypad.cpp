// The touch keypad: a grid of large keys that never take the focus.
#include "platform/ui/NumericKeypad.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace ui {

NumericKeypad::NumericKeypad(Keys keys, QWidget* parent)
    : QWidget(parent)
{
    // The layout must exist before the first add(), which places its key in it.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    if (keys == Keys::Full) {
        add(QStringLiteral("Num Lock"), 0, 0);
        add(QStringLiteral("/"), 0, 1);
        add(QStringLiteral("*"), 0, 2);
        add(QStringLiteral("-"), 0, 3);
        add(QStringLiteral("7"), 1, 0);
        add(QStringLiteral("8"), 1, 1);
        add(QStringLiteral("9"), 1, 2);
        // "+" covers rows 1 and 2 of the last column and "Enter" rows 3 and 4, while "0" covers
        // columns 0 and 1 of the bottom row; a key added in those cells would overlap them.
        add(QStringLiteral("+"), 1, 3, 2, 1);
        add(QStringLiteral("4"), 2, 0);
        add(QStringLiteral("5"), 2, 1);
        add(QStringLiteral("6"), 2, 2);
        add(QStringLiteral("1"), 3, 0);
        add(QStringLiteral("2"), 3, 1);
        add(QStringLiteral("3"), 3, 2);
        add(QStringLiteral("Enter"), 3, 3, 2, 1);
        add(QStringLiteral("0"), 4, 0, 1, 2);
        add(QStringLiteral("."), 4, 2);
    } else {
        add(QStringLiteral("7"), 0, 0);
        add(QStringLiteral("8"), 0, 1);
        add(QStringLiteral("9"), 0, 2);
        add(QStringLiteral("4"), 1, 0);
        add(QStringLiteral("5"), 1, 1);
        add(QStringLiteral("6"), 1, 2);
        add(QStringLiteral("1"), 2, 0);
        add(QStringLiteral("2"), 2, 1);
        add(QStringLiteral("3"), 2, 2);
        add(QStringLiteral("0"), 3, 0, 1, 2);
        add(QStringLiteral("."), 3, 2);
    }
}

void NumericKeypad::add(const QString& text, int row, int column, int rowSpan, int columnSpan)
{
    auto* key = new QPushButton(text, this);
    // A touch on a key leaves the focus in the box being typed into.
    key->setFocusPolicy(Qt::NoFocus);
    // Keeps a key from becoming the default button of a dialog, where Enter would press it.
    key->setAutoDefault(false);
    QFont f = key->font();
    f.setPointSize(14);
    f.setBold(true);
    key->setFont(f);
    key->setMinimumSize(52, 44);
    key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    static_cast<QGridLayout*>(layout())->addWidget(key, row, column, rowSpan, columnSpan);
    // Keys are found by their caption, so each caption may occur once in a pad; order_ keeps the
    // order in which they were added.
    keys_.insert(text, key);
    order_.append(text);
    // The handler is looked up at each click, so setKeyPressed takes effect on a pad already
    // built. With a handler set, nothing is typed into the focused box.
    connect(key, &QPushButton::clicked, this, [this, text] {
        if (pressed_)
            pressed_(text);
        else
            typeIntoFocus(text);
    });
}

void NumericKeypad::press(const QString& text)
{
    // Goes through click(), so it takes the same path as a touch; an unknown caption or a disabled
    // key does nothing.
    if (QPushButton* k = key(text); k && k->isEnabled())
        k->click();
}

void NumericKeypad::typeIntoFocus(const QString& text)
{
    // The box of this pad's own window that has (or last had) the focus.
    QWidget* target = window()->focusWidget();
    if (!target)
        return;
    // Must return before the key code is worked out, or the caption would be sent as typed text.
    if (text == QLatin1String("Num Lock"))
        return;  // the pad is always numeric
    const bool enter = text == QLatin1String("Enter");
    // Qt's codes for these keys equal their character codes: "7" gives 0x37, which is Qt::Key_7.
    // Enter is sent as Return without text, so the box does not receive the word.
    const int key = enter ? int(Qt::Key_Return) : int(text.at(0).unicode());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, enter ? QString() : text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, enter ? QString() : text);
    // sendEvent delivers at once, so the events can live on the stack, and the release follows a
    // press already handled.
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

} // namespace ui
