// The field steps the layouts are written in and the reading of a file's numbers: where a line's
// values land, and which texts are numbers (on a workstation with a decimal comma too).
#include <gtest/gtest.h>

#include <QLocale>

#include "pricelists/ItemLine.h"
#include "pricelists/LineFields.h"

using namespace pricelists;

namespace {

// Each step in turn over one line, the fields it gives joined by "|".
QString cut(const QString& line, const std::function<QStringList(LineFields&)>& steps)
{
    LineFields f(line);
    return steps(f).join(QLatin1Char('|'));
}

} // namespace

TEST(LineFields, EachStepTakesItsField)
{
    struct Case {
        const char* what;
        QString line;
        std::function<QStringList(LineFields&)> steps;
        QString fields;
    };
    const QList<Case> cases = {
        {"comma fields, the last by rest", "A1,Hammer,12.50", [](LineFields& f) { return QStringList{f.comma(), f.comma(), f.rest()}; },
         "A1|Hammer|12.50"},
        {"a short line gives its missing fields empty, each value in its column", "A1,Hammer",
         [](LineFields& f) { return QStringList{f.comma(), f.comma(), f.comma(), f.rest()}; }, "A1|Hammer||"},
        {"skipped fields", "x,y,A1,z", [](LineFields& f) { f.skip(2); return QStringList{f.comma(), f.rest()}; }, "A1|z"},
        {"quoted fields drop the comma after them", "\"A1\",\"Claw, hammer\",9",
         [](LineFields& f) { return QStringList{f.quoted(), f.quoted(), f.rest()}; }, "A1|Claw, hammer|9"},
        {"a quoted field without quotes is empty and passes its comma", "A1,B2",
         [](LineFields& f) { return QStringList{f.quoted(), f.rest()}; }, "|B2"},
        {"soft-quoted: quoted when the rest holds a quote", "\"Claw, hammer\",9",
         [](LineFields& f) { return QStringList{f.softQuoted(), f.rest()}; }, "Claw, hammer|9"},
        {"soft-quoted: a comma field otherwise", "Hammer,9", [](LineFields& f) { return QStringList{f.softQuoted(), f.rest()}; },
         "Hammer|9"},
        {"fixed width, fewer characters at the end of a short line", "1234    Hammer",
         [](LineFields& f) { return QStringList{f.fixed(8), f.fixed(60), f.fixed(4)}; }, "1234    |Hammer|"},
        {"\"$\" then comma", "A1,$12.50,$8.00,x", [](LineFields& f) {
             f.skip();
             return QStringList{f.dollarComma(), f.dollarComma(), f.rest()};
         },
         "12.50|8.00|x"},
        {"standard CSV: doubled quotes and commas inside", "A1,\"Rope \"\"Kiwi\"\", 10 mm\",,EA",
         [](LineFields& f) { return QStringList{f.csv(), f.csv(), f.csv(), f.csv()}; }, "A1|Rope \"Kiwi\", 10 mm||EA"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cut(c.line, c.steps), c.fields) << c.what;
}

TEST(LineFields, NumbersOfAFile)
{
    struct Case {
        QString text;
        std::optional<qint64> cents;  // to the cent; nullopt: not a number
        double exact = 0;             // every decimal of the file
    };
    const QList<Case> prices = {
        {"", 0, 0},           {"12.50", 1250, 12.5},  {"  12.50", 1250, 12.5}, {"12.5  ", 1250, 12.5},
        {"-3", -300, -3},     {"1,250.00", {}},       {"$12.50", {}},          {"    ", {}},
        {"12,50", {}},        {"12.5x", {}},          {"1.2.3", {}},           {"-", {}},
        {"0.005", 1, 0.005},  {"1.004", 100, 1.004},  {"0.125", 13, 0.125},    {"0.004", 0, 0.004},
        {"-0.125", -13, -0.125}, {"1e5", {}},         {"\xd9\xa3", {}},
    };
    const auto check = [&] {
        for (const Case& c : prices) {
            const auto read = readPrice(c.text);
            EXPECT_EQ(read.has_value(), c.cents.has_value()) << c.text.toStdString();
            if (read && c.cents) {
                EXPECT_EQ(read->money().cents(), *c.cents) << c.text.toStdString();
                EXPECT_EQ(read->toDouble(), c.exact) << c.text.toStdString();
            }
        }
    };
    check();
    // Files write a '.' whatever the workstation: a decimal comma changes nothing.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German));
    check();
    QLocale::setDefault(saved);

    const QList<std::pair<QString, std::optional<int>>> wholes = {
        {"", 0}, {"10", 10}, {"  10", 10}, {"-2", -2}, {"10.0", {}}, {"10 ", {}}, {" ", {}}, {"1O", {}}};
    for (const auto& [text, value] : wholes)
        EXPECT_EQ(readWhole(text), value) << text.toStdString();
}

TEST(LineFields, KeysAndMultiplier)
{
    EXPECT_EQ(itemCode("ab12-é"), "AB12-é");  // letters a to z only
    EXPECT_EQ(itemCode(" 0195 ", true), "0195");
    EXPECT_EQ(itemCode(QString(30, 'x')).size(), 25);

    EXPECT_FALSE(readMultiplier(""));
    EXPECT_FALSE(readMultiplier("1.1.1"));
    EXPECT_FALSE(readMultiplier("-1"));
    const auto m = readMultiplier("1.1");
    ASSERT_TRUE(m);
    LineContext context;
    context.multiplier = *m;
    context.pricing = stock::StockPricing(sys::Percent::whole(15), false, false);
    context.options.addGst = true;
    // 10 x 1.1 with GST at 15 %: 12.65, one rounding whichever way round it is worked.
    EXPECT_EQ(context.converted(sys::Money::whole(10), true).money().cents(), 1265);
    EXPECT_EQ(context.converted(sys::Money::whole(10), false).money().cents(), 1100);
    EXPECT_EQ(context.converted(sys::Money(), true).money().cents(), 0);
    context.multiplier = *readMultiplier("0.333333");
    EXPECT_EQ(context.converted(sys::Money::fromCents(100), false).money().cents(), 33);
}

// A price with more decimals than a cent is worked out from what the file says and rounded once,
// where it is stored: never rounded on reading and again after GST or the multiplier.
TEST(LineFields, PricesAreRoundedOnce)
{
    struct Case {
        const char* price;
        const char* multiplier;  // empty: no conversion (GST only)
        bool gst;
        qint64 cents;
        double exact;
    };
    const Case cases[] = {
        {"0.125", "", true, 14, 0.14375},  // 0.125 + 15 %: 0.14375
        {"0.125", "", false, 13, 0.125},
        {"0.004", "", true, 0, 0.0046},
        {"2.345", "1.6", false, 375, 3.752},
        {"2.345", "1.6", true, 431, 4.3148},
        {"0.3333", "3", false, 100, 0.9999},
    };
    for (const Case& c : cases) {
        LineContext context;
        context.pricing = stock::StockPricing(sys::Percent::whole(15), false, false);
        context.options.addGst = c.gst;
        const auto price = readPrice(c.price);
        ASSERT_TRUE(price);
        ListPrice worked;
        if (*c.multiplier) {
            context.multiplier = *readMultiplier(c.multiplier);
            worked = context.converted(*price, true);
        } else {
            worked = context.gst(*price);
        }
        EXPECT_EQ(worked.money().cents(), c.cents) << c.price << " x " << c.multiplier << " gst " << c.gst;
        EXPECT_DOUBLE_EQ(worked.toDouble(), c.exact) << c.price << " x " << c.multiplier << " gst " << c.gst;
    }
    // A company whose stock prices exclude GST keeps the listed price, which is without it.
    LineContext exclusive;
    exclusive.pricing = stock::StockPricing(sys::Percent::whole(15), true, true);
    exclusive.options.addGst = true;
    EXPECT_EQ(exclusive.gst(*readPrice("20")).money().cents(), 2000);
}
