// The numeric keypad of the touch screens: large keys that type into a box without taking the
// keyboard focus from it. Two sets of keys: the tender screen's ("7" to "1", a double-width "0"
// and ".") and the full pad of the label screens ("Num Lock", "/", "*", "-", the digits, "+",
// "Enter" and "."). A key either types into the box that has the focus, as the keyboard would,
// or goes to a handler of the screen's own when the screen has typing rules of its own.
#pragma once

#include <functional>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;

namespace ui {

class NumericKeypad : public QWidget {
public:
    enum class Keys { Tender, Full };

    explicit NumericKeypad(Keys keys = Keys::Tender, QWidget* parent = nullptr);

    // `pressed` receives each key's text ("7", ".", "Enter") in place of typing it into the
    // focused box.
    void setKeyPressed(std::function<void(const QString&)> pressed) { pressed_ = std::move(pressed); }

    // The key captioned `text`; nullptr when the pad has none.
    QPushButton* key(const QString& text) const { return keys_.value(text); }
    QStringList keyTexts() const { return order_; }
    // A touch on the key captioned `text` (as a click on it).
    void press(const QString& text);

private:
    void add(const QString& text, int row, int column, int rowSpan = 1, int columnSpan = 1);
    void typeIntoFocus(const QString& text);

    QHash<QString, QPushButton*> keys_;
    QStringList order_;
    std::function<void(const QString&)> pressed_;
};

} // namespace ui
