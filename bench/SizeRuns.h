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

#include <map>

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

} // namespace bench
