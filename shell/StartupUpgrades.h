// The start-up column upgrades of the main program: each check looks for one column of one
// table and, only when it is missing, adds it (or, for the order batch fields, three columns).
// A failed addition is reported by the check's message (the control panel beeps and shows each);
// the next check still runs.
#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace shell {

struct ColumnUpgrade {
    QString tableFile;           // the table as the check opens it
    QString column;              // the column looked for
    QStringList statements;      // run in order when it is missing; the first failure stops the rest
    QString failureMessage;
};

// The eleven checks, in the order they run.
const QList<ColumnUpgrade>& startupColumnUpgrades();

struct UpgradeRun {
    QStringList statements;  // the statements run, successfully or not
    QStringList failures;    // the messages of the checks that failed, in the order they ran
};

// Runs the checks on `connection`, then widens the text columns that older versions declared
// narrower (db::widenTextColumns) and gives the payment lines they marked as counted through the
// document they settle that mark of their own (company::markOldDocumentCountedLines); the amounts
// they stored with fractions of a cent are rounded as the folder is readied (db::readyingSteps).
// A table that is not in the data folder (the activity log, or a table of an optional module) is
// skipped. An error while a table is opened for its check is thrown as db::Error and ends the run.
// Shows nothing.
UpgradeRun runStartupUpgrades(db::Connection& connection);

// Runs only the check of `column` (the workstation's one upgrade, the default income account).
UpgradeRun runColumnUpgrade(db::Connection& connection, const QString& column);

} // namespace shell
