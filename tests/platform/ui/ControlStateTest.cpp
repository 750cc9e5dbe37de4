// Control states set only where they change: a widget's own enabled setting through its group's
// changes, and a box shown a text it already holds after it was typed in, selected or moved in.
#include <gtest/gtest.h>

#include <functional>

#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QTest>

#include "platform/ui/ControlState.h"

namespace {

// Counts the enabled-state changes a widget is told of.
class EnabledChanges : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange)
            ++count;
        return false;
    }
};

TEST(ControlStateTest, AWidgetKeepsItsOwnSettingThroughItsGroup)
{
    struct Case {
        const char* name;
        bool groupFirst;   // the group's state while the widget is set
        bool ownBefore;    // the widget's own setting before
        bool set;          // what the state routine sets
        int changesTold;   // enabled changes the widget is told of while it is set
    };
    const Case cases[] = {
        {"disabled inside a disabled group", false, true, false, 0},
        {"enabled inside a disabled group", false, false, true, 0},
        {"already disabled", true, false, false, 0},
        {"already enabled", true, true, true, 0},
        {"disabled", true, true, false, 1},
        {"enabled", true, false, true, 1},
    };
    for (const Case& c : cases) {
        QGroupBox group;
        auto* button = new QPushButton(&group);
        button->setEnabled(c.ownBefore);
        group.setEnabled(c.groupFirst);
        EnabledChanges changes;
        button->installEventFilter(&changes);
        ui::setEnabled(button, c.set);
        EXPECT_EQ(changes.count, c.changesTold) << c.name;
        EXPECT_EQ(button->isEnabled(), c.groupFirst && c.set) << c.name;
        // The group enabled again: the widget is what it was last set to.
        group.setEnabled(true);
        EXPECT_EQ(button->isEnabled(), c.set) << c.name;
    }
}

TEST(ControlStateTest, ABoxIsShownItsTextAnewUnlessAFreshSettingLeftItSo)
{
    struct Case {
        const char* name;
        std::function<void(QLineEdit&)> before;  // what happened to the box after "Engine" was set
        QString shown;
        bool changed;  // textChanged is sent
    };
    const Case cases[] = {
        {"left alone", [](QLineEdit&) {}, "Engine", false},
        {"typed in and typed back", [](QLineEdit& box) {
             QTest::keyClick(&box, Qt::Key_Backspace);
             QTest::keyClicks(&box, "e");
         }, "Engine", false},
        {"cursor moved", [](QLineEdit& box) { box.setCursorPosition(2); }, "Engine", false},
        {"part selected", [](QLineEdit& box) { box.setSelection(0, 3); }, "Engine", false},
        {"marked modified", [](QLineEdit& box) { box.setModified(true); }, "Engine", false},
        {"another text", [](QLineEdit&) {}, "Outboard", true},
        {"a longer text than the box takes", [](QLineEdit& box) { box.setMaxLength(6); }, "Engines", false},
    };
    for (const Case& c : cases) {
        QLineEdit box;
        box.setText("Engine");
        c.before(box);
        int changes = 0;
        QObject::connect(&box, &QLineEdit::textChanged, [&] { ++changes; });
        ui::showText(&box, c.shown);
        // Whatever came before, the box is as a fresh setting of the text leaves it.
        EXPECT_EQ(box.text(), c.shown.left(box.maxLength())) << c.name;
        EXPECT_FALSE(box.isUndoAvailable()) << c.name;
        EXPECT_FALSE(box.isModified()) << c.name;
        EXPECT_FALSE(box.hasSelectedText()) << c.name;
        EXPECT_EQ(box.cursorPosition(), box.text().size()) << c.name;
        EXPECT_EQ(changes, c.changed ? 1 : 0) << c.name;
    }
}

} // namespace
