// A run of a report that is worked out into work tables before it prints: one header row and
// the work rows of the run, all under a run key, which the layout selects by. Every workstation
// of the data folder shares the work tables, so a run never touches another run's rows:
//
//     finreports::ReportRun run(connection, {"CBRPTHDR", {"XTAB1MTH", "XTAB2MTH"}});
//     db::Transaction transaction(connection);
//     const QString key = run.start(header);            // the header row under a free key
//     connection.insert("XTAB1MTH", {{"KEYCODE", key}, ...});
//     transaction.commit();
//     report::Document doc = layout(connection, key);
//     run.finish();                                     // the run's own rows go
//
// The key is one that no row of the header or work tables carries, chosen and written inside
// the caller's write transaction, so two runs never take one key and the rows of a run that was
// stopped half-way never show in another run's report. While a run lives it holds the header
// table open (shared); a run that finishes and finds the header table open nowhere else knows
// that no run is alive and removes the rows that stopped runs left behind.
#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
class Table;
}

namespace finreports {

struct WorkTables {
    QString header;     // one row per run
    QStringList rows;   // the work rows of the runs
};

class ReportRun {
public:
    // `draw` gives the key's characters (tests); random when not given.
    ReportRun(db::Connection& connection, WorkTables tables, std::function<QString()> draw = {});
    // A run left unfinished (an error on the way) removes its rows all the same.
    ~ReportRun();
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    // Writes the header row (`header` without its KEYCODE) under a key that no row of the tables
    // carries and returns the key. Inside the caller's write transaction when there is one.
    // Throws db::Error (the header table held exclusively elsewhere: ErrorKind::Exclusive).
    QString start(const QVariantMap& header);
    const QString& key() const { return key_; }

    // Removes the run's own rows; then, when no other run is alive, the rows of stopped runs.
    // Throws db::Error.
    void finish();

    static constexpr int KeyWidth = 5;

private:
    bool keyInUse(const QString& key);
    void removeStoppedRuns();

    db::Connection& connection_;
    WorkTables tables_;
    std::function<QString()> draw_;
    std::unique_ptr<db::Table> held_;
    QString key_;
};

} // namespace finreports
