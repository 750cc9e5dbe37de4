// The budget screen as a user works it: creating budgets through the checks of a save, the one
// active budget, period edits moving the total, deletion without a question, the focus after
// each change of mode, the "Budgets" button of the account editor, and the screen at 1024 x 768.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "company/CBValidationForm.h"
#include "ledger/BudgetsCalcForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "support/AccountList.h"
#include "support/DataFixture.h"
#include "support/Rows.h"

namespace {

using namespace ledger;

// Drives the budget form through its public widgets and click handlers, then checks three things:
// what the labels show, which messages the dialog script logged, and what reached the tables. The
// fixture writes the company, its department, two accounts and a year of sales before it creates
// the form, so the form opens on account 400 with figures to show. Answers to questions have to be
// queued before the click that asks them, and the log is cleared between steps so that a
// comparison covers one step alone.
sys::Money cents(double amount)
{
    return sys::Money::fromDouble(amount);
}

class BudgetsCalcFormTest : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        testing_support::Rows(*connection).company().name("Harbour Marine").code("HM").add();
        insert("CBCOY", {{"COYCODE", 1}, {"LINKCODE", "1-1"}, {"DEPTCODE", "HM"}, {"BUSNAME", "Harbour Marine"}});
        addAccount("400", "Sales", "INC", 1);
        addAccount("500", "Rent", "EXP", 0);
        // Last financial year (April 2026 to March 2027, the fixture's today being 29 February
        // 2028) sold 1000.00 a month on account 400.
        for (int i = 0; i < 12; ++i)
            insert("CBACTTR", {{"COYCODE", "1"}, {"FULLCODE", "1-1-400"}, {"TRANDATE", QDate(2026, 4, 5).addMonths(i)},
                               {"AMOUNT", 1000.00}, {"BUSAMT", 1000.00}});
        // The twelve sales run from 5 April 2026 to 5 March 2027 and add up to 12000.00, the
        // previous-year figures the first test expects. The form comes last because it has to find
        // these rows when it is shown.
        form = std::make_unique<TBudgetsCalcForm>();
        form->iCoyCode = 1;
        form->runShow();
    }
    // Releases the form while the fixture object is still whole, before any of its destructors
    // run.
    void TearDown() override { form.reset(); }

    // An account of department HM (link 1-1), as the account screen adds one.
    void addAccount(const QString& code, const QString& desc, const QString& type, int active)
    {
        testing_support::LedgerAccountRow row = testing_support::Rows(*connection).ledgerAccount(code);
        row.description(desc).type(type).department("1-1");
        if (active == 0)
            row.inactive();
        row.add();
    }
    // Setting a button checked from code does not emit clicked, so the handler is called by hand
    // after the selection has changed. The id must exist in the group, since a missing one gives a
    // null button. Status buttons use the status letter itself as id, for example 'A'.
    void choose(QButtonGroup* group, int id, void (TBudgetsCalcForm::*handler)())
    {
        group->button(id)->setChecked(true);
        (form.get()->*handler)();
    }
    // With no focused widget at all the first check passes too: what is ruled out is focus resting
    // on the delete button, where a stray key press could delete a budget.
    void expectFocusAwayFromDelete()
    {
        QWidget* focus = QApplication::focusWidget();
        EXPECT_NE(focus, form->DeleteBtn);
        EXPECT_FALSE(form->DeleteBtn->hasFocus());
    }

    std::unique_ptr<TBudgetsCalcForm> form;
};

TEST_F(BudgetsCalcFormTest, ABudgetIsCreatedThroughTheChecksOfASave)
{
    // The focus checks further down need a visible window, because a hidden widget cannot hold the
    // focus.
    form->show();
    EXPECT_EQ(form->windowTitle(), "Maintaining Budgets for : Harbour Marine");
    EXPECT_EQ(form->StatusPanel1->text(), "Browsing budgets.");
    EXPECT_EQ(form->AcctCodeLabel->text(), "400");
    EXPECT_EQ(form->AcctTypeLabel->text(), "Income");
    EXPECT_EQ(form->DeptLabel->text(), "Account belongs to : HM Harbour Marine");
    EXPECT_EQ(form->PrevTotalLabel->text(), "12000.00");
    EXPECT_EQ(form->PrevMonthAvgLabel->text(), "1000.00");
    EXPECT_EQ(form->TranTotalLabel->text(), "00.00");
    EXPECT_EQ(form->BudgetGroup->title(), " No Budgets Set ");
    EXPECT_TRUE(form->NewBtn->isEnabled());
    EXPECT_TRUE(form->PrintBtn->isEnabled());
    // Passes when either condition is false, so the button may look enabled as long as bCanEdit is
    // not set.
    EXPECT_FALSE(form->EditBtn->isEnabled() && form->bCanEdit);

    form->NewBtnClick();
    EXPECT_EQ(form->StatusPanel1->text(), "Creating new budget.");
    EXPECT_EQ(form->CodeEdit->text(), "400");
    EXPECT_EQ(form->DescEdit->text(), "Sales");
    EXPECT_EQ(form->CriteriaButtons->checkedId(), int(Criterion::FlatRate));
    EXPECT_FALSE(form->BasisGroup->isHidden());
    EXPECT_FALSE(form->CurrYrCheck->isHidden());
    EXPECT_TRUE(form->SaveBtn->isEnabled());
    EXPECT_FALSE(form->DeleteBtn->isEnabled());
    expectFocusAwayFromDelete();

    // "Actuals" asks for monthly periods, then for a nil percentage asks to confirm.
    choose(form->PeriodButtons, 3, &TBudgetsCalcForm::CriteriaGroupClick);
    // Three-month periods are turned down while the basis is still the one the form opened with.
    // The form stays in creating mode, so the next choice works on the same entry.
    form->SaveBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", ActualsMonthlyText}));
    choose(form->PeriodButtons, 1, &TBudgetsCalcForm::CriteriaGroupClick);
    dialogs.clear();
    // The answer No is queued before the save. Refusing the confirmation leads to a second
    // message, no row is written and the form goes on adding.
    dialogs.answer(ui::Answer::No);
    form->SaveBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", ConfirmActualsText, "<beep>", UnableToSaveText}));
    EXPECT_EQ(count("CBBUDCNTR"), 0);
    EXPECT_TRUE(form->bAdding);

    // "Average", 10 % quarterly on last year's 1000.00 a month: 3300.00 a quarter.
    choose(form->PeriodButtons, 3, &TBudgetsCalcForm::CriteriaGroupClick);
    // Moves the basis away from actuals, so that quarterly periods become acceptable. A quarter is
    // then 3 x 1000.00 plus 10 %, which is 3300.00, and four quarters give 13200.00.
    form->BasisButtons->button(1)->setChecked(true);
    form->AmountEdit->setText("10");
    form->DescEdit->setText("Sales this year");
    dialogs.clear();
    form->SaveBtnClick();
    EXPECT_TRUE(dialogs.log().isEmpty()) << dialogs.log().join(" | ").toStdString();
    EXPECT_EQ(form->StatusPanel1->text(), "Browsing budgets.");
    EXPECT_TRUE(form->BasisGroup->isHidden());
    expectFocusAwayFromDelete();
    EXPECT_EQ(form->BudgetGroup->title(), " Existing Budgets ");
    EXPECT_EQ(form->BudgetGrid->rowCount(), 1);
    EXPECT_EQ(form->PeriodGrid->rowCount(), 4);
    EXPECT_EQ(form->TotalLabel->text(), "13200.00");
    EXPECT_EQ(form->PeriodAmountEdit->text(), "3300.00");
    EXPECT_EQ(form->iLastBudNo, 1);
    // The link is made of the budget code 400, the department link 1-1 and the budget's number 1.
    EXPECT_EQ(scalar("SELECT BUDGLINK FROM CBBUDCNTR").toString(), "400-1-1-1");

    // The code check: the next budget of code "400" would be "400-1-1-2", which is free.
    form->NewBtnClick();
    EXPECT_TRUE(form->bValidEntry);
    // Back to browsing first, because the period edit that follows starts from there.
    form->CancelBtnClick();

    // A period edit moves the total.
    form->DetEditBtnClick();
    EXPECT_EQ(form->StatusPanel1->text(), "Editing budget details.");
    EXPECT_FALSE(form->NewBtn->isEnabled());
    // Replacing 3300.00 by 3000.50 takes 299.50 off the total: 13200.00 becomes 12900.50, both on
    // the label and in the header row.
    form->PeriodAmountEdit->setText("3000.50");
    form->DetSaveBtnClick();
    EXPECT_EQ(form->StatusPanel1->text(), "Browsing budgets.");
    EXPECT_EQ(form->TotalLabel->text(), "12900.50");
    EXPECT_EQ(cents(scalar("SELECT TOTAMOUNT FROM CBBUDCNTR").toDouble()), cents(12900.50));
}

TEST_F(BudgetsCalcFormTest, OneActiveBudgetEditsAndDeletion)
{
    // The first budget is saved as active, which writes its link into the account row. The later
    // steps depend on that link being there.
    form->NewBtnClick();
    choose(form->CriteriaButtons, int(Criterion::SetAmount), &TBudgetsCalcForm::CriteriaGroupClick);
    form->AmountEdit->setText("500");
    choose(form->StatusButtons, 'A', &TBudgetsCalcForm::StatusGroupClick);
    form->SaveBtnClick();
    ASSERT_EQ(count("CBBUDCNTR"), 1);
    EXPECT_EQ(scalar("SELECT BUDGLINK FROM CBACCDET WHERE ACCTCODE = '400'").toString(), "400-1-1-1");

    // A second active budget: the message, and no "Save" until "Trial" is chosen.
    form->NewBtnClick();
    // The second budget gets a code of its own, and the change handler is called directly so that
    // the form checks the new code before the save.
    form->CodeEdit->setText("SALES2");
    form->CodeEditChange();
    choose(form->CriteriaButtons, int(Criterion::ManualEntry), &TBudgetsCalcForm::CriteriaGroupClick);
    dialogs.clear();
    // The refusal comes as soon as the status is chosen, not at the save, and it lasts until
    // another status is picked.
    choose(form->StatusButtons, 'A', &TBudgetsCalcForm::StatusGroupClick);
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", OneActiveText}));
    EXPECT_FALSE(form->SaveBtn->isEnabled());
    choose(form->StatusButtons, 'T', &TBudgetsCalcForm::StatusGroupClick);
    EXPECT_TRUE(form->SaveBtn->isEnabled());
    form->SaveBtnClick();
    ASSERT_EQ(count("CBBUDCNTR"), 2);
    // The number at the end goes on from the account's counter although the code is a different
    // one, so SALES2 gets 2. Monthly periods give the twelve rows.
    EXPECT_EQ(count("CBACCBUD", "BUDGLINK = 'SALES2-1-1-2'"), 12);

    // Editing: only the description and status are open.
    form->BudgetGrid->findRow("BUDGLINK", "400-1-1-1");
    // The edit applies to the row the grid stands on, so the grid is moved to the active budget
    // first.
    form->EditBtnClick();
    EXPECT_EQ(form->StatusPanel1->text(), "Editing budget.");
    EXPECT_TRUE(form->DescEdit->isEnabled());
    EXPECT_FALSE(form->CodeEdit->isEnabled());
    EXPECT_FALSE(form->AmountEdit->isEnabled());
    // Taking the active status away must also clear the link and the flag in the account row,
    // otherwise the account would point to a budget that is no longer active.
    choose(form->StatusButtons, 'I', &TBudgetsCalcForm::StatusGroupClick);
    form->SaveBtnClick();
    EXPECT_EQ(scalar("SELECT BUDGLINK FROM CBACCDET WHERE ACCTCODE = '400'").toString(), "");
    EXPECT_EQ(scalar("SELECT HASBUDGET FROM CBACCDET WHERE ACCTCODE = '400'").toInt(), 0);

    // Delete asks nothing; the focus goes back to the list.
    form->show();
    // The form was shown just before this so that the focus can be checked after the deletion. The
    // log is cleared so that any question asked by it would be noticed.
    form->BudgetGrid->findRow("BUDGLINK", "SALES2-1-1-2");
    dialogs.clear();
    form->DeleteBtnClick();
    EXPECT_TRUE(dialogs.log().isEmpty());
    EXPECT_EQ(count("CBBUDCNTR", "BUDGLINK = 'SALES2-1-1-2'"), 0);
    EXPECT_EQ(count("CBACCBUD", "BUDGLINK = 'SALES2-1-1-2'"), 0);
    expectFocusAwayFromDelete();
}

TEST_F(BudgetsCalcFormTest, AnAccountWithoutHistoryFallsBackToASetAmount)
{
    // Accounts are addressed by position from 0: 400 is at 0 and 500 at 1.
    form->showAccount(1);
    EXPECT_EQ(form->AcctCodeLabel->text(), "500");
    EXPECT_EQ(form->AcctStatusLabel->text(), "Inactive");
    EXPECT_EQ(form->PrevTotalLabel->text(), "00.00");
    // Account 500 is inactive, so creating a budget for it asks first. Yes lets the creation go
    // on.
    dialogs.answer(ui::Answer::Yes);
    form->NewBtnClick();
    EXPECT_TRUE(dialogs.saw(InactiveAccountText));
    EXPECT_EQ(form->CriteriaButtons->checkedId(), int(Criterion::SetAmount));
    EXPECT_TRUE(form->CurrYrCheck->isHidden());
    dialogs.clear();
    // A flat rate needs last year's figures, and account 500 has none. The form reports this and
    // puts the selection back on the set amount by itself.
    choose(form->CriteriaButtons, int(Criterion::FlatRate), &TBudgetsCalcForm::CriteriaGroupClick);
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", NoHistoryText}));
    EXPECT_EQ(form->CriteriaButtons->checkedId(), int(Criterion::SetAmount));
    EXPECT_EQ(form->AmountLabel->text(), "Set amount :");
    // A set amount of 0 on an account without private use stops without a word.
    dialogs.clear();
    form->AmountEdit->setText("0");
    form->SaveBtnClick();
    EXPECT_TRUE(dialogs.log().isEmpty());
    EXPECT_EQ(count("CBBUDCNTR"), 0);
    form->CancelBtnClick();
    // No edit without a budget.
    dialogs.clear();
    form->EditBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", CannotEditText}));
}

TEST_F(BudgetsCalcFormTest, TheAccountListMovesTheScreenToTheChosenAccount)
{
    testing_support::AccountListScript list;
    // The script has to be attached before the first click, because it supplies the choice when
    // the account list opens.
    list.answerOn(dialogs);
    EXPECT_EQ(form->AcctCodeLabel->text(), "400");
    list.next = "500";
    form->AcctListBtnClick();
    EXPECT_EQ(form->AcctCodeLabel->text(), "500");
    EXPECT_EQ(form->AcctStatusLabel->text(), "Inactive");
    list.next = "";  // Escape: the screen stays on its account
    form->AcctListBtnClick();
    EXPECT_EQ(form->AcctCodeLabel->text(), "500");
    list.next = "400";
    form->AcctListBtnClick();
    EXPECT_EQ(form->AcctCodeLabel->text(), "400");
    // Counts the opening that was left without a choice as well as the two that moved the screen.
    EXPECT_EQ(list.shown, 3);
}

TEST_F(BudgetsCalcFormTest, TheScreenFitsAndTheAccountEditorOpensIt)
{
    connection->exec("UPDATE CBACCDET SET DESCR = ? WHERE ACCTCODE = '400'", {QString(250, 'W')});
    // Shows the account again so that the long description just stored reaches the screen. With
    // 250 wide letters, a label that grows with its text would push the form beyond the allowed
    // width.
    form->showAccount(0);
    form->NewBtnClick();
    choose(form->CriteriaButtons, int(Criterion::SplitPercent), &TBudgetsCalcForm::CriteriaGroupClick);
    form->resize(1024, 740);
    form->show();
    // Lets pending layout and show events run before the size hints are read. The hint is the
    // least room the layout accepts, so it fails here if the window could not be shrunk to fit.
    QApplication::processEvents();
    EXPECT_LE(form->minimumSizeHint().width(), 1024);
    EXPECT_LE(form->minimumSizeHint().height(), 740);
    const QString folder = qEnvironmentVariable("LEDGER_SCREENSHOTS");
    // Pictures are written only when the variable names a folder, so an ordinary run leaves no
    // files.
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        form->grab().save(QDir(folder).filePath("budgets.png"));
    }
    form->CancelBtnClick();

    // Browsing a saved budget with its periods.
    form->NewBtnClick();
    // The measurements are repeated in browsing mode, because a saved budget fills the period
    // grid, which is a different layout from the entry fields.
    choose(form->CriteriaButtons, int(Criterion::SetAmount), &TBudgetsCalcForm::CriteriaGroupClick);
    form->AmountEdit->setText("99999.99");
    form->SaveBtnClick();
    QApplication::processEvents();
    EXPECT_EQ(form->PeriodGrid->rowCount(), 12);
    EXPECT_LE(form->minimumSizeHint().width(), 1024);
    if (!folder.isEmpty())
        form->grab().save(QDir(folder).filePath("budgets-browse.png"));

    int opened = 0;
    // Stands in for the budget screen when the editor opens it: it records the company passed on
    // and closes at once, so the click returns without anyone at the screen.
    dialogs.onForm<TBudgetsCalcForm>([&](TBudgetsCalcForm& budgets) {
        ++opened;
        EXPECT_EQ(budgets.iCoyCode, 1);
        return int(QDialog::Rejected);
    });
    company::TCBValidationForm editor;
    editor.runShow();
    editor.PageControl->setCurrentIndex(company::TCBValidationForm::AccountsPage);
    EXPECT_TRUE(editor.BudgetsBtn->isEnabled());
    editor.BudgetsBtn->click();
    EXPECT_EQ(opened, 1);
}

} // namespace
