// A search box's condition that finds the typed text anywhere in a field, answered through the
// field's trigram index where it has one (TableUpkeep.h), so that a keystroke that matches
// nothing costs the same however many rows the company has.
//
//     db::Query q(connection);
//     q.add("SELECT MATCODE FROM MATERIALS WHERE COYCODE =:iCoyCode");
//     db::addContainsSearch(q, connection, "MATERIALS", "MATDESC", "sMatDesc", typed.trimmed());
//     q.add("ORDER BY " + db::identity() + " LIMIT 1");
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/db/LikePattern.h"

namespace db {

class Connection;
class Query;

// Adds to `query` "AND UPPER(FIELD) LIKE UPPER(:parameter) ESCAPE '\'" with the pattern of
// `text` bound (containsPattern), and where the field has a trigram index what takes the planner
// to it (to its index of one- and two-character pieces for text too short for trigrams). The rows found, and their order, are exactly those of the LIKE condition alone: the
// index only narrows the rows it is tried on. Text of one run is looked up in the index by the
// longest part of it (four characters or more) that holds no three characters many of the
// table's first or latest rows hold (the shared first digits of codes counted up), when there is
// such a part: an index hands over every row holding any three characters it is asked for, to
// be matched against the rest. `qualifier`: the table's name or alias in the
// query, when it has one. The index's condition reads another table, so a query that reads a
// row back by its identity names the identity among its columns (db::identity()).
void addContainsSearch(Query& query, Connection& connection, const QString& table, const QString& field,
                       const QString& parameter, const QString& text, Wildcards wildcards = Wildcards::Literal,
                       const QString& qualifier = {});

// The runs of `text` that every match holds as typed, three characters or more (a shorter run
// says nothing a trigram index can answer), as a full-text query asking for each of them; empty
// when there is none.
QString trigramPhrases(const QString& text, Wildcards wildcards = Wildcards::Literal);

// The runs of `text` that every match holds as typed, when none of them is long enough for a
// trigram index (so one or two characters each); empty when there is a longer one, or none.
QStringList gramPieces(const QString& text, Wildcards wildcards = Wildcards::Literal);

// Whether a search for `text` in `field` of `table` is best begun by walking a list's first rows
// in an index that carries the field (read without reading a row), with the trigram index
// answering only when the walk finds nothing: on an engine whose planner weighs the trigram
// index (the server), for text of one run holding three characters that many of the table's
// first or latest rows hold (the first digits of numbers counted up). Such text may be held by
// many rows, each of which the trigram index hands over to be read and sorted. Text like none
// of the rows (and text too short for trigrams) goes to the index alone, so that a search that
// finds nothing walks nothing.
bool walksFirstRows(Connection& connection, const QString& table, const QString& field, const QString& text);

// How many of a list's first rows firstAmongFirstRows() looks through.
inline constexpr int kFirstRowsLookedThrough = 200;

// Where the engine answers a contains-search through a trigram index its planner cannot weigh
// (SQLite: the index hands over every row holding the text, which are then read and sorted),
// text that nearly every row holds costs a read of the whole company; so does text of fewer
// than three characters on either engine, which only the index of single characters and pairs
// answers (handing over every row that holds it). The first row in the
// list's order is then nearly always among the list's first rows: this looks through the first
// kFirstRowsLookedThrough rows of `table` that meet `where` (plain SQL with named parameters,
// bound from `values`) in the order of `orderColumns` (ascending, the last one the identity)
// for one holding `text` in `field`, and gives its identity; 0 when none of them does, or when
// the search would go through an index the planner weighs (the caller's own search answers as
// it is).
qint64 firstAmongFirstRows(Connection& connection, const QString& table, const QString& field, const QString& text,
                           const QString& where, const QStringList& orderColumns, const QVariantMap& values);

} // namespace db
