// Benchmarks that measure the same work at several sizes run each size in a process of its own
// (this program again, with the size as an option), so that each size's peak memory is its own.
// The child prints its figures one to a line as "key value".
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace bench {

// Runs this program with `arguments`; the figures it printed, one "key value" a line (`ok`, when
// asked: whether the run ended well).
inline std::map<QString, double> runChildFigures(const QStringList& arguments, bool* ok = nullptr)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QCoreApplication::applicationFilePath(), arguments);
    run.waitForFinished(-1);
    if (ok)
        *ok = run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    std::map<QString, double> values;
    for (const QByteArray& line : run.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            values[QString::fromLatin1(parts[0])] = parts[1].toDouble();
    }
    return values;
}

// The same as a QMap.
inline QMap<QString, double> runChild(const QStringList& arguments)
{
    const std::map<QString, double> figures = runChildFigures(arguments);
    return QMap<QString, double>(figures);
}

// Runs this program with `option` and each of `sizes`; the figures each run printed.
inline QList<QMap<QString, double>> runSizes(const QString& option, const QList<int>& sizes)
{
    QList<QMap<QString, double>> results;
    for (const int size : sizes)
        results.append(runChild({option, QString::number(size)}));
    return results;
}

// The command line of a bench that runs each size in a process of its own: the table run
// (`--server`, `--runs N`, `--large N`, `--parts a,b`, `--keep DIR`) and a child's measure
// (`--measure PART --folder DIR --rows N`, `--dump FILE`).
struct SizedRunOptions {
    QString what;            // the part a child measures; empty: the table run
    QString folder;
    int rows = 0;
    int runs = 0;            // 0: the bench's own number of runs
    bool server = false;
    QStringList parts;       // of the table run: all when none are named
    int largeRows = 100000;  // the larger size (the tables' headings name 100 000)
    QString keep;            // where folders are kept from run to run; empty: a temporary folder
    QString dump;
};

// Prints the command line's forms; to stderr with exit status 2 after an option it does not know.
[[noreturn]] inline void sizedRunUsage(const char* program, const std::string& unknown)
{
    std::FILE* to = unknown.empty() ? stdout : stderr;
    if (!unknown.empty())
        std::fprintf(to, "%s: unknown option or missing value: %s\n", program, unknown.c_str());
    std::fprintf(to,
                 "usage: %s [--server] [--runs N] [--large N] [--parts a,b,...] [--keep DIR]\n"
                 "       %s --measure PART --folder DIR --rows N [--runs N] [--dump FILE]\n",
                 program, program);
    std::exit(unknown.empty() ? 0 : 2);
}

inline SizedRunOptions readSizedRunOptions(int argc, char** argv)
{
    SizedRunOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--measure" && hasValue)
            o.what = QString::fromLatin1(argv[++i]);
        else if (arg == "--folder" && hasValue)
            o.folder = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--rows" && hasValue)
            o.rows = std::atoi(argv[++i]);
        else if (arg == "--runs" && hasValue)
            o.runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--server")
            o.server = true;
        else if (arg == "--large" && hasValue)
            o.largeRows = std::max(1000, std::atoi(argv[++i]));
        else if (arg == "--parts" && hasValue)
            o.parts = QString::fromLatin1(argv[++i]).split(QLatin1Char(','));
        else if (arg == "--keep" && hasValue)
            o.keep = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--dump" && hasValue)
            o.dump = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--help" || arg == "-h")
            sizedRunUsage(argv[0], {});
        else
            sizedRunUsage(argv[0], arg);
    }
    return o;
}

} // namespace bench
