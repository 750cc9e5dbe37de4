// The first-run wizard driven as a new user would: the terms, the company record, a ledger
// account, the bank page; the refusals of steps that produced no rows; leaving with Cancel.
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "cashbook/BankMainForm.h"
#include "company/AccountBoxes.h"
#include "company/AcctDetForm.h"
#include "shell/CBCompanyForm.h"
#include "company/CBValidationForm.h"
#include "shell/CBWizardForm.h"
#include "ShellFixture.h"

namespace {

using namespace shell;
using shell_tests::ShellFixture;

// Drives the wizard by calling its handlers, while scripted answers work the forms it opens. Each
// answer must be registered before the button that opens its form is pressed. The answers run
// those forms' own show and save handlers, so the company name and the ledger account really reach
// the data folder. After a step the tests look at the page, the locked tabs, bAgree and the dialog
// log, because a step moves on when it finds the rows it needs and stays when it does not.
class WizardFormTest : public ShellFixture {
protected:
    // The company form: Edit, a name, Save, Exit.
    void answerCompanyForm(const QString& name)
    {
        // The name is captured by copy because the answer runs later, after this method has
        // returned. It gives Accepted even for an empty name, which saves nothing, so an accepted
        // form does not mean that a row was written.
        dialogs.onForm<TCBCompanyForm>([name](TCBCompanyForm& form) {
            form.runShow();
            if (!name.isEmpty()) {
                form.EditBtnClick();
                form.BusNameEdit->setText(name);
                form.SaveBtnClick();
            }
            form.runClose();
            return int(QDialog::Accepted);
        });
    }
    // The settings form: one company-level income account added through the detail form.
    void answerAccountsForm(const QString& code)
    {
        // This answer runs inside the next one: NewBtnClick there opens the detail form, which
        // adds the account and closes before the settings form does.
        dialogs.onForm<company::TAcctDetForm>([code](company::TAcctDetForm& form) {
            form.runShow();
            form.Boxes->CodeEdit->setText(code);
            form.Boxes->IncomeRadio->setChecked(true);
            form.Boxes->DescrEdit->setText("Workshop sales");
            form.SaveBtnClick();
            // Passes on whatever result SaveBtnClick left on the form, instead of claiming
            // Accepted.
            return form.result();
        });
        dialogs.onForm<company::TCBValidationForm>([code](company::TCBValidationForm& form) {
            form.runShow();
            // An empty code adds no account, which is how a test gets a settings step without
            // rows.
            if (!code.isEmpty()) {
                form.PageControl->setCurrentIndex(company::TCBValidationForm::AccountsPage);
                form.NewBtnClick();
            }
            form.runClose();
            return int(QDialog::Accepted);
        });
    }
    void writeLicense(const QString& text)
    {
        QFile file(folder + "/License.txt");
        // A failed ASSERT_TRUE leaves only this helper, which has to return void for it. WriteOnly
        // also empties an existing file, so a second call replaces the terms.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
};

TEST_F(WizardFormTest, OpensOnTheTermsWithTheStepsLocked)
{
    struct Case {
        bool licensePresent;
        QString memo;
    };
    const QList<Case> cases = {{true, "Use of this program is licensed per site."}, {false, LicenseMissingText}};
    for (const Case& c : cases) {
        // Removed in each pass, so that the second case does not find the file the first one
        // wrote.
        QFile::remove(folder + "/License.txt");
        if (c.licensePresent)
            writeLicense(c.memo);
        TCBWizardForm wizard;
        wizard.runShow();
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Quillfens Coinmarsh set up Wizard"));
        EXPECT_EQ(wizard.PageControl->currentIndex(), TCBWizardForm::LicensePage);
        EXPECT_EQ(wizard.LicenseMemo->toPlainText(), c.memo);
        EXPECT_TRUE(wizard.LicenseMemo->isReadOnly());
        for (int page : {TCBWizardForm::CompanyPage, TCBWizardForm::AccountsPage, TCBWizardForm::BankPage})
            EXPECT_FALSE(wizard.PageControl->isTabEnabled(page));
        EXPECT_FALSE(wizard.bAgree);
        // A missing license file is told in the memo alone, without a message box.
        EXPECT_TRUE(dialogs.texts().isEmpty());
    }
}

TEST_F(WizardFormTest, NewDataFolderBecomesAWorkingCompany)
{
    writeLicense("Terms.");
    answerCompanyForm("Harbour Marine");
    answerAccountsForm("200");
    TCBWizardForm wizard;
    wizard.runShow();
    wizard.AgreeBtnClick();
    EXPECT_TRUE(wizard.bAgree);
    EXPECT_EQ(wizard.PageControl->currentIndex(), TCBWizardForm::CompanyPage);

    wizard.CompanyBtnClick();
    // Read from the table through the fixture's connection, so it proves the save and not just
    // what the wizard shows.
    EXPECT_EQ(company("BUSNAME").toString(), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(wizard.PageControl->currentIndex(), TCBWizardForm::AccountsPage);
    EXPECT_TRUE(wizard.PageControl->isTabEnabled(TCBWizardForm::AccountsPage));

    wizard.DeptBtnClick();
    // The test gives no department, and the code entered as 200 is stored in full as 0-200.
    EXPECT_EQ(connection->scalar("SELECT FULLCODE FROM CBACCDET WHERE COYCODE = '1' AND ACCTCODE = '200'").toString(),
              QStringLiteral("0-200"));
    EXPECT_EQ(wizard.PageControl->currentIndex(), TCBWizardForm::BankPage);
    EXPECT_EQ(wizard.iPageNum, TCBWizardForm::BankPage);
    // "Bank" opens bank maintenance with its caption and nothing else set; Finish is there at once.
    dialogs.onForm<cashbook::TBankMainForm>([](cashbook::TBankMainForm& f) {
        EXPECT_EQ(f.windowTitle(), "Setting up bank(s) and bank account(s).");
        EXPECT_FALSE(f.bLinkActive);
        EXPECT_EQ(f.iCoyCode, -1);
        // 0 equals QDialog::Rejected, and Finish is still enabled afterwards, so the last step
        // does not depend on how the bank form was left.
        return 0;
    });
    // Checked first because click() does nothing on a disabled button, and the bank form would
    // then just be absent from the list at the end.
    EXPECT_TRUE(wizard.BankBtn->isEnabled());
    // The bank page's buttons are reached from the keyboard: Alt+B and Alt+F.
    EXPECT_EQ(wizard.BankBtn->shortcut(), QKeySequence(Qt::ALT | Qt::Key_B));
    EXPECT_EQ(wizard.FinishBtn->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F));
    wizard.BankBtn->click();
    EXPECT_TRUE(wizard.FinishBtn->isEnabled());

    wizard.FinishBtnClick();
    EXPECT_TRUE(wizard.bAgree);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    // The order shows the nesting too: the account detail form comes after the settings form that
    // opened it and before the bank form.
    EXPECT_EQ(dialogs.formsShown(), (QStringList{"TCBCompanyForm", "TCBValidationForm", "TAcctDetForm", "TBankMainForm"}));
}

// The departments page names its button as the button is captioned.
TEST_F(WizardFormTest, ThePagesNameTheirButtonsAsCaptioned)
{
    TCBWizardForm wizard;
    wizard.runShow();
    // The instruction is taken to be the first label found on the page, so a label placed ahead of
    // it would be compared instead.
    const QList<QLabel*> texts = wizard.PageControl->widget(TCBWizardForm::AccountsPage)->findChildren<QLabel*>();
    ASSERT_FALSE(texts.isEmpty());
    // The expected text is built from the button's own caption, so changing the caption without
    // the instruction fails here.
    EXPECT_TRUE(texts.first()->text().startsWith("Click \"" + wizard.DeptBtn->text() + "\" to start"))
        << texts.first()->text().toStdString();
    const QList<QLabel*> bank = wizard.PageControl->widget(TCBWizardForm::BankPage)->findChildren<QLabel*>();
    ASSERT_FALSE(bank.isEmpty());
    // The & that marks the shortcut letter is taken out, because the instruction shows the plain
    // word.
    EXPECT_TRUE(bank.first()->text().startsWith("Click \"" + wizard.BankBtn->text().remove('&') + "\""));
}

TEST_F(WizardFormTest, AStepWithoutRowsStaysOnItsPage)
{
    // The company form closed without saving leaves the delivered row: the wizard moves on.
    answerCompanyForm({});
    answerAccountsForm({});
    TCBWizardForm wizard;
    wizard.runShow();
    wizard.AgreeBtnClick();
    wizard.CompanyBtnClick();
    EXPECT_EQ(wizard.PageControl->currentIndex(), TCBWizardForm::AccountsPage);

    wizard.DeptBtnClick();
    // The beep is logged as an entry of its own ahead of the message, so both the entries and
    // their order are compared.
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", NoAccountsCreatedText}));
    EXPECT_EQ(wizard.PageControl->currentIndex(), TCBWizardForm::AccountsPage);
    EXPECT_FALSE(wizard.PageControl->isTabEnabled(TCBWizardForm::BankPage));

    // With no company row at all the first step refuses.
    connection->exec("DELETE FROM CBCNTRL");
    // Empties the log, so that the next comparison sees the second refusal alone.
    dialogs.clear();
    // The wizard stands on the accounts page by now. It is put back by hand, so that the last
    // check shows the refusal kept it on the company page.
    wizard.PageControl->setCurrentIndex(TCBWizardForm::CompanyPage);
    wizard.CompanyBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", NoCompanyCreatedText}));
    EXPECT_EQ(wizard.PageControl->currentIndex(), TCBWizardForm::CompanyPage);
}

TEST_F(WizardFormTest, CancelKeepsTheAgreementGivenBeforeIt)
{
    struct Case {
        QString name;
        bool agreeFirst;
    };
    const QList<Case> cases = {{"cancel on the terms", false}, {"cancel after I agree", true}};
    for (const Case& c : cases) {
        TCBWizardForm wizard;
        wizard.runShow();
        if (c.agreeFirst)
            wizard.AgreeBtnClick();
        wizard.CancelBtnClick();
        EXPECT_EQ(wizard.bAgree, c.agreeFirst) << c.name.toStdString();
        EXPECT_EQ(wizard.result(), int(QDialog::Rejected));
    }
}

} // namespace
