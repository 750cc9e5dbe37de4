// The code pick lists (staff, work types, plant, overheads, activities) and the job card list.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "jobs/EmpListForm.h"
#include "jobs/JobListForm.h"
#include "jobs/QORJobsForm.h"
#include "jobs/ListJobsForm.h"
#include "jobs/OverheadListForm.h"
#include "jobs/PlantListForm.h"
#include "jobs/WorkTypeForm.h"
#include "platform/ui/DataGrid.h"
#include "tests/jobs/JobsFixture.h"

namespace jobs_tests {
namespace {

// Seeds code and job tables for two companies, opens the pick dialogs on them and checks what they
// list, what a choice hands back and what reopening forgets. CodePickListTest drives five code
// lists through their shared base class from the kLists table, while ListJobsTest covers the job
// card list with its searches, closed-card colour, New button and windowed reading. The starting
// rows are written first, then a form gets iCoyCode, and only then does runShow read the data. The
// form stays usable after runShow returns, so the tests call its click handlers directly and read
// its public result fields.
class CodePickListTest : public JobsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because setCompany and addRow both dereference `connection`.
        JobsTest::SetUp();
        setCompany(1, "Acme Motors");
        // The second company gives the lists rows they must leave out, and a name of its own to
        // show in the staff caption.
        setCompany(2, "Bell Marine");
        // Entered out of code order; one inactive of each kind that has a status.
        addRow("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "ZED"}, {"EMPFULLNA", "Zed A Smith"}, {"ACTIVE", 1}});
        addRow("TIMCODE", {{"COYCODE", 2}, {"EMPCODE", "OTHER"}, {"EMPFULLNA", "Other Company"}, {"ACTIVE", 1}});
        // AMY is inactive and entered after ZED, yet the staff list is expected as ZED, AMY: it
        // neither hides inactive staff nor sorts them by code.
        addRow("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "AMY"}, {"EMPFULLNA", "Amy B Jones"}, {"ACTIVE", 0}});
        addRow("JOBTYPE", {{"COYCODE", 1}, {"TYPECODE", "SERV"}, {"TYPEDESC", "Service"}});
        addRow("JOBTYPE", {{"COYCODE", 1}, {"TYPECODE", "INST"}, {"TYPEDESC", "Install"}});
        // With this row an unfiltered work type list would have three entries instead of two.
        addRow("JOBTYPE", {{"COYCODE", 2}, {"TYPECODE", "HULL"}, {"TYPEDESC", "Hull work"}});
        addRow("YUXPLANT", {{"COYCODE", 1}, {"PLTCODE", "TRUCK"}, {"PLTDESC", "Tow truck"}, {"STATUS", "A"}});
        addRow("YUXPLANT", {{"COYCODE", 1}, {"PLTCODE", "CRANE"}, {"PLTDESC", "Crane"}, {"STATUS", "I"}});
        addRow("OHCODE", {{"COYCODE", 1}, {"OHCODE", "ADMIN"}, {"OHDESC", "Office work"}});
        addRow("OHCODE", {{"COYCODE", 1}, {"OHCODE", "CLEAN"}, {"OHDESC", "Cleaning"}});
        addRow("JOBCODE", {{"COYCODE", 1}, {"JOBCODE", "WELD"}, {"JOBDESC", "Welding"}});
        addRow("JOBCODE", {{"COYCODE", 1}, {"JOBCODE", "PAINT"}, {"JOBDESC", "Painting"}});
    }
};

struct ListCase {
    const char* name;
    // A factory rather than a form, so each case builds its own dialog inside the test body, and
    // the different form classes can be handled through the CodePickList base.
    std::function<std::unique_ptr<jobs::CodePickList>()> make;
    const char* caption;
    QStringList codes;  // in the order listed for company 1
};

// The expected orders differ by list. Work types and activities come as entered (SERV before INST,
// WELD before PAINT), while plant comes by code: TRUCK is entered first but CRANE is listed first.
// Each case needs at least two codes, because the test picks the second one.
const ListCase kLists[] = {
    {"staff", [] { return std::make_unique<jobs::TEmpListForm>(); },
     "List/select employees and vehicles for :Acme Motors", {"ZED", "AMY"}},
    {"work types", [] { return std::make_unique<jobs::TWorkTypeForm>(); }, "View/Select Work Types", {"SERV", "INST"}},
    {"plant", [] { return std::make_unique<jobs::TPlantListForm>(); }, "List/select plant for :Acme Motors",
     {"CRANE", "TRUCK"}},
    {"overheads", [] { return std::make_unique<jobs::TOverheadListForm>(); }, "Overheads belonging to:  Acme Motors",
     {"ADMIN", "CLEAN"}},
    {"activities", [] { return std::make_unique<jobs::TJobListForm>(); }, "Select from employee activities",
     {"WELD", "PAINT"}},
};

TEST_F(CodePickListTest, ListsTheCompanysCodesAndReturnsTheChosenOne)
{
    for (const ListCase& c : kLists) {
        // Adds the case name to any failure in this pass, since the same checks run for five
        // forms.
        SCOPED_TRACE(c.name);
        auto list = c.make();
        list->iCoyCode = 1;
        list->runShow();
        EXPECT_EQ(list->windowTitle(), QString::fromLatin1(c.caption));
        QStringList shown;
        for (int row = 0; row < list->rowCount(); ++row)
            shown << list->codeAt(row);
        // Compares order as well as content, and a code of company 2 would make the lists differ.
        EXPECT_EQ(shown, c.codes);
        EXPECT_FALSE(list->bSelected);

        list->moveTo(1);  // inactive staff and plant can be chosen too
        list->SelectButtonClick();
        EXPECT_EQ(list->result(), QDialog::Accepted);
        EXPECT_TRUE(list->bSelected);
        // Rows count from zero, so moveTo(1) matches codes.at(1): INST for work types, CLEAN for
        // overheads.
        EXPECT_EQ(list->CodeHolder, c.codes.at(1));

        // Opened again, the previous choice is forgotten; Exit leaves nothing chosen.
        list->runShow();
        // The same form object is shown twice, so runShow itself has to reset both result fields;
        // otherwise a caller that reuses a form would read the earlier choice after Exit.
        EXPECT_FALSE(list->bSelected);
        EXPECT_TRUE(list->CodeHolder.isEmpty());
        list->ExitBtnClick();
        EXPECT_EQ(list->result(), QDialog::Rejected);
        EXPECT_FALSE(list->bSelected);
        EXPECT_TRUE(list->CodeHolder.isEmpty());
    }
}

TEST_F(CodePickListTest, WithoutAKnownCompanyTheFirstCompanyIsListed)
{
    // Covers the "no company" constant, zero, and a number that has no control row.
    for (int coy : {ui::NoCompany, 0, 99}) {
        jobs::TWorkTypeForm list;
        list.iCoyCode = coy;
        list.runShow();
        // Two rows mean company 1 was used: filtering on 99 would give none and no filter would
        // give three. The assertion also stops the test before codeAt reads a row that is not
        // there.
        ASSERT_EQ(list.rowCount(), 2) << coy;
        EXPECT_EQ(list.codeAt(0), "SERV");
    }
    // A known company is not replaced by the first one: both the caption and the single row belong
    // to company 2.
    jobs::TEmpListForm staff;
    staff.iCoyCode = 2;
    staff.runShow();
    EXPECT_EQ(staff.windowTitle(), "List/select employees and vehicles for :Bell Marine");
    ASSERT_EQ(staff.rowCount(), 1);
    EXPECT_EQ(staff.codeAt(0), "OTHER");
}

TEST_F(CodePickListTest, SelectingOnAnEmptyListReturnsOkAndNoCode)
{
    // Empties the table for both companies, so falling back to another company could not fill the
    // list.
    connection->exec("DELETE FROM OHCODE");
    jobs::TOverheadListForm list;
    list.iCoyCode = 1;
    list.runShow();
    EXPECT_EQ(list.rowCount(), 0);
    list.SelectButtonClick();
    EXPECT_EQ(list.result(), QDialog::Accepted);
    // An accepted dialog with bSelected set does not guarantee a code. Callers have to test
    // CodeHolder for empty as well.
    EXPECT_TRUE(list.bSelected);
    EXPECT_TRUE(list.CodeHolder.isEmpty());
}

class ListJobsTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        setCompany(1, "Acme Motors");
        addClient("SMITH", "Smith", 1);
        addClient("JONES", "Jones", 1);
        addClient("SMITH", "Smith", 2);
        // Job number SMITH-1 exists in both companies with different bar codes. A search that
        // forgets the company would therefore show SMITH-1 twice in jobNumbers.
        addJob("SMITH-1", "SMITH", 1, "2000000000018", 1);
        addJob("SMITH-2", "SMITH", 1, "", 0);  // closed
        addJob("JONES-1", "JONES", 1, "4006381333931", 1);
        addJob("SMITH-1", "SMITH", 2, "2000000000025", 1);
    }
    void addClient(const QString& code, const QString& last, int coy)
    {
        // CLIENTCOY joins code and company, so SMITH of company 1 is "SMITH-1" and SMITH of
        // company 2 is "SMITH-2". These keys look just like job numbers but are compared with a
        // different column.
        addRow("CLIENTS", {{"COYCODE", coy}, {"CLICODE", code}, {"LNAME", last}, {"FULLNAME", "Mr " + last},
                           {"CLIENTCOY", code + "-" + QString::number(coy)}});
    }
    void addJob(const QString& jobNo, const QString& client, int coy, const QString& barCode, int open)
    {
        addRow("CLIJOBS", {{"COYCODE", QString::number(coy)}, {"JOBNO", jobNo}, {"CLICODE", client},
                           {"CLIENTCOY", client + "-" + QString::number(coy)}, {"CLIJOBNO", barCode},
                           {"DESC", "Work for " + client}, {"JOBOPEN", open}, {"STARTDATE", QDate(2026, 1, 5)}});
    }
    // Sorted so that the tests compare which cards are listed and not their order. Duplicates are
    // kept, so a card listed twice still fails the comparison.
    static QStringList jobNumbers(const jobs::TListJobsForm& list)
    {
        QStringList out;
        for (int row = 0; row < list.rowCount(); ++row)
            out << list.valueAt(row, "JOBNO");
        out.sort();
        return out;
    }
};

TEST_F(ListJobsTest, OneCustomersJobsThenASearchAcrossTheCompany)
{
    jobs::TListJobsForm list;
    list.iCoyCode = 1;
    // This is the customer key (SMITH in company 1), not the job card of the same spelling; it
    // must be set before runShow reads the list.
    list.sClientCoy = "SMITH-1";
    list.runShow();
    EXPECT_EQ(list.windowTitle(), "Jobs list for a selected customer.");
    EXPECT_EQ(jobNumbers(list), QStringList({"SMITH-1", "SMITH-2"}));
    EXPECT_TRUE(list.SelectButton->isEnabled());

    // Lower-case "jon" finds "Jones", so the name search ignores case, and it looks beyond the
    // customer the list was opened for.
    list.LNameSearchEdit->setText("jon");
    EXPECT_EQ(jobNumbers(list), QStringList({"JONES-1"}));
    EXPECT_FALSE(list.SelectButton->isEnabled());  // another customer's card

    // A new search empties the other boxes; clearing it brings back the customer's list.
    list.BarCodeSearchEdit->setText("000000000");
    EXPECT_TRUE(list.LNameSearchEdit->text().isEmpty());
    // The nine zeros sit inside 2000000000018, after its first digit, so the match is not tied to
    // the start. Company 2's 2000000000025 contains them too and must stay out.
    EXPECT_EQ(jobNumbers(list), QStringList({"SMITH-1"}));
    list.BarCodeSearchEdit->clear();
    EXPECT_EQ(jobNumbers(list), QStringList({"SMITH-1", "SMITH-2"}));
}

TEST_F(ListJobsTest, AllJobsOfTheCompanyAndAClosedCardStillSelectable)
{
    jobs::TListJobsForm list;
    list.iCoyCode = 1;
    list.runShow();
    EXPECT_EQ(list.windowTitle(), "List of all jobs.");
    EXPECT_EQ(jobNumbers(list), QStringList({"JONES-1", "SMITH-1", "SMITH-2"}));

    list.CliCodeSearchEdit->setText("j%s");  // a pattern: "%" is any run of characters
    EXPECT_EQ(jobNumbers(list), QStringList({"JONES-1"}));
    list.CliCodeSearchEdit->setText("smi");
    EXPECT_EQ(jobNumbers(list), QStringList({"SMITH-1", "SMITH-2"}));
    // The closed card is looked up by number because the test does not assume where the list
    // places it; -1 means it was not found.
    int closed = -1;
    for (int row = 0; row < list.rowCount(); ++row)
        if (list.valueAt(row, "JOBNO") == "SMITH-2")
            closed = row;
    ASSERT_GE(closed, 0);
    // The colour is read through the model's background role, which is what the grid's view asks
    // for when painting, so nothing has to be drawn.
    const QVariant background = list.DBGrid1->model()->data(list.DBGrid1->model()->index(closed, 0), Qt::BackgroundRole);
    EXPECT_EQ(background.value<QBrush>().color(), QColor(255, 0, 0));
    list.moveTo(closed);
    // With no customer given, the button is not limited to one customer's cards, and a closed card
    // does not disable it either.
    EXPECT_TRUE(list.SelectButton->isEnabled());
    list.SelectButtonClick();
    EXPECT_EQ(list.result(), QDialog::Accepted);
    EXPECT_EQ(list.sCliJobNo, "SMITH-2");
}

TEST_F(ListJobsTest, NewJobOpensTheJobCardFormAndTheListShowsTheNewCard)
{
    jobs::TListJobsForm list;
    list.iCoyCode = 1;
    list.runShow();
    EXPECT_TRUE(list.NewJobButton->isEnabled());
    // The handler stands in for the job card screen and must be registered before the click. It
    // checks what the list passes in, then writes the row that the list has to pick up when the
    // screen returns.
    dialogs.onForm<jobs::TQORJobsForm>([this](jobs::TQORJobsForm& card) {
        EXPECT_EQ(card.iCoyCode, 1);
        EXPECT_TRUE(card.sCliCode.isEmpty());
        EXPECT_FALSE(card.bFromClient);
        EXPECT_FALSE(card.SearchJobsBtn->isEnabled());
        addJob("JONES-2", "JONES", 1, "", 1);  // what saving a new card leaves behind
        return int(QDialog::Accepted);
    });
    list.NewJobButtonClick();
    EXPECT_EQ(dialogs.formsShown().size(), 1);
    EXPECT_EQ(jobNumbers(list), QStringList({"JONES-1", "JONES-2", "SMITH-1", "SMITH-2"}));
}

// A company with a few thousand job cards: the list opens reading a window of them, and its
// buttons step through them reading only as far as the row they move to, the Select button
// following the customer of each row.
TEST_F(ListJobsTest, ALongListOpensOnAWindowAndItsButtonsStepThroughIt)
{
    // Crosses the numbers 1 to 1500 with two cards of company 1, which adds 3000 cards such as
    // SMITH-1-1 and JONES-1-1500. The company condition keeps company 2's SMITH-1 from being
    // multiplied too.
    connection->exec("INSERT INTO CLIJOBS (COYCODE, JOBNO, CLICODE, CLIENTCOY, CLIJOBNO, JOBOPEN, STARTDATE) "
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                     "SELECT J.COYCODE, J.JOBNO || '-' || n.i, J.CLICODE, J.CLIENTCOY, '', J.JOBOPEN, J.STARTDATE "
                     "FROM CLIJOBS J, n WHERE J.COYCODE = '1' AND J.JOBNO IN ('SMITH-1', 'JONES-1')");
    jobs::TListJobsForm list;
    list.iCoyCode = 1;
    list.sClientCoy = "SMITH-1";
    list.resize(1024, 768);
    list.runShow();
    ui::DataGrid* grid = list.DBGrid1;
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(list.valueAt(0, "CLIENTCOY"), "SMITH-1");
    EXPECT_TRUE(list.SelectButton->isEnabled());
    // The customer has 1502 cards here (SMITH-1, its 1500 copies and SMITH-2), so a model of under
    // 300 rows shows that the rest is still unread.
    EXPECT_LT(grid->model()->rowCount(), 300) << "opening reads a window, not the customer's cards";

    // Every customer's cards: Select only for the customer's own.
    list.LNameSearchEdit->setText("%");
    EXPECT_LT(grid->model()->rowCount(), 300);
    auto* next = list.findChild<QToolButton*>("NextBtn");
    auto* prior = list.findChild<QToolButton*>("PriorBtn");
    auto* last = list.findChild<QToolButton*>("LastBtn");
    // findChild returns null when no child has that name and type, so the pointers are checked
    // before use.
    ASSERT_TRUE(next && prior && last);
    QStringList owners;
    for (int step = 1; step <= 40; ++step) {
        next->click();
        // The search leaves the list on row 0, so after click number `step` the current row is
        // `step`. Stopping at the first mismatch keeps the owners collected below in line with
        // their rows.
        ASSERT_EQ(list.currentRow(), step);
        const QString owner = list.valueAt(step, "CLIENTCOY");
        owners << owner;
        EXPECT_EQ(list.SelectButton->isEnabled(), owner == "SMITH-1") << step;
    }
    prior->click();
    EXPECT_EQ(list.currentRow(), 39);
    // owners starts with row 1, so row 39 is at index 38.
    EXPECT_EQ(list.SelectButton->isEnabled(), owners.value(38) == "SMITH-1");
    EXPECT_LT(grid->model()->rowCount(), 300) << "the buttons read only as far as the row they move to";

    // The last card; Next stays on it.
    last->click();
    // Two cards with 1500 copies each make 3002, and SMITH-2 makes 3003, so the last row is 3002.
    const int cards = 2 * 1501 + 1;  // SMITH-2 too
    EXPECT_EQ(list.currentRow(), cards - 1);
    EXPECT_EQ(list.SelectButton->isEnabled(), list.valueAt(cards - 1, "CLIENTCOY") == "SMITH-1");
    next->click();
    EXPECT_EQ(list.currentRow(), cards - 1);
    // Reading one row past the end gives an empty text rather than the last card's value.
    EXPECT_EQ(list.valueAt(cards, "JOBNO"), "");
}

} // namespace
} // namespace jobs_tests
