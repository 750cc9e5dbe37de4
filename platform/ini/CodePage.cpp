// Conversion between text and the Windows code page through iconv.
#include "platform/ini/CodePage.h"

#include <cerrno>
#include <iconv.h>

#include <QIODevice>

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

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

bool startsWithMark(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView(kUtf8Mark, 3));
}

bool plainAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// How many bytes at the end of `bytes` begin a UTF-8 sequence that only the next block can
// finish (0 when the block ends on a whole character).
qsizetype unfinishedTail(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(bytes[n - back]);
        if ((c & 0xC0) == 0x80)
            continue;  // a continuation byte: its lead lies further back
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// Reads bytes a block at a time: whether they are valid UTF-8, and whether any lies outside
// ASCII. A character cut by the end of a block is judged with the next.
class Utf8Check {
public:
    // False once the bytes are known not to be UTF-8.
    bool add(QByteArrayView block)
    {
        QByteArray joined;
        if (!carry_.isEmpty()) {
            joined = carry_ + block.toByteArray();
            block = joined;
        }
        const qsizetype tail = unfinishedTail(block);
        const QByteArrayView whole = block.first(block.size() - tail);
        if (!plainAscii(whole)) {
            outsideAscii_ = true;
            valid_ = valid_ && whole.isValidUtf8();
        }
        carry_ = block.last(tail).toByteArray();
        return valid_;
    }

    FileCoding coding() const
    {
        return valid_ && outsideAscii_ && carry_.isEmpty() ? FileCoding::Utf8 : FileCoding::Windows;
    }

private:
    QByteArray carry_;
    bool valid_ = true;
    bool outsideAscii_ = false;
};

} // namespace

FileCoding fileCoding(QByteArrayView bytes)
{
    if (startsWithMark(bytes))
        return FileCoding::Utf8;
    Utf8Check check;
    check.add(bytes);
    return check.coding();
}

FileCoding fileCoding(QIODevice& file)
{
    if (!file.seek(0))
        return FileCoding::Windows;
    FileCoding coding = FileCoding::Windows;
    if (startsWithMark(file.peek(3))) {
        coding = FileCoding::Utf8;
    } else {
        Utf8Check check;
        bool read = true;
        while (read && !file.atEnd()) {
            const QByteArray block = file.read(1 << 16);
            read = !block.isEmpty() && check.add(block);
        }
        if (read)
            coding = check.coding();
    }
    file.seek(0);
    return coding;
}

QString decodeFileText(QByteArrayView bytes, FileCoding coding)
{
    if (coding == FileCoding::Utf8) {
        if (startsWithMark(bytes))
            bytes = bytes.sliced(3);
        return QString::fromUtf8(bytes);
    }
    // Most lines are plain ASCII, which reads the same in the code page.
    if (plainAscii(bytes))
        return QString::fromLatin1(bytes);
    return decodeWindowsText(bytes.toByteArray());
}

QString decodeText(const QByteArray& bytes)
{
    return decodeFileText(bytes, fileCoding(bytes));
}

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
