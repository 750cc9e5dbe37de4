// The programs' application object. A database error that leaves a screen's handler (the
// server stopped, a wait for it ended at the prompt, data busy elsewhere) ends where the event
// loop called the handler: the user is told in one message what failed, every window stays as
// it was, and the program carries on. A screen that fails while it opens is closed again.
//
// The message names what failed from the widget the action started on and the widgets around
// it, nearest first: a text of its own ("the report was not made"), or a record's name
// ("invoice": "the invoice was not read", or "was not saved" when the error undid a write or the
// action was a Save); else the caption of the button pressed ("\"Bank transactions\" could not
// be done"). Each key or click is one user action (db::UserAction): when the server cannot be
// reached after the action saved something, the message says that whether it was saved is not
// known, never that it was not saved.
//
// Use: `ui::Application app(argc, argv);` in main(), then
//     ui::setRecordName(InvoiceGroup, QStringLiteral("invoice"));   // in a form's construction
#pragma once

#include <QApplication>
#include <QString>

class QAbstractButton;
class QEvent;
class QObject;
class QWidget;

namespace db {
class Error;
}

namespace ui {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// What an action on `widget` or the widgets inside it works on, for the message of its failure.
void setRecordName(QWidget* widget, const QString& name);
// The whole of what failed, for an action on `widget` or inside it ("the report was not made").
void setFailureText(QWidget* widget, const QString& text);

// The message of `error` ending an action that started on `receiver`; `writeUndone` when the
// error ended a write (nothing of it was saved).
QString failedActionText(const db::Error& error, const QObject* receiver, bool writeUndone);

// A function key pressed `button` and its action failed: the failure is told as a click on the
// button would be (ui::Form calls it).
void failedByKey(QAbstractButton* button);

} // namespace ui
