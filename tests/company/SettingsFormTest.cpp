// The department and ledger account settings form, the account detail form and the ledger
// account form, driven as a user would on a real data folder.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "platform/ui/DataGrid.h"
#include "company/AccountBoxes.h"
#include "company/AcctDetForm.h"
#include "company/CBCashAccountForm.h"
#include "company/CBValidationForm.h"
#include "company/LedgerAccounts.h"
#include "shell/ShellFixture.h"
#include "support/TabStops.h"

namespace {

using namespace company;
using shell_tests::ShellFixture;

// The tests call the forms' click handlers directly, which works even on a disabled button, so the
// enabled state of Save is checked separately. The fixture's dialogs object records beeps and
// messages and supplies the answers, and results are read back from the tables by SQL.
class SettingsFormTest : public ShellFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the company row is written to the data it prepares.
        // The name turns up later in window titles, and the code HM in each new department.
        ShellFixture::SetUp();
        setCompany({{"BUSNAME", "Harbour Marine"}, {"BUSCODE", "HM"}});
    }
    // Adds through the form, so number and link are given out as for a user. The form must be free
    // to start an add, and a refused save would leave it in adding mode.
    void addDepartment(TCBValidationForm& form, const QString& code, const QString& name)
    {
        form.NewBtnClick();
        form.DeptCodeEdit->setText(code);
        form.DeptNameEdit->setText(name);
        form.SaveBtnClick();
    }
    // Returns the codes in the order of the grid's rows, so a comparison checks the sorting as
    // well as the content.
    QStringList gridCodes(ui::DataGrid* grid, const QString& field = "ACCTCODE")
    {
        QStringList codes;
        for (int row = 0; row < grid->rowCount(); ++row)
            codes << grid->value(row, field).toString();
        return codes;
    }
    // The column name goes into the SQL text because a column cannot be bound as a parameter. The
    // row is found by its code alone, without the company.
    QVariant dept(const QString& code, const QString& field)
    {
        return connection->scalar(QStringLiteral("SELECT %1 FROM CBCOY WHERE DEPTCODE = ?").arg(field), {code});
    }
};

TEST_F(SettingsFormTest, DepartmentsAreAddedEditedAndFound)
{
    // One form lives through the whole test, so each step also shows that the one before it left
    // the form in a usable state.
    TCBValidationForm form;
    form.runShow();
    EXPECT_EQ(form.StatusPanel1->text(), QStringLiteral("Browsing"));

    // Edit with no departments is refused.
    form.EditBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", NothingToEditText}));

    form.NewBtnClick();
    EXPECT_EQ(form.StatusPanel1->text(), QStringLiteral("Adding department."));
    // Save is off while the code is empty, and the accounts page is closed until the department is
    // saved or cancelled.
    EXPECT_FALSE(form.SaveBtn->isEnabled());
    EXPECT_FALSE(form.PageControl->isTabEnabled(TCBValidationForm::AccountsPage));
    // The blanks are dropped on saving: the row is found below under "WKS".
    form.DeptCodeEdit->setText(" WKS ");
    form.DeptNameEdit->setText("Workshop");
    form.ManFNameEdit->setText("Ana");
    form.ManInitEdit->setText("K");
    form.ManLNameEdit->setText("Reti");
    // Setting text does not move the focus, so the exit handler that joins the three name parts is
    // called by hand.
    form.ManLNameExit();
    EXPECT_EQ(form.SigNameEdit->text(), QStringLiteral("Ana K Reti"));
    form.SaveBtnClick();
    EXPECT_EQ(form.mode(), TCBValidationForm::Mode::Browsing);
    // The link is the company number and the department number: company 1, department 1. The
    // second department below gets number 2.
    EXPECT_EQ(dept("WKS", "LINKCODE").toString(), QStringLiteral("1-1"));
    EXPECT_EQ(dept("WKS", "BUSCODE").toString(), QStringLiteral("HM"));
    EXPECT_EQ(dept("WKS", "GSTENABLED").toInt(), 1);

    addDepartment(form, "SHOP", "Shop");
    EXPECT_EQ(dept("SHOP", "BRANCH").toInt(), 2);

    // A duplicate code while adding: the message and no Save.
    dialogs.clear();
    form.NewBtnClick();
    form.DeptCodeEdit->setText("WKS");
    // The message comes as soon as the code is typed, before any attempt to save.
    EXPECT_TRUE(dialogs.saw(DuplicateDepartmentText));
    EXPECT_FALSE(form.SaveBtn->isEnabled());
    form.CancelBtnClick();

    // Editing keeps the code and number.
    form.showDepartment(0);
    form.EditBtnClick();
    // The code is locked during an edit, so the department keeps the code it is known by.
    EXPECT_FALSE(form.DeptCodeEdit->isEnabled());
    form.DeptNameEdit->setText("Marine workshop");
    form.SaveBtnClick();
    EXPECT_EQ(dept("WKS", "BUSNAME").toString(), QStringLiteral("Marine workshop"));
    EXPECT_EQ(dept("WKS", "BRANCH").toInt(), 1);

    // Typing a code while browsing jumps to that department; an unknown one says so.
    form.NewBtnClick();
    form.CancelBtnClick();
    // The same box has two uses: while adding, its text is checked for a duplicate; while
    // browsing, it is searched for.
    form.DeptCodeEdit->setText("SHOP");
    EXPECT_EQ(form.currentDepartment().value("DEPTCODE").toString(), QStringLiteral("SHOP"));
    form.DeptCodeEdit->setText("NONE");
    EXPECT_EQ(form.DeptNameEdit->text(), QStringLiteral("Not found"));
    // A failed search changes the text shown but not the current department, so Edit still has a
    // row to work on.
    EXPECT_EQ(form.currentDepartment().value("DEPTCODE").toString(), QStringLiteral("SHOP"));
    // Editing after a search that found nothing edits the stored department, not the message.
    const QString shopName = dept("SHOP", "BUSNAME").toString();
    form.EditBtnClick();
    EXPECT_EQ(form.DeptNameEdit->text(), shopName);
    form.SaveBtnClick();
    EXPECT_EQ(dept("SHOP", "BUSNAME").toString(), shopName);

    // A blank code is refused at Save.
    dialogs.clear();
    form.NewBtnClick();
    // The handler checks for a blank code itself and does not rely on the button being disabled.
    // The refusal leaves the form adding, which is also why it will not close until Cancel.
    form.SaveBtnClick();
    EXPECT_TRUE(dialogs.saw(EnterDepartmentCodeText));
    EXPECT_EQ(form.mode(), TCBValidationForm::Mode::Adding);
    EXPECT_FALSE(form.runClose());
    EXPECT_TRUE(dialogs.saw("Save or cancel before exiting!"));
    form.CancelBtnClick();
    EXPECT_TRUE(form.runClose());
}

TEST_F(SettingsFormTest, DepartmentWithAccountsIsKeptUntilTheyAreGone)
{
    TCBValidationForm form;
    form.runShow();
    addDepartment(form, "WKS", "Workshop");
    // The link "1-1" ties the account to WKS, the first department added, and that is what blocks
    // the delete.
    rows().ledgerAccount("MAT1").expense().gst().department("1-1").add();
    form.showDepartment(0);
    // The answer is lined up before the click, because the handler runs its dialogs before it
    // returns.
    dialogs.answer(ui::Answer::Ok);
    form.DeleteBtnClick();
    EXPECT_TRUE(dialogs.saw("Cannot Delete!  Department Workshop  has accounts.  Remove them first."));
    EXPECT_EQ(form.departmentCount(), 1);

    connection->exec("DELETE FROM CBACCDET");
    // With the account gone nothing but the user's Cancel stands in the way, and it must keep the
    // department.
    dialogs.answer(ui::Answer::Cancel);
    form.DeleteBtnClick();
    EXPECT_EQ(form.departmentCount(), 1);
    dialogs.answer(ui::Answer::Ok);
    form.DeleteBtnClick();
    EXPECT_EQ(form.departmentCount(), 0);
    // Its number is not handed to the next department.
    addDepartment(form, "NEW", "New");
    // The department list is empty again, yet the new one gets number 2: numbers follow what was
    // once given out, not what is left.
    EXPECT_EQ(dept("NEW", "LINKCODE").toString(), QStringLiteral("1-2"));
}

TEST_F(SettingsFormTest, AccountListOrderFollowsTheTitleClicks)
{
    rows().ledgerAccount("100").income().gst().add();
    // Added as 100, 300, 200, so the order of entry matches neither sorted order and cannot pass
    // for one.
    rows().ledgerAccount("300").expense().gst().add();
    rows().ledgerAccount("200").income().gst().inactive().add();
    TCBValidationForm form;
    form.runShow();
    form.PageControl->setCurrentIndex(TCBValidationForm::AccountsPage);
    // The list opens sorted by code, highest first; the first click on the code title turns it
    // round.
    EXPECT_EQ(gridCodes(form.AccountGrid), (QStringList{"300", "200", "100"}));
    EXPECT_EQ(form.AccountGrid->value(1, "STATUS").toString(), QStringLiteral("Inactive"));
    form.TitleClick(0);
    EXPECT_EQ(gridCodes(form.AccountGrid), (QStringList{"100", "200", "300"}));
    // "Status" flips the direction without reading; the next title then sorts the other way.
    form.TitleClick(3);
    EXPECT_EQ(gridCodes(form.AccountGrid), (QStringList{"100", "200", "300"}));
    // The two flips cancel out: "Status" had turned the direction to descending without showing
    // it, and this click turns it back to ascending. The next click then shows the descending
    // list.
    form.TitleClick(0);
    EXPECT_EQ(gridCodes(form.AccountGrid), (QStringList{"100", "200", "300"}));
    form.TitleClick(0);
    EXPECT_EQ(gridCodes(form.AccountGrid), (QStringList{"300", "200", "100"}));
}

TEST_F(SettingsFormTest, AccountsAreAddedEditedAndDeletedThroughTheDetailForm)
{
    TCBValidationForm form;
    form.runShow();
    addDepartment(form, "WKS", "Workshop");
    form.PageControl->setCurrentIndex(TCBValidationForm::AccountsPage);

    form.EditBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", NothingToEditText}));

    QStringList captions;
    // Stands in for the user whenever the list form opens the detail form. It serves both the add
    // and the edit, told apart by sAction, and its return value is the result the list form gets.
    dialogs.onForm<TAcctDetForm>([&](TAcctDetForm& detail) {
        // Read before runShow, so the title must already have been set by then.
        captions << detail.windowTitle();
        detail.runShow();
        if (detail.sAction == "ADD") {
            EXPECT_TRUE(detail.Boxes->ActiveCheck->isChecked());
            EXPECT_TRUE(detail.Boxes->GstCheck->isChecked());
            // Neither type is chosen in advance, and the add leaves it so, to show which type is
            // stored then.
            EXPECT_FALSE(detail.Boxes->IncomeRadio->isChecked() || detail.Boxes->ExpenseRadio->isChecked());
            detail.Boxes->CodeEdit->setText("MAT3");
            detail.Boxes->DeptEdit->setText("WKS");
            EXPECT_EQ(detail.Boxes->DeptLabel->text(), QStringLiteral("Workshop"));
        } else {
            // An existing account opens read-only, and its fields can be typed in only after Edit.
            EXPECT_FALSE(detail.Boxes->DescrEdit->isEnabled());
            detail.EditBtnClick();
            detail.Boxes->DescrEdit->setText("Materials");
        }
        detail.SaveBtnClick();
        return detail.result();
    });
    form.NewBtnClick();
    // No type chosen saves an expense account.
    EXPECT_EQ(connection->scalar("SELECT TYPECODE FROM CBACCDET WHERE ACCTCODE = 'MAT3'").toString(), QStringLiteral("EXP"));
    EXPECT_EQ(connection->scalar("SELECT FULLCODE FROM CBACCDET WHERE ACCTCODE = 'MAT3'").toString(), QStringLiteral("1-1-MAT3"));
    // The new account shows in the grid without a further step, so the list is read again after
    // the detail form closes.
    EXPECT_EQ(gridCodes(form.AccountGrid), (QStringList{"MAT3"}));

    form.EditBtnClick();
    EXPECT_EQ(connection->scalar("SELECT DESCR FROM CBACCDET WHERE ACCTCODE = 'MAT3'").toString(), QStringLiteral("Materials"));
    // Editing without touching the department keeps its link.
    EXPECT_EQ(connection->scalar("SELECT LINKCODE FROM CBACCDET WHERE ACCTCODE = 'MAT3'").toString(), QStringLiteral("1-1"));
    EXPECT_EQ(captions, (QStringList{"Adding ledger account to : Harbour Marine", "Editing ledger account for : Harbour Marine"}));

    // Company and account code are enough for a journal line to count as use of the account.
    connection->exec("INSERT INTO CBACTTR (COYCODE, ACCTCODE) VALUES ('1', 'MAT3')");
    dialogs.clear();
    dialogs.answer(ui::Answer::Ok);
    form.DeleteBtnClick();
    EXPECT_TRUE(dialogs.saw("Cannot Delete!  Account MAT3 is in use."));
    EXPECT_EQ(form.AccountGrid->rowCount(), 1);
    // The same delete goes through once the journal line is gone, so the line was what held it.
    connection->exec("DELETE FROM CBACTTR");
    dialogs.answer(ui::Answer::Ok);
    form.DeleteBtnClick();
    EXPECT_EQ(form.AccountGrid->rowCount(), 0);
}

TEST_F(SettingsFormTest, DetailFormRefusesBlankDuplicateAndADepartmentChangeWithTransactions)
{
    connection->exec("INSERT INTO CBCOY (COYCODE, BRANCH, LINKCODE, DEPTCODE, BUSNAME) VALUES (1, 1, '1-1', 'WKS', 'Workshop')");
    connection->exec("INSERT INTO CBCOY (COYCODE, BRANCH, LINKCODE, DEPTCODE, BUSNAME) VALUES (1, 2, '1-2', 'SHOP', 'Shop')");
    rows().ledgerAccount("400").income().gst().department("1-1").add();
    struct Case {
        QString code;
        QString message;
    };
    // A code of blanks counts as no code. Each round takes a new form, so nothing typed in the
    // first carries over.
    for (const Case& c : QList<Case>{{"  ", EnterLedgerCodeText}, {"400", DuplicateAccountText}}) {
        dialogs.clear();
        TAcctDetForm add;
        // The company must be set before runShow. sAction is left alone, and the form then adds.
        add.iCoyCode = 1;
        add.runShow();
        add.Boxes->CodeEdit->setText(c.code);
        add.SaveBtnClick();
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", c.message}));
        // A result of 0 means the form has not been accepted: the user can go on and correct the
        // code.
        EXPECT_EQ(add.result(), 0);
    }

    connection->exec("INSERT INTO CBACTTR (COYCODE, ACCTCODE) VALUES ('1', '400')");
    dialogs.clear();
    TAcctDetForm edit;
    edit.iCoyCode = 1;
    edit.sAction = "EDIT";
    edit.sCode = "400";
    edit.runShow();
    EXPECT_EQ(edit.Boxes->DeptEdit->text(), QStringLiteral("WKS"));
    edit.EditBtnClick();
    edit.Boxes->DeptEdit->setText("SHOP");
    // The change is refused while typing and the box goes back to WKS. The exact log also shows
    // that putting the old code back raises no second message.
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", DepartmentHasTransactionsText}));
    EXPECT_EQ(edit.Boxes->DeptEdit->text(), QStringLiteral("WKS"));
    edit.Boxes->DescrEdit->setText("Labour");
    // The refused department does not block the rest: the description is saved and the link stays
    // "1-1".
    edit.SaveBtnClick();
    EXPECT_EQ(connection->scalar("SELECT DESCR FROM CBACCDET WHERE ACCTCODE = '400'").toString(), QStringLiteral("Labour"));
    EXPECT_EQ(connection->scalar("SELECT LINKCODE FROM CBACCDET WHERE ACCTCODE = '400'").toString(), QStringLiteral("1-1"));
}

// Two desks editing one ledger account, each form on a connection of its own as two
// workstations are: a save over a change made at the other desk says so and writes nothing;
// seen, saving again replaces it.
TEST_F(SettingsFormTest, TwoDesksEditingOneLedgerAccountOverwriteNothingUnseen)
{
    rows().ledgerAccount("400").income().gst().description("Account 400").add();
    // Opens the account and starts an edit. A form cannot be copied, so it is handed back by
    // pointer, and both forms must be open before either saves, each holding the account as first
    // stored.
    const auto editing = [] {
        auto form = std::make_unique<TAcctDetForm>();
        form->iCoyCode = 1;
        form->sAction = "EDIT";
        form->sCode = "400";
        form->runShow();
        form->EditBtnClick();
        return form;
    };
    auto first = editing();
    auto second = editing();
    second->Boxes->GstCheck->setChecked(false);
    second->SaveBtnClick();
    ASSERT_EQ(second->result(), int(QDialog::Accepted));
    const auto stored = [&](const char* field) {
        return connection->scalar(QStringLiteral("SELECT %1 FROM CBACCDET WHERE ACCTCODE = '400'").arg(field));
    };
    ASSERT_EQ(stored("GSTAPPLIES").toInt(), 0);

    // This desk touches only the description, but its form still shows GST as ticked, which no
    // longer agrees with the stored 0.
    first->Boxes->DescrEdit->setText("Labour");
    first->SaveBtnClick();
    // The form stays open with the typed text, so the same form can save a second time.
    EXPECT_EQ(first->result(), 0);
    // The message names the field that the other desk changed, with both values, and not this
    // desk's own change to the description.
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Another workstation changed this ledger account after this screen showed it:\n"
                          "    GST applies: now 0 (shown here: 1)\n"
                          "Nothing was saved; your changes are still on the screen.  Save again to replace the other "
                          "workstation's, or Cancel to see them."});
    EXPECT_EQ(stored("DESCR").toString(), "Account 400");

    // Having seen the difference, the user saves again. The whole form is written, so GST goes
    // back to 1 along with the new description, and no second message appears.
    first->SaveBtnClick();
    EXPECT_EQ(first->result(), int(QDialog::Accepted));
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(stored("DESCR").toString(), "Labour");
    EXPECT_EQ(stored("GSTAPPLIES").toInt(), 1);
}

// A new ledger account is typed down the form: from its code straight on to its description
// (the description typed next is not lost on the look-up button), the look-ups after the ticks.
TEST_F(SettingsFormTest, TabGoesFromTheAccountCodeToItsDescription)
{
    TAcctDetForm add;
    add.iCoyCode = 1;
    add.runShow();
    // The form has to be shown, as a hidden widget cannot take the keyboard focus.
    add.show();
    testing_support::expectTabOrder({{add.Boxes->CodeEdit, "account code"},
                                     {add.Boxes->DescrEdit, "description"},
                                     {add.Boxes->DeptEdit, "department"},
                                     {add.Boxes->ActiveCheck, "active"},
                                     {add.Boxes->GstCheck, "sales tax"},
                                     {add.Boxes->AffectsTaxCheck, "profit and loss"},
                                     {add.Boxes->CodePickBtn, "account list"},
                                     {add.Boxes->DeptPickBtn, "department list"},
                                     {add.SaveBtn, "Save"},
                                     {add.CancelBtn, "Cancel"}});
    add.Boxes->CodeEdit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(add.Boxes->CodeEdit, "MAT3");
    QTest::keyClick(add.Boxes->CodeEdit, Qt::Key_Tab);
    // Typed into whatever holds the focus after Tab, not straight into the description, so the
    // text lands there only if Tab really went there.
    QTest::keyClicks(QApplication::focusWidget(), "Materials");
    EXPECT_EQ(add.Boxes->DescrEdit->text(), "Materials");
    add.hide();
}

TEST_F(SettingsFormTest, ANewAccountBelongsInProfitAndLossUnlessTheUserSaysOtherwise)
{
    // The tick says what it decides, and the account detail form of the first day's steps sets
    // it for a new account, as the ledger account form does.
    TAcctDetForm add;
    add.iCoyCode = 1;
    add.runShow();
    EXPECT_EQ(add.Boxes->AffectsTaxCheck->text(), QStringLiteral("Profit and loss account"));
    // Ticked before the user does anything. The test never touches the box, so the 1 read from
    // INCLPL at the end comes from this default.
    EXPECT_TRUE(add.Boxes->AffectsTaxCheck->isChecked());
    add.Boxes->CodeEdit->setText("210");
    add.Boxes->IncomeRadio->setChecked(true);
    add.Boxes->DescrEdit->setText("Workshop sales");
    add.SaveBtnClick();
    EXPECT_EQ(connection->scalar("SELECT INCLPL FROM CBACCDET WHERE ACCTCODE = '210'").toInt(), 1);
}

TEST_F(SettingsFormTest, LedgerAccountFormKeepsTheDepartmentOfAnAccountWithTransactions)
{
    connection->exec("INSERT INTO CBCOY (COYCODE, BRANCH, LINKCODE, DEPTCODE, BUSNAME) VALUES (1, 1, '1-1', 'WKS', 'Workshop')");
    connection->exec("INSERT INTO CBCOY (COYCODE, BRANCH, LINKCODE, DEPTCODE, BUSNAME) VALUES (1, 2, '1-2', 'SHOP', 'Shop')");
    rows().ledgerAccount("400").income().gst().department("1-1").add();
    connection->exec("INSERT INTO CBACTTR (COYCODE, ACCTCODE) VALUES ('1', '400')");
    TCBCashAccountForm form;
    form.iCoyCode = 1;
    form.runShow();
    EXPECT_EQ(form.Boxes->DeptEdit->text(), QStringLiteral("WKS"));
    // The department box looks departments up while browsing; Edit starts from the stored one.
    form.Boxes->DeptEdit->setText("SHOP");
    form.EditBtnClick();
    // The department typed while browsing was only a look-up. Had it stayed in the box, the save
    // would have moved an account that has transactions to SHOP.
    EXPECT_EQ(form.Boxes->DeptEdit->text(), QStringLiteral("WKS"));
    form.Boxes->DescrEdit->setText("Labour");
    form.SaveBtnClick();
    EXPECT_EQ(connection->scalar("SELECT LINKCODE FROM CBACCDET WHERE ACCTCODE = '400'").toString(), QStringLiteral("1-1"));
    EXPECT_EQ(connection->scalar("SELECT DESCR FROM CBACCDET WHERE ACCTCODE = '400'").toString(), QStringLiteral("Labour"));
}

TEST_F(SettingsFormTest, LedgerAccountFormAddsWithTheSameCompanyLevelFullCode)
{
    // Puts code 100 in use, so that the add below meets a duplicate first.
    rows().ledgerAccount("100").income().gst().add();
    TCBCashAccountForm form;
    form.iCoyCode = 1;
    form.runShow();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Ledger accounts belonging to : Harbour Marine"));
    EXPECT_EQ(form.Boxes->DeptLabel->text(), CompanyLevelAccountText);

    form.NewBtnClick();
    EXPECT_EQ(form.StatusPanel1->text(), QStringLiteral("Adding Account."));
    form.Boxes->CodeEdit->setText("100");
    // Here the duplicate is told by a label beside the disabled Save, where the detail form shows
    // a message at its own Save.
    EXPECT_EQ(form.DuplicateLabel->text(), DuplicateAccountText);
    EXPECT_FALSE(form.SaveBtn->isEnabled());
    form.Boxes->CodeEdit->setText("150");
    EXPECT_TRUE(form.SaveBtn->isEnabled());
    form.Boxes->DeptEdit->setText("NOPE");
    EXPECT_EQ(form.Boxes->DeptLabel->text(), DepartmentCodeNotFoundText);
    // An unknown department is only reported in the label. Clearing the box makes it a
    // company-level account again, which gives the full code "0-150".
    form.Boxes->DeptEdit->clear();
    // Closing is refused during an add, and the add carries on: the save after it still works.
    EXPECT_FALSE(form.runClose());
    EXPECT_TRUE(dialogs.saw(SaveOrCancelText));
    form.SaveBtnClick();
    // Set once an account has really been added; the failed saves in the next test leave it false.
    EXPECT_TRUE(form.bNewAcct);
    EXPECT_EQ(form.mode(), TCBCashAccountForm::Mode::Browsing);
    EXPECT_EQ(connection->scalar("SELECT FULLCODE FROM CBACCDET WHERE ACCTCODE = '150'").toString(), QStringLiteral("0-150"));
    EXPECT_EQ(connection->scalar("SELECT INCLPL FROM CBACCDET WHERE ACCTCODE = '150'").toInt(), 1);
    // After the save the grid stands on the new account, not on its first row.
    EXPECT_EQ(form.DBGrid1->currentValue("ACCTCODE").toString(), QStringLiteral("150"));
    EXPECT_TRUE(form.runClose());
}

TEST_F(SettingsFormTest, LedgerAccountFormSaysAFailedSaveAndStaysInItsMode)
{
    rows().ledgerAccount("100").income().gst().add();
    TCBCashAccountForm form;
    form.iCoyCode = 1;
    form.runShow();
    struct Case {
        const char* op;
        bool adding;
    };
    // The insert round runs first and stores nothing, so the edit round works on account 100,
    // still the one row there is.
    for (const Case& c : {Case{"INSERT", true}, Case{"UPDATE", false}}) {
        SCOPED_TRACE(c.op);
        dialogs.clear();
        // Makes this one kind of write to the account table fail until it is allowed again below.
        testing_support::failWrites(*connection, "CBACCDET", c.op);
        if (c.adding) {
            form.NewBtnClick();
            form.Boxes->CodeEdit->setText("160");
        } else {
            form.EditBtnClick();
        }
        form.Boxes->DescrEdit->setText("Freight");
        form.SaveBtnClick();
        EXPECT_TRUE(dialogs.saw(AccountSaveFailedText));
        // The form must not fall back to browsing after a failed save, or the typed values would
        // be lost.
        EXPECT_EQ(form.mode(), c.adding ? TCBCashAccountForm::Mode::Adding : TCBCashAccountForm::Mode::Editing);
        EXPECT_FALSE(form.bNewAcct);
        EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM CBACCDET WHERE DESCR = 'Freight'").toInt(), 0);
        // Lifted before the next round, so each round meets only its own failure. Cancel then
        // takes the form out of its mode, as the next round has to start from browsing.
        testing_support::allowWrites(*connection, "CBACCDET", c.op);
        form.CancelBtnClick();
    }
}

} // namespace
