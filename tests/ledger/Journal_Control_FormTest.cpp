// The ledger control record screen as a user works it: the defaults of a company without one,
// the record created with its depreciation control row, the account warnings that do not stop
// the save, blanks trimmed, an edit, a write that fails as a whole, and the screen at
// 1024 x 768.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ledger/JournalFixture.h"
#include "ledger/Journal_Control_Form.h"
#include "ledger/Journals.h"

namespace journal_tests {
namespace {

using ledger::TJournal_Control_Form;

class JournalControlFormTest : public JournalFixture {
protected:
    void SetUp() override
    {
        JournalFixture::SetUp();
        form = std::make_unique<TJournal_Control_Form>();
        form->iCoyCode = 1;
        form->runShow();
    }
    void TearDown() override { form.reset(); }

    std::unique_ptr<TJournal_Control_Form> form;
};

TEST_F(JournalControlFormTest, ARecordIsCreatedWithItsDepreciationControlRow)
{
    EXPECT_EQ(form->windowTitle(), "No ledger control record created.");
    EXPECT_FALSE(form->NewBtn->isHidden());
    EXPECT_TRUE(form->EditBtn->isHidden());
    EXPECT_EQ(form->BegDatePicker->date(), QDate(2028, 2, 29));
    EXPECT_EQ(form->EndDatePicker->date(), QDate(2029, 2, 28));
    EXPECT_EQ(form->YearCombo->currentText(), "2028/2029");
    EXPECT_EQ(form->YearCombo->count(), 21);
    EXPECT_EQ(form->YearCombo->itemText(20), "2020/2021");
    EXPECT_FALSE(form->SetupGroup->isEnabled());

    form->NewBtnClick();
    EXPECT_TRUE(form->SetupGroup->isEnabled());
    EXPECT_EQ(form->DescEdit->text(), "Journal control for :  Harbour Marine");
    form->LoanEdit->setText("NOPE");
    EXPECT_EQ(form->LoanLabel->text(), "Code not found.");
    // An expense account as the loan account and an income account as the prepaid-tax
    // account are warned of and saved all the same, without the blanks around them.
    dialogs.clear();
    form->LoanEdit->setText(" 700 ");
    form->TaxEdit->setText("  400");
    EXPECT_EQ(dialogs.texts(), (QStringList{"Ledger account for loans must be income. No G.S.T. and not taxable.",
                                            "Ledger account for prepaid tax must be expense. No G.S.T. and not taxable."}));
    EXPECT_EQ(form->LoanLabel->text(), "Code not found.") << "the label keeps its text";
    form->YearCombo->setCurrentText("2027/2028");
    form->SaveBtnClick();
    EXPECT_FALSE(form->isEditing());
    EXPECT_EQ(count("CBJOUCNTR", "COYCODE = 1 AND LSTJOUNO = 0 AND CURR_YEAR = '2027/2028' AND PER_BEG = '2028-02-29' "
                                 "AND JDESC = 'Journal control for :  Harbour Marine'"),
              1);
    EXPECT_EQ(count("CBDEPCNTR", "COYCODE = 1 AND DEPDESC = 'Depreciation control for  Harbour Marine' "
                                 "AND LINKCODE = '0' AND CAPCODE3 = '700' AND CAPCODE4 = '400'"),
              1);
    EXPECT_EQ(form->windowTitle(), "Maintaining ledger control for : Harbour Marine");
    EXPECT_TRUE(form->NewBtn->isHidden());
    EXPECT_FALSE(form->EditBtn->isHidden());
    EXPECT_EQ(ledger::proposedJournalNumber(*connection, 1, "ADJ"), 100000);

    // An edit changes the one row; the accounts' descriptions show once the types suit.
    form->EditBtnClick();
    form->LoanEdit->setText("410");
    form->TaxEdit->setText("800");
    EXPECT_EQ(form->LoanLabel->text(), "Marine sales");
    EXPECT_EQ(form->TaxLabel->text(), "Bank fees");
    form->EndDatePicker->setDate({2028, 3, 31});
    form->SaveBtnClick();
    EXPECT_EQ(count("CBJOUCNTR"), 1);
    EXPECT_EQ(count("CBDEPCNTR", "CAPCODE3 = '410' AND CAPCODE4 = '800'"), 1);
    EXPECT_EQ(count("CBJOUCNTR", "PER_END = '2028-03-31'"), 1);
}

TEST_F(JournalControlFormTest, AFailedWriteLeavesNoRecordAndTheEntryOpen)
{
    connection->dropTable("CBDEPCNTR");
    form->NewBtnClick();
    dialogs.clear();
    form->SaveBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Could not save ledger control record.  Try again."});
    EXPECT_TRUE(form->isEditing());
    EXPECT_EQ(count("CBJOUCNTR"), 0);
    EXPECT_FALSE(form->runClose());
    EXPECT_TRUE(dialogs.saw("Save or cancel to exit."));
    form->CancelBtnClick();
    EXPECT_EQ(form->windowTitle(), "No ledger control record created.");
}

TEST_F(JournalControlFormTest, TheScreenFits1024By768)
{
    form->NewBtnClick();
    form->LoanEdit->setText("410");
    expectFits(*form, "ledger-control");
    form->CancelBtnClick();
}

} // namespace
} // namespace journal_tests
