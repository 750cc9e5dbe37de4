// The workshop control centre's period summary from real ledger rows, its date range, the
// customers with their job cards, and the buttons of the workstation edition.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "customers/CustItemsForm.h"
#include "debtors/ClientWriteOffsForm.h"
#include "invoicing/BillingForm.h"
#include "invoicing/ClientBillingForm.h"
#include "jobs/JobControlForm.h"
#include "jobs/JobSheetForm.h"
#include "jobs/QORJobsForm.h"
#include "jobs/TSDirectForm.h"
#include "jobs/YUXQuickEntryForm.h"
#include "labels/JobChangePrinterForm.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Clock.h"
#include "platform/system/Folders.h"
#include "platform/ui/DataGrid.h"
#include "shell/QORCoyOpsForm.h"
#include "shell/WorkshopSummary.h"
#include "ShellFixture.h"

namespace {

using namespace shell;
using shell_tests::ShellFixture;

// Writes rows straight into the ledger, debtor and customer tables, then checks the totals of the
// summary functions and the same totals as text on the centre form. From and To bound one range
// that the rows, the function calls and the date pickers share. The remaining tests open the
// centre for company 1 and look at its grids, its buttons and the values it hands to the forms it
// opens, which scripted answers record. iCoyCode is set before runShow, because the form loads
// that company's data there.
const QDate From(2026, 3, 1);
const QDate To(2026, 3, 31);

class WorkshopCentreTest : public ShellFixture {
protected:
    void SetUp() override
    {
        // Must come first: setCompany updates the company row that the base set-up puts in the new
        // folder.
        ShellFixture::SetUp();
        setCompany({{"BUSNAME", "Harbour Marine"}, {"COYDESC", "Outboards"}});
    }
    // Dates are bound as ISO text such as 2026-03-01, whose text order is also its date order, so
    // a range comparison works on it.
    static QString day(const QDate& d) { return d.toString(Qt::ISODate); }
    // Rows of company 1 inside the range, on its edges and just outside it, and of company 2.
    void addLedgerRows()
    {
        // Of the five passes only the first two, company 1 on 1 March and on 31 March, count. Each
        // total expected by the tests is therefore twice the amount inserted here. The rows of 1
        // April, 28 February and company 2 must add nothing.
        for (const auto& [coy, date] : QList<QPair<int, QDate>>{{1, From}, {1, To}, {1, To.addDays(1)},
                                                                 {1, From.addDays(-1)}, {2, From}}) {
            // The company is bound as a number in this list, but as text in t and for MATLEDG. A
            // row added here must use the form its table gets.
            const QVariantList c = {coy, day(date)};
            connection->exec("INSERT INTO TSLEDGER (COYCODE, ENTRYDATE, CLICODE, CHARAMT, COSTAMT) VALUES (?, ?, 'C1', 100, 60)", c);
            // An empty CLICODE makes this overhead time. Its cost of 7 goes to the overheads, and
            // the charge of 999 is large enough to stand out if it were ever added to the staff
            // charges.
            connection->exec("INSERT INTO TSLEDGER (COYCODE, ENTRYDATE, CLICODE, CHARAMT, COSTAMT) VALUES (?, ?, '', 999, 7)", c);
            connection->exec("INSERT INTO MATLEDG (COYCODE, MATDATE, MATCHARGE, MATCOST) VALUES (?, ?, 50, 30)",
                             {QString::number(coy), day(date)});
            connection->exec("INSERT INTO PLTLEDGER (COYCODE, ENTRYDATE, CHARAMT, COSTAMT) VALUES (?, ?, 20, 5)", c);
            const QVariantList t = {QString::number(coy), day(date)};
            // An invoice of 200.00 with 7.00 of debit notes, 80.00 received, 10.00 refunded,
            // 12.00 credited and 15.00 written off: it still owes 90.00.
            connection->exec("INSERT INTO DEBTORS (COYCODE, ENTRYDATE, AMOUNT, TOTDEBIT, AMTPAID, REFUND, TOTCREDIT, WROFF) "
                             "VALUES (?, ?, 200, 7, 80, 10, 12, 15)",
                             t);
            // This row and those below repeat the amounts of the DEBTORS row: 80 received, 15
            // written off, 12 credited and 3 + 4 = 7 debited. Change one of them and its
            // counterpart has to change too, or the invoice and its journal no longer agree.
            connection->exec("INSERT INTO TRANJOU (COYCODE, PAY_DATE, AMOUNT) VALUES (?, ?, 80)", t);
            connection->exec("INSERT INTO WRITEOFF (COYCODE, ENT_DATE, AMOUNT) VALUES (?, ?, 15)", t);
            connection->exec("INSERT INTO CBNOTES (COYCODE, CRDR_DATE, CRDR, CRDRAMOUNT) VALUES (?, ?, 'CR', 12)", t);
            connection->exec("INSERT INTO CBNOTES (COYCODE, CRDR_DATE, CRDR, CRDRAMOUNT) VALUES (?, ?, 'DR', 3)", t);
            connection->exec("INSERT INTO CBNOTES (COYCODE, CRDR_DATE, CRDR, CRDRAMOUNT) VALUES (?, ?, '', 4)", t);
        }
    }
};

TEST_F(WorkshopCentreTest, SummaryCountsTheCompanysRowsOnBothEndsOfTheRange)
{
    addLedgerRows();
    const LedgerSummary s = ledgerSummary(*connection, 1, From, To);
    // Two rows of 100. With both ends of the range left out this would be 0, and with one
    // neighbouring day let in it would be 300.
    EXPECT_EQ(s.staffCharges, sys::Money::whole(200));
    EXPECT_EQ(s.staffCost, sys::Money::whole(120));
    EXPECT_EQ(s.overheads, sys::Money::whole(14));  // overhead time never counts as staff charges
    EXPECT_EQ(s.materialsCharges, sys::Money::whole(100));
    EXPECT_EQ(s.materialsCost, sys::Money::whole(60));
    EXPECT_EQ(s.plantCharges, sys::Money::whole(40));
    EXPECT_EQ(s.plantCost, sys::Money::whole(10));
    // The outstanding figure below is worked out per invoice as 200 + 7 - 80 - 10 - 12 - 15 = 90,
    // and the two invoices inside the range make 180. Debit notes raise the balance; receipts,
    // refunds, credits and write-offs lower it.
    const CustomerTotals t = customerTotals(*connection, 1, From, To);
    EXPECT_EQ(t.invoiced, sys::Money::whole(400));
    EXPECT_EQ(t.paid, sys::Money::whole(160));
    // What the two invoices of the range owe by the debtors' balance rule, notes and write-offs
    // counted.
    EXPECT_EQ(t.outstanding, sys::Money::whole(180));
    EXPECT_EQ(t.writtenOff, sys::Money::whole(30));
    EXPECT_EQ(t.credits, sys::Money::whole(24));
    EXPECT_EQ(t.debits, sys::Money::whole(14));  // "DR" and an empty mark are both debits
}

TEST_F(WorkshopCentreTest, CentreShowsTheSummaryAndKeepsItsRangeOnAnEmptyChoice)
{
    addLedgerRows();
    TQORCoyOpsForm centre;
    centre.iCoyCode = 1;
    // Until runShow fills the summary, its values hold this fixed text with two leading zeros,
    // which is not a formatted amount of nothing.
    EXPECT_EQ(centre.summaryValue("Staff charges :")->text(), QStringLiteral("00.00"));
    centre.runShow();
    EXPECT_EQ(centre.windowTitle(), QStringLiteral("Quillfens Workshop Control Centre : Harbour Marine"));
    EXPECT_EQ(centre.BusNameEdit->text(), QStringLiteral("Harbour Marine"));
    // No start date has been kept from an earlier visit yet, so the range opens 365 days before
    // today.
    EXPECT_EQ(centre.StartDatePicker->date(), sys::today().addDays(-365));
    // This longer wording is the opening one; after a date has been picked the label starts with
    // "Summary between".
    EXPECT_TRUE(centre.RangeLabel->text().startsWith("Transactions summary between :  "));

    // The form reacts to each picker on its own, so the range is the wanted one only after the
    // second setDate.
    centre.StartDatePicker->setDate(From);
    centre.EndDatePicker->setDate(To);
    EXPECT_EQ(centre.RangeLabel->text(), QStringLiteral("Summary between :  1 March 2026 and 31 March 2026"));
    // The captions are the keys summaryValue looks up, so their spacing counts: "Staff @ cost  :"
    // has two spaces before the colon and "Credits : " ends in one.
    const QList<QPair<QString, QString>> expected = {
        {"Staff charges :", "200.00"}, {"Staff @ cost  :", "120.00"}, {"Overheads :", "14.00"},
        {"Materials charges :", "100.00"}, {"Materials @ cost :", "60.00"}, {"Plant charges :", "40.00"},
        {"Plant @ cost :", "10.00"}, {"Total invoiced :", "400.00"}, {"Paid :", "160.00"},
        {"Outstanding :", "180.00"}, {"Written off :", "30.00"}, {"Credits : ", "24.00"}, {"Debits :", "14.00"}};
    for (const auto& [caption, value] : expected)
        EXPECT_EQ(centre.summaryValue(caption)->text(), value) << caption.toStdString();

    // A start on or after the end changes nothing.
    centre.StartDatePicker->setDate(To.addDays(5));
    // The start was moved to 5 April, past the end of 31 March, yet the label and the totals still
    // describe the last range that held.
    EXPECT_EQ(centre.RangeLabel->text(), QStringLiteral("Summary between :  1 March 2026 and 31 March 2026"));
    EXPECT_EQ(centre.summaryValue("Staff charges :")->text(), QStringLiteral("200.00"));

    // A start before the end again, because the start date is what the next visit is expected to
    // find.
    centre.StartDatePicker->setDate(From);
    // An ASSERT, since the second visit can only find the date if this one closed properly.
    ASSERT_TRUE(centre.runClose());
    // The start date is kept for the next visit.
    TQORCoyOpsForm again;
    again.iCoyCode = 1;
    again.runShow();
    EXPECT_EQ(again.StartDatePicker->date(), From);
    EXPECT_TRUE(again.runClose());
}

TEST_F(WorkshopCentreTest, JobCardsFollowTheSelectedCustomer)
{
    // CLIENTCOY 'A1-1' is the same here, in the CLIWIP row and in the job card; that shared value
    // ties the three together.
    connection->exec("INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, FULLNAME) VALUES ('A1', '1', 'A1-1', 'Ann Able')");
    connection->exec("INSERT INTO CLIWIP (CLICODE, COYCODE, CLIENTCOY, ADDRESS1) VALUES ('A1', '1', 'A1-1', '1 Wharf Rd')");
    // A customer in the work-in-progress table only: no customer row, so no job cards.
    connection->exec("INSERT INTO CLIWIP (CLICODE, COYCODE, CLIENTCOY) VALUES ('B2', '1', 'B2-1')");
    // The code B2 is now in both tables, but 'B2-X' does not match the 'B2-1' of the CLIWIP row,
    // so the customer stays out of the grid.
    connection->exec("INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY) VALUES ('B2', '1', 'B2-X')");
    // CLICODE is not set on this job, so CLIENTCOY alone has to lead from the customer to it.
    connection->exec("INSERT INTO CLIJOBS (JOBNO, COYCODE, CLIENTCOY, DESC) VALUES ('J100', '1', 'A1-1', 'Service')");
    TQORCoyOpsForm centre;
    centre.iCoyCode = 1;
    centre.runShow();
    ASSERT_EQ(centre.CustomerGrid->rowCount(), 1);
    EXPECT_EQ(centre.CustomerGrid->value(0, "FULLNAME").toString(), QStringLiteral("Ann Able"));
    // No row was clicked: opening the centre already selects the only customer and fills the job
    // grid for it.
    EXPECT_EQ(centre.JobGrid->rowCount(), 1);
    EXPECT_EQ(centre.JobGrid->value(0, "JOBNO").toString(), QStringLiteral("J100"));
    EXPECT_TRUE(centre.runClose());
}

TEST_F(WorkshopCentreTest, WorkstationEditionHidesTheSettingsButtons)
{
    for (bool workstation : {false, true}) {
        TQORCoyOpsForm centre;
        centre.iCoyCode = 1;
        centre.bFrmWkshp = workstation;
        centre.runShow();
        // The buttons are read after both steps, in the order a window goes through them when it
        // opens.
        centre.runActivate();
        // isHidden tells whether the button itself was hidden; isVisible would also be false
        // merely because its window is not on the screen.
        for (const QString caption : {"Workshop settings", "Workshop control"})
            EXPECT_EQ(centre.button(caption)->isHidden(), workstation) << caption.toStdString();
        EXPECT_TRUE(centre.button("Customer maintenance")->isEnabled());
        EXPECT_TRUE(centre.button("Maintain jobs")->isEnabled());
        EXPECT_TRUE(centre.button("Maintain invoices")->isEnabled());
        EXPECT_TRUE(centre.runClose());
    }
}

TEST_F(WorkshopCentreTest, ButtonsOpenTheirFormsForTheCentresCompany)
{
    connection->exec("INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, FULLNAME) VALUES ('A1', '1', 'A1-1', 'Ann Able')");
    connection->exec("INSERT INTO CLIWIP (CLICODE, COYCODE, CLIENTCOY, ADDRESS1) VALUES ('A1', '1', 'A1-1', '1 Wharf Rd')");
    TQORCoyOpsForm centre;
    centre.iCoyCode = 1;
    centre.runShow();
    // The job sheet and the invoice form are given the customer of the current grid row, so the
    // test cannot go on without one.
    ASSERT_GE(centre.CustomerGrid->rowCount(), 1);
    QStringList opened;
    QString sheetCustomer;
    // Notes the form and the company it was given, as in "jobs:1", and answers 0, which is
    // QDialog::Rejected. It writes to the test's local variables by reference, so the answers
    // using it may run only while the test body does.
    auto record = [&](const char* name, int company) {
        opened << QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(company);
        return 0;
    };
    dialogs.onForm<jobs::TQORJobsForm>([&](jobs::TQORJobsForm& f) { return record("jobs", f.iCoyCode); });
    dialogs.onForm<jobs::TYUXQuickEntryForm>([&](jobs::TYUXQuickEntryForm& f) { return record("entry", f.iCoyCode); });
    dialogs.onForm<jobs::TTSDirectForm>([&](jobs::TTSDirectForm& f) { return record("timesheets", f.iCoyCode); });
    dialogs.onForm<jobs::TJobSheetForm>([&](jobs::TJobSheetForm& f) {
        sheetCustomer = f.sCliCode;
        return record("sheet", f.iCoyCode);
    });
    dialogs.onForm<jobs::TJobControlForm>([&](jobs::TJobControlForm& f) { return record("control", f.iCoyCode); });
    dialogs.onForm<customers::TCustItemsForm>([&](customers::TCustItemsForm& f) { return record("items", f.iCoyCode); });
    QString invoiceCustomer;
    dialogs.onForm<invoicing::TBillingForm>([&](invoicing::TBillingForm& f) {
        invoiceCustomer = f.sClientCode;
        return record("invoices", f.iCoyCode);
    });
    dialogs.onForm<invoicing::TClientBillingForm>([&](invoicing::TClientBillingForm& f) { return record("billing", f.iCoyCode); });
    // Pressed in the order of the list compared below, so a button that opens another form, or
    // none, shows up at its own place.
    for (const char* caption : {"Maintain jobs", "Ledgers - job card entry", "Staff timesheets", "Job sheet",
                                "Job Control", "Customer items management", "Maintain invoices", "Bill customers from ledgers"})
        centre.button(caption)->click();
    EXPECT_EQ(opened, (QStringList{"jobs:1", "entry:1", "timesheets:1", "sheet:1", "control:1", "items:1", "invoices:1",
                                   "billing:1"}));
    EXPECT_EQ(invoiceCustomer, "A1");
    EXPECT_EQ(sheetCustomer, centre.CustomerGrid->currentValue("CLICODE").toString());
    // Guards the comparison above, which would also hold if the grid and the form both gave an
    // empty code.
    EXPECT_FALSE(sheetCustomer.isEmpty());
    EXPECT_TRUE(centre.runClose());
}

TEST_F(WorkshopCentreTest, JobsLabelPrintsTheLabelOfTheJobShown)
{
    connection->exec("INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, FULLNAME) VALUES ('A1', '1', 'A1-1', 'Ann Able')");
    connection->exec("INSERT INTO CLIWIP (CLICODE, COYCODE, CLIENTCOY) VALUES ('A1', '1', 'A1-1')");
    // This job carries both CLICODE and CLIENTCOY, and its number is what the label form must
    // receive.
    connection->exec("INSERT INTO CLIJOBS (JOBNO, COYCODE, CLICODE, CLIENTCOY) VALUES ('J7', '1', 'A1', 'A1-1')");
    TQORCoyOpsForm centre;
    centre.iCoyCode = 1;
    centre.runShow();
    centre.runActivate();
    ASSERT_GE(centre.JobGrid->rowCount(), 1);
    QString jobNo;
    // Starts at 0, which is no company used here, so the check below fails if the label form never
    // opens.
    int company = 0;
    dialogs.onForm<labels::TJobChangePrinterForm>([&](labels::TJobChangePrinterForm& f) {
        jobNo = f.sJobNo;
        company = f.iCoyCode;
        // Answers as a user who cancels; the job number and the company handed over are all the
        // test needs.
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(centre.button("Jobs label")->isEnabled());
    centre.button("Jobs label")->click();
    EXPECT_EQ(jobNo, "J7");
    EXPECT_EQ(company, 1);
    EXPECT_TRUE(centre.runClose());
}

TEST_F(WorkshopCentreTest, JobWriteOffsOpensForTheCentresCompanyUnderItsName)
{
    TQORCoyOpsForm centre;
    centre.iCoyCode = 1;
    centre.runShow();
    centre.runActivate();
    int company = 0;
    QString caption;
    dialogs.onForm<debtors::TClientWriteOffsForm>([&](debtors::TClientWriteOffsForm& f) {
        company = f.iCoyCode;
        caption = f.windowTitle();
        return int(QDialog::Accepted);
    });
    // Asserted before the click, since a disabled button would ignore it and leave the company at
    // 0 and the caption empty.
    ASSERT_TRUE(centre.button("Job writeoffs")->isEnabled());
    centre.button("Job writeoffs")->click();
    EXPECT_EQ(company, 1);
    // The name is the one SetUp wrote to the company row, so the caption is made from the data and
    // not fixed in the form.
    EXPECT_EQ(caption, "Maintain Client write offs for :  Harbour Marine");
    EXPECT_TRUE(centre.runClose());
}

TEST_F(WorkshopCentreTest, DataFolderWithoutJobCostingClosesTheCentre)
{
    // Makes another data folder, this one without the jobcosting module, before the centre is
    // built, so runShow meets the tables missing.
    folders.makeDataFolder({.withoutModules = {"jobcosting"}}, "nojobs");
    TQORCoyOpsForm centre;
    centre.iCoyCode = 1;
    centre.runShow();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Unable to open all tables!"}));
    // The flag tells code what the message told the user: the centre has no tables to work with.
    EXPECT_FALSE(centre.bTablesOpen);
}

// At 1024 x 768 the business name and description are shown whole.
TEST_F(WorkshopCentreTest, BusinessNameAndDescriptionAreShownWhole)
{
    setCompany({{"BUSNAME", "Harbour Marine Engineering and Boat Repairs"},
                {"COYDESC", "Outboard and inboard motors, hulls, trailers and rigging since 1987"}});
    TQORCoyOpsForm centre;
    centre.iCoyCode = 1;
    centre.runShow();
    // Shown and then sized, so that the layout has given the boxes their real widths before they
    // are measured.
    centre.show();
    centre.resize(1024, 740);
    // contentsRect is the inside of the box without its frame, and horizontalAdvance the width of
    // the text in the box's own font. A text wider than the inside would be cut off.
    for (QLineEdit* box : {centre.BusNameEdit, centre.CoyDescEdit})
        EXPECT_GE(box->contentsRect().width(), box->fontMetrics().horizontalAdvance(box->text())) << box->text().toStdString();
}

} // namespace
