// The letterhead on a printed invoice: its design look, the styles of InvoiceFormat.ini, the
// preprinted paper, the logo and its switch, the tax words of IntSettings.ini.
#include <gtest/gtest.h>

#include <QFontInfo>

#include "layouts/ClientInvoice.h"
#include "layouts/ClientProjInvoice.h"
#include "layouts/DocumentHeader.h"
#include "tests/layouts/LayoutsFixture.h"

namespace layouts_tests {
namespace {

// Builds invoice 512 of company 1 through the layout classes and compares what lands in the title
// band with the expected lines, fonts, alignments and logo place. A test first arranges its inputs
// (ini files, the logo picture, the CBCNTRL row), then has letterheadOf fill a layout and build
// it, and reduces the returned items to plain strings or one image pointer. The inputs must be in
// place before the build, which is where the layout picks them up. Several checks address items by
// index, so the order of the band counts too: name, description, four lines of the address group,
// then the logo.
class Letterhead : public LayoutsTest {
protected:
    // The title band's items of a freshly built invoice 512.
    QList<report::Item> letterhead(bool preprinted = false)
    {
        layouts::TClientInvoice layout;
        return letterheadOf(layout, preprinted);
    }
    static QList<report::Item> letterheadOf(layouts::InvoiceLayout& layout, bool preprinted = false)
    {
        layout.iCoyCode = 1;
        layout.sInvoiceNo = "512";
        layout.sCliCode = "SMITH";
        layout.bLetterhead = preprinted;
        const report::Document doc = layout.build();
        QList<report::Item> items;
        // A build without pages gives an empty list here, so pages[0] is not touched and the
        // caller's own size or text check reports the failure.
        if (doc.pageCount() > 0)
            for (const auto& item : doc.pages[0].items)
                if (item.band == report::BandKind::Title)
                    items << item;
        return items;
    }
    static QStringList texts(const QList<report::Item>& items)
    {
        QStringList out;
        for (const auto& item : items)
            if (item.kind == report::ItemKind::Text)
                out << item.text;
        return out;
    }
    // The pointer refers into the caller's list and is null when there is no image. Keep the list
    // in a variable to read through it; calls on a temporary list may only test the result for
    // null.
    static const report::Item* image(const QList<report::Item>& items)
    {
        for (const auto& item : items)
            if (item.kind == report::ItemKind::Image)
                return &item;
        return nullptr;
    }
    void format(const QString& section, const QString& key, const QString& value)
    {
        writeIni(dataFile("InvoiceFormat.ini"), section, key, value);
    }
    // Packs size, style letters and alignment into one comparable string, the letters in the fixed
    // order B, I, U: 18 points with all three styles, aligned left, gives "18BIU left". Whatever
    // is neither centred nor right comes out as "left", including an item with no horizontal flag.
    static QString look(const report::Item& item)
    {
        QString s = QString::number(item.font.pointSize());
        if (item.font.bold())
            s += 'B';
        if (item.font.italic())
            s += 'I';
        if (item.font.underline())
            s += 'U';
        s += item.alignment.testFlag(Qt::AlignHCenter) ? " centre" : item.alignment.testFlag(Qt::AlignRight) ? " right" : " left";
        return s;
    }
};

TEST_F(Letterhead, DesignLookWithoutSettingsFile)
{
    addLogo(true);
    const auto items = letterhead();
    ASSERT_EQ(texts(items).size(), 6);
    EXPECT_EQ(texts(items), QStringList({"Harbour Marine Services", "Outboard and sterndrive specialists",
                                         "12 Wharf Road Port Chalmers", "Dunedin 9023",
                                         "Phone : 03 472 1000 Fax : 03 472 1001", "accounts@harbour.test"}));
    // These are indexes into items, not into the texts, so they hold only while the six text lines
    // stand ahead of the logo.
    const QStringList looks = {look(items[0]), look(items[1]), look(items[2]), look(items[3]), look(items[4]), look(items[5])};
    EXPECT_EQ(looks, QStringList({"14B centre", "10B centre", "10 right", "10 right", "10 right", "10 right"}));
    EXPECT_TRUE(items[0].font.family() == "Liberation Sans" || items[0].font.family() == "DejaVu Sans");
    const report::Item* logo = image(items);
    ASSERT_TRUE(logo);
    EXPECT_NEAR(logo->rect.left(), 10 + 2.1, 0.01);   // the page margin and the design place
    EXPECT_NEAR(logo->rect.top(), 10 + 14.3, 0.01);
    // 120 pixels at 3.78 to the millimetre come to about 31.75. The tolerance is wider than for
    // the position because 3.78 is itself a rounded figure.
    EXPECT_NEAR(logo->rect.width(), 120 / 3.78, 0.05);  // its own size at its resolution
}

TEST_F(Letterhead, StylesFromTheSettingsFile)
{
    struct Case {
        const char* name;
        QList<QStringList> keys;  // section, key, value
        QStringList looks;        // name, description, first address line
        // The expected values match pixels at 96 to the inch turned into millimetres: 510 * 25.4 /
        // 96 = 134.94 and 270 * 25.4 / 96 = 71.44. The design place is 2.1.
        double logoLeft;          // from the band's left edge
    };
    // The name's POS decides whether the file counts at all: when it is empty, size 20, the other
    // groups' keys and LogoPos 510 are all ignored. In the lower-case row the design place is
    // centre as well, so the row proves the switch and not that the word itself is understood.
    // Single bad values fall back one by one: size 0 leaves 14 points and "BUI" leaves bold, while
    // the position Right in the same section still applies.
    const Case cases[] = {
        {"all applied",
         {{"COYNAME", "POS", "Left"}, {"COYNAME", "size", "18"}, {"COYNAME", "style", "BIU"}, {"DESC", "POS", "Right"},
          {"DESC", "size", "12"}, {"DESC", "style", "I"}, {"ADDR", "POS", "Center"}, {"ADDR", "style", "U"},
          {"LOGO", "LogoPos", "510"}},
         {"18BIU left", "12I right", "10U centre"}, 134.94},
        {"position in lower case still switches the rest on",
         {{"COYNAME", "POS", "center"}, {"COYNAME", "size", "16"}, {"COYNAME", "style", "I"}, {"DESC", "POS", "Left"},
          {"DESC", "size", "10"}, {"ADDR", "POS", "Left"}, {"LOGO", "LogoPos", "270"}},
         {"16I centre", "10B left", "10 left"}, 71.44},
        {"empty name position switches everything off",
         {{"COYNAME", "POS", ""}, {"COYNAME", "size", "20"}, {"DESC", "POS", "Left"}, {"DESC", "style", "U"},
          {"ADDR", "POS", "Left"}, {"LOGO", "LogoPos", "510"}},
         {"14B centre", "10B centre", "10 right"}, 2.1},
        {"style letters not in the table keep the design style",
         {{"COYNAME", "POS", "Right"}, {"COYNAME", "size", "0"}, {"COYNAME", "style", "BUI"}, {"ADDR", "style", "B"}},
         {"14B right", "10B centre", "10B right"}, 2.1},
        {"a logo position that is no number stays at the design place",
         {{"COYNAME", "POS", "Center"}, {"LOGO", "LogoPos", "far right"}},
         {"14B centre", "10B centre", "10 right"}, 2.1},
    };
    addLogo(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must start from its own keys alone; a LogoPos left from the first case would
        // move the logo in later ones that set none.
        QFile::remove(dataFile("InvoiceFormat.ini"));
        for (const QStringList& k : c.keys)
            format(k.at(0), k.at(1), k.at(2));
        const auto items = letterhead();
        // Six text lines and the logo make seven, which also covers the fixed indexes used below.
        ASSERT_GE(items.size(), 7);
        EXPECT_EQ(QStringList({look(items[0]), look(items[1]), look(items[2])}), c.looks);
        EXPECT_EQ(look(items[5]), c.looks.at(2)) << "the address group shares one style";
        ASSERT_TRUE(image(items));
        // The rectangle is measured from the page edge, so the margin of 10 comes off before
        // comparing with the band's own measure.
        EXPECT_NEAR(image(items)->rect.left() - 10, c.logoLeft, 0.01);
    }
}

TEST_F(Letterhead, PreprintedPaperLeavesTheCompanyLinesEmptyAndNoLogo)
{
    addLogo(true);
    format("COYNAME", "POS", "Left");
    format("LOGO", "LogoPos", "510");
    const auto items = letterhead(true);
    // The six text items stay in the band with empty strings; an implementation that dropped them
    // would fail here. The two settings written above would otherwise move the name and the logo.
    EXPECT_EQ(texts(items), QStringList(6, QString()));
    EXPECT_FALSE(image(items));
}

TEST_F(Letterhead, LogoNeedsThePictureAndTheCompanysSwitch)
{
    // The picture without the company's entry, or for another company only: no logo.
    addLogo(false);
    EXPECT_FALSE(image(letterhead()));
    // The section is the company code. The layout is built for company 1, so an entry under "2"
    // must not count.
    writeIni(dataFile("images/Imageloc.ini"), "2", "Logo", dataFile("images/logo.bmp"));
    EXPECT_FALSE(image(letterhead()));
    // The entry without the picture: no logo and no message.
    writeIni(dataFile("images/Imageloc.ini"), "1", "Logo", dataFile("images/logo.bmp"));
    EXPECT_TRUE(image(letterhead()));
    // The entry stays in the ini file, so from here on only the picture is missing.
    QFile::remove(dataFile("images/logo.bmp"));
    EXPECT_FALSE(image(letterhead()));
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // A picture that cannot be read: a beep and the message, and the invoice prints without it.
    {
        // The inner block closes the file, so its bytes are on disk before the next build tries to
        // read the picture.
        QFile broken(dataFile("images/logo.bmp"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
    }
    const auto items = letterhead();
    EXPECT_FALSE(image(items));
    EXPECT_EQ(texts(items).first(), "Harbour Marine Services");
    EXPECT_EQ(dialogs.beeps(), 1);
    ASSERT_EQ(dialogs.texts().size(), 1);
    // The text is compared exactly, with two blanks after "logo" and the path in the platform's
    // own separators.
    EXPECT_EQ(dialogs.texts().first(),
              "Could not find logo  " + QDir::toNativeSeparators(dataFile("images/logo.bmp")) + ". You need to reload!");
}

// The project invoice prints the picture its company's entry names, under the letterhead's rule:
// only when images/logo.bmp is there and the company has its entry.
TEST_F(Letterhead, TheProjectInvoicesLogoFollowsTheLetterheadsRule)
{
    // QImage::save does not create folders, so the directory has to exist first.
    QDir(folder).mkpath("images");
    QImage named(80, 40, QImage::Format_RGB32);
    // The fill colour identifies the picture: PNG keeps it exactly, so one pixel tells below
    // whether company.png was drawn or logo.bmp.
    named.fill(QColor(200, 40, 40));
    ASSERT_TRUE(named.save(dataFile("images/company.png"), "PNG"));
    struct Case {
        const char* name;
        bool logoFile;        // images/logo.bmp is there
        // An empty string means that no entry is written for the case.
        const char* entry;    // the company's Logo entry in images/Imageloc.ini
        bool printed;
        bool message;
    };
    const Case cases[] = {
        {"no logo.bmp, the entry names a picture", false, "images/company.png", false, false},
        {"logo.bmp and the entry", true, "images/company.png", true, false},
        {"logo.bmp without an entry", true, "", false, false},
        {"logo.bmp, the entry names a picture that is gone", true, "images/gone.png", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files go before each case, since the cases combine them in different ways and a
        // leftover would switch a logo on.
        QFile::remove(dataFile("images/logo.bmp"));
        QFile::remove(dataFile("images/Imageloc.ini"));
        if (c.logoFile)
            addLogo(false);
        if (*c.entry)
            writeIni(dataFile("images/Imageloc.ini"), "1", "Logo", dataFile(QLatin1String(c.entry)));
        // Messages of an earlier case must not count for this one; only the picture that is gone
        // should leave one.
        dialogs.clear();
        layouts::TClientProjInvoice layout;
        const auto items = letterheadOf(layout);
        const report::Item* logo = image(items);
        EXPECT_EQ(logo != nullptr, c.printed);
        if (logo) {
            EXPECT_EQ(logo->image.pixelColor(0, 0), QColor(200, 40, 40)) << "the picture the entry names";
        }
        EXPECT_EQ(!dialogs.texts().isEmpty(), c.message) << qPrintable(dialogs.texts().join("|"));
    }
}

TEST_F(Letterhead, PhoneAndSignatureLines)
{
    // Spacing depends on the fax number: without one the colon follows "Phone" directly with two
    // blanks after it, with one there is a blank on both sides of each colon.
    EXPECT_EQ(layouts::DocumentHeader::phoneLine("03 472 1000", ""), "Phone:  03 472 1000");
    EXPECT_EQ(layouts::DocumentHeader::phoneLine("03 472 1000", "03 472 1001"), "Phone : 03 472 1000 Fax : 03 472 1001");
    connection->exec("UPDATE CBCNTRL SET FAXNO = '', SIGNAME = ''");
    const QStringList lines = texts(letterhead());
    EXPECT_EQ(lines.at(4), "Phone:  03 472 1000");
    // The sixth line takes its text from SIGNAME and remains as an empty item when that is blank,
    // so at(5) is still valid.
    EXPECT_EQ(lines.at(5), "");
}

TEST_F(Letterhead, TaxWordsOfTheSettingsFile)
{
    // One layout object is built twice with the ini file changed in between, so the second half
    // also proves that build() reads the settings afresh.
    layouts::TClientInvoice layout;
    layout.iCoyCode = 1;
    layout.sInvoiceNo = "512";
    layout.sCliCode = "SMITH";
    // Only [TaxLabel] Label: the plain invoice reads [TaxType] and keeps its own caption.
    writeIni(dataFile("IntSettings.ini"), "TaxLabel", "Label", "VAT");
    writeIni(dataFile("IntSettings.ini"), "Country", "Country", "Fiji");
    EXPECT_TRUE(layout.build().texts().contains("G.S.T. Number :"));
    EXPECT_EQ(layout.sCountry, "Fiji");
    // An empty sTaxType goes with the layout's built-in caption; once [TaxType] has a value, that
    // value replaces the caption in the print.
    EXPECT_EQ(layout.sTaxType, "");
    writeIni(dataFile("IntSettings.ini"), "TaxType", "TaxType", "VAT Reg. No :");
    const QStringList texts = layout.build().texts();
    EXPECT_TRUE(texts.contains("VAT Reg. No :"));
    EXPECT_FALSE(texts.contains("G.S.T. Number :"));
    EXPECT_EQ(layout.sTaxType, "VAT Reg. No :");
    EXPECT_TRUE(layout.sDataPath.endsWith(QDir::separator()));
}

} // namespace
} // namespace layouts_tests
