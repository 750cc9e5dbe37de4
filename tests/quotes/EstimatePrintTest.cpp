// The estimate print: chosen in the print dialog, rendered to PDF and read back with pdftotext:
// letterhead, customer block, wording, sections with subtotals, GST and total.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "platform/ui/DataGrid.h"
#include "quotes/EstimateLayout.h"
#include "quotes/QuoteDiaForm.h"
#include "tests/platform/report/ReportFixture.h"
#include "tests/quotes/EstimatesFixture.h"

namespace quotes_tests {
namespace {

// Each test starts with one estimate for customer SMITH, holding a labour line and a material line
// charged at 100 each, and with the print dialog already shown on it. A test then sets the
// dialog's controls or changes database rows, and checks either the dialog and its layout directly
// or the text that printed() gets back from a real PDF. SetUp has to store the lines before it
// shows the dialog, because the job card totals are expected to be there from the start.
class EstimatePrint : public EstimatesTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first: the connection used on the next line comes from it.
        EstimatesTest::SetUp();
        // The returned key ties both lines to this estimate, so it has to exist before the owner
        // is built.
        quoteNo = quotes::addEstimate(*connection, job("SMITH", "SMITH-3"), "Repower the workboat", today());
        const quotes::LineOwner owner{1, quoteNo, "SMITH-3", "SMITH"};
        quotes::saveLabourLine(*connection, owner, labourLine("BOB", "REP", "Fit new outboard", "NT", 4, 50, 100));
        // Material charges are held without GST, as the materials editor prices them.
        quotes::saveMaterialLine(*connection, owner, materialLine("OIL", "R", 1, 115, 0, 100, 50));
        dialog = std::make_unique<quotes::TQuoteDiaForm>();
        // Company and customer are set before runShow(), which opens the dialog on that customer's
        // job cards.
        dialog->iCoyCode = 1;
        dialog->sCliCode = "SMITH";
        dialog->runShow();
    }

    // The PDF text of the print the dialog makes now.
    QString printed()
    {
        // The counter gives each print in a test its own file, estimate1.pdf and then
        // estimate2.pdf, so a second print can't be confused with the first.
        const QString pdf = temp.path(QStringLiteral("estimate%1.pdf").arg(++prints));
        // A new layout is made for every print, so it follows the controls and rows as they are at
        // this moment.
        dialog->makeLayout()->exportPdf(pdf);
        return report_test::pdfText(pdf, true);
    }

    // The stored key, which differs from the number shown to the user, SMITH-3/1.
    QString quoteNo;
    std::unique_ptr<quotes::TQuoteDiaForm> dialog;
    int prints = 0;
};

TEST_F(EstimatePrint, TheDialogStartsOnTheCustomersFirstJobCardAndItsFirstEstimate)
{
    EXPECT_EQ(dialog->windowTitle(), "Print/preview quotes/estimates for :  Harbour Marine Services");
    EXPECT_EQ(dialog->CustNameLabel->text(), "John Smith");
    // The estimate by its own number, and the job card listed with that estimate's total.
    EXPECT_EQ(dialog->QuoteNoEdit->text(), "SMITH-3/1");
    EXPECT_EQ(dialog->QuoteLabel->text(), "Repower the workboat");
    // 100 labour plus 100 material, before GST. The second job card has no estimate and shows
    // zero.
    EXPECT_DOUBLE_EQ(dialog->JobGrid->value(0, "ESTTOTAL").toDouble(), 200.00);
    EXPECT_DOUBLE_EQ(dialog->JobGrid->value(1, "ESTTOTAL").toDouble(), 0.00);
    dialog->QuoteNoEdit->setText(quoteNo);  // the stored number still finds it
    EXPECT_EQ(dialog->QuoteLabel->text(), "Repower the workboat");
    EXPECT_EQ(dialog->makeLayout()->sQuoteNo, quoteNo);
    EXPECT_TRUE(dialog->SummaryCheck->isChecked());
    EXPECT_TRUE(dialog->EstimateRadio->isChecked());
    // Thirty days after the fixture's today: 29 February 2024 plus 30 days is 30 March.
    EXPECT_EQ(dialog->ValidDatePicker->date(), QDate(2024, 3, 30));
    // The job card has an estimate but not this one, so the label says the number wasn't found. On
    // a card without estimates, as below, it says that instead.
    dialog->QuoteNoEdit->setText("SMITH-3-1-0/9");
    EXPECT_EQ(dialog->QuoteLabel->text(), quotes::kQuoteNotFound);
    // Moving to another job card clears the number, so an estimate of the previous card can't stay
    // selected.
    dialog->JobGrid->setCurrentRow(1);
    EXPECT_TRUE(dialog->QuoteNoEdit->text().isEmpty());
    dialog->QuoteNoEdit->setText("X");
    EXPECT_EQ(dialog->QuoteLabel->text(), quotes::kNoQuotesForJob);
}

TEST_F(EstimatePrint, AmountsExcludingGstAddItOnceToEveryKindOfLine)
{
    // Summary starts ticked and would leave out the line rows checked below.
    dialog->SummaryCheck->setChecked(false);
    dialog->QuantitiesCheck->setChecked(true);
    dialog->NotesMemo->setPlainText("Price holds while stock lasts.");
    const QString text = printed();
    for (const QString& expected :
         {QStringLiteral("Harbour Marine Services"), QStringLiteral("Outboard specialists"), QStringLiteral("12 Wharf Road"),
          QStringLiteral("John Smith"), QStringLiteral("PO Box 9"),
          QStringLiteral("Estimate : SMITH-3/1"), QStringLiteral("Repower the workboat"),
          QStringLiteral("Printed on : 29 February 2024"), QStringLiteral("Estimate is valid until : 30 March 2024"),
          QStringLiteral("Fit new outboard"), QStringLiteral("Outboard oil 4L"), QStringLiteral("Plant items"),
          QStringLiteral("Price holds while stock lasts.")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // Runs of blanks and line breaks become single blanks, so one string can check neighbouring
    // cells and their order without depending on column widths.
    const QString flat = text.simplified();
    EXPECT_TRUE(flat.contains("Dunedin Phone 03 472 1000")) << flat.toStdString();
    EXPECT_TRUE(flat.contains("Labour Quantity Amount BOB Fit new outboard 4.00 100.00 Subtotal 100.00")) << flat.toStdString();
    EXPECT_TRUE(flat.contains("OIL Outboard oil 4L 1.00 100.00 Subtotal 100.00")) << flat.toStdString();
    // 15% of the two 100.00 lines is 15 + 15 = 30, added once to 200 for the total of 230.
    EXPECT_TRUE(flat.contains("Plus G.S.T. of 30.00")) << flat.toStdString();
    EXPECT_TRUE(flat.contains("Total Estimate 230.00")) << flat.toStdString();
}

TEST_F(EstimatePrint, ACustomerWithAStreetAddressOnlyGetsItOnTheEstimate)
{
    // The dialog is already open when the row changes, so the print has to pick up the new
    // address. With the postal lines blank the street lines take their place, and the post code
    // follows the last of them.
    connection->exec("UPDATE CLIWIP SET POSTADDR1 = '', POSTADDR2 = '', POSTADDR3 = '', ADDRESS1 = '7 Ridge Road', "
                     "ADDRESS2 = 'Ravensbourne', ADDRESS3 = 'Dunedin', POSTZONE = '2012' WHERE CLIENTCOY = 'SMITH-1'");
    const QString flat = printed().simplified();
    for (const char* expected : {"John Smith", "7 Ridge Road", "Ravensbourne", "Dunedin 2012"})
        EXPECT_TRUE(flat.contains(QLatin1String(expected))) << expected << "\n" << flat.toStdString();
}

TEST_F(EstimatePrint, AmountsIncludingGstShowEachLineWithItsGst)
{
    // A company whose amounts include GST keeps its charges with their GST, as its invoices do:
    // the print shows them as they are and the GST inside them.
    connection->exec("UPDATE CBCNTRL SET GSTEXCL = 0");
    // 115 holds 100 plus 15 GST. Two such lines total 230 with 30 inside; adding GST again would
    // give more than 230.
    connection->exec("UPDATE TSQUOTE SET CHARAMT = 115");
    connection->exec("UPDATE MATQUOTE SET MATCHAR = 115");
    dialog->SummaryCheck->setChecked(false);
    dialog->QuoteRadio->setChecked(true);
    const QString flat = printed().simplified();
    EXPECT_TRUE(flat.contains("BOB Fit new outboard 115.00 Subtotal 115.00")) << flat.toStdString();
    EXPECT_TRUE(flat.contains("OIL Outboard oil 4L 115.00 Subtotal 115.00")) << flat.toStdString();
    EXPECT_TRUE(flat.contains("Total includes G.S.T. of 30.00")) << flat.toStdString();
    EXPECT_TRUE(flat.contains("Total Quote 230.00")) << flat.toStdString();
    EXPECT_TRUE(flat.contains("Quote : SMITH-3/1")) << flat.toStdString();
    EXPECT_FALSE(flat.contains(quoteNo)) << "the stored key is not the estimate's number";
    EXPECT_TRUE(flat.contains("Quote is valid until: ")) << flat.toStdString();
    // The wording must change everywhere, title, validity line and total alike, so the other word
    // may not appear at all.
    EXPECT_FALSE(flat.contains("Estimate")) << flat.toStdString();
}

TEST_F(EstimatePrint, SummaryLetterheadAndGstOff)
{
    // The GST line still prints, at 0.00, and the total stays at the 200 of the two lines.
    connection->exec("UPDATE CBCNTRL SET GSTENABLED = 0");
    dialog->LetterheadCheck->setChecked(true);
    const QString flat = printed().simplified();
    // "Summary" (ticked from the start) leaves the line rows out but keeps the sections.
    EXPECT_FALSE(flat.contains("Fit new outboard")) << flat.toStdString();
    EXPECT_TRUE(flat.contains("Labour Amount Subtotal 100.00")) << flat.toStdString();
    EXPECT_TRUE(flat.contains("Materials Amount Subtotal 100.00")) << flat.toStdString();
    EXPECT_TRUE(flat.contains("Plus G.S.T. of 0.00 Total Estimate 200.00")) << flat.toStdString();
    // Ticking the letterhead box leaves out the company's name and phone but keeps the customer's
    // block.
    EXPECT_FALSE(flat.contains("Harbour Marine Services")) << flat.toStdString();
    EXPECT_FALSE(flat.contains("Phone")) << flat.toStdString();
    EXPECT_TRUE(flat.contains("John Smith")) << flat.toStdString();

    // An estimate number that is not there prints empty sections with zero totals.
    dialog->QuoteNoEdit->setText("SMITH-3-1-0/7");
    const QString missing = printed().simplified();
    EXPECT_TRUE(missing.contains("Labour Amount Subtotal 0.00")) << missing.toStdString();
    EXPECT_TRUE(missing.contains("Total Estimate 0.00")) << missing.toStdString();
}

// The dialog is activated again each time a preview closes: "Summary" stays as the user left it,
// so that the next Print prints the lines.
TEST_F(EstimatePrint, TheChoicesStayWhenAPreviewCloses)
{
    dialog->SummaryCheck->setChecked(false);
    dialog->QuantitiesCheck->setChecked(true);
    // Called directly, in place of the activation that follows a closed preview.
    dialog->FormActivate();
    EXPECT_FALSE(dialog->SummaryCheck->isChecked());
    EXPECT_TRUE(dialog->QuantitiesCheck->isChecked());
    EXPECT_TRUE(printed().simplified().contains("Fit new outboard"));
}

TEST_F(EstimatePrint, ThePreviewIsTitledAsTheDocumentIsWorded)
{
    EXPECT_EQ(dialog->makeLayout()->caption, "Estimate");
    dialog->QuoteRadio->setChecked(true);
    EXPECT_EQ(dialog->makeLayout()->caption, "Quote");
    dialog->EstimateRadio->setChecked(true);
    EXPECT_EQ(dialog->makeLayout()->caption, "Estimate");
}

TEST_F(EstimatePrint, ASecondPreviewIsRefusedWhileOneIsOpen)
{
    QWidget open;
    // A bare widget with the preview's title is enough to count as an open preview. It is local,
    // so it is gone before another test runs.
    open.setWindowTitle(quotes::kEstimatePreviewCaption);
    open.show();
    dialog->PreviewBtnClick();
    dialog->ExitBtnClick();
    // Preview and Exit are both refused with the same message, and the two refusals make four
    // beeps together.
    EXPECT_EQ(dialogs.texts(), QStringList(2, "The preview is already active.  Reselect it."));
    EXPECT_EQ(dialogs.beeps(), 4);
}

} // namespace
} // namespace quotes_tests
