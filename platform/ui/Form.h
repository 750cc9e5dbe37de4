// The base of every form: a QDialog with the system's life cycle (construction is FormCreate,
// then FormShow, FormActivate on the first show and again whenever a modal child closes, or,
// for the forms that ask, whenever the form regains the focus from a non-modal window),
// FormCloseQuery/FormClose with the refusal while a record is being edited), the window
// placement in ZRCCash.ini, F1 help by context, the shared function keys, Escape as the way
// out, the sky-blue focused edit box that selects what it holds on entry, date boxes that take
// typing and the arrow keys, and the background colours of the conventions.
#pragma once

#include <functional>

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>

class QAbstractButton;
class QScreen;

namespace ui {

// Background colours of the forms.
inline const QColor HubColour(255, 228, 181);     // hubs and code-table forms
inline const QColor WheatColour(245, 222, 179);
inline const QColor SeaGreenColour(143, 188, 143);
inline const QColor ThistleColour(216, 191, 216);
inline const QColor MoneyGreenColour(192, 220, 192);
// The focused edit box.
inline const QColor FocusedEditColour(166, 202, 240);

// When FormActivate runs again after the first show.
enum class Activation {
    ModalReturn,   // whenever a modal child opened by ui::showModal closes (the default)
    WindowReturn,  // whenever the form regains the focus from another non-modal window of the
                   // program (a report preview); a modal child, a pick list or a message box
                   // closing gives the focus back without a new activation
};

// What a form keeps in its section of ZRCCash.ini.
enum class Placement {
    None,              // nothing
    Position,          // "Left", "Top", "Width", "Height"
    PositionAndState,  // the same and "State" (0 normal, 1 minimised, 2 maximised): hubs and main forms
};

class Form : public QDialog {
public:
    // `section` names the form's section of ZRCCash.ini (often the class name without its T).
    explicit Form(QWidget* parent = nullptr, const QString& section = {},
                  Placement placement = Placement::Position);
    ~Form() override;

    // Handlers of the life cycle; construction stands for FormCreate.
    virtual void FormShow() {}
    virtual void FormActivate() {}
    // Returns whether the form may close. The default refuses while isEditing(), with the
    // warning box set by setCloseWarning().
    virtual bool FormCloseQuery();
    virtual void FormClose() {}

    // Whether a record is being added or edited (for the close refusal).
    virtual bool isEditing() const { return false; }
    void setCloseWarning(const QString& text) { closeWarning_ = text; }

    // The same steps that the window events run, callable without a display:
    // runShow: placement read, FormShow, and FormActivate on the first show;
    // runActivate: FormActivate (what a modal child closing does);
    // runClose: FormCloseQuery, then FormClose and the placement written; false when refused.
    void runShow();
    void runActivate();
    bool runClose();
    bool hasBeenShown() const { return shown_; }

    void setActivation(Activation mode) { activation_ = mode; }
    Activation activation() const { return activation_; }

    // Placement in ZRCCash.ini (sys::cashIniPath()): the client area's position and size, kept
    // on the screen. Reading uses the form's current placement and state as defaults for
    // missing keys, and creates the file empty when missing.
    QString placementSection() const { return section_; }
    Placement placement() const { return placement_; }
    void restorePlacement();
    void savePlacement();

    // F1 help: opens the topic of the form's context from the installed help folder, or says
    // that no help is installed. Forms whose topics come from a help file of their own (the
    // accounting forms' "REZoda60.riz") name it: its topics are installed in the help folder's
    // subfolder named after the file ("help/REZoda60").
    void setHelpContext(int context) { helpContext_ = context; }
    int helpContext() const { return helpContext_; }
    void setHelpFile(const QString& file) { helpFile_ = file; }
    QString helpFile() const { return helpFile_; }
    // The page F1 opens; empty when no help is installed.
    QString helpTopicPath() const;
    void showHelp();

    // Shared function keys (Qt::Key_F2 add, F3 edit, F4 save, F5 cancel, F6 delete, F10 to F12
    // add, edit and delete a line): each clicks its button, only while that button is enabled.
    void setFunctionKeyButton(int key, QAbstractButton* button);
    // Another record on the same screen binds its own buttons to the same keys (see
    // ui::RecordMode): the key clicks the one enabled button bound to it; where several are
    // enabled, the first whose `holdsFocus` answers true, else the first bound.
    void addFunctionKeyButton(int key, QAbstractButton* button, std::function<bool()> holdsFocus);
    bool pressFunctionKey(int key);  // true when the key clicked its button
    bool hasFunctionKey(int key) const { return functionKeys_.contains(key); }

    // Escape does what the form's Cancel or Exit does. By default it closes the form as the
    // window's cross does, with the same refusal while a record is being added or edited. A form
    // whose way out is a button (Cancel of a prompt, Exit of a record form) names it: Escape then
    // clicks it while it is enabled, and otherwise closes as the cross does, which says why it
    // cannot. The program's main window sets no way out, so Escape never ends the program.
    void setEscapeButton(QAbstractButton* button);
    void setEscapeCloses(bool closes) { escapeCloses_ = closes; }
    // What Escape does: true when it clicked the button or closed the form.
    bool pressEscape();

    void setBackgroundColour(const QColor& colour);

    // Closes through the life cycle; a refusal leaves the form open.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchEditBoxes();
    void selectOnEntry(QObject* watched, Qt::FocusReason reason);

    QString section_;
    bool escapeCloses_ = true;
    QPointer<QWidget> lastEntered_;  // the box that last had the focus: returning to it selects nothing
    Placement placement_;
    QString closeWarning_;
    int helpContext_ = 0;
    QString helpFile_;
    bool shown_ = false;
    bool closing_ = false;
    Activation activation_ = Activation::ModalReturn;
    struct FunctionKeyButton {
        QPointer<QAbstractButton> button;
        std::function<bool()> holdsFocus;
    };
    QHash<int, QList<FunctionKeyButton>> functionKeys_;
};

// `place` moved and cut down so that it lies wholly on the screen it is on (else the primary
// screen): a stored placement never puts a window out of reach.
QRect placementOnScreen(const QRect& place);

// The room a window has on `screen` (else the primary screen): the screen's area left to
// windows less the frame the desktop draws round `window`. A window of that geometry lies whole
// on the screen, title bar and foot included.
QRect roomOnScreen(const QWidget& window, const QScreen* screen);

// The text shown by F1 when no help is installed.
QString noHelpText();

} // namespace ui
