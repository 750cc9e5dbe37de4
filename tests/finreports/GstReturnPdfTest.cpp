// The printed GST return as a PDF file: the words of the form are there as written, so that a
// search of the file finds them.
#include <QRegularExpression>

#include "finreports/GstPrint.h"
#include "platform/report/Output.h"
#include "support/ReportFit.h"
#include "tests/finreports/GstFixture.h"

namespace finreports_tests {
namespace {

class GstReturnPdf : public GstTest {};

TEST_F(GstReturnPdf, TheFormsWordsAreSearchable)
{
    finreports::SavedGstReturn r;
    r.period = {kStart, kEnd};
    r.boxes.box15 = sys::Money::whole(150);
    r.terms = {"P", 2, 15};
    const report::Document page =
        finreports::gstReturnPages(finreports::gstCompany(*connection, 1), {r}, {false, QDate(2027, 9, 28)});
    const QString pdf = folders.path("gst101a.pdf");
    report::exportPdf(page, pdf);
    const QString text = testing_support::pdfText(pdf);
    for (const char* words : {"Print the difference between Box 10 and Box 14 here", "Office use only"})
        EXPECT_TRUE(text.simplified().contains(QString::fromLatin1(words))) << words << "\n" << text.toStdString();
    for (char16_t ligature = 0xFB00; ligature <= 0xFB06; ++ligature)
        EXPECT_FALSE(text.contains(QChar(ligature))) << text.toStdString();
}

// Box 15 prints the difference without a sign; the ticked box says whether it is GST to pay or
// a refund, and only GST to pay goes on the payment slip.
TEST_F(GstReturnPdf, ARefundPrintsItsSizeTickedAsARefundAndNothingToPay)
{
    const struct {
        const char* box15;
        bool refund;
        int amountsPrinted;  // "$196.00" in Box 15, and on the slip when it is to pay
    } cases[] = {{"-196.00", true, 1}, {"196.00", false, 2}, {"0.00", true, 0}};
    for (const auto& c : cases) {
        finreports::SavedGstReturn r;
        r.period = {kStart, kEnd};
        r.boxes.box15 = *sys::parseMoney(QString::fromLatin1(c.box15));
        r.refund = c.refund;
        r.terms = {"I", 2, 15};
        const report::Document page =
            finreports::gstReturnPages(finreports::gstCompany(*connection, 1), {r}, {false, QDate(2027, 9, 28)});
        const QStringList texts = page.texts();
        EXPECT_EQ(texts.count("$196.00"), c.amountsPrinted) << c.box15;
        EXPECT_TRUE(texts.filter("$-").isEmpty()) << c.box15;
        // Boxes 5 to 15, and the slip's amount only when there is GST to pay.
        EXPECT_EQ(texts.filter(QRegularExpression("^\\$")).size(), c.refund ? 11 : 12) << c.box15;
        // One tick, in the box of its kind: "Refund" first, then "GST to pay".
        double refundX = -1, payX = -1, tickX = -1;
        int ticks = 0;
        for (const report::Page& p : page.pages)
            for (const report::Item& item : p.items) {
                if (item.text == "Refund")
                    refundX = item.rect.x();
                else if (item.text == "GST to pay")
                    payX = item.rect.x();
                else if (item.text == "X") {
                    tickX = item.rect.x();
                    ++ticks;
                }
            }
        EXPECT_EQ(ticks, 1) << c.box15;
        EXPECT_EQ(tickX < refundX, c.refund) << c.box15;
        EXPECT_EQ(tickX > refundX && tickX < payX, !c.refund) << c.box15;
    }
}

} // namespace
} // namespace finreports_tests
