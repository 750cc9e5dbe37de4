// The workshop bookings calendar driven as a user would: booking a job on a day, moving it,
// the week view, the reminder, and turning a booking into a job card and an invoice.
#include <functional>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "customers/NewClientForm.h"
#include "invoicing/BillingForm.h"
#include "invoicing/YUXGenerateInvoiceForm.h"
#include "jobs/BookingCalendar.h"
#include "jobs/BookingNotesForm.h"
#include "jobs/BookingRules.h"
#include "jobs/ListPOSServicesForm.h"
#include "jobs/POSServiceForm.h"
#include "jobs/QJPOSBookingsForm.h"
#include "jobs/QORJobsForm.h"
#include "jobs/SetServiceForm.h"
#include "platform/system/Clock.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/mail/EmailOrderForm.h"
#include "tests/jobs/JobCardFixture.h"

namespace jobs_tests {
namespace {

// Drives the bookings form through its public fields and click handlers and checks the effect both
// on the form and in the QJBOOKING rows. The fixture adds a WOF reason with a start time and a
// standard item to the job card data; open() gives a form for company 1 and book() saves one
// booking through it. The selected calendar day decides what the grid lists, and the buttons work
// on the current booking, so a test selects the day before it edits, deletes or invoices. A child
// screen is played by a handler registered with dialogs.onForm before the click; it sets the
// fields the caller reads and returns the dialog result.
class Bookings : public JobCardTest {
protected:
    void SetUp() override
    {
        JobCardTest::SetUp();
        // Fixes the numbering: the first number taken is 100 and the second 101, which the invoice
        // test relies on.
        connection->exec("UPDATE CBCNTRL SET LASTINV = 99 WHERE COYCODE = 1");
        // The reminder takes its address from here; the test expects exactly this one in the mail
        // form.
        connection->exec("UPDATE CLIWIP SET EMAILID = 'john@example.com' WHERE CLICODE = 'SMITH'");
        addRow("QJSERVICE", {{"COYCODE", 1}, {"SERVCODE", "WOF"}, {"SERVDESCR", "Warrant of fitness"},
                             {"STARTTIME", "10:30:00"}});
        // This row is what gives WOF a standard service. The tests that expect the invoice button
        // on a WOF booking depend on it.
        addRow("QJMENU", {{"COYCODE", "1"}, {"SERVCODE", "WOF"}, {"MATCODE", "OIL"}, {"CURRENT", 1}});
    }

    std::unique_ptr<jobs::TQJPOSBookingsForm> open()
    {
        // Held by pointer so that the caller owns the form and can go on using it after runShow
        // has returned.
        auto form = std::make_unique<jobs::TQJPOSBookingsForm>();
        form->iCoyCode = 1;
        form->runShow();
        return form;
    }

    // Books SMITH for the WOF service on `day` through the edit panel.
    void book(jobs::TQJPOSBookingsForm& form, const QDate& day)
    {
        // The day is selected before New because the new booking takes its date from the calendar.
        form.Calendar->setSelectedDate(day);
        form.NewBtnClick();
        // Entering the reason also fills in the arrival time and the notes. Without an arrival
        // time the save would be refused.
        form.ServiceEdit->setText("WOF");
        form.CustomerEdit->setText("SMITH");
        form.SaveBtnClick();
    }
};

TEST_F(Bookings, BookAJobOnADayAndMoveIt)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Maintain workshop bookings.");
    // Three days ahead keeps the booking off today's page, so that later only the reminder can put
    // it there.
    const QDate day = sys::today().addDays(3);
    form->Calendar->setSelectedDate(day);
    form->NewBtnClick();
    // Save stays disabled until the booking has enough in it; here it is enabled once the customer
    // has brought in a name.
    EXPECT_FALSE(form->SaveBtn->isEnabled());
    form->ServiceEdit->setText("WOF");
    EXPECT_EQ(form->ServiceLabel->text(), "Warrant of fitness");
    // The time comes from the reason's STARTTIME and stays in 24-hour form in the box, while the
    // label shows it in words.
    EXPECT_EQ(form->ArrivalEdit->text(), "10:30:00");
    EXPECT_EQ(form->ArrivalLabel->text(), "10 : 30am");
    form->CustomerEdit->setText("SMITH");
    EXPECT_EQ(form->NameEdit->text(), "John Smith");
    EXPECT_TRUE(form->SaveBtn->isEnabled());
    // Closing is refused while a booking is being added. The message is only recorded at this
    // point and is checked after the save.
    EXPECT_FALSE(form->runClose());
    form->SaveBtnClick();
    EXPECT_TRUE(dialogs.texts().contains("Cannot exit.  Either cancel or save."));
    EXPECT_TRUE(form->bBrowsing);

    db::Query row(*connection);
    row.setSql("SELECT * FROM QJBOOKING");
    row.open();
    EXPECT_EQ(row.value("PARTY").toString(), "John Smith");
    EXPECT_EQ(row.value("CLICODE").toString(), "SMITH");
    // Nothing was typed as notes, so the description of the reason is stored.
    EXPECT_EQ(row.value("NOTES").toString(), "Warrant of fitness");
    EXPECT_EQ(row.value("TABLESTAT").toString(), "Open");
    EXPECT_EQ(row.value("ARRIVED").toString(), "No");
    EXPECT_EQ(row.value("TYPE").toString(), "POS");
    // PARTYSIZE holds the reminder choice: 0 without a reminder, and 1 further down once the box
    // is ticked.
    EXPECT_EQ(row.value("PARTYSIZE").toInt(), 0);
    EXPECT_EQ(row.asDate("REMDATE"), sys::today().addDays(-730));  // no reminder: two years back
    EXPECT_EQ(row.asDate("BOOKDATE"), day);
    row.close();

    // Listed on its day, and in the week view of any day of its week.
    form->Calendar->setSelectedDate(day);
    ASSERT_EQ(form->BookingsGrid->rowCount(), 1);
    form->Calendar->setSelectedDate(day.addDays(1));
    EXPECT_EQ(form->BookingsGrid->rowCount(), 0);
    form->Calendar->setView(jobs::BookingCalendar::View::Week);
    // Weeks start on Monday. A booking on Wednesday is still listed when Thursday is selected, but
    // for a booking on Sunday the next day is Monday, which opens a new week, so no row is
    // expected.
    EXPECT_EQ(form->BookingsGrid->rowCount(), day.addDays(1).dayOfWeek() == 1 ? 0 : 1);
    // Back to the day view, since the row counts that follow are for single days.
    form->Calendar->setView(jobs::BookingCalendar::View::Day);

    // Moving it to another day with a reminder arranged.
    form->Calendar->setSelectedDate(day);
    dialogs.clear();
    form->EditBtnClick();
    ASSERT_TRUE(form->bEditing);
    // The booking moves from today + 3 to today + 5, while the reminder is set for today.
    form->BookDatePicker->setDate(day.addDays(2));
    form->ReminderCheck->setChecked(true);
    form->ReminderDatePicker->setDate(sys::today());
    form->ArrivalEdit->setText("13:05:00");
    form->SaveBtnClick();
    // Still one row: the move changes the existing booking and does not add a second.
    EXPECT_EQ(count("QJBOOKING"), 1);
    EXPECT_EQ(scalar("SELECT BOOKDATE FROM QJBOOKING").toDate(), day.addDays(2));
    EXPECT_EQ(scalar("SELECT PARTYSIZE FROM QJBOOKING").toInt(), 1);
    // The reminder puts it on today's page too.
    form->Calendar->setSelectedDate(sys::today());
    // The booking date is five days off, so it is listed here through REMDATE alone. This is also
    // why bookings without a reminder carry a date two years back.
    EXPECT_EQ(form->BookingsGrid->rowCount(), 1);
    EXPECT_EQ(jobs::arrivalInWords(form->BookingsGrid->currentValue("ARRIVAL").toString()), "1 : 05pm");

    // Deleting works on the row as listed, even though it is today's page only by its reminder and
    // not by its booking date.
    form->DeleteBtnClick();
    EXPECT_EQ(count("QJBOOKING"), 0);
}

// Booking reasons are stored as typed: a lower-case reason is found as it is, also after the
// box is left, with its start time, notes and standard service.
TEST_F(Bookings, ALowerCaseReasonIsComparedAsStored)
{
    addRow("QJSERVICE", {{"COYCODE", 1}, {"SERVCODE", "oil change"}, {"SERVDESCR", "Oil and filter"},
                         {"STARTTIME", "14:00:00"}});
    // Keyed by the same lower-case code, so a lookup that changed the case would miss the standard
    // service as well as the description.
    addRow("QJMENU", {{"COYCODE", "1"}, {"SERVCODE", "oil change"}, {"MATCODE", "OIL"}, {"CURRENT", 1}});
    auto form = open();
    const QDate day = sys::today().addDays(2);
    form->Calendar->setSelectedDate(day);
    form->NewBtnClick();
    form->ServiceEdit->setText("oil change");
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    // sendEvent delivers the event at once, so the next line already sees the box as it is after
    // being left. It does not take ownership, which is why the event can live on the stack.
    QCoreApplication::sendEvent(form->ServiceEdit, &leave);
    EXPECT_EQ(form->ServiceEdit->text(), "oil change");
    EXPECT_EQ(form->ServiceLabel->text(), "Oil and filter");
    EXPECT_EQ(form->ArrivalEdit->text(), "14:00:00");
    EXPECT_TRUE(form->bHasStandServ);
    form->CustomerEdit->setText("SMITH");
    form->SaveBtnClick();
    EXPECT_EQ(scalar("SELECT SERVICE FROM QJBOOKING").toString(), "oil change");
    EXPECT_EQ(scalar("SELECT NOTES FROM QJBOOKING").toString(), "Oil and filter");
    form->Calendar->setSelectedDate(day);
    ASSERT_EQ(form->BookingsGrid->rowCount(), 1);
    // isVisibleTo asks whether the button would show if the form did. Plain isVisible would be
    // false here because the form itself is not on screen.
    EXPECT_TRUE(form->InvoiceBtn->isVisibleTo(form.get()));
}

TEST_F(Bookings, ArrivalTimeIsRequired)
{
    auto form = open();
    form->NewBtnClick();
    // Only a name is given and no reason, so no start time is filled in from a service.
    form->NameEdit->setText("Walk-in");
    // Midnight counts as no time at all, so it is refused just like an empty box.
    for (const char* arrival : {"", "00:00:00"}) {
        form->ArrivalEdit->setText(arrival);
        // Cleared on each pass so that exactly one message is expected. The refused booking stays
        // open for editing, which lets the second pass go on without another New.
        dialogs.clear();
        form->SaveBtnClick();
        EXPECT_EQ(dialogs.texts(), QStringList({"Please enter an arrival time."})) << arrival;
        EXPECT_EQ(count("QJBOOKING"), 0);
    }
}

TEST_F(Bookings, ReminderJobCardAndInvoiceFromABooking)
{
    auto form = open();
    book(*form, sys::today());
    ASSERT_EQ(form->BookingsGrid->rowCount(), 1);
    EXPECT_TRUE(form->JobCardBtn->isVisibleTo(form.get()));
    EXPECT_TRUE(form->InvoiceBtn->isVisibleTo(form.get()));

    QString body;
    QString address;
    dialogs.onForm<mail::TEmailOrderForm>([&](mail::TEmailOrderForm& sender) {
        body = sender.sText;
        address = sender.sEmailAddress;
        // The form learns from bSent that the mail went out; the booking's status is expected to
        // become "Sent" afterwards.
        sender.bSent = true;
        return int(QDialog::Accepted);
    });
    form->ReminderBtnClick();
    EXPECT_EQ(address, "john@example.com");
    // The text is checked at both ends only, because the part between them holds the date, which
    // changes from run to run.
    EXPECT_TRUE(body.startsWith("John Smith\n\nYour booking for Warrant of fitness\nIs due on ")) << qPrintable(body);
    EXPECT_TRUE(body.endsWith("At  10 : 30am")) << qPrintable(body);
    EXPECT_EQ(scalar("SELECT TABLESTAT FROM QJBOOKING").toString(), "Sent");

    dialogs.onForm<jobs::TQORJobsForm>([](jobs::TQORJobsForm& card) {
        EXPECT_EQ(card.sCliCode, "SMITH");
        EXPECT_EQ(card.sDesc, "Warrant of fitness");
        // These two fields are the card screen's answer. The number given here is stored on the
        // booking, and the invoice generator later receives it as its job.
        card.bJobOk = true;
        card.sNewJobCard = "SMITH-4";
        return int(QDialog::Accepted);
    });
    form->JobCardBtnClick();
    EXPECT_EQ(scalar("SELECT JOBCARD FROM QJBOOKING").toString(), "SMITH-4");
    form->JobCardBtnClick();
    // The second click ends in a message: the stored JOBCARD keeps a booking from getting two
    // cards.
    EXPECT_EQ(dialogs.texts().last(), "This booking already has a job card:  SMITH-4");

    // A cancelled generator still uses up its number; the next one invoices the booking.
    bool generate = false;
    dialogs.onForm<invoicing::TYUXGenerateInvoiceForm>([&](invoicing::TYUXGenerateInvoiceForm& generator) {
        EXPECT_EQ(generator.sJobNo, "SMITH-4");
        // The handler has to call runShow itself, because the generator fills its fields there,
        // the due date among them.
        generator.runShow();
        // Due as every invoice is: the 20th of the next month.
        const QDate next = sys::today().addMonths(1);
        // An invoice made on 15 December is due on 20 January of the next year. From 31 January
        // addMonths gives the last day of February, so the month is still right and the day is
        // replaced by 20 anyway.
        EXPECT_EQ(generator.DueDatePicker->date(), QDate(next.year(), next.month(), 20));
        if (generate)
            generator.GenerateBtnClick();
        return int(generate ? QDialog::Accepted : QDialog::Rejected);
    });
    form->InvoiceBtnClick();
    // LASTINV moves from 99 to 100 although no invoice exists. Invoice numbers can therefore have
    // gaps, and code must not take LASTINV as proof of an invoice.
    EXPECT_EQ(scalar("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1").toInt(), 100);
    EXPECT_EQ(count("CBINVOICE"), 0);
    generate = true;
    form->InvoiceBtnClick();
    // The booking keeps its invoice number in RECEIPTNO. Once it is filled, a further click gives
    // the message below in place of another invoice.
    EXPECT_EQ(scalar("SELECT RECEIPTNO FROM QJBOOKING").toString(), "101");
    EXPECT_EQ(count("CBINVOICE", "INVOICENO = '101' AND CLIJOBNO = 'SMITH-4'"), 1);
    form->InvoiceBtnClick();
    EXPECT_EQ(dialogs.texts().last(), "An invoice has already been generated.  You need to modify invoice:  101");

    // "Maintain invoice" opens the customer's invoices, the booking's among them.
    dialogs.onForm<invoicing::TBillingForm>([this](invoicing::TBillingForm& billing) {
        billing.runShow();
        EXPECT_EQ(billing.iCoyCode, 1);
        EXPECT_EQ(billing.sCliCode, "SMITH");
        EXPECT_EQ(billing.InvNoEdit->text(), "101");
        // The stored amount goes through Money so that both sides are compared in the same text
        // form, not as a raw double against formatted text.
        EXPECT_EQ(billing.TotalEdit->text(), sys::Money::fromDouble(scalar("SELECT INVAMOUNT FROM CBINVOICE").toDouble()).text());
        EXPECT_TRUE(billing.runClose());
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(form->MaintainInvoiceBtn->isEnabled());
    form->MaintainInvoiceBtnClick();
    EXPECT_EQ(dialogs.formsShown().last(), "TBillingForm");
}

TEST_F(Bookings, WalkInsHaveNoCustomerButtonsAndNoReminder)
{
    auto form = open();
    form->NewBtnClick();
    form->NameEdit->setText("Walk-in");
    form->SaveBtnClick();
    // No date and no arrival time were entered, so the form opens on today's date and New supplies
    // a time of its own; without one the save would have been refused.
    ASSERT_EQ(form->BookingsGrid->rowCount(), 1);
    EXPECT_FALSE(form->JobCardBtn->isVisibleTo(form.get()));
    EXPECT_FALSE(form->InvoiceBtn->isVisibleTo(form.get()));
    form->ReminderBtnClick();
    EXPECT_EQ(dialogs.texts().last(), "Please make sure the booking is for a regular customer.");
    // The refusal comes before the mail screen is opened, so no form has been recorded.
    EXPECT_TRUE(dialogs.formsShown().isEmpty());

    form->ByServiceBtnClick();
    EXPECT_EQ(dialogs.texts().last(), "Please enter a reason code in the reason search field.");
    // Changes the row behind the form's back. The grid still holds what it read earlier, so the
    // next two lines move to another day and back to make it read the day again.
    connection->exec("UPDATE QJBOOKING SET NOTES = 'Leaves keys at reception'");
    form->Calendar->setSelectedDate(sys::today().addDays(1));
    form->Calendar->setSelectedDate(sys::today());
    QString notes;
    dialogs.onForm<jobs::TBookingNotesForm>([&](jobs::TBookingNotesForm& viewer) {
        // The viewer fills its memo in runShow, so the text can be read only after this call.
        viewer.runShow();
        notes = viewer.NotesMemo->toPlainText();
        return int(QDialog::Accepted);
    });
    form->BookingsGridDblClick();
    EXPECT_EQ(notes, "Leaves keys at reception");
}

// Each child screen opened from the bookings gets the company; the picked or saved codes come back
// into the right box.
TEST_F(Bookings, ChildScreensGetTheCompanyAndReturnTheirCodes)
{
    auto form = open();
    // Each handler notes which screen it is and the company it received, which lets a single loop
    // check the four buttons.
    QStringList opened;
    QList<int> companies;
    dialogs.onForm<jobs::TListPOSServicesForm>([&](jobs::TListPOSServicesForm& list) {
        opened << "services list";
        companies << list.iCoyCode;
        list.sServiceCode = "WOF";
        return int(QDialog::Accepted);
    });
    dialogs.onForm<customers::TNewClientForm>([&](customers::TNewClientForm& client) {
        opened << "new customer";
        companies << client.iCoyCode;
        EXPECT_TRUE(client.bAdding);
        client.bSaved = true;
        // Only the code is returned. The name checked below, "Closed Account Ltd", has to be
        // looked up by the bookings form from that code.
        client.sCliCode = "SHUT";
        return int(QDialog::Accepted);
    });
    dialogs.onForm<jobs::TSetServiceForm>([&](jobs::TSetServiceForm& standard) {
        opened << "standard services";
        companies << standard.iCoyCode;
        return int(QDialog::Rejected);
    });
    dialogs.onForm<jobs::TPOSServiceForm>([&](jobs::TPOSServiceForm& services) {
        opened << "services";
        companies << services.iCoyCode;
        return int(QDialog::Rejected);
    });

    using Form = jobs::TQJPOSBookingsForm;
    const struct {
        const char* name;
        std::function<void(Form&)> click;
        QString opened;
        std::function<void(Form&)> check;
    } cases[] = {
        {"lookup services", [](Form& f) { f.LookupServicesBtnClick(); }, "services list",
         [](Form& f) { EXPECT_EQ(f.ServiceSearchEdit->text(), "WOF"); }},
        {"new customer while adding", [](Form& f) { f.NewBtnClick(); f.NewClientBtnClick(); }, "new customer",
         [](Form& f) {
             EXPECT_EQ(f.CustomerEdit->text(), "SHUT");
             EXPECT_EQ(f.NameEdit->text(), "Closed Account Ltd");
             // Ends the unfinished new booking, so that the next case starts from a form that is
             // browsing.
             f.CancelBtnClick();
         }},
        {"standard services", [](Form& f) { f.StandardServicesBtnClick(); }, "standard services", [](Form&) {}},
        {"services", [](Form& f) { f.ServicesBtnClick(); }, "services", [](Form&) {}},
    };
    for (const auto& c : cases) {
        opened.clear();
        companies.clear();
        c.click(*form);
        // The whole list is compared, so a click that opens a second screen, or none, fails too.
        EXPECT_EQ(opened, QStringList{c.opened}) << c.name;
        EXPECT_EQ(companies, QList<int>{1}) << c.name;
        c.check(*form);
    }
    EXPECT_TRUE(form->MaintainInvoiceBtn->isEnabled());
}

TEST_F(Bookings, NewCustomerOnlyForABlankCustomerOrANewBooking)
{
    auto form = open();
    book(*form, sys::today());
    // After the save the panel shows the saved booking, so its customer box is not blank, which is
    // the condition the refusal depends on.
    ASSERT_EQ(form->CustomerEdit->text(), "SMITH");
    int shown = 0;
    dialogs.onForm<customers::TNewClientForm>([&](customers::TNewClientForm&) {
        ++shown;
        return int(QDialog::Rejected);
    });
    const QString refusal =
        "New clients can only be created if the customer field is blank or you are adding a new booking.";

    form->EditBtnClick();
    // Starts the count of messages and beeps afresh. The registered handler survives clear(), as
    // the accepted attempt further down relies on it.
    dialogs.clear();
    form->NewClientBtnClick();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(dialogs.texts(), QStringList{refusal});
    // One refusal beeps twice.
    EXPECT_EQ(dialogs.beeps(), 2);

    // A blank customer box while editing lets a customer be created; a cancelled one changes nothing.
    form->CustomerEdit->clear();
    dialogs.clear();
    form->NewClientBtnClick();
    EXPECT_EQ(shown, 1);
    // A blank box is enough to be let through while editing, even though the stored booking still
    // has its customer.
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // The handler rejected the dialog, so no code may be put into the box.
    EXPECT_TRUE(form->CustomerEdit->text().isEmpty());
    form->CancelBtnClick();
}

TEST_F(Bookings, ListByServiceLimitsTheDayAndEmptyingRestoresIt)
{
    const QDate today = sys::today();
    const auto booking = [&](const char* party, const char* service, const char* type, const char* arrival,
                             const QDate& day) {
        // The reminder date lies two years back, as for a booking without a reminder, so that only
        // BOOKDATE decides on which page a row appears.
        addRow("QJBOOKING", {{"COYCODE", 1}, {"PARTY", party}, {"SERVICE", service}, {"TYPE", type},
                             {"ARRIVAL", arrival}, {"BOOKDATE", day}, {"REMDATE", today.addDays(-730)},
                             {"TABLESTAT", "Open"}});
    };
    booking("Late oil", "WOF", "POS", "15:00:00", today);
    booking("Early oil", "xwofx", "POS", "08:00:00", today);
    booking("Table party", "WOF", "TABLE", "09:00:00", today);
    booking("Hull", "HULL", "POS", "07:00:00", today);
    booking("Tomorrow", "WOF", "POS", "07:00:00", today.addDays(1));
    // Its 06:00 arrival would put it at the top of the list if rows of another company were let
    // in.
    addRow("QJBOOKING", {{"COYCODE", 2}, {"PARTY", "Other company"}, {"SERVICE", "WOF"}, {"TYPE", "POS"},
                         {"ARRIVAL", "06:00:00"}, {"BOOKDATE", today}, {"REMDATE", today.addDays(-730)}});
    // Opened only after the rows are written, because the form reads the day when it is shown.
    auto form = open();
    const auto parties = [&] {
        QStringList names;
        for (int row = 0; row < form->BookingsGrid->rowCount(); ++row)
            names << form->BookingsGrid->value(row, "PARTY").toString();
        return names;
    };
    // Without a reason typed, the day lists both booking types by arrival: 07:00, 08:00, 09:00 and
    // 15:00. "Table party" drops out as soon as a search is active and returns when the box is
    // emptied.
    ASSERT_EQ(parties(), QStringList({"Hull", "Early oil", "Table party", "Late oil"}));

    const struct {
        const char* typed;
        QStringList listed;
    } cases[] = {
        {"wof", {"Early oil", "Late oil"}},  // any case, anywhere in the code, by arrival, only workshop bookings
        {"HUL", {"Hull"}},
        {"w_f", {"Early oil", "Late oil"}},  // a pattern: "_" is any one character
        {"NONE", {}},
        {"", {"Hull", "Early oil", "Table party", "Late oil"}},
    };
    for (const auto& c : cases) {
        // Setting the text is enough to filter; no button is clicked. The cases share one form, so
        // each also shows that the previous filter is gone.
        form->ServiceSearchEdit->setText(c.typed);
        EXPECT_EQ(parties(), c.listed) << c.typed;
    }
}

TEST_F(Bookings, TitleClicksFlipTheOrderAndReadTheDayByNameArrivalOrService)
{
    const QDate today = sys::today();
    const auto booking = [&](const char* party, const char* service, const char* arrival) {
        addRow("QJBOOKING", {{"COYCODE", 1}, {"PARTY", party}, {"SERVICE", service}, {"TYPE", "POS"},
                             {"ARRIVAL", arrival}, {"BOOKDATE", today}, {"REMDATE", today.addDays(-730)},
                             {"TABLESTAT", "Open"}});
    };
    booking("Baker", "WOF", "10:00:00");
    booking("Adams", "HULL", "11:00:00");
    booking("Cole", "AAA", "09:00:00");
    auto form = open();
    const auto parties = [&] {
        QStringList names;
        for (int row = 0; row < form->BookingsGrid->rowCount(); ++row)
            names << form->BookingsGrid->value(row, "PARTY").toString();
        return names;
    };
    ASSERT_EQ(parties(), QStringList({"Cole", "Baker", "Adams"}));  // by arrival
    // The cases form one sequence on one form and cannot be reordered: the direction starts as
    // ascending and each click flips it, whichever title is clicked. So the third click leaves
    // sOrder at DESC while the rows stay in ascending name order, and the arrival click then flips
    // it to ASC. A bold value of -1 means that no title is bold.
    const struct {
        int column;
        const char* order;
        int bold;
        QStringList listed;
    } clicks[] = {
        {0, "DESC", 0, {"Cole", "Baker", "Adams"}},   // name, descending
        {0, "ASC", 0, {"Adams", "Baker", "Cole"}},    // name again, ascending
        {2, "DESC", -1, {"Adams", "Baker", "Cole"}},  // the date title only flips the direction
        {3, "ASC", 3, {"Cole", "Baker", "Adams"}},    // arrival, ascending
        {4, "DESC", 4, {"Baker", "Adams", "Cole"}},   // service, descending
    };
    for (const auto& c : clicks) {
        // Emits the header's own signal in place of a mouse click, so the test does not depend on
        // column positions or on the form being shown.
        emit form->TitleRow->sectionClicked(c.column);
        EXPECT_EQ(form->sOrder, QString::fromLatin1(c.order)) << c.column;
        EXPECT_EQ(form->TitleRow->boldSection(), c.bold) << c.column;
        EXPECT_EQ(parties(), c.listed) << c.column;
    }
}

// The bookings form, also while a booking with a reminder is edited, and the booking reasons form
// fit a 1024 x 768 screen (less the window frame and a task bar).
TEST_F(Bookings, FormsFitASmallScreen)
{
    const QSize screen(1024, 740);
    auto form = open();
    form->show();
    // The minimum size hint is the smallest size the layout can accept, so it shows whether the
    // form can be made to fit, not how large it happens to be now.
    EXPECT_LE(form->minimumSizeHint().width(), screen.width());
    EXPECT_LE(form->minimumSizeHint().height(), screen.height());
    form->NewBtnClick();
    // The ticked reminder and the filled-in reason bring the edit panel to its fuller state, and
    // the size is measured again.
    form->ReminderCheck->setChecked(true);
    form->ServiceEdit->setText("WOF");
    EXPECT_LE(form->minimumSizeHint().width(), screen.width());
    EXPECT_LE(form->minimumSizeHint().height(), screen.height());
    form->CancelBtnClick();

    jobs::TPOSServiceForm reasons;
    reasons.iCoyCode = 1;
    reasons.runShow();
    reasons.show();
    // The reasons form is measured while adding, with its edit controls in use.
    reasons.AddButtonClick();
    EXPECT_LE(reasons.minimumSizeHint().width(), screen.width());
    EXPECT_LE(reasons.minimumSizeHint().height(), screen.height());
}

// The report printer comes from the point-of-sale settings; a printer this computer lacks
// leaves the reports on the default printer.
TEST_F(Bookings, ReportPrinterFromThePointOfSaleSettings)
{
    ASSERT_TRUE(connection->hasTable("QJGLOBAL"));
    const struct {
        const char* name;
        // A missing row and a row with an empty printer name are separate cases, which an empty
        // string alone could not tell apart.
        std::optional<QString> stored;  // no settings row when empty
        QString expectedName;
    } cases[] = {
        {"no settings row", std::nullopt, ""},
        {"printer not installed", QString("Workshop laser on a missing host"), "Workshop laser on a missing host"},
        {"no report printer", QString(""), ""},
    };
    for (const auto& c : cases) {
        // Removes what the previous case wrote, so that each case starts with at most one row for
        // company 1.
        connection->exec("DELETE FROM QJGLOBAL");
        // Another company's settings row, written first, is never the form's.
        connection->exec("INSERT INTO QJGLOBAL (COYCODE, REPORTPRN) VALUES (2, 'Second company laser')");
        if (c.stored)
            connection->exec("INSERT INTO QJGLOBAL (COYCODE, REPORTPRN) VALUES (1, ?)", {*c.stored});
        auto form = std::make_unique<jobs::TQJPOSBookingsForm>();
        form->iCoyCode = 1;
        // Preset to an index that is not the expected one, so the -1 checked below must have been
        // set by runShow and not left over from construction.
        form->iA4idx = 2;
        form->runShow();
        // The stored name is kept even when no such printer is installed; only the index falls
        // back to -1, the default printer.
        EXPECT_EQ(form->sA4Name, c.expectedName) << c.name;
        EXPECT_EQ(form->iA4idx, -1) << c.name;
    }
}

} // namespace
} // namespace jobs_tests
