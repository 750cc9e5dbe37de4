// Text in the Windows code page (cp1252) that the workshop's older files are written in, and in
// the code page a file declares for itself: the one place where such bytes become text and text
// becomes such bytes.
#pragma once

#include <QByteArray>
#include <QString>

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

} // namespace ini
