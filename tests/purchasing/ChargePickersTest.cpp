// The three charge pickers and their contracts: the charges of one supplier (by its key
// exactly), the unpaid lines offered for payment with their account's boxes, and the invoice
// list; and the receipts form that opens the charges list for a supplier refund.
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "debtors/PaymentsForm.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordNavigator.h"
#include "purchasing/InvoiceListForm.h"
#include "purchasing/SelectSuppCharges.h"
#include "purchasing/SupplierChargesForm.h"
#include "purchasing/SupplierViewForm.h"
#include "tests/purchasing/PayablesFixture.h"

namespace purchasing_tests {
namespace {

using purchasing::TInvoiceListForm;
using purchasing::TSelectSuppCharges;
using purchasing::TSupplierChargesForm;

// Builds a small set of charges, then drives each picker as its callers do: a test fills the
// form's inputs, calls runShow, moves the grid's row, calls a button handler and reads the choice
// back from the form's fields. The three supplier codes added here all contain AB, so a match on
// part of a code would show up as extra rows. AB has an open charge of two lines and a paid one;
// XABY and CAB have one charge each. Forms opened by other forms are answered through the
// fixture's dialogs object.
class ChargePickersTest : public PayablesTest {
protected:
    void SetUp() override
    {
        PayablesTest::SetUp();
        addSupplier(1, "AB", "A and B", true);
        addSupplier(1, "XABY", "Contains AB", true);
        addSupplier(1, "CAB", "Also contains AB", true);
        const QString a1 = addCharge("AB", "AB1");
        // At 15 percent, 115.00 contains 15.00 of GST. Account 6200 is 40 percent private, so
        // 200.00 leaves 120.00 for the business. The line picker test expects these figures.
        addLine(a1, "6100", 115.00);
        addLine(a1, "6200", 200.00);
        const QString a2 = addCharge("AB", "AB2");
        addLine(a2, "6400", 10.00);
        // Paid in full by a payment line.
        insert("CBCHQDET", {{"COYCODE", 1}, {"INVSUPCOY", a2}, {"INVSUPLINE", "AB2-AB-1"}, {"TOT_AMT", 10.0}});
        // The fixture makes charges due on 20 March; the earlier date puts AB2 before AB1 by due
        // date though after it by number, so the two sort orders can be told apart.
        connection->exec("UPDATE CREDITORS SET AMTPAID = 10, DUEDATE = '2024-03-01' WHERE INVSUPCOY = ?", {a2});
        connection->exec("UPDATE CBCRDET SET STATUS = 'B' WHERE INVSUPCOY = ?", {a2});
        addLine(addCharge("XABY", "X1"), "6100", 50.00);
        addLine(addCharge("CAB", "C1"), "6100", 60.00);
    }
    // The inputs must be set before runShow, which fills the list from them. An empty key gives
    // the charges of the whole company.
    std::unique_ptr<TSupplierChargesForm> openCharges(const QString& key)
    {
        auto f = std::make_unique<TSupplierChargesForm>();
        f->iCoyCode = 1;
        f->sSuppCoy = key;
        f->runShow();
        return f;
    }
    // Reads the rows in displayed order, so one comparison checks both which charges are listed
    // and how they are sorted.
    static QStringList invoices(ui::DataGrid* grid)
    {
        QStringList shown;
        for (int row = 0; row < grid->rowCount(); ++row)
            shown << grid->value(row, "INVOICENO").toString();
        return shown;
    }
};

TEST_F(ChargePickersTest, TheChargesListShowsOneSupplierByItsKeyPaidOrNot)
{
    auto f = openCharges("1-AB");
    EXPECT_EQ(f->windowTitle(), "Viewing unpaid invoices by supplier.");
    EXPECT_FALSE(f->SupplierNavigator->isVisibleTo(f.get()));
    EXPECT_EQ(f->SuppCodeLabel->text(), "AB");
    EXPECT_EQ(f->SuppNameLabel->text(), "A and B");
    // Only AB's own, the paid one too: never XABY's or CAB's.
    EXPECT_EQ(invoices(f->DBGrid1), QStringList({"AB2", "AB1"}));
    f->DBGrid1TitleClick(0);
    EXPECT_EQ(invoices(f->DBGrid1), QStringList({"AB1", "AB2"}));
    EXPECT_EQ(f->TitleRow->boldSection(), 0);
    f->DBGrid1TitleClick(1);  // "Description" only turns the order
    EXPECT_EQ(f->TitleRow->boldSection(), -1);
    EXPECT_EQ(invoices(f->DBGrid1), QStringList({"AB1", "AB2"}));
    f->DBGrid1TitleClick(2);  // by due date, ascending again
    EXPECT_EQ(invoices(f->DBGrid1), QStringList({"AB2", "AB1"}));

    f->DBGrid1->setCurrentRow(1);
    f->BitBtn1Click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(f->sInvSupCoy, "AB1-AB-1");
    EXPECT_EQ(f->sSuppInv, "AB1");
    EXPECT_EQ(f->sSuppCode, "AB");

    // Escape leaves without a choice.
    auto again = openCharges("1-AB");
    QTest::keyClick(again.get(), Qt::Key_Escape);
    EXPECT_EQ(again->result(), QDialog::Rejected);

    // A key of no supplier of the company lists nothing.
    EXPECT_TRUE(openCharges("1-ZZ")->DBGrid1->isEmpty());
    EXPECT_TRUE(openCharges("2-ACME")->DBGrid1->isEmpty());
}

TEST_F(ChargePickersTest, WithoutAKeyTheChargesListCoversTheCompanyAndChoosesASupplier)
{
    auto f = openCharges({});
    EXPECT_TRUE(f->SupplierNavigator->isVisibleTo(f.get()));
    EXPECT_EQ(f->DBGrid1->rowCount(), 4);
    // The navigator's ends match the order in which the suppliers were added: ACME first in the
    // fixture, CAB last in SetUp. Neither code order nor name order gives this pair, so a supplier
    // added after CAB could change what is expected here.
    f->SupplierNavigator->last();
    EXPECT_EQ(f->SuppCodeLabel->text(), "CAB");
    EXPECT_EQ(invoices(f->DBGrid1), QStringList({"C1"}));
    f->SupplierNavigator->first();
    EXPECT_EQ(f->SuppCodeLabel->text(), "ACME");
    EXPECT_TRUE(f->DBGrid1->isEmpty());

    QString pick = "XABY";
    // One handler serves both clicks because it holds pick by reference: XABY is accepted the
    // first time, and the emptied string makes the second answer Rejected, which drops the
    // supplier chosen before.
    dialogs.onForm<purchasing::TSupplierViewForm>([&](purchasing::TSupplierViewForm& list) {
        EXPECT_EQ(list.iCoyNo, 1);
        EXPECT_EQ(list.windowTitle(), "View/select Supplier for : Harbour Marine");
        list.sSelCode = pick;
        return int(pick.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
    });
    f->ViewSelectBtnClick();
    EXPECT_EQ(f->SuppNameLabel->text(), "Contains AB");
    EXPECT_EQ(invoices(f->DBGrid1), QStringList({"X1"}));
    pick.clear();
    f->ViewSelectBtnClick();
    EXPECT_TRUE(f->sSuppCode.isEmpty());
    EXPECT_EQ(f->DBGrid1->rowCount(), 4);
    f->ExitBtnClick();
    EXPECT_EQ(f->result(), QDialog::Rejected);
}

TEST_F(ChargePickersTest, TheLinePickerOffersOnlyUnpaidLinesWithTheirAccountsBoxes)
{
    TSelectSuppCharges f;
    f.iCoyNo = 1;
    f.sSuppCoy = "1-AB";
    f.runShow();
    EXPECT_EQ(f.windowTitle(), "Select Supplier charges for payment");
    ASSERT_EQ(f.DBGrid1->rowCount(), 2);  // AB2's line was taken by a payment
    f.DBGrid1->setCurrentRow(0);
    EXPECT_EQ(f.AccountLabel->text(), "Parts");
    EXPECT_FALSE(f.ChargeEdit->isVisibleTo(&f));
    EXPECT_EQ(f.BusAmtEdit->text(), "115.00");
    EXPECT_EQ(f.TaxEdit->text(), "15.00");
    EXPECT_TRUE(f.TaxEdit->isVisibleTo(&f));
    // Moving the row must refresh the boxes: the charge box, hidden for 6100, appears for an
    // account with a private share and shows the full 200.00 beside the 60 percent business part.
    f.DBGrid1->setCurrentRow(1);
    EXPECT_EQ(f.AccountLabel->text(), "Vehicle");
    EXPECT_TRUE(f.bHasDomestic);
    EXPECT_EQ(f.dBusPercent, sys::Percent::whole(60));
    EXPECT_TRUE(f.ChargeEdit->isVisibleTo(&f));
    EXPECT_EQ(f.ChargeEdit->text(), "200.00");
    EXPECT_EQ(f.BusAmtEdit->text(), "120.00");
    f.PayBtnClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.sInvoiceNo, "AB1");
    EXPECT_EQ(f.sAcctNo, "6200");
    EXPECT_EQ(f.sInvSupLine, "AB1-AB-2");
    EXPECT_EQ(f.sLineDesc, "Vehicle");

    TSelectSuppCharges none;
    none.iCoyNo = 1;
    none.sSuppCoy = "1-NOGST";
    none.runShow();
    // Paying with nothing listed still ends as Accepted, so a caller learns whether a line was
    // chosen from sInvSupLine, not from the result.
    none.PayBtnClick();
    EXPECT_EQ(none.result(), QDialog::Accepted);
    EXPECT_TRUE(none.sInvSupLine.isEmpty());
    EXPECT_TRUE(none.sAcctNo.isEmpty());
}

TEST_F(ChargePickersTest, TheInvoiceListHandsBackANumberAndEnterClosesIt)
{
    TInvoiceListForm f;
    f.sSuppCoy = "1-AB";
    f.SelectButton->setEnabled(true);
    f.runShow();
    EXPECT_EQ(f.windowTitle(), "View/Select Supplier Invoices");
    EXPECT_EQ(invoices(f.DBGrid1), QStringList({"AB1", "AB2"}));
    f.DBGrid1->setFocus();
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_FALSE(f.bSelected);
    // The same form is activated again, so the change of bSelected from false to true comes from
    // the choice made below.
    f.runActivate();
    f.DBGrid1->setCurrentRow(1);
    f.SelectButton->click();
    EXPECT_TRUE(f.bSelected);
    EXPECT_EQ(f.CodeHolder, "AB2");

    TInvoiceListForm empty;
    empty.sSuppCoy = "1-NOGST";
    // Enabled beforehand so that the last check shows runShow turning the button off for a
    // supplier without invoices.
    empty.SelectButton->setEnabled(true);
    empty.runShow();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "No invoices for this supplier!"}));
    EXPECT_EQ(dialogs.messages().last().kind, ui::MessageKind::Warning);  // a refusal's icon
    EXPECT_FALSE(empty.SelectButton->isEnabled());
}

TEST_F(ChargePickersTest, TheReceiptsFormListsTheSuppliersChargesForARefund)
{
    debtors::TPaymentsForm f;
    f.iCoyCode = 1;
    f.runShow();
    f.AddBtnClick();
    f.SupplierRadio->click();
    f.PayerEdit->setText("AB");
    // Setting the text moves no focus, so the exit handler is called by hand before the list
    // button is checked.
    f.PayerEditExit();
    ASSERT_TRUE(f.InvoiceListBtn->isEnabled());
    // The handler calls runShow itself, which lets it check the inputs given by the receipts form
    // before the list is filled. Row 1 is AB1, because the list opens with AB2 first.
    dialogs.onForm<TSupplierChargesForm>([](TSupplierChargesForm& list) {
        EXPECT_EQ(list.iCoyCode, 1);
        EXPECT_EQ(list.sSuppCoy, "1-AB");
        EXPECT_TRUE(list.BitBtn1->isVisibleTo(&list));
        list.runShow();
        list.DBGrid1->setCurrentRow(1);
        list.BitBtn1Click();
        return list.result();
    });
    f.InvoiceListBtnClick();
    EXPECT_EQ(f.InvoiceEdit->text(), "AB1");
    f.CancelBtnClick();
    f.runClose();
}

} // namespace
} // namespace purchasing_tests
