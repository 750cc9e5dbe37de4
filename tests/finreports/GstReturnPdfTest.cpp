// The printed GST return as a PDF file: the words of the form are there as written, so that a
// search of the file finds them.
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

} // namespace
} // namespace finreports_tests
