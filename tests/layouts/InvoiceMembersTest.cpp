// Every member of the invoice layout family rendered to PDF for one invoice: what the PDF text
// shows of each member's own columns, line texts, payment slip, currency, credit note and
// delivery docket, and what it leaves out.
#include <gtest/gtest.h>

#include "layouts/InvoiceLayouts.h"
#include "layouts/InvoiceLineText.h"
#include "tests/layouts/LayoutsFixture.h"

namespace layouts_tests {
namespace {

// Renders the same invoice through one layout class after another and searches the text of the
// resulting PDF files. SetUp adds everything that some member might print, such as a currency,
// notes, a contact, a line text and a package with components, so a text absent from a PDF is the
// member's choice and not a lack of data. The test creates each layout by name, fills in identical
// fields, exports it and checks the strings that must and must not appear. A new member needs a
// row in the table, and new data in SetUp can disturb the strings other rows expect to be absent.
class InvoiceMembers : public LayoutsTest {
protected:
    void SetUp() override
    {
        LayoutsTest::SetUp();
        // The foreign currency layouts refuse an invoice that has no currency or a zero rate, so
        // their rows could not export without this.
        connection->exec("UPDATE CBINVOICE SET FORCURR = 'AUD', FCEXRATE = 0.9");
        addRow("INVNOTES", {{"COYCODE", 1}, {"DEPTCODE", ""}, {"NOTE", "Payment within 30 days please."}});
        addRow("CBINVCON", {{"COYCODE", 1}, {"CLIENTCOY", "SMITH-1"}, {"CLICODE", "SMITH"}, {"INVNUM", "512"}, {"CONCODE", "MARY"}});
        addLogo(true);
        // The wording must stay the same as the text constant in the test, which the table looks
        // for in some members and rules out in others.
        layouts::writeLineText(layouts::lineTextFile(folder, 1), "512", 1, {"Spare bottle supplied with the oil."});
        // Line 5 is a package of two components.
        addRow("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "KIT"}, {"MATDESC", "Water pump impeller kit"},
                             {"SUBGROUP", "PACKAGE"}});
        addRow("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "KIT"}, {"ITEMCOY", "PACKAGE"}, {"ITEMCODE", "IMP-01"},
                            {"ITEMDESC", "Impeller"}, {"ITEMSTKD", 1}});
        addRow("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "KIT"}, {"ITEMCOY", "PACKAGE"}, {"ITEMCODE", "GSK-02"},
                            {"ITEMDESC", "Gasket set"}, {"ITEMSTKD", 2}});
    }
};

TEST_F(InvoiceMembers, EachMemberShowsItsOwnDifferencesInThePdf)
{
    struct Case {
        const char* member;
        QStringList has;
        // Matching is by substring and respects case, so a short entry such as "10.00" would also
        // be found inside "110.00". Keep that in mind when changing the invoice's amounts.
        QStringList lacks;
    };
    const QString text = "Spare bottle supplied with the oil.";
    // The foreign currency rows show the rate of 0.9 at work: 368.00 becomes 331.20 and 115.00
    // becomes 103.50, and the unconverted amounts must be gone. The delivery docket lists the
    // package's components and no money.
    const Case cases[] = {
        {"TClientInvoice", {"OIL-2T", "Discount (%)", "10.00", "Tax Invoice.", "Includes Sales Tax of :", "368.00"},
         {text, "PAYMENT SLIP", "Client code :"}},
        {"TClientInvoiceNoCode", {"Discount (%)", "Includes Sales Tax of :", "Two-stroke outboard oil 4 litre"},
         {"OIL-2T", text, "PAYMENT SLIP"}},
        {"TClientInvoiceNoDiscount", {"OIL-2T", "Includes sales tax of:", "207.00"}, {"Discount (%)", "10.00", text}},
        {"TClientInvoiceNSCNoDiscount", {"Includes sales tax of:", "207.00"}, {"OIL-2T", "Discount (%)", text}},
        {"TClientInvoiceText", {text, "Discount (%)", "Includes tax of :"}, {"OIL-2T", "PAYMENT SLIP"}},
        {"TClientInvoiceNDText", {text, "Includes sales tax of:"}, {"OIL-2T", "Discount (%)", "PAYMENT SLIP"}},
        {"TClientRAInvoice",
         {"PAYMENT SLIP", "Client code :", "Order/Job No. :", "Includes Goods and Services Tax of :", "OIL-2T",
          "Discount (%)", "Total due :"},
         {text, "Order No./Job Card :"}},
        {"TClientRANSCInvoice", {"PAYMENT SLIP", "Discount (%)"}, {"OIL-2T", text}},
        {"TClientRATxtInvoice", {"PAYMENT SLIP", text, "OIL-2T", "Discount (%)"}, {"Order No./Job Card :"}},
        {"TClientRANDTxtInvoice", {"PAYMENT SLIP", text, "OIL-2T"}, {"Discount (%)"}},
        {"TClientRANDNSCTxtInvoice", {"PAYMENT SLIP", text}, {"OIL-2T", "Discount (%)"}},
        {"TFCInvoiceForm", {"Invoice.", "Unit rate (AUD)", "Total amount due (AUD):", "Discount", "331.20", "103.50"},
         {"G.S.T. Number :", "Includes", "368.00", "115.00", "Tax Invoice."}},
        {"TFCInvoiceNoDiscount", {"Unit rate (AUD)", "331.20"}, {"Discount", "368.00"}},
        {"TClientCreditNote", {"Credit note :", "Date created :", "Expires on :", "Total credit value :", "368.00"},
         {"Tax Invoice.", "INVOICE", "G.S.T. Number :", "Includes"}},
        {"TClientDelivery",
         {"Delivery Docket", "For Invoice :", "Stock Code", "Goods received :", "IMP-01", "Impeller", "GSK-02"},
         {"115.00", "207.00", "368.00", "Includes", "Total"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        auto layout = layouts::createInvoiceLayout(c.member);
        ASSERT_TRUE(layouts::invoiceLayoutBuilt(c.member));
        layout->iCoyCode = 1;
        layout->sInvoiceNo = "512";
        layout->sCliCode = "SMITH";
        // The comment and the three switches are set alike for every member, so the differences
        // between the PDFs come from the layout class.
        layout->sComment = "Thank you for your business.";
        layout->bIncNotes = true;
        layout->bPaid = true;
        layout->bIncPhNo = true;
        const QString pdf = folders.path(QString(c.member) + ".pdf");
        ASSERT_TRUE(layout->exportPdf(pdf));
        // simplified() turns each run of white space into one blank. That is why the table has
        // "Unit rate (AUD)" although the layout itself prints two blanks there, and why texts
        // broken over lines can still match.
        const QString pdfText = report_test::pdfText(pdf).simplified();
        for (const QString& expected : c.has)
            EXPECT_TRUE(pdfText.contains(expected)) << expected.toStdString() << "\n" << pdfText.toStdString();
        for (const QString& unexpected : c.lacks)
            EXPECT_FALSE(pdfText.contains(unexpected)) << unexpected.toStdString() << "\n" << pdfText.toStdString();
        // The letterhead and the lines are every member's.
        for (const char* common : {"Harbour Marine Services", "Water pump impeller kit", "Annual outboard service"})
            EXPECT_TRUE(pdfText.contains(common)) << common;
    }
}

} // namespace
} // namespace layouts_tests
