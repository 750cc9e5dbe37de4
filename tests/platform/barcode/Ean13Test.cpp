// EAN-13 check digits, validation and the drawn symbol.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/barcode/Ean13.h"

namespace {

struct CheckCase {
    const char* digits;
    int check;
};

TEST(Ean13, CheckDigitWeighsOddPositionsFromTheRightByThree)
{
    const CheckCase cases[] = {
        {"930067502422", 8},
        {"400638133393", 1},
        {"590123412345", 7},
        {"000000000000", 0},
        {"000000000001", 7},  // one digit at position 1 weighs 3: 10 - 3
        {"000000000010", 9},  // position 2 weighs 1
        {"7", 9},             // any length: counted from the right
    };
    for (const CheckCase& c : cases)
        EXPECT_EQ(barcode::ean13CheckDigit(QString::fromLatin1(c.digits)), c.check) << c.digits;
}

TEST(Ean13, CheckDigitRefusesNonDigits)
{
    for (const char* bad : {"", "93006750242A", "9300 6750242", "-12"})
        EXPECT_THROW(barcode::ean13CheckDigit(QString::fromLatin1(bad)), barcode::Error) << bad;
}

TEST(Ean13, TypedCodesCountOtherCharactersAsZero)
{
    const CheckCase cases[] = {
        {"1", 7},             // one odd position, no even one
        {"", 0},
        {"ABC", 0},
        {"97803064061A", 2},  // the letter at position 1 counts as 0, as in ...610
        {"978030640615", 7},  // ISBN-13 body of 978-0-306-40615-7
    };
    for (const CheckCase& c : cases)
        EXPECT_EQ(barcode::codeCheckDigit(QString::fromLatin1(c.digits)), c.check) << c.digits;
    EXPECT_EQ(barcode::codeCheckDigit(QStringLiteral("97803064061A")),
              barcode::codeCheckDigit(QStringLiteral("978030640610")));
}

TEST(Ean13, ValidationNamesTheProblem)
{
    struct Case {
        const char* code;
        const char* problemPart;  // nullptr: valid
    } cases[] = {
        {"9300675024228", nullptr},
        {"4006381333931", nullptr},
        {"9300675024220", "should be 8"},
        {"930067502422", "has 12 digits"},
        {"93006750242288", "has 14 digits"},
        {"93006750242X8", "other than digits"},
        {"", "empty"},
    };
    for (const Case& c : cases) {
        const QString problem = barcode::ean13Problem(QString::fromLatin1(c.code));
        if (!c.problemPart) {
            EXPECT_TRUE(problem.isEmpty()) << c.code << ": " << problem.toStdString();
            EXPECT_TRUE(barcode::isValidEan13(QString::fromLatin1(c.code)));
        } else {
            EXPECT_TRUE(problem.contains(QString::fromLatin1(c.problemPart))) << c.code << ": " << problem.toStdString();
            EXPECT_FALSE(barcode::isValidEan13(QString::fromLatin1(c.code)));
        }
    }
}

// Counts the dark runs along one pixel row.
int darkRuns(const QImage& image, int y)
{
    int runs = 0;
    bool dark = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool d = qGray(image.pixel(x, y)) < 128;
        if (d && !dark)
            ++runs;
        dark = d;
    }
    return runs;
}

TEST(Ean13, SymbolHasTheThirtyBarsAndTheDigitsOfTheCode)
{
    const barcode::Symbol symbol = barcode::encodeEan13(QStringLiteral("9300675024228"));
    // 3 guard bars at each end and the middle (2+2+... ) plus two bars per digit: 30 dark bars.
    EXPECT_EQ(symbol.bars.size(), 30);
    QString digits;
    for (const auto& text : symbol.texts)
        digits += text.text;
    EXPECT_EQ(digits, QStringLiteral("9300675024228"));

    // Drawn across a 400 x 160 image every bar shows along a row through the bars.
    const QImage image = barcode::ean13Image(QStringLiteral("9300675024228"), QSize(452, 160));
    EXPECT_EQ(darkRuns(image, 40), 30);

    // Turned to run down the box, a column through the bars shows them all.
    barcode::DrawOptions down;
    down.topToBottom = true;
    const QImage turned = barcode::ean13Image(QStringLiteral("9300675024228"), QSize(160, 452), down);
    QImage column = turned.transformed(QTransform().rotate(-90));
    EXPECT_EQ(darkRuns(column, column.height() - 40), 30);
}

TEST(Ean13, InvalidCodeIsAnErrorAndDrawsNothing)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_THROW(barcode::drawEan13(painter, QRectF(0, 0, 200, 100), QStringLiteral("9300675024220")), barcode::Error);
    painter.end();
    for (int y = 0; y < image.height(); y += 5)
        ASSERT_EQ(darkRuns(image, y), 0);
    EXPECT_THROW(barcode::ean13Image(QStringLiteral("ABC"), QSize(100, 50)), barcode::Error);
}

} // namespace
