// The plain tax invoice as a user prints it: the letterhead, the addressee and invoice block,
// the lines, the tax row, the amount due, the PAID stamp, the comment and the standard notes,
// in the document and in the PDF file.
#include <gtest/gtest.h>

#include "layouts/ClientInvoice.h"
#include "platform/report/Document.h"
#include "tests/layouts/LayoutsFixture.h"

namespace layouts_tests {
namespace {

// The tests put rows into the database first, then fill a layout made in place and either call
// build() to look at items, bands and pages in memory, or call exportPdf() and search the text
// read back from the file. Database and settings changes must come before build() or exportPdf().
// The base fixture supplies invoice 512 of company 1 for customer SMITH, and tests alter those
// rows with SQL, so a changed fixture amount breaks expected texts in several tests at once.
class ClientInvoice : public LayoutsTest {
protected:
    // The layout cannot be copied: fields are set on one made in place.
    static void setUp(layouts::InvoiceLayout& layout, const QString& number = "512")
    {
        // Company, number and customer together select the invoice. Tests vary the number alone,
        // so a number that exists only under company 2 must find nothing.
        layout.iCoyCode = 1;
        layout.sInvoiceNo = number;
        layout.sCliCode = "SMITH";
    }
    // Compares the whole text of an item, not a part of it, and returns a copy of the first match
    // in page order. The result is empty when nothing matches, so callers assert it before they
    // read a rectangle.
    static std::optional<report::Item> find(const report::Document& doc, const QString& text)
    {
        for (const auto& page : doc.pages)
            for (const auto& item : page.items)
                if (item.kind == report::ItemKind::Text && item.text == text)
                    return item;
        return std::nullopt;
    }
    static int images(const report::Document& doc)
    {
        // The comparison yields 0 or 1, so adding it counts the image items over the pages.
        int n = 0;
        for (const auto& page : doc.pages)
            for (const auto& item : page.items)
                n += item.kind == report::ItemKind::Image;
        return n;
    }
};

TEST_F(ClientInvoice, PdfCarriesLetterheadLinesTaxTotalsNotesAndDeliveryAddress)
{
    // Three notes that differ in company and department: only the one with company 1 and a blank
    // department may print. The other two are there to be filtered out, which the negative checks
    // below prove.
    addRow("INVNOTES", {{"COYCODE", 1}, {"DEPTCODE", ""}, {"NOTE", "Payment within 30 days please."}});
    addRow("INVNOTES", {{"COYCODE", 1}, {"DEPTCODE", "QUOTE"}, {"NOTE", "Quotes are valid for 30 days."}});
    addRow("INVNOTES", {{"COYCODE", 2}, {"DEPTCODE", ""}, {"NOTE", "Another company's note."}});
    // Links the contact MARY to this invoice. Her name and address then appear in the "For :"
    // block, beside the customer in the "To :" block.
    addRow("CBINVCON", {{"COYCODE", 1}, {"CLIENTCOY", "SMITH-1"}, {"CLICODE", "SMITH"}, {"INVNUM", "512"}, {"CONCODE", "MARY"}});
    addLogo(true);
    layouts::TClientInvoice layout;
    setUp(layout);
    layout.sComment = "Thank you for your business.";
    // A delivery address given for this print takes the place of the stored PO Box 9. City and
    // post code share one printed line, hence "Port Chalmers 9023" in the expected texts.
    layout.sTempAd1 = "Slipway 3";
    layout.sTempAd2 = "Carey's Bay";
    layout.sTempAd3 = "Port Chalmers";
    layout.sTempPZ = "9023";
    layout.bIncNotes = true;
    layout.bIncPhNo = true;
    layout.bPaid = true;
    const QString pdf = folders.path("invoice.pdf");
    ASSERT_TRUE(layout.exportPdf(pdf));
    const QString text = pdfText(pdf);
    // Each text is searched for on its own, so the check covers presence and not position. The
    // amounts hang together: 2.00 at 115.00 less 10.00 percent gives 207.00, 1.50 hours at 90.00
    // give 135.00, and the returned filter counts as -20.00.
    for (const char* expected :
         {"Harbour Marine Services", "Outboard and sterndrive specialists", "12 Wharf Road Port Chalmers", "Dunedin 9023",
          "Phone : 03 472 1000 Fax : 03 472 1001", "accounts@harbour.test", "Tax Invoice.", "Invoice Number :", "512",
          "G.S.T. Number :", "98-765-432", "Order No./Job Card :", "PO-4471", "Date :", "29 February 2024",
          "Payment due by :", "31 March 2024", "Annual outboard service", "To :", "John Smith", "Slipway 3", "Carey's Bay",
          "Port Chalmers 9023", "Contact Phone: 021 555 0101", "For :", "Mary Smith", "4 Beach Street", "OIL-2T",
          "Two-stroke outboard oil 4 litre", "2.00", "115.00", "10.00", "207.00", "Labour: carburettor strip and clean",
          "1.50", "Hrs", "135.00", "FILTER", "Returned fuel filter", "-1.00", "-20.00",
          "Checked steering cable and trim tab", "Includes Sales Tax of :", "48.00", "Total Amount Due :", "368.00",
          "PAID", "Thank you for your business.", "Payment within 30 days please."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Quotes are valid")) << text.toStdString();
    EXPECT_FALSE(text.contains("Another company")) << text.toStdString();
    EXPECT_FALSE(text.contains("PO Box 9")) << "the delivery address replaces the stored one";
    // A form feed closes each page in the extracted text, so one form feed means the whole invoice
    // fitted on one page.
    EXPECT_EQ(text.count(QChar('\f')), 1) << text.toStdString();
    // Builds a second document from the layout that has already exported, so a layout has to stand
    // being run more than once.
    EXPECT_EQ(images(layout.build()), 1) << "the logo prints when the company has one";
    // The tool lists an image with the word "image" in its type column. Rows of other types, such
    // as masks, may come along, so the check asks for at least one and not for an exact count.
    EXPECT_GE(runTool("pdfimages", {"-list", pdf}).count("image"), 1);
}

// The addressee is the address the customer record holds: its postal lines, else its street
// lines, with the post code after the last line; never the post code alone.
TEST_F(ClientInvoice, TheAddresseeIsTheAddressTheCustomerRecordHolds)
{
    // The cases run in order on one database and their changes add up. The third does not set the
    // street lines, so "7 Ridge Road" from the second is still stored and the postal lines have to
    // win over it. For the same reason it puts the post code back from 2012 to 9023.
    const struct {
        const char* name;
        QVariantMap wip;
        QStringList printed;
    } cases[] = {
        {"postal address", {}, {"PO Box 9", "Port Chalmers", "Dunedin 9023"}},
        {"street address only",
         {{"POSTADDR1", ""}, {"POSTADDR2", ""}, {"POSTADDR3", ""}, {"ADDRESS1", "7 Ridge Road"}, {"ADDRESS2", "Ravensbourne"},
          {"ADDRESS3", "Dunedin"}, {"POSTZONE", "2012"}},
         {"7 Ridge Road", "Ravensbourne", "Dunedin 2012"}},
        {"two postal lines and a street address",
         {{"POSTADDR1", "PO Box 9"}, {"POSTADDR2", ""}, {"POSTADDR3", "Dunedin"}, {"POSTZONE", "9023"}},
         {"PO Box 9", "Dunedin 9023"}},
    };
    // An empty map means the customer row is used as the fixture wrote it, which is why that case
    // has to come first.
    for (const auto& c : cases) {
        if (!c.wip.isEmpty())
            connection->update("CLIWIP", c.wip, "CLIENTCOY = 'SMITH-1'");
        layouts::TClientInvoice layout;
        setUp(layout);
        // Gives each case its own file, with spaces turned into hyphens: "postal address" becomes
        // address-postal-address.pdf.
        const QString pdf = folders.path(QStringLiteral("address-%1.pdf").arg(c.name).replace(' ', '-'));
        ASSERT_TRUE(layout.exportPdf(pdf));
        const QString text = pdfText(pdf);
        for (const QString& line : c.printed)
            EXPECT_TRUE(text.contains(line)) << c.name << ": " << line.toStdString() << "\n" << text.toStdString();
        // Fails only when the street address is printed in a case whose expected first line is
        // something else, so the street case itself passes.
        EXPECT_FALSE(text.contains("7 Ridge Road") && c.printed.first() != "7 Ridge Road") << c.name;
    }
}

// The standard notes print in the order they were written, also after one was changed.
TEST_F(ClientInvoice, StandardNotesPrintInTheOrderTheyWereWritten)
{
    addRow("INVNOTES", {{"COYCODE", 1}, {"DEPTCODE", ""}, {"NOTE", "First: payment within 30 days."}});
    addRow("INVNOTES", {{"COYCODE", 1}, {"DEPTCODE", ""}, {"NOTE", "Second: bank account 01-0001."}});
    // Changing the first note after the second was added is the point of the test: a database may
    // return an updated row at a different place when the query names no order.
    connection->exec("UPDATE INVNOTES SET NOTE = 'First: payment within 20 days.' WHERE NOTE LIKE 'First%'");
    layouts::TClientInvoice layout;
    setUp(layout);
    layout.bIncNotes = true;
    const QString pdf = folders.path("notes.pdf");
    ASSERT_TRUE(layout.exportPdf(pdf));
    const QString text = pdfText(pdf);
    // Has to be asserted before the positions are compared. indexOf() gives -1 for a missing text,
    // and -1 is less than the position of the second note, so the order check alone would pass
    // without the first note.
    ASSERT_TRUE(text.contains("First: payment within 20 days.")) << text.toStdString();
    EXPECT_LT(text.indexOf("First: payment"), text.indexOf("Second: bank")) << text.toStdString();
}

TEST_F(ClientInvoice, ElementTextsFollowTheTaxSettings)
{
    // One row of settings together with the texts they must produce. An empty string means the
    // item is there but prints blank, while a null taxRow means the tax amount must be absent.
    struct Case {
        const char* name;
        int gstEnabled;
        int gstExcl;
        int zeroRated;
        const char* taxType;  // IntSettings.ini [TaxType] TaxType, nullptr: no file
        const char* title;
        const char* taxCaption;
        const char* taxNumber;
        const char* rateHeading;
        const char* totalHeading;
        const char* taxRow;  // nullptr: no tax band
        const char* firstTotal;
    };
    // Zero rating overrides the inclusive or exclusive choice: headings become plain "Unit Rate"
    // and "Total", and the tax number goes blank even when a caption from the settings still
    // prints. Switching GST off is different: the title is also "INVOICE", but the headings keep
    // "excl G.S.T.".
    const Case cases[] = {
        {"exclusive", 1, 1, 0, nullptr, "Tax Invoice.", "G.S.T. Number :", "98-765-432", "Unit rate - excl G.S.T.",
         "Total - excl G.S.T.", "Plus Sales Tax.", "207.00"},
        {"inclusive", 1, 0, 0, nullptr, "Tax Invoice.", "G.S.T. Number :", "98-765-432", "Unit rate - incl G.S.T.",
         "Total - incl G.S.T.", "Includes Sales Tax of :", "207.00"},
        {"zero rated", 1, 1, 1, nullptr, "INVOICE", "", "", "Unit Rate", "Total", nullptr, "207.00"},
        {"zero rated with a tax caption", 1, 0, 1, "IRD Number :", "INVOICE", "IRD Number :", "", "Unit Rate", "Total",
         nullptr, "207.00"},
        {"caption from the settings", 1, 0, 0, "VAT No :", "Tax Invoice.", "VAT No :", "98-765-432",
         "Unit rate - incl G.S.T.", "Total - incl G.S.T.", "Includes Sales Tax of :", "207.00"},
        {"no GST", 0, 1, 0, nullptr, "INVOICE", "", "", "Unit rate - excl G.S.T.", "Total - excl G.S.T.", nullptr,
         "199.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connection->exec("UPDATE CBCNTRL SET GSTENABLED = ?, GSTEXCL = ?", {c.gstEnabled, c.gstExcl});
        connection->exec("UPDATE CBINVOICE SET ZERORATED = ?", {c.zeroRated});
        // The net amount is made to differ from the line total of 207.00, so the printed figure
        // shows which one was used: 207.00 while GST is enabled, 199.00 when it is not.
        connection->exec("UPDATE INVDETAIL SET NETAMT = 199 WHERE INVLINENUM = 1");
        // Removes the settings left by the previous case. Without this, a case that expects the
        // built-in caption would pick up "IRD Number :" or "VAT No :".
        QFile::remove(dataFile("IntSettings.ini"));
        if (c.taxType)
            writeIni(dataFile("IntSettings.ini"), "TaxType", "TaxType", c.taxType);
        layouts::TClientInvoice layout;
        setUp(layout);
        const report::Document doc = layout.build();
        ASSERT_EQ(doc.pageCount(), 1);
        const QStringList texts = doc.texts();
        EXPECT_TRUE(texts.contains(c.title));
        const QStringList block = doc.texts(report::BandKind::GroupHeader);
        // The tax caption and tax number have no fixed text to search for, so they are found as
        // the two items just before the order caption. The assertion keeps the two steps back
        // inside the list.
        const int caption = int(block.indexOf("Order No./Job Card :"));
        ASSERT_GE(caption, 2);
        EXPECT_EQ(block.at(caption - 2), c.taxCaption);
        EXPECT_EQ(block.at(caption - 1), c.taxNumber);
        EXPECT_TRUE(texts.contains(c.rateHeading));
        EXPECT_TRUE(texts.contains(c.totalHeading));
        const QStringList taxBand = doc.texts(report::BandKind::GroupFooter);
        EXPECT_EQ(taxBand.contains("48.00"), c.taxRow != nullptr) << taxBand.join("|").toStdString();
        if (c.taxRow) {
            EXPECT_TRUE(taxBand.contains(c.taxRow));
        }
        // A line prints seven texts, so the seventh of the detail band is the total of the first
        // line.
        EXPECT_EQ(doc.texts(report::BandKind::Detail).mid(0, 7).last(), c.firstTotal);
        EXPECT_TRUE(taxBand.contains("368.00"));
    }
}

TEST_F(ClientInvoice, AddresseeBlockFromCustomerContactOrDeliveryAddress)
{
    // With this contact linked, the first case prints her under "For : ". Once she is used as the
    // addressee she joins the name block and the "For : " items go blank.
    addRow("CBINVCON", {{"COYCODE", 1}, {"CLIENTCOY", "SMITH-1"}, {"CLICODE", "SMITH"}, {"INVNUM", "512"}, {"CONCODE", "MARY"}});
    struct Case {
        const char* name;
        bool useContact;
        const char* tempStreet;
        QStringList lines;  // name block, lines 1 to 3, "For : " caption, contact block
    };
    // In the last case only a street is typed. It replaces both the customer's and the contact's
    // stored address, the second line stays empty, and the third is a single space, what remains
    // of city and post code joined by a space.
    const Case cases[] = {
        {"customer", false, "", {"John Smith", "PO Box 9", "Port Chalmers", "Dunedin 9023", "For : ", "Mary Smith\n4 Beach Street"}},
        {"contact as addressee", true, "", {"John Smith\nMary Smith", "PO Box 77", "Mosgiel", "Otago 9024", "", ""}},
        {"delivery address", true, "Slipway 3", {"John Smith\nMary Smith", "Slipway 3", "", " ", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layouts::TClientInvoice layout;
        setUp(layout);
        layout.bUseContact = c.useContact;
        layout.sTempAd1 = c.tempStreet;
        layout.sTempAd2 = "";
        const QStringList block = layout.build().texts(report::BandKind::GroupHeader);
        // Items are compared by their position in the header band, which works because blank ones
        // are kept as empty texts. The size check protects the highest index used, 7.
        ASSERT_GE(block.size(), 8);
        EXPECT_EQ(block.at(1), c.lines.at(0));
        EXPECT_EQ(block.at(2), c.lines.at(1));
        EXPECT_EQ(block.at(3), c.lines.at(2));
        EXPECT_EQ(block.at(4), c.lines.at(3));
        EXPECT_EQ(block.at(6), c.lines.at(4));
        EXPECT_EQ(block.at(7), c.lines.at(5));
    }
}

TEST_F(ClientInvoice, ExcludingTaxRowAndUnitRateOfZero)
{
    connection->exec("UPDATE CBCNTRL SET GSTEXCL = 1");
    layouts::TClientInvoice layout;
    setUp(layout);
    layout.bExclTaxTot = true;
    const report::Document doc = layout.build();
    // The tax texts come first in the band although their row is printed lower, so the list order
    // is not the order on paper. The figures add up: 320.00 without tax plus 48.00 tax is the
    // 368.00 due.
    EXPECT_EQ(doc.texts(report::BandKind::GroupFooter).mid(0, 4),
              QStringList({"Plus Sales Tax.", "48.00", "Total excluding tax", "320.00"}));
    const std::optional<report::Item> tax = find(doc, "Plus Sales Tax.");
    const std::optional<report::Item> excl = find(doc, "Total excluding tax");
    ASSERT_TRUE(tax && excl);
    EXPECT_NEAR(tax->rect.top() - excl->rect.top(), 8.3, 0.01) << "the tax row sits under the excluding-tax row";
    // The text line: no quantity rate, an empty unit-rate cell, a total of 0.00.
    const QStringList detail = doc.texts(report::BandKind::Detail);
    const int row = int(detail.indexOf("Checked steering cable and trim tab"));
    // The slice below starts one text before the description, at the code cell, so the row must be
    // at least 1. This also catches the -1 of a description that was not found.
    ASSERT_GE(row, 1);
    EXPECT_EQ(detail.mid(row - 1, 7), QStringList({"", "Checked steering cable and trim tab", "0.00", "", "0.00", "", "0.00"}));
}

TEST_F(ClientInvoice, LongInvoiceContinuesWithLineBandsOnlyAndWrappedDescriptionsGrow)
{
    // Numbering starts at 6 to stay clear of the fixture's own lines. The 65 lines added push the
    // invoice onto a second page.
    for (int i = 6; i <= 70; ++i)
        addLine("512", 1, i, "P" + QString::number(i), "Part number " + QString::number(i), 1, "Ea", 1, 0, 1);
    connection->exec("UPDATE INVDETAIL SET LINEDESC = ? WHERE INVLINENUM = 2",
                     {"Labour: carburettor strip and clean, float needle replaced, idle mixture set and tested on the "
                      "flushing muffs"});
    layouts::TClientInvoice layout;
    setUp(layout);
    const report::Document doc = layout.build();
    ASSERT_EQ(doc.pageCount(), 2);
    // Pages count from 0, so texts(1) is the second page: it carries the last line and the amount
    // due, but no letterhead, invoice block or column headings.
    EXPECT_TRUE(doc.texts(1).contains("P70"));
    EXPECT_FALSE(doc.texts(1).contains("Harbour Marine Services"));
    EXPECT_FALSE(doc.texts(1).contains("Invoice Number :"));
    EXPECT_FALSE(doc.texts(1).contains("Description"));
    EXPECT_TRUE(doc.texts(1).contains("Total Amount Due : "));
    // The wrapped description grows its line band, and the band's rules grow with it.
    double descriptionBottom = 0;
    double ruleBottom = 0;
    // The number shared by the items of one printed line. It is taken from the description first
    // and then used to pick out the rules of the same line, which is why the items are walked
    // twice.
    int line = -1;
    for (const auto& item : doc.pages[0].items)
        if (item.text.startsWith("Labour: carburettor")) {
            descriptionBottom = item.rect.bottom();
            line = item.line;
        }
    for (const auto& item : doc.pages[0].items)
        if (item.line == line && item.kind == report::ItemKind::Line)
            ruleBottom = std::max(ruleBottom, item.rect.bottom());
    // The two checks together demand that the lowest rule of the line ends where the wrapped
    // description ends, within 0.01 either way.
    EXPECT_GT(descriptionBottom - ruleBottom, -0.01);
    EXPECT_LT(descriptionBottom - ruleBottom, 0.01);
}

TEST_F(ClientInvoice, NoPageForAnInvoiceWithoutLinesOrOfAnotherCompany)
{
    addCustomer("SMITH", "John Smith of company 2", 2);
    addInvoice("513", "SMITH", 2, 10, 1.3, "Company 2's invoice");
    addLine("513", 2, 1, "", "Company 2's line", 1, "", 10, 0, 10);
    addInvoice("514", "SMITH", 1, 0, 0, "No lines yet");
    // Three ways to have nothing to print for company 1: 513 belongs to company 2, 514 has a
    // header but no lines, and 999 does not exist. Each gives a document of no pages, and the
    // export then reports false.
    for (const char* number : {"513", "514", "999"}) {
        layouts::TClientInvoice layout;
        setUp(layout, number);
        EXPECT_EQ(layout.build().pageCount(), 0) << number;
        EXPECT_FALSE(layout.exportPdf(folders.path("none.pdf"))) << number;
    }
    // The same number in another company does not mix its header in.
    addInvoice("512", "SMITH", 2, 99, 9, "Company 2's own 512");
    layouts::TClientInvoice layout;
    setUp(layout);
    const QStringList texts = layout.build().texts();
    EXPECT_TRUE(texts.contains("Annual outboard service"));
    EXPECT_FALSE(texts.contains("Company 2's own 512"));
    // A header lookup by number alone would match both companies' 512 and print each line twice,
    // so the count matters here and not just the presence.
    EXPECT_EQ(texts.count("Two-stroke outboard oil 4 litre"), 1);
}

} // namespace
} // namespace layouts_tests
