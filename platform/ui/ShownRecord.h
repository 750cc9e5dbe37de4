// Two desks editing one record: the stored row a record form shows, and its save, which never
// overwrites unseen what another workstation changed since the row was shown. Every record form
// that edits a shared row keeps one per record it edits.
//
// Use:
//     ui::ShownRecord shown_{"supplier", "CBSUPP", {{"BUSNAME", "Business name"}, {"PHONENO", "Phone"}}};
//     void showSupplier(qint64 id) { ... shown_.show(query, id); }        // where the row is shown
//     void AddBtnClick() { ... shown_.clear(); }                           // a new record
//     void SaveBtnClick() {
//         ...
//         if (!shown_.save(connection(), [&] { result = updateSupplier(connection(), ...); }))
//             return;   // changed elsewhere: the user was told, the screen keeps what was typed
//     }
// List the fields the save writes from the screen: a field left out is not compared.
#pragma once

#include <functional>

#include <QList>
#include <QString>

#include "platform/db/ShownRow.h"

namespace db {
class Connection;
class Row;
}

namespace ui {

class ShownRecord {
public:
    // `recordName` as the messages name the record ("invoice"); `table` and `fields` the stored
    // row's table and the fields the screen edits, with the names the screen gives them.
    ShownRecord(const QString& recordName, const QString& table, const QList<db::ShownField>& fields);

    // The screen shows row `id`, as the cursor or query `row` stands on it.
    void show(const db::Row& row, qint64 id);
    // The screen shows row `id`, read as stored now.
    void show(db::Connection& connection, qint64 id);
    // The screen shows no stored row (a new record, an empty list).
    void clear() { shown_ = db::ShownRow(); }
    const db::ShownRow& row() const { return shown_; }

    // Runs `save` (which writes the record through its routine, in a transaction of its own or
    // none) inside one write transaction that first compares the row shown with the row stored.
    // Unchanged, or nothing stored was shown: `save` runs, and true is returned once its writes
    // are committed (an error of `save` or of the commit goes to the caller as before). Changed
    // or deleted by another workstation since: nothing is written, the user is told which fields
    // changed and to what, and false is returned; the screen keeps what was typed, and the change
    // now counts as seen, so saving again replaces it.
    bool save(db::Connection& connection, const std::function<void()>& save);
    // The same for a record kept in rows of several tables (a customer and its address row),
    // each shown row compared; the message names the first record.
    static bool saveAll(db::Connection& connection, const QList<ShownRecord*>& records,
                        const std::function<void()>& save);

    // The message of `changes` to a record named `recordName`.
    static QString changedText(const QString& recordName, const db::RowChanges& changes);

private:
    QString recordName_;
    QString table_;
    QList<db::ShownField> fields_;
    db::ShownRow shown_;
};

} // namespace ui
