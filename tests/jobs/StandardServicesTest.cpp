// Booking reasons, standard services with their items, and the reason pick list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "jobs/ListPOSServicesForm.h"
#include "jobs/POSServiceForm.h"
#include "jobs/SetServiceForm.h"
#include "jobs/StandardServices.h"
#include "platform/db/Error.h"
#include "platform/db/RowById.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "tests/jobs/JobsFixture.h"
#include "support/TestFolders.h"

namespace jobs_tests {
namespace {

// The tests drive the forms by calling their handlers directly, then compare the messages
// collected in dialogs and the rows in the tables. The starting data holds two booking reasons for
// company 1 plus two rows that its lists must leave out.
class StandardServicesTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        setCompany(1, "Acme Motors");
        // The order matters: the lists show reasons as they were added, so tests reach WOF at row
        // 0 and SERV at row 1.
        addReason("WOF", "Warrant of fitness", 0);
        addReason("SERV", "Full service", 0);
        // Two rows that must stay out of company 1's booking reasons: one has another SERVTYPE,
        // the other belongs to company 2.
        addRow("QJSERVICE", {{"COYCODE", 1}, {"SERVCODE", "TABLE"}, {"SERVDESCR", "Not a booking"}, {"SERVTYPE", "REST"}});
        addRow("QJSERVICE", {{"COYCODE", 2}, {"SERVCODE", "HULL"}, {"SERVDESCR", "Other company"}, {"SERVTYPE", "POS"}});
    }
    // HASMENU marks a reason that has a standard service, and that mark is what blocks its
    // deletion.
    void addReason(const QString& code, const QString& desc, int hasMenu)
    {
        addRow("QJSERVICE", {{"COYCODE", 1}, {"SERVCODE", code}, {"SERVDESCR", desc}, {"SERVTYPE", "POS"},
                             {"HASMENU", hasMenu}});
    }
    // Reads one column from top to bottom, so comparing the result checks the order of the grid as
    // well as its contents.
    static QStringList codes(ui::DataGrid* grid, const char* field)
    {
        QStringList out;
        for (int row = 0; row < grid->rowCount(); ++row)
            out << grid->value(row, field).toString();
        return out;
    }
};

TEST_F(StandardServicesTest, ReasonsAreTheCompanysBookingReasonsAndSaveAsSuch)
{
    jobs::TPOSServiceForm reasons;
    // The company has to be set before the form is shown, because the title and the list depend on
    // it.
    reasons.iCoyCode = 1;
    reasons.runShow();
    EXPECT_EQ(reasons.windowTitle(), "Maintain booking reasons for : Acme Motors");
    EXPECT_EQ(codes(reasons.DBGrid1, "SERVCODE"), QStringList({"WOF", "SERV"}));
    // isVisibleTo asks whether the panel would show along with its form, so the answer does not
    // depend on the window really being on screen.
    EXPECT_FALSE(reasons.EntryPanel->isVisibleTo(&reasons));

    // A listed code is refused on leaving the box, and by the key that saves regardless.
    reasons.FormKeyDown(Qt::Key_F2);
    EXPECT_TRUE(reasons.bAdding);
    reasons.CodeEdit->setText("WOF");
    // Setting the text does not count as leaving the box, so the check made on leaving is called
    // by hand.
    reasons.CodeEditExit();
    EXPECT_TRUE(dialogs.saw("Duplicated reason code.  Please enter a unique code."));
    EXPECT_FALSE(reasons.SaveButton->isEnabled());
    reasons.DescEdit->setText("Another");
    reasons.FormKeyDown(Qt::Key_F4);
    EXPECT_TRUE(reasons.bAdding);
    EXPECT_EQ(count("QJSERVICE", "SERVCODE = 'WOF'"), 1);
    EXPECT_FALSE(reasons.runClose());  // closing is refused while adding, without a message

    // Empties the record so that the exact comparison below covers just the messages from this
    // point on.
    dialogs.clear();
    reasons.CodeEdit->setText("");
    reasons.CodeEditExit();
    EXPECT_FALSE(reasons.SaveButton->isEnabled());
    reasons.FormKeyDown(Qt::Key_F4);
    reasons.CodeEdit->setText("TYRE");
    reasons.CodeEditExit();
    EXPECT_TRUE(reasons.SaveButton->isEnabled());
    reasons.DescEdit->setText("");
    reasons.FormKeyDown(Qt::Key_F4);
    // One message for each gap: first the empty code, then the empty description once a code is
    // in. Comparing the whole list also catches a message shown twice.
    EXPECT_EQ(dialogs.texts(), QStringList({"Please include a reason code.", "Please include a description for the reason."}));
    reasons.DescEdit->setText("Tyre change");
    // Saved with the keyboard: the focus goes back to the grid, never on to "Delete".
    reasons.SaveButton->setFocus();
    // A real click, not a call to the handler, because the point is where the focus goes once the
    // button has done its work. A disabled button would ignore the click.
    reasons.SaveButton->click();
    EXPECT_TRUE(reasons.bBrowsing);
    EXPECT_EQ(reasons.focusWidget(), reasons.DBGrid1);
    EXPECT_EQ(count("QJSERVICE", "COYCODE = 1 AND SERVCODE = 'TYRE' AND SERVDESCR = 'Tyre change' AND SERVTYPE = 'POS'"), 1);

    // Editing keeps the code and the type.
    reasons.moveTo(0);
    // The code box is locked during an edit, so a change can reach the description alone.
    reasons.FormKeyDown(Qt::Key_F3);
    EXPECT_FALSE(reasons.CodeEdit->isEnabled());
    reasons.DescEdit->setText("WOF check");
    reasons.FormKeyDown(Qt::Key_F4);
    EXPECT_EQ(count("QJSERVICE", "SERVCODE = 'WOF' AND SERVDESCR = 'WOF check' AND SERVTYPE = 'POS'"), 1);
    // The row of the other kind still has its own type, so saving did not spread POS beyond the
    // reason being saved.
    EXPECT_EQ(count("QJSERVICE", "SERVTYPE = 'REST'"), 1);
}

TEST_F(StandardServicesTest, DeleteSparesAReasonWithAStandardServiceByButtonAndKey)
{
    // Set before the form opens, so the check box already shows the mark and the refusal can be
    // tested from the button and from F6.
    connection->exec("UPDATE QJSERVICE SET HASMENU = 1 WHERE SERVCODE = 'WOF'");
    jobs::TPOSServiceForm reasons;
    reasons.iCoyCode = 1;
    reasons.runShow();
    reasons.moveTo(0);
    EXPECT_TRUE(reasons.HasMenuCheckBox->isChecked());
    reasons.DeleteButtonClick();
    reasons.FormKeyDown(Qt::Key_F6);
    // The same text twice, once for the button and once for the key.
    EXPECT_EQ(dialogs.texts(), QStringList(2, "Can only edit here. Select 'Standard service' on bookings form to delete."));
    EXPECT_EQ(count("QJSERVICE", "SERVCODE = 'WOF'"), 1);
    reasons.moveTo(1);
    reasons.FormKeyDown(Qt::Key_F6);  // SERV has none: deleted at once
    EXPECT_EQ(count("QJSERVICE", "COYCODE = 1 AND SERVTYPE = 'POS'"), 1);

    // Company 2 has the single reason HULL, which makes it easy to reach an empty list and delete
    // once more.
    jobs::TPOSServiceForm other;
    other.iCoyCode = 2;
    other.runShow();
    other.DeleteButtonClick();
    EXPECT_EQ(other.rowCount(), 0);
    other.DeleteButtonClick();  // nothing left: nothing happens
    EXPECT_EQ(count("QJSERVICE", "SERVCODE = 'HULL'"), 0);
    other.runClose();
    reasons.runClose();
}

// Each key clicks its button, only while that button is enabled; F4 also saves a new reason
// whose code box was not left yet, and the save checks the code itself.
TEST_F(StandardServicesTest, ReasonKeysFollowTheirButtons)
{
    jobs::TPOSServiceForm reasons;
    reasons.iCoyCode = 1;
    reasons.runShow();
    enum Start { Browse, Add, Edit };
    // Browsing and adding together describe the state: editing is the case where both are false.
    // The row that deletes stands last, because all the others count on two reasons being left.
    struct Case {
        const char* name;
        Start start;
        int key;
        bool browsing;
        bool adding;
        int reasonsLeft;
    } cases[] = {
        {"browse F2 adds", Browse, Qt::Key_F2, false, true, 2},
        {"browse F3 edits", Browse, Qt::Key_F3, false, false, 2},
        {"browse F4 nothing to save", Browse, Qt::Key_F4, true, false, 2},
        {"browse F5 nothing to cancel", Browse, Qt::Key_F5, true, false, 2},
        {"add F2 ignored", Add, Qt::Key_F2, false, true, 2},
        {"add F3 ignored", Add, Qt::Key_F3, false, true, 2},
        {"add F5 cancels", Add, Qt::Key_F5, true, false, 2},
        {"add F6 ignored", Add, Qt::Key_F6, false, true, 2},
        {"edit F2 ignored", Edit, Qt::Key_F2, false, false, 2},
        {"edit F5 cancels", Edit, Qt::Key_F5, true, false, 2},
        {"edit F6 ignored", Edit, Qt::Key_F6, false, false, 2},
        {"browse F6 deletes", Browse, Qt::Key_F6, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.start == Add) {
            reasons.AddButtonClick();
            reasons.CodeEdit->setText("NEW");
            reasons.DescEdit->setText("New reason");
        } else if (c.start == Edit) {
            reasons.EditButtonClick();
        }
        // Add cases arrive here with both boxes filled but without the check on leaving the code
        // box. F4 is left out of them because it would store NEW, which the count below forbids;
        // it is tried after the loop.
        reasons.FormKeyDown(c.key);
        EXPECT_EQ(reasons.bBrowsing, c.browsing);
        EXPECT_EQ(reasons.bAdding, c.adding);
        EXPECT_EQ(reasons.rowCount(), c.reasonsLeft);
        EXPECT_EQ(count("QJSERVICE", "SERVCODE = 'NEW'"), 0);
        // Brings the form back to browsing for the next case, whichever state the key left it in.
        reasons.CancelButtonClick();
    }
    // Ignored keys are silent, and so is deleting a reason without a standard service.
    EXPECT_TRUE(dialogs.texts().isEmpty());

    reasons.AddButtonClick();
    reasons.CodeEdit->setText("NEW");
    reasons.DescEdit->setText("New reason");
    EXPECT_FALSE(reasons.SaveButton->isEnabled());
    reasons.FormKeyDown(Qt::Key_F4);
    EXPECT_TRUE(reasons.bBrowsing);
    EXPECT_EQ(count("QJSERVICE", "SERVCODE = 'NEW'"), 1);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// Two desks on the reasons: what the other desk stored since the list was read decides, inside
// the write, whether a new code is a duplicate and whether a reason may go.
TEST_F(StandardServicesTest, ReasonsChangedOnAnotherWorkstationDecideTheSaveAndTheDelete)
{
    jobs::TPOSServiceForm reasons;
    reasons.iCoyCode = 1;
    reasons.runShow();
    // A second connection to the same folder plays the other desk. The form is not told of what it
    // writes.
    auto other = db::Connection::openFolder(folder);

    reasons.AddButtonClick();
    reasons.CodeEdit->setText("TYRE");
    // At this moment TYRE is still free, so the check on leaving the box passes and only the check
    // made during the save can catch the duplicate.
    reasons.CodeEditExit();
    reasons.DescEdit->setText("Tyre change");
    // An assertion that stops the test, as without this row there would be no clash to detect.
    ASSERT_TRUE(jobs::saveBookingReason(*other, 1, 0, "TYRE", "Tyres"));
    reasons.SaveButtonClick();
    EXPECT_EQ(dialogs.texts(), QStringList({"Duplicated reason code.  Please enter a unique code."}));
    // The form stays in adding after the refusal, so the user can change the code and try again.
    // The single TYRE row is the other desk's.
    EXPECT_TRUE(reasons.bAdding);
    EXPECT_EQ(count("QJSERVICE", "SERVCODE = 'TYRE'"), 1);
    reasons.CancelButtonClick();

    // SERV, shown without a standard service, was given one meanwhile.
    reasons.moveTo(1);
    ASSERT_EQ(reasons.CodeEdit->text(), "SERV");
    // Confirms that the form shows no mark before the other desk sets one. The refusal below must
    // then come from the database and not from the check box.
    ASSERT_FALSE(reasons.HasMenuCheckBox->isChecked());
    other->exec("UPDATE QJSERVICE SET HASMENU = 1 WHERE SERVCODE = 'SERV'");
    dialogs.clear();
    reasons.DeleteButtonClick();
    EXPECT_EQ(dialogs.texts(), QStringList({"Can only edit here. Select 'Standard service' on bookings form to delete."}));
    EXPECT_EQ(count("QJSERVICE", "SERVCODE = 'SERV'"), 1);
    reasons.runClose();
}

TEST_F(StandardServicesTest, ReasonRoutinesKeepCodesOfOtherKindsAndCompaniesApart)
{
    // The same code as another company's reason, or as a row of another kind, is no duplicate.
    EXPECT_TRUE(jobs::saveBookingReason(*connection, 1, 0, "HULL", "Hull clean"));
    // TABLE already exists in company 1, but with type REST, so it may be used again as a booking
    // reason. Row id 0 asks for a new row.
    EXPECT_TRUE(jobs::saveBookingReason(*connection, 1, 0, "TABLE", "Table booking"));
    EXPECT_FALSE(jobs::saveBookingReason(*connection, 1, 0, "WOF", "Again"));
    // WOF and SERV from the set-up plus HULL and TABLE; the refused second WOF added nothing.
    EXPECT_EQ(count("QJSERVICE", "COYCODE = 1 AND SERVTYPE = 'POS'"), 4);

    // A change keeps the reason's standard-service mark.
    connection->exec("UPDATE QJSERVICE SET HASMENU = 1 WHERE SERVCODE = 'WOF'");
    const qint64 wof = scalar("SELECT " + db::identity() + " FROM QJSERVICE WHERE SERVCODE = 'WOF'").toLongLong();
    // Saved under its own row id, so its unchanged code does not count as a duplicate of itself.
    EXPECT_TRUE(jobs::saveBookingReason(*connection, 1, wof, "WOF", "Warrant check"));
    EXPECT_EQ(count("QJSERVICE", "SERVCODE = 'WOF' AND SERVDESCR = 'Warrant check' AND HASMENU = 1"), 1);

    // False means the reason was kept because of its mark. SERV has no mark and goes, which leaves
    // one of the two.
    EXPECT_FALSE(jobs::deleteBookingReason(*connection, wof));
    const qint64 serv = scalar("SELECT " + db::identity() + " FROM QJSERVICE WHERE SERVCODE = 'SERV'").toLongLong();
    EXPECT_TRUE(jobs::deleteBookingReason(*connection, serv));
    EXPECT_EQ(count("QJSERVICE", "SERVCODE IN ('WOF', 'SERV')"), 1);
}

TEST_F(StandardServicesTest, StandardServiceLifeFromReasonToItemsAndBack)
{
    jobs::TSetServiceForm services;
    services.iCoyCode = 1;
    services.runShow();
    EXPECT_EQ(services.windowTitle(), "Maintain reasons settings for:  Acme Motors");
    // Reasons alone do not fill this screen; it counts standard services, and none is stored yet.
    EXPECT_EQ(services.serviceCount(), 0);

    // An unknown reason cannot be saved; a known one offers its description.
    services.NewServiceButtonClick();
    // The code is looked up as it is typed, so the message and the disabled button appear without
    // leaving the box.
    services.ServCodeEdit->setText("BRAKES");
    EXPECT_EQ(services.MessageLabel->text(), "That reason has not been created.");
    EXPECT_FALSE(services.SaveServiceButton->isEnabled());
    // The handler plays the user once the pick list opens, so it must be registered before the
    // button is clicked. Row 1 is SERV, and the returned result tells the calling form that a
    // choice was made.
    dialogs.onForm<jobs::TListPOSServicesForm>([](jobs::TListPOSServicesForm& list) {
        list.runShow();
        list.DBGrid1->setCurrentRow(1);
        list.SelectButtonClick();
        return list.result();
    });
    services.ServPickButtonClick();
    EXPECT_EQ(services.ServCodeEdit->text(), "SERV");
    EXPECT_EQ(services.ServDescEdit->text(), "Full service");
    EXPECT_TRUE(services.SaveServiceButton->isEnabled());
    services.SaveServiceButtonClick();
    EXPECT_EQ(services.state(), jobs::TSetServiceForm::State::Browsing);
    // One save has two effects: it stores the service and sets the mark on its reason, which from
    // then on blocks deleting that reason.
    EXPECT_EQ(count("QJSERVMENU", "COYCODE = 1 AND SERVICE = 'SERV' AND MENDESC = 'Full service'"), 1);
    EXPECT_EQ(scalar("SELECT HASMENU FROM QJSERVICE WHERE SERVCODE = 'SERV'").toInt(), 1);
    // The number given to the service on saving; its items carry the same MENUID.
    const int menuId = scalar("SELECT MENUID FROM QJSERVMENU WHERE SERVICE = 'SERV'").toInt();
    EXPECT_GT(menuId, 0);

    // Items: a description is required; a stock item and quantity may go with it.
    addRow("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "OIL5"}, {"MATCODECOY", "OIL5-1"}, {"MATDESC", "Oil 5L"}});
    services.NewItemButtonClick();
    // Refused for want of a description, yet the entry stays open, so the fields are filled in
    // below without starting a new item.
    services.SaveItemButtonClick();
    EXPECT_TRUE(dialogs.saw("Please include a description."));
    services.ItemDescEdit->setText("Change oil");
    // Typed in small letters but stored as OIL5, the way the stock item is written.
    services.ItemStockCodeEdit->setText("oil5");
    services.ItemQuantitySpin->setValue(2);
    services.SaveItemButtonClick();
    services.NewItemButtonClick();
    services.ItemDescEdit->setText("Check brakes");
    // Saved with the keyboard: the focus goes back to the grid, never on to a delete button.
    services.SaveItemButton->setFocus();
    services.SaveItemButton->click();
    EXPECT_EQ(services.focusWidget(), services.ItemGrid);
    EXPECT_EQ(services.itemCount(), 2);
    // CURRENT holds the item's quantity. It is quoted because the word is an SQL keyword.
    EXPECT_EQ(count("QJMENU", "COYCODE = 1 AND SERVCODE = 'SERV' AND MENUID = ? AND MENDESC = 'Change oil'"
                              " AND MATCODE = 'OIL5' AND \"CURRENT\" = 2 AND KITCHENPR = 0",
                    {menuId}),
              1);
    // The new item starts again at quantity 1, although the one before it had 2. COALESCE accepts
    // a missing stock code stored either as NULL or as empty text.
    EXPECT_EQ(count("QJMENU", "MENDESC = 'Check brakes' AND \"CURRENT\" = 1 AND COALESCE(MATCODE, '') = ''"), 1);

    // Now the reason has items: saving its standard service again is refused.
    dialogs.clear();
    services.EditServiceButtonClick();
    services.ServDescEdit->setText("Renamed");
    services.SaveServiceButtonClick();
    EXPECT_EQ(dialogs.texts(), QStringList({"This reason already has set items."}));
    // Leaves the refused edit; the stored description is still the old one.
    services.CancelServiceButtonClick();
    EXPECT_EQ(count("QJSERVMENU", "MENDESC = 'Full service'"), 1);

    // Deleting the standard service takes its items and clears the reason's mark.
    services.DeleteServiceButtonClick();
    EXPECT_EQ(count("QJSERVMENU"), 0);
    EXPECT_EQ(count("QJMENU"), 0);
    // With the mark cleared, the reason can be deleted on the reasons form again.
    EXPECT_EQ(scalar("SELECT HASMENU FROM QJSERVICE WHERE SERVCODE = 'SERV'").toInt(), 0);
    dialogs.clear();
    services.DeleteServiceButtonClick();
    EXPECT_EQ(dialogs.texts(), QStringList({"No reason has been set up.  So nothing to delete."}));
}

// The routines behind the screen: a reason given items by another workstation is refused, and a
// deletion that fails part way leaves the service, its items and the reason's mark as they were.
TEST_F(StandardServicesTest, ServiceRoutinesRefuseAReasonWithItemsAndDeleteAllOrNothing)
{
    ASSERT_TRUE(jobs::saveStandardService(*connection, 1, 0, "WOF", "Warrant"));
    // Two different keys: the row identity says which service row to change or delete, while
    // MENUID ties the items to their service.
    const qint64 menuRow = scalar("SELECT " + db::identity() + " FROM QJSERVMENU WHERE SERVICE = 'WOF'").toLongLong();
    const qint64 menuId = scalar("SELECT MENUID FROM QJSERVMENU WHERE SERVICE = 'WOF'").toLongLong();
    EXPECT_EQ(scalar("SELECT HASMENU FROM QJSERVICE WHERE COYCODE = 1 AND SERVCODE = 'WOF'").toInt(), 1);
    // Row id 0 adds the item and the call returns its new id; passing that id next rewrites the
    // same row, so one item results.
    const qint64 item = jobs::saveServiceItem(*connection, 1, 0, "WOF", menuId, {"Check lights", "", 1});
    jobs::saveServiceItem(*connection, 1, item, "WOF", menuId, {"Check all lights", "BULB", 3});
    EXPECT_EQ(count("QJMENU", "MENUID = ? AND SERVCODE = 'WOF' AND MENDESC = 'Check all lights' AND MATCODE = 'BULB'"
                              " AND \"CURRENT\" = 3",
                    {menuId}),
              1);

    // The item blocks the save even though the service's own row id is given.
    EXPECT_FALSE(jobs::saveStandardService(*connection, 1, menuRow, "WOF", "Renamed"));
    EXPECT_EQ(count("QJSERVMENU", "MENDESC = 'Warrant'"), 1);

    // Makes deletes on the service table fail. The items and the mark must then be back as they
    // were, which holds only if all the steps share one transaction.
    testing_support::failWrites(*connection, "QJSERVMENU", "DELETE");
    EXPECT_THROW(jobs::deleteStandardService(*connection, 1, menuRow, "WOF"), db::Error);
    EXPECT_EQ(count("QJMENU"), 1);
    EXPECT_EQ(scalar("SELECT HASMENU FROM QJSERVICE WHERE COYCODE = 1 AND SERVCODE = 'WOF'").toInt(), 1);
    // The block has to be lifted before the same deletion is tried again.
    testing_support::allowWrites(*connection, "QJSERVMENU", "DELETE");
    jobs::deleteStandardService(*connection, 1, menuRow, "WOF");
    EXPECT_EQ(count("QJSERVMENU") + count("QJMENU"), 0);
    // The item went with its service, so deleting it by its old id reports false and does not
    // throw.
    EXPECT_FALSE(jobs::deleteServiceItem(*connection, item));
}

TEST_F(StandardServicesTest, DeletingTheLastItemThenAgainReportsNoItem)
{
    addRow("QJSERVMENU", {{"COYCODE", 1}, {"SERVICE", "WOF"}, {"MENDESC", "Warrant"}});
    addRow("QJMENU", {{"COYCODE", 1}, {"SERVCODE", "WOF"}, {"MENDESC", "Check lights"}});
    // Same reason code but company 2, so it must neither be listed for company 1 nor be deleted
    // with its items.
    addRow("QJMENU", {{"COYCODE", 2}, {"SERVCODE", "WOF"}, {"MENDESC", "Other company's item"}});
    jobs::TSetServiceForm services;
    services.iCoyCode = 1;
    services.runShow();
    EXPECT_EQ(services.itemCount(), 1);
    services.DeleteItemButtonClick();
    EXPECT_EQ(services.itemCount(), 0);
    services.DeleteItemButtonClick();
    // A single message: the first delete succeeded silently, and only the second found no item.
    // The row still counted below is company 2's.
    EXPECT_EQ(dialogs.texts(), QStringList({"Could not delete the item.  Either there was no item or someone else is accessing it."}));
    EXPECT_EQ(count("QJMENU"), 1);
}

TEST_F(StandardServicesTest, PickListReturnsTheCodeOrNothingAndCanAddAReason)
{
    // Listed in the order they were set up, also after one of them was changed.
    connection->exec("UPDATE QJSERVICE SET SERVDESCR = 'Warrant of fitness check' WHERE SERVCODE = 'WOF'");
    jobs::TListPOSServicesForm list;
    list.iCoyCode = 1;
    list.runShow();
    EXPECT_EQ(list.windowTitle(), "Select service.");
    EXPECT_EQ(codes(list.DBGrid1, "SERVCODE"), QStringList({"WOF", "SERV"}));
    // Nothing was selected by hand, so the first row, WOF, is the one taken.
    list.SelectButtonClick();
    EXPECT_EQ(list.sServiceCode, "WOF");
    // Showing the list again clears the earlier choice, so cancelling cannot hand back a stale
    // code.
    list.runShow();
    EXPECT_TRUE(list.sServiceCode.isEmpty());
    list.CancelButtonClick();
    EXPECT_TRUE(list.sServiceCode.isEmpty());

    // The handler sets no company itself, yet the new reason turns up in company 1's list, so the
    // pick list must have passed its company on.
    dialogs.onForm<jobs::TPOSServiceForm>([](jobs::TPOSServiceForm& reasons) {
        reasons.runShow();
        reasons.AddButtonClick();
        reasons.CodeEdit->setText("NEW");
        reasons.CodeEditExit();
        reasons.DescEdit->setText("New reason");
        reasons.SaveButtonClick();
        // Going back works because the save returned the form to browsing; while adding, closing
        // would be refused.
        reasons.BackButtonClick();
        return reasons.result();
    });
    list.NewServiceButtonClick();
    // The list is read again after the reasons form closes, and the new reason comes last, in the
    // order of set-up.
    EXPECT_EQ(codes(list.DBGrid1, "SERVCODE"), QStringList({"WOF", "SERV", "NEW"}));
}

} // namespace
} // namespace jobs_tests
