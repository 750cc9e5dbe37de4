// Number masks and date patterns of report texts.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include "platform/report/Format.h"

namespace {

struct NumberCase {
    double value;
    const char* mask;
    const char* expected;
};

TEST(ReportFormat, NumberMasks)
{
    const NumberCase cases[] = {
        {12.5, "0.00", "12.50"},
        {0, "0.00", "0.00"},
        {-3.456, "0.00", "-3.46"},
        {2.675, "0.00", "2.68"},        // the decimal value shown, not its binary neighbour
        {1.005, "0.00", "1.01"},
        {-0.004, "0.00", "0.00"},       // rounds to zero: no minus sign
        {1234567.891, "#,0.00", "1,234,567.89"},
        {999.995, "#,0.00", "1,000.00"},
        {12, "$0.00", "$12.00"},
        {1234.5, "$#,###,###.00", "$1,234.50"},
        {0.5, "$#,###,###.00", "$.50"},   // no '0' before the point: no leading zero
        {-1234.5, "#,0.00;(#,0.00)", "(1,234.50)"},
        {1234.5, "#,0.00;(#,0.00)", "1,234.50"},
        {0, "#,0.00;(#,0.00);\"nil\"", "nil"},
        {7, "000", "007"},
        {7.25, "0.##", "7.25"},
        {7.2, "0.##", "7.2"},
        {7, "0.##", "7"},
        {-42, "$0.00", "-$42.00"},
        {999999.995, "#,0.00", "1,000,000.00"},  // the carry makes a new digit and a new group
        {123, "#,0", "123"},                      // no separator before the first group
        {123456, "#,0", "123,456"},
        {-1234567, "#,0", "-1,234,567"},
        {1e15, "#,0.00", "1,000,000,000,000,000.00"},
        {0.125, "0.00", "0.13"},                  // half a cent up
        {-0.125, "#,0.00;(#,0.00)", "(0.13)"},
        {-0.5, "#.##", "-.5"},
        {0, "#", ""},
        {-7, "\"nil\"", "-nil"},                  // a mask of text alone still shows the sign
        {-0.001, "0.00;(0.00);\"zero\"", "zero"},
        {5, "#,#00.0#", "05.0"},
        {12.5, "0.0000000000000000000000", "12.5000000000000000000000"},  // beyond a double's digits
        {0.05, "0.0", "0.1"},                     // whole cents under fewer decimals: half up
        {0.15, "0.0", "0.2"},
        {-0.25, "0.0;(0.0)", "(0.3)"},
        {2.5, "0", "3"},
        {0.49, "#", ""},
        {99.95, "#,0.0", "100.0"},
        {0.95, "$.#", "$1"},
        {1.23, "0.0000", "1.2300"},
        {9999999999.99, "#,0.00", "9,999,999,999.99"},
        {99999999.995, "#,0.0", "100,000,000.0"},
        // Masks that look like plain money but are not: each section as written.
        {-3.5, "0.00;(0.00)", "(3.50)"},
        {0, "0.00;;\"nil\"", "nil"},
        {-0.0, "0.00", "0.00"},
        {1e10, "0.00", "10000000000.00"},
        {-1e10 - 0.01, "0.00", "-10000000000.01"},
        {0.1 + 0.2, "0.00", "0.30"},
        {5.1, "00.00", "05.10"},
        {5.1, "0.00 \"cr\"", "5.10 cr"},
        {-1234.56, "0.00", "-1234.56"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(report::formatNumber(c.value, QString::fromLatin1(c.mask)).toStdString(), c.expected)
            << c.value << " " << c.mask;
    EXPECT_EQ(report::formatNumber(std::nan(""), QStringLiteral("0.00")), QString());
    // A workstation writing a decimal comma still prints the mask's point.
    const QLocale was;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(report::formatNumber(1234.5, QStringLiteral("0.00")), QStringLiteral("1234.50"));
    EXPECT_EQ(report::formatNumber(1234.5, QStringLiteral("#,0.00")), QStringLiteral("1,234.50"));
    QLocale::setDefault(was);
}

// Every whole number of cents shows as its integer digits would, under two decimals and one.
TEST(ReportFormat, WholeCents)
{
    const auto expected = [](long long cents, int decimals) {
        const bool minus = cents < 0;
        long long units = minus ? -cents : cents;
        if (decimals == 1)
            units = (units + 5) / 10;
        const long long scale = decimals == 2 ? 100 : 10;
        const long long whole = units / scale;
        const long long fraction = units % scale;
        QString text = QString::number(whole) + QLatin1Char('.') + QString::number(fraction).rightJustified(decimals, QLatin1Char('0'));
        return minus && units != 0 ? QLatin1Char('-') + text : text;
    };
    std::vector<long long> all;
    for (long long cents = -30000; cents <= 30000; ++cents)
        all.push_back(cents);
    for (long long cents : {999999999999LL, 100000000000LL, 123456789012LL, 9007199254LL, 99999999995LL})
        all.insert(all.end(), {cents, -cents, cents + 1, cents - 1});
    for (long long cents : all) {
        const double value = double(cents) / 100;
        EXPECT_EQ(report::formatNumber(value, QStringLiteral("0.00")), expected(cents, 2)) << cents;
        EXPECT_EQ(report::formatNumber(value, QStringLiteral("0.0")), expected(cents, 1)) << cents;
    }
}

struct DateCase {
    QDate date;
    const char* pattern;
    const char* expected;
};

TEST(ReportFormat, DatePatterns)
{
    const DateCase cases[] = {
        {QDate(2024, 3, 5), "d mmm yyyy", "5 Mar 2024"},
        {QDate(2024, 3, 5), "dd mmmm yyyy", "05 March 2024"},
        {QDate(2024, 8, 31), "mmmm yyyy", "August 2024"},
        {QDate(2024, 7, 1), "d mm yyyy", "1 07 2024"},
        {QDate(2024, 7, 1), "dd mm yyyy", "01 07 2024"},
        {QDate(2024, 12, 25), "dd/mm/yy", "25/12/24"},
        {QDate(2024, 12, 25), "dddd d mmmm", "Wednesday 25 December"},
        {QDate(2024, 12, 25), "'Due' d mmm", "Due 25 Dec"},
        {QDate(2005, 1, 9), "dd/mm/yy", "09/01/05"},
        {QDate(2000, 2, 29), "d/m/yy", "29/2/00"},
        {QDate(812, 6, 7), "dd mm yyyy", "07 06 0812"},
        {QDate(), "d mmm yyyy", ""},
        {QDate(2024, 3, 5), "DD MMM YYYY", "05 Mar 2024"},
        {QDate(2024, 3, 5), "ddd d", "Tue 5"},
        {QDate(2024, 3, 5), "mmmmm", "March3"},           // four letters a name, the fifth a number
        {QDate(2024, 3, 5), "yyy", "2024"},
        {QDate(2024, 3, 5), "d 'of", "5 of"},              // an unclosed quote runs to the end
        {QDate(2024, 3, 5), "\"d\" d", "d 5"},
        {QDate(2024, 3, 5), "d.m.yyyy", "5.3.2024"},
        {QDate(-44, 3, 15), "d mmm yyyy", "15 Mar -044"},
    };
    // Twice over, each pattern after the others: a pattern read before prints as it did.
    for (int round = 0; round < 2; ++round)
        for (const DateCase& c : cases)
            EXPECT_EQ(report::formatDate(c.date, QString::fromLatin1(c.pattern)).toStdString(), c.expected)
                << c.pattern << " " << round;
}

// The short date pattern follows the workstation's format as it is when the date prints.
TEST(ReportFormat, ShortDateFollowsTheWorkstation)
{
    const QLocale was;
    const QDate day(2024, 3, 5);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QString british = report::formatDate(day, QStringLiteral("ddddd"));
    EXPECT_EQ(british, QStringLiteral("05/03/2024"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(report::formatDate(day, QStringLiteral("ddddd")), QStringLiteral("05.03.24"));
    EXPECT_EQ(report::formatValue(day), QStringLiteral("05.03.24"));
    // And back again, a report after another.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(report::formatValue(day), british);
    EXPECT_EQ(report::shortDatePattern(), QStringLiteral("dd/mm/yyyy"));
    QLocale::setDefault(was);
}

TEST(ReportFormat, FieldValues)
{
    // Dates stored as ISO text take the date pattern; an empty date prints nothing.
    EXPECT_EQ(report::formatValue(QStringLiteral("2024-03-05"), {}, QStringLiteral("d mmm yyyy")), QStringLiteral("5 Mar 2024"));
    EXPECT_EQ(report::formatValue(QStringLiteral(""), {}, QStringLiteral("d mmm yyyy")), QString());
    // Numbers stored as text or numbers take the mask.
    EXPECT_EQ(report::formatValue(QStringLiteral("12.5"), QStringLiteral("0.00")), QStringLiteral("12.50"));
    EXPECT_EQ(report::formatValue(3, QStringLiteral("0.00")), QStringLiteral("3.00"));
    // Without a mask a value prints as it is held; text that is no number is left alone.
    EXPECT_EQ(report::formatValue(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(report::formatValue(QStringLiteral("ABC"), QStringLiteral("0.00")), QStringLiteral("ABC"));
    EXPECT_EQ(report::formatValue(QVariant()), QString());
    // Whole numbers and texts print as the value's own text; a value made without one prints nothing.
    const QVariant held[] = {0, -1, 2147483647, qlonglong(-9223372036854775807LL - 1), qlonglong(100500),
                             QStringLiteral("Ab c"), QString(), QStringLiteral(" 12 "), QStringLiteral("Zürich ✓")};
    for (const QVariant& value : held) {
        const QString text = report::formatValue(value);
        EXPECT_EQ(text, value.toString()) << value.toString().toStdString();
        EXPECT_EQ(text.isNull(), value.toString().isNull()) << value.toString().toStdString();
    }
    for (const QMetaType type : {QMetaType::fromType<int>(), QMetaType::fromType<qlonglong>(),
                                 QMetaType::fromType<QString>(), QMetaType::fromType<double>()}) {
        EXPECT_EQ(report::formatValue(QVariant(type)), QString()) << type.name();
        EXPECT_EQ(report::formatValue(QVariant(type), QStringLiteral("0.00")), QString()) << type.name();
    }
}

// The text a report lays out in place is the text formatValue() gives, letter for letter and in
// whether it is null, also where the one made in place could go wrong: null values, negative
// amounts under masks, month ends and leap days, texts longer than the room in place, a decimal
// comma, and one FormattedText used again after a text of another kind.
TEST(ReportFormat, TextsMadeInPlace)
{
    struct Case {
        QVariant value;
        const char* mask;
        const char* pattern;
        const char* expected;  // nullptr: a null text
    };
    const QString longMask = QStringLiteral("#,0.00 \"dollars and no cents owing on this account\"");
    const Case cases[] = {
        {-1234.5, "#,0.00;(#,0.00)", "", "(1,234.50)"},
        {-0.004, "0.00", "", "0.00"},
        {-12.5, "0.00", "", "-12.50"},
        {-12.345, "$#,###,###.00", "", "-$12.35"},
        {0.0, "#,0.00;(#,0.00);\"\"", "", nullptr},          // a zero section of no text: null
        {0.0, "#", "", ""},                                   // no digit shown: empty, not null
        {std::nan(""), "0.00", "", nullptr},
        {QVariant(), "0.00", "", nullptr},
        {QVariant(QMetaType::fromType<double>()), "0.00", "", nullptr},
        {QDate(2024, 2, 29), "", "d mmm yyyy", "29 Feb 2024"},
        {QDate(2023, 12, 31), "", "dd/mm/yy", "31/12/23"},
        {QDate(2026, 9, 30), "", "dddd dd mmmm yyyy", "Wednesday 30 September 2026"},  // past the room
        {QStringLiteral("2024-02-29 13:05:00"), "", "dd mmmm yyyy", "29 February 2024"},
        // Past the room on the stack too.
        {QDate(2024, 2, 29), "", "dddd d mmmm yyyy '(the leap day, paid in full, with thanks from all the workshop)' yy",
         "Thursday 29 February 2024 (the leap day, paid in full, with thanks from all the workshop) 24"},
        {-98765.4321, "#,0.00 \"owing\";#,0.00 \"in credit, to be taken off the next account we send you, with thanks\"", "",
         "98,765.43 in credit, to be taken off the next account we send you, with thanks"},
        {QStringLiteral("2024-02-30"), "", "dd mmmm yyyy", "2024-02-30"},  // no date: the text itself
        {QStringLiteral(""), "", "d mmm yyyy", nullptr},
        {QDate(), "", "d mmm yyyy", nullptr},
        {QDate(2024, 3, 5), "", "''", ""},
        {qlonglong(-9223372036854775807LL - 1), "", "", "-9223372036854775808"},
        {-7, "", "", "-7"},
        {true, "", "", "1"},
        {QStringLiteral("Zürich ✓"), "", "", "Zürich ✓"},
        {QString(), "", "", nullptr},
    };
    const auto check = [](const QVariant& value, const QString& mask, const QString& pattern, const char* expected,
                          report::FormattedText& made) {
        report::formatValueInto(value, mask, pattern, made);
        const QString text = report::formatValue(value, mask, pattern);
        const std::string label = value.toString().toStdString() + " " + mask.toStdString() + " " + pattern.toStdString();
        EXPECT_EQ(made.view().toString(), text) << label;
        EXPECT_EQ(made.toString(), text) << label;
        EXPECT_EQ(made.isNull(), text.isNull()) << label;
        if (expected)
            EXPECT_EQ(text, QString::fromUtf8(expected)) << label;
        else
            EXPECT_TRUE(text.isNull()) << label;
    };
    // Made in one FormattedText after another, then each in one after a long text and after a
    // null one.
    report::FormattedText reused;
    for (const Case& c : cases)
        check(c.value, QString::fromLatin1(c.mask), QString::fromLatin1(c.pattern), c.expected, reused);
    for (const Case& c : cases) {
        report::FormattedText after;
        check(123456.75, longMask, {}, "123,456.75 dollars and no cents owing on this account", after);
        EXPECT_FALSE(after.inLetters());
        check(c.value, QString::fromLatin1(c.mask), QString::fromLatin1(c.pattern), c.expected, after);
        check(QVariant(), {}, {}, nullptr, after);
        check(c.value, QString::fromLatin1(c.mask), QString::fromLatin1(c.pattern), c.expected, after);
    }
    // A workstation writing a decimal comma: the masks still print a point; its short dates.
    const QLocale was;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    report::FormattedText made;
    check(-1234.5, QStringLiteral("#,0.00"), {}, "-1,234.50", made);
    check(QStringLiteral("-1234,5"), QStringLiteral("0.00"), {}, "-1234,5", made);  // no number here
    check(QDate(2024, 2, 29), {}, {}, "29.02.24", made);
    check(QDate(2024, 2, 29), {}, QStringLiteral("ddddd"), "29.02.24", made);
    QLocale::setDefault(was);
}

} // namespace
