// The customer pick list driven as a user would: opening, sorting, the four searches, select,
// cancel and the way to the customer hub and back.
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "CustomerFixture.h"
#include "platform/ui/BoldTitleHeader.h"
#include "customers/ClientListForm.h"
#include "customers/CustomerForm.h"
#include "platform/ui/DataGrid.h"

using namespace customers;
using customers_test::CustomerFixture;

namespace {

// Reads one field from top row to bottom, so a comparison checks the order of the rows as well as
// which rows are there. An empty grid gives an empty list.
QStringList column(const ui::DataGrid* grid, const QString& field)
{
    QStringList values;
    for (int row = 0; row < grid->rowCount(); ++row)
        values << grid->value(row, field).toString();
    return values;
}

} // namespace

// Each test starts with the list already open on company coy, showing C1 to C4. The codes, last
// names and phone numbers sort differently from one another, so an expected list of codes also
// tells which column the rows were sorted by.
class ClientListFormTest : public CustomerFixture {
protected:
    void SetUp() override
    {
        CustomerFixture::SetUp();
        addCompany(2, "Other Yard");
        addCustomer("C1", "Jo", "Smith", coy, {{"POSTADDR1", "PO Box 12"}, {"PHONENUM", "555 0101"}});
        addCustomer("C2", "Smita", "Bell", coy, {{"POSTADDR1", "14 Quay St"}, {"PHONENUM", "555 0202"}});
        // The trailing 0 makes C3 the closed customer; the yellow row test looks it up by this
        // code.
        addCustomer("C3", "Ann", "Kismet", coy, {{"POSTADDR1", "Box 7"}, {"PHONENUM", "021 777"}}, 0);
        addCustomer("C4", "Tom", "Rowe", coy, {{"POSTADDR1", "1 Harbour Rd"}, {"PHONENUM", "09 888"}});
        // X1 sits in company 2 but would match "sm", "box" and "555", so a search that ignored the
        // company would bring it into the results.
        addCustomer("X1", "Sam", "Smithers", 2, {{"POSTADDR1", "PO Box 12"}, {"PHONENUM", "555 0101"}});
        // The company has to be set before runShow, which fills the grid from it.
        list.iCoyCode = coy;
        list.runShow();
    }

    QStringList codes() const { return column(list.DBGrid1, "CLICODE"); }

    // Built together with the fixture, before SetUp adds any customers, so the rows it shows are
    // read during runShow.
    TClientListForm list;
};

TEST_F(ClientListFormTest, OpensByLastNameDescendingAndSortsByAClickedTitle)
{
    EXPECT_EQ(list.windowTitle(), "Customer list for : Harbour Marine");
    EXPECT_EQ(codes(), QStringList({"C1", "C4", "C3", "C2"}));  // Smith, Rowe, Kismet, Bell
    EXPECT_EQ(list.sSortOrder, "DESC");

    // The first click turns the opening DESC into ascending order, and a second click on the same
    // title turns it back.
    list.DBGrid1TitleClick(0);  // "Code"
    EXPECT_EQ(codes(), QStringList({"C1", "C2", "C3", "C4"}));
    EXPECT_EQ(list.TitleRow->boldSection(), 0);
    list.DBGrid1TitleClick(0);
    EXPECT_EQ(codes(), QStringList({"C4", "C3", "C2", "C1"}));

    list.DBGrid1TitleClick(4);  // "Phone No." ascending
    // Phone numbers compare as text: "021 777" comes before "09 888" because 2 is less than 9 at
    // the second character, and both come before "555".
    EXPECT_EQ(codes(), QStringList({"C3", "C4", "C1", "C2"}));
    EXPECT_EQ(list.TitleRow->boldSection(), 4);

    // The position in this list is the section number that DBGrid1TitleClick takes, so moving a
    // column also changes what the clicks above mean.
    const QStringList titles = {"Code", "Full Name", "Last or Company name", "Postal Address", "Phone No."};
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(list.DBGrid1->model()->headerData(i, Qt::Horizontal).toString(), titles[i]);
}

TEST_F(ClientListFormTest, SearchesListOnlyTheCompanysMatchesInAnyCase)
{
    struct Case {
        const char* name;
        QLineEdit* box;
        QString text;
        // Expected in display order, which depends on the box used. The phone search sorts by
        // number descending, so 555 0202 (C2) precedes 555 0101 (C1); last name order would put C1
        // first.
        QStringList codes;
    } cases[] = {
        {"last name sm", list.NameSrchEdit, "sm", {"C1", "C3"}},      // Smith, Kismet
        {"last name SM", list.NameSrchEdit, "SM", {"C1", "C3"}},
        {"first name", list.edFName, "  smi ", {"C2"}},               // Smita, not the other company's Sam
        {"postal address", list.AddressSrchEdit, "box", {"C1", "C3"}},  // by address descending
        {"phone", list.edPhoneSrch, "555", {"C2", "C1"}},
        {"no match", list.NameSrchEdit, "zz", {}},
        // What is typed is a pattern: "_" is any one character, "%" any run; a backslash is itself.
        {"underscore", list.NameSrchEdit, "o_e", {"C4"}},
        {"percent", list.NameSrchEdit, "s%t", {"C1", "C3"}},
        {"backslash", list.NameSrchEdit, "\\", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting the text is enough to search; no button or key follows. As patterns, "o_e" finds
        // the "owe" in Rowe, and "s%t" finds "Smit" in Smith and "smet" in Kismet.
        c.box->setText(c.text);
        EXPECT_EQ(codes(), c.codes);
        // Clearing has to bring back the full opening order, which also gives the next case the
        // same starting point.
        c.box->clear();
        EXPECT_EQ(codes(), QStringList({"C1", "C4", "C3", "C2"}));
    }
    // A search without a match just leaves the grid empty; it raises no message.
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(ClientListFormTest, ASearchKeepsTheSortDirectionAndClearingListsAllByLastName)
{
    list.DBGrid1TitleClick(0);  // code ascending; the direction is now ASC
    list.NameSrchEdit->setText("sm");
    // The search moves the sort to the last name but keeps ASC. Code order would have given C1
    // before C3.
    EXPECT_EQ(codes(), QStringList({"C3", "C1"}));  // Kismet, Smith
    EXPECT_EQ(list.TitleRow->boldSection(), 0);
    // A box holding just spaces counts as empty, so all four customers return.
    list.NameSrchEdit->setText("  ");
    EXPECT_EQ(codes(), QStringList({"C2", "C3", "C4", "C1"}));  // all, by last name ascending
}

TEST_F(ClientListFormTest, EnteringABoxEmptiesTheOtherAndListsAllAgain)
{
    list.NameSrchEdit->setText("rowe");
    ASSERT_EQ(codes(), QStringList({"C4"}));
    // The Enter handlers are called directly, in place of moving the focus between the boxes.
    list.AddressSrchEditEnter();
    EXPECT_TRUE(list.NameSrchEdit->text().isEmpty());
    EXPECT_EQ(codes().size(), 4);

    list.AddressSrchEdit->setText("quay");
    list.NameSrchEditEnter();
    EXPECT_TRUE(list.AddressSrchEdit->text().isEmpty());

    list.edFName->setText("ann");
    list.edFNameEnter();
    // The first name box keeps its own text when entered, while the phone box below is emptied by
    // its own handler.
    EXPECT_EQ(list.edFName->text(), "ann");

    list.edPhoneSrch->setText("777");
    ASSERT_EQ(codes(), QStringList({"C3"}));
    list.edPhoneSrchEnter();
    EXPECT_TRUE(list.edPhoneSrch->text().isEmpty());
    EXPECT_EQ(codes().size(), 4);
}

TEST_F(ClientListFormTest, SelectReturnsTheCodeAndCancelReturnsNothing)
{
    // Rows count from 0 in the opening order C1, C4, C3, C2, so row 2 is C3.
    list.DBGrid1->setCurrentRow(2);
    list.SelectButtonClick();
    EXPECT_TRUE(list.bSelected);
    EXPECT_EQ(list.CodeHolder, "C3");
    EXPECT_EQ(list.result(), QDialog::Accepted);

    TClientListForm other;
    other.iCoyCode = coy;
    other.runShow();
    other.CloseBitBtnClick();
    EXPECT_FALSE(other.bSelected);
    EXPECT_TRUE(other.CodeHolder.isEmpty());

    // An empty list still allows Select, which hands back an empty code.
    TClientListForm empty;
    // No company 7 was added, so the list opens without rows.
    empty.iCoyCode = 7;
    empty.runShow();
    ASSERT_EQ(empty.DBGrid1->rowCount(), 0);
    empty.SelectButtonClick();
    EXPECT_TRUE(empty.bSelected);
    EXPECT_TRUE(empty.CodeHolder.isEmpty());
}

TEST_F(ClientListFormTest, AnOpenerThatSetsNoCompanyGetsTheFirstCompany)
{
    TClientListForm unset;
    unset.runShow();
    EXPECT_EQ(unset.iCoyCode, coy);
    // Four rows confirm that the grid was loaded for the company filled in, since company 2 has a
    // single customer.
    EXPECT_EQ(column(unset.DBGrid1, "CLICODE").size(), 4);
}

TEST_F(ClientListFormTest, ReturningFromMaintainClientsResetsSortAndSelection)
{
    int hubCompany = -1;
    bool fromList = false;
    bool listButtonEnabled = true;
    // The handler runs while BitBtn1Click has the hub open. It copies what it sees into the locals
    // above, which are checked once the click has returned.
    dialogs.onForm<TCustomerForm>([&](TCustomerForm& hub) {
        hubCompany = hub.iCoyCode;
        fromList = hub.bFromClList;
        hub.runShow();
        listButtonEnabled = hub.ListBtn->isEnabled();
        EXPECT_EQ(CustomerForm, &hub);
        hub.runClose();
        return int(QDialog::Rejected);
    });
    // Sort, row and code are all moved off their opening values first, so that the reset on return
    // can be seen.
    list.DBGrid1TitleClick(0);
    list.DBGrid1->setCurrentRow(3);
    list.CodeHolder = "C4";

    list.BitBtn1Click();
    EXPECT_EQ(hubCompany, coy);
    EXPECT_TRUE(fromList);
    EXPECT_FALSE(listButtonEnabled);
    EXPECT_EQ(list.sSortOrder, "DESC");
    EXPECT_EQ(codes(), QStringList({"C1", "C4", "C3", "C2"}));
    EXPECT_EQ(list.DBGrid1->currentRow(), 0);
    EXPECT_TRUE(list.CodeHolder.isEmpty());
    EXPECT_FALSE(list.bSelected);
    // -1 means that no title is bold, although Code was clicked before the visit to the hub.
    EXPECT_EQ(list.TitleRow->boldSection(), -1);
}

TEST_F(ClientListFormTest, ClosedCustomersAreDrawnOnYellow)
{
    const int closedRow = codes().indexOf("C3");
    const int openRow = codes().indexOf("C1");
    const QVariant closed = list.DBGrid1->model()->data(list.DBGrid1->model()->index(closedRow, 0), Qt::BackgroundRole);
    const QVariant open = list.DBGrid1->model()->data(list.DBGrid1->model()->index(openRow, 0), Qt::BackgroundRole);
    EXPECT_EQ(closed.value<QColor>(), ui::ClosedRowColour);
    // An open customer's row supplies no background at all, so the view paints its usual one.
    EXPECT_FALSE(open.isValid());
    EXPECT_EQ(list.ClosedLabel->text(), "Customer is closed");
    // The yellow label explains rows: on a search that finds none it goes, and comes back.
    EXPECT_TRUE(list.ClosedLabel->isVisibleTo(&list));
    list.NameSrchEdit->setText("Nobody by this name");
    ASSERT_TRUE(list.DBGrid1->isEmpty());
    // isVisibleTo asks whether the label would show if the form did, so the check does not depend
    // on the window being on screen.
    EXPECT_FALSE(list.ClosedLabel->isVisibleTo(&list));
    list.NameSrchEdit->setText("Kis");
    EXPECT_TRUE(list.ClosedLabel->isVisibleTo(&list));
}
