// The form base: life cycle order, the close refusal while editing, placement in ZRCCash.ini,
// function keys, help and the focused edit colour.
#include <gtest/gtest.h>

#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"
#include "support/TestFolders.h"

namespace {

class RecordingForm : public ui::Form {
public:
    explicit RecordingForm(QWidget* parent = nullptr, const QString& section = QStringLiteral("RecordingForm"),
                           ui::Placement placement = ui::Placement::Position)
        : ui::Form(parent, section, placement)
    {
        setCloseWarning(QStringLiteral("Complete edit, or Cancel!"));
    }
    void FormShow() override { events << QStringLiteral("show"); }
    void FormActivate() override { events << QStringLiteral("activate"); }
    void FormClose() override { events << QStringLiteral("close"); }
    bool isEditing() const override { return editing; }

    QStringList events;
    bool editing = false;
};

class FormTest : public ::testing::Test {
protected:
    testing_support::TempFolders folders;
    ui::ScriptedDialogs dialogs;
};

TEST_F(FormTest, LifeCycleRunsShowActivateAndActivatesAgainWhenAModalChildCloses)
{
    RecordingForm form;
    form.runShow();
    EXPECT_EQ(form.events, (QStringList{"show", "activate"}));

    RecordingForm child(&form, QStringLiteral("ChildForm"));
    dialogs.onForm<RecordingForm>([](RecordingForm& f) {
        f.events << QStringLiteral("answered");
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ui::showModal(child), QDialog::Accepted);
    EXPECT_EQ(child.events, QStringList{"answered"});
    EXPECT_EQ(form.events, (QStringList{"show", "activate", "activate"}));
    EXPECT_EQ(dialogs.formsShown(), QStringList{"RecordingForm"});

    EXPECT_TRUE(form.runClose());
    EXPECT_EQ(form.events.last(), QStringLiteral("close"));
}

// Focus moves to `window`, as a click on it does.
void focusOn(QWidget* window)
{
    window->activateWindow();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

TEST_F(FormTest, AFormMayAskToBeActivatedWhenItComesBackFromAnotherWindowInstead)
{
    struct Case {
        ui::Activation mode;
        QStringList afterModalChild;
        QStringList afterOtherWindow;
    };
    const Case cases[] = {
        // The default: a modal child closing activates; another window does not.
        {ui::Activation::ModalReturn, {"show", "activate", "activate"}, {"show", "activate", "activate"}},
        // Coming back from a non-modal window (a preview) activates; a modal child, a message box
        // or a modal window closing does not.
        {ui::Activation::WindowReturn, {"show", "activate"}, {"show", "activate", "activate"}},
    };
    for (const Case& c : cases) {
        RecordingForm form;
        form.setActivation(c.mode);
        form.show();
        focusOn(&form);
        EXPECT_EQ(form.events, (QStringList{"show", "activate"}));

        RecordingForm child(&form, QStringLiteral("ChildForm"));
        dialogs.onForm<RecordingForm>([](RecordingForm&) { return int(QDialog::Accepted); });
        ui::showModal(child);
        ui::showMessage(QStringLiteral("Saved."));
        EXPECT_EQ(form.events, c.afterModalChild);

        QDialog modalWindow(&form);
        modalWindow.setModal(true);
        modalWindow.show();
        focusOn(&modalWindow);
        modalWindow.hide();
        focusOn(&form);
        EXPECT_EQ(form.events, c.afterModalChild);

        QWidget preview(&form, Qt::Window);
        preview.show();
        focusOn(&preview);
        preview.close();
        focusOn(&form);
        EXPECT_EQ(form.events, c.afterOtherWindow);
        form.runClose();
    }
}

TEST_F(FormTest, ClosingWhileEditingIsRefusedWithTheFormsWarning)
{
    RecordingForm form;
    form.show();
    form.editing = true;
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(dialogs.texts(), QStringList{"Complete edit, or Cancel!"});
    EXPECT_FALSE(form.events.contains(QStringLiteral("close")));

    // Escape is refused as the cross is, with the same words.
    dialogs.clear();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form, &escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(dialogs.texts(), QStringList{"Complete edit, or Cancel!"});

    form.editing = false;
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.events.count(QStringLiteral("close")), 1);
}

TEST_F(FormTest, PlacementIsCreatedEmptyWrittenOnCloseAndRestoredOnShow)
{
    struct Case {
        ui::Placement placement;
        QStringList keys;
    };
    const QList<Case> cases = {
        {ui::Placement::Position, {"Left", "Top", "Width", "Height"}},
        {ui::Placement::PositionAndState, {"Left", "Top", "Width", "Height", "State"}},
        {ui::Placement::None, {}},
    };
    for (const Case& c : cases) {
        QFile::remove(sys::cashIniPath());
        {
            RecordingForm form(nullptr, QStringLiteral("PlacedForm"), c.placement);
            form.runShow();
            EXPECT_EQ(QFile::exists(sys::cashIniPath()), c.placement != ui::Placement::None);
            EXPECT_EQ(ini::IniFile(sys::cashIniPath()).sections(), QStringList());
            form.move(40, 50);
            form.resize(410, 320);
            ASSERT_TRUE(form.runClose());
        }
        const ini::IniFile file(sys::cashIniPath());
        EXPECT_EQ(file.keys(QStringLiteral("PlacedForm")), c.keys);
        if (c.placement == ui::Placement::None)
            continue;
        EXPECT_EQ(file.readInteger("PlacedForm", "Width"), 410);
        EXPECT_EQ(file.readInteger("PlacedForm", "Height"), 320);

        RecordingForm again(nullptr, QStringLiteral("PlacedForm"), c.placement);
        again.resize(100, 100);
        again.runShow();
        EXPECT_EQ(again.size(), QSize(410, 320));
        EXPECT_EQ(again.pos(), QPoint(file.readInteger("PlacedForm", "Left"), file.readInteger("PlacedForm", "Top")));
    }
}

TEST_F(FormTest, AStoredPlacementNeverPutsAWindowBeyondTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ini::IniFile file(sys::cashIniPath());
    file.writeInteger("BigForm", "Left", screen.right() + 500);
    file.writeInteger("BigForm", "Top", -300);
    file.writeInteger("BigForm", "Width", screen.width() + 700);
    file.writeInteger("BigForm", "Height", screen.height() + 800);
    file.save();
    RecordingForm form(nullptr, QStringLiteral("BigForm"));
    form.runShow();
    EXPECT_TRUE(screen.contains(form.geometry())) << form.geometry().x() << "," << form.geometry().y();
    EXPECT_EQ(form.size(), screen.size());

    // A window grown past the screen (a large picture) is saved as the screen shows it.
    form.resize(screen.width() + 200, screen.height() + 100);
    ASSERT_TRUE(form.runClose());
    const ini::IniFile saved(sys::cashIniPath());
    EXPECT_LE(saved.readInteger("BigForm", "Width"), screen.width());
    EXPECT_LE(saved.readInteger("BigForm", "Height"), screen.height());
}

// However it is placed (its opener, its own size, a stored placement, centred over an opener
// at the top of the screen), a window opens with its frame and title bar wholly on its screen.
TEST_F(FormTest, AWindowOpensWhollyOnItsScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QRect place;           // where the window is put before it is shown
        bool centredOnOpener;  // shown over an opener at the top of the screen
    };
    const QList<Case> cases = {
        {"its foot below the screen", QRect(0, screen.height() - 728, 1010, 730), false},
        {"taller than the screen", QRect(10, 10, 640, screen.height() + 40), false},
        {"its title bar above the screen", QRect(200, 0, 640, 600), false},
        {"beyond the right edge", QRect(screen.width() - 100, 100, 400, 300), false},
        {"centred over a short opener at the top", QRect(0, 0, 640, screen.height() - 10), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingForm opener(nullptr, QString(), ui::Placement::None);
        opener.setGeometry(QRect(screen.left() + 100, screen.top() + 4, 560, 300));
        if (c.centredOnOpener)
            opener.show();
        RecordingForm form(c.centredOnOpener ? &opener : nullptr, QString(), ui::Placement::None);
        if (c.centredOnOpener)
            form.resize(c.place.size());
        else
            form.setGeometry(c.place.translated(screen.topLeft()));
        form.show();
        QApplication::processEvents();
        EXPECT_TRUE(screen.contains(form.frameGeometry()))
            << form.frameGeometry().x() << "," << form.frameGeometry().y() << " " << form.frameGeometry().width()
            << "x" << form.frameGeometry().height();
        EXPECT_GT(form.frameGeometry().top(), screen.top() - 1);
        form.hide();
        opener.hide();
    }
    // A window that fits stays where it was put.
    RecordingForm fits(nullptr, QString(), ui::Placement::None);
    fits.setGeometry(QRect(screen.left() + 50, screen.top() + 60, 400, 300));
    fits.show();
    QApplication::processEvents();
    EXPECT_EQ(fits.geometry(), QRect(screen.left() + 50, screen.top() + 60, 400, 300));
}

// The program's title heads every message box whole: a short message does not leave the box
// too narrow for its caption.
TEST_F(FormTest, AMessageBoxIsAsWideAsItsTitle)
{
    const QString title = QStringLiteral("Quillfens Gearwell Version 8.0");
    ui::setApplicationTitle(title);
    const std::unique_ptr<QMessageBox> box =
        ui::messageBox(ui::MessageKind::Error, QStringLiteral("Not a valid part of a number."), ui::Buttons::Ok, {}, nullptr);
    EXPECT_EQ(box->windowTitle(), title);
    box->show();
    QApplication::processEvents();
    QFont bold = box->font();
    bold.setBold(true);
    // The caption in a bold title font, with an icon and three buttons of title-bar height beside it.
    EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(title) + 4 * 24);
    box->hide();
    ui::setApplicationTitle(QString());
}

// A question whose Yes cannot be taken back answers No to Enter and to Escape, in the program's
// box as in the tests' scripted one.
TEST_F(FormTest, AQuestionWithTheSafeDefaultAnswersNoToEnter)
{
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        const std::unique_ptr<QMessageBox> box = ui::messageBox(ui::MessageKind::Confirmation, QStringLiteral("Record it?"),
                                                                ui::Buttons::YesNoDefaultNo, {}, nullptr);
        box->show();
        QApplication::processEvents();
        QTest::keyClick(box.get(), Qt::Key(key));
        EXPECT_EQ(box->clickedButton(), box->button(QMessageBox::No)) << key;
    }
    ui::ScriptedDialogs scripted;
    EXPECT_FALSE(ui::askYesNoDefaultNo(QStringLiteral("Record it?")));
    EXPECT_TRUE(ui::askYesNo(QStringLiteral("Leave?")));
    scripted.answer(ui::Answer::Yes);
    EXPECT_TRUE(ui::askYesNoDefaultNo(QStringLiteral("Record it?")));
}

TEST_F(FormTest, MissingKeysKeepTheCurrentPlacementAndStateIsRestored)
{
    ini::IniFile file(sys::cashIniPath());
    file.writeInteger("HubForm", "Width", 500);
    file.writeInteger("HubForm", "State", 2);
    file.save();
    RecordingForm form(nullptr, QStringLiteral("HubForm"), ui::Placement::PositionAndState);
    form.resize(300, 200);
    form.runShow();
    EXPECT_EQ(form.width(), 500);
    EXPECT_EQ(form.height(), 200);
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
}

TEST_F(FormTest, FunctionKeysClickTheirButtonOnlyWhileItIsEnabled)
{
    RecordingForm form;
    auto* save = new QPushButton(QStringLiteral("&Save"), &form);
    int clicks = 0;
    QObject::connect(save, &QPushButton::clicked, [&clicks] { ++clicks; });
    form.setFunctionKeyButton(Qt::Key_F4, save);

    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(&form, &f4);
    EXPECT_EQ(clicks, 1);
    save->setEnabled(false);
    QApplication::sendEvent(&form, &f4);
    EXPECT_FALSE(form.pressFunctionKey(Qt::Key_F4));
    EXPECT_FALSE(form.pressFunctionKey(Qt::Key_F6));  // no button for it
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormTest, F1WithoutAnInstalledHelpFolderSaysSo)
{
    RecordingForm form;
    form.setHelpContext(20);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&form, &f1);
    EXPECT_EQ(dialogs.texts(), QStringList{ui::noHelpText()});
}

TEST_F(FormTest, FocusedEditBoxTurnsSkyBlueAndBackOnLeaving)
{
    RecordingForm form;
    auto* edit = new QLineEdit(&form);
    const QColor normal = edit->palette().color(QPalette::Base);
    form.runShow();
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(edit, &in);
    EXPECT_EQ(edit->palette().color(QPalette::Base), ui::FocusedEditColour);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &out);
    EXPECT_EQ(edit->palette().color(QPalette::Base), normal);
    // Back in view mode, the box that had the focus greys as a box that never had it.
    auto* neighbour = new QLineEdit(&form);
    edit->setEnabled(false);
    neighbour->setEnabled(false);
    EXPECT_EQ(edit->palette().color(QPalette::Disabled, QPalette::Base),
              neighbour->palette().color(QPalette::Disabled, QPalette::Base));
}

// A screen closed with a box still holding the focus and a typed text: the box's "editing
// finished" as the window goes must not run the screen's handler on a screen half taken down.
TEST_F(FormTest, ABoxHoldingTheFocusSaysNothingToItsScreenAsTheScreenIsDestroyed)
{
    struct TypedForm : RecordingForm {
        explicit TypedForm(int& heard) : box(new QLineEdit(this))
        {
            connect(box, &QLineEdit::editingFinished, this, [this, &heard] {
                ++heard;
                typed = box->text();
            });
        }
        QLineEdit* box;
        QString typed;
    };
    int heard = 0;
    auto form = std::make_unique<TypedForm>(heard);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->box->setFocus();
    QTest::keyClicks(form->box, QStringLiteral("C1"));
    ASSERT_TRUE(form->box->hasFocus());
    form.reset();
    EXPECT_EQ(heard, 0);
}

TEST(ScriptedDialogsTest, AnswersFromTheScriptThenWithTheFirstButtonAndRecordsEverything)
{
    ui::ScriptedDialogs dialogs;
    dialogs.answer(ui::Answer::Cancel);
    EXPECT_EQ(ui::confirm(QStringLiteral("first?")), ui::Answer::Cancel);
    EXPECT_EQ(ui::confirm(QStringLiteral("second?")), ui::Answer::Ok);
    EXPECT_TRUE(ui::askYesNo(QStringLiteral("third?")));
    ui::beep();
    ui::showError(QStringLiteral("broken"));
    EXPECT_EQ(dialogs.log(), (QStringList{"first?", "second?", "third?", "<beep>", "broken"}));
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_EQ(dialogs.messages().last().kind, ui::MessageKind::Error);

    // A child without a handler is recorded and answered Rejected.
    QDialog child;
    EXPECT_EQ(ui::showModal(child), QDialog::Rejected);
    EXPECT_EQ(dialogs.formsShown(), QStringList{"QDialog"});
}

} // namespace
