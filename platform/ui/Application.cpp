// The application object: the one place a database error that a screen did not handle ends.
#include "platform/ui/Application.h"

#include <optional>

#include <QAbstractButton>
#include <QEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include "platform/db/EndedWrites.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/WriteFailure.h"

namespace ui {

namespace {

const char* const recordNameProperty = "ui_recordName";
const char* const failureTextProperty = "ui_failureText";
// Set by ui::Form from its show until its first activation has run (Form.cpp).
const char* const openingProperty = "ui_opening";

// A button's caption without its mnemonic and its function-key hint ("Save F4" is "Save").
QString caption(const QAbstractButton* button)
{
    static const QRegularExpression keyHint(QStringLiteral("\\s+F\\d{1,2}$"));
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    text.remove(keyHint);
    return text.simplified();
}

// A button that saves: its caption is "Save" or begins with it ("Save group").
bool savesRecord(const QObject* receiver)
{
    const auto* button = qobject_cast<const QAbstractButton*>(receiver);
    return button && caption(button).section(QLatin1Char(' '), 0, 0) == QLatin1String("Save");
}

// A key or a click the user gave: each is one user action (db::UserAction).
bool userInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

// The button a function key pressed whose action failed (told as a click on it would be).
thread_local QPointer<QObject> pressedByKey;

// What failed, from the widget the action started on outwards to its window; `saving` when the
// action was a Save (a record's "was not saved" rather than "was not read").
QString whatFailed(const QObject* receiver, bool writeUndone, bool saving = false)
{
    writeUndone = writeUndone || saving;
    for (const QObject* at = receiver; at; at = at->parent()) {
        const QVariant text = at->property(failureTextProperty);
        if (text.isValid())
            return text.toString();
        const QVariant name = at->property(recordNameProperty);
        if (name.isValid())
            return QStringLiteral("the %1 was not %2")
                .arg(name.toString(), writeUndone ? QStringLiteral("saved") : QStringLiteral("read"));
        if (at->isWidgetType() && static_cast<const QWidget*>(at)->isWindow())
            break;
    }
    if (const auto* form = dynamic_cast<const Form*>(receiver); form && form->property(openingProperty).toBool())
        return QStringLiteral("the screen was not opened");
    if (saving)
        return QStringLiteral("nothing was saved");
    if (const auto* button = qobject_cast<const QAbstractButton*>(receiver)) {
        const QString pressed = caption(button);
        if (!pressed.isEmpty())
            return QStringLiteral("\"%1\" could not be done").arg(pressed);
    }
    return writeUndone ? QStringLiteral("nothing was saved") : QStringLiteral("what was asked could not be done");
}

// A screen that failed while it opened is closed again, once the loop it was opened in runs (its
// own closing steps may fail the same way: it closes all the same).
void closeAfterFailedOpening(Form* form)
{
    form->setProperty(openingProperty, false);
    // Read by ui::showModal: the opener is not activated again for a child that never opened.
    form->setProperty("ui_failedOpening", true);
    QPointer<Form> guarded(form);
    QMetaObject::invokeMethod(form, [guarded] {
        if (!guarded || !guarded->isVisible())
            return;
        try {
            guarded->reject();
        } catch (const db::Error&) {
            guarded->QDialog::done(QDialog::Rejected);
        }
        if (guarded && guarded->isVisible())
            guarded->QDialog::done(QDialog::Rejected);
    }, Qt::QueuedConnection);
}

bool reporting = false;  // a failure's message is up: failures meanwhile add no second box

void report(QObject* receiver, const db::Error& error, bool writeUndone)
{
    const QString text = failedActionText(error, receiver, writeUndone);
    if (auto* form = dynamic_cast<Form*>(receiver); form && form->property(openingProperty).toBool())
        closeAfterFailedOpening(form);
    if (reporting)
        return;
    reporting = true;
    struct Done {
        ~Done() { reporting = false; }
    } done;
    beep();
    showError(text);
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    const quint64 endedBefore = db::writesEndedByErrors();
    std::optional<db::UserAction> action;
    if (userInput(event))
        action.emplace();
    try {
        const bool handled = QApplication::notify(receiver, event);
        if (action)
            pressedByKey = nullptr;  // a key's failure a screen handled itself names no button later
        return handled;
    } catch (const db::Error& error) {
        QObject* origin = receiver;
        if (pressedByKey && (pressedByKey == receiver || !receiver->isWidgetType()
                             || static_cast<QWidget*>(receiver)->isAncestorOf(static_cast<QWidget*>(pressedByKey.data()))))
            origin = pressedByKey;
        pressedByKey = nullptr;
        report(origin, error, db::writesEndedByErrors() != endedBefore);
        return true;
    }
}

void failedByKey(QAbstractButton* button)
{
    pressedByKey = button;
}

void setRecordName(QWidget* widget, const QString& name)
{
    widget->setProperty(recordNameProperty, name);
}

void setFailureText(QWidget* widget, const QString& text)
{
    widget->setProperty(failureTextProperty, text);
}

QString failedActionText(const db::Error& error, const QObject* receiver, bool writeUndone)
{
    const QString what = whatFailed(receiver, writeUndone);
    switch (error.kind()) {
    case db::ErrorKind::ServerAway:
        // Something of the action was saved before the server went: not "not saved".
        if (db::savedInUserAction())
            return OutcomeUnknownText;
        return QStringLiteral("The database server cannot be reached: %1.")
            .arg(savesRecord(receiver) ? whatFailed(receiver, writeUndone, true) : what);
    case db::ErrorKind::OutcomeUnknown:
        return OutcomeUnknownText;
    case db::ErrorKind::Busy:
    case db::ErrorKind::Exclusive:
        return QStringLiteral("The data is in use on another workstation: %1.  Please wait a moment and try again.").arg(what);
    default:
        break;
    }
    QString reason = error.message().trimmed();
    if (!reason.endsWith(QLatin1Char('.')))
        reason += QLatin1Char('.');
    return what.left(1).toUpper() + what.mid(1) + QStringLiteral(": ") + reason;
}

} // namespace ui
