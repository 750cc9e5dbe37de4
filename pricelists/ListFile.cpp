// Reading a list file line by line.
#include "pricelists/ListFile.h"

#include "platform/ini/CodePage.h"

namespace pricelists {

ListFile::ListFile(const QString& path) : file_(path) {}

bool ListFile::open()
{
    // Opening again starts the list from its first line, as a second pass needs.
    if (file_.isOpen())
        file_.close();
    lineNumber_ = 0;
    error_.clear();
    if (!file_.open(QIODevice::ReadOnly)) {
        error_ = file_.errorString();
        return false;
    }
    coding_ = ini::fileCoding(file_);
    return true;
}

bool ListFile::nextLine(QString& line)
{
    if (file_.atEnd())
        return false;
    QByteArray bytes = file_.readLine();
    // The end of the file and a failed read both return false; only the failure sets error_. A
    // blank line still holds its line end here, so it is not taken for either.
    if (bytes.isEmpty() && file_.error() != QFileDevice::NoError) {
        error_ = file_.errorString();
        return false;
    }
    // "\n" has to go first, or the "\r" before it would not be last.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    ++lineNumber_;
    line = ini::decodeFileText(bytes, coding_);
    return true;
}

} // namespace pricelists
