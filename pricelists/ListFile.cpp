// Reading a list file line by line.
#include "pricelists/ListFile.h"

#include "platform/ini/CodePage.h"

namespace pricelists {

namespace {

bool plainAscii(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

ListFile::ListFile(const QString& path) : file_(path) {}

bool ListFile::open()
{
    if (file_.isOpen())
        file_.close();
    lineNumber_ = 0;
    error_.clear();
    if (!file_.open(QIODevice::ReadOnly)) {
        error_ = file_.errorString();
        return false;
    }
    return true;
}

bool ListFile::nextLine(QString& line)
{
    if (file_.atEnd())
        return false;
    QByteArray bytes = file_.readLine();
    if (bytes.isEmpty() && file_.error() != QFileDevice::NoError) {
        error_ = file_.errorString();
        return false;
    }
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    ++lineNumber_;
    // Most lists are plain ASCII, which reads the same in the code page: the conversion is only
    // needed for the lines that hold other characters.
    line = plainAscii(bytes) ? QString::fromLatin1(bytes) : ini::decodeWindowsText(bytes);
    return true;
}

} // namespace pricelists
