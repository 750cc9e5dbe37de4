// What the benchmarks of the job-costing reports share: a report made while the statements it
// opens are recorded, and those statements run again in the same order through the data layer
// and on bare SQLite, each read to its last row, for the time the report spends in its reads
// beside the bare engine's; and the process's peak memory.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <sys/resource.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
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

// The recorded statements again through the data layer, each read to its last row once.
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
        // One pass from the first row to the last, as a report reads its rows.
        q->readOnce();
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

// A report a benchmark makes, under the key its figures are printed with.
struct ReportRun {
    const char* key;
    std::function<report::Document()> build;
};

// Makes each report and prints its figures, one "key value" to a line: the whole report
// ("<key>_report_ms"), its pages, the statements it opened replayed through the data layer and
// bare (the best of `runs` runs each), with `firstApart` its first statement (the report's own,
// before its row look-ups) replayed alone too, and the peak memory after it.
inline void measureReports(db::Connection& connection, const QString& folder, const QList<ReportRun>& reports,
                           bool firstApart, int runs = 3)
{
    for (const ReportRun& r : reports) {
        std::vector<Statement> statements;
        int pages = 0;
        const double whole = makeReport(r.build, statements, pages);
        std::printf("%s_peak_mb %.1f\n", r.key, double(peakKb()) / 1024.0);
        const std::vector<Statement> first(statements.begin(), statements.begin() + (statements.empty() ? 0 : 1));
        qint64 oursValues = 0;
        qint64 bareValues = 0;
        double firstOurs = 1e18;
        double firstBare = 1e18;
        double ours = 1e18;
        double bare = 1e18;
        for (int run = 0; run < runs; ++run) {
            if (firstApart) {
                firstOurs = std::min(firstOurs, replayOurs(connection, first, oursValues));
                firstBare = std::min(firstBare, replayBare(folder, first, bareValues));
            }
            ours = std::min(ours, replayOurs(connection, statements, oursValues));
            bare = std::min(bare, replayBare(folder, statements, bareValues));
        }
        std::printf("%s_report_ms %.1f\n%s_pages %d\n%s_statements %zu\n%s_queries_ms %.1f\n%s_bare_ms %.1f\n", r.key,
                    whole, r.key, pages, r.key, statements.size(), r.key, ours, r.key, bare);
        if (firstApart)
            std::printf("%s_main_ms %.1f\n%s_main_bare_ms %.1f\n", r.key, firstOurs, r.key, firstBare);
    }
    std::printf("peak_mb %.1f\n", double(peakKb()) / 1024.0);
}

// The table of two sizes' figures (one column each and the growth from the first to the second)
// for the reports `keys`, as measureReports printed them.
inline void printSizeTable(const QList<int>& sizes, const QStringList& sizeTitles,
                           const QList<QMap<QString, double>>& results, const QStringList& keys, bool firstApart)
{
    std::printf("\n| %-42s | %12s | %12s | %7s |\n", "", qPrintable(sizeTitles.value(0)), qPrintable(sizeTitles.value(1)),
                "growth");
    const auto row = [&](const char* title, const QString& key) {
        const double small = results[0].value(key);
        const double large = results[1].value(key);
        std::printf("| %-42s | %12.1f | %12.1f | %6.2fx |\n", title, small, large, small > 0 ? large / small : 0.0);
    };
    const auto ratio = [&](int size, const QString& ours, const QString& bare) {
        const double b = results[size].value(bare);
        return b > 0 ? results[size].value(ours) / b : 0.0;
    };
    for (const QString& k : keys) {
        std::printf("| %-42s | %12s | %12s | %7s |\n", qPrintable(k), "", "", "");
        row("  whole report (ms)", k + "_report_ms");
        row("  pages", k + "_pages");
        if (firstApart) {
            row("  its statement, data layer (ms)", k + "_main_ms");
            row("  the same statement, bare SQLite (ms)", k + "_main_bare_ms");
        }
        row("  statements", k + "_statements");
        row("  its statements, data layer (ms)", k + "_queries_ms");
        row("  the same statements, bare SQLite (ms)", k + "_bare_ms");
        row("  peak memory after the report (MB)", k + "_peak_mb");
        for (int i = 0; i < 2; ++i) {
            if (firstApart)
                std::printf("|   statement ratio at %-21d | %12.2f |\n", sizes[i], ratio(i, k + "_main_ms", k + "_main_bare_ms"));
            std::printf("|   statements ratio at %-20d | %12.2f |\n", sizes[i], ratio(i, k + "_queries_ms", k + "_bare_ms"));
        }
    }
    row("peak memory (MB)", "peak_mb");
}

} // namespace bench
