// What the benchmarks that set the system beside bare SQLite share: a bare connection of their
// own to the data folder's database file, reading a result as a list that shows every row
// must, and the generated data they run on.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include "bench/DataGenerator.h"
#include "platform/db/Connection.h"

namespace bench {

// Bare SQLite on its own connection to the data folder's database.
struct BareSqlite {
    sqlite3* db = nullptr;
    // `pragmas`, when given, run at once (journal mode and the like).
    explicit BareSqlite(const QString& folder, const char* pragmas = nullptr)
    {
        sqlite3_open_v2(QFile::encodeName(db::Connection::databaseFile(folder)).constData(), &db, SQLITE_OPEN_READWRITE,
                        nullptr);
        if (pragmas)
            run(pragmas);
    }
    ~BareSqlite() { sqlite3_close_v2(db); }
    BareSqlite(const BareSqlite&) = delete;
    BareSqlite& operator=(const BareSqlite&) = delete;

    // A statement kept prepared for the whole run; a statement that does not prepare ends the
    // program, since every figure after it would be wrong.
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n%s\n", sql, sqlite3_errmsg(db));
            std::abort();
        }
        return s;
    }
    void run(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// Bare SQLite with the journal, sync and busy settings of the system's own connections, so a
// posting's bare run commits as durably as the system's does.
struct PostingBare : BareSqlite {
    explicit PostingBare(const QString& folder)
        : BareSqlite(folder, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA busy_timeout=5000")
    {
    }
};

// Binds text to parameter `i` of a kept statement (copied, so the text may go at once).
inline void bindText(sqlite3_stmt* s, int i, const QString& text)
{
    sqlite3_bind_text(s, i, text.toUtf8().constData(), -1, SQLITE_TRANSIENT);
}

// Runs a kept statement once and resets it for the next run; an error ends the program.
inline void step(sqlite3_stmt* s)
{
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(sqlite3_db_handle(s)));
        std::abort();
    }
    sqlite3_reset(s);
}

// Reads every column of the current row from `from` on as the data layer does
// (numbers and text), each in the form it is stored in.
inline void readRow(sqlite3_stmt* s, int from)
{
    const int n = sqlite3_column_count(s);
    for (int c = from; c < n; ++c) {
        switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER:
            benchmark::DoNotOptimize(sqlite3_column_int64(s, c));
            break;
        case SQLITE_FLOAT:
            benchmark::DoNotOptimize(sqlite3_column_double(s, c));
            break;
        default:
            benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            benchmark::DoNotOptimize(sqlite3_column_bytes(s, c));
        }
    }
}

// Steps through the result reading every column as text, as a list that shows all rows must;
// returns the number of rows.
inline int readAll(sqlite3_stmt* s)
{
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            benchmark::DoNotOptimize(sqlite3_column_bytes(s, c));
        }
    }
    sqlite3_reset(s);
    return rows;
}

// A hundred rows of every kind of the generator: the benchmarks raise the one they measure.
inline datagen::Options fewOfEach()
{
    datagen::Options options;
    options.customers = 100;
    options.jobs = 100;
    options.timesheetLines = 100;
    options.materialLines = 100;
    options.invoices = 100;
    options.cashLines = 100;
    options.stockItems = 100;
    return options;
}

// Generates `options` into a new data folder `folder` after printing `what`; when the folder
// already holds a database nothing is made and nullptr returned.
inline std::unique_ptr<db::Connection> generateData(const QString& folder, const datagen::Options& options,
                                                    const QString& what)
{
    if (db::Connection::holdsDatabase(folder))
        return nullptr;
    std::printf("%s in %s ...\n", qPrintable(what), qPrintable(folder));
    db::Connection::createDataFolder(folder);
    auto connection = db::Connection::openFolder(folder);
    datagen::generate(*connection, options);
    return connection;
}

} // namespace bench
