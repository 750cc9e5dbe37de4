// The one routine that hands out the numbers of numbered documents (invoices, job cards, stock
// orders, customer codes ...): a counter field of a control row, read and advanced inside the
// caller's write transaction, so two workstations never get one number and a counter never
// moves backwards.
//
//     db::Transaction transaction(connection);
//     const qint64 invoice = db::nextNumber(connection, {"CBCNTRL", "LASTINV", "COYCODE = ?", {coy}});
//     ... write the invoice's rows ...
//     transaction.commit();
//
// Counters with a rule of their own (job numbers carry from 9 to A) pass it as `advance`:
//
//     const QString suffix = db::advanceCounter(connection, {"CLIENTS", "LASTJOBNO",
//         "CLIENTCOY = ?", {key}}, [](const QVariant& last) { return jobs::NextJobNumber(last.toString()); }).toString();
#pragma once

#include <functional>

#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

class Connection;

// The counter field `field` of the one row of `table` that `condition` (SQL with `?`
// parameters) picks; the first row added when several match.
struct Counter {
    QString table;
    QString field;
    QString condition;
    QVariantList values;
};

// Reads the counter, works out the next value with `advance` (given the stored value as the
// field's type reads), stores it by the field's rules and returns what was stored.
// Needs a write transaction open on `connection` (db::Transaction); throws db::Error and writes
// nothing when there is none (ErrorKind::Other), when the table is held exclusively elsewhere
// (ErrorKind::Exclusive), when no row matches (ErrorKind::Missing), or when `advance` gives a
// number not above the stored one (ErrorKind::BadValue): a counter never moves backwards.
QVariant advanceCounter(Connection& connection, const Counter& counter,
                        const std::function<QVariant(const QVariant&)>& advance);

// A whole-number counter: the stored number + 1.
qint64 nextNumber(Connection& connection, const Counter& counter);

// Gives back `taken`, handed out by nextNumber for a document that was then refused: the counter
// goes back to `taken` - 1 only while it still holds `taken` (no one took a number since), so no
// number is ever handed out twice; whether it did. Needs a write transaction, as nextNumber does.
bool handBackNumber(Connection& connection, const Counter& counter, qint64 taken);

// Whether `value` may be set as the last number of the counter field `field` of `table` (a
// start the user types, "Last Stock Order"): a whole number, not below 0, that the field holds
// and counts on from exactly (below 10 to the power of its digits; 2^53 for a number field
// without a width). Throws db::Error (ErrorKind::Missing) for an unknown table or field.
bool fitsCounter(Connection& connection, const QString& table, const QString& field, double value);

// Holds `tables` open for a scope as a cursor does, so that a writer that goes through SQL rather
// than a cursor (a delete of a customer's rows, a pack) respects an exclusive open elsewhere.
// Throws db::Error (ErrorKind::Exclusive) when one of them is held exclusively.
class TableUse {
public:
    enum class Mode { Shared, Exclusive };
    TableUse(Connection& connection, const QStringList& tables, Mode mode = Mode::Shared);
    ~TableUse();
    TableUse(const TableUse&) = delete;
    TableUse& operator=(const TableUse&) = delete;

private:
    struct Impl;
    Impl* d;
};

} // namespace db
