// The job-costing reports' data: company 1 "Harbour Marine" with customers SMI01 (open) and ZZ9
// (closed) and LEE (no job card); job cards SMI01-3 (Bob's, work type SVC, the busy one),
// SMI01-4 (Bob's, one labour row), SMI01-5 (Bob's, disabled, nothing on it) and ZZ9-1 (Ann's,
// work type REP). SMI01-3's rows fall inside, on and outside the period ends of the tests
// (From 1 March 2027, To 29 February 2028, a leap day); company 2 has rows under the same job
// numbers and links that company 1's reports never count.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>

#include "jobreports/JobLayout.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "support/DataFixture.h"

namespace jobreports_tests {

// The periods of the reports' tests: up to the leap day, and the year ending on it.
inline const jobreports::ReportPeriod kToDate{{}, QDate(2028, 2, 29)};
// Both ends are set here, while kToDate leaves its start a null date. From 1 March 2027 to 29
// February 2028 is 366 days counting both ends, so a row can sit exactly on either limit.
inline const jobreports::ReportPeriod kYear{QDate(2027, 3, 1), QDate(2028, 2, 29)};
inline const QString kAlreadyActive = QStringLiteral("The preview is already active.  Reselect it.");

// SetUp writes the rows through the small helpers below, a test then opens a dialog or prints a
// document, and TearDown closes what is still open before the base class cleans up. The rows are
// shared by the tests built on this class, so a changed date or amount here can alter what they
// find.
class JobReportsTest : public testing_support::DataFixture {
protected:
    // The link of SMI01-3 as job() builds it: job number, then company 1, then 0. Company 2's rows
    // below carry SMI01-3-2-0, so the link tells the companies apart where the job number cannot.
    static constexpr const char* kLink = "SMI01-3-1-0";

    void SetUp() override
    {
        DataFixture::SetUp();
        // The company row is added when there is none yet. The UPDATE after it needs a row to act
        // on; without one it would change nothing and the name and GST settings would be missing.
        if (count("CBCNTRL", "COYCODE = 1") == 0)
            insert("CBCNTRL", {{"COYCODE", 1}});
        connection->exec("UPDATE CBCNTRL SET BUSNAME = 'Harbour Marine', GSTENABLED = 1, GSTPERCENT = 15, "
                         "NOMINUTES = 15 WHERE COYCODE = 1");
        insert("CBCNTRL", {{"COYCODE", 2}, {"BUSNAME", "Other Marine"}});
        customer("SMI01", "John Smith", 1);
        customer("ZZ9", "Zed Zane", 0);
        customer("LEE", "Lee Long", 1);
        job("SMI01", "SMI01-3", "Outboard service", "BOB", "SVC", 1, 500.00, 12.50);
        job("SMI01", "SMI01-4", "Trailer lights", "BOB", "SVC", 1);
        job("SMI01", "SMI01-5", "Hull survey", "BOB", "SVC", 0);
        job("ZZ9", "ZZ9-1", "Rebuild", "ANN", "REP", 1);
        staff("BOB", "Bob Brown");
        staff("ANN", "Ann Able");
        insert("JOBCODE", {{"COYCODE", 1}, {"JOBCODE", "SRV"}, {"JOBDESC", "Servicing"}});
        insert("JOBCODE", {{"COYCODE", 1}, {"JOBCODE", "REP"}, {"JOBDESC", "Repairs"}});
        insert("JOBTYPE", {{"COYCODE", 1}, {"TYPECODE", "SVC"}, {"TYPEDESC", "Service"}});
        insert("JOBTYPE", {{"COYCODE", 1}, {"TYPECODE", "REP"}, {"TYPEDESC", "Repair"}});
        insert("YUXPLANT", {{"COYCODE", 1}, {"PLTCODE", "CRANE"}, {"PLTDESC", "Mobile crane"}});
        insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "ANODE"}, {"MATDESC", "Zinc anode"}});
        insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "OIL"}, {"MATDESC", "Outboard oil"}});

        // SMI01-3's labour: on the To date, on the From date, before the From date, after the
        // To date, and one of a staff member missing from the staff table.
        labour("SMI01", "SMI01-3", "BOB", "SRV", QDate(2028, 2, 29), 2, 60.00, 90.00, 0);
        // Up to 29 February 2028 the rows here give SMI01-3 5.5 units, cost 157.00 and charge
        // 235.50. Starting from 1 March 2027 drops the 2026 row and leaves 4.5 units, 127.00 and
        // 190.50. This row lies on the From date, so a limit that left out its own day would lose
        // it.
        labour("SMI01", "SMI01-3", "BOB", "REP", QDate(2027, 3, 1), 1.5, 45.00, 67.50, 1);
        labour("SMI01", "SMI01-3", "ANN", "SRV", QDate(2026, 12, 31), 1, 30.00, 45.00, 0);
        labour("SMI01", "SMI01-3", "BOB", "SRV", QDate(2028, 3, 1), 1, 30.00, 45.00, 0);
        labour("SMI01", "SMI01-3", "GONE", "SRV", QDate(2028, 1, 10), 1, 22.00, 33.00, 0);
        labour("SMI01", "SMI01-4", "BOB", "SRV", QDate(2028, 2, 1), 1, 12.00, 20.00, 0);
        labour("ZZ9", "ZZ9-1", "ANN", "REP", QDate(2028, 1, 5), 2, 50.00, 80.00, 0);
        // Two of the three rows fall in the year: cost 10.00 + 8.00 = 18.00 and charge 24.15 +
        // 12.00 = 36.15. The last argument marks the OIL row as billed.
        materials("SMI01-3", "ANODE", QDate(2028, 2, 10), 2, 10.00, 24.15, 0);
        materials("SMI01-3", "OIL", QDate(2027, 6, 30), 1, 8.00, 12.00, 1);
        materials("SMI01-3", "ANODE", QDate(2028, 3, 2), 1, 6.00, 12.00, 0);
        plant("SMI01-3", QDate(2028, 2, 1), 3, 150.00, 225.00, 0, "Lift outboard");
        plant("SMI01-3", QDate(2028, 3, 5), 1, 50.00, 75.00, 0, "Launch");
        // The second write-off is older than the year: up to the To date the two come to 34.50,
        // within kYear to 11.50.
        writeOff("SMI01-3", QDate(2028, 2, 15), 11.50, 1.50, "Goodwill");
        writeOff("SMI01-3", QDate(2026, 1, 1), 23.00, 3.00, "Old scratch");
        invoice("SMI01", "SMI01-3", 1042, QDate(2028, 1, 31), 230.00, 30.00, 115.00);
        invoice("SMI01", "SMI01-3", 1050, QDate(2028, 3, 10), 115.00, 15.00, 0);
        invoice("ZZ9", "ZZ9-1", 1060, QDate(2028, 2, 2), 57.50, 7.50, 0);
        receipt("SMI01", "SMI01-3", 1042, QDate(2028, 2, 28), 115.00, 15.00, "Payment for invoice 1042");
        receipt("SMI01", "SMI01-3", 1050, QDate(2028, 3, 15), 57.50, 7.50, "Part payment 1050");
        // Two notes of opposite kind on one invoice: credit 23.00 less debit 11.50 nets to a
        // credit of 11.50. A sum that ignored CRDR would give 34.50 instead.
        note("SMI01", 1042, "CR", QDate(2028, 2, 20), 23.00, 3.00, "Discount");
        note("SMI01", 1042, "DR", QDate(2028, 2, 21), 11.50, 1.50, "Freight");
        note("ZZ9", 1060, "CR", QDate(2028, 2, 25), 11.50, 1.50, "Rebate");

        // Company 2: a job card of the same number (its link names company 2), never company 1's.
        insert("TSLEDGER", {{"COYCODE", 2}, {"JOBNO", "SMI01-3"}, {"LNKCLIJOB", "SMI01-3-2-0"}, {"EMPCODE", "BOB"},
                            {"EMPCOY", "BOB-1"}, {"JOBCODE", "SRV"}, {"ENTRYDATE", QDate(2028, 2, 1)},
                            {"CHARAMT", 9000.00}, {"COSTAMT", 9000.00}, {"BILLED", 0}});
        // 9000.00 is far above company 1's figures, so a report that matched on the job number
        // alone would show it at once. COYCODE goes in as text here and as a number in TSLEDGER,
        // the same split as in the helpers.
        insert("TRANJOU", {{"COYCODE", "2"}, {"CLIJOBNO", "SMI01-3"}, {"CLIJOBLINK", "SMI01-3-2-0"}, {"PAY_DATE", QDate(2028, 2, 1)},
                           {"AMOUNT", 9000.00}, {"GSTAMT", 0.0}, {"NARRATIVE", "Other company"}});
    }

    void customer(const QString& code, const QString& name, int canBill)
    {
        // One flag fills both CANBILL and OPEN, so a closed customer made here is also one that
        // cannot be billed.
        insert("CLIENTS", {{"COYCODE", "1"}, {"CLICODE", code}, {"CLIENTCOY", code + "-1"}, {"FULLNAME", name},
                           {"CANBILL", canBill}, {"OPEN", canBill}});
    }

    void job(const QString& cli, const QString& jobNo, const QString& desc, const QString& emp, const QString& type,
             int enabled, double budget = 0, double withheld = 0)
    {
        // JOBOPEN stays 1 whatever enabled says, so SMI01-5 is disabled yet open. CLIJOBLINK is
        // the key the ledger rows repeat; a helper that built it differently would leave its rows
        // without a job card.
        insert("CLIJOBS", {{"COYCODE", "1"}, {"JOBNO", jobNo}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-1"},
                           {"LINKCODE", "1-0"}, {"CLIJOBLINK", jobNo + "-1-0"}, {"DESC", desc}, {"EMPCODE", emp},
                           {"WORKTYPE", type}, {"ENABLED", enabled}, {"JOBOPEN", 1}, {"BUDGET", budget},
                           {"WITHHELD", withheld}});
    }

    void staff(const QString& code, const QString& name)
    {
        insert("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", code}, {"EMPCOY", code + "-1"}, {"EMPFULLNA", name}, {"ACTIVE", 1}});
    }

    void labour(const QString& cli, const QString& jobNo, const QString& emp, const QString& activity, const QDate& day,
                double units, double cost, double charge, int billed)
    {
        insert("TSLEDGER", {{"COYCODE", 1}, {"JOBNO", jobNo}, {"LNKCLIJOB", jobNo + "-1-0"}, {"CLICODE", cli},
                            {"CLIENTCOY", cli + "-1"}, {"EMPCODE", emp}, {"EMPCOY", emp + "-1"}, {"JOBCODE", activity},
                            {"ENTRYDATE", day}, {"UNITS", units}, {"COSTAMT", cost}, {"CHARAMT", charge},
                            {"BILLED", billed}});
    }

    void materials(const QString& jobNo, const QString& item, const QDate& day, double units, double cost, double charge,
                   int billed)
    {
        insert("MATLEDG", {{"COYCODE", "1"}, {"CLIJOBNO", jobNo}, {"LNKCLIJOB", jobNo + "-1-0"}, {"MATCODE", item},
                           {"MATDATE", day}, {"MATUNITS", units}, {"MATCOST", cost}, {"MATCHARGE", charge},
                           {"MATBILLED", billed}});
    }

    void plant(const QString& jobNo, const QDate& day, double units, double cost, double charge, int billed,
               const QString& descr)
    {
        insert("PLTLEDGER", {{"COYCODE", 1}, {"JOBNO", jobNo}, {"LNKCLIJOB", jobNo + "-1-0"}, {"PLTCODE", "CRANE"},
                             {"JOBCODE", "SRV"}, {"ENTRYDATE", day}, {"UNITS", units}, {"COSTAMT", cost},
                             {"CHARAMT", charge}, {"BILLED", billed}, {"DESCR", descr}});
    }

    void writeOff(const QString& jobNo, const QDate& day, double amount, double gst, const QString& narrative)
    {
        insert("WRITEOFF", {{"COYCODE", "1"}, {"CLIJOBNO", jobNo}, {"CLIJOBLINK", jobNo + "-1-0"}, {"ENT_DATE", day},
                            {"AMOUNT", amount}, {"GSTAMT", gst}, {"NARRATIVE", narrative}});
    }

    void invoice(const QString& cli, const QString& jobNo, int number, const QDate& day, double amount, double gst,
                 double paid)
    {
        // The amount includes GST and MINUSGST is worked out from it: 230.00 less 30.00 gives
        // 200.00. The due date is 20 days on, so 31 January 2028 becomes 20 February. The paid
        // amount is stored as given, and receipt() does not change it.
        insert("DEBTORS", {{"COYCODE", "1"}, {"INVOICENO", number}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-1"},
                           {"INVCLILNK", QString::number(number) + "-" + cli + "-1"}, {"CLIJOBNO", jobNo},
                           {"CLIJOBLINK", jobNo + "-1-0"}, {"ENTRYDATE", day}, {"DUEDATE", day.addDays(20)},
                           {"AMOUNT", amount}, {"GSTAMOUNT", gst}, {"MINUSGST", amount - gst}, {"AMTPAID", paid}});
    }

    void receipt(const QString& cli, const QString& jobNo, int invoiceNo, const QDate& day, double amount, double gst,
                 const QString& narrative)
    {
        insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-1"}, {"PAYEE", "C"},
                           {"INVOICENO", QString::number(invoiceNo)}, {"CLIJOBNO", jobNo}, {"CLIJOBLINK", jobNo + "-1-0"},
                           {"PAY_DATE", day}, {"AMOUNT", amount}, {"GSTAMT", gst}, {"NARRATIVE", narrative}});
    }

    // A note as the credit and debit note form writes it: against an invoice, without a job.
    void note(const QString& cli, int invoiceNo, const QString& crdr, const QDate& day, double amount, double gst,
              const QString& desc)
    {
        // INVCODECOY is built like the invoice's INVCLILNK, so a note on 1042 for SMI01 carries
        // 1042-SMI01-1. With no job column filled, that key is the way from a note to its job
        // card.
        insert("CBNOTES", {{"COYCODE", "1"}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-1"},
                           {"INVCODECOY", QString::number(invoiceNo) + "-" + cli + "-1"},
                           {"INVCODLINE", QString::number(invoiceNo)}, {"CRDR", crdr}, {"CRDRAMOUNT", amount},
                           {"GSTAMT", gst}, {"CRDR_DATE", day}, {"DESC", desc}});
    }

    // The text of the document as printed to PDF, words as typed, blanks run together.
    QString printed(const report::Document& doc, const QString& name = "report.pdf")
    {
        const QString pdf = QDir(folders.root()).filePath(name);
        // An earlier export under the same name goes first, so a failed export cannot pass with
        // the old text.
        QFile::remove(pdf);
        report::exportPdf(doc, pdf);
        // A PDF may hold the two letters ff as the single ligature character U+FB00; turning it
        // back lets a test search for such words as they are spelled.
        return testing_support::pdfText(pdf, true).replace(QChar(0xFB00), QStringLiteral("ff")).simplified();
    }

    void TearDown() override
    {
        closePreviews();
        DataFixture::TearDown();
    }

    // The preview window open, if any.
    static report::PreviewWindow* openPreview()
    {
        // A closed window can stay in Qt's list until it is deleted, so hidden previews are passed
        // over. If several are showing, the first in the list is returned.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = dynamic_cast<report::PreviewWindow*>(w); p && p->isVisible())
                return p;
        return nullptr;
    }
    // Closes the open previews as the user does; their dialog becomes the active window again.
    static void closePreviews()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<report::PreviewWindow*>(w) && w->isVisible())
                w->close();
        // Deletions posted by deleteLater wait for an event loop, which may not be running in a
        // test. Sending them now finishes the closed windows before the caller goes on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Today in these tests is the leap day, the To date of both periods. The dialogs' default
    // dates are counted from it, so moving it changes the dates their tests expect.
    sys::FixedClock clock{QDate(2028, 2, 29)};
};

} // namespace jobreports_tests
