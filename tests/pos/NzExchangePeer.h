// The NZEFTPOS terminal application as the tests play it: it shares an exchange folder with the
// system, takes the request file, shows its busy marker, writes its reply and its receipt texts,
// exactly as the application lays them out.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace pos_tests {

class NzExchangePeer {
public:
    explicit NzExchangePeer(const QString& folder) : dir_(folder) { QDir().mkpath(folder); }

    QString folder() const { return dir_.path(); }
    QString path(const QString& file) const { return dir_.filePath(file); }
    bool has(const QString& file) const { return QFile::exists(path(file)); }

    QByteArray read(const QString& file) const
    {
        QFile f(path(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void write(const QString& file, const QByteArray& bytes) const
    {
        QFile f(path(file));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }

    // Takes the request: TXN.INP goes, TXN.BSY shows the application at work. The line as sent.
    QByteArray take() const
    {
        const QByteArray line = read(QStringLiteral("TXN.INP"));
        QFile::remove(path(QStringLiteral("TXN.INP")));
        write(QStringLiteral("TXN.BSY"), {});
        return line;
    }

    // The tender reply: record header, status flag, response code at 6-7, text at 35-64.
    void reply(const QByteArray& code, const QByteArray& text) const
    {
        QByteArray out = "E001" + QByteArray("1") + code.leftJustified(2, ' ', true)
                         + QByteArray(27, '0') + text.leftJustified(30, ' ', true) + "\r\n";
        write(QStringLiteral("TXN.OUT"), out);
        QFile::remove(path(QStringLiteral("TXN.BSY")));
    }

    // A start-of-day record as the application writes it.
    void record(const QByteArray& text) const { write(QStringLiteral("TXN.OUT"), text + "\r\n"); }

    void receipt(int n, const QByteArray& bytes) const
    {
        write(QStringLiteral("RECEIPT_%1.RPT").arg(n), bytes);
    }

private:
    QDir dir_;
};

} // namespace pos_tests
