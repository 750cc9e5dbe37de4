// Bare PostgreSQL (libpq) on its own connection to the database a server data folder names, for
// the benchmarks that set the system beside the bare engine of the same folder.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include "platform/db/Engine.h"

namespace bench {

struct BareServer {
    PGconn* conn = nullptr;
    explicit BareServer(const QString& folder)
    {
        db::detail::ServerSettings settings;
        if (!db::detail::readServerSettings(folder, settings)) {
            std::fprintf(stderr, "%s names no server database\n", qPrintable(folder));
            std::abort();
        }
        conn = PQconnectdb(settings.connectionString().toUtf8().constData());
        if (PQstatus(conn) != CONNECTION_OK) {
            std::fprintf(stderr, "%s\n", PQerrorMessage(conn));
            std::abort();
        }
    }
    ~BareServer() { PQfinish(conn); }
    BareServer(const BareServer&) = delete;
    BareServer& operator=(const BareServer&) = delete;

    // A statement prepared once under `name`, as the layer keeps its statements.
    void prepare(const char* name, const char* sql)
    {
        PGresult* r = PQprepare(conn, name, sql, 0, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "%s\n%s\n", sql, PQerrorMessage(conn));
            std::abort();
        }
        PQclear(r);
    }

    // Runs a prepared statement with text values; the caller clears the result.
    PGresult* exec(const char* name, const std::vector<std::string>& values)
    {
        std::vector<const char*> raw;
        for (const std::string& v : values)
            raw.push_back(v.c_str());
        PGresult* r = PQexecPrepared(conn, name, int(raw.size()), raw.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "%s\n", PQerrorMessage(conn));
            std::abort();
        }
        return r;
    }

    // Runs a prepared statement and reads every column of every row as text, as a list that
    // shows all rows must; returns the number of rows.
    int readAll(const char* name, const std::vector<std::string>& values)
    {
        PGresult* r = exec(name, values);
        const int rows = PQntuples(r);
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < PQnfields(r); ++c) {
                benchmark::DoNotOptimize(PQgetvalue(r, row, c));
                benchmark::DoNotOptimize(PQgetlength(r, row, c));
            }
        PQclear(r);
        return rows;
    }
};

// Reads every column of a server result row from `from` on, as text (what libpq gives).
inline void readRow(PGresult* r, int row, int from)
{
    for (int c = from; c < PQnfields(r); ++c) {
        benchmark::DoNotOptimize(PQgetvalue(r, row, c));
        benchmark::DoNotOptimize(PQgetlength(r, row, c));
    }
}

} // namespace bench
