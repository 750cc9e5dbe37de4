// A long read in one pass from the first row to the last (an export of a year's lines): the
// statement's rows straight from the engine, one at a time, each value presented as a query
// presents it (dates as QDate, logicals as bool, text never null), without the copies a query
// keeps of its rows for moving back and forth.
//
//     db::StraightRead read(connection, "SELECT * FROM CBBNKTR WHERE COYCODE = :iCoyCode ORDER BY TRANNUM, ROW_ID");
//     read.bind("iCoyCode", 1);
//     read.open();
//     const int amount = read.column("AMOUNT");
//     while (read.next())
//         total += read.value(amount).toDouble();
//
// A read opened again for each key of a run (a customer's lines) keeps its statement and the
// values bound to it from one opening to the next: only a value bound anew is taken apart again.
// Should the tables' columns change between two runs, the read learns its fields anew as the
// next run reads its first row (a place looked up before that row is the last run's).
//
// The SQL runs as written: a query's rows equal in their order come by their identity, so an
// order that may have ties names the identity last. Columns are named as a query names them
// (a repeated name as NAME_1, then NAME_2 ...; the row identity is no field). Nothing is to be
// written through the connection while the read goes on: a write there stops the read, and the
// next row then throws db::Error.
#pragma once

#include <memory>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/db/Row.h"

namespace db {

class Connection;

class StraightRead : public Row {
public:
    StraightRead(Connection& connection, const QString& sql);
    ~StraightRead() override;
    StraightRead(const StraightRead&) = delete;
    StraightRead& operator=(const StraightRead&) = delete;

    // `:name` parameters, matched without regard to case; every one needs a value and every
    // value a parameter (ErrorKind::BadParameter, said by open()). A value stays bound for every
    // later opening until it is bound again.
    void bind(const QString& name, const QVariant& value);
    // Runs the statement with the values bound (a run not read to its end ends here).
    void open();
    // Moves to the next row (the first, after open()); false after the last.
    bool next();

    // The place of a field among the columns, for value(int); throws db::Error (Missing).
    int column(const QString& field) const;
    QVariant value(int column) const;

    QVariant value(const QString& field) const override;
    void setValue(const QString& field, const QVariant& value) override;  // refused: nothing is written
    QStringList fieldNames() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace db
