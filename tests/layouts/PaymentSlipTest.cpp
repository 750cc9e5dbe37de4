// The payment-slip members: one slip per run at the foot of page 1, the amount still due on
// it, the total in the tax band (also without tax), the closing band only with something to
// carry, the header's customer code and the slip's fixed payee block.
#include <gtest/gtest.h>

#include "invoicing/InvoicePrinting.h"
#include "layouts/ClientRAInvoice.h"
#include "layouts/ClientRANDTxtInvoice.h"
#include "layouts/ClientRATxtInvoice.h"
#include "tests/layouts/LayoutsFixture.h"

namespace layouts_tests {
namespace {

class PaymentSlip : public LayoutsTest {
protected:
    static void setUp(layouts::InvoiceLayout& layout, const QString& number = "512")
    {
        layout.iCoyCode = 1;
        layout.sInvoiceNo = number;
        layout.sCliCode = "SMITH";
    }
    // The invoice of 115.00 with 15.00 tax, and its receivable row.
    void addSmallInvoice(double paid)
    {
        addInvoice("600", "SMITH", 1, 115.00, 15.00, "Trailer bearings");
        addLine("600", 1, 1, "BRG-1", "Trailer bearing set", 1, "Set", 115.00, 0, 115.00);
        addRow("DEBTORS", {{"COYCODE", "1"}, {"INVOICENO", 600}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"},
                           {"INVCLILNK", "600-SMITH-1"}, {"AMOUNT", 115.00}, {"GSTAMOUNT", 15.00}, {"AMTPAID", paid}});
    }
    static QString after(const QStringList& texts, const QString& caption)
    {
        const int at = int(texts.indexOf(caption));
        return at >= 0 && at + 1 < texts.size() ? texts.at(at + 1) : QStringLiteral("<none>");
    }
};

TEST_F(PaymentSlip, OneSlipAtTheFootOfPageOneOfEachRun)
{
    for (int i = 6; i <= 100; ++i)
        addLine("512", 1, i, "P" + QString::number(i), "Part number " + QString::number(i), 1, "Ea", 1, 0, 1);
    layouts::TClientRAInvoice layout;
    setUp(layout);
    const QString pdf = folders.path("slip.pdf");
    ASSERT_TRUE(layout.exportPdf(pdf));
    const report::Document doc = layout.build();
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.texts(report::BandKind::PageFooter, 0).count("PAYMENT SLIP"), 1);
    EXPECT_TRUE(doc.texts(report::BandKind::PageFooter, 1).isEmpty());
    EXPECT_TRUE(doc.texts(report::BandKind::PageFooter, 2).isEmpty());
    // At the foot of the page: its heavy rule on the bottom margin, below every line of the page.
    const std::optional<report::Item> title = findText(doc, "PAYMENT SLIP", 0);
    ASSERT_TRUE(title);
    double lowestLine = 0;
    double slipRule = 0;
    for (const auto& item : doc.pages[0].items) {
        if (item.band == report::BandKind::Detail)
            lowestLine = std::max(lowestLine, item.rect.bottom());
        if (item.band == report::BandKind::PageFooter && item.kind == report::ItemKind::Line)
            slipRule = item.rect.top();
    }
    EXPECT_NEAR(slipRule, 297.0 - 10.0, 0.01);
    EXPECT_LT(lowestLine, title->rect.top() - 27.5 + 0.01);
    // The later pages use the slip's room for lines.
    EXPECT_GT(doc.texts(report::BandKind::Detail, 1).size(), doc.texts(report::BandKind::Detail, 0).size());
    // The PDF: the slip on page 1 only; a second run (a print from the preview) has its own.
    EXPECT_TRUE(pdfPageText(pdf, 1).contains("IF PAYING BY CHEQUE PLEASE DETACH AND RETURN WITH PAYMENT"));
    EXPECT_FALSE(pdfPageText(pdf, 2).contains("PAYMENT SLIP"));
    EXPECT_FALSE(pdfPageText(pdf, 3).contains("PAYMENT SLIP"));
    EXPECT_EQ(layout.build().texts(report::BandKind::PageFooter, 0).count("PAYMENT SLIP"), 1);
    // A layout told not to print its slip prints none.
    layouts::TClientRAInvoice noSlip;
    setUp(noSlip);
    noSlip.bPrintFooter = false;
    EXPECT_TRUE(noSlip.build().texts(report::BandKind::PageFooter).isEmpty());
}

TEST_F(PaymentSlip, SlipAsksForWhatIsStillDue)
{
    addSmallInvoice(40.00);
    // As the invoice screens create it: told how to read the invoice's receivable.
    const std::unique_ptr<layouts::InvoiceLayout> printed = invoicing::createInvoiceLayout("TClientRAInvoice");
    layouts::InvoiceLayout& layout = *printed;
    setUp(layout, "600");
    const report::Document doc = layout.build();
    const QStringList slip = doc.texts(report::BandKind::PageFooter);
    EXPECT_EQ(after(slip, "Total due : "), "75.00");
    EXPECT_EQ(after(doc.texts(report::BandKind::GroupFooter), "Total Amount Due : "), "115.00");
    for (const char* expected : {"PAYMENT SLIP", "From :", "SMITH", "Harbour Marine Services", "12 Wharf Road",
                                 "Port Chalmers", "Dunedin 9023", "Invoice date :", "29 February 2024", "Invoice No :",
                                 "600", "Amount paid : ____________________", "Outboard and sterndrive specialists"})
        EXPECT_TRUE(slip.contains(expected)) << expected << "\n" << slip.join("|").toStdString();
    EXPECT_TRUE(slip.contains(QString(103, '_')));
    // Paid in full: nothing is asked for.
    connection->exec("UPDATE DEBTORS SET AMTPAID = 115");
    EXPECT_EQ(after(layout.build().texts(report::BandKind::PageFooter), "Total due : "), "0.00");
    // Overpaid: a slip never asks for less than nothing.
    connection->exec("UPDATE DEBTORS SET AMTPAID = 135");
    EXPECT_EQ(after(layout.build().texts(report::BandKind::PageFooter), "Total due : "), "0.00");
    // A layout told nothing of receivables asks for the invoice's amount.
    connection->exec("UPDATE DEBTORS SET AMTPAID = 40");
    layouts::TClientRAInvoice plain;
    setUp(plain, "600");
    EXPECT_EQ(after(plain.build().texts(report::BandKind::PageFooter), "Total due : "), "115.00");
    // No receivable row yet: the invoice's amount.
    connection->exec("DELETE FROM DEBTORS");
    EXPECT_EQ(after(layout.build().texts(report::BandKind::PageFooter), "Total due : "), "115.00");
}

TEST_F(PaymentSlip, TaxBandRowsAndTheTotalAlsoWithoutTax)
{
    struct Case {
        const char* name;
        int gstEnabled;
        int gstExcl;
        int zeroRated;
        bool exclTotal;
        QStringList rows;  // the tax band's texts
    };
    const Case cases[] = {
        {"included", 1, 0, 0, false,
         {"Includes Goods and Services Tax of :", "15.00", "Total Amount Due : ", "115.00"}},
        {"excluded", 1, 1, 0, false, {"Plus Goods and Services Tax.", "15.00", "Total Amount Due : ", "115.00"}},
        {"three rows", 1, 0, 0, true,
         {"Includes Goods and Services Tax of :", "15.00", "Total excluding tax :", "100.00", "Total Amount Due : ",
          "115.00"}},
        {"no GST", 0, 0, 0, true, {"Total Amount Due : ", "115.00"}},
        {"zero rated", 1, 0, 1, false, {"Total Amount Due : ", "115.00"}},
    };
    addSmallInvoice(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connection->exec("UPDATE CBCNTRL SET GSTENABLED = ?, GSTEXCL = ?", {c.gstEnabled, c.gstExcl});
        connection->exec("UPDATE CBINVOICE SET ZERORATED = ?", {c.zeroRated});
        layouts::TClientRAInvoice layout;
        setUp(layout, "600");
        layout.bExclTaxTot = c.exclTotal;
        const report::Document doc = layout.build();
        // Without a comment and notes the closing band is left out: the group footers are the tax band.
        EXPECT_EQ(doc.texts(report::BandKind::GroupFooter), c.rows);
        EXPECT_EQ(after(doc.texts(report::BandKind::PageFooter), "Total due : "), "115.00");
        if (c.exclTotal && c.gstEnabled) {
            const std::optional<report::Item> excl = findText(doc, "Total excluding tax :");
            const std::optional<report::Item> tax = findText(doc, "Includes Goods and Services Tax of :");
            const std::optional<report::Item> total = findText(doc, "Total Amount Due : ");
            ASSERT_TRUE(excl && tax && total);
            EXPECT_NEAR(tax->rect.top() - excl->rect.top(), 6.4, 0.01);
            EXPECT_NEAR(total->rect.top() - excl->rect.top(), 13.3, 0.01);
        }
    }
}

TEST_F(PaymentSlip, ClosingBandOnlyWithACommentOrNotes)
{
    addRow("INVNOTES", {{"COYCODE", 1}, {"DEPTCODE", ""}, {"NOTE", "Payment within 30 days please."}});
    struct Case {
        const char* comment;
        bool notes;
        bool closing;
    };
    for (const Case& c : {Case{"", false, false}, Case{"Thank you.", false, true}, Case{"", true, true}}) {
        SCOPED_TRACE(std::string(c.comment) + (c.notes ? " notes" : ""));
        layouts::TClientRAInvoice layout;
        setUp(layout);
        layout.sComment = c.comment;
        layout.bIncNotes = c.notes;
        layout.bPaid = true;
        const QStringList footers = layout.build().texts(report::BandKind::GroupFooter);
        EXPECT_EQ(footers.contains("PAID"), c.closing) << footers.join("|").toStdString();
        EXPECT_EQ(footers.contains("Payment within 30 days please."), c.notes);
    }
}

TEST_F(PaymentSlip, HeaderLetterheadAndTheNameUnderTheCode)
{
    connection->exec("UPDATE CLIENTS SET FNAME = '' WHERE CLICODE = 'SMITH'");
    layouts::TClientRAInvoice ra;
    setUp(ra);
    report::Document doc = ra.build();
    const QStringList block = doc.texts(report::BandKind::GroupHeader);
    const QStringList captions = {"Invoice Number :", "G.S.T. Number :", "Client code :", "Order/Job No. :", "Date :",
                                  "Payment due by : "};
    int previous = -1;
    for (const QString& caption : captions) {
        const int at = int(block.indexOf(caption));
        EXPECT_GT(at, previous) << caption.toStdString();
        previous = at;
    }
    EXPECT_EQ(after(block, "Client code :"), "SMITH");
    EXPECT_TRUE(doc.texts(report::BandKind::Title).contains("Phone : 03 472 1000 Fax :  03 472 1001"));
    const std::optional<report::Item> description = findText(doc, "Outboard and sterndrive specialists", 0);
    ASSERT_TRUE(description);
    EXPECT_EQ(description->font.pointSizeF(), 12);
    EXPECT_TRUE(description->font.bold());
    // The first name is empty: the line under the code is blank; the text members print the full name.
    const QStringList slip = doc.texts(report::BandKind::PageFooter);
    EXPECT_EQ(after(slip, "SMITH"), "");
    layouts::TClientRATxtInvoice text;
    setUp(text);
    EXPECT_EQ(after(text.build().texts(report::BandKind::PageFooter), "SMITH"), "John Smith");

    // Without a fax number; on preprinted paper the header's company lines are blank while the
    // slip's payee block and sign-off still print.
    connection->exec("UPDATE CBCNTRL SET FAXNO = ''");
    EXPECT_TRUE(ra.build().texts(report::BandKind::Title).contains("Phone : 03 472 1000"));
    ra.bLetterhead = true;
    doc = ra.build();
    EXPECT_FALSE(doc.texts(report::BandKind::Title).contains("Harbour Marine Services"));
    EXPECT_TRUE(doc.texts(report::BandKind::PageFooter).contains("Harbour Marine Services"));
    EXPECT_TRUE(doc.texts(report::BandKind::PageFooter).contains("Outboard and sterndrive specialists"));
}

TEST_F(PaymentSlip, ZeroRateAsNumberAndTextMembersTaxRows)
{
    layouts::TClientRANDTxtInvoice layout;
    setUp(layout);
    layout.bExclTaxTot = true;
    const report::Document doc = layout.build();
    const QStringList detail = doc.texts(report::BandKind::Detail);
    const int row = int(detail.indexOf("Checked steering cable and trim tab"));
    ASSERT_GE(row, 1);
    EXPECT_EQ(detail.mid(row + 1, 4), QStringList({"0.00", "", "0.00", "0.00"})) << "a zero unit rate prints 0.00";
    const std::optional<report::Item> excl = findText(doc, "Total excluding tax :");
    const std::optional<report::Item> total = findText(doc, "Total Amount Due : ");
    ASSERT_TRUE(excl && total);
    EXPECT_NEAR(total->rect.top() - excl->rect.top(), 14.6 - 0.5, 0.01);
    layouts::TClientRATxtInvoice withCode;
    setUp(withCode);
    withCode.bExclTaxTot = true;
    EXPECT_TRUE(withCode.build().texts(report::BandKind::GroupFooter).contains("Total excluding tax:"));
}

} // namespace
} // namespace layouts_tests
