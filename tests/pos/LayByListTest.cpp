// The lay-by item list: every line of the company, its search, the discontinued question, and
// the stock screen that opens it and shows the chosen item; the stock screen's discount sets key.
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "platform/ui/DataGrid.h"
#include "pos/BucketPricesForm.h"
#include "pos/LayBysItemsListForm.h"
#include "stock/MaterialsForm.h"
#include "tests/pos/PosFixture.h"

namespace pos_tests {
namespace {

// Two companies share customer and item codes, so a query that forgets the company shows extra
// rows. Company 1 has two lay-bys with three lines, and one of its items is discontinued. Customer
// SMI01 is not added here: the tests expect it from the base fixture as "John Smith".
class LayByList : public PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        addCompanionTables();
        rows().customer("BRO01").fullName("Ann Brown").add();
        rows().stockItem("ANCHOR").description("Anchor 5 kg").retail(89.00).add();
        rows().stockItem("ROPE10").description("Rope 10 m").retail(24.50).discontinued().add();
        rows().stockItem("CHAIN").description("Chain 6 mm").retail(12.00).add();
        addLayBy(1, "LB1-1", "SMI01", 20.00, 100.00, QDate(2028, 3, 31));
        addLayBy(1, "LB1-2", "BRO01", 0.00, 24.50, QDate(2028, 2, 29));
        addLine(1, "LB1-1", "SMI01", "ANCHOR", "Galvanised anchor 5 kg", 1);
        addLine(1, "LB1-1", "SMI01", "CHAIN", "CHAIN 6 mm galvanised", 2.5);
        addLine(1, "LB1-2", "BRO01", "ROPE10", "Rope 10 m (closed lay-by)", 1);
        // Another company's lay-by with the same codes.
        addLayBy(2, "LB2-1", "SMI01", 5.00, 50.00, QDate(2028, 4, 1));
        addLine(2, "LB2-1", "SMI01", "ANCHOR", "Other company anchor", 1);
    }

    // CLIENTCOY joins customer and company, "SMI01-2" for example, and so keeps the same customer
    // code apart between companies.
    void addLayBy(int coy, const QString& code, const QString& cli, double paid, double due, QDate pickUp)
    {
        insert("CBLAYBY", {{"COYCODE", coy}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-" + QString::number(coy)},
                           {"LAYBYCODE", code}, {"AMTPAID", paid}, {"AMTDUE", due}, {"LAYBYDATE", QDate(2028, 1, 15)},
                           {"PICKUP", pickUp}, {"INSTR", "Call first"}});
    }
    // The description on the line differs from the stock item's own: "Galvanised anchor 5 kg"
    // against "Anchor 5 kg". The search test relies on this, as "galv" occurs in the line text
    // alone.
    void addLine(int coy, const QString& code, const QString& cli, const QString& item, const QString& desc, double units)
    {
        insert("CBLAYBYDET", {{"COYCODE", coy}, {"CLICODE", cli}, {"LAYBYCODE", code}, {"MATCODE", item},
                              {"UNITS", units}, {"CONDESC", desc}});
    }

    // Collects one column from top to bottom, so a comparison checks the rows and their order
    // together. Values are trimmed so that padding does not matter.
    static QStringList shown(pos::TLayBysItemsListForm& form, const char* field = "MATCODE")
    {
        QStringList got;
        for (int row = 0; row < form.DBGrid1->rowCount(); ++row)
            got << form.DBGrid1->value(row, field).toString().trimmed();
        return got;
    }
};

// The rows come in descending item code: 0 is ROPE10, 1 is CHAIN, 2 is ANCHOR. The row numbers
// used below depend on that order.
TEST_F(LayByList, TheCompanysLinesBySearchAndStockCodeDescending)
{
    pos::TLayBysItemsListForm form;
    form.iCoyCode = 1;
    form.runShow();
    EXPECT_EQ(shown(form), (QStringList{"ROPE10", "CHAIN", "ANCHOR"}));
    EXPECT_EQ(shown(form, "FULLNAME"), (QStringList{"Ann Brown", "John Smith", "John Smith"}));
    EXPECT_EQ(form.DBGrid1->value(1, "UNITS").toDouble(), 2.5);
    // The amount paid belongs to the lay-by and not to its line; ANCHOR shows the 20.00 of LB1-1.
    EXPECT_EQ(form.DBGrid1->value(2, "AMTPAID").toDouble(), 20.0);
    // Dates as the counter shows them: the leap day's pick-up of the closed lay-by.
    const auto* dates = static_cast<QStyledItemDelegate*>(form.DBGrid1->itemDelegateForColumn(3));
    EXPECT_EQ(dates->displayText(form.DBGrid1->model()->index(0, 3).data(), QLocale()), "29 02 2028");

    // The search drops the outer spaces, ignores case and looks inside the text: it finds both
    // "Galvanised anchor 5 kg" and "CHAIN 6 mm galvanised".
    form.SearchEdit->setText(" galv ");
    EXPECT_EQ(shown(form), (QStringList{"CHAIN", "ANCHOR"}));
    form.SearchEdit->setText("100%");  // a percent sign is looked for as itself
    EXPECT_TRUE(shown(form).isEmpty());
    form.SearchEdit->setText("");
    EXPECT_EQ(shown(form).size(), 3);

    // A discontinued item asks first: No keeps the list open, Yes hands the code back.
    form.DBGrid1->setCurrentRow(0);
    // The answer has to be set before the click, because the question is asked and answered inside
    // it.
    dialogs.answer(ui::Answer::No);
    form.SelectBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Item has been discontinued. Select anyway?"}));
    EXPECT_FALSE(form.bSelected);
    EXPECT_TRUE(form.CodeHolder.isEmpty());
    dialogs.answer(ui::Answer::Yes);
    form.SelectBtnClick();
    EXPECT_TRUE(form.bSelected);
    EXPECT_EQ(form.CodeHolder, "ROPE10");
}

// Selecting with no current row must neither pick anything nor ask the discontinued question.
TEST_F(LayByList, ACompanyWithoutLayBysShowsAnEmptyListAndHandsNothingBack)
{
    rows(3).company().name("Dry Dock").add();
    pos::TLayBysItemsListForm form;
    form.iCoyCode = 3;
    form.runShow();
    EXPECT_TRUE(form.DBGrid1->isEmpty());
    form.SelectBtnClick();
    EXPECT_FALSE(form.bSelected);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(LayByList, TheStockScreenOpensTheListAndTheDiscountSets)
{
    stock::TMaterialsForm hub;
    hub.iCoyCode = 1;
    hub.bfrmCash = true;
    hub.runShow();
    ASSERT_TRUE(hub.button("Items on layby")->isEnabled());
    ASSERT_TRUE(hub.button("Multi-item discounts")->isEnabled());
    // Plays the user inside the list that the stock screen opens. Row 1 is CHAIN, which is not
    // discontinued, so no question interrupts the choice. The list's own result is handed back, so
    // that the stock screen sees an accepted dialog and takes over the code.
    dialogs.onForm<pos::TLayBysItemsListForm>([](pos::TLayBysItemsListForm& list) {
        list.runShow();
        list.DBGrid1->setCurrentRow(1);
        list.SelectBtnClick();
        return list.result();
    });
    int setsCompany = 0;
    dialogs.onForm<pos::TBucketPricesForm>([&](pos::TBucketPricesForm& sets) {
        setsCompany = sets.iCoyCode;
        return int(QDialog::Rejected);
    });
    // The handler is called directly, so the check above that the key is enabled is what shows a
    // user could reach it.
    hub.Button13Click();
    EXPECT_EQ(hub.currentCode(), "CHAIN");
    hub.MultiItemDiscountsBtnClick();
    EXPECT_EQ(setsCompany, 1);
}

} // namespace
} // namespace pos_tests
