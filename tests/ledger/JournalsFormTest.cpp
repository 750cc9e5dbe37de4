// The journal accounts screen and pick list as a user works them: an account added with its
// JCODECOY, a code refused when empty or taken in the company but taken freely in another, the
// question when the default accounts differ in type with "Save" following the answer, an edit,
// the balance line, a delete refused while lines carry the code, posted or not; the pick list's
// choice; both screens at 1024 x 768.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>

#include "company/AcctsListForm.h"
#include "ledger/JournalFixture.h"
#include "ledger/JournalListForm.h"
#include "ledger/JournalTransForm.h"
#include "ledger/JournalsForm.h"
#include "platform/ui/DataGrid.h"
#include "support/TabStops.h"

namespace journal_tests {
namespace {

using ledger::TJournalsForm;

class JournalsFormTest : public JournalFixture {
protected:
    void SetUp() override
    {
        JournalFixture::SetUp();
        form = std::make_unique<TJournalsForm>();
        form->iCoyCode = 1;
        form->runShow();
    }
    void TearDown() override { form.reset(); }

    void addAccount(const QString& code, const QString& debit, const QString& credit)
    {
        form->NewBtnClick();
        form->CodeEdit->setText(code);
        form->DescEdit->setText("Accruals");
        form->DrEdit->setText(debit);
        form->CrEdit->setText(credit);
        form->SaveBtnClick();
    }

    std::unique_ptr<TJournalsForm> form;
};

TEST_F(JournalsFormTest, AccountsAreAddedOncePerCompanyAndEdited)
{
    EXPECT_EQ(form->windowTitle(), "Journal accounts maintenance for:  Harbour Marine");
    EXPECT_EQ(form->CodeEdit->text(), "ADJ");
    EXPECT_EQ(form->BalanceLabel->text(), "Current balance is zero.  All journal adjustments have been posted.");
    EXPECT_FALSE(form->AccountGroup->isEnabled());
    EXPECT_FALSE(form->SaveBtn->isEnabled());

    form->NewBtnClick();
    EXPECT_TRUE(form->CodeEdit->isEnabled());
    EXPECT_EQ(form->CodeEdit->text(), "");
    EXPECT_FALSE(form->SaveBtn->isEnabled()) << "not until a default account is chosen";
    QString listType;
    dialogs.onForm<company::TAcctsListForm>([&](company::TAcctsListForm& list) {
        listType = list.sTranType;
        EXPECT_TRUE(list.SelectBtn->isEnabled());
        list.bSelected = true;
        list.CodeHolder = "700";
        return int(QDialog::Accepted);
    });
    form->DrListBtnClick();
    EXPECT_EQ(listType, "BOTH");
    EXPECT_EQ(form->DrEdit->text(), "700");
    EXPECT_EQ(form->DrLabel->text(), "Repairs");
    form->CrEdit->setText("800");  // same type: no question
    EXPECT_TRUE(form->SaveBtn->isEnabled());
    dialogs.clear();
    form->SaveBtnClick();
    form->CodeEdit->setText("ADJ");
    form->SaveBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Please enter a unique journal code.", "This code is a duplicate of an existing one."}));
    EXPECT_TRUE(form->isEditing());
    form->CodeEdit->setText("ACC");
    form->DescEdit->setText("Accruals");
    form->SaveBtnClick();
    EXPECT_FALSE(form->isEditing());
    EXPECT_EQ(count("CBJOURNAL", "COYCODE = 1 AND JCODE = 'ACC' AND JCODECOY = 'ACC-1' AND JCURRBAL = 0 "
                                 "AND JDEFDRLNK = '700' AND JDEFCRLNK = '800' AND JDESC = 'Accruals'"),
              1);
    EXPECT_EQ(form->CodeEdit->text(), "ACC");

    // The same code in another company is its own account; a default code that names no
    // ledger account is kept as typed.
    testing_support::Rows(*connection, 2).company().name("Second Yard").add();
    TJournalsForm second;
    second.iCoyCode = 2;
    second.runShow();
    account("400", "INC", "Sales", true, "0", 2);
    second.NewBtnClick();
    second.CodeEdit->setText("ADJ");
    second.DrEdit->setText("NOACCT");
    EXPECT_FALSE(second.SaveBtn->isEnabled());
    second.CrEdit->setText("400");
    ASSERT_TRUE(second.SaveBtn->isEnabled()) << "an other box naming no account does not hold it back";
    second.SaveBtnClick();
    EXPECT_EQ(count("CBJOURNAL", "COYCODE = 2 AND JCODE = 'ADJ' AND JCODECOY = 'ADJ-2' AND JDEFDRLNK = 'NOACCT'"), 1);

    // Edit: the code stays, the rest changes.
    form->EditBtnClick();
    EXPECT_FALSE(form->CodeEdit->isEnabled());
    EXPECT_TRUE(form->SaveBtn->isEnabled());
    form->DescEdit->setText("Month-end accruals");
    form->SaveBtnClick();
    EXPECT_EQ(count("CBJOURNAL", "JCODE = 'ACC' AND JDESC = 'Month-end accruals'"), 1);
    EXPECT_EQ(count("CBJOURNAL", "COYCODE = 1"), 2);

    // ADJ of company 1, deleted and added again through the screen, is keyed ADJ-1.
    form->DBGrid1->findRow("JCODE", "ADJ");
    dialogs.answer(ui::Answer::Yes);
    form->DeleteBtnClick();
    EXPECT_EQ(count("CBJOURNAL", "COYCODE = 1 AND JCODE = 'ADJ'"), 0);
    addAccount("ADJ", "700", "400");
    EXPECT_EQ(count("CBJOURNAL", "COYCODE = 1 AND JCODE = 'ADJ' AND JCODECOY = 'ADJ-1'"), 1);
}

TEST_F(JournalsFormTest, DefaultAccountsOfDifferentTypesAreQuestioned)
{
    // Income as debit against expense as credit: the credit box asks; "No" keeps "Save" off
    // until a box changes again.
    form->NewBtnClick();
    form->CodeEdit->setText("MIX");
    form->DrEdit->setText("400");
    dialogs.clear();
    dialogs.answer(ui::Answer::No);
    form->CrEdit->setText("700");
    EXPECT_EQ(dialogs.texts(), QStringList{"Credit account is different type to debit account.  Proceed?"});
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_FALSE(form->SaveBtn->isEnabled());
    dialogs.answer(ui::Answer::Yes);
    form->DrEdit->setText("410");
    EXPECT_EQ(dialogs.texts().last(), "Credit account is a different type to debit account. Proceed?");
    EXPECT_TRUE(form->SaveBtn->isEnabled());
    form->SaveBtnClick();
    EXPECT_EQ(count("CBJOURNAL", "JCODE = 'MIX' AND JDEFDRLNK = '410' AND JDEFCRLNK = '700'"), 1);
}

TEST_F(JournalsFormTest, AnAccountWithLinesPostedOrNotIsNotDeleted)
{
    journal("OLD", "700", "400");
    insert("CBJOUTRAN", {{"COYCODE", 1}, {"JCODE", "ADJ"}, {"JCODECOY", "ADJ-1"}, {"JPOSTED", 1}, {"JAMOUNT", 10}});
    insert("CBJOUTRAN", {{"COYCODE", 1}, {"JCODE", "OLD"}, {"JCODECOY", "OLD-1"}, {"JPOSTED", 0}, {"JAMOUNT", 10}});
    connection->exec("UPDATE CBJOURNAL SET JCURRBAL = 10 WHERE JCODE = 'OLD'");
    form->FormClose();
    form->runActivate();
    form->DBGrid1->findRow("JCODE", "OLD");
    EXPECT_EQ(form->BalanceLabel->text(), "Current balance is: 10.00.There are entries to post.");
    for (const QString code : {"ADJ", "OLD"}) {
        form->DBGrid1->findRow("JCODE", code);
        dialogs.clear();
        form->DeleteBtnClick();
        EXPECT_EQ(dialogs.texts(), (QStringList{"Confirm you wish to delete this journal account.",
                                                "Could not delete.  This account has transactions."}));
    }
    journal("ZZZ", "", "");
    form->FormClose();
    form->runActivate();
    form->DBGrid1->findRow("JCODE", "OLD");
    dialogs.answer(ui::Answer::No);
    form->DeleteBtnClick();
    EXPECT_EQ(count("CBJOURNAL"), 3);
    connection->exec("DELETE FROM CBJOUTRAN WHERE JCODE = 'OLD'");
    form->DeleteBtnClick();
    EXPECT_EQ(count("CBJOURNAL", "JCODE = 'OLD'"), 0);
    EXPECT_EQ(form->CodeEdit->text(), "ZZZ") << "the next account is shown";
}

TEST_F(JournalsFormTest, TheListHandsBackTheChosenCode)
{
    journal("ACC", "700", "400");
    ledger::TJournalListForm list;
    list.iCoyCode = 1;
    list.runShow();
    EXPECT_EQ(list.windowTitle(), "Journal accounts listing for :  Harbour Marine");
    ASSERT_EQ(list.rowCount(), 2);
    list.moveTo(1);
    list.SelectButtonClick();
    EXPECT_EQ(list.sCode, "ADJ");
    EXPECT_EQ(list.result(), QDialog::Accepted);
    expectFits(list, "journal-list");
}

// Opened by "Maintain journals" over the end-of-period adjustments, a new account is typed box
// after box: Tab goes from the code to the description and the two default accounts, and
// reaches their "..." look-ups only after them.
TEST_F(JournalsFormTest, TabGoesFromBoxToBoxAndReachesTheLookUpsAfterThem)
{
    controlRow(0);
    ledger::TJournalTransForm adjustments;
    adjustments.iCoyCode = 1;
    adjustments.show();
    QApplication::setActiveWindow(&adjustments);
    QApplication::processEvents();
    bool opened = false;
    dialogs.onForm<TJournalsForm>([&](TJournalsForm& accounts) {
        opened = true;
        accounts.show();
        QApplication::processEvents();
        accounts.NewBtn->click();
        testing_support::expectTabOrder({{accounts.CodeEdit, "Code"}, {accounts.DescEdit, "Description"},
                                         {accounts.DrEdit, "Default Dr acct"}, {accounts.CrEdit, "Default Cr acct"},
                                         {accounts.DrListBtn, "Dr look-up"}, {accounts.CrListBtn, "Cr look-up"}});
        accounts.CancelBtn->click();
        return int(QDialog::Rejected);
    });
    adjustments.JournalsBtn->click();
    EXPECT_TRUE(opened);
}

TEST_F(JournalsFormTest, TheScreenFits1024By768)
{
    expectFits(*form, "journal-accounts");
    form->EditBtnClick();
    expectFits(*form, "journal-accounts-edit");
    form->CancelBtnClick();
    EXPECT_TRUE(form->runClose());
}

} // namespace
} // namespace journal_tests
