// A fresh data folder in a temporary directory with the small tables the data-layer tests use.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QString>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "support/TestFolders.h"

namespace dbtest {

// ITEMS: one field of each type, tags on a text key, an expression, a compound key and a date.
inline db::TableDef itemsTable()
{
    return db::TableDef{
        .name = QStringLiteral("ITEMS"),
        .fileName = QStringLiteral("Items.DBF"),
        .fields = {{"ID", db::AutoInc},
                   {"COYCODE", db::Integer},
                   {"CODE", db::Text, 6},
                   {"NAME", db::Text, 20},
                   {"QTY", db::Numeric, 8, 0},
                   {"PRICE", db::Numeric, 10, 2},
                   {"RATE", db::Double, 12, 3},
                   {"COST", db::Currency},
                   {"DUEDATE", db::Date},
                   {"STAMP", db::DateTime},
                   {"DONE", db::Logical},
                   {"NOTE", db::Memo}},
        .tags = {{"CODE"}, {"NAMEUP", {"UPPER(NAME)"}}, {"COYCODE_CODE", {"COYCODE", "CODE"}}, {"DUEDATE"}},
    };
}

// LINES: detail rows of an item, text company code (as some of the system's tables hold it).
inline db::TableDef linesTable()
{
    return db::TableDef{
        .name = QStringLiteral("LINES"),
        .fileName = QStringLiteral("Lines.dbf"),
        .fields = {{"COYCODE", db::Text, 4}, {"CODE", db::Text, 6}, {"LINENO", db::Integer}, {"AMOUNT", db::Numeric, 10, 2}},
        .tags = {{"CODELINE", {"CODE", "LINENO"}}},
    };
}

// The rows of `sql` as text: columns joined by ':' and rows by ',' (the values as the layer reads
// them, so the text is the same on every engine).
inline QString joined(db::Connection& connection, const QString& sql)
{
    db::Query q(connection);
    q.setSql(sql);
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next()) {
        QStringList columns;
        for (int c = 0; c < q.fieldNames().size(); ++c)
            columns.append(q.value(c).toString());
        rows.append(columns.join(':'));
    }
    return rows.join(',');
}

// The kind of value a field holds as stored: "text", "integer" or "real".
inline QString storedKind(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        return "integer";
    case QMetaType::Double:
        return "real";
    default:
        return "text";
    }
}

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = temp.makeDataFolder();
        connection = db::Connection::openFolder(folder);
        connection->createTable(itemsTable());
        connection->createTable(linesTable());
    }

    std::unique_ptr<db::Connection> connect() const { return db::Connection::openFolder(folder); }

    // Adds an item through plain SQL (so that the table cursor under test is not its own witness).
    void addItem(int coy, const QString& code, const QString& name, const QString& when = QString())
    {
        connection->exec("INSERT INTO ITEMS (ID, COYCODE, CODE, NAME, DUEDATE) VALUES ((SELECT COALESCE(MAX(ID),0)+1 FROM ITEMS), ?, ?, ?, ?)",
                         {coy, code, name, when});
    }

    testing_support::TempFolders temp;
    QString folder;
    std::unique_ptr<db::Connection> connection;
};

} // namespace dbtest
