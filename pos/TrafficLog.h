// The traffic log of an EFTPOS terminal: every frame and command exchanged with it, one line
// each, in a file of the folder that stands for "C:\ZRL". The file is rewritten (emptied) when a
// screen opens it, and only the user may read it: it holds card amounts and terminal texts.
#pragma once

#include <memory>

#include <QString>

class QFile;

namespace pos {

inline const QString NitroLogFile = QStringLiteral("Nitrolog.txt");
inline const QString TwowayLogFile = QStringLiteral("Twowaylog.txt");

class TrafficLog {
public:
    TrafficLog();
    ~TrafficLog();

    // Creates (or empties) `fileName` in the ZRL folder; false when it cannot be written.
    bool open(const QString& fileName);
    bool isOpen() const;
    // Writes one line (nothing when the log is not open).
    void line(const QString& text);
    void close();
    QString path() const { return path_; }

private:
    std::unique_ptr<QFile> file_;
    QString path_;
};

} // namespace pos
