// A name joined from its parts and the address lines documents print.
#include <gtest/gtest.h>

#include "platform/system/NamesAndAddresses.h"

namespace {

// Checks two text builders against tables of input and expected output. Joining a name trims the
// parts and skips blank ones, so a missing middle part leaves no double blank. Building an address
// picks one of two line lists, drops its blank lines and adds the post code.
TEST(NamesAndAddresses, ANameTakesSingleBlanksBetweenItsParts)
{
    const struct {
        QStringList parts;
        const char* name;
    } cases[] = {
        {{"Peter", "", "Brown"}, "Peter Brown"},
        {{"Peter", "J", "Brown"}, "Peter J Brown"},
        {{"", "", "Harbour Marine Services"}, "Harbour Marine Services"},
        {{" Peter ", "  ", " Brown "}, "Peter Brown"},
        {{"", "", ""}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::joinedName(c.parts), QString::fromUtf8(c.name)) << c.parts.join('|').toStdString();
}

// The postal lines win when they hold text; three empty strings count as no address, so the street
// lines are used. The post code joins the last line that is left, "Auckland 2012", or stands as a
// line of its own when there is none.
TEST(NamesAndAddresses, TheAddressIsThePostalOneElseTheStreetOneWithThePostCode)
{
    const struct {
        const char* name;
        QStringList postal, street;
        const char* postCode;
        QStringList lines;
    } cases[] = {
        {"postal address", {"PO Box 12", "Ponsonby", "Auckland"}, {"4 Quay St", "", "Auckland"}, "1011",
         {"PO Box 12", "Ponsonby", "Auckland 1011"}},
        {"street address only", {"", "", ""}, {"4 Quay St", "Ponsonby", "Auckland"}, "2012",
         {"4 Quay St", "Ponsonby", "Auckland 2012"}},
        {"blank middle line", {"4 Quay St", "", "Auckland"}, {}, "2012", {"4 Quay St", "Auckland 2012"}},
        {"no post code", {"4 Quay St", "Ponsonby", ""}, {}, "", {"4 Quay St", "Ponsonby"}},
        {"post code alone", {"", "", ""}, {"", "", ""}, "2012", {"2012"}},
        {"nothing", {}, {}, "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::addressLines(c.postal, c.street, QString::fromUtf8(c.postCode)), c.lines) << c.name;
}

} // namespace
