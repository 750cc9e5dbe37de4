// What the database keeps beside a table's rows, moved by every write of the table inside that
// write's transaction (triggers of the engine, so no writer can forget it): trigram indexes of
// the text fields that search boxes look for anywhere in their text, and totals of a money field
// per key. A data folder gets them when its table is made and, made before they were declared,
// when it is opened (Connection::prepareFolder).
//
// Each subsystem declares them beside its tables, in its Schema.cpp:
//
//     const db::UpkeepRegistration upkeep({.table = "TRANJOU", .searchedFields = {"INVOICENO"},
//                                          .keptTotals = {{"AMOUNT", "COYCODE"}}});
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {

// A money field's total and its rows per value of a key field (a company's receipts), read with
// db::keptTotal instead of summing the table.
struct KeptTotal {
    QString field;  // a Money field
    QString key;    // the field whose values the totals are kept for
};

struct TableUpkeep {
    QString table;               // as the schema names it
    QStringList searchedFields;  // text fields searched anywhere in their text: each has a trigram index
    QList<KeptTotal> keptTotals;
};

// Every declared upkeep, in declaration order.
const QList<TableUpkeep>& tableUpkeeps();
// The upkeep of `table` (without regard to case); nullptr when it has none.
const TableUpkeep* tableUpkeep(const QString& table);

struct UpkeepRegistration {
    explicit UpkeepRegistration(const TableUpkeep& upkeep);
};

} // namespace db
