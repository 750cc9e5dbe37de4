// The job sheet: the dialog's choice of customer and card, and the printed sheet read back
// from its PDF.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include "customers/ClientListForm.h"
#include "jobs/JobSheetForm.h"
#include "jobs/JobSheetReport.h"
#include "platform/report/Output.h"
#include "platform/ui/Controls.h"
#include "support/ReportFit.h"
#include "tests/jobs/JobCardFixture.h"
#include "support/DataFixture.h"

namespace jobs_tests {
namespace {

// Checks the job sheet at three levels: the document built from a request, the text read back from
// its PDF, and the request that the dialog puts together. SetUp fills in the fixture's card
// SMITH-3 and adds the service lines and closing note that the sheet draws from other tables.
// printed() takes a request through building, export and reading back. The last test drives the
// dialog's customer choice and looks at request(), without printing from it.
class JobSheet : public JobCardTest {
protected:
    void SetUp() override
    {
        JobCardTest::SetUp();
        // BOB prints as a full name and NOONE as an empty box to fill in by hand. PRIORITY 2
        // prints as "High", and REASON is the code that picks the QJMENU lines below.
        connection->exec("UPDATE CLIJOBS SET EMPCODE = 'BOB', CHECKBY = 'NOONE', REASON = 'SERVICE', PRIORITY = 2, "
                         "LOCATION1 = '3 Quay Street', REGIOID = 'ABC123', JOBNOTES = 'Keys in the office', "
                         "ENDDATE = '2026-12-20', CLIJOBNO = '2000000000015' WHERE JOBNO = 'SMITH-3'");
        // The sheet prints DESCR as the mobile number.
        connection->exec("UPDATE CLIWIP SET PHONENUM = '03 477 1234', DESCR = '021 555 666' WHERE CLICODE = 'SMITH'");
        addRow("QJMENU", {{"COYCODE", "1"}, {"SERVCODE", "SERVICE"}, {"MENDESC", "Change the gear oil"}});
        addRow("QJMENU", {{"COYCODE", "1"}, {"SERVCODE", "SERVICE"}, {"MENDESC", "Replace the impeller"}});
        addRow("INVNOTES", {{"COYCODE", 1}, {"DEPTCODE", "JOB"}, {"LINENO", 1}, {"NOTE", "All work guaranteed"}});
    }

    QString printed(const jobs::JobSheetRequest& request)
    {
        // Each call writes to the same path, so the text is read out before another sheet can
        // replace it.
        const QString pdf = folders.path("sheet.pdf");
        report::exportPdf(jobs::buildJobSheet(*connection, request), pdf);
        return testing_support::pdfText(pdf, true);
    }
};

TEST_F(JobSheet, PrintsTheCustomersCardWithItsServiceAndBarCode)
{
    const report::Document doc = jobs::buildJobSheet(*connection, {1, "SMITH", "SMITH-3", true});
    EXPECT_TRUE(doc.warnings.isEmpty()) << qPrintable(doc.warnings.join("|"));
    EXPECT_EQ(doc.pages.size(), 1);
    // Joining with line ends lets "Checked by : \n" below prove that nothing follows that label in
    // its own text.
    const QString text = doc.texts().join("\n");
    for (const char* expected : {"Job sheet for Harbour Marine", "Open job", "Code/Name : SMITH", "John Smith",
                                 "3 Quay Street", "Registration: ABC123", "Priority : High", "Planned finish : 20/12/2026",
                                 "Phone : 03 477 1234", "Mobile : 021 555 666", "Job card : SMITH-3",
                                 "Standard service : SERVICE", "Work by : Bob K Lee", "Tested by : [________]",
                                 "Additional information : Keys in the office", "Outboard service",
                                 "Change the gear oil", "Replace the impeller", "[ _______ ]", "All work guaranteed",
                                 "Checked by : \n"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;
    const QString pdf = printed({1, "SMITH", "SMITH-3", true});
    for (const char* expected : {"Job sheet for Harbour Marine", "Replace the impeller"})
        EXPECT_TRUE(pdf.contains(QString::fromLatin1(expected))) << expected;
    // The bar code's digits print below its bars in their three groups.
    EXPECT_TRUE(pdf.contains(QRegularExpression("2\\s*000000\\s*000015"))) << qPrintable(pdf);
}

TEST_F(JobSheet, ALongBusinessNameStaysClearOfTheJobsState)
{
    connection->exec("UPDATE CBCNTRL SET BUSNAME = 'Harbour Marine Engineering and Boat Repairs' WHERE COYCODE = 1");
    const report::Document sheet = jobs::buildJobSheet(*connection, {1, "SMITH", "SMITH-3", false});
    // Confirms that the state is on the sheet at all; without it the width check could pass with
    // the text missing.
    EXPECT_TRUE(sheet.texts().contains("Open job"));
    EXPECT_EQ(testing_support::textsWiderThanTheirBox(sheet, {report::BandKind::Title, report::BandKind::Detail}),
              QStringList());
}

TEST_F(JobSheet, BlankSheetAndTheDialogsChoice)
{
    // With no customer or card the sheet keeps the company heading and the boxes to fill in, but
    // has no job state and no closing note.
    const QString blank = printed({1, {}, {}, false});
    EXPECT_TRUE(blank.contains("Job sheet for Harbour Marine"));
    EXPECT_TRUE(blank.contains("Work by : [________]"));
    EXPECT_FALSE(blank.contains("Open job"));
    EXPECT_FALSE(blank.contains("All work guaranteed"));

    jobs::TJobSheetForm form;
    form.iCoyCode = 1;
    // Set before the dialog is shown, so that it opens on this customer instead of on a blank
    // sheet.
    form.sCliCode = "SMITH";
    form.runShow();
    EXPECT_TRUE(form.CustomerRadio->isChecked());
    EXPECT_TRUE(form.bHasProj);
    form.NotesCheck->setChecked(true);
    auto r = form.request();
    EXPECT_EQ(r.cliCode, "SMITH");
    // The test named only the customer; the dialog chose the card itself.
    EXPECT_EQ(r.jobNo, "SMITH-3");
    EXPECT_TRUE(r.includeNotes);
    form.DBNavigator1Click(1);
    EXPECT_EQ(form.CliCodeEdit->text(), "SMITH");  // the last customer: stays
    form.DBNavigator1Click(-2);
    // A closed customer can still be reached, and the label then tells its state after the name.
    EXPECT_EQ(form.CliNameLabel->text(), "Closed Account Ltd is closed.");
    // Changing the text is enough to look the customer up; no button or key is needed.
    form.CliCodeEdit->setText("NOBODY");
    EXPECT_EQ(form.CliNameLabel->text(), "Could not find that customer.");
    // A customer picked from the customer list stays when the dialog is activated again.
    dialogs.onForm<customers::TClientListForm>([](customers::TClientListForm& list) {
        EXPECT_EQ(list.iCoyCode, 1);
        EXPECT_TRUE(list.SelectButton->isEnabled());
        // The list hands its choice back through bSelected and CodeHolder, together with the
        // Accepted result.
        list.bSelected = true;
        list.CodeHolder = "SHUT";
        return int(QDialog::Accepted);
    });
    form.SpeedButton1Click();
    EXPECT_EQ(form.CliCodeEdit->text(), "SHUT");
    EXPECT_EQ(form.request().cliCode, "SHUT");
    form.BlankRadio->setChecked(true);
    // The customer box was last set to SHUT, yet a blank sheet's request must carry neither
    // customer nor card.
    r = form.request();
    EXPECT_TRUE(r.cliCode.isEmpty());
    EXPECT_TRUE(r.jobNo.isEmpty());
}

} // namespace
} // namespace jobs_tests
