// What the tickets print: the special-price text and the days of the special, the masked and
// the currency prices (also with a decimal comma and where stock prices are kept without GST),
// the bars of a stored bar code or none, the detail rows of item tickets, the item looked up by
// each kind of code, and every text of every layout lying on its label.
#include <QFontMetricsF>
#include <QImage>

#include "labels/BarCodeTickets.h"
#include "labels/ItemTickets.h"
#include "labels/LabelLayout.h"
#include "labels/NoPriceBarTickets.h"
#include "labels/PriceTickets.h"
#include "labels/MatBarChangePrinterForm.h"
#include "company/CompanySettings.h"
#include "platform/db/Query.h"
#include "stock/StockPricing.h"
#include "tests/labels/LabelsFixture.h"

namespace labels_tests {

using namespace labels;

namespace {

// Collects pointers into the four layout tables, by ticket kind and then by family, so a layout
// added to a table is covered by the tests that walk this list.
QList<const LayoutDef*> allLayouts()
{
    QList<const LayoutDef*> all;
    for (const LayoutChoice* choice :
         {&priceTicketLayouts(), &barCodeTicketLayouts(), &noPriceBarTicketLayouts(), &itemTicketLayouts()})
        for (Family family : {Family::BrotherQL, Family::ZebraLP, Family::Dymo400})
            all += choice->sizes(family);
    return all;
}

// Throws on an unknown name, so a misspelt class name fails the test that used it instead of
// testing some other layout.
const LayoutDef& layoutNamed(const QString& className)
{
    for (const LayoutDef* layout : allLayouts())
        if (className == QLatin1String(layout->className))
            return *layout;
    throw std::runtime_error("no layout " + className.toStdString());
}

// The items of a kind on the first page.
QList<report::Item> itemsOf(const report::Document& doc, report::ItemKind kind)
{
    // Stays empty for a document without pages, which is what a code that finds no row builds.
    QList<report::Item> items;
    if (doc.pageCount() > 0)
        for (const report::Item& item : doc.pages.first().items)
            if (item.kind == kind)
                items << item;
    return items;
}

} // namespace

// Builds tickets straight from a layout and the database, without a chooser or printer, so the
// tests can compare texts, fonts, rotation and positions item by item.
class LabelTickets : public LabelsTest {
protected:
    report::Document ticket(const QString& className, const QString& code, ItemCode kind = ItemCode::StockCode)
    {
        // A fresh layout for each ticket, so nothing carries over between codes, and changes made
        // to the tables or settings beforehand show in the next ticket.
        LabelLayout layout(layoutNamed(className));
        layout.iCoyCode = coy;
        layout.sMatCode = code;
        layout.codeKind = kind;
        return layout.build(*connection);
    }
    // The last text of the ticket: its price on every priced layout.
    report::Item priceOf(const QString& className, const QString& code)
    {
        // Relies on the layouts placing the price after their other texts. With no ticket, a blank
        // item comes back and the caller's comparison fails without reading past the end of a
        // list.
        const QList<report::Item> texts = itemsOf(ticket(className, code), report::ItemKind::Text);
        return texts.isEmpty() ? report::Item() : texts.last();
    }
};

TEST_F(LabelTickets, TheSpecialPriceTextFollowsTheSpecialsDays)
{
    // Today is 29 February 2024.
    struct Case {
        const char* name;
        int onSpecial;
        const char* first;
        const char* last;
        double percent;
        double dollars;
        double price;
        const char* text;
    };
    // The first and last day both count as days of the special, and the flag alone is not enough:
    // without days the plain price prints. In the 12.5 percent case, 9.99 x 0.875 = 8.74125, which
    // prints as $8.74.
    const Case cases[] = {
        {"20 percent off within its days", 1, "2024-02-01", "2024-03-31", 20, 0, 10, "Was  $10.00 now $8.00"},
        {"a dollar decrease", 1, "2024-02-01", "2024-03-31", 0, 1.5, 10, "Was  $10.00 now $8.50"},
        {"no decrease at all", 1, "2024-02-01", "2024-03-31", 0, 0, 10, "Was  $10.00 now $10.00"},
        {"half a cent off rounds once", 1, "2024-02-01", "2024-03-31", 12.5, 0, 9.99, "Was  $9.99 now $8.74"},
        {"starting today", 1, "2024-02-29", "2024-03-31", 20, 0, 10, "Was  $10.00 now $8.00"},
        {"ending today, a leap day", 1, "2024-02-01", "2024-02-29", 20, 0, 10, "Was  $10.00 now $8.00"},
        {"ended yesterday", 1, "2024-02-01", "2024-02-28", 20, 0, 10, "$10.00"},
        {"starting tomorrow", 1, "2024-03-01", "2024-03-31", 20, 0, 10, "$10.00"},
        {"no days set", 1, "", "", 20, 0, 10, "$10.00"},
        {"not on special", 0, "2024-02-01", "2024-03-31", 20, 0, 10, "$10.00"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stock code for each case, SPEC1, SPEC2 and so on, so that earlier items stay in
        // the table without being found again.
        const QString code = QStringLiteral("SPEC%1").arg(++n);
        // The special is kept in columns whose names do not say so: WARNPER is the flag, ITEMDATE
        // and LAST_ORD the first and last day, MATNUM the percentage off and ITEMLIFE the dollars
        // off.
        addItem(code, {{"WARNPER", c.onSpecial}, {"ITEMDATE", c.first}, {"LAST_ORD", c.last}, {"MATNUM", c.percent},
                       {"ITEMLIFE", c.dollars}, {"MATPRICE", c.price}});
        const bool special = QString(c.text).startsWith("Was");
        // Only layouts that print the special text are listed; the next test shows which sizes
        // leave it out.
        for (const char* layout : {"TMaterialsQL6230TicketForm", "TMaterialsDy3689TicketForm",
                                   "TMaterialsQL6230BarTicketForm", "TMaterialsDy3689BarTicketForm"}) {
            SCOPED_TRACE(layout);
            const report::Item price = priceOf(layout, code);
            EXPECT_EQ(price.text, c.text);
            EXPECT_TRUE(price.font.bold());
            // The longer special text is set in 12 point, while a plain price keeps its layout's
            // own size: 14 on the 62 mm Brother bar code ticket, 18 on the other three.
            const double designed = QString(layout).contains("QL6230Bar") ? 14 : 18;
            EXPECT_EQ(price.font.pointSizeF(), special ? 12 : designed);
        }
    }
}

TEST_F(LabelTickets, MaskedAndCurrencyPricesAndWhichSizesShowTheSpecial)
{
    // On special today at 20 percent off: 1234.50 x 0.8 = 987.60. Layouts expected to print the
    // full price therefore show that they ignore the special, not that there was none.
    addItem("WINCH", {{"MATPRICE", 1234.5}, {"WARNPER", 1}, {"ITEMDATE", "2024-02-01"}, {"LAST_ORD", "2024-03-31"},
                      {"MATNUM", 20}, {"BARCODE", "9300675024228"}});
    const QString special = "Was  $1,234.50 now $987.60";
    // The masked form has no thousands separator. The padded form is a currency text with leading
    // blanks, which are part of the expected value.
    const QString masked = "$1234.50";
    const QString padded = "       $1,234.50";
    const std::pair<const char*, QString> cases[] = {
        {"TMaterialsTicketForm", masked},
        {"TMaterialsPB6136TicketForm", masked},
        {"TQL2930MaterialsTicketForm", padded},
        {"TMaterialsQL6230TicketForm", special},
        {"TMaterialsDY3257TicketForm", masked},
        {"TMaterialsDy3689TicketForm", special},
        {"TDy1950MaterialsTicketForm", padded},
        {"TMaterialsBarTicketForm", masked},
        {"TMaterialsPB6136BarTicketForm", masked},
        {"TQL2930MaterialsBarTicketForm", padded},
        {"TMaterialsQL6230BarTicketForm", special},
        {"TMaterialsDY3257BarTicketForm", masked},
        {"TMaterialsDy3689BarTicketForm", special},
    };
    for (const auto& [layout, text] : cases)
        EXPECT_EQ(priceOf(layout, "WINCH").text, text) << layout;
    // No price, on special or not, on the labels without one.
    for (const LayoutDef* layout : noPriceBarTicketLayouts().brother + noPriceBarTicketLayouts().zebra
                                       + noPriceBarTicketLayouts().dymo) {
        // Two texts and no more, so a price printed without its dollar sign would be noticed too.
        const QStringList texts = ticket(layout->className, "WINCH").texts();
        EXPECT_EQ(texts.size(), 2) << layout->className;
        EXPECT_FALSE(texts.join("").contains("$")) << layout->className;
    }
}

TEST_F(LabelTickets, CurrencyPricesFollowTheRegionsDecimalComma)
{
    // Holds for this test's scope. The currency texts take separators, sign and sign position from
    // the locale, with a no-break space before the euro sign.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    addItem("WINCH", {{"MATPRICE", 1234.5}, {"WARNPER", 1}, {"ITEMDATE", "2024-02-01"}, {"LAST_ORD", "2024-03-31"},
                      {"MATNUM", 20}});
    EXPECT_EQ(priceOf("TMaterialsQL6230TicketForm", "WINCH").text, QString("Was  1.234,50\u00A0€ now 987,60\u00A0€"));
    EXPECT_EQ(priceOf("TDy1950MaterialsTicketForm", "WINCH").text, QString("       1.234,50\u00A0€"));
    // The masked price is not a locale format: it keeps the dollar sign and the point under German
    // settings.
    EXPECT_EQ(priceOf("TMaterialsTicketForm", "WINCH").text, "$1234.50");
}

TEST_F(LabelTickets, TicketsAddGstWhereStockPricesAreKeptWithoutIt)
{
    // USETABLE1 = 1 marks stock prices as kept without GST. Together with GSTENABLED it makes the
    // tickets add the 15 percent.
    connection->exec("UPDATE CBCNTRL SET GSTENABLED = 1, GSTPERCENT = 15, USETABLE1 = 1 WHERE COYCODE = ?", {coy});
    // The reduced price shows where rounding happens: 8.70 x 1.15 x 0.8 = 8.004 prints as $8.00,
    // while 20 percent off an already rounded 10.01 would give 8.008 and print as $8.01.
    addItem("CLEAT", {{"MATPRICE", 8.70}, {"WARNPER", 1}, {"ITEMDATE", "2024-02-01"}, {"LAST_ORD", "2024-03-31"},
                      {"MATNUM", 20}});
    addDetail("CLEAT", "CLEAT-S", "9400000000017", "Cleat, small", 20.0);
    // 8.70 and 15 % GST make 10.005: a half cent rounds up, once.
    EXPECT_EQ(priceOf("TMaterialsQL6230TicketForm", "CLEAT").text, "Was  $10.01 now $8.00");
    EXPECT_EQ(priceOf("TMaterialsTicketForm", "CLEAT").text, "$10.01");
    // Detail rows follow the same rule as stock items: 20.00 x 1.15 = 23.00.
    EXPECT_EQ(priceOf("TItemsQL6230TicketForm", "9400000000017").text, "$23.00");
    // The chain supplier's prices hold GST: its items' tickets show what the counter charges.
    addItem("CHAINHOOK", {{"MATPRICE", 8.70}, {"SUPPCODE", "FERROWICK"}});
    EXPECT_EQ(priceOf("TMaterialsTicketForm", "CHAINHOOK").text, "$8.70");

    // With the flag off, the stored price is taken to hold GST already, so the same item prints
    // unchanged although GST is still enabled.
    connection->exec("UPDATE CBCNTRL SET USETABLE1 = 0 WHERE COYCODE = ?", {coy});
    EXPECT_EQ(priceOf("TMaterialsTicketForm", "CLEAT").text, "$8.70");
}

TEST_F(LabelTickets, ATicketShowsThePriceWithGstByThePricingRuleInEveryCompany)
{
    // Whatever the company keeps with or without GST, a ticket's price is the item's price with
    // GST by the one pricing rule: 8.70 without GST is 10.005, a half cent up.
    addItem("CLEAT", {{"MATPRICE", 8.70}});
    addItem("CHAINHOOK", {{"MATPRICE", 8.70}, {"SUPPCODE", "FERROWICK"}});
    // GST is added only where gstOn and stockPricesExcludeTax are both 1. The exclusive setting
    // varies to show that it makes no difference to a ticket.
    const struct {
        int gstOn;
        int exclusive;
        int stockPricesExcludeTax;
        const char* cleat;
    } cases[] = {
        {1, 1, 1, "$10.01"}, {1, 0, 1, "$10.01"}, {1, 1, 0, "$8.70"}, {1, 0, 0, "$8.70"}, {0, 1, 1, "$8.70"},
    };
    for (const auto& c : cases) {
        connection->exec("UPDATE CBCNTRL SET GSTENABLED = ?, GSTPERCENT = 15, GSTEXCL = ?, USETABLE1 = ? "
                         "WHERE COYCODE = ?",
                         {c.gstOn, c.exclusive, c.stockPricesExcludeTax, coy});
        // Built after the update and anew on each pass, so the rule works from the same settings
        // as the tickets below.
        const stock::StockPricing pricing(company::companySettings(*connection, coy));
        const sys::Money price = sys::Money::fromDouble(8.70);
        const QString context = QStringLiteral("GST %1, exclusive %2, stock prices without GST %3")
                                    .arg(c.gstOn).arg(c.exclusive).arg(c.stockPricesExcludeTax);
        EXPECT_EQ(priceOf("TMaterialsTicketForm", "CLEAT").text, c.cleat) << context.toStdString();
        // Checked against the rule as well as the fixed amount: the amount catches a change in the
        // rule itself, this line a ticket that stops following it. The rule's text has no currency
        // sign, so one is put in front.
        EXPECT_EQ(priceOf("TMaterialsTicketForm", "CLEAT").text,
                  "$" + pricing.withTax(price, stock::PriceBasis::Stock).text()) << context.toStdString();
        // The chain supplier's prices hold GST in every company.
        EXPECT_EQ(priceOf("TMaterialsTicketForm", "CHAINHOOK").text, "$8.70") << context.toStdString();
        EXPECT_EQ(priceOf("TMaterialsTicketForm", "CHAINHOOK").text,
                  "$" + pricing.withTax(price, stock::PriceBasis::Chain).text()) << context.toStdString();
    }
}

TEST_F(LabelTickets, TheStoredBarCodeIsDrawnAsStoredOrNotAtAll)
{
    // A valid EAN-13 code. The first twelve digits, weighted 1 and 3 in turn, add up to 24 + 3 x
    // 16 = 72, and 8 more reach the next ten, so the last digit must be 8.
    addItem("ANCHOR5", {{"BARCODE", "9300675024228"}});
    addItem("NOBARS", {});
    addItem("SHORT", {{"BARCODE", "930067502422"}});      // twelve digits: no check digit is added
    addItem("BADCHECK", {{"BARCODE", "9300675024221"}});  // a wrong check digit
    addItem("LETTERS", {{"BARCODE", "AB-1234"}});
    // The layouts whose bars are turned by 270 degrees; bars on the others must be upright.
    const QStringList rotated = {"TQL2930MaterialsBarTicketForm", "TMaterialsDy3689BarTicketForm",
                                 "TQL2930NPBarTicketForm", "TMaterialsDy3689BarNPTicketForm"};
    for (const LayoutDef* layout : barCodeTicketLayouts().brother + barCodeTicketLayouts().zebra
                                       + barCodeTicketLayouts().dymo + noPriceBarTicketLayouts().brother
                                       + noPriceBarTicketLayouts().zebra + noPriceBarTicketLayouts().dymo) {
        const QString name = layout->className;
        SCOPED_TRACE(name.toStdString());
        const QList<report::Item> bars = itemsOf(ticket(name, "ANCHOR5"), report::ItemKind::Barcode);
        ASSERT_EQ(bars.size(), 1);
        EXPECT_EQ(bars.first().text, "9300675024228");
        EXPECT_EQ(bars.first().rotation, rotated.contains(name) ? 270 : 0);
        // One layout leaves out the blank margins beside the bars; its bars must say so, and those
        // of the others must not.
        EXPECT_EQ(bars.first().quietZones, name != "TQL2930NPBarTicketForm");
        for (const char* code : {"NOBARS", "SHORT", "BADCHECK", "LETTERS"}) {
            // Unusable bars do not cost the ticket: it is still built and carries the stock code
            // as text.
            const report::Document doc = ticket(name, code);
            EXPECT_TRUE(itemsOf(doc, report::ItemKind::Barcode).isEmpty()) << code;
            EXPECT_TRUE(doc.texts().contains(code)) << code;
        }
    }
    // Printed from the chooser, a code the bars cannot show is no error box.
    TMatBarChangePrinterForm chooser;
    // The same short code again, this time through the form, since building a layout directly
    // cannot show whether the user would get a message.
    chooser.iCoyCode = coy;
    chooser.sMatCode = "SHORT";
    chooser.runShow();
    chooser.Button2Click();
    ASSERT_EQ(printers.printed.size(), 1);
    EXPECT_EQ(printers.printed.first().doc.pageCount(), 1);
    EXPECT_TRUE(dialogs.log().isEmpty()) << dialogs.log().join(" | ").toStdString();
}

TEST_F(LabelTickets, ItemTicketsPrintEachDetailRowWithTheBarCode)
{
    // The item's own price differs from that of each row, so a 99.00 on a ticket would mean the
    // price came from the wrong table.
    addItem("ROPE", {{"MATDESC", "Rope"}, {"MATPRICE", 99.0}});
    addDetail("ROPE", "ROPE-RED", "9400000000017", "Rope, red", 12.5);
    // Shares its bar code with the row above: one code, two rows, and so two pages in the order of
    // the rows.
    addDetail("ROPE", "ROPE-RED2", "9400000000017", "Rope, red (second reel)", 13.0);
    // Two rows without a bar code, which a plain match on an empty code would both find.
    addDetail("ROPE", "ROPE-BLUE", "", "Rope, blue", 14.0);
    addDetail("ROPE", "ROPE-GREEN", "", "Rope, green", 15.0);
    // The same stock code and bar code in company 2, to prove that the lookup is limited to the
    // ticket's company.
    insert("STKITEMS", {{"COYCODE", 2}, {"STKCODE", "ROPE"}, {"ITEMCODE", "OTHER"}, {"BARCODE", "9400000000017"},
                        {"ITEMDESC", "Another company's rope"}, {"ITEMPRICE", 1.0}});
    for (const LayoutDef* layout : itemTicketLayouts().brother + itemTicketLayouts().zebra + itemTicketLayouts().dymo) {
        const QString name = layout->className;
        SCOPED_TRACE(name.toStdString());
        const report::Document doc = ticket(name, "9400000000017");
        // Has to stop the test on failure, because the second page is read below.
        ASSERT_EQ(doc.pageCount(), 2);
        // The 62 x 30.5 mm Brother ticket prints the row's item code, the others its bar code.
        const bool itemCode = name == "TItemsQL6230TicketForm";
        EXPECT_EQ(doc.texts(0).first(), itemCode ? "ROPE-RED" : "9400000000017");
        EXPECT_EQ(doc.texts(1).first(), itemCode ? "ROPE-RED2" : "9400000000017");
        EXPECT_TRUE(doc.texts(0).contains("Rope, red"));
        // Only the amount is looked for, since its sign and padding differ between layouts.
        EXPECT_TRUE(doc.texts(1).last().contains("13.00"));
        EXPECT_FALSE(doc.texts().join("|").contains("99.00"));
        EXPECT_FALSE(doc.texts().join("|").contains("Another company"));
        EXPECT_TRUE(itemsOf(doc, report::ItemKind::Barcode).isEmpty());
        // A row without a bar code hands over an empty code: no ticket, not every such row.
        EXPECT_EQ(ticket(name, "").pageCount(), 0);
    }
    EXPECT_EQ(priceOf("TItemsDy3689TicketForm", "9400000000017").font.pointSizeF(), 12);
}

TEST_F(LabelTickets, TheItemIsLookedUpByTheCodeItsOpenerHandsOver)
{
    addItem("ABC", {{"MATDESC", "Stock code ABC"}});
    // Its bar code equals the other item's stock code, so the text ABC finds a different item
    // depending on the kind of code.
    addItem("XYZ", {{"MATDESC", "Bar code ABC"}, {"BARCODE", "ABC"}});
    addItem("NOBAR", {{"MATDESC", "Without bar code"}});
    insert("MATERIALS", {{"COYCODE", 2}, {"MATCODE", "ELSEWHERE"}, {"MATDESC", "Another company"}});
    auto descriptions = [this](const QString& code, ItemCode kind) {
        QStringList found;
        // Reads to the last row, so a lookup that returned both items would show up as two
        // descriptions.
        auto rows = stockItemRows(*connection, coy, code, kind);
        for (; !rows->eof(); rows->next())
            found << rows->asString("MATDESC");
        return found;
    };
    EXPECT_EQ(descriptions("ABC", ItemCode::StockCode), QStringList({"Stock code ABC"}));
    // The bar code match wins and the stock code match is then left out. NOBAR below matches no
    // bar code and so falls back to the stock code.
    EXPECT_EQ(descriptions("ABC", ItemCode::BarCodeThenStockCode), QStringList({"Bar code ABC"}));
    EXPECT_EQ(descriptions("NOBAR", ItemCode::BarCodeThenStockCode), QStringList({"Without bar code"}));
    // Two items here have no bar code set, yet an empty code must not find them.
    EXPECT_TRUE(descriptions("", ItemCode::BarCodeThenStockCode).isEmpty());
    EXPECT_TRUE(descriptions("ELSEWHERE", ItemCode::StockCode).isEmpty());
    // Codes are matched with regard to case.
    EXPECT_TRUE(descriptions("abc", ItemCode::StockCode).isEmpty());
    // An item found by neither code prints no label.
    EXPECT_EQ(ticket("TMaterialsTicketForm", "MISSING").pageCount(), 0);
}

// Every text of every layout, painted as the printer paints it, lies on its label.
TEST_F(LabelTickets, EveryTextLiesOnTheLabel)
{
    // Put on special so that the layouts able to show it print their longest price text, from
    // $80.00 down to $72.00.
    addItem("ANCHOR5", {{"MATDESC", "Anchor 5 kg"}, {"MATPRICE", 80.0}, {"BARCODE", "9300675024228"},
                        {"WARNPER", 1}, {"ITEMDATE", "2024-02-01"}, {"LAST_ORD", "2024-03-31"}, {"MATNUM", 10}});
    addDetail("ANCHOR5", "ANC-GALV", "9400000000017", "Anchor, galvanised", 85.0);
    // Nothing is painted on this image. It only gives the font metrics a resolution: 100,000 dots
    // per metre are 100 per millimetre, so widths and heights divided by 100 are in millimetres
    // like the page.
    QImage device(10, 10, QImage::Format_RGB32);
    device.setDotsPerMeterX(100000);  // 100 dots per millimetre
    device.setDotsPerMeterY(100000);
    for (const LayoutDef* layout : allLayouts()) {
        SCOPED_TRACE(layout->className);
        const report::Document doc =
            ticket(layout->className, layout->rows == Rows::DetailRows ? "9400000000017" : "ANCHOR5");
        ASSERT_EQ(doc.pageCount(), 1);
        const QRectF page(QPointF(0, 0), doc.pageSize);
        for (const report::Item& item : doc.pages.first().items) {
            // Bars and wrapped texts are judged by their own rectangle. Single-line texts are
            // measured below, as their ink may reach beyond it.
            QRectF painted = item.rect;
            if (item.kind == report::ItemKind::Text && !item.wordWrap) {
                // The ink: leading blanks only move the text along.
                const QFontMetricsF metrics(item.font, &device);
                const QString ink = item.text.trimmed();
                // The width of the leading blanks, which shifts left-justified text only: for the
                // other alignments the ink is placed from the right edge or the centre.
                const double lead = metrics.horizontalAdvance(item.text.left(item.text.indexOf(ink))) / 100;
                const double length = metrics.horizontalAdvance(ink) / 100;
                const double height = metrics.height() / 100;
                const bool right = item.alignment & Qt::AlignRight;
                if (item.rotation == 270) {
                    // A strip as wide as the font left of the reference point, running down from
                    // it (left-justified) or ending at it (right-justified).
                    const double x = right ? item.rect.right() : item.rect.left();
                    // Turned text swaps its measures: font height becomes the width and text
                    // length the height. A left-justified text with its reference point at x = 10
                    // and a font 4 mm high covers x from 6 to 10.
                    painted = QRectF(x - height, right ? item.rect.top() - length : item.rect.top() + lead, height, length);
                } else {
                    // Right-justified ink ends at the right edge, centred ink reaches half its
                    // length to each side of the middle, and other ink starts after its blanks.
                    const double left = right ? item.rect.right() - length
                        : item.alignment & Qt::AlignHCenter ? item.rect.center().x() - length / 2
                                                            : item.rect.left() + lead;
                    // Counts the ink as no wider than its rectangle, give or take a tiny
                    // tolerance, so an overlong text is tested by where it starts and how wide its
                    // field is.
                    painted = QRectF(left, item.rect.top(), std::min(length, item.rect.width() + 1e-6), height);
                }
            }
            // Drawn in by 0.01 mm on each side, so that a text lying exactly on the label's edge
            // does not fail through floating-point rounding.
            EXPECT_TRUE(page.contains(painted.adjusted(0.01, 0.01, -0.01, -0.01)))
                << item.text.toStdString() << " lies at " << painted.left() << ", " << painted.top() << " to "
                << painted.right() << ", " << painted.bottom();
        }
    }
}

} // namespace labels_tests
