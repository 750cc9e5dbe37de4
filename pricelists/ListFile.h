// A price list or stock file read one line at a time, never whole: text in UTF-8 or the Windows
// code page as the file says (platform/ini/CodePage), lines ended by CR LF or by LF alone, and how
// far through the file the reading is.
#pragma once

#include <QFile>
#include <QString>

#include "platform/ini/CodePage.h"

namespace pricelists {

class ListFile {
public:
    explicit ListFile(const QString& path);

    // Opens the file from its start; false (with errorText()) when it cannot be opened.
    bool open();
    QString errorText() const { return error_; }

    // The next line without its line end; false at the end of the file or when reading failed
    // (errorText() then says why).
    bool nextLine(QString& line);
    int lineNumber() const { return lineNumber_; }  // of the line last read, from 1

    qint64 position() const { return file_.pos(); }
    qint64 size() const { return file_.size(); }

private:
    QFile file_;
    QString error_;
    ini::FileCoding coding_ = ini::FileCoding::Windows;
    int lineNumber_ = 0;
};

} // namespace pricelists
