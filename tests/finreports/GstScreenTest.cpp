// The GST return screen as the bookkeeper uses it: the proposed period and boxes, figures typed
// by hand that survive a look at the audit list, finalising once with every box checked first,
// and the return printed from the screen and reprinted as it was saved.
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "finreports/GSTCalcForm.h"
#include "finreports/GSTRptForm.h"
#include "finreports/GstPrint.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "support/ReportFit.h"
#include "tests/finreports/GstFixture.h"
#include "tests/finreports/PreviewWindows.h"

namespace finreports_tests {
namespace {

class GstScreenTest : public GstTest {
protected:
    // The period on the screen (July and August 2027) has ended.
    sys::FixedClock clock{QDate(2027, 9, 15)};

    QString pdf(const report::Document& doc, const QString& name)
    {
        const QString path = folders.path(name + ".pdf");
        report::exportPdf(doc, path);
        return testing_support::pdfText(path);
    }
};

TEST_F(GstScreenTest, ProposesThePeriodAndKeepsTypedFiguresOverAnAuditList)
{
    savedReturn(QDate(2027, 5, 1), kEarlierEnd);
    finreports::TGSTCalcForm form;
    form.iCoyCode = 1;
    form.show();
    focus(&form);
    EXPECT_EQ(form.windowTitle(), "G.S.T. calculation for : Harbour Marine");
    EXPECT_EQ(form.DateTimePicker1->date(), kStart);
    EXPECT_EQ(form.DateTimePicker2->date(), kEnd);
    EXPECT_EQ(form.DateTimePicker3->date(), QDate(2027, 9, 28));
    EXPECT_EQ(form.Label7->text(), "Multiply Box 7 by three (3) and divide by twenty-three (23).");
    EXPECT_EQ(form.TotSalesEdit->text(), "165.00");

    // Box 9 and the manual adjustment typed, the period narrowed by hand.
    form.AdjustmentsEdit->setText("2.50");
    form.ManAdjEdit->setText("1");
    form.DateTimePicker1->setDate(QDate(2027, 8, 1));
    EXPECT_EQ(form.DateTimePicker2->date(), QDate(2027, 9, 30));  // the end follows, not the due date
    EXPECT_EQ(form.DateTimePicker3->date(), QDate(2027, 9, 28));
    form.DateTimePicker1->setDate(kStart);
    form.BitBtn1->click();
    EXPECT_EQ(form.TotPaymentEdit->text(), "-22.51");

    form.BitBtn5->click();
    report::PreviewWindow* audit = openPreview("G.S.T. audit report - payments basis");
    ASSERT_NE(audit, nullptr);
    EXPECT_TRUE(audit->document().texts().contains("Sales and Income "));
    // A second list while the first is open is refused.
    form.BitBtn5->click();
    EXPECT_TRUE(dialogs.saw("The report is already running.  Reselect it."));
    EXPECT_EQ(dialogs.beeps(), 2);
    // Leaving while it is open is refused too.
    EXPECT_FALSE(form.runClose());
    EXPECT_TRUE(dialogs.saw("The preview is still active.  Close it."));
    focus(audit);
    // A line entered elsewhere while the list was up: coming back recalculates, with the
    // user's figures.
    line("6100", kInPeriod, 115, 15);
    audit->close();
    focus(&form);
    EXPECT_EQ(form.AdjustmentsEdit->text(), "2.50");
    EXPECT_EQ(form.ManAdjEdit->text(), "1");
    EXPECT_EQ(form.DateTimePicker1->date(), kStart);
    EXPECT_EQ(form.TotExpEdit->text(), "345.05");
    EXPECT_EQ(form.TotPaymentEdit->text(), "-37.51");
    EXPECT_TRUE(form.runClose());
}

TEST_F(GstScreenTest, FinalisesOnceAndPrintsTheReturnAsSaved)
{
    savedReturn(QDate(2027, 5, 1), kEarlierEnd);
    setTerms("I", 2, 15);
    finreports::TGSTCalcForm form;
    form.iCoyCode = 1;
    form.runShow();

    // "No" changes nothing; a box that is not a number is found before anything is written.
    dialogs.answer(ui::Answer::No);
    form.BitBtn2->click();
    EXPECT_EQ(count("CBGST"), 1);
    form.SubTot1Edit->setText("x");
    dialogs.answer(ui::Answer::Yes);
    form.BitBtn2->click();
    EXPECT_TRUE(dialogs.saw("Box 7 is not a number."));
    EXPECT_EQ(count("CBGST"), 1);
    EXPECT_EQ(count("CBINVOICE", "GSTCALC = 1"), 1);

    form.BitBtn1->click();
    dialogs.clear();
    dialogs.answer(ui::Answer::Yes);
    form.BitBtn2->click();
    EXPECT_TRUE(dialogs.saw("This will prevent any further changes to transactions.  Continue?"));
    EXPECT_EQ(count("CBGST"), 2);
    EXPECT_TRUE(form.SavedLabel->text().contains("has been saved"));
    dialogs.answer(ui::Answer::Yes);
    form.BitBtn2->click();
    EXPECT_TRUE(dialogs.saw(finreports::GstPeriodSavedText));
    EXPECT_EQ(count("CBGST"), 2);

    form.BitBtn4->click();
    report::PreviewWindow* printed = openPreview(finreports::GstReturnPreviewCaption);
    ASSERT_NE(printed, nullptr);
    const QString page = pdf(printed->document(), "return");
    for (const char* expected : {"GST 101A", "August 2027", "Harbour Marine", "12 Wharf Road", "123-456-789",
                                 "TWO MONTHLY", "Invoice Basis", "1 07 2027", "31 08 2027", "28 September 2027",
                                 "28 Sep 2027", "$551.50", "$471.50", "$61.50", "$57.01", "Amount of payment",
                                 "Multiply the amount in Box 7 by three (3) and divide by twenty-three (23)."})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
    printed->close();
    QApplication::processEvents();
    EXPECT_TRUE(form.runClose());

    // Later the company changes its basis, period and rate: the reprint says what the return said.
    setTerms("P", 1, 12.5);
    finreports::TGSTRptForm reprint;
    reprint.iCoyCode = 1;
    reprint.runShow();
    EXPECT_EQ(reprint.windowTitle(), "G.S.T. Reprints for : Harbour Marine");
    ASSERT_EQ(reprint.DBGrid1->rowCount(), 2);
    reprint.selectReturn(1);
    reprint.PreviewBtnClick();
    report::PreviewWindow* again = openPreview(finreports::GstReprintPreviewCaption);
    ASSERT_NE(again, nullptr);
    const QString second = pdf(again->document(), "reprint");
    for (const char* expected : {"TWO MONTHLY", "Invoice Basis", "1 July 2027", "31 August 2027", "30 September 2027",
                                 "30 Sep 2027", "$551.50", "by three (3)"})
        EXPECT_TRUE(second.contains(QString::fromUtf8(expected))) << expected;
    reprint.PreviewBtnClick();
    EXPECT_TRUE(dialogs.saw("The reprint preview is already active.  Reselect it."));
    reprint.ExitBtnClick();
    EXPECT_TRUE(dialogs.saw("The reprint preview is still active.  Close it."));
    again->close();
    QApplication::processEvents();

    // An old return saved before the terms were kept prints the company's current ones.
    reprint.selectReturn(0);
    const QString old = reprint.build().texts().join('\n');
    EXPECT_TRUE(old.contains("ONE MONTH"));
    EXPECT_TRUE(old.contains("Divide the amount in Box 7 by 9.00"));
}

// Box 9 and the manual adjustment are the two figures typed: finalising takes them only once
// Boxes 10 to 15 were worked out with them, never a Box 9 saved beside a Box 10 without it.
TEST_F(GstScreenTest, AFigureTypedAfterTheLastRecalcIsNotFinalisedUntilWorkedOut)
{
    savedReturn(QDate(2027, 5, 1), kEarlierEnd);
    finreports::TGSTCalcForm form;
    form.iCoyCode = 1;
    form.runShow();
    const QString box10 = form.TotGSTCollEdit->text();  // 15.00 of sales GST
    ASSERT_EQ(box10, "15.00");
    for (ui::NumberBox* typed : {form.AdjustmentsEdit, form.ManAdjEdit}) {
        typed->setText("10.00");
        dialogs.clear();
        dialogs.answer(ui::Answer::Yes);
        form.BitBtn2->click();
        EXPECT_TRUE(dialogs.saw(finreports::GstFiguresChangedText)) << dialogs.texts().join('|').toStdString();
        EXPECT_EQ(count("CBGST"), 1);
        typed->setText("0.00");
    }
    form.AdjustmentsEdit->setText("10.00");
    form.BitBtn1->click();
    EXPECT_EQ(form.TotGSTCollEdit->text(), "25.00");
    dialogs.answer(ui::Answer::Yes);
    form.BitBtn2->click();
    EXPECT_EQ(count("CBGST", "SALEADJGST = 10 AND GSTCOLLECT = 25 AND GSTAMOUNT = ?",
                    {form.TotPaymentEdit->text().toDouble()}),
              1);
    EXPECT_TRUE(form.runClose());
}

TEST_F(GstScreenTest, FiguresOfOtherDatesAreNeverFinalised)
{
    savedReturn(QDate(2027, 5, 1), kEarlierEnd);
    finreports::TGSTCalcForm form;
    form.iCoyCode = 1;
    form.runShow();
    EXPECT_EQ(form.TotSalesEdit->text(), "165.00");
    // A new start: the boxes of the old dates go, and finalising asks for "Recalc" first.
    form.DateTimePicker1->setDate(QDate(2027, 8, 1));
    EXPECT_EQ(form.TotSalesEdit->text(), "");
    EXPECT_EQ(form.TotPaymentEdit->text(), "");
    dialogs.answer(ui::Answer::Yes);
    form.BitBtn2->click();
    EXPECT_TRUE(dialogs.saw(finreports::GstFiguresChangedText));
    EXPECT_EQ(count("CBGST"), 1);
    EXPECT_EQ(count("CBACTTR", "GSTCALC = 1"), 1);
    // Back to the proposed period, worked out and finalised.
    form.DateTimePicker1->setDate(kStart);
    form.BitBtn1->click();
    dialogs.clear();
    dialogs.answer(ui::Answer::Yes);
    form.BitBtn2->click();
    EXPECT_FALSE(dialogs.saw(finreports::GstFiguresChangedText));
    EXPECT_EQ(count("CBGST"), 2);
    EXPECT_TRUE(form.runClose());
}

TEST_F(GstScreenTest, APeriodNotYetEndedIsFinalisedOnlyWhenTheUserSaysSo)
{
    clock.set(QDateTime(QDate(2027, 8, 15), QTime(9, 0)));
    savedReturn(QDate(2027, 5, 1), kEarlierEnd);
    finreports::TGSTCalcForm form;
    form.iCoyCode = 1;
    form.runShow();
    dialogs.answer(ui::Answer::No);
    form.BitBtn2->click();
    ASSERT_FALSE(dialogs.texts().isEmpty());
    EXPECT_TRUE(dialogs.texts().first().contains("has not ended yet")) << dialogs.texts().first().toStdString();
    EXPECT_FALSE(dialogs.saw("This will prevent any further changes to transactions.  Continue?"));
    EXPECT_EQ(count("CBGST"), 1);
    EXPECT_TRUE(form.runClose());
}

TEST_F(GstScreenTest, APeriodNotFinalisedPrintsItsWorkingFiguresMarkedAsSuch)
{
    savedReturn(QDate(2027, 5, 1), kEarlierEnd);
    finreports::TGSTCalcForm form;
    form.iCoyCode = 1;
    form.runShow();
    form.BitBtn4->click();
    report::PreviewWindow* printed = openPreview(finreports::GstReturnPreviewCaption);
    ASSERT_NE(printed, nullptr);
    ASSERT_EQ(printed->document().pageCount(), 1);
    const QString page = pdf(printed->document(), "working");
    for (const QString& expected : {finreports::GstNotFinalisedText, QStringLiteral("$165.00"), QStringLiteral("$24.01")})
        EXPECT_TRUE(page.contains(expected)) << expected.toStdString();
    printed->close();
    QApplication::processEvents();
    EXPECT_TRUE(form.runClose());
}

TEST_F(GstScreenTest, TheScreenFits1024By768AndThePageKeepsItsTexts)
{
    savedReturn(QDate(2027, 5, 1), kEarlierEnd);
    connection->exec("UPDATE CBCNTRL SET BUSNAME = ?, ADDRESS1 = ? WHERE COYCODE = 1", {"Harbour Marine Engineering and Boatbuilders", "1234 Wharf Road East Side"});
    finreports::TGSTCalcForm form;
    form.iCoyCode = 1;
    form.runShow();
    EXPECT_LE(form.minimumSizeHint().width(), 1024);
    EXPECT_LE(form.minimumSizeHint().height(), 740);
    const QString shots = qEnvironmentVariable("GST_SCREENSHOTS");
    if (!shots.isEmpty())
        form.grab().save(shots + "/gst-screen.png");

    finreports::SavedGstReturn r;
    r.period = {kStart, kEnd};
    r.boxes.box5 = sys::Money::whole(-1234567);
    r.boxes.box15 = sys::Money::whole(9876543);
    r.terms = {"H", 6, 12.5};
    const report::Document page =
        finreports::gstReturnPages(finreports::gstCompany(*connection, 1), {r}, {false, QDate(2027, 9, 28)});
    ASSERT_EQ(page.pageCount(), 1);
    EXPECT_EQ(testing_support::textsWiderThanTheirBox(page, {report::BandKind::Detail}).join("|").toStdString(), "");
    if (!shots.isEmpty())
        report::exportPdf(page, shots + "/gst101a.pdf");
    form.runClose();
}

} // namespace
} // namespace finreports_tests
