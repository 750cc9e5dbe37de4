// What every form does with the keyboard and its layout, driven by real key events: Escape as
// the form's Cancel or Exit (and as the cross while a record is open), boxes that select their
// prompt on entry and a text the screen proposes however they are entered, date boxes that take
// typing and the arrow keys in any display format and that Tab leaves, Tab in screen order with
// look-up buttons after their boxes, and parts that keep their place while hidden.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/DateBoxes.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/ScreenLayout.h"
#include "support/LocaleScope.h"
#include "support/TestFolders.h"

namespace {

class KeysForm : public ui::Form {
public:
    KeysForm() : ui::Form(nullptr, QStringLiteral("KeysForm"))
    {
        setCloseWarning(QStringLiteral("Save or cancel to exit."));
        Box = new QLineEdit(QStringLiteral("Name"), this);
        Other = new QLineEdit(this);
        Cancel = new QPushButton(QStringLiteral("Cancel"), this);
        connect(Cancel, &QPushButton::clicked, this, [this] {
            cancelled = true;
            reject();
        });
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Box);
        layout->addWidget(Other);
        layout->addWidget(Cancel);
    }
    bool isEditing() const override { return editing; }

    QLineEdit* Box;
    QLineEdit* Other;
    QPushButton* Cancel;
    bool cancelled = false;
    bool editing = false;
};

class ScreenKeysTest : public ::testing::Test {
protected:
    // Shows `form` as the active window, as the user sees it.
    static void showActive(QWidget& form)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
    }

    testing_support::TempFolders folders;
    ui::ScriptedDialogs dialogs;
};

TEST_F(ScreenKeysTest, EscapeIsTheFormsWayOut)
{
    struct Case {
        const char* name;
        bool namedButton;   // Cancel is named as the way out
        bool buttonOn;
        bool editing;
        bool escapeCloses;
        bool closed;
        bool cancelled;
        QStringList said;
    };
    const QList<Case> cases = {
        {"a prompt's Cancel", true, true, false, true, true, true, {}},
        {"no button named: as the cross", false, true, false, true, true, false, {}},
        {"the way out disabled while a record is open: refused as the cross is", true, false, true, true, false, false,
         {"Save or cancel to exit."}},
        {"a record open and no button named", false, true, true, true, false, false, {"Save or cancel to exit."}},
        {"the program's main window", false, true, false, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        KeysForm form;
        if (c.namedButton)
            form.setEscapeButton(form.Cancel);
        form.Cancel->setEnabled(c.buttonOn);
        form.editing = c.editing;
        form.setEscapeCloses(c.escapeCloses);
        showActive(form);
        form.Other->setFocus();
        // The key goes to the box that has the focus, as a user's does.
        QTest::keyClick(form.Other, Qt::Key_Escape);
        EXPECT_EQ(!form.isVisible(), c.closed);
        EXPECT_EQ(form.cancelled, c.cancelled);
        if (c.closed) {
            EXPECT_EQ(form.result(), QDialog::Rejected);
        }
        EXPECT_EQ(dialogs.texts(), c.said);
    }
}

TEST_F(ScreenKeysTest, AFunctionKeyActsAsItsButtonFromAListOrADateBox)
{
    // A list and a date box keep F4 for their own pop-ups; the form's F4 still saves from them,
    // and a key the form does not show stays with the box.
    KeysForm form;
    auto* list = new QComboBox(&form);
    list->addItems({QStringLiteral("Cash"), QStringLiteral("Cheque")});
    auto* date = new QDateEdit(&form);
    date->setCalendarPopup(true);
    auto* save = new QPushButton(QStringLiteral("Save F4"), &form);
    int saved = 0;
    QObject::connect(save, &QPushButton::clicked, &form, [&saved] { ++saved; });
    form.layout()->addWidget(list);
    form.layout()->addWidget(date);
    form.layout()->addWidget(save);
    form.setFunctionKeyButton(Qt::Key_F4, save);
    showActive(form);
    for (QWidget* box : {static_cast<QWidget*>(list), static_cast<QWidget*>(date), static_cast<QWidget*>(form.Box)}) {
        SCOPED_TRACE(box->metaObject()->className());
        box->setFocus();
        const int before = saved;
        QTest::keyClick(box, Qt::Key_F4);
        EXPECT_EQ(saved, before + 1);
        EXPECT_FALSE(list->view()->isVisible());
    }
    // A disabled Save: F4 does nothing, and the list does not open either.
    save->setEnabled(false);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F4);
    EXPECT_EQ(saved, 3);
    // Keys the form does not show stay with the list.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex(), 1);
}

TEST_F(ScreenKeysTest, ABoxHoldingAPromptSelectsItOnEntryButNotWhenComingBack)
{
    KeysForm form;
    showActive(form);
    // Entered by the form (as a record form focuses its first box): typing replaces "Name".
    form.Box->setFocus();
    QTest::keyClicks(form.Box, "Harbour Marine");
    EXPECT_EQ(form.Box->text(), "Harbour Marine");
    // Entered by Tab from the box before.
    form.Other->setText(QStringLiteral("00"));
    QTest::keyClick(form.Box, Qt::Key_Tab);
    ASSERT_TRUE(form.Other->hasFocus());
    QTest::keyClicks(form.Other, "12");
    EXPECT_EQ(form.Other->text(), "12");
    // The window coming back (after a message box) finds the box as it was left: the cursor
    // where it was, nothing selected.
    form.Other->setCursorPosition(1);
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(form.Other, &back);
    EXPECT_FALSE(form.Other->hasSelectedText());
}

// What the screen put in a box (a default, a description that follows a code) is replaced by
// what the user types, however the box was entered; what the user typed is kept.
TEST_F(ScreenKeysTest, TypingReplacesWhatTheScreenProposedHoweverTheBoxIsEntered)
{
    struct Case {
        const char* name;
        bool typedBefore;     // the user typed the text that the box holds
        bool proposeInside;   // the screen proposes the text while the box has the focus
        bool byClick;         // entered by a click rather than by Tab
        QString after;        // the box after typing "Monthly account fee"
    };
    const QList<Case> cases = {
        {"clicked into the screen's text", false, false, true, "Monthly account fee"},
        {"tabbed into the screen's text", false, false, false, "Monthly account fee"},
        {"proposed while the box has the focus", false, true, false, "Monthly account fee"},
        {"proposed after a click", false, true, true, "Monthly account fee"},
        {"clicked into the user's own typing: the cursor goes where the click falls", true, false, true,
         "Bank Monthly account feefees"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeysForm form;
        showActive(form);
        form.Other->setFocus();
        if (c.typedBefore) {
            form.Box->clear();
            form.Box->setFocus();
            QTest::keyClicks(form.Box, "Bank fees");
            form.Other->setFocus();
        } else {
            form.Box->setText(c.proposeInside ? QString() : QStringLiteral("Bank fees"));
        }
        if (c.byClick) {
            // Between "Bank " and "fees".
            QPoint at(0, form.Box->height() / 2);
            while (at.x() < form.Box->width() - 1 && form.Box->cursorPositionAt(at) != 5)
                at.rx() += 1;
            if (!c.typedBefore)
                at = form.Box->rect().center();
            QTest::mouseClick(form.Box, Qt::LeftButton, Qt::NoModifier, at);
        } else {
            QTest::keyClick(form.Other, Qt::Key_Backtab);
        }
        ASSERT_TRUE(form.Box->hasFocus());
        if (c.proposeInside)
            form.Box->setText(QStringLiteral("Bank fees"));
        QTest::keyClicks(form.Box, "Monthly account fee");
        EXPECT_EQ(form.Box->text(), c.after);
        // Once typed into, a change the screen makes is not selected: typing goes on after it.
        form.Box->setText(form.Box->text() + QLatin1Char('.'));
        QTest::keyClicks(form.Box, "s");
        EXPECT_EQ(form.Box->text(), c.after + ".s");
    }
}

// Tab leaves a date box for the next box, Shift+Tab for the one before, whatever section the
// cursor is in; the arrow keys move within the date and typing goes into its sections.
TEST_F(ScreenKeysTest, TabLeavesADateBoxAndTheArrowsMoveWithinIt)
{
    KeysForm form;
    auto* date = new QDateEdit(&form);
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    date->setDate(QDate(2028, 2, 20));
    auto* layout = static_cast<QVBoxLayout*>(form.layout());
    layout->insertWidget(1, date);
    ui::tabInScreenOrder(&form);
    form.runShow();
    showActive(form);
    form.Box->setFocus();
    QTest::keyClick(form.Box, Qt::Key_Tab);
    ASSERT_TRUE(date->hasFocus());
    QTest::keyClicks(date, "29");
    QTest::keyClick(date, Qt::Key_Tab);
    ASSERT_TRUE(form.Other->hasFocus());
    QTest::keyClicks(form.Other, "Engine service");
    EXPECT_EQ(form.Other->text(), "Engine service");
    EXPECT_EQ(date->date(), QDate(2028, 2, 29));
    // Back into the date, on to its year by the arrow keys, and out again backwards.
    QTest::keyClick(form.Other, Qt::Key_Backtab);
    ASSERT_TRUE(date->hasFocus());
    date->setSelectedSection(QDateTimeEdit::DaySection);
    for (int i = 0; i < 10 && date->currentSection() != QDateTimeEdit::YearSection; ++i)
        QTest::keyClick(date, Qt::Key_Right);
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(date->currentSection(), QDateTimeEdit::YearSection);
    QTest::keyClick(date, Qt::Key_Backtab);
    EXPECT_TRUE(form.Box->hasFocus());
}

TEST_F(ScreenKeysTest, DateBoxesTakeTypingAndTheArrowKeysInEveryFormat)
{
    struct Case {
        QString format;
        QDate start;
        QString typed;
        QDate afterTyping;
        Qt::Key key;
        QDate afterKey;
    };
    const QList<Case> cases = {
        // The day's name first: typing and Up go to the day, not to the name.
        {QStringLiteral("dddd, d MMMM yyyy"), QDate(2028, 2, 20), QStringLiteral("15"), QDate(2028, 2, 15), Qt::Key_Up,
         QDate(2028, 2, 16)},
        // Up on the last day of a month goes on to the next month, a leap day too.
        {QStringLiteral("dddd, d MMMM yyyy"), QDate(2028, 2, 20), QStringLiteral("29"), QDate(2028, 2, 29), Qt::Key_Up,
         QDate(2028, 3, 1)},
        {QStringLiteral("d MMMM yyyy"), QDate(2028, 3, 1), QString(), QDate(2028, 3, 1), Qt::Key_Down,
         QDate(2028, 2, 29)},
        {QStringLiteral("dd/MM/yyyy"), QDate(2027, 12, 31), QString(), QDate(2027, 12, 31), Qt::Key_Up,
         QDate(2028, 1, 1)},
        {QStringLiteral("dd/MM/yyyy"), QDate(2028, 2, 3), QStringLiteral("2"), QDate(2028, 2, 2), Qt::Key_Up,
         QDate(2028, 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.toStdString() + " " + c.typed.toStdString());
        KeysForm form;
        auto* date = new QDateEdit(&form);
        date->setCalendarPopup(true);
        date->setDisplayFormat(c.format);
        date->setDate(c.start);
        static_cast<QVBoxLayout*>(form.layout())->insertWidget(2, date);
        ui::tabInScreenOrder(&form);
        form.runShow();
        showActive(form);
        form.Other->setFocus();
        QTest::keyClick(form.Other, Qt::Key_Tab);
        ASSERT_TRUE(date->hasFocus());
        if (!c.typed.isEmpty())
            QTest::keyClicks(date, c.typed);
        // At rest the box shows its own format again, with what was typed kept.
        form.Other->setFocus(Qt::BacktabFocusReason);
        EXPECT_EQ(date->displayFormat(), c.format);
        EXPECT_EQ(date->date(), c.afterTyping);
        EXPECT_EQ(date->text(), c.afterTyping.toString(c.format));
        // Tabbed into again, the box opens on the day and the arrow steps it.
        QTest::keyClick(form.Other, Qt::Key_Tab);
        ASSERT_TRUE(date->hasFocus());
        QTest::keyClick(date, c.key);
        EXPECT_EQ(date->date(), c.afterKey);
    }
    // The long date box of the reports takes the same keys.
    KeysForm form;
    QDateEdit* longBox = ui::longDateEdit(&form);
    form.layout()->addWidget(longBox);
    longBox->setDate(QDate(2028, 2, 29));
    form.runShow();
    showActive(form);
    longBox->setFocus();
    QTest::keyClick(longBox, Qt::Key_Up);
    EXPECT_EQ(longBox->date(), QDate(2028, 3, 1));
}

// Every date box takes a date typed in the user's short format, whatever it shows at rest (a
// British short format here: day first), steps the month and the year over the end of a year
// with the arrow keys, and opens its calendar with Alt+Down or F4; a box made after its window
// opened does the same.
TEST_F(ScreenKeysTest, DateBoxesTakeAShortDateTheMonthsOverAYearAndTheCalendarFromTheKeyboard)
{
    testing_support::LocaleScope british(QLocale(QLocale::English, QLocale::UnitedKingdom));
    struct Case {
        const char* name;
        QString format;
        bool madeLate;             // added after the window was shown
        QDate start;
        QList<int> keys;           // keys before typing (Right to reach a section)
        QString typed;
        Qt::Key step;
        QDate expected;
    };
    const QList<Case> cases = {
        {"a typed date", QStringLiteral("dddd, d MMMM yyyy"), false, QDate(2026, 6, 1), {}, QStringLiteral("15/02/2027"),
         Qt::Key_unknown, QDate(2027, 2, 15)},
        {"a typed leap day", QStringLiteral("d MMMM yyyy"), true, QDate(2026, 6, 1), {}, QStringLiteral("29/02/2028"),
         Qt::Key_unknown, QDate(2028, 2, 29)},
        {"the month past December", QStringLiteral("dddd, d MMMM yyyy"), false, QDate(2026, 12, 15), {Qt::Key_Right, Qt::Key_Right,
         Qt::Key_Right}, QString(), Qt::Key_Up, QDate(2027, 1, 15)},
        {"the month back over January, a 31st to the month's end", QStringLiteral("dd/MM/yyyy"), true, QDate(2027, 1, 31),
         {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, QString(), Qt::Key_Down, QDate(2026, 12, 31)},
        {"the year from a leap day", QStringLiteral("d MMM yyyy"), false, QDate(2028, 2, 29),
         {Qt::Key_End}, QString(), Qt::Key_Up, QDate(2029, 2, 28)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeysForm form;
        QDateEdit* date = nullptr;
        auto place = [&] {
            date = new QDateEdit(&form);
            date->setDisplayFormat(c.format);
            date->setDate(c.start);
            static_cast<QVBoxLayout*>(form.layout())->insertWidget(2, date);
        };
        if (!c.madeLate)
            place();
        form.runShow();
        showActive(form);
        if (c.madeLate) {
            place();
            QCoreApplication::processEvents();
        }
        ui::tabInScreenOrder(&form);
        form.Other->setFocus();
        QTest::keyClick(form.Other, Qt::Key_Tab);
        ASSERT_TRUE(date->hasFocus());
        EXPECT_EQ(date->text(), c.start.toString(QStringLiteral("dd/MM/yyyy")));
        for (const int key : c.keys)
            QTest::keyClick(date, Qt::Key(key));
        if (!c.typed.isEmpty())
            QTest::keyClicks(date, c.typed);
        if (c.step != Qt::Key_unknown)
            QTest::keyClick(date, c.step);
        QTest::keyClick(date, Qt::Key_Tab);
        EXPECT_FALSE(date->hasFocus());
        EXPECT_EQ(date->date(), c.expected);
        EXPECT_EQ(date->displayFormat(), c.format);
        EXPECT_EQ(date->text(), QLocale().toString(c.expected, c.format));
    }

    // The calendar opens from the keyboard on a box made with none, and Enter takes its day.
    for (const auto& [key, modifier] : {std::pair{Qt::Key_Down, Qt::AltModifier}, std::pair{Qt::Key_F4, Qt::NoModifier}}) {
        KeysForm form;
        auto* date = new QDateEdit(QDate(2027, 2, 14), &form);
        form.layout()->addWidget(date);
        showActive(form);
        date->setFocus();
        QTest::keyClick(date, key, modifier);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->findChild<QCalendarWidget*>(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(date->date(), QDate(2027, 2, 15));
    }
}

// Laid out at its smallest, the long date box still shows every date of a year whole: the
// widest day and month names ("Wednesday", "September") were cut at the end.
TEST_F(ScreenKeysTest, TheLongDateBoxShowsEveryDateWhole)
{
    KeysForm form;
    QDateEdit* box = ui::longDateEdit(&form);
    box->setParent(nullptr);
    box->resize(box->minimumWidth(), box->sizeHint().height());
    box->show();
    QCoreApplication::processEvents();
    auto* text = box->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    const QFontMetrics metrics(text->font());
    for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1)) {
        box->setDate(day);
        const QRect inside = text->contentsRect();
        EXPECT_LE(metrics.horizontalAdvance(box->text()), inside.width()) << box->text().toStdString();
    }
    delete box;
}

// Widgets made in one order and laid out in another: Tab follows the layout, row by row, a
// group box as a whole, the buttons at the foot last.
TEST_F(ScreenKeysTest, TabFollowsTheScreenNotTheOrderTheBoxesWereMade)
{
    ui::Form form(nullptr, QStringLiteral("TabForm"));
    auto* save = new QPushButton(QStringLiteral("Save"), &form);
    auto* right = new QLineEdit(&form);
    auto* group = new QGroupBox(QStringLiteral("Tax"), &form);
    auto* inGroup2 = new QLineEdit(group);
    auto* inGroup1 = new QLineEdit(group);
    auto* left = new QLineEdit(&form);
    auto* below = new QLineEdit(&form);
    auto* groupLayout = new QFormLayout(group);
    groupLayout->addRow(QStringLiteral("Number"), inGroup1);
    groupLayout->addRow(QStringLiteral("Percent"), inGroup2);
    auto* grid = new QGridLayout;
    grid->addWidget(below, 1, 0);
    grid->addWidget(right, 0, 1);
    grid->addWidget(left, 0, 0);
    auto* layout = new QVBoxLayout(&form);
    layout->addLayout(grid);
    layout->addWidget(group);
    layout->addWidget(save);
    ui::tabInScreenOrder(&form);
    showActive(form);
    left->setFocus();
    QList<QWidget*> visited{left};
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    EXPECT_EQ(visited, (QList<QWidget*>{left, right, below, inGroup1, inGroup2, save}));
}

// A "..." look-up button beside a box is reached after the boxes of its block: the typist goes
// from the code to the description, and the look-ups come before the buttons at the foot.
TEST_F(ScreenKeysTest, ALookUpButtonIsReachedAfterTheBoxesOfItsBlock)
{
    ui::Form form(nullptr, QStringLiteral("LookUpForm"));
    auto* code = new QLineEdit(&form);
    auto* codeList = new QToolButton(&form);
    codeList->setText(QStringLiteral("..."));
    auto* description = new QLineEdit(&form);
    auto* department = new QLineEdit(&form);
    auto* departmentList = new QPushButton(QStringLiteral("\u2026"), &form);
    auto* save = new QPushButton(QStringLiteral("Save"), &form);
    auto* rows = new QFormLayout;
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(code);
    codeRow->addWidget(codeList);
    rows->addRow(QStringLiteral("Code"), codeRow);
    rows->addRow(QStringLiteral("Description"), description);
    auto* departmentRow = new QHBoxLayout;
    departmentRow->addWidget(department);
    departmentRow->addWidget(departmentList);
    rows->addRow(QStringLiteral("Department"), departmentRow);
    auto* layout = new QVBoxLayout(&form);
    layout->addLayout(rows);
    layout->addWidget(save);
    ui::tabInScreenOrder(&form);
    showActive(form);
    code->setFocus();
    QList<QWidget*> visited{code};
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    EXPECT_EQ(visited, (QList<QWidget*>{code, description, department, codeList, departmentList, save}));
}

TEST_F(ScreenKeysTest, APartThatKeepsItsPlaceLeavesTheRestWhereItWas)
{
    ui::Form form(nullptr, QStringLiteral("PlaceForm"));
    auto* box = new QLineEdit(&form);
    auto* list = new QListWidget(&form);
    auto* button = new QPushButton(QStringLiteral("Add F10"), &form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(box);
    layout->addWidget(list, 1);
    layout->addWidget(button);
    ui::keepPlaceWhenHidden({list});
    form.resize(400, 300);
    showActive(form);
    const QRect boxPlace = box->geometry();
    const QRect buttonPlace = button->geometry();
    list->hide();
    QCoreApplication::processEvents();
    form.layout()->activate();
    EXPECT_EQ(box->geometry(), boxPlace);
    EXPECT_EQ(button->geometry(), buttonPlace);
}

} // namespace
