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

QString decodeWindowsText(const QByteArray& bytes)
{
    return QString::fromUtf8(convert("UTF-8", "CP1252", bytes, false));
}

QByteArray encodeWindowsText(const QString& text)
{
    return convert("CP1252//TRANSLIT", "UTF-8", text.toUtf8(), true);
}

} // namespace ini
