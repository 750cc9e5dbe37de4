// The form base: life cycle, window placement, help, function keys and focus colour.
#include "platform/ui/Form.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QWindow>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QMargins>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextEdit>
#include <QUrl>

#include "platform/db/Error.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"
#include "platform/ui/Application.h"
#include "platform/ui/DateBoxes.h"
#include "platform/ui/Dialogs.h"

namespace ui {

namespace {

const char* const savedBaseProperty = "ui_savedBaseColour";
// Set on a box while the user has typed into it since it was entered.
const char* const typedSinceEntryProperty = "ui_typedSinceEntry";
// Set on a box entered by a click while it held the screen's text.
const char* const selectOnReleaseProperty = "ui_selectOnRelease";
const char* const watchedTypingProperty = "ui_watchedTyping";
// Set by ui::RecordMode on a record's Cancel button.
const char* const cancelsEditProperty = "ui_cancelsEdit";
// Read by ui::Application: set from the show until the first activation has run.
const char* const openingProperty = "ui_opening";

// The list box whose dropped-down list `watched` is; nothing for anything else.
QComboBox* listDroppedDownIn(QObject* watched)
{
    auto* view = qobject_cast<QAbstractItemView*>(watched);
    for (QObject* o = view ? view->parent() : nullptr; o; o = o->parent())
        if (auto* list = qobject_cast<QComboBox*>(o))
            return list->view() == view ? list : nullptr;
    return nullptr;
}

int stateNumber(Qt::WindowStates state)
{
    if (state & Qt::WindowMinimized)
        return 1;
    if (state & Qt::WindowMaximized)
        return 2;
    return 0;
}

Qt::WindowStates stateFromNumber(int number)
{
    switch (number) {
    case 1: return Qt::WindowMinimized;
    case 2: return Qt::WindowMaximized;
    default: return Qt::WindowNoState;
    }
}

bool isEditBox(QObject* object)
{
    return qobject_cast<QLineEdit*>(object) || qobject_cast<QAbstractSpinBox*>(object)
        || qobject_cast<QTextEdit*>(object) || qobject_cast<QPlainTextEdit*>(object);
}

// The help topic of a context: "<n>.html" in a help folder (or in its subfolder of the named
// help file), else that folder's index.
QString helpTopic(const QString& helpFile, int context)
{
    const QString sub = helpFile.isEmpty() ? QString() : QFileInfo(helpFile).completeBaseName();
    const QStringList folders = {QDir(sys::zrlFolder()).filePath(QStringLiteral("help")),
                                 QDir(sys::programFilesFolder()).filePath(QStringLiteral("help"))};
    for (const QString& folder : folders) {
        const QDir dir(sub.isEmpty() ? folder : QDir(folder).filePath(sub));
        if (!dir.exists())
            continue;
        const QString topic = dir.filePath(QString::number(context) + QStringLiteral(".html"));
        if (context > 0 && QFileInfo::exists(topic))
            return topic;
        const QString index = dir.filePath(QStringLiteral("index.html"));
        if (QFileInfo::exists(index))
            return index;
    }
    return {};
}

// Follows which window of the program has the focus, so that a form that asks to be activated
// when it gets the focus back from a non-modal window (a report preview) can tell that from a
// modal child, a pick list or a message box closing. Pop-ups (a list's drop-down, a calendar)
// and the moments when no window of the program has the focus are passed over.
class FocusFollower : public QObject {
public:
    static void start()
    {
        static FocusFollower* follower = nullptr;
        if (!follower && qApp) {
            follower = new FocusFollower(qApp);
            connect(qApp, &QGuiApplication::focusWindowChanged, follower, &FocusFollower::changed);
            follower->changed(QGuiApplication::focusWindow());
        }
    }

private:
    using QObject::QObject;

    static bool modal(QWindow* window)
    {
        if (window->modality() != Qt::NonModal)
            return true;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == window)
                return top->isModal();
        }
        return false;
    }

    static Form* formOf(QWindow* window)
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == window)
                return dynamic_cast<Form*>(top);
        }
        return nullptr;
    }

    void changed(QWindow* window)
    {
        if (!window || window->type() == Qt::Popup || window->type() == Qt::ToolTip || window == current_)
            return;
        // The window that had the focus may be gone by now (a preview deletes itself).
        const bool cameFromWindow = haveCurrent_ && !currentModal_;
        current_ = window;
        haveCurrent_ = true;
        currentModal_ = modal(window);
        Form* form = formOf(window);
        if (!form)
            return;
        // The first focus of a form follows its first show, which activates it already.
        const bool returning = form->property(focusedBeforeProperty).toBool();
        form->setProperty(focusedBeforeProperty, true);
        if (returning && cameFromWindow && form->activation() == Activation::WindowReturn && form->hasBeenShown()
            && form->isVisible())
            form->runActivate();
    }

    static constexpr const char* focusedBeforeProperty = "ui_focusedBefore";
    QPointer<QWindow> current_;
    bool haveCurrent_ = false;
    bool currentModal_ = false;
};

void watchTyping(QLineEdit* box, QObject* context)
{
    if (box->property(watchedTypingProperty).toBool())
        return;
    box->setProperty(watchedTypingProperty, true);
    QObject::connect(box, &QLineEdit::textEdited, context, [box] { box->setProperty(typedSinceEntryProperty, true); });
    // The screen proposing a text in the box being worked in (a default that follows another
    // choice) selects it, so typing replaces it; once the user has typed, nothing is selected.
    QObject::connect(box, &QLineEdit::textChanged, context, [box] {
        if (box->hasFocus() && !box->property(typedSinceEntryProperty).toBool() && !box->isReadOnly()
            && !box->text().isEmpty())
            box->selectAll();
    });
}

// The frame the desktop draws round a window: what the window system reports once it knows,
// else room for a title bar and thin borders as desktops draw them.
QMargins windowFrame(const QWidget& window)
{
    if (window.windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (const QWindow* handle = window.windowHandle()) {
        const QMargins known = handle->frameMargins();
        if (!known.isNull())
            return known;
    }
    return QMargins(4, 32, 4, 4);
}

// Moves `window` and, where it must, cuts it down so that it opens wholly on the screen it is
// on, its title bar and frame included: wherever its opener, a stored placement or its own
// size would put it, its title bar and its foot stay within reach.
void keepWindowOnScreen(QWidget& window)
{
    if (!window.isWindow()
        || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    const QRect place = window.geometry();
    const QScreen* screen = QGuiApplication::screenAt(place.center());
    if (!screen)
        screen = window.screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry().marginsRemoved(windowFrame(window));
    QRect fitted(place.topLeft(), place.size().boundedTo(room.size()).expandedTo(window.minimumSize()));
    fitted.moveLeft(std::clamp(fitted.left(), room.left(), std::max(room.left(), room.right() - fitted.width() + 1)));
    fitted.moveTop(std::clamp(fitted.top(), room.top(), std::max(room.top(), room.bottom() - fitted.height() + 1)));
    if (fitted != place)
        window.setGeometry(fitted);
}

} // namespace

QString noHelpText()
{
    return QStringLiteral("Help is not installed on this computer.");
}

Form::Form(QWidget* parent, const QString& section, Placement placement)
    : QDialog(parent)
    , section_(section)
    , placement_(section.isEmpty() ? Placement::None : placement)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    FocusFollower::start();
    watchDateBoxes();
}

Form::~Form()
{
    // The dialog hides itself as it goes, and the box that had the focus then says its editing
    // finished. By now the screen's own members are gone, so nothing of its boxes may reach it.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

bool Form::FormCloseQuery()
{
    if (isEditing() && !closeWarning_.isEmpty()) {
        showWarning(closeWarning_);
        return false;
    }
    return !isEditing();
}

void Form::runShow()
{
    closing_ = false;
    watchEditBoxes();
    restorePlacement();
    FormShow();
    shown_ = true;
    runActivate();
}

void Form::runActivate()
{
    FormActivate();
}

bool Form::runClose()
{
    if (closing_)
        return true;
    if (!FormCloseQuery())
        return false;
    closing_ = true;
    FormClose();
    savePlacement();
    return true;
}

void Form::restorePlacement()
{
    if (placement_ == Placement::None)
        return;
    ini::IniFile file(sys::cashIniPath());
    if (!file.exists()) {
        try {
            file.save();
        } catch (const std::exception&) {
            // A settings folder that cannot be written only costs the placement.
        }
        return;
    }
    // Left, Top, Width and Height are the client area, written and read the same way, so a
    // window reopens exactly where it was whatever frame the desktop draws round it.
    const QRect current = geometry();
    QRect stored(file.readInteger(section_, QStringLiteral("Left"), current.x()),
                 file.readInteger(section_, QStringLiteral("Top"), current.y()),
                 file.readInteger(section_, QStringLiteral("Width"), current.width()),
                 file.readInteger(section_, QStringLiteral("Height"), current.height()));
    if (stored.width() <= 0 || stored.height() <= 0)
        stored.setSize(current.size());
    setGeometry(placementOnScreen(stored));
    if (placement_ == Placement::PositionAndState) {
        const int state = file.readInteger(section_, QStringLiteral("State"), stateNumber(windowState()));
        setWindowState(stateFromNumber(state));
    }
}

void Form::savePlacement()
{
    if (placement_ == Placement::None)
        return;
    // A maximised window keeps the place it goes back to; a window grown past the screen is
    // kept as the screen can show it.
    const bool maximised = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    const QRect place = placementOnScreen(maximised && normalGeometry().isValid() ? normalGeometry() : geometry());
    ini::IniFile file(sys::cashIniPath());
    file.writeInteger(section_, QStringLiteral("Left"), place.x());
    file.writeInteger(section_, QStringLiteral("Top"), place.y());
    file.writeInteger(section_, QStringLiteral("Width"), place.width());
    file.writeInteger(section_, QStringLiteral("Height"), place.height());
    if (placement_ == Placement::PositionAndState)
        file.writeInteger(section_, QStringLiteral("State"), stateNumber(windowState()));
    try {
        file.save();
    } catch (const std::exception&) {
        // As above: the form closes all the same.
    }
}

QRect placementOnScreen(const QRect& place)
{
    const QScreen* screen = QGuiApplication::screenAt(place.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return place;
    const QRect available = screen->availableGeometry();
    QRect fitted(place.topLeft(), place.size().boundedTo(available.size()));
    fitted.moveLeft(std::clamp(fitted.left(), available.left(), available.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), available.top(), available.bottom() - fitted.height() + 1));
    return fitted;
}

QRect roomOnScreen(const QWidget& window, const QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return window.geometry();
    return screen->availableGeometry().marginsRemoved(windowFrame(window));
}

QString Form::helpTopicPath() const
{
    return helpTopic(helpFile_, helpContext_);
}

void Form::showHelp()
{
    const QString topic = helpTopicPath();
    if (topic.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(topic)))
        showMessage(noHelpText());
}

void Form::setFunctionKeyButton(int key, QAbstractButton* button)
{
    functionKeys_.insert(key, {{button, {}}});
}

void Form::addFunctionKeyButton(int key, QAbstractButton* button, std::function<bool()> holdsFocus)
{
    functionKeys_[key].append({button, std::move(holdsFocus)});
}

void Form::setEscapeButton(QAbstractButton* button)
{
    setFunctionKeyButton(Qt::Key_Escape, button);
}

bool Form::pressEscape()
{
    // An edit under way is cancelled first, as its Cancel button does (ui::RecordMode marks the
    // Cancel buttons of its records; a form's F5 is its Cancel too): the next Escape leaves.
    for (QAbstractButton* cancel : findChildren<QAbstractButton*>()) {
        if (cancel->property(cancelsEditProperty).toBool() && cancel->isEnabled()) {
            cancel->click();
            return true;
        }
    }
    if (pressFunctionKey(Qt::Key_F5))
        return true;
    if (pressFunctionKey(Qt::Key_Escape))
        return true;
    if (!escapeCloses_)
        return false;
    // As the window's cross: the close query refuses, with its warning, while a record is open.
    return close();
}

bool Form::pressFunctionKey(int key)
{
    QAbstractButton* chosen = nullptr;
    for (const FunctionKeyButton& bound : functionKeys_.value(key)) {
        if (!bound.button || !bound.button->isEnabled())
            continue;
        if (bound.holdsFocus && bound.holdsFocus()) {
            chosen = bound.button;
            break;
        }
        if (!chosen)
            chosen = bound.button;
    }
    if (!chosen)
        return false;
    try {
        chosen->click();
    } catch (const db::Error&) {
        failedByKey(chosen);  // said as a click on the button would be
        throw;
    }
    return true;
}

void Form::setBackgroundColour(const QColor& colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    setAutoFillBackground(true);
}

void Form::done(int result)
{
    if (!runClose())
        return;
    QDialog::done(result);
}

void Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    closing_ = false;
    watchEditBoxes();
    restorePlacement();
    // Until its first activation has run the form is opening: a database error meanwhile
    // closes it again (ui::Application), so no screen stays up half set up.
    setProperty(openingProperty, true);
    FormShow();
    keepWindowOnScreen(*this);
    shown_ = true;
    // Activation follows the show once the window is up, as it does on screen. It is delivered
    // to the form itself, so that a failure in it is known to be the form's.
    QMetaObject::invokeMethod(this, [this] {
        if (isVisible() && !closing_)
            runActivate();
        setProperty(openingProperty, false);
    }, Qt::QueuedConnection);
}

void Form::closeEvent(QCloseEvent* event)
{
    if (!runClose()) {
        event->ignore();
        return;
    }
    event->accept();
    if (isVisible())
        QDialog::done(QDialog::Rejected);
}

void Form::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        showHelp();
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        pressEscape();
        return;
    }
    if (functionKeys_.contains(key) && event->modifiers() == Qt::NoModifier) {
        pressFunctionKey(key);
        event->accept();
        return;
    }
    // Any other Escape (with a modifier) stays with the form rather than QDialog's reject.
    if (key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    // A list or a date box keeps F4 for its own pop-up; a function key the form shows acts as
    // its button whichever box has the focus, a list's dropped-down list too (which closes).
    QComboBox* dropped = event->type() == QEvent::KeyPress ? listDroppedDownIn(watched) : nullptr;
    if (event->type() == QEvent::KeyPress
        && (qobject_cast<QComboBox*>(watched) || dropped || qobject_cast<QDateTimeEdit*>(watched))) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() >= Qt::Key_F2 && key->key() <= Qt::Key_F35 && key->modifiers() == Qt::NoModifier
            && hasFunctionKey(key->key())) {
            if (dropped)
                dropped->hidePopup();
            keyPressEvent(key);
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn)
        selectOnEntry(watched, static_cast<QFocusEvent*>(event)->reason());
    // A click that entered a box holding the screen's text selects it once the button is up,
    // unless the click itself dragged a selection.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && box->property(selectOnReleaseProperty).toBool()) {
            box->setProperty(selectOnReleaseProperty, QVariant());
            if (!box->hasSelectedText())
                box->selectAll();
        }
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && isEditBox(watched)) {
            // Only the colours of a box in use change: a box disabled later (a record back to
            // view) greys as its neighbours do, whether or not it ever had the focus.
            QPalette pal = widget->palette();
            if (event->type() == QEvent::FocusIn) {
                if (!widget->property(savedBaseProperty).isValid())
                    widget->setProperty(savedBaseProperty, pal.color(QPalette::Active, QPalette::Base));
                for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                    pal.setColor(group, QPalette::Base, FocusedEditColour);
            } else {
                const QVariant saved = widget->property(savedBaseProperty);
                const QColor base = saved.isValid() ? saved.value<QColor>() : palette().color(QPalette::Active, QPalette::Base);
                for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                    pal.setColor(group, QPalette::Base, base);
                widget->setProperty(savedBaseProperty, QVariant());
            }
            widget->setPalette(pal);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form::selectOnEntry(QObject* watched, Qt::FocusReason reason)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return;
    // A box entered by the keyboard or by the form (Tab selects by itself) takes what it holds
    // as a whole, so typing replaces a prompt or a default instead of running on from it. A
    // click does the same while the box holds what the screen put there (nothing typed into it
    // since); a click into the user's own typing places the cursor where it falls. Coming back
    // to the window finds the box as it was left.
    const bool returning = reason == Qt::ActiveWindowFocusReason && lastEntered_ == box;
    const bool entering = reason == Qt::OtherFocusReason || reason == Qt::ActiveWindowFocusReason;
    box->setProperty(selectOnReleaseProperty, QVariant());
    if (!returning)
        box->setProperty(typedSinceEntryProperty, QVariant());
    if (!returning && !box->isReadOnly() && !box->text().isEmpty()) {
        if (entering)
            box->selectAll();
        else if (reason == Qt::MouseFocusReason && !box->isModified())
            box->setProperty(selectOnReleaseProperty, true);
    }
    lastEntered_ = box;
}

void Form::watchEditBoxes()
{
    const QList<QWidget*> widgets = findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (isEditBox(widget) || qobject_cast<QComboBox*>(widget))
            widget->installEventFilter(this);
        // A spin box or a list keeps its own selection in the box it is made of.
        auto* box = qobject_cast<QLineEdit*>(widget);
        if (box && !qobject_cast<QAbstractSpinBox*>(box->parentWidget()) && !qobject_cast<QComboBox*>(box->parentWidget()))
            watchTyping(box, this);
        if (auto* list = qobject_cast<QComboBox*>(widget))
            list->view()->installEventFilter(this);
    }
}

} // namespace ui
