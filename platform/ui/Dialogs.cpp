// The dialog service: Qt boxes for the program, a scripted recorder for tests.
#include "platform/ui/Dialogs.h"

#include <typeinfo>
#if defined(__GNUG__)
#include <cxxabi.h>
#include <cstdlib>
#endif

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"

namespace ui {

namespace {

// Carries the program's boxes, choosers and child forms to whichever service is installed. The
// free functions ask Dialogs::instance() on each call, which gives the installed service or else
// the Qt one. QtDialogs turns the program's button sets into Qt's and the pressed button back into
// an Answer, while ScriptedDialogs records the call and answers from its queues and form handlers.
// The installed pointer and the program title are shared by the whole program and have no lock.
Dialogs* installed = nullptr;
// The text lives inside the function so that it is constructed on first use, even when that comes
// from another file's static initialisation.
QString& titleText()
{
    static QString title;
    return title;
}

QtDialogs& qtDialogs()
{
    static QtDialogs dialogs;
    return dialogs;
}

QMessageBox::StandardButtons standardButtons(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    // Both sets show the same two buttons; messageBox() makes the difference by moving the default
    // to No.
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case Buttons::Cancel: return QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

Answer fromStandard(int button, Buttons buttons)
{
    switch (button) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: break;
    }
    // A code that matches no button still needs an answer: No for the two sets that have only Yes
    // and No, Cancel for the others.
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoDefaultNo ? Answer::No : Answer::Cancel;
}

// The button Enter presses.
Answer defaultButton(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Answer::Ok;
    case Buttons::YesNoDefaultNo: return Answer::No;
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return Answer::Yes;
    case Buttons::RetryCancel: return Answer::Retry;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    case Buttons::Cancel: return Answer::Cancel;
    }
    return Answer::Ok;
}

// The first text that is not empty wins: the caption given, the title set by
// setApplicationTitle(), then the names Qt holds for the application.
QString applicationCaption(const QString& caption)
{
    if (!caption.isEmpty())
        return caption;
    if (!titleText().isEmpty())
        return titleText();
    const QString title = QApplication::applicationDisplayName();
    return title.isEmpty() ? QApplication::applicationName() : title;
}

// "shell::TCBWizardForm" -> "TCBWizardForm"
QString className(const std::type_info& type)
{
    QString name = QString::fromLatin1(type.name());
#if defined(__GNUG__)
    int status = 0;
    // The demangled name comes from malloc, so it goes back through free. On failure the result is
    // null and the raw name stays.
    if (char* plain = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status)) {
        name = QString::fromLatin1(plain);
        std::free(plain);
    }
#endif
    // The last "::" counts, so nested namespaces go too. In "shell::TCBWizardForm" it is at 5, and
    // the name is taken from 7 on.
    const qsizetype colon = name.lastIndexOf(QLatin1String("::"));
    return colon >= 0 ? name.mid(colon + 2) : name;
}

// The window a box or chooser belongs to: the one the user is working in. That is the modal
// form, or a window of its own that stays usable beside it (a preview); a box parented to the
// form would hand the focus back to the form when it closes, and the preview would drop behind.
QWidget* activeParent()
{
    // No window is active while the user works in another program; the modal form is then the next
    // best parent. Both may be null, which gives a box without a parent.
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return QApplication::activeModalWidget();
}

} // namespace

Dialogs& Dialogs::instance()
{
    return installed ? *installed : qtDialogs();
}

void Dialogs::install(Dialogs* dialogs)
{
    // Only the pointer is kept, so a service must be taken out before it is destroyed, as
    // ScriptedDialogs does in its destructor.
    installed = dialogs;
}

void setApplicationTitle(const QString& title) { titleText() = title; }

void beep() { Dialogs::instance().beep(); }

void showMessage(const QString& text, const QString& caption)
{
    Dialogs::instance().message(MessageKind::Information, text, Buttons::Ok, caption);
}

void showWarning(const QString& text, const QString& caption)
{
    Dialogs::instance().message(MessageKind::Warning, text, Buttons::Ok, caption);
}

void showError(const QString& text, const QString& caption)
{
    Dialogs::instance().message(MessageKind::Error, text, Buttons::Ok, caption);
}

Answer showError(const QString& text, Buttons buttons, const QString& caption)
{
    return Dialogs::instance().message(MessageKind::Error, text, buttons, caption);
}

Answer confirm(const QString& text, Buttons buttons, const QString& caption)
{
    return Dialogs::instance().message(MessageKind::Confirmation, text, buttons, caption);
}

bool askYesNo(const QString& text, const QString& caption)
{
    // Only Yes counts as true; a scripted Cancel or None reads as No.
    return confirm(text, Buttons::YesNo, caption) == Answer::Yes;
}

bool askYesNoDefaultNo(const QString& text, const QString& caption)
{
    return confirm(text, Buttons::YesNoDefaultNo, caption) == Answer::Yes;
}

bool refuse(const QString& text, const QString& caption)
{
    // The beep comes before the box because message() returns only once the box is answered; a
    // scripted log therefore holds "<beep>" just ahead of the text.
    beep();
    Dialogs::instance().message(MessageKind::Warning, text, Buttons::Ok, caption);
    return false;
}

bool showFailure(const QString& text, const QString& caption)
{
    beep();
    Dialogs::instance().message(MessageKind::Error, text, Buttons::Ok, caption);
    return false;
}

int showModal(QDialog& child)
{
    // The child's modal loop can run code that destroys the opener. The guarded pointer then turns
    // null and the walk below is skipped.
    QPointer<QWidget> opener = child.parentWidget();
    const int result = Dialogs::instance().execModal(child);
    // A child that failed while it opened (ui::Application closed it) changed nothing to read again.
    if (child.property("ui_failedOpening").toBool())
        return result;
    // The opener may be a plain widget inside a form, so the walk climbs to the nearest Form and
    // stops there. Forms further up are not activated, even when the nearest one has another kind
    // of activation.
    for (QWidget* w = opener; w; w = w->parentWidget()) {
        if (auto* form = dynamic_cast<Form*>(w)) {
            if (form->activation() == Activation::ModalReturn)
                form->runActivate();
            break;
        }
    }
    return result;
}

// Builds the box without running it; the caller owns it and calls exec().
std::unique_ptr<QMessageBox> messageBox(MessageKind kind, const QString& text, Buttons buttons, const QString& caption,
                                        QWidget* parent)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case MessageKind::Information: icon = QMessageBox::Information; break;
    case MessageKind::Warning: icon = QMessageBox::Warning; break;
    case MessageKind::Error: icon = QMessageBox::Critical; break;
    case MessageKind::Confirmation: icon = QMessageBox::Question; break;
    }
    const QString title = applicationCaption(caption);
    auto box = std::make_unique<QMessageBox>(icon, title, text, standardButtons(buttons), parent);
    if (buttons == Buttons::YesNoDefaultNo) {
        // Enter takes the default button, Escape and the window's close button take the escape
        // button, so all three answer No.
        box->setDefaultButton(QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
    }
    // The title bar draws the caption in about the dialog's own font, with room for its icon and
    // buttons beside it; a short message would leave the box too narrow for it.
    const int wanted = box->fontMetrics().horizontalAdvance(title) * 5 / 4 + 160;
    // QMessageBox sizes itself from its layout, so the width is asked for inside it: a spacer
    // without height in a new last row, across all columns. A title 200 pixels wide asks for 200 *
    // 5 / 4 + 160 = 410. The layout takes ownership of the spacer.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    return box;
}

// ---- Qt boxes

void QtDialogs::beep()
{
    QApplication::beep();
}

Answer QtDialogs::message(MessageKind kind, const QString& text, Buttons buttons, const QString& caption)
{
    const std::unique_ptr<QMessageBox> box = messageBox(kind, text, buttons, caption, activeParent());
    return fromStandard(box->exec(), buttons);
}

std::optional<QString> QtDialogs::inputText(const QString& caption, const QString& prompt, const QString& value)
{
    // An empty text can be accepted as well as cancelled, so `ok` and not the text decides between
    // them.
    bool ok = false;
    const QString text = QInputDialog::getText(activeParent(), applicationCaption(caption), prompt,
                                               QLineEdit::Normal, value, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtDialogs::openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    // The choosers get the caption as given; an empty one is not replaced by the program title as
    // it is for message boxes.
    return QFileDialog::getOpenFileName(activeParent(), caption, folder, filter);
}

QString QtDialogs::saveFileName(const QString& caption, const QString& file, const QString& filter)
{
    return QFileDialog::getSaveFileName(activeParent(), caption, file, filter);
}

QString QtDialogs::folderName(const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(activeParent(), caption, folder);
}

int QtDialogs::execModal(QDialog& form)
{
    return form.exec();
}

// ---- Scripted service for tests

ScriptedDialogs::ScriptedDialogs()
    : previous_(installed)
{
    // previous_ was read in the initialiser, before this call replaces the installed service.
    Dialogs::install(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // A service installed on top of this one stays in place, so nested scripts must end in the
    // reverse order of their start.
    if (installed == this)
        Dialogs::install(previous_);
}

void ScriptedDialogs::answer(Answer next) { answers_.append(next); }
// A queued nullopt plays a cancelled prompt, which lets a script cancel one prompt and answer the
// next.
void ScriptedDialogs::answerInput(std::optional<QString> next) { inputs_.append(std::move(next)); }
void ScriptedDialogs::answerFile(const QString& next) { files_.append(next); }

QStringList ScriptedDialogs::texts() const
{
    // Taken from messages_ and not from log_, which also holds beeps, prompts and chooser
    // captions.
    QStringList out;
    for (const Entry& e : messages_)
        out << e.text;
    return out;
}

QStringList ScriptedDialogs::log() const { return log_; }

// Compares whole texts; part of a message does not match.
bool ScriptedDialogs::saw(const QString& text) const { return texts().contains(text); }

void ScriptedDialogs::clear()
{
    beeps_ = 0;
    messages_.clear();
    log_.clear();
    formsShown_.clear();
}

void ScriptedDialogs::beep()
{
    ++beeps_;
    log_ << QStringLiteral("<beep>");
}

Answer ScriptedDialogs::message(MessageKind kind, const QString& text, Buttons buttons, const QString& caption)
{
    // Answers are used in the order queued and are not checked against `buttons`, so a script
    // should queue one that the box offers.
    const Answer a = answers_.isEmpty() ? defaultButton(buttons) : answers_.takeFirst();
    messages_.append({kind, text, buttons, a, caption});
    log_ << text;
    return a;
}

std::optional<QString> ScriptedDialogs::inputText(const QString& caption, const QString& prompt, const QString& value)
{
    // Logged before the answer is looked up, so a cancelled prompt leaves its trace too.
    log_ << prompt;
    if (inputs_.isEmpty())
        return std::nullopt;
    return inputs_.takeFirst();
}

QString ScriptedDialogs::openFileName(const QString& caption, const QString&, const QString&)
{
    log_ << caption;
    // The three choosers draw on one queue, so files and folders must be queued in the order the
    // code asks for them. An empty queue answers as a cancelled chooser does.
    return files_.isEmpty() ? QString() : files_.takeFirst();
}

QString ScriptedDialogs::saveFileName(const QString& caption, const QString&, const QString&)
{
    log_ << caption;
    return files_.isEmpty() ? QString() : files_.takeFirst();
}

QString ScriptedDialogs::folderName(const QString& caption, const QString&)
{
    log_ << caption;
    return files_.isEmpty() ? QString() : files_.takeFirst();
}

int ScriptedDialogs::execModal(QDialog& form)
{
    // typeid on the reference gives the form's real class, not QDialog.
    formsShown_ << className(typeid(form));
    // A handler returns nullopt for a form that is not of its class, and the next is tried. One
    // registered for a base class also takes the derived forms, so register the derived class
    // first.
    for (const auto& handler : formHandlers_) {
        if (const std::optional<int> result = handler(form)) {
            // Stored on the form as well, so that a caller reading form.result() sees the same
            // code as the one returned. The form is not shown or closed here, and setResult sends
            // no accepted or finished signal.
            form.setResult(*result);
            return *result;
        }
    }
    form.setResult(QDialog::Rejected);
    return QDialog::Rejected;
}

} // namespace ui
