// Text to and from the Windows code page, including what the page cannot hold, and how a file
// says it is written in UTF-8.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include "platform/ini/CodePage.h"

namespace {

TEST(WindowsCodePage, EncodesAndDecodesTheWholePage)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"", ""},
        {"plain, \"quoted\"\r\n", "plain, \"quoted\"\r\n"},
        {QString::fromUtf8("Zo\u00eb \u20ac5 \u2013 \u2019s \u0178"), "Zo\xEB \x80" "5 \x96 \x92s \x9F"},
        {QString(8000, QChar(0x00E9)), QByteArray(8000, '\xE9')},  // longer than one conversion buffer
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini::encodeWindowsText(c.text), c.bytes) << c.text.left(40).toStdString();
        EXPECT_EQ(ini::decodeWindowsText(c.bytes), c.text) << c.bytes.left(40).toStdString();
    }
}

TEST(WindowsCodePage, WhatThePageCannotHoldBecomesAQuestionMark)
{
    // Undefined bytes of the page, and characters without a near equivalent, are replaced one
    // for one and the rest of the text still converts.
    EXPECT_EQ(ini::decodeWindowsText("a\x81" "b\x9D" "c"), "a?b?c");
    EXPECT_EQ(ini::encodeWindowsText(QString::fromUtf8("a\u65e5b\u4e2dc")), QByteArray("a?b?c"));
}

// A file is UTF-8 when it starts with the mark or its bytes are valid UTF-8 outside ASCII; any
// other is cp1252. The whole file is judged, the same whether it is read whole or a block at a
// time, and the mark never reaches the text.
TEST(FileCoding, TheMarkOrValidUtf8SaysUtf8)
{
    using ini::FileCoding;
    const QByteArray mark("\xEF\xBB\xBF");
    const QByteArray ascii(70000, 'a');  // longer than one block of the file reader
    struct Case {
        const char* what;
        QByteArray bytes;
        FileCoding coding;
        QString text;
    };
    const Case cases[] = {
        {"plain ASCII", "Code,Name\r\n", FileCoding::Windows, "Code,Name\r\n"},
        {"empty", "", FileCoding::Windows, ""},
        {"the mark alone", mark, FileCoding::Utf8, ""},
        {"the mark before ASCII", mark + "CODE,Name\r\n", FileCoding::Utf8, "CODE,Name\r\n"},
        {"the mark before UTF-8", mark + "Ren\xC3\xA9" "e", FileCoding::Utf8, QString::fromUtf8("Ren\u00e9e")},
        {"UTF-8 without the mark", "\xE2\x80\x93 M\xC3\xBCller", FileCoding::Utf8, QString::fromUtf8("\u2013 M\u00fcller")},
        {"four-byte UTF-8", "\xF0\x9F\x94\xA7 tools", FileCoding::Utf8, QString::fromUtf8("\U0001F527 tools")},
        {"cp1252", "Ren\xE9" "e \x96 M\xFCller \x80" "5", FileCoding::Windows, QString::fromUtf8("Ren\u00e9e \u2013 M\u00fcller \u20ac5")},
        {"UTF-8 then one cp1252 byte", "M\xC3\xBCller, Zo\xEB", FileCoding::Windows,
         QString::fromUtf8("M\u00c3\u00bcller, Zo\u00eb")},
        {"an overlong sequence", "a\xC0\xAF" "b", FileCoding::Windows, QString::fromUtf8("a\u00c0\u00afb")},
        {"a character cut off at the end", "caf\xC3", FileCoding::Windows, QString::fromUtf8("caf\u00c3")},
        {"UTF-8 after a block of ASCII", ascii + "\xC3\xA9", FileCoding::Utf8, QString::fromLatin1(ascii) + QChar(0xE9)},
        {"cp1252 after a block of ASCII", ascii + "\xE9", FileCoding::Windows, QString::fromLatin1(ascii) + QChar(0xE9)},
        // The character on both sides of the reader's first block (65 536 bytes).
        {"UTF-8 across two blocks", QByteArray(65535, 'a') + "\xE2\x80\x93", FileCoding::Utf8,
         QString(65535, u'a') + QChar(0x2013)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini::fileCoding(c.bytes), c.coding) << c.what;
        QByteArray bytes = c.bytes;
        QBuffer file(&bytes);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        file.read(5);
        EXPECT_EQ(ini::fileCoding(file), c.coding) << c.what << ", read a block at a time";
        EXPECT_EQ(file.pos(), 0) << c.what;
        EXPECT_EQ(ini::decodeText(c.bytes), c.text) << c.what;
        EXPECT_EQ(ini::decodeFileText(c.bytes, c.coding), c.text) << c.what;
    }
    // The code page's quotes and euro, as older programs wrote them.
    EXPECT_EQ(ini::decodeText("\x93quoted\x94 \x80" "5"), QString::fromUtf8("\u201cquoted\u201d \u20ac5"));
}

} // namespace
