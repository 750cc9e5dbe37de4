// The recurring-invoice screens as the office uses them: a definition set up on a customer's
// invoice with its schedule, then run on the 31st, in a leap February and in March from the
// run screen, each invoice previewed; the refusals of the set-up and the run screens.
#include <gtest/gtest.h>

#include <QApplication>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "invoicing/BillingForm.h"
#include "invoicing/CBRecInvoiceForm.h"
#include "invoicing/RecInvDetForm.h"
#include "invoicing/RecInvoiceForm.h"
#include "invoicing/RecurringInvoices.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ScreenRegistry.h"
#include "tests/invoicing/InvoicingFixture.h"

namespace invoicing_tests {
namespace {

using invoicing::TCBRecInvoiceForm;
using invoicing::TRecInvDetForm;
using invoicing::TRecInvoiceForm;

// Both tests of the set-up rules need two customers' invoices: source is billed to SMI01 and can
// serve as a template, while other belongs to JON02 and serves as the one SMI01 must not be able
// to pick. Neither is a recurring definition yet, so CBINVRECTR gets its rows from the tests
// themselves.
class RecurringFormsTest : public InvoicingTest {
protected:
    void SetUp() override
    {
        InvoicingTest::SetUp();
        source = newInvoice("PO-1");
        // The third and fourth arguments are the whole line's amount and tax, not a unit price:
        // with quantity 2 the invoice still totals 6.00 + 40.00 = 46.00 and its tax 0.78 + 5.22 =
        // 6.00. The quantity counts for stock, so a copy of this invoice sells 2 of item A.
        invoicing::addLine(*connection, source, line("A", 2, 6.00, 0.78, "Filters"));
        invoicing::addLine(*connection, source, line("", 1, 40.00, 5.22, "Mooring fee"));
        addCustomer("JON02", "Mary Jones");
        // The number is drawn from company 1's own sequence, so this invoice really exists. A
        // refusal for SMI01 then comes from the customer not matching and not from an unknown
        // number.
        other = invoicing::InvoiceRef{1, "JON02", invoicing::takeInvoiceNumber(*connection, 1)};
        invoicing::HeaderEntry h;
        h.billingDate = QDate(2024, 1, 2);
        h.dueDate = QDate(2024, 1, 20);
        h.description = "Other customer";
        invoicing::saveHeader(*connection, other, h, true);
    }

    invoicing::InvoiceRef source;
    invoicing::InvoiceRef other;
};

// The definition is made entirely through the forms and then run through the run form, so the
// values checked in CBINVRECTR halfway are what the three runs work from. The set-up form is
// closed before the first run.
TEST_F(RecurringFormsTest, SetUpScheduleAndRunAcrossALeapFebruary)
{
    sys::FixedClock clock(QDateTime(QDate(2024, 1, 30), QTime(9, 0)));
    // Read before the set-up, so the check at the end also shows that setting up a definition
    // sells no stock.
    const double aBefore = onHand("A");
    {
        TCBRecInvoiceForm setup;
        setup.iCoyCode = 1;
        setup.runShow();
        EXPECT_EQ(setup.windowTitle(), "Setting up recurring invoices for:  Harbour Marine");
        EXPECT_EQ(setup.rowCount(), 0);
        // Cleared just before the click, so that the list compared below holds the messages of
        // this click alone. The same pattern recurs before the other refusals.
        dialogs.clear();
        setup.ScheduleBtnClick();
        EXPECT_EQ(dialogs.texts(), QStringList{"No recurring invoices set up.  Click Add to create."});

        setup.AddBtnClick();
        // The suggested dates are counted from the clock's 30 January: one day on gives 31
        // January, twenty days on gives 19 February.
        EXPECT_EQ(setup.NextRunPicker->date(), QDate(2024, 1, 31));
        EXPECT_EQ(setup.DuePicker->date(), QDate(2024, 2, 19));
        setup.ClientEdit->setText("SMI01");
        EXPECT_EQ(setup.ClientNameLabel->text(), "John Smith");
        // Another customer's invoice is refused.
        setup.InvoiceEdit->setText(other.invoiceNo);
        // The failed lookup is reported in the description box as soon as the number is entered;
        // the dialog comes only when saving is tried.
        EXPECT_EQ(setup.DescEdit->text(), "Invoice could not be found.");
        dialogs.clear();
        setup.SaveBtnClick();
        EXPECT_EQ(dialogs.texts(), QStringList{"Invoice number selected is not valid.  Please reselect."});
        // A refused save leaves the form in adding mode, so the entry can be corrected and saved
        // again, as happens below.
        EXPECT_TRUE(setup.bAdding);

        setup.InvoiceEdit->setText(source.invoiceNo);
        EXPECT_EQ(setup.DescEdit->text(), "Outboard service");
        EXPECT_EQ(setup.AmountEdit->text(), "46.00");
        EXPECT_EQ(setup.TaxEdit->text(), "6.00");
        EXPECT_EQ(setup.OrderEdit->text(), "PO-1");  // not a job invoice: its order number
        // Another customer chosen afterwards: the invoice is checked again, and is not his.
        setup.ClientEdit->setText("JON02");
        EXPECT_EQ(setup.DescEdit->text(), "Invoice could not be found.");
        dialogs.clear();
        setup.SaveBtnClick();
        EXPECT_EQ(dialogs.texts(), QStringList{"Invoice number selected is not valid.  Please reselect."});
        EXPECT_EQ(count("CBINVRECTR"), 0);
        setup.ClientEdit->setText("SMI01");
        EXPECT_EQ(setup.DescEdit->text(), "Outboard service");
        // Typed after the last lookup, because finding an invoice fills this box with the
        // invoice's own description and would overwrite earlier text.
        setup.DescEdit->setText("Monthly mooring");
        setup.NextRunPicker->setDate(QDate(2024, 1, 31));
        // The first due date is set to the first run day, replacing the suggested 19 February. The
        // later due dates are worked out from this one.
        setup.DuePicker->setDate(QDate(2024, 1, 31));

        QString scheduleCaption;
        // Registered before the save, since saving a new definition opens the schedule form at
        // once and this handler plays the user in it.
        dialogs.onForm<TRecInvDetForm>([&](TRecInvDetForm& f) {
            f.runShow();
            scheduleCaption = f.windowTitle();
            EXPECT_TRUE(f.bNewSched);
            EXPECT_TRUE(f.NoEndRadio->isChecked());
            EXPECT_FALSE(f.runClose());  // a new schedule must be saved or cancelled
            f.MonthDayRadio->setChecked(true);
            f.DaySpin->setValue(31);
            f.MonthsSpin->setValue(1);
            // A click emits clicked as well as toggled, which setChecked does not, so it comes
            // closer to what a user does. The row for the number of invoices must then appear.
            f.FixedRadio->click();
            // Asks whether the row is shown relative to its form, which does not depend on the
            // form itself being on screen.
            EXPECT_TRUE(f.NumberRow->isVisibleTo(&f));
            f.NumberSpin->setValue(3);
            f.SaveBtnClick();
            EXPECT_TRUE(f.bSchedChanged);
            EXPECT_TRUE(f.runClose());
            return int(QDialog::Accepted);
        });
        setup.SaveBtnClick();
        EXPECT_EQ(scheduleCaption, "Create schedule for recurring invoice : Monthly mooring");
        EXPECT_TRUE(setup.bBrowsing);
        ASSERT_EQ(setup.rowCount(), 1);
        setup.runClose();
    }
    // TRANSNO 0 means nothing has been run yet, and NUMTRANS 3 is the limit it will count up to.
    // RUNDAY keeps 31 even though some months are shorter; WEEKLY stays 0 for a schedule by day of
    // the month.
    EXPECT_EQ(count("CBINVRECTR", "TYPE = 'FXNUM' AND NUMTRANS = 3 AND RUNDAY = 31 AND RUNMTH = 1 AND WEEKLY = 0 "
                                  "AND TRACTIVE = 1 AND TRANSNO = 0 AND WHO = 'SMI01' AND CLIENTCOY = 'SMI01-1' "
                                  "AND TRANLINK = 'PO-1'"),
              1);

    int previews = 0;
    dialogs.onForm<report::PreviewWindow>([&](report::PreviewWindow& preview) {
        EXPECT_EQ(preview.windowTitle(), "Invoice");
        ++previews;
        return int(QDialog::Accepted);
    });
    // Each day is the NEXTRUN left by the run before it: day 31 is cut to 29 in February 2024 and
    // returns to 31 in March, because it is worked out from RUNDAY and not from the previous date.
    const QDate runDays[] = {{2024, 1, 31}, {2024, 2, 29}, {2024, 3, 31}};
    for (const QDate& day : runDays) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        // The form takes today from the clock, so the day must be fixed before the form is created
        // and reads what is due.
        sys::FixedClock runClock(QDateTime(day, QTime(9, 0)));
        TRecInvoiceForm run;
        run.sCoyCode = "1";
        run.runShow();
        EXPECT_EQ(run.windowTitle(), "Recurring invoices processing for :  Harbour Marine");
        ASSERT_EQ(run.dueCount(), 1);
        EXPECT_EQ(run.ClientLabel->text(), "Recurring invoice for:  John Smith");
        run.PreviewCheck->setChecked(true);
        run.RunBtnClick();
        EXPECT_TRUE(run.bTranRun);
        // The list is read again after the run. After the first two runs NEXTRUN lies in the next
        // month; after the third the definition has stopped.
        EXPECT_EQ(run.dueCount(), 0);
        EXPECT_FALSE(run.RunBtn->isEnabled());
        dialogs.clear();
        // Calls the handler directly, as a click on a disabled button would do nothing. The
        // handler must refuse by itself when the list is empty.
        run.RunBtnClick();
        EXPECT_EQ(dialogs.texts(), QStringList{"No invoices due today."});
        EXPECT_TRUE(run.runClose());
    }
    EXPECT_EQ(previews, 3);
    EXPECT_EQ(count("CBINVOICE", "CLICODE = 'SMI01'"), 4);  // the template and three copies
    // The first invoice is due on the date the set-up showed, each later one a month on, never
    // before the invoice itself: the third, made on 31 March, is due on 29 April, not 29 March.
    EXPECT_EQ(count("CBINVOICE", "CLICODE = 'SMI01' AND INVDATE = ? AND DUEDATE = ?", {QDate(2024, 1, 31), QDate(2024, 1, 31)}), 1);
    EXPECT_EQ(count("CBINVOICE", "CLICODE = 'SMI01' AND INVDATE = ? AND DUEDATE = ?", {QDate(2024, 2, 29), QDate(2024, 2, 29)}), 1);
    // The second run left RUNDATE at 29 March, a month after 29 February. That is two days before
    // this invoice, so it moves on one more month.
    EXPECT_EQ(count("CBINVOICE", "CLICODE = 'SMI01' AND INVDATE = ? AND DUEDATE = ?", {QDate(2024, 3, 31), QDate(2024, 4, 29)}), 1);
    // Three copies at 2 each make 6.
    EXPECT_DOUBLE_EQ(onHand("A"), aBefore - 6);
    // The third run reaches NUMTRANS and clears TRACTIVE, yet it still moves NEXTRUN on, with day
    // 31 cut to 30 April. It is TRACTIVE that keeps the definition from running again, not the
    // date.
    EXPECT_EQ(count("CBINVRECTR", "TRACTIVE = 0 AND TRANSNO = 3 AND NEXTRUN = ?", {QDate(2024, 4, 30)}), 1);
}

// Run from the invoices screen as the control panel opens it, a run that makes no invoice says so
// in one message with the refusal's icon: which definition, and what stopped it.
TEST_F(RecurringFormsTest, AFailedRunSaysWhichDefinitionAndWhyOnce)
{
    struct Case {
        const char* name;
        // Null stands for the fixture's own invoice, whose lines can be copied, so that only the
        // race can stop that case.
        const char* lastInvoice;  // the invoice the run copies
        bool runElsewhere;        // another workstation runs it after the list was read
        QString why;
    };
    const Case cases[] = {
        {"no lines to copy", "9999", false,
         "Could not find the last invoice.  You need to set this invoice up again.\n"
         "Could not create new invoice details. Make sure  9999 has details."},
        {"run at another desk", nullptr, true,
         "The recurring invoice is no longer due; it may have been run elsewhere."},
    };
    sys::FixedClock clock(QDateTime(QDate(2025, 3, 3), QTime(9, 0)));
    ui::Form panel(nullptr, QStringLiteral("PanelStandIn"));
    panel.show();
    QApplication::setActiveWindow(&panel);
    // Each child form is answered by its first handler: these read the case at hand.
    const Case* current = nullptr;
    // Filled in by the run form's handler while the form is open and checked in the loop once the
    // screens have closed.
    QList<ui::ScriptedDialogs::Entry> shown;
    int beeps = -1;
    int rowsListed = 0;
    // The two handlers nest: opening the invoices screen runs the billing handler, whose button
    // opens the run form and so this one. They are registered once, outside the loop, and find the
    // case through current.
    dialogs.onForm<TRecInvoiceForm>([&](TRecInvoiceForm& run) {
        run.show();
        QApplication::setActiveWindow(&run);
        QApplication::processEvents();
        // Counted before the other desk's update, to prove the definition was listed. The form
        // then still holds 1 March while the table says 1 April, and the run is refused because
        // the two differ.
        rowsListed = run.dueCount();
        if (current->runElsewhere)
            connection->exec("UPDATE CBINVRECTR SET NEXTRUN = ?", {QDate(2025, 4, 1)});
        dialogs.clear();
        run.RunBtn->click();
        // Taken before the form is left, so that nothing said on closing can be mixed in.
        shown = dialogs.messages();
        beeps = dialogs.beeps();
        run.ExitBtn->click();
        return int(QDialog::Rejected);
    });
    dialogs.onForm<invoicing::TBillingForm>([&](invoicing::TBillingForm& billing) {
        billing.show();
        QApplication::setActiveWindow(&billing);
        QApplication::processEvents();
        billing.RecurringBtn->click();
        billing.runClose();
        return int(QDialog::Rejected);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        current = &c;
        rowsListed = 0;
        shown.clear();
        // A failed run leaves its definition due, so the previous case's row would otherwise be
        // listed as well and rowsListed would be 2.
        connection->exec("DELETE FROM CBINVRECTR");
        const QString template_ = c.lastInvoice ? QString::fromLatin1(c.lastInvoice) : source.invoiceNo;
        connection->insert("CBINVRECTR", {{"TRANCODE", template_}, {"COYNO", 1}, {"LASTINVNO", template_},
                                          {"CLIENTCOY", "SMI01-1"}, {"WHO", "SMI01"}, {"DESCR", "Mooring fee"},
                                          {"AMOUNT", 40.0}, {"GSTAMT", 5.22}, {"TRACTIVE", 1}, {"TYPE", "CONT"},
                                          {"RUNDAY", 1}, {"RUNMTH", 1}, {"NEXTRUN", QDate(2025, 3, 1)},
                                          {"RUNDATE", QDate(2025, 3, 1)}});
        const int invoices = count("CBINVOICE");
        ui::ScreenContext context(&panel, 1);
        ui::openScreen(QStringLiteral("Customer invoices"), context);
        ASSERT_EQ(rowsListed, 1);
        // Must stop the test when it fails, because the next checks read shown[0].
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].text, "Could not create new invoice.\nRecurring invoice \"Mooring fee\" of customer SMI01.\n" + c.why);
        EXPECT_EQ(shown[0].kind, ui::MessageKind::Warning);
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(count("CBINVOICE"), invoices);
    }
}

// Two definitions that cannot be billed, one for want of lines and one for want of a customer, go
// through the run form; the first is then stopped, rescheduled, renamed and deleted in the set-up
// form. The later steps depend on the earlier ones.
TEST_F(RecurringFormsTest, RunRefusalsAndAStoppedScheduleKeptStopped)
{
    sys::FixedClock clock(QDateTime(QDate(2025, 3, 3), QTime(9, 0)));
    // Has the earlier NEXTRUN and is inserted first; the test counts on finding it as row 0 in
    // both forms.
    connection->insert("CBINVRECTR", {{"TRANCODE", "9999"}, {"COYNO", 1}, {"LASTINVNO", "9999"}, {"CLIENTCOY", "SMI01-1"},
                                      {"WHO", "SMI01"}, {"DESCR", "Lost template"}, {"AMOUNT", 10.0}, {"TRACTIVE", 1},
                                      {"TYPE", "CONT"}, {"RUNDAY", 1}, {"RUNMTH", 1}, {"NEXTRUN", QDate(2025, 3, 1)},
                                      {"RUNDATE", QDate(2025, 3, 1)}});
    // Its template invoice is a good one, so the missing customer alone is what disables the run
    // button.
    connection->insert("CBINVRECTR", {{"TRANCODE", source.invoiceNo}, {"COYNO", 1}, {"LASTINVNO", source.invoiceNo},
                                      {"CLIENTCOY", "GONE-1"}, {"WHO", "GONE"}, {"DESCR", "No customer"},
                                      {"TRACTIVE", 1}, {"TYPE", "CONT"}, {"RUNDAY", 1}, {"RUNMTH", 1},
                                      {"NEXTRUN", QDate(2025, 3, 2)}, {"RUNDATE", QDate(2025, 3, 2)}});
    const double lastInv = number("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1");
    TRecInvoiceForm run;
    run.sCoyCode = "1";
    run.runShow();
    ASSERT_EQ(run.dueCount(), 2);
    run.moveTo(1);
    EXPECT_EQ(run.ClientLabel->text(), "Cannot find the client for this invoice.");
    EXPECT_FALSE(run.RunBtn->isEnabled());
    run.moveTo(0);
    dialogs.clear();
    run.RunBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Could not create new invoice.\nRecurring invoice \"Lost template\" of customer "
                                            "SMI01.\nCould not find the last invoice.  You need to set this invoice up "
                                            "again.\nCould not create new invoice details. Make sure  9999 has details."}));
    EXPECT_FALSE(run.bTranRun);
    // The number is taken before the lines are found to be missing and is not given back, so a
    // failed run of this kind leaves a gap in the numbering.
    EXPECT_EQ(number("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1"), lastInv + 1);
    // Both stay listed, since a failed run does not move NEXTRUN.
    EXPECT_EQ(run.dueCount(), 2);
    EXPECT_TRUE(run.ExitBtn->isEnabled());
    run.runClose();

    // A stopped definition whose schedule is saved without "Active " stays stopped.
    connection->exec("UPDATE CBINVRECTR SET TRACTIVE = 0, TRANSNO = 4 WHERE DESCR = 'Lost template'");
    TCBRecInvoiceForm setup;
    setup.iCoyCode = 1;
    setup.runShow();
    ASSERT_EQ(setup.rowCount(), 2);
    setup.moveTo(0);
    EXPECT_EQ(setup.DescEdit->text(), "Lost template");
    dialogs.onForm<TRecInvDetForm>([&](TRecInvDetForm& f) {
        f.runShow();
        EXPECT_FALSE(f.ActiveCheck->isChecked());
        // An existing schedule opens for reading; Edit has to be pressed before it can be saved,
        // unlike the new schedule in the first test.
        EXPECT_FALSE(f.SaveBtn->isEnabled());
        f.EditBtnClick();
        f.WeeklyRadio->setChecked(true);
        f.SaveBtnClick();
        return int(QDialog::Accepted);
    });
    setup.ScheduleBtnClick();
    // TRANSNO 4 shows that saving a schedule does not restart the count. Changing to weeks sets
    // RUNDAY from 1 to 0, so the row holds one kind of frequency at a time.
    EXPECT_EQ(count("CBINVRECTR", "DESCR = 'Lost template' AND TRACTIVE = 0 AND TRANSNO = 4 AND WEEKLY = 1 AND RUNDAY = 0"), 1);

    // Editing keeps the customer and the first template, and the purchase order.
    setup.EditBtnClick();
    EXPECT_FALSE(setup.ClientEdit->isEnabled());
    setup.DescEdit->setText("Renamed");
    setup.SaveBtnClick();
    // The save goes through although 9999 has no lines to copy, and the template number is kept as
    // it was.
    EXPECT_EQ(count("CBINVRECTR", "DESCR = 'Renamed' AND WHO = 'SMI01' AND TRANCODE = '9999'"), 1);

    // The answer is queued before the click, because the confirmation is asked while the handler
    // runs.
    dialogs.answer(ui::Answer::Yes);
    setup.DeleteBtnClick();
    EXPECT_EQ(count("CBINVRECTR"), 1);
    // The last message is the one to check: the list has not been cleared since the failed run.
    EXPECT_EQ(dialogs.texts().last(), "Confirm you wish to delete this recurring invoice?");
    setup.runClose();
}

} // namespace
} // namespace invoicing_tests
