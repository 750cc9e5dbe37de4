// Text in the Windows code page (cp1252) that the workshop's older files are written in, and in
// the code page a file declares for itself: the one place where such bytes become text and text
// becomes such bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

namespace ini {

// Bytes in cp1252 as text; a byte the code page leaves undefined becomes "?".
QString decodeWindowsText(const QByteArray& bytes);
// Text as cp1252 bytes; a character the code page lacks is written as its nearest equivalent,
// or "?" when there is none.
QByteArray encodeWindowsText(const QString& text);

// The same for the code page named `codePage` as iconv names it ("CP437", "CP850"): the code
// page of a file that declares its own.
QString decodeText(const QByteArray& bytes, const char* codePage);
QByteArray encodeText(const QString& text, const char* codePage);

// How a text file is written: a file that starts with the UTF-8 mark, or whose bytes are valid
// UTF-8 and hold characters outside ASCII, is UTF-8 (what spreadsheet programs and most programs
// of today write); every other file is in cp1252. Every text file the system reads in (imports,
// its own files) is read by this rule.
enum class FileCoding { Windows, Utf8 };

// The coding of a whole file's bytes.
FileCoding fileCoding(QByteArrayView bytes);
// The coding of the open file `file`, read from its start a block at a time (never whole); the
// file is at its start again afterwards. A file that cannot be read is taken as cp1252.
FileCoding fileCoding(QIODevice& file);

// A piece of a file (a line, or the whole) in `coding` as text; the UTF-8 mark at its start is
// dropped.
QString decodeFileText(QByteArrayView bytes, FileCoding coding);
// The text of a whole file, read as its bytes say (above).
QString decodeText(const QByteArray& bytes);

} // namespace ini
