// What the benchmarks of the job-costing reports share: a report made while the statements it
// opens are recorded, and those statements run again in the same order through the data layer
// and on bare SQLite, each read to its last row, for the time the report spends in its reads
// beside the bare engine's; and the process's peak memory.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <sys/resource.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QString>
#include <QVariantMap>

#include "bench/BareSqlite.h"
#include "jobreports/JobLayout.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Document.h"

namespace bench {

struct Statement {
    QString sql;
    QVariantMap parameters;
};

inline long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

inline double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Makes a report, recording the statements it opens; returns its time in milliseconds.
inline double makeReport(const std::function<report::Document()>& build, std::vector<Statement>& statements, int& pages)
{
    statements.clear();
    jobreports::watchStatements([&statements](const QString& sql, const QVariantMap& parameters) {
        statements.push_back({sql, parameters});
    });
    QElapsedTimer timer;
    timer.start();
    const report::Document doc = build();
    const double ms = msSince(timer);
    jobreports::watchStatements({});
    pages = doc.pageCount();
    return ms;
}

// The recorded statements again through the data layer, each read to its last row.
inline double replayOurs(db::Connection& connection, const std::vector<Statement>& statements, qint64& values)
{
    std::map<QString, std::unique_ptr<db::Query>> queries;
    values = 0;
    QElapsedTimer timer;
    timer.start();
    for (const Statement& s : statements) {
        std::unique_ptr<db::Query>& q = queries[s.sql];
        if (!q) {
            q = std::make_unique<db::Query>(connection);
            q->setSql(s.sql);
        }
        q->close();
        for (auto it = s.parameters.constBegin(); it != s.parameters.constEnd(); ++it)
            q->bind(it.key(), it.value());
        q->open();
        const int columns = int(q->fieldNames().size());
        for (q->first(); !q->eof(); q->next())
            for (int c = 0; c < columns; ++c)
                values += q->value(c).isValid() ? 1 : 0;
    }
    return msSince(timer);
}

// The same statements on bare SQLite, prepared once each, parameters bound by name.
inline double replayBare(const QString& folder, const std::vector<Statement>& statements, qint64& values)
{
    bench::BareSqlite bare(folder);
    std::map<QString, sqlite3_stmt*> prepared;
    values = 0;
    QElapsedTimer timer;
    timer.start();
    for (const Statement& s : statements) {
        sqlite3_stmt*& st = prepared[s.sql];
        if (!st)
            st = bare.prepare(s.sql.toUtf8().constData());
        sqlite3_reset(st);
        for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
            const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(st, i)).mid(1);
            QVariant value;
            for (auto it = s.parameters.constBegin(); it != s.parameters.constEnd(); ++it)
                if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                    value = it.value();
            if (value.typeId() == QMetaType::Int)
                sqlite3_bind_int64(st, i, value.toLongLong());
            else if (value.typeId() == QMetaType::QDate)
                sqlite3_bind_text(st, i, value.toDate().toString(Qt::ISODate).toUtf8().constData(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_text(st, i, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        // Every column read as text, as a report that prints it must.
        const int columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                values += sqlite3_column_bytes(st, c) >= 0 ? 1 : 0;
            }
    }
    const double ms = msSince(timer);
    for (auto& [sql, st] : prepared)
        sqlite3_finalize(st);
    return ms;
}

} // namespace bench
