// The record scaffolding: the mode helper (enabled buttons, function keys that act only through
// an enabled button, the focus after a change of mode), the record navigator, the pick-list
// contract (Enter selects, Escape cancels), the form pointer scope and the refusal.
#include <stdexcept>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormPointer.h"
#include "platform/ui/PickList.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"
#include "support/TestFolders.h"

namespace {

// A record form as the forms build it: Add, Edit, Save, Cancel, Delete, a line button, a box.
class RecordForm : public ui::Form {
public:
    RecordForm()
        : mode(this)
    {
        auto* layout = new QVBoxLayout(this);
        CodeEdit = new QLineEdit(this);
        // The loop assigns through the addresses of the members, so it has to run before the
        // connections and mode.setButton calls below, which read the pointers. The order of the
        // list is also the order in which the buttons are made, after the box, and so their order
        // in Qt's default focus chain.
        for (QPushButton** b : {&AddBtn, &EditBtn, &SaveBtn, &CancelBtn, &DeleteBtn, &RatesBtn}) {
            *b = new QPushButton(this);
            layout->addWidget(*b);
        }
        layout->addWidget(CodeEdit);
        // Add and Save log the click first and then change the mode themselves. Edit and Cancel
        // get no handler, so clicking them leaves neither a log entry nor a change of mode.
        QObject::connect(AddBtn, &QPushButton::clicked, this, [this] { log << "add"; mode.setMode(ui::RecordMode::Add); });
        QObject::connect(SaveBtn, &QPushButton::clicked, this, [this] { log << "save"; mode.setMode(ui::RecordMode::Browse); });
        QObject::connect(DeleteBtn, &QPushButton::clicked, this, [this] { log << "delete"; });
        QObject::connect(RatesBtn, &QPushButton::clicked, this, [this] { log << "rates"; });
        mode.setButton(ui::RecordMode::AddButton, AddBtn);
        mode.setButton(ui::RecordMode::EditButton, EditBtn);
        mode.setButton(ui::RecordMode::SaveButton, SaveBtn);
        mode.setButton(ui::RecordMode::CancelButton, CancelBtn);
        mode.setButton(ui::RecordMode::DeleteButton, DeleteBtn);
        // Rates of a record that is already saved: editing only.
        mode.setButton(ui::RecordMode::AddLineButton, RatesBtn, [](ui::RecordMode::State s) { return s == ui::RecordMode::Edit; });
        mode.setEntryWidgets({CodeEdit});
        mode.setFocusTargets(nullptr, CodeEdit);
        mode.setMode(ui::RecordMode::Browse);
    }

    // The key goes to the form itself, not to the widget with the focus. sendEvent returns only
    // after the event is handled, so a test can check the result on its next line.
    void press(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(this, &event);
    }

    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* RatesBtn = nullptr;
    QLineEdit* CodeEdit = nullptr;
    ui::RecordMode mode;
    // Clicks that reached a connected button, in order. A key that was ignored shows as a missing
    // entry.
    QStringList log;
};

// A new fixture is built for each test, so the recorded dialogs start empty every time.
class RecordScaffoldingTest : public ::testing::Test {
protected:
    testing_support::TempFolders folders;
    ui::ScriptedDialogs dialogs;
};

TEST_F(RecordScaffoldingTest, ButtonsFollowTheModeAndKeysActOnlyThroughEnabledButtons)
{
    RecordForm form;
    struct Case {
        ui::RecordMode::State state;
        bool add, save, del, rates;
    };
    // Rates is the one column in which Add and Edit differ: it follows the rule given with its
    // button, while the others follow the mode's own rules.
    const QList<Case> cases = {
        {ui::RecordMode::Browse, true, false, true, false},
        {ui::RecordMode::Add, false, true, false, false},
        {ui::RecordMode::Edit, false, true, false, true},
    };
    for (const Case& c : cases) {
        // The mode is set directly, not through a click, which is how Edit is reached although
        // EditBtn has no handler here.
        form.mode.setMode(c.state);
        SCOPED_TRACE(ui::RecordMode::stateText(c.state).toStdString());
        EXPECT_EQ(form.AddBtn->isEnabled(), c.add);
        EXPECT_EQ(form.SaveBtn->isEnabled(), c.save);
        EXPECT_EQ(form.DeleteBtn->isEnabled(), c.del);
        EXPECT_EQ(form.RatesBtn->isEnabled(), c.rates);
        EXPECT_EQ(form.CodeEdit->isEnabled(), c.state != ui::RecordMode::Browse);
        // F10 while a record is being added writes nothing: its button is disabled.
        form.log.clear();
        // F10 stands for the rates button and F6 for Delete. Browse should log only "delete", Edit
        // only "rates" and Add neither. Neither handler changes the mode, so the first key cannot
        // affect the second.
        form.press(Qt::Key_F10);
        form.press(Qt::Key_F6);
        EXPECT_EQ(form.log.contains("rates"), c.rates);
        EXPECT_EQ(form.log.contains("delete"), c.del);
    }
}

TEST_F(RecordScaffoldingTest, AFormWithoutFunctionKeysKeepsItsButtonsByModeOnly)
{
    ui::Form form;
    auto* add = new QPushButton(&form);
    auto* save = new QPushButton(&form);
    int clicks = 0;
    QObject::connect(add, &QPushButton::clicked, &form, [&clicks] { ++clicks; });
    ui::RecordMode mode(&form);
    mode.setFunctionKeys(false);
    // No mode is set in this test: the buttons already stand as in Browse once they are handed
    // over.
    mode.setButtons({.add = add, .save = save});
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(save->isEnabled());
    // Add is enabled here, so a false answer and no click can only come from the keys being
    // switched off.
    EXPECT_FALSE(form.pressFunctionKey(Qt::Key_F2));
    EXPECT_EQ(clicks, 0);
}

TEST_F(RecordScaffoldingTest, AfterSaveTheFocusIsNeverOnDeleteAndSpaceDeletesNothing)
{
    RecordForm form;
    form.show();
    // Qt reports a focus widget only within an active window, so the form must be shown and
    // activated before the focus checks mean anything.
    QApplication::setActiveWindow(&form);
    form.press(Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), form.CodeEdit);
    // Save clicked with the keyboard: the button that had the focus is disabled by the save.
    form.SaveBtn->setFocus();
    // Saving returns to Browse, which disables the focused Save button, and Qt then passes the
    // focus along the chain. Delete comes after Save there and is enabled in Browse, so without a
    // deliberate choice of focus it could receive it.
    form.press(Qt::Key_F4);
    EXPECT_EQ(form.log, (QStringList{"add", "save"}));
    QWidget* focused = QApplication::focusWidget();
    EXPECT_NE(focused, form.DeleteBtn);
    ASSERT_NE(focused, nullptr);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(focused, &space);
    // A push button clicks when Space is released, so the press alone would prove nothing.
    QApplication::sendEvent(focused, &spaceUp);
    EXPECT_FALSE(form.log.contains("delete"));
}

TEST_F(RecordScaffoldingTest, NavigatorMovesWithinTheRecordsAndDoesNothingWhenThereAreNone)
{
    int count = 3;
    int current = 1;
    QList<int> moves;
    QWidget parent;
    // The callbacks capture the test's variables by reference, so changing count and current
    // further down changes what this same navigator sees.
    ui::RecordNavigator nav(&parent, {.count = [&] { return count; },
                                      .current = [&] { return current; },
                                      .moveTo = [&](int row) { current = row; moves << row; }});
    int moved = 0;
    nav.setMoved([&] { ++moved; });
    nav.NextButton->click();
    nav.NextButton->click();  // stays on the last
    nav.FirstButton->click();
    nav.PriorButton->click();  // stays on the first
    nav.LastButton->click();
    // From row 1 of rows 0 to 2: Next gives 2, Next stays at 2, First gives 0, Prior stays at 0,
    // Last gives 2. A click at either end still calls moveTo with the row it is on, and still
    // counts as moved.
    EXPECT_EQ(moves, (QList<int>{2, 2, 0, 0, 2}));
    EXPECT_EQ(moved, 5);
    count = 0;
    current = -1;
    nav.LastButton->click();
    nav.NextButton->click();
    // With no records moveTo is not called, so the list keeps its five entries.
    EXPECT_EQ(moves.size(), 5);
    EXPECT_EQ(nav.FirstButton->text(), "|<");
    EXPECT_EQ(nav.LastButton->text(), ">|");
}

TEST_F(RecordScaffoldingTest, NavigatorOverAFormsOwnStepsHandsItTheStepOfEachButton)
{
    QList<int> steps;
    QWidget parent;
    ui::RecordNavigator nav(&parent, [&](int step) { steps << step; });
    int moved = 0;
    nav.setMoved([&] { ++moved; });
    for (QToolButton* b : {nav.FirstButton, nav.PriorButton, nav.NextButton, nav.LastButton})
        b->click();
    // The sign is the direction and the size tells a single step (1) from a jump to the end (2).
    EXPECT_EQ(steps, (QList<int>{-2, -1, 1, 2}));
    EXPECT_EQ(moved, 4);
    // Each button says which way it moves, in the words of the form's records where it gives them.
    const auto hints = [&nav] {
        QStringList texts;
        for (QToolButton* b : {nav.FirstButton, nav.PriorButton, nav.NextButton, nav.LastButton})
            texts << b->toolTip();
        return texts;
    };
    EXPECT_EQ(hints(), (QStringList{"First", "Prior", "Next", "Last"}));
    nav.setHints({"First quote", "Prior quote", "Next quote", "Last quote"});
    EXPECT_EQ(hints(), (QStringList{"First quote", "Prior quote", "Next quote", "Last quote"}));
}

// A pick list with a layout of its own: a box with the focus, Select and Exit.
class BoxPickList : public ui::PickListForm {
public:
    BoxPickList()
    {
        auto* layout = new QVBoxLayout(this);
        Box = new QLineEdit(this);
        auto* select = new QPushButton(QStringLiteral("&Select"), this);
        ExitBtn = new QPushButton(QStringLiteral("E&xit"), this);
        layout->addWidget(Box);
        layout->addWidget(select);
        layout->addWidget(ExitBtn);
        // Enter pressed in Box is expected to act through this button and so to pick CODE1.
        setSelectButton(select);
        QObject::connect(select, &QPushButton::clicked, this, [this] { selectCode(QStringLiteral("CODE1")); });
        QObject::connect(ExitBtn, &QPushButton::clicked, this, [this] { cancelPick(); });
    }
    QLineEdit* Box = nullptr;
    QPushButton* ExitBtn = nullptr;
};

TEST_F(RecordScaffoldingTest, PickListEnterSelectsAndEscapeCancels)
{
    struct Case {
        const char* name;
        int key;
        bool focusOnExit;
        bool selected;
        int result;
    };
    const QList<Case> cases = {
        {"Enter in the list", Qt::Key_Return, false, true, QDialog::Accepted},
        {"keypad Enter", Qt::Key_Enter, false, true, QDialog::Accepted},
        {"Escape", Qt::Key_Escape, false, false, QDialog::Rejected},
        {"Enter on Exit", Qt::Key_Return, true, false, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxPickList list;
        // The old code makes a cancel visible: the holder must end up empty, not still hold "OLD".
        list.CodeHolder = QStringLiteral("OLD");
        list.show();
        QApplication::setActiveWindow(&list);
        (c.focusOnExit ? static_cast<QWidget*>(list.ExitBtn) : list.Box)->setFocus();
        // Qt gives the main Enter and the keypad's different key codes, and the keypad's carries
        // its own modifier, so both are tried.
        QKeyEvent event(QEvent::KeyPress, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QApplication::sendEvent(list.focusWidget() ? list.focusWidget() : static_cast<QWidget*>(&list), &event);
        EXPECT_EQ(list.bSelected, c.selected);
        EXPECT_EQ(list.CodeHolder, c.selected ? "CODE1" : "");
        EXPECT_EQ(list.result(), c.result);
        EXPECT_FALSE(list.isVisible());
    }
}

TEST_F(RecordScaffoldingTest, FormPointerIsClearedWhenTheScopeIsLeftByAnException)
{
    static ui::Form* OpenForm = nullptr;
    ui::Form outer;
    {
        ui::FormPointerScope keep(OpenForm, &outer);
        try {
            ui::Form inner;
            // Declared after inner, so unwinding ends the scope first and OpenForm is put back
            // before inner is destroyed.
            ui::FormPointerScope scope(OpenForm, &inner);
            EXPECT_EQ(OpenForm, &inner);
            throw std::runtime_error("failed");
        } catch (const std::runtime_error&) {
        }
        // The scope restores the earlier pointer, here outer, instead of simply setting null.
        EXPECT_EQ(OpenForm, &outer);
    }
    EXPECT_EQ(OpenForm, nullptr);
}

// Every refusal shows one icon, whatever the form; a failure keeps the error's.
TEST_F(RecordScaffoldingTest, RefusalBeepsShowsTheMessageAndAnswersFalse)
{
    // The false answer lets a check end in "condition || ui::refuse(text)", which both tells the
    // user and fails the check.
    EXPECT_FALSE(ui::refuse(QStringLiteral("Duplicate code!")));
    EXPECT_FALSE(ui::showFailure(QStringLiteral("The job could not be saved.")));
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Duplicate code!", "<beep>", "The job could not be saved."}));
    // messages() leaves out the beeps that log() includes, so the second message is at index 1,
    // not 3.
    EXPECT_EQ(dialogs.messages().at(0).kind, ui::MessageKind::Warning);
    EXPECT_EQ(dialogs.messages().at(1).kind, ui::MessageKind::Error);
}

} // namespace
