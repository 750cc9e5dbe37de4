// Two desks editing one invoice's header, each screen on a connection of its own as two
// workstations are: a save that would overwrite a change made at the other desk since the header
// was shown says so and shows the change, and writes nothing; saving again, the change seen,
// replaces it. A change the header's boxes do not hold (a line posted elsewhere) is no conflict.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "invoicing/BillingForm.h"
#include "tests/invoicing/InvoicingFixture.h"

namespace invoicing_tests {
namespace {

using invoicing::TBillingForm;

class InvoiceTwoDesks : public InvoicingTest {
protected:
    std::unique_ptr<TBillingForm> desk()
    {
        auto form = std::make_unique<TBillingForm>();
        form->iCoyCode = 1;
        form->sClientCode = "SMI01";
        form->runShow();
        return form;
    }

    QString storedDescription(const invoicing::InvoiceRef& invoice)
    {
        return scalar("SELECT DESC FROM CBINVOICE WHERE INVCLICOY = ?", {invoice.linkKey()}).toString();
    }
};

TEST_F(InvoiceTwoDesks, ASaveOverAChangeMadeAtTheOtherDeskShowsItAndOverwritesNothingUnseen)
{
    const invoicing::InvoiceRef invoice = newInvoice();
    auto first = desk();
    auto second = desk();
    ASSERT_EQ(first->InvNoEdit->text(), invoice.invoiceNo);
    first->EditBtnClick();
    second->EditBtnClick();

    second->ChargesDescrEdit->setText("Outboard service, parts B");
    second->SaveBtnClick();
    ASSERT_TRUE(second->bBrowsing);
    ASSERT_EQ(storedDescription(invoice), "Outboard service, parts B");
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();

    first->ChargesDescrEdit->setText("Outboard service, parts A");
    first->SaveBtnClick();
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Another workstation changed this invoice after this screen showed it:\n"
                          "    Description: now \"Outboard service, parts B\" (shown here: \"Outboard service\")\n"
                          "Nothing was saved; your changes are still on the screen.  Save again to replace the other "
                          "workstation's, or Cancel to see them."});
    EXPECT_EQ(storedDescription(invoice), "Outboard service, parts B");
    EXPECT_TRUE(first->bEditing);
    EXPECT_EQ(first->ChargesDescrEdit->text(), "Outboard service, parts A");

    // Seen: saving again replaces it.
    dialogs.clear();
    first->SaveBtnClick();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(first->bBrowsing);
    EXPECT_EQ(storedDescription(invoice), "Outboard service, parts A");

    // The other desk, still showing its own save, is now the one behind: Cancel shows the change.
    second->EditBtnClick();
    second->CheckBox1->setChecked(true);
    second->SaveBtnClick();
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().contains("Description: now \"Outboard service, parts A\""));
    EXPECT_EQ(count("CBINVOICE", "ZERORATED = 1"), 0);
    second->CancelBtnClick();
    EXPECT_EQ(second->ChargesDescrEdit->text(), "Outboard service, parts A");
}

TEST_F(InvoiceTwoDesks, ChangesOutsideTheHeadersBoxesAndOwnSavesAreNoConflict)
{
    const invoicing::InvoiceRef invoice = newInvoice();
    auto form = desk();
    form->EditBtnClick();
    // Another desk posts a line: the header's totals change, its boxes do not.
    invoicing::addLine(*connection, invoice, line("A", 2, 6.00, 0.78));
    form->ChargesDescrEdit->setText("Outboard service and parts");
    form->SaveBtnClick();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(storedDescription(invoice), "Outboard service and parts");
    EXPECT_DOUBLE_EQ(invAmount(invoice), 6.00);
    // Saved twice in a row at one desk: its own save is no change made elsewhere.
    form->EditBtnClick();
    form->ChargesDescrEdit->setText("Outboard service, parts and labour");
    form->SaveBtnClick();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(storedDescription(invoice), "Outboard service, parts and labour");
}

TEST_F(InvoiceTwoDesks, AHeaderDeletedAtTheOtherDeskIsSaidAndNotWrittenAgain)
{
    const invoicing::InvoiceRef invoice = newInvoice();
    auto form = desk();
    form->EditBtnClick();
    connection->exec("DELETE FROM CBINVOICE WHERE INVCLICOY = ?", {invoice.linkKey()});
    form->ChargesDescrEdit->setText("Outboard service, parts A");
    form->SaveBtnClick();
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Another workstation deleted this invoice after this screen showed it.  Nothing was saved."});
    EXPECT_EQ(count("CBINVOICE"), 0);
}

} // namespace
} // namespace invoicing_tests
