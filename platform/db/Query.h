// A query over the data folder: SQL text (added line by line as the forms build it) with
// named `:name` parameters, matched without regard to case, or positional `?` parameters.
//
// The system's SQL is run as written, with these guarantees:
//  - text parameters are compared with trailing blanks ignored;
//  - a parameter of any type compares with a text or an integer column as the column's type says
//    (a company code bound as text matches an integer column and the other way round);
//  - SELECT * over a join names a repeated column NAME_1, then NAME_2 ...;
//  - SUM over no rows reads as 0;
//  - values are always bound, never pasted into the SQL.
// Parameters: every parameter needs a value and every value a parameter; a misspelt or unbound
// `:name` is an error (ErrorKind::BadParameter), never a NULL that quietly finds nothing.
// setSql() with new text starts a new statement and forgets the values bound before.
// Rows are fetched as the cursor moves; recordCount() fetches the rest.
// recordId() is the current row's identity (ROW_ID) when the query reads one table, or selects
// ROW_ID (which "SELECT *" does; it is not among fieldNames()). After post() of an append it is
// the new row's identity.
//
// A query over one table can be live: edit(), setValue(), post(), deleteRow() and append()
// write through to that table's row.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/db/Row.h"

namespace db {

class Connection;

class Query : public Row {
public:
    explicit Query(Connection& connection);
    ~Query() override;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // SQL text
    void clear();                     // clears SQL and parameters, closes the query
    void add(const QString& line);    // appends one line of SQL
    void setSql(const QString& sql);  // replaces the SQL
    QString sql() const;

    // Parameters: bind(":iCoyCode", 1) and bind("icoycode", 1) set one parameter;
    // bind(1, v) sets the first positional parameter.
    void bind(const QString& name, const QVariant& value);
    void bind(int position, const QVariant& value);
    QStringList parameterNames() const;  // as written in the SQL, first appearance

    void open();     // runs a SELECT; throws db::Error with SQLite's message on failure
    void execSql();  // runs a statement that returns no rows
    void close();
    bool active() const;
    int rowsAffected() const;  // after execSql()

    // Navigation over the result
    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    int recordCount();        // number of rows in the result
    int recNo() const;        // 1-based position of the current row; 0 when empty
    void moveTo(int recNo);   // 1-based

    // Row
    QVariant value(const QString& field) const override;
    void setValue(const QString& field, const QVariant& value) override;
    QStringList fieldNames() const override;
    QVariant value(int column) const;  // 0-based column of the result ("the first sum")
    qint64 recordId() const;              // 0 when there is no current row or no identity

    // Rows by their 0-based place in the result, without moving the cursor (for grids, which
    // show the query's rows rather than keep a copy). hasRowAt() reads on as far as that row.
    bool hasRowAt(int index);
    QVariant valueAt(int index, int column) const;  // as value(int) presents it
    qint64 recordIdAt(int index) const;                 // as recordId() gives it; 0 when not read
    // For one pass from the first row to the last (a report over a long list): the rows more
    // than two before the current one are let go as the read goes on, so the pass holds a few
    // rows at a time rather than the whole list. Rows let go of read as empty.
    void readOnce();

    // Live editing of a one-table query
    State state() const;
    void edit();
    void append();
    void post();
    void cancel();
    void deleteRow();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace db
