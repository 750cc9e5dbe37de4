// Every beep, message box, confirmation, error box, text prompt and file chooser of the system
// goes through one service, and so does opening a child form modally. The program shows Qt
// boxes; tests install ScriptedDialogs, which records every text and answers from a script, and
// answers child forms through handlers that set their result fields, without a display.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace ui {

enum class MessageKind { Information, Warning, Error, Confirmation };
// YesNoDefaultNo: Yes and No with No the default (what Enter answers), for a question whose Yes
// does something that cannot be taken back.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore, Cancel, YesNoDefaultNo };
enum class Answer { None, Ok, Cancel, Yes, No, Retry, Abort, Ignore };

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The installed service: Qt boxes unless a test installed another.
    static Dialogs& instance();
    // Installs `dialogs` (the caller keeps ownership); nullptr goes back to Qt boxes.
    static void install(Dialogs* dialogs);

    virtual void beep() = 0;
    // A message box with `text` and `buttons`; returns the button pressed. A box closed
    // without a button answers Cancel (or No when it has no Cancel).
    virtual Answer message(MessageKind kind, const QString& text, Buttons buttons = Buttons::Ok,
                           const QString& caption = {}) = 0;
    // A one-line text prompt; nullopt when cancelled.
    virtual std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                             const QString& value = {}) = 0;
    // File and folder choosers; empty text when cancelled.
    virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& file, const QString& filter) = 0;
    virtual QString folderName(const QString& caption, const QString& folder) = 0;
    // Shows `form` modally and returns its result (QDialog::Accepted or Rejected).
    virtual int execModal(QDialog& form) = 0;
};

// The caption of message boxes that name none (the program sets its title at start).
void setApplicationTitle(const QString& title);

// Short forms over Dialogs::instance().
void beep();
void showMessage(const QString& text, const QString& caption = {});   // information, OK
void showWarning(const QString& text, const QString& caption = {});   // warning, OK
void showError(const QString& text, const QString& caption = {});     // error, OK
Answer showError(const QString& text, Buttons buttons, const QString& caption = {});
Answer confirm(const QString& text, Buttons buttons = Buttons::OkCancel, const QString& caption = {});
bool askYesNo(const QString& text, const QString& caption = {});      // true for Yes
// As askYesNo, with No the default: Enter (or a closed box) answers No.
bool askYesNoDefaultNo(const QString& text, const QString& caption = {});

// The refusal: a beep and the message what was refused and why (a missing code, a duplicate,
// a record in use, a finalised GST period), always with the warning icon, so that every form
// refuses alike. Returns false, so a check can end with `return ui::refuse(...)`.
bool refuse(const QString& text, const QString& caption = {});
// The failure: a beep and an error box saying what could not be done (a write or a file that
// failed, tables that would not open). Returns false, as refuse() does.
bool showFailure(const QString& text, const QString& caption = {});

// Opens a child form modally through the service and returns its result. When the child
// closes, the opener (the nearest ui::Form among the child's parents) is activated again,
// so its FormActivate runs as it would when a modal child closes on screen.
int showModal(QDialog& child);

// Qt message boxes and choosers: the program's service.
class QtDialogs : public Dialogs {
public:
    void beep() override;
    Answer message(MessageKind kind, const QString& text, Buttons buttons, const QString& caption) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& value) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& file, const QString& filter) override;
    QString folderName(const QString& caption, const QString& folder) override;
    int execModal(QDialog& form) override;
};

// The test service. It installs itself on construction and restores the previous service on
// destruction. Messages are answered from the queue of answers, or, when it is empty, with the
// box's default button, as Enter would: its first (Ok, Yes, Retry, Abort, or Cancel for a
// Cancel-only box), but No for YesNoDefaultNo. Child forms are
// answered by the first handler registered for their class; a child without a handler is
// recorded and answered Rejected. Nothing is ever shown.
class ScriptedDialogs : public Dialogs {
public:
    struct Entry {
        MessageKind kind;
        QString text;
        Buttons buttons;
        Answer answer;
        QString caption;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Script
    void answer(Answer next);                        // queued for the next message boxes
    void answerInput(std::optional<QString> next);   // queued for the next text prompts
    void answerFile(const QString& next);            // queued for the next file or folder choosers
    // `handler(form)` runs in place of the modal loop for every child of class T (or derived);
    // it may set the form's fields or call its handlers, and returns the result code.
    template <class T, class Handler>
    void onForm(Handler handler)
    {
        formHandlers_.push_back([handler](QDialog& form) -> std::optional<int> {
            if (auto* typed = dynamic_cast<T*>(&form))
                return handler(*typed);
            return std::nullopt;
        });
    }

    // Records
    int beeps() const { return beeps_; }
    const QList<Entry>& messages() const { return messages_; }
    QStringList texts() const;          // the message texts in order
    QStringList log() const;            // "<beep>" and the message texts, in the order they came
    bool saw(const QString& text) const;
    QStringList formsShown() const { return formsShown_; }  // class names of the children shown
    void clear();                       // forgets the records (not the script)

    // Dialogs
    void beep() override;
    Answer message(MessageKind kind, const QString& text, Buttons buttons, const QString& caption) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& value) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& file, const QString& filter) override;
    QString folderName(const QString& caption, const QString& folder) override;
    int execModal(QDialog& form) override;

private:
    Dialogs* previous_ = nullptr;
    int beeps_ = 0;
    QList<Entry> messages_;
    QStringList log_;
    QStringList formsShown_;
    QList<Answer> answers_;
    QList<std::optional<QString>> inputs_;
    QStringList files_;
    std::vector<std::function<std::optional<int>(QDialog&)>> formHandlers_;
};

} // namespace ui
