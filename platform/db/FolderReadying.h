// A data folder readied by a start in two parts, with its first screen between them
// (Connection::prepareFolder does both at once): what the screens cannot do without, quickly,
// before it; the rest that is due on the folder after it, step by step, each named for a
// progress window. Until those steps have run, lists read without the indexes they make and
// searches walk their tables.
#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QtGlobal>

namespace db {

class Connection;

// Before the first screen: the kept totals the screens read made where the folder lacks them,
// and the narrower index tags that wider ones replaced dropped.
void prepareFolderForUse(Connection& connection);

struct ReadyingStep {
    QString what;  // "the indexes of MATERIALS"
    std::function<void()> run;
};
// After it: the amounts an older version stored with fractions of a cent rounded (once), the
// index tags declared since the folder was made (a step a table), the trigram indexes (a step
// each), and last the planner statistics of the tables that have none or have changed much.
// Outside a transaction only (none inside one).
QList<ReadyingStep> readyingSteps(Connection& connection);

// Upkeep run once over the rows older versions wrote is marked in the folder, so that later
// starts skip it. A load of table files (rows from outside this version's writers) takes every
// mark off, and each upkeep looks again.
enum class OnceUpkeep : qint64 {
    MoneyTidied = 1,                // amounts with fractions of a cent rounded
    DocumentCountedLinesTold = 2,   // payment lines marked as counted through their document
};
bool upkeepDone(Connection& connection, OnceUpkeep upkeep);
void markUpkeepDone(Connection& connection, OnceUpkeep upkeep);
void forgetUpkeepDone(Connection& connection);

} // namespace db
