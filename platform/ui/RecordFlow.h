// The record-form flow: Add, Edit, Save, Cancel and Delete of a record form, written once on top
// of its ui::RecordMode. The form supplies the hooks (its boxes stay its own: the flow never
// touches a widget) and its buttons call the flow:
//
//     flow_ = std::make_unique<ui::RecordFlow>(*mode_, ui::RecordFlow::Hooks{
//         .startNew = [this] { clearEntry(); ... },            // the boxes of a new record
//         .mayEdit = [this] { return currentId() != 0 || ui::refuse(kNothingToEdit); },
//         .startEdit = [this] { ... },                          // the record's boxes opened
//         .check = [this] { return bValid || ui::refuse(kNoCode); },
//         .save = [this]() -> std::optional<QVariant> { ... },  // through the routine
//         .reread = [this](const QVariant& key, ui::RecordMode::State) { readRows(key); },
//         .show = [this] { showRecord(); },
//         .mayDelete = [this] { return !locked() || ui::refuse(kLocked); },
//         .deleteQuestion = kConfirmDelete,
//         .remove = [this] { ...; return deleted; }});
//     void SaveBtnClick() { flow_->save(); }   // and so on
//
// Add: while browsing (and mayAdd), the mode goes to adding and startNew fills the boxes of a
// new record. Edit: while browsing and mayEdit (which refuses in the form's words, or says
// nothing), the mode goes to editing and startEdit opens the record's boxes. Save: while adding
// or editing, check (which refuses), then save, which writes through the record's routine and
// answers the saved record's key, or nothing once it said why it did not save; refused or not
// saved, the form stays in its mode with the boxes as typed. Saved, the mode returns to
// browsing, leave closes the entry, reread reads the list again at the saved record and show
// shows it as stored. Cancel: while adding or editing, the mode returns to browsing, leave
// closes the entry and show shows the record in view again, as stored. Delete: while browsing
// and mayDelete (which refuses when the record's state says no), the question is asked, Yes or
// No (a form without a question deletes unasked); No leaves everything as it was; Yes: remove
// deletes through the routine and reads the list again (false once it said why it did not),
// and show shows the record now in view.
#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QVariant>

#include "platform/ui/RecordMode.h"

namespace ui {

class RecordFlow {
public:
    struct Hooks {
        std::function<bool()> mayAdd;       // empty: a record may always be added while browsing
        std::function<void()> startNew;     // after the mode went to adding
        std::function<bool()> mayEdit;      // empty: always
        std::function<void()> startEdit;    // after the mode went to editing
        std::function<bool()> check;        // empty: nothing to check before the save
        std::function<std::optional<QVariant>()> save;
        std::function<void()> leave;        // after the mode returned to browsing (save, cancel)
        // After a save: `saved` is the state the record was saved from (adding or editing).
        std::function<void(const QVariant& key, RecordMode::State saved)> reread;
        std::function<void()> show;         // the record in view, as stored
        std::function<bool()> mayDelete;    // empty: always
        QString deleteQuestion;
        std::function<bool()> remove;
    };

    RecordFlow(RecordMode& mode, Hooks hooks);

    void add();
    void edit();
    // True when the record was saved (the form is browsing again, at the record saved).
    bool save();
    void cancel();
    // True when the record was deleted.
    bool remove();

    RecordMode& mode() const { return mode_; }

private:
    RecordMode& mode_;
    Hooks hooks_;
};

} // namespace ui
