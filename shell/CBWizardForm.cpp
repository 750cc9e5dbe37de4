// The first-run set-up wizard.
#include "shell/CBWizardForm.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "cashbook/BankMainForm.h"
#include "company/CBValidationForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ini/CodePage.h"
#include "platform/ui/Dialogs.h"
#include "shell/CBCompanyForm.h"

namespace shell {

namespace {

// Guides a first set-up through a row of tabs that are unlocked one after another. Activation
// opens the connection, shows the licence tab and locks the rest; agreeing unlocks the company
// tab, and runStep unlocks the next tab once the database holds the rows the step should have
// made. The step forms' own results are not consulted. The control panel reads bAgree after the
// wizard closes, so that flag, not the dialog result, decides whether start-up goes on.
QWidget* stepPage(QWidget* parent, const QString& text, const QList<QPushButton*>& buttons)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(text, page);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons) {
        // The step buttons are created without a parent; this hands them to the page, which then
        // deletes them.
        b->setParent(page);
        b->setMinimumSize(140, 40);
        row->addWidget(b);
    }
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

} // namespace

TCBWizardForm::TCBWizardForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("CBWizardForm"), ui::Placement::None)
{
    setHelpContext(40);
    setWindowTitle(QStringLiteral("Quillfens Coinmarsh set up Wizard"));
    // No close box: the wizard ends through "Cancel" or "Finish".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildLayout();
}

TCBWizardForm::~TCBWizardForm() = default;

void TCBWizardForm::buildLayout()
{
    resize(640, 440);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("Press F1 for help"), this));
    PageControl = new QTabWidget(this);
    CompanyBtn = new QPushButton(QStringLiteral("Company"));
    DeptBtn = new QPushButton(QStringLiteral("Department/Accounts"));
    BankBtn = new QPushButton(QStringLiteral("&Bank"));
    FinishBtn = new QPushButton(QStringLiteral("&Finish"));
    AgreeBtn = new QPushButton(QStringLiteral("I agree"));
    // Tabs must be added in the order of the Page enum, because its values are used as tab
    // indexes. The licence is added last and so gets index 3, LicensePage, although it is shown
    // first.
    PageControl->addTab(
        stepPage(PageControl,
                 QStringLiteral("Click \"Company\" to open the Company set up form.  You must complete at least one "
                                "company to proceed to the next step"),
                 {CompanyBtn}),
        QStringLiteral("Company"));
    PageControl->addTab(
        stepPage(PageControl,
                 QStringLiteral("Click \"Department/Accounts\" to start the Department and Accounts set up form.  "
                                "Departments are optional.  If you create any to obtain profit and loss reports for "
                                "each you must create the required ledger accounts. The existing accounts are all at "
                                "company level. They may be linked to departments if required."),
                 {DeptBtn}),
        QStringLiteral("Departments and Accounts"));
    PageControl->addTab(
        stepPage(PageControl,
                 QStringLiteral("Click \"Bank\" to enter bank account details.  Make sure you have copies of  your "
                                "most recent bank statement(s) so that you can complete the bank account numbers "
                                "correctly, and the opening balances."),
                 {BankBtn, FinishBtn}),
        QStringLiteral("Bank Accounts"));
    auto* license = new QWidget(PageControl);
    auto* licenseLayout = new QVBoxLayout(license);
    LicenseMemo = new QPlainTextEdit(license);
    LicenseMemo->setReadOnly(true);
    licenseLayout->addWidget(LicenseMemo);
    AgreeBtn->setParent(license);
    licenseLayout->addWidget(AgreeBtn, 0, Qt::AlignRight);
    PageControl->addTab(license, QStringLiteral("License"));
    outer->addWidget(PageControl);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    outer->addWidget(CancelBtn, 0, Qt::AlignRight);

    for (QPushButton* b : {CompanyBtn, DeptBtn, BankBtn, FinishBtn, AgreeBtn, CancelBtn})
        b->setAutoDefault(false);

    connect(AgreeBtn, &QPushButton::clicked, this, [this] { AgreeBtnClick(); });
    connect(CompanyBtn, &QPushButton::clicked, this, [this] { CompanyBtnClick(); });
    connect(DeptBtn, &QPushButton::clicked, this, [this] { DeptBtnClick(); });
    connect(BankBtn, &QPushButton::clicked, this, [this] { BankBtnClick(); });
    connect(FinishBtn, &QPushButton::clicked, this, [this] { FinishBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

void TCBWizardForm::FormActivate()
{
    // The opening steps run once; a step form closing activates the wizard again.
    if (opened_)
        return;
    // Set before anything that can open a window, so an activation that follows the error box does
    // not run these steps again. A repeat would also clear bAgree and lock the tabs already
    // reached.
    opened_ = true;
    PageControl->setCurrentIndex(LicensePage);
    bAgree = false;
    // The licence tab is already current here, so none of the tabs being locked is the one on
    // show.
    for (int page : {CompanyPage, AccountsPage, BankPage})
        PageControl->setTabEnabled(page, false);
    try {
        connection();
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    // The terms are looked for in the folder of the open connection, so this has to follow the
    // connection step. A file that cannot be opened, for whatever reason, gives the notice
    // instead.
    QFile terms(connection().path() + QStringLiteral("/License.txt"));
    if (terms.open(QIODevice::ReadOnly))
        LicenseMemo->setPlainText(ini::decodeText(terms.readAll()));
    else
        LicenseMemo->setPlainText(LicenseMissingText);
}

void TCBWizardForm::FormClose()
{
    closeConnection();
}

void TCBWizardForm::AgreeBtnClick()
{
    // The tab is unlocked before it is selected. From here on, closing the wizard in either way
    // makes the panel's runWizard() return true.
    PageControl->setTabEnabled(CompanyPage, true);
    PageControl->setCurrentIndex(CompanyPage);
    bAgree = true;
}

// Returns the lowest company code, or -1 when the table has no rows: codes 3, 1 and 2 give 1. A
// code of 0 still counts as a company, since runStep tests for a negative value. A database error
// is left to runStep to catch.
int TCBWizardForm::firstCompany()
{
    const QVariant code = connection().scalar(QStringLiteral("SELECT COYCODE FROM CBCNTRL ORDER BY COYCODE LIMIT 1"));
    return code.isValid() ? code.toInt() : -1;
}

// Shared by the company and accounts buttons. The current tab tells which step to run, which works
// because each of these buttons sits on its own page. If the check after the form fails, the later
// tab is left as it was and the user stays on this one.
void TCBWizardForm::runStep()
{
    if (!hasConnection())
        return;
    try {
        switch (PageControl->currentIndex()) {
        case CompanyPage: {
            TCBCompanyForm form(this);
            ui::showModal(form);
            // The table is asked rather than the form, so a company that already existed lets the
            // user pass even when the form was closed without a change.
            if (firstCompany() < 0) {
                ui::refuse(NoCompanyCreatedText);
                break;
            }
            PageControl->setTabEnabled(AccountsPage, true);
            PageControl->setCurrentIndex(AccountsPage);
            break;
        }
        case AccountsPage: {
            company::TCBValidationForm form(this);
            ui::showModal(form);
            // Accounts are counted for the lowest company code alone. With companies 1 and 2,
            // accounts held just by company 2 give a count of 0 and the bank tab is not unlocked.
            const int coy = firstCompany();
            const int accounts = connection().scalar(QStringLiteral("SELECT COUNT(*) FROM CBACCDET WHERE COYCODE = ?"),
                                                     {QString::number(coy)}).toInt();
            if (accounts == 0) {
                ui::refuse(NoAccountsCreatedText);
                break;
            }
            PageControl->setTabEnabled(BankPage, true);
            PageControl->setCurrentIndex(BankPage);
            break;
        }
        // The bank page has its own handler and the licence page has no step, so neither needs a
        // case.
        default:
            break;
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    // Reached after success, refusal and a caught database error alike, so it holds the tab now on
    // show: 1 after a completed company step, still 0 after a refused one. Without a connection
    // the method returns earlier and the old value stays.
    iPageNum = PageControl->currentIndex();
}

void TCBWizardForm::CompanyBtnClick()
{
    runStep();
}

void TCBWizardForm::DeptBtnClick()
{
    runStep();
}

void TCBWizardForm::BankBtnClick()
{
    // Opened directly rather than through runStep: no rows are checked afterwards and no tab
    // follows. Finish is on the same page and can be used without entering a bank.
    cashbook::TBankMainForm form(this);
    form.setWindowTitle(BankSetupCaption);
    ui::showModal(form);
}

void TCBWizardForm::FinishBtnClick()
{
    done(QDialog::Accepted);
}

void TCBWizardForm::CancelBtnClick()
{
    // The agreement stands once given: a set-up left with Cancel after "I agree" still loads the
    // company, and the wizard comes back while the company has no name.
    done(QDialog::Rejected);
}

} // namespace shell
