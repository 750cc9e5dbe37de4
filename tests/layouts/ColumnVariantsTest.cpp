// The members with fewer columns: without stock codes, without discounts, or without both;
// their tax rows and the tax-number caption each takes from IntSettings.ini.
#include <optional>

#include <gtest/gtest.h>

#include "layouts/ClientInvoiceNSCNoDiscount.h"
#include "layouts/ClientInvoiceNoCode.h"
#include "layouts/ClientInvoiceNoDiscount.h"
#include "tests/layouts/LayoutsFixture.h"

namespace layouts_tests {
namespace {

// The three layouts share the InvoiceLayout base, so one setUp() serves them and the tests can run
// them through base references. Each test checks what differs between them: the columns, the
// wording and spacing of the tax rows, and the settings key that gives the tax-number caption.
class ColumnVariants : public LayoutsTest {
protected:
    static void setUp(layouts::InvoiceLayout& layout)
    {
        layout.iCoyCode = 1;
        layout.sInvoiceNo = "512";
        layout.sCliCode = "SMITH";
    }
};

TEST_F(ColumnVariants, HeadingsAndCellsOfEachMember)
{
    // Owns its layout through a unique_ptr, so a case cannot be copied and the loop below takes it
    // by reference.
    struct Case {
        const char* name;
        std::unique_ptr<layouts::InvoiceLayout> layout;
        QStringList headings;
        QStringList firstLine;
    };
    // Removing a column must not change the amounts: the first line still totals 207.00, which is
    // 2.00 at 115.00 less 10 percent, in the two layouts that do not show the discount. The unit
    // heading reads "Units" in the layout without codes and "Unit" in the others.
    Case cases[] = {
        {"no code", std::make_unique<layouts::TClientInvoiceNoCode>(),
         {"Description", "Quantity", "Units", "Discount (%)", "Unit rate - incl G.S.T.", "Total - incl G.S.T."},
         {"Two-stroke outboard oil 4 litre", "2.00", "Ea", "10.00", "115.00", "207.00"}},
        {"no discount", std::make_unique<layouts::TClientInvoiceNoDiscount>(),
         {"Code", "Description", "Quantity", "Unit", "Unit rate - incl G.S.T.", "Total - incl G.S.T."},
         {"OIL-2T", "Two-stroke outboard oil 4 litre", "2.00", "Ea", "115.00", "207.00"}},
        {"neither", std::make_unique<layouts::TClientInvoiceNSCNoDiscount>(),
         {"Description", "Quantity", "Unit", "Unit rate - incl G.S.T.", "Total - incl G.S.T."},
         {"Two-stroke outboard oil 4 litre", "2.00", "Ea", "115.00", "207.00"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp(*c.layout);
        EXPECT_TRUE(c.layout->caption.isEmpty()) << "no design caption: the caller gives the running marker";
        const report::Document doc = c.layout->build();
        // The heading "Description" occurs in all three layouts, so it serves to find the heading
        // band. The other texts of that band are then compared in order, with rules and other
        // non-text items left out.
        const std::optional<report::Item> heading = findText(doc, "Description");
        ASSERT_TRUE(heading);
        QStringList headings;
        for (const report::Item& item : bandOf(doc, *heading))
            if (item.kind == report::ItemKind::Text)
                headings << item.text;
        EXPECT_EQ(headings, c.headings);
        // As many texts are taken as the layout has columns, six or five, so a cell too many or
        // too few shifts the comparison and fails.
        EXPECT_EQ(doc.texts(report::BandKind::Detail).mid(0, c.firstLine.size()), c.firstLine);
    }
}

TEST_F(ColumnVariants, NoDiscountTaxRowsAndTheWideDescription)
{
    connection->exec("UPDATE INVDETAIL SET LINEDESC = ? WHERE INVLINENUM = 2",
                     {"Labour: carburettor strip and clean, float needle replaced, idle mixture set and tested"});
    layouts::TClientInvoiceNoDiscount one;
    setUp(one);
    // Must be built before the update below: the fixture's prices include tax, and the row reads
    // "Includes sales tax of:" only then.
    EXPECT_EQ(one.build().texts(report::BandKind::GroupFooter).mid(0, 2), QStringList({"Includes sales tax of:", "48.00"}));
    connection->exec("UPDATE CBCNTRL SET GSTEXCL = 1");
    layouts::TClientInvoiceNSCNoDiscount both;
    setUp(both);
    both.bExclTaxTot = true;
    const report::Document doc = both.build();
    EXPECT_EQ(doc.texts(report::BandKind::GroupFooter).mid(0, 4),
              QStringList({"Plus sales tax:", "48.00", "Total excluding tax:", "320.00"}));
    const std::optional<report::Item> tax = findText(doc, "Plus sales tax:");
    const std::optional<report::Item> excl = findText(doc, "Total excluding tax:");
    ASSERT_TRUE(tax && excl);
    // The tax row lies 5.9 below the excluding-tax row here, against 8.3 in the plain invoice, so
    // the two spacings are separate values.
    EXPECT_NEAR(tax->rect.top() - excl->rect.top(), 5.9, 0.01);
    EXPECT_TRUE(tax->font.underline() && excl->font.underline());
    // The description spans the code's room under a heading that stays at 21.7 mm.
    const std::optional<report::Item> heading = findText(doc, "Description");
    // Found by the start of its text, since the description is the long one written above. Both
    // items must exist before their rectangles are read.
    std::optional<report::Item> wide;
    for (const auto& item : doc.pages[0].items)
        if (item.text.startsWith("Labour: carburettor"))
            wide = item;
    ASSERT_TRUE(heading && wide);
    // The page margin of 10 is part of each position: the heading stands at 31.7, while the
    // description starts at the margin itself and is 88.1 wide.
    EXPECT_NEAR(heading->rect.left(), 10 + 21.7, 0.01);
    EXPECT_NEAR(wide->rect.left(), 10, 0.01);
    EXPECT_NEAR(wide->rect.width(), 88.1, 0.01);
    EXPECT_GT(wide->rect.height(), 6.0) << "it wraps within its column";
}

TEST_F(ColumnVariants, TaxNumberCaptionByTheSettingsKey)
{
    // Fills one key and leaves the other blank, so the printed caption tells which key a layout
    // reads. The two layouts without discounts take "ABN :" from TaxLabel, while the one without
    // codes ignores it and falls back to "G.S.T. Number :" for the blank TaxType.
    writeIni(dataFile("IntSettings.ini"), "TaxLabel", "Label", "ABN :");
    writeIni(dataFile("IntSettings.ini"), "TaxType", "TaxType", "");
    const auto captionOf = [](layouts::InvoiceLayout& layout) {
        const QStringList block = layout.build().texts(report::BandKind::GroupHeader);
        const int order = int(block.indexOf("Order No./Job Card :"));
        return order >= 2 ? block.at(order - 2) : QString("<none>");
    };
    layouts::TClientInvoiceNoDiscount noDiscount;
    layouts::TClientInvoiceNSCNoDiscount neither;
    layouts::TClientInvoiceNoCode noCode;
    // The list type is written out because the three addresses have different types and the
    // compiler could not settle on a common one by itself.
    for (layouts::InvoiceLayout* layout : std::initializer_list<layouts::InvoiceLayout*>{&noDiscount, &neither, &noCode})
        setUp(*layout);
    EXPECT_EQ(captionOf(noDiscount), "ABN :");
    EXPECT_EQ(captionOf(neither), "ABN :");
    EXPECT_EQ(captionOf(noCode), "G.S.T. Number :");
    EXPECT_EQ(noCode.design().taxPlus, "Plus Sales Tax.");
}

} // namespace
} // namespace layouts_tests
