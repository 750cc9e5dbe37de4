// A data folder readied by a start in two parts, with its first screen between them
// (Connection::prepareFolder does both at once): what the screens cannot do without, quickly,
// before it; the rest that is due on the folder after it, step by step, each named for a
// progress window. Until those steps have run, lists read without the indexes they make and
// searches walk their tables.
#pragma once

#include <functional>

#include <QList>
#include <QString>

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

} // namespace db
