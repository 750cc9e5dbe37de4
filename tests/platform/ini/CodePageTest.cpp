// Text to and from the Windows code page, including what the page cannot hold.
#include <gtest/gtest.h>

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

} // namespace
