// The form base: life cycle, window placement, help, function keys and focus colour.
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"

namespace ui {

namespace {

const char* const savedBaseProperty = "ui_savedBaseColour";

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

// The help topic of a context: "<n>.html" in a help folder, else that folder's index.
QString helpTopic(int context)
{
    const QStringList folders = {QDir(sys::zrlFolder()).filePath(QStringLiteral("help")),
                                 QDir(sys::programFilesFolder()).filePath(QStringLiteral("help"))};
    for (const QString& folder : folders) {
        const QDir dir(folder);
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
}

Form::~Form() = default;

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
    const int left = file.readInteger(section_, QStringLiteral("Left"), x());
    const int top = file.readInteger(section_, QStringLiteral("Top"), y());
    const int width = file.readInteger(section_, QStringLiteral("Width"), this->width());
    const int height = file.readInteger(section_, QStringLiteral("Height"), this->height());
    move(left, top);
    if (width > 0 && height > 0)
        resize(width, height);
    if (placement_ == Placement::PositionAndState) {
        const int state = file.readInteger(section_, QStringLiteral("State"), stateNumber(windowState()));
        setWindowState(stateFromNumber(state));
    }
}

void Form::savePlacement()
{
    if (placement_ == Placement::None)
        return;
    ini::IniFile file(sys::cashIniPath());
    file.writeInteger(section_, QStringLiteral("Left"), x());
    file.writeInteger(section_, QStringLiteral("Top"), y());
    file.writeInteger(section_, QStringLiteral("Width"), width());
    file.writeInteger(section_, QStringLiteral("Height"), height());
    if (placement_ == Placement::PositionAndState)
        file.writeInteger(section_, QStringLiteral("State"), stateNumber(windowState()));
    try {
        file.save();
    } catch (const std::exception&) {
        // As above: the form closes all the same.
    }
}

void Form::showHelp()
{
    const QString topic = helpTopic(helpContext_);
    if (topic.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(topic)))
        showMessage(noHelpText());
}

void Form::setFunctionKeyButton(int key, QAbstractButton* button)
{
    functionKeys_.insert(key, button);
}

bool Form::pressFunctionKey(int key)
{
    const QPointer<QAbstractButton> button = functionKeys_.value(key);
    if (!button || !button->isEnabled())
        return false;
    button->click();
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
    FormShow();
    shown_ = true;
    // Activation follows the show once the window is up, as it does on screen.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !closing_)
            runActivate();
    });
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
    if (functionKeys_.contains(key) && event->modifiers() == Qt::NoModifier) {
        pressFunctionKey(key);
        event->accept();
        return;
    }
    // Escape does not close a form: leaving goes through its own buttons and guards.
    if (key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && isEditBox(watched)) {
            QPalette pal = widget->palette();
            if (event->type() == QEvent::FocusIn) {
                if (!widget->property(savedBaseProperty).isValid())
                    widget->setProperty(savedBaseProperty, pal.color(QPalette::Base));
                pal.setColor(QPalette::Base, FocusedEditColour);
            } else {
                const QVariant saved = widget->property(savedBaseProperty);
                pal.setColor(QPalette::Base, saved.isValid() ? saved.value<QColor>()
                                                             : palette().color(QPalette::Base));
                widget->setProperty(savedBaseProperty, QVariant());
            }
            widget->setPalette(pal);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form::watchEditBoxes()
{
    const QList<QWidget*> widgets = findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (isEditBox(widget))
            widget->installEventFilter(this);
    }
}

} // namespace ui
