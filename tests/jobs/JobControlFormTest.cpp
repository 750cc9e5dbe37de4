// The jobs hub driven as a user would: the list of cards by opening date and state, its colours,
// the searches, and the forms it opens.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "invoicing/BillingForm.h"
#include "jobs/ClientClockForm.h"
#include "jobs/JobControlForm.h"
#include "jobs/JobSheetForm.h"
#include "jobs/QORJobsForm.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataGrid.h"
#include "tests/jobs/JobCardFixture.h"

namespace jobs_tests {
namespace {

// Drives the jobs control form against cards dated relative to today and compares what its grid
// shows with plain lists of job numbers. SetUp lays out the cards, open() shows the form for
// company 1 and listed() reads the grid back row by row. Relative dates keep the form's first
// range, thirty days either side of today, picking the same cards on whatever day the tests run.
// Tests that open other forms register a handler with dialogs before the click; the handler notes
// what the form was given and returns Rejected.
class JobControlHub : public JobCardTest {
protected:
    void SetUp() override
    {
        // Has to run first: setCard only updates, so the fixture's SMITH-3 and SHUT-1 must exist
        // before their dates are set.
        JobCardTest::SetUp();
        const QDate today = sys::today();
        // SMITH-3 and SHUT-1 come from the fixture; dates are set relative to today.
        setCard("SMITH-3", today.addDays(-10), today.addDays(5), 1);
        setCard("SHUT-1", today.addDays(-5), today.addDays(20), 0);
        addCard("SMITH", "SMITH-2", "", "Trailer lights");
        // Starts 40 days back, so the first range of 30 days leaves it out until a test moves the
        // first date to 60 days back.
        setCard("SMITH-2", today.addDays(-40), today.addDays(30), 1);
        addCard("SMITH", "abc-1", "", "Stored in lower case");
        setCard("abc-1", today.addDays(-2), today.addDays(30), 1);
        setCompany(2, "Other Yard");
        addCard("OTHER", "OTHER-1", "", "Other company", 2);
        // Open and started today, so nothing but its company keeps this card out of company 1's
        // list.
        setCard("OTHER-1", today, today, 1);
        connection->exec("UPDATE CLIJOBS SET EMPCODE = 'BOB', REGIOID = 'ABC123' WHERE JOBNO = 'SHUT-1'");
    }

    // Matches on the job number alone, so two cards sharing a number would both change, and a
    // number not on file changes nothing.
    void setCard(const QString& jobNo, const QDate& start, const QDate& end, int open)
    {
        connection->exec("UPDATE CLIJOBS SET STARTDATE = ?, ENDDATE = ?, JOBOPEN = ? WHERE JOBNO = ?",
                         {start, end, open, jobNo});
    }

    std::unique_ptr<jobs::TJobControlForm> open()
    {
        auto form = std::make_unique<jobs::TJobControlForm>();
        form->iCoyCode = 1;
        form->runShow();
        return form;
    }

    static QStringList listed(const jobs::TJobControlForm& form)
    {
        QStringList jobs;
        for (int row = 0; row < form.JobsGrid->rowCount(); ++row)
            jobs << form.JobsGrid->value(row, "JOBNO").toString();
        return jobs;
    }
};

TEST_F(JobControlHub, ListsTheCompanysCardsOpenedInTheRangeByStateNewestFirst)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Jobs control: Harbour Marine");
    EXPECT_EQ(form->FromDatePicker->date(), sys::today().addDays(-30));
    EXPECT_EQ(form->ToDatePicker->date(), sys::today().addDays(30));
    // Start dates 2, 5 and 10 days back give this order; SMITH-2 is too old and OTHER-1 belongs to
    // company 2.
    EXPECT_EQ(listed(*form), QStringList({"abc-1", "SHUT-1", "SMITH-3"}));
    EXPECT_EQ(form->JobsGrid->value(1, "CLINAME").toString(), "Closed Account Ltd");
    EXPECT_EQ(form->JobsGrid->value(1, "EMPNAME").toString(), "Bob K Lee");
    EXPECT_EQ(form->JobsGrid->value(1, "PRIORITYTEXT").toString(), "Low");

    struct Case {
        QRadioButton* radio;
        QStringList expected;
    };
    for (const Case& c : {Case{form->OpenRadio, {"abc-1", "SMITH-3"}}, Case{form->ClosedRadio, {"SHUT-1"}},
                          Case{form->AllRadio, {"abc-1", "SHUT-1", "SMITH-3"}}}) {
        // In Qt setChecked does not emit clicked, so the click handler is called by hand on the
        // next line.
        c.radio->setChecked(true);
        form->SelectionClick();
        EXPECT_EQ(listed(*form), c.expected) << c.radio->text().toStdString();
    }

    // Setting the date is enough to reload the list. The loop left "all" chosen, and SMITH-2, the
    // oldest start, joins at the end.
    form->FromDatePicker->setDate(sys::today().addDays(-60));
    EXPECT_EQ(listed(*form), QStringList({"abc-1", "SHUT-1", "SMITH-3", "SMITH-2"}));
}

TEST_F(JobControlHub, DatesInTheWrongOrderAreRefusedAndLeaveTheList)
{
    auto form = open();
    // One day past the second date, which stands at today + 30. The list must keep its three cards
    // after the refusal.
    form->FromDatePicker->setDate(sys::today().addDays(31));
    EXPECT_EQ(dialogs.texts(), QStringList({"The first date must be earlier than the second!"}));
    EXPECT_EQ(dialogs.beeps(), 2);
    EXPECT_EQ(listed(*form).size(), 3);
    dialogs.clear();
    // Puts the first date back where it began, so the next step breaks the order from the other
    // side.
    form->FromDatePicker->setDate(sys::today().addDays(-30));
    form->ToDatePicker->setDate(sys::today().addDays(-31));
    EXPECT_EQ(dialogs.texts(), QStringList({"The second date must be later than the first!"}));
    EXPECT_EQ(listed(*form).size(), 3);
    dialogs.clear();
    form->ToDatePicker->setDate(sys::today().addDays(-30));  // equal dates are accepted
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // The range is now the single day 30 days back, and no card of the company started on it.
    EXPECT_TRUE(listed(*form).isEmpty());
}

TEST_F(JobControlHub, DueAndClosedCardsAreColoured)
{
    const QDate today = sys::today();
    struct Case {
        int days;
        bool open;
        std::optional<QColor> background;
        bool white;
    };
    // Five days is the last day that counts as due and six the first that does not. A closed card
    // takes the closed colour whatever its date, so {5, false} is not red.
    const Case cases[] = {
        {5, true, QColor(255, 0, 0), true},   // due within five days
        {-3, true, QColor(255, 0, 0), true},  // overdue
        {5, false, ui::ClosedRowColour, false},
        {6, true, std::nullopt, false},
        {6, false, ui::ClosedRowColour, false},
    };
    for (const Case& c : cases) {
        const auto look = jobs::TJobControlForm::rowLook(today.addDays(c.days), c.open, today);
        // Stops the test on a mismatch, because c.background is dereferenced below whenever look
        // has a value.
        ASSERT_EQ(look.has_value(), c.background.has_value()) << c.days << " " << c.open;
        if (look) {
            EXPECT_EQ(look->background, *c.background);
            EXPECT_EQ(look->whiteText, c.white);
        }
    }
    // Without a finish date an open card cannot be due, so it gets no colour.
    EXPECT_FALSE(jobs::TJobControlForm::rowLook(QDate(), true, today).has_value());
}

TEST_F(JobControlHub, SearchesMoveToTheCardAndMatchUpperCaseOnly)
{
    auto form = open();
    struct Case {
        QLineEdit* box;
        QString text;
        QString expected;
    };
    // The cases run in order on one form, each starting from the card the one before it reached.
    // "abc" expects SMITH-3 only because the bar code search above it ended there.
    const Case cases[] = {
        {form->JobSearchEdit, "smith", "SMITH-3"},
        {form->RegoSearchEdit, "xyz", "SMITH-3"},        // no such registration: stays
        {form->RegoSearchEdit, "abc123", "SHUT-1"},
        {form->BarCodeSearchEdit, "00000000018", "SMITH-3"},
        {form->JobSearchEdit, "abc", "SMITH-3"},          // stored in lower case: not found
        {form->JobSearchEdit, "s_ut", "SHUT-1"},          // a pattern: "_" is any one character
    };
    for (const Case& c : cases) {
        // Typing alone runs the search. The text is matched in upper case, so "smith" finds
        // SMITH-3 while the stored "abc-1" cannot be found.
        c.box->setText(c.text);
        EXPECT_EQ(form->JobsGrid->currentValue("JOBNO").toString(), c.expected) << qPrintable(c.text);
        // Clearing a box must leave the grid on its card: the "xyz" case still expects the SMITH-3
        // found before it.
        c.box->clear();
    }
}

// A range of a few thousand cards: a card searched for deep in the list is found by a seek and
// shown among the cards the plain SQL puts around it, without reading the cards before it.
TEST_F(JobControlHub, ASearchFindsACardDeepInALongListBySeek)
{
    const QDate today = sys::today();
    // Copies SMITH-2 1500 times under each prefix. All cards of a prefix share one start date, so
    // within it only the row identity settles the order.
    for (const auto& [prefix, started] : {std::pair{"GEN-A-", today.addDays(-20)}, std::pair{"GEN-B-", today.addDays(-25)}})
        connection->exec(QStringLiteral("INSERT INTO CLIJOBS (JOBNO, COYCODE, CLICODE, CLIENTCOY, STARTDATE, ENDDATE, JOBOPEN) "
                                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                                        "SELECT '%1' || n.i, J.COYCODE, J.CLICODE, J.CLIENTCOY, ?, J.ENDDATE, J.JOBOPEN "
                                        "FROM CLIJOBS J, n WHERE J.JOBNO = 'SMITH-2'")
                             .arg(QLatin1String(prefix)),
                         {started});
    // The reference order, read by plain SQL without the form: newest start first, then highest
    // identity.
    QStringList all;
    {
        db::Query q(*connection);
        q.setSql("SELECT JOBNO FROM CLIJOBS WHERE COYCODE = '1' AND STARTDATE BETWEEN :from AND :to "
                 "ORDER BY STARTDATE DESC, " + db::identity() + " DESC");
        q.bind("from", today.addDays(-30));
        q.bind("to", today);
        q.open();
        for (; !q.eof(); q.next())
            all.append(q.asString("JOBNO").trimmed());
    }
    // Two lots of 1500 plus abc-1, SHUT-1 and SMITH-3; SMITH-2 itself started before the range.
    ASSERT_EQ(all.size(), 3003);

    auto form = open();
    form->resize(1024, 768);
    form->show();
    // Lets the shown form finish its layout, which the visibility check further down depends on.
    QCoreApplication::processEvents();
    ui::DataGrid* grid = form->JobsGrid;
    EXPECT_EQ(grid->currentValue("JOBNO").toString().trimmed(), all.first());
    form->JobSearchEdit->setText("GEN-B-700");
    EXPECT_EQ(grid->currentValue("JOBNO").toString().trimmed(), "GEN-B-700");
    // The model counts the rows loaded so far. Reading down from the top to this card would have
    // loaded more than 2000.
    EXPECT_LT(grid->model()->rowCount(), 300) << "the card is found by a seek";
    const qsizetype place = all.indexOf("GEN-B-700");
    // With identities rising with n, the place is 3 + 1500 + 800 = 2303: the three single cards,
    // all of GEN-A, then GEN-B-1500 down to GEN-B-701.
    ASSERT_GT(place, 2000);
    const int row = grid->currentRow();
    // Compares by distance from the found card, since its row in the grid need not equal its place
    // in the full list.
    for (int k = -10; k <= 10; ++k)
        EXPECT_EQ(grid->value(row + k, "JOBNO").toString().trimmed(), all.value(place + k)) << k;
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex()).center()));

    // Read on to both ends from there: every card of the range once, newest start first.
    QStringList shown;
    // rowCount() is asked again on each pass, so rows that reading brings in are walked too.
    for (int r = 0; r < grid->rowCount(); ++r)
        shown.append(grid->value(r, "JOBNO").toString().trimmed());
    EXPECT_EQ(shown, all);
    EXPECT_EQ(grid->currentValue("JOBNO").toString().trimmed(), "GEN-B-700");
}

TEST_F(JobControlHub, EditingACardReturnsToItWithTheSelectionReset)
{
    auto form = open();
    form->OpenRadio->setChecked(true);
    form->SelectionClick();
    form->FromDatePicker->setDate(sys::today().addDays(-15));
    // Open cards from 15 days back are abc-1 and SMITH-3, so row 1 is SMITH-3. After the reset it
    // stands at row 2, which means the form must find it again by card and not by row number.
    form->JobsGrid->setCurrentRow(1);
    QString opened;
    dialogs.onForm<jobs::TQORJobsForm>([&](jobs::TQORJobsForm& card) {
        opened = card.sCliCode + "/" + card.sJobCard;
        EXPECT_FALSE(card.bBrowsing);
        EXPECT_TRUE(card.bFrmControl);
        EXPECT_TRUE(card.bEditing);
        return int(QDialog::Rejected);
    });
    form->JobsGridDblClick();
    EXPECT_EQ(opened, "SMITH/SMITH-3");
    EXPECT_TRUE(form->AllRadio->isChecked());
    EXPECT_EQ(form->FromDatePicker->date(), sys::today().addDays(-30));
    EXPECT_EQ(listed(*form).size(), 3);
    EXPECT_EQ(form->JobsGrid->currentValue("JOBNO").toString(), "SMITH-3");
}

TEST_F(JobControlHub, JobClockNeedsTheChargeUnitAndAList)
{
    QString clockCard;
    dialogs.onForm<jobs::TClientClockForm>([&](jobs::TClientClockForm& clock) {
        clockCard = clock.sJobCard;
        return int(QDialog::Rejected);
    });
    QString sheetCustomer = "unset";
    dialogs.onForm<jobs::TJobSheetForm>([&](jobs::TJobSheetForm& sheet) {
        sheetCustomer = sheet.sCliCode;
        return int(QDialog::Rejected);
    });
    auto form = open();
    form->JobClockBtnClick();
    // A newly opened list stands on its first row, the newest card.
    EXPECT_EQ(clockCard, "abc-1");
    form->JobSheetsBtnClick();
    EXPECT_EQ(sheetCustomer, "SMITH");
    QString invoiceCustomer;
    dialogs.onForm<invoicing::TBillingForm>([&](invoicing::TBillingForm& billing) {
        invoiceCustomer = billing.sClientCode;
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(form->InvoicesBtn->isEnabled());
    form->InvoicesBtnClick();
    EXPECT_EQ(invoiceCustomer, "SMITH");

    // The last argument is the charge unit, and zero counts as not set. The form picks up the
    // change when it is activated again.
    setCompany(1, "Harbour Marine", 0);
    form->runActivate();
    clockCard.clear();
    form->JobClockBtnClick();
    EXPECT_TRUE(clockCard.isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList({"You need to set the charge unit in Company Control!"}));
    EXPECT_EQ(dialogs.beeps(), 2);

    // An empty list opens no clock and a job sheet with no customer.
    dialogs.clear();
    // Restores the charge unit, so that only the empty list can keep the clock from opening.
    setCompany(1, "Harbour Marine", 15);
    connection->exec("DELETE FROM CLIJOBS WHERE COYCODE = '1'");
    form->runActivate();
    form->JobClockBtnClick();
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
    form->JobSheetsBtnClick();
    // Still held "SMITH" from the earlier click, so the empty text shows that the sheet did open
    // again. dialogs.clear() forgets the forms shown but keeps their handlers.
    EXPECT_EQ(sheetCustomer, "");
}

// At 1024 x 768 each search box of the hub is wide enough to read what is typed in it.
TEST_F(JobControlHub, SearchBoxesAreWideEnoughAtASmallScreen)
{
    auto form = open();
    form->show();
    // A larger minimum would keep the form from shrinking to the width set next, and the boxes
    // would be measured on a wider form.
    EXPECT_LE(form->minimumSizeHint().width(), 1024);
    form->resize(1024, 740);
    for (QLineEdit* box : {form->JobSearchEdit, form->BarCodeSearchEdit, form->RegoSearchEdit})
        EXPECT_GE(box->width(), 90);
}

} // namespace
} // namespace jobs_tests
