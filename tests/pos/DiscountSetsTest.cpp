// Multi-item discount sets through their screen and link dialog: the members' price-break rows
// the counter reads, the items that may not join, and two companies with one item code.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "pos/BucketItemsLink.h"
#include "pos/BucketPricesForm.h"
#include "tests/pos/PosFixture.h"

namespace pos_tests {
namespace {

// Drives the real screen and link dialog against the test database. SetUp registers a handler that
// works the link dialog in the user's place: a test puts a code in `typed`, clicks through
// `link()`, and finds what the dialog showed in `linkText` and `linkSaveEnabled`.
class DiscountSets : public PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        rows().stockItem("BOLT-M8").description("Bolt M8 x 40").retail(1.20).barCode("9400000000017").add();
        rows().stockItem("NUT-M8").description("Nut M8").retail(0.45).barCode("9400000000024").add();
        rows().stockItem("WASHER").description("Washer 8 mm").retail(0.15).add();
        // The washer sells with a volume discount of its own.
        insert("FERROWICKPL", {{"COYCODE", 1}, {"PRODCODE", "WASHER"}, {"RRP", 0.15}, {"PRICE1", 0.12},
                               {"BREAK1", 10}, {"AUTOORDER", 0}});
        // The link dialog: the code typed (or scanned), then Save; what it said is kept.
        dialogs.onForm<pos::TBucketItemsLink>([this](pos::TBucketItemsLink& link) {
            link.runShow();
            link.edMatCode->setText(typed);
            // Read straight after the code is set and before Save, so both values show what typing
            // alone led to.
            linkText = link.DescLabel->text();
            linkSaveEnabled = link.SaveBtn->isEnabled();
            // Called as a method, not through the button, so the handler runs even when SaveBtn is
            // disabled.
            link.SaveBtnClick();
            return link.result();
        });
    }

    void open(pos::TBucketPricesForm& form, int coyCode = 1)
    {
        // The company goes in before the form is shown, because the sets it lists are that
        // company's.
        form.iCoyCode = coyCode;
        form.runShow();
    }

    // Units and price are passed as text, just as a user types them. The saved set stays the
    // current one, so a test can call `link()` or read `currentSet()` next without selecting it.
    void newSet(pos::TBucketPricesForm& form, const QString& units, const QString& price)
    {
        form.NewBtnClick();
        form.edNum->setText(units);
        form.edPrice->setText(price);
        form.SaveBtnClick();
    }

    void link(pos::TBucketPricesForm& form, const QString& code)
    {
        // Must be stored before the click: the dialog's handler reads it while SelectBtnClick is
        // still running.
        typed = code;
        form.SelectBtnClick();
    }

    // One price-break row as a comparable value. For a set's member, `minStock` holds the set's
    // code and `autoOrder` is 1; the washer's own volume discount has 0 there. The default of -1
    // tells a missing row from a row of zeros.
    struct Break {
        double price1 = 0, break1 = 0, rrp = 0, minStock = 0;
        int autoOrder = -1;
        bool operator==(const Break&) const = default;
    };
    Break breakRow(const QString& code, int coyCode = 1)
    {
        db::Query q(*connection);
        q.add("SELECT * FROM FERROWICKPL WHERE COYCODE = :c AND PRODCODE = :p");
        q.bind("c", coyCode);
        q.bind("p", code);
        q.open();
        if (q.eof())
            return {};
        // The order must follow Break's fields: four of them are doubles, so two swapped values
        // would still compile.
        return {q.asDouble("PRICE1"), q.asDouble("BREAK1"), q.asDouble("RRP"), q.asDouble("MINSTOCK"),
                int(q.asInt("AUTOORDER"))};
    }

    QString typed;
    QString linkText;
    bool linkSaveEnabled = false;
};

TEST_F(DiscountSets, MembersCarryTheSetsPriceAndUnitsAndFollowItsChanges)
{
    pos::TBucketPricesForm form;
    open(form);
    newSet(form, "3", "9.50");
    ASSERT_EQ(form.setCount(), 1);
    // Kept for the comparisons below, where it is expected in each member row's MINSTOCK.
    const int code = form.currentSet().bucketCode;
    ASSERT_GT(code, 0);
    EXPECT_EQ(form.edNum->text(), "3");
    EXPECT_EQ(form.edPrice->text(), "9.50");

    link(form, "BOLT-M8");
    EXPECT_EQ(linkText, "Bolt M8 x 40");
    // A bar code typed finds the item; its stock code is stored.
    link(form, "9400000000024");
    EXPECT_EQ(form.DBGrid1->rowCount(), 2);
    EXPECT_EQ(form.DBGrid1->value(1, "MATCODE").toString(), "NUT-M8");
    EXPECT_EQ(form.DBGrid1->value(1, "MATDESC").toString(), "Nut M8");
    // Set price 9.50, set units 3, the item's own retail 1.20, the set's code, and 1 as the member
    // mark.
    EXPECT_EQ(breakRow("BOLT-M8"), (Break{9.5, 3, 1.20, double(code), 1}));
    EXPECT_EQ(breakRow("NUT-M8"), (Break{9.5, 3, 0.45, double(code), 1}));

    // 4 units: both rows follow; a member whose row went missing gets it back whole.
    connection->exec("DELETE FROM FERROWICKPL WHERE PRODCODE = 'NUT-M8'");
    form.EditBtnClick();
    form.edNum->setText("4");
    form.SaveBtnClick();
    EXPECT_EQ(breakRow("BOLT-M8"), (Break{9.5, 4, 1.20, double(code), 1}));
    // The 0.45 cannot come from the old row, which was deleted above; it matches the stock item's
    // retail price.
    EXPECT_EQ(breakRow("NUT-M8"), (Break{9.5, 4, 0.45, double(code), 1}));

    // Removing a member drops its row; removing the set drops the rest.
    form.DBGrid1->setCurrentRow(0);
    // Row 0 is the bolt, linked first; the nut stays as the one member.
    form.RemoveItemBtnClick();
    EXPECT_EQ(breakRow("BOLT-M8"), Break{});
    EXPECT_EQ(count("QJBUCKCODE"), 1);
    // Queued before the click, since the question is asked and answered inside DeleteBtnClick.
    dialogs.answer(ui::Answer::Yes);
    form.DeleteBtnClick();
    EXPECT_EQ(count("QJBUCKPR"), 0);
    EXPECT_EQ(count("QJBUCKCODE"), 0);
    EXPECT_EQ(count("FERROWICKPL"), 1);  // the washer's volume discount stays
    EXPECT_EQ(form.edNum->text(), "0");
    EXPECT_EQ(form.edPrice->text(), "0.00");
}

TEST_F(DiscountSets, ItemsThatMayNotJoinAndBoxesThatMayNotLink)
{
    pos::TBucketPricesForm form;
    open(form);
    newSet(form, "2", "1.00");
    link(form, "BOLT-M8");
    // This second set is now the current one, so the cases below try to join it while the bolt
    // belongs to the first.
    newSet(form, "3", "0.40");
    ASSERT_EQ(form.setCount(), 2);

    // Units and price go into the boxes without being saved. The set itself is stored with 3 and
    // 0.40, so a refusal for "0" or an empty box shows that the boxes' text is what gets checked.
    // The bolt is refused only at Save: its description is found and the button is enabled.
    const struct {
        QString typed;
        QString units;
        QString price;
        QStringList said;          // beeps and messages
        QString dialogText;        // the link dialog's description line
        bool saveEnabled;
    } cases[] = {
        // Already in the other set: it has a price-break row.
        {"BOLT-M8", "3", "0.40",
         {"<beep>", "The item has details assigned.  You cannot include it in a multi-item discount.  Clear the details first."},
         "Bolt M8 x 40", true},
        {"WASHER", "3", "0.40", {"<beep>", "<beep>"},
         "This item has volume discounts set up. It cannot be used for multi-item discounts.", false},
        {"NOSUCH", "3", "0.40", {}, "Could not find that stock item.", false},
        {"NUT-M8", "0", "0.40", {"<beep>", "<beep>", "Please enter a unit number the discount applies to.!"}, "", false},
        {"NUT-M8", "", "0.40", {"<beep>", "<beep>", "Please enter a unit number the discount applies!"}, "", false},
        {"NUT-M8", "3", "0", {"<beep>", "<beep>", "Please enter a discounted unit price!"}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " " + c.units.toStdString());
        form.edNum->setText(c.units);
        form.edPrice->setText(c.price);
        dialogs.clear();
        // Reset for each case, because these keep the previous case's values when the dialog's
        // handler does not run.
        linkText.clear();
        linkSaveEnabled = false;
        link(form, c.typed);
        EXPECT_EQ(dialogs.log(), c.said);
        EXPECT_EQ(linkText, c.dialogText);
        EXPECT_EQ(linkSaveEnabled, c.saveEnabled);
        // The one link is the bolt's in the first set; no case may add another.
        EXPECT_EQ(count("QJBUCKCODE"), 1);
    }
}

TEST_F(DiscountSets, TwoCompaniesWithOneItemCodeAreKeptApart)
{
    rows(2).company().name("Marina Supplies").add();
    rows(2).stockItem("BOLT-M8").description("Marina bolt").retail(2.00).add();
    pos::TBucketPricesForm other;
    open(other, 2);
    newSet(other, "5", "1.50");
    link(other, "BOLT-M8");
    ASSERT_EQ(breakRow("BOLT-M8", 2), (Break{1.5, 5, 2.00, double(other.currentSet().bucketCode), 1}));

    pos::TBucketPricesForm form;
    open(form);
    EXPECT_EQ(form.setCount(), 0);  // the other company's set is not listed
    newSet(form, "3", "1.00");
    link(form, "BOLT-M8");          // the other company's price break does not stand in the way
    EXPECT_EQ(breakRow("BOLT-M8"), (Break{1.0, 3, 1.20, double(form.currentSet().bucketCode), 1}));
    form.EditBtnClick();
    form.edPrice->setText("0.90");
    form.SaveBtnClick();
    dialogs.answer(ui::Answer::Yes);
    form.DeleteBtnClick();
    EXPECT_EQ(breakRow("BOLT-M8"), Break{});
    // Checked after both an edit and a delete in company 1. A statement that matched on the item
    // code alone would have set this price to 0.90 or removed the row.
    EXPECT_EQ(breakRow("BOLT-M8", 2), (Break{1.5, 5, 2.00, double(other.currentSet().bucketCode), 1}));
    EXPECT_EQ(count("QJBUCKCODE", "COYCODE = 2"), 1);
}

TEST_F(DiscountSets, AMemberThatCannotBeWrittenLeavesTheSetAsItWas)
{
    pos::TBucketPricesForm form;
    open(form);
    newSet(form, "3", "9.50");
    link(form, "BOLT-M8");
    // The price-break table gone from under the screen: no member row can be written.
    connection->dropTable("FERROWICKPL");
    dialogs.clear();
    form.EditBtnClick();
    form.edNum->setText("6");
    form.SaveBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Could not update item discount prices.  Make sure no one else is "
                                                    "using stock management."}));
    EXPECT_TRUE(form.isEditing());
    // Still 3, not the 6 typed: the set's own row must not change when its members' rows cannot
    // follow.
    EXPECT_EQ(number("SELECT QUANTITY FROM QJBUCKPR"), 3);
}

TEST_F(DiscountSets, APriceWithADecimalCommaIsReadAsTyped)
{
    // A default-constructed QLocale takes the current default, which is kept here to be put back
    // at the end.
    QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German));
    {
        pos::TBucketPricesForm form;
        open(form);
        newSet(form, "3", "9,50");
        EXPECT_EQ(form.currentSet().price, money("9.50"));
        EXPECT_EQ(form.edPrice->text(), "9,50");
    }
    // The default locale is shared by the whole process, so later tests would inherit German. The
    // checks above are EXPECTs, which carry on after a failure, so a failed one still gets here.
    QLocale::setDefault(previous);
}

} // namespace
} // namespace pos_tests
