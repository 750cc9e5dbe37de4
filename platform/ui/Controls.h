// Shared input controls: the code box (trimmed, capitals on leaving), the numeric box (digits,
// one decimal point and a leading minus, with the system's two messages) and the large touch
// button of the panels and hubs.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QString>

#include <optional>

#include "platform/system/Money.h"

namespace ui {

// The two messages of the numeric box.
inline const QString NotANumberPartText = QStringLiteral("Not a valid part of a number.");
inline const QString MinusOnlyAtStartText = QStringLiteral("'-' is only allowed at beginning of number.");

// Trims `text` and turns the letters a to z into capitals; no other character changes.
QString normaliseCode(const QString& text);

// Makes `box` take exactly as many characters as the text column `field` of `table` holds, as
// the table is declared, so a code is never typed longer than it is stored.
void fitToColumn(QLineEdit* box, const QString& table, const QString& field);

class CodeBox : public QLineEdit {
public:
    explicit CodeBox(QWidget* parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

class NumberBox : public QLineEdit {
public:
    explicit NumberBox(QWidget* parent = nullptr);

    // Whether typing `c` at the cursor is allowed; when not, beeps and shows the message.
    bool acceptTyped(QChar c);
    // Puts `text` in at the cursor one character at a time, each checked as a typed key is;
    // stops at the first refused character (after its message). Pasting and dropping go here.
    void insertChecked(const QString& text);
    // The value typed (0 for an empty box); `ok` is false when the text is not a number.
    double number(bool* ok = nullptr) const;
    // The value typed as an amount, a quantity or a rate, read exactly (no binary step) by the
    // platform's number reader, the workstation's decimal separator or '.'; 0 for an empty box,
    // nullopt when the text is no number.
    std::optional<sys::Money> money() const { return sys::parseMoney(text()); }
    std::optional<sys::Quantity> quantity() const { return sys::parseQuantity(text()); }
    std::optional<sys::Percent> percent() const { return sys::parsePercent(text()); }
    // Shows an amount as every screen shows it ("12.50", or "12,50" with a decimal comma).
    void setMoney(sys::Money amount) { setText(amount.text()); }
    void setQuantity(sys::Quantity quantity) { setText(quantity.text()); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// A picture shown within a frame of fixed greatest size: any picture, however large, is
// scaled down (keeping its shape) to fit, so a photo never stretches its form.
class PictureFrame : public QLabel {
public:
    explicit PictureFrame(const QSize& frame, QWidget* parent = nullptr);
    // Shows `picture` (a null picture clears the frame).
    void setPicture(const QPixmap& picture);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showScaled();
    QPixmap picture_;
};

// A large button for touch screens.
class TouchButton : public QPushButton {
public:
    explicit TouchButton(const QString& caption, QWidget* parent = nullptr);
};

} // namespace ui
