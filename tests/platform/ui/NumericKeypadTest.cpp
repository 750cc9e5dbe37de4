// The touch keypad: its two sets of keys, and keys that type into the focused box as the
// keyboard would, without taking the focus.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/NumericKeypad.h"

namespace {

TEST(NumericKeypadTest, TheFullPadTypesIntoTheFocusedBox)
{
    ui::ScriptedDialogs dialogs;
    QWidget window;
    auto* box = new ui::NumberBox(&window);
    auto* other = new ui::NumberBox(&window);
    auto* pad = new ui::NumericKeypad(ui::NumericKeypad::Keys::Full, &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(box);
    layout->addWidget(other);
    layout->addWidget(pad);
    EXPECT_EQ(pad->keyTexts(), (QStringList{"Num Lock", "/", "*", "-", "7", "8", "9", "+", "4", "5", "6", "1", "2", "3",
                                            "Enter", "0", "."}));
    for (const QString& key : pad->keyTexts())
        EXPECT_EQ(pad->key(key)->focusPolicy(), Qt::NoFocus) << key.toStdString();

    box->setFocus();
    int entered = 0;
    QObject::connect(box, &QLineEdit::returnPressed, [&] { ++entered; });
    for (const char* key : {"1", "2", ".", "5", "Num Lock"})
        pad->press(key);
    EXPECT_EQ(box->text(), QStringLiteral("12.5"));
    EXPECT_TRUE(other->text().isEmpty());
    // The box's own rules hold: a second point is refused with its message.
    pad->press(".");
    EXPECT_EQ(box->text(), QStringLiteral("12.5"));
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", ui::NotANumberPartText}));
    pad->press("Enter");
    EXPECT_EQ(entered, 1);
    // Another box taking the focus takes the keys.
    other->setFocus();
    pad->press("7");
    EXPECT_EQ(other->text(), QStringLiteral("7"));
    EXPECT_EQ(box->text(), QStringLiteral("12.5"));
}

TEST(NumericKeypadTest, AScreenWithRulesOfItsOwnGetsTheKeys)
{
    QWidget window;
    auto* box = new ui::NumberBox(&window);
    auto* pad = new ui::NumericKeypad(ui::NumericKeypad::Keys::Tender, &window);
    EXPECT_EQ(pad->keyTexts(), (QStringList{"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "."}));
    EXPECT_EQ(pad->key("Enter"), nullptr);
    QStringList pressed;
    pad->setKeyPressed([&](const QString& key) { pressed << key; });
    box->setFocus();
    pad->press("0");
    pad->press(".");
    EXPECT_EQ(pressed, (QStringList{"0", "."}));
    EXPECT_TRUE(box->text().isEmpty());
    // A disabled pad types nothing.
    pad->key("9")->setEnabled(false);
    pad->press("9");
    EXPECT_EQ(pressed.size(), 2);
}

} // namespace
