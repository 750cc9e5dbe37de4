// Conversion between text and the Windows code page through iconv.
#include "platform/ini/CodePage.h"

#include <cerrno>
#include <iconv.h>

namespace ini {

namespace {

// Runs iconv over the whole input. A byte or character the target cannot take becomes "?" and
// the conversion goes on; from UTF-8 the rest of that character is skipped with it.
QByteArray convert(const char* to, const char* from, const QByteArray& input, bool fromUtf8)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray out;
    QByteArray in = input;
    char* inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, qsizetype(sizeof buffer - outLeft));
        if (rc == size_t(-1)) {
            if (errno == E2BIG)
                continue;
            out.append('?');
            ++inPtr;
            --inLeft;
            while (fromUtf8 && inLeft > 0 && (static_cast<unsigned char>(*inPtr) & 0xC0) == 0x80) {
                ++inPtr;
                --inLeft;
            }
        }
    }
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, qsizetype(sizeof buffer - outLeft));
    iconv_close(cd);
    return out;
}

} // namespace

QString decodeText(const QByteArray& bytes, const char* codePage)
{
    return QString::fromUtf8(convert("UTF-8", codePage, bytes, false));
}

QByteArray encodeText(const QString& text, const char* codePage)
{
    const QByteArray target = QByteArray(codePage) + "//TRANSLIT";
    return convert(target.constData(), "UTF-8", text.toUtf8(), true);
}

QString decodeWindowsText(const QByteArray& bytes)
{
    return decodeText(bytes, "CP1252");
}

QByteArray encodeWindowsText(const QString& text)
{
    return encodeText(text, "CP1252");
}

} // namespace ini
