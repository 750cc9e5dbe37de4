// The credit note of a credit coupon and the delivery docket of an invoice: their own header
// blocks, columns and closing lines, the docket's delivery address and package components.
#include <gtest/gtest.h>

#include "layouts/ClientCreditNote.h"
#include "layouts/ClientDelivery.h"
#include "tests/layouts/LayoutsFixture.h"

namespace layouts_tests {
namespace {

// Both layouts are filled through the same base fields as an invoice, and the tests look as much
// at what must be absent as at what must print. They mostly read texts by band, with after()
// pairing a caption with its value, and change the shared rows by SQL before build().
class CreditNoteAndDocket : public LayoutsTest {
protected:
    static void setUp(layouts::InvoiceLayout& layout, const QString& number = "512")
    {
        layout.iCoyCode = 1;
        layout.sInvoiceNo = number;
        layout.sCliCode = "SMITH";
    }
    static QString after(const QStringList& texts, const QString& caption)
    {
        const int at = int(texts.indexOf(caption));
        return at >= 0 && at + 1 < texts.size() ? texts.at(at + 1) : QStringLiteral("<none>");
    }
    // A package is a material of subgroup PACKAGE plus one STKITEMS row for each component. An
    // empty list therefore makes a package without parts. For example {"IMP-01", 2} under KIT
    // stores the description "IMP-01 part" and a count of 2.
    void addPackage(const QString& code, const QList<QPair<QString, double>>& components)
    {
        addRow("MATERIALS", {{"COYCODE", 1}, {"MATCODE", code}, {"MATDESC", code + " package"}, {"SUBGROUP", "PACKAGE"}});
        for (const auto& [item, count] : components)
            addRow("STKITEMS", {{"COYCODE", 1}, {"STKCODE", code}, {"ITEMCOY", "PACKAGE"}, {"ITEMCODE", item},
                                {"ITEMDESC", item + " part"}, {"ITEMSTKD", count}});
    }
};

TEST_F(CreditNoteAndDocket, CreditNoteBlockColumnsAndCreditValue)
{
    // Only the note with a blank department belongs on the credit note. The JOB and QUOTE notes
    // carry the same company, so the department alone has to keep them out.
    addRow("INVNOTES", {{"COYCODE", 1}, {"DEPTCODE", ""}, {"NOTE", "Credit notes are valid for six months."}});
    addRow("INVNOTES", {{"COYCODE", 1}, {"DEPTCODE", "JOB"}, {"NOTE", "Job sheet note."}});
    addRow("INVNOTES", {{"COYCODE", 1}, {"DEPTCODE", "QUOTE"}, {"NOTE", "Quote note."}});
    connection->exec("UPDATE CBINVOICE SET STATUS = 'C'");
    // Sets a tax caption that other layouts would print. The credit note must leave it out, as the
    // list of absent texts checks.
    writeIni(dataFile("IntSettings.ini"), "TaxLabel", "Label", "ABN :");
    layouts::TClientCreditNote layout;
    setUp(layout);
    // The paid flag and the phone flag are switched on to show that they have no effect here:
    // neither "PAID" nor the contact phone may appear.
    layout.bPaid = true;
    layout.bIncPhNo = true;
    layout.bIncNotes = true;
    layout.sComment = "Return of unused parts.";
    const report::Document doc = layout.build();
    const QStringList block = doc.texts(report::BandKind::GroupHeader);
    EXPECT_EQ(after(block, "Credit note :"), "512");
    EXPECT_EQ(after(block, "Date created  :"), "29 February 2024");
    EXPECT_EQ(after(block, "Expires on :"), "31 March 2024");
    EXPECT_TRUE(block.contains("Annual outboard service"));
    EXPECT_TRUE(block.contains("Code") && block.contains("Unit") && block.contains("Unit Rate") && block.contains("Total"));
    for (const char* absent : {"Tax Invoice.", "INVOICE", "G.S.T. Number :", "ABN :", "Order No./Job Card :",
                               "Discount (%)", "Contact Phone: 021 555 0101"})
        EXPECT_FALSE(block.contains(absent)) << absent;
    const QStringList detail = doc.texts(report::BandKind::Detail);
    // Six cells make up a line, as there is no discount column, yet the total of 207.00 still has
    // the 10 percent taken off.
    EXPECT_EQ(detail.mid(0, 6), QStringList({"OIL-2T", "Two-stroke outboard oil 4 litre", "2.00", "Ea", "115.00", "207.00"}));
    const int row = int(detail.indexOf("Checked steering cable and trim tab"));
    // Starts two texts after the description, which skips the quantity: what follows is the unit,
    // the rate and the total.
    EXPECT_EQ(detail.mid(row + 2, 3), QStringList({"", "", "0.00"})) << "a zero rate prints blank, its total 0.00";
    const QStringList footers = doc.texts(report::BandKind::GroupFooter);
    EXPECT_EQ(after(footers, "Total credit value :"), "368.00");
    EXPECT_TRUE(footers.contains("Return of unused parts."));
    EXPECT_TRUE(footers.contains("Credit notes are valid for six months."));
    EXPECT_FALSE(footers.contains("Job sheet note."));
    EXPECT_FALSE(footers.contains("Quote note."));
    EXPECT_FALSE(footers.contains("PAID")) << "the credit note has no paid mark";
    const std::optional<report::Item> total = findText(doc, "Total credit value :");
    ASSERT_TRUE(total);
    EXPECT_TRUE(total->font.bold() && total->font.underline());

    // A company without GST: totals from the net amounts and no strip under the lines.
    connection->exec("UPDATE CBCNTRL SET GSTENABLED = 0");
    // Makes the net amount differ from the stored total of 207.00, so 180.00 in the sixth cell
    // proves that the net amount was used.
    connection->exec("UPDATE INVDETAIL SET NETAMT = 180 WHERE INVLINENUM = 1");
    // The same layout object is built again and has to read the changed rows, so nothing from the
    // first build may be kept.
    const report::Document noGst = layout.build();
    EXPECT_EQ(noGst.texts(report::BandKind::Detail).at(5), "180.00");
    int footerRules = 0;
    for (const auto& item : noGst.pages[0].items)
        footerRules += item.band == report::BandKind::GroupFooter && item.kind == report::ItemKind::Line;
    EXPECT_EQ(footerRules, 1) << "only the closing band's rule";
}

TEST_F(CreditNoteAndDocket, DocketWithoutPricesWithPackageComponents)
{
    // KIT has a component and EMPTYPK has none. NOSUCH, added as a line below, has no material
    // row. Between them they cover the three outcomes for component rows: filled, blank and none.
    addPackage("KIT", {{"IMP-01", 2}});
    addPackage("EMPTYPK", {});
    // Three packages are delivered, but the component must still print 2.00 and not 6.00, since
    // the count is the one stored for a single package.
    connection->exec("UPDATE INVDETAIL SET LINEUNITS = 3 WHERE INVLINENUM = 5");
    addLine("512", 1, 6, "EMPTYPK", "Package without parts", 1, "Ea", 9, 0, 9);
    addLine("512", 1, 7, "NOSUCH", "Code of no stock item", 1, "Ea", 1, 0, 1);
    addRow("CBINVCON", {{"COYCODE", 1}, {"CLIENTCOY", "SMITH-1"}, {"CLICODE", "SMITH"}, {"INVNUM", "512"}, {"CONCODE", "MARY"}});
    // GST is turned off to show that the signature line does not depend on it.
    connection->exec("UPDATE CBCNTRL SET GSTENABLED = 0");
    layouts::TClientDelivery layout;
    setUp(layout);
    layout.bIncPhNo = true;
    layout.sComment = "Left at the boat ramp.";
    const report::Document doc = layout.build();
    const QStringList block = doc.texts(report::BandKind::GroupHeader);
    EXPECT_EQ(after(block, "For Invoice  :"), "512");
    EXPECT_EQ(after(block, "Order No./Job Card :"), "PO-4471");
    EXPECT_EQ(after(block, "Date :"), "29 February 2024");
    for (const char* expected : {"Delivery Docket", "To :", "John Smith", "Contact Phone: 021 555 0101", "For : ",
                                 "Mary Smith\n4 Beach Street", "Stock Code", "Description", "Units", "Quantity"})
        EXPECT_TRUE(block.contains(expected)) << expected << "\n" << block.join("|").toStdString();
    // Each line, then the components of a package as stored for one package.
    const QStringList detail = doc.texts(report::BandKind::Detail);
    EXPECT_EQ(detail.mid(0, 4), QStringList({"OIL-2T", "Two-stroke outboard oil 4 litre", "Ea", "2.00"}));
    EXPECT_TRUE(detail.contains("3.00"));
    // Component rows have three cells, so the six texts are one filled row for KIT followed by one
    // blank row for EMPTYPK.
    EXPECT_EQ(doc.texts(report::BandKind::SubDetail), QStringList({"IMP-01", "IMP-01 part", "2.00", "", "", ""}))
        << "one empty row for a package without parts; none for a code of no stock item";
    const std::optional<report::Item> component = findText(doc, "IMP-01");
    const std::optional<report::Item> code = findText(doc, "KIT");
    ASSERT_TRUE(component && code);
    // Left and top are both compared: the component has to start further right than its package
    // code and also lie below it.
    EXPECT_GT(component->rect.left(), code->rect.left()) << "indented under the stock code";
    EXPECT_GT(component->rect.top(), code->rect.top());
    // No price anywhere; the signature line also without GST; the comment at the end.
    const QStringList texts = doc.texts();
    // The list is searched for whole texts, so the closing caption needs its trailing space to
    // match the item it is meant to rule out.
    for (const char* price : {"115.00", "207.00", "90.00", "135.00", "368.00", "Total Amount Due : "})
        EXPECT_FALSE(texts.contains(price)) << price;
    EXPECT_TRUE(texts.contains("Goods received : ______________________________-"));
    EXPECT_TRUE(texts.contains("Left at the boat ramp."));
}

TEST_F(CreditNoteAndDocket, DocketDeliveryAddressLineByLine)
{
    struct Case {
        const char* name;
        QStringList street;  // CLIWIP ADDRESS1..3
        QStringList typed;   // street, suburb, city, post zone typed for the print
        QStringList lines;
    };
    // A typed address wins over a stored street, and a stored street wins over the postal lines.
    // An empty third street line is filled with the postal city and post code, "Dunedin 9023", but
    // a full street prints its own third line without a post code. A blank typed suburb keeps its
    // empty line, so the city does not move up.
    const Case cases[] = {
        {"postal only", {"", "", ""}, {}, {"PO Box 9", "Port Chalmers", "Dunedin 9023"}},
        {"street in lines 1 and 2", {"8 Marina Way", "Careys Bay", ""}, {}, {"8 Marina Way", "Careys Bay", "Dunedin 9023"}},
        {"full street", {"8 Marina Way", "Careys Bay", "Port Chalmers"}, {}, {"8 Marina Way", "Careys Bay", "Port Chalmers"}},
        {"typed", {"8 Marina Way", "Careys Bay", "Port Chalmers"}, {"Slipway 3", "", "Dunedin", "9023"},
         {"Slipway 3", "", "Dunedin 9023"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes all three street lines each time, blanks included, so no case inherits a street
        // from the one before.
        connection->exec("UPDATE CLIWIP SET ADDRESS1 = ?, ADDRESS2 = ?, ADDRESS3 = ?", {c.street[0], c.street[1], c.street[2]});
        layouts::TClientDelivery layout;
        setUp(layout);
        // An empty list means nothing was typed. The fields then keep their initial values, and
        // the list is not indexed.
        if (!c.typed.isEmpty()) {
            layout.sTempAd1 = c.typed[0];
            layout.sTempAd2 = c.typed[1];
            layout.sTempAd3 = c.typed[2];
            layout.sTempPZ = c.typed[3];
        }
        const QStringList block = layout.build().texts(report::BandKind::GroupHeader);
        // The customer's name is the anchor, and the three address lines are the texts right after
        // it. The slice simply comes out shorter if lines are missing, so the comparison fails in
        // the normal way.
        const int name = int(block.indexOf("John Smith"));
        ASSERT_GE(name, 0);
        EXPECT_EQ(block.mid(name + 1, 3), c.lines);
    }
}

} // namespace
} // namespace layouts_tests
