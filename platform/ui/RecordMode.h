// The record-mode helper: a record form is browsing, adding or editing. The helper enables the
// form's buttons for the mode, binds the function keys to them (F2 add, F3 edit, F4 save,
// F5 cancel, F6 delete, F10 to F12 add, edit and delete a line) so that a key does exactly
// what its button does and nothing while that button is disabled, enables the boxes that are
// typed into only while a record is open and the grid and navigator only while browsing, and
// after every change of mode puts the keyboard focus on the grid (browsing) or the first box
// (adding or editing) — never on a button that deletes, so a stray Space after "Save" cannot
// delete the record just saved.
//
// Use:
//     mode_ = new ui::RecordMode(this);
//     mode_->setButton(ui::RecordMode::Add, AddBtn);
//     mode_->setButton(ui::RecordMode::Delete, DeleteBtn, [this](ui::RecordMode::State s) {
//         return s == ui::RecordMode::Browse && DBGrid1->rowCount() > 0; });
//     mode_->setBrowseWidgets({DBGrid1, Navigator});
//     mode_->setEntryWidgets({CodeEdit, NameEdit});
//     mode_->setFocusTargets(DBGrid1, CodeEdit);
//     mode_->setMode(ui::RecordMode::Add);        // in AddBtnClick, and so on
// A form whose buttons follow more than the mode calls refresh() when that changes.
//
// Two records on one screen (stock lines and their groups, settings and their customer
// numbers) each take a helper of their own, the second made with the first:
//     lineMode_ = std::make_unique<ui::RecordMode>(this);
//     groupMode_ = std::make_unique<ui::RecordMode>(this, *lineMode_);
// One record is added or edited at a time: while one is, every button, box and list of the
// other is disabled. Both records bind the same function keys to their own buttons; a key
// clicks the one enabled button, and while both records are browsing, the button of the record
// that holds the keyboard focus (its buttons, boxes or lists), else the first record's.
#pragma once

#include <functional>
#include <initializer_list>

#include <QList>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QWidget;

namespace ui {

class Form;

class RecordMode {
public:
    enum State { Browse, Add, Edit };
    enum Action { AddAction, EditAction, SaveAction, CancelAction, DeleteAction, ExitAction,
                  AddLineAction, EditLineAction, DeleteLineAction };
    // Short names for setButton.
    static constexpr Action AddButton = AddAction, EditButton = EditAction, SaveButton = SaveAction,
                            CancelButton = CancelAction, DeleteButton = DeleteAction, ExitButton = ExitAction,
                            AddLineButton = AddLineAction, EditLineButton = EditLineAction,
                            DeleteLineButton = DeleteLineAction;
    using Rule = std::function<bool(State)>;

    explicit RecordMode(Form* form);
    // A further record on the same screen as `first` (both live as long as the form).
    RecordMode(Form* form, RecordMode& first);

    // `button` does `action`: it is enabled by `enabledWhen` (by default add, edit, delete and
    // exit while browsing; save, cancel and the line buttons while adding or editing) and its
    // function key clicks it (Escape for exit, see ui::Form::setEscapeButton). The delete
    // buttons never take the focus after a change of mode. Several buttons may share one action
    // (only the first gets the key).
    void setButton(Action action, QAbstractButton* button, Rule enabledWhen = {});
    // The usual six at once, each with its default rule (a nullptr is left out).
    struct Buttons {
        QAbstractButton* add = nullptr;
        QAbstractButton* edit = nullptr;
        QAbstractButton* save = nullptr;
        QAbstractButton* cancel = nullptr;
        QAbstractButton* remove = nullptr;
        QAbstractButton* exit = nullptr;
    };
    void setButtons(const Buttons& buttons);
    // A form without function keys of its own calls this with false before its buttons: they
    // follow the mode, but no key clicks them.
    void setFunctionKeys(bool bound) { bindKeys_ = bound; }
    // Any other widget enabled by a rule of its own (e.g. "Change rates" only while editing).
    void setRule(QWidget* widget, Rule enabledWhen);
    // Enabled only while browsing (grids, navigators, search boxes, page tabs).
    void setBrowseWidgets(std::initializer_list<QWidget*> widgets);
    void addBrowseWidget(QWidget* widget);
    // Enabled only while adding or editing (the record's boxes).
    void setEntryWidgets(std::initializer_list<QWidget*> widgets);
    void addEntryWidget(QWidget* widget);
    // Whether there is a record in view (a list that is not empty, a record found). While there
    // is none, the buttons that act on it are disabled whatever their rule: edit, delete, and
    // the widgets added with addRecordWidget (a print button). The form calls refresh() when
    // the record in view comes or goes.
    void setRecordInView(std::function<bool()> inView);
    // Enabled while browsing with a record in view.
    void addRecordWidget(QWidget* widget);
    // Where the focus goes: `browse` after returning to browsing, `entry` on add and edit
    // (nullptr: the first enabled box in tab order that is not a delete button).
    void setFocusTargets(QWidget* browse, QWidget* entry);
    // Runs after every change of mode (and refresh), e.g. to show "Browsing" in a status bar.
    void setChanged(std::function<void(State)> changed) { changed_ = std::move(changed); }

    // Enables everything for `state` and moves the focus.
    void setMode(State state);  // adding or editing puts the screen's other records to browsing
    // Enables everything again for the current state, without moving the focus.
    void refresh();
    // For forms that re-apply their mode on every row or tab move: setMode when the mode
    // changes, else refresh, so the focus stays in the box being typed in.
    void follow(State state) { state == state_ ? refresh() : setMode(state); }

    State state() const { return state_; }
    bool browsing() const { return state_ == Browse; }
    bool adding() const { return state_ == Add; }
    bool editing() const { return state_ == Edit; }
    bool changing() const { return state_ != Browse; }

    // Whether the keyboard focus is on one of this record's buttons, boxes or lists.
    bool holdsFocus() const;

    // The status text of a mode: "Browsing", "Adding data", "Editing".
    static QString stateText(State state);

private:
    struct Entry {
        QPointer<QWidget> widget;
        Rule rule;
        bool deletes = false;
        bool actsOnRecord = false;  // needs the record in view
    };
    void apply();
    void moveFocus();
    bool isDeleteButton(QWidget* widget) const;
    bool otherChanging() const;

    Form* form_;
    State state_ = Browse;
    QList<Entry> entries_;
    QList<RecordMode*> others_;  // the other records of the screen
    QList<int> keys_;            // the function keys this record has bound
    QPointer<QWidget> browseFocus_;
    QPointer<QWidget> entryFocus_;
    std::function<void(State)> changed_;
    std::function<bool()> recordInView_;
    bool bindKeys_ = true;
};

} // namespace ui
