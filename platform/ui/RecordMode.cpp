// The record-mode helper: enabled buttons, function keys and focus by mode.
#include "platform/ui/RecordMode.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QWidget>

#include "platform/ui/Form.h"

namespace ui {

namespace {

// Zero means no function key: setButton() then binds none, and exit is reached through Escape
// instead.
int functionKey(RecordMode::Action action)
{
    switch (action) {
    case RecordMode::AddAction: return Qt::Key_F2;
    case RecordMode::EditAction: return Qt::Key_F3;
    case RecordMode::SaveAction: return Qt::Key_F4;
    case RecordMode::CancelAction: return Qt::Key_F5;
    case RecordMode::DeleteAction: return Qt::Key_F6;
    case RecordMode::AddLineAction: return Qt::Key_F10;
    case RecordMode::EditLineAction: return Qt::Key_F11;
    case RecordMode::DeleteLineAction: return Qt::Key_F12;
    case RecordMode::ExitAction: return 0;
    }
    return 0;
}

// The default branch covers save, cancel and the three line actions, which need an open record.
RecordMode::Rule defaultRule(RecordMode::Action action)
{
    switch (action) {
    case RecordMode::AddAction:
    case RecordMode::EditAction:
    case RecordMode::DeleteAction:
    case RecordMode::ExitAction:
        return [](RecordMode::State s) { return s == RecordMode::Browse; };
    default:
        return [](RecordMode::State s) { return s != RecordMode::Browse; };
    }
}

// isVisibleTo(window) also accepts a widget whose window is not shown yet, so a mode set before
// showing still finds its target. The TabFocus bit rules out widgets that take the focus by click
// alone.
bool takesFocus(QWidget* widget)
{
    return widget && widget->isEnabled() && widget->isVisibleTo(widget->window())
        && (widget->focusPolicy() & Qt::TabFocus);
}

} // namespace

RecordMode::RecordMode(Form* form)
    : form_(form)
{
}

RecordMode::RecordMode(Form* form, RecordMode& first)
    : form_(form)
{
    // Links the new record with those already joined to `first`, so that every pair knows each
    // other: with B joined to A, a new C is linked to B here and to A below. Appending to
    // first.others_ before this loop would make C its own neighbour.
    for (RecordMode* other : first.others_) {
        other->others_.append(this);
        others_.append(other);
    }
    first.others_.append(this);
    others_.append(&first);
}

void RecordMode::setButton(Action action, QAbstractButton* button, Rule enabledWhen)
{
    if (!button)
        return;
    const bool deletes = action == DeleteAction || action == DeleteLineAction;
    entries_.append({button, enabledWhen ? std::move(enabledWhen) : defaultRule(action), deletes,
                     action == EditAction || action == DeleteAction});
    // Escape cancels an edit under way before it leaves.
    if (action == CancelAction)
        button->setProperty("ui_cancelsEdit", true);
    // Exit is the way out that Escape takes, unless the form named another.
    if (action == ExitAction && form_ && !form_->hasFunctionKey(Qt::Key_Escape))
        form_->setEscapeButton(button);
    const int key = functionKey(action);
    // A key is claimed once per record, by the first button registered for it. Whether the record
    // shares its screen is judged at this call. A lone record leaves alone a key the form has
    // bound already.
    if (key != 0 && bindKeys_ && form_ && !keys_.contains(key)) {
        if (others_.isEmpty()) {
            if (!form_->hasFunctionKey(key))
                form_->setFunctionKeyButton(key, button);
        } else {
            // Several records may add a button to the same key; the predicate lets the form prefer
            // the record that has the focus.
            form_->addFunctionKeyButton(key, button, [this] { return holdsFocus(); });
        }
        keys_.append(key);
    }
    if (deletes) {
        // Enter on a delete button must not delete either.
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);
    }
    // Gives the new button its state at once; this also runs a `changed_` callback that is already
    // set.
    apply();
}

void RecordMode::setButtons(const Buttons& buttons)
{
    setButton(AddAction, buttons.add);
    setButton(EditAction, buttons.edit);
    setButton(SaveAction, buttons.save);
    setButton(CancelAction, buttons.cancel);
    setButton(DeleteAction, buttons.remove);
    setButton(ExitAction, buttons.exit);
}

void RecordMode::setRule(QWidget* widget, Rule enabledWhen)
{
    if (!widget)
        return;
    // `enabledWhen` must hold a function, as apply() calls it without a test.
    entries_.append({widget, std::move(enabledWhen), false});
    apply();
}

void RecordMode::setRecordInView(std::function<bool()> inView)
{
    recordInView_ = std::move(inView);
    apply();
}

void RecordMode::addRecordWidget(QWidget* widget)
{
    if (!widget)
        return;
    entries_.append({widget, [](State s) { return s == Browse; }, false, true});
    apply();
}

void RecordMode::setBrowseWidgets(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* w : widgets)
        addBrowseWidget(w);
}

void RecordMode::addBrowseWidget(QWidget* widget)
{
    setRule(widget, [](State s) { return s == Browse; });
}

void RecordMode::setEntryWidgets(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* w : widgets)
        addEntryWidget(w);
}

void RecordMode::addEntryWidget(QWidget* widget)
{
    setRule(widget, [](State s) { return s != Browse; });
}

void RecordMode::setFocusTargets(QWidget* browse, QWidget* entry)
{
    browseFocus_ = browse;
    entryFocus_ = entry;
}

// All states are settled before any apply(), because apply() asks the other records for theirs. If
// A is editing and B goes to Add, A must be browsing first, or B would find itself blocked; A's
// own apply() then disables its widgets because B is changing. The focus moves last, since it can
// land on enabled widgets only.
void RecordMode::setMode(State state)
{
    state_ = state;
    // One record of the screen changes at a time.
    if (state != Browse)
        for (RecordMode* other : others_)
            other->state_ = Browse;
    apply();
    for (RecordMode* other : others_)
        other->apply();
    moveFocus();
}

void RecordMode::refresh()
{
    apply();
    // A button that lost its enabled state while it had the focus hands the focus on; make
    // sure it did not go to a delete button.
    if (form_ && isDeleteButton(form_->focusWidget()))
        moveFocus();
}

QString RecordMode::stateText(State state)
{
    switch (state) {
    case Browse: return QStringLiteral("Browsing");
    case Add: return QStringLiteral("Adding data");
    case Edit: return QStringLiteral("Editing");
    }
    return {};
}

bool RecordMode::otherChanging() const
{
    for (const RecordMode* other : others_)
        if (other->changing())
            return true;
    return false;
}

bool RecordMode::holdsFocus() const
{
    const QWidget* focus = form_ ? form_->focusWidget() : nullptr;
    if (!focus)
        return false;
    // The ancestor test counts focus inside a compound widget, such as a cell editor within a
    // grid.
    for (const Entry& e : entries_)
        if (e.widget && (e.widget == focus || e.widget->isAncestorOf(focus)))
            return true;
    return false;
}

// A widget is enabled when no other record is changing, its rule accepts the state and, if it acts
// on a record, one is in view. An edit button while browsing an empty list passes the first two
// tests and fails the third. Without a recordInView_ function, a record is taken to be there.
void RecordMode::apply()
{
    const bool blocked = otherChanging();
    const bool noRecord = recordInView_ && !recordInView_();
    for (const Entry& e : entries_) {
        // The pointer turns null when the widget is destroyed, so stale entries are passed over.
        if (e.widget)
            e.widget->setEnabled(!blocked && e.rule(state_) && !(e.actsOnRecord && noRecord));
    }
    // Runs on each apply(), so a callback that calls refresh() unconditionally would recurse
    // without end.
    if (changed_)
        changed_(state_);
}

bool RecordMode::isDeleteButton(QWidget* widget) const
{
    if (!widget)
        return false;
    for (const Entry& e : entries_) {
        if (e.deletes && e.widget == widget)
            return true;
    }
    return false;
}

// Tries the target set for the mode, then searches the tab order, so a null, hidden or disabled
// target is no error.
void RecordMode::moveFocus()
{
    if (!form_)
        return;
    QWidget* target = browsing() ? browseFocus_.data() : entryFocus_.data();
    if (!takesFocus(target)) {
        // The first box in tab order that takes the focus and does not delete.
        target = nullptr;
        QWidget* w = form_->nextInFocusChain();
        // The focus chain is a ring that can hold widgets outside the form; the walk ends on
        // coming back to the form, and isAncestorOf() skips the outsiders.
        while (w && w != form_) {
            if (takesFocus(w) && !isDeleteButton(w) && form_->isAncestorOf(w)) {
                target = w;
                break;
            }
            w = w->nextInFocusChain();
        }
    }
    // With no candidate the focus stays where it is, unless it is on a delete button; then the
    // form itself takes it.
    if (target)
        target->setFocus(Qt::OtherFocusReason);
    else if (isDeleteButton(form_->focusWidget()))
        form_->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
