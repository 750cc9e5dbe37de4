// The control panel: the set-up decision, loading the company, the start-up column upgrades,
// EFTPOS, refusals, and the shut-down with the backup question and the placement.
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "customers/CustItemsForm.h"
#include "customers/WarrQuForm.h"
#include "debtors/PaymentsForm.h"
#include "invoicing/BillingForm.h"
#include "platform/db/Engine.h"
#include "platform/db/FolderReadying.h"
#include "platform/db/TableFile.h"
#include "platform/db/Schema.h"
#include "pos/QJNZSelectForm.h"
#include "pos/QJSelectForm.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Clock.h"
#include "platform/system/Folders.h"
#include "jobs/JobControlForm.h"
#include "jobs/QJPOSBookingsForm.h"
#include "jobs/QORJobsForm.h"
#include "jobs/YUXQuickEntryForm.h"
#include "shell/CBCoyOpsForm.h"
#include "shell/CBSetupForm.h"
#include "shell/CBWizardForm.h"
#include "shell/QORCoyOpsForm.h"
#include "shell/StartupUpgrades.h"
#include "stock/MaterialsForm.h"
#include "ShellFixture.h"

namespace {

using shell::TCBCoyOpsForm;
using shell_tests::ShellFixture;

// Tests compare this text with whole entries of the dialog log, so it must match the panel's
// message to the letter, full stop included.
const QString SetUpIncomplete = QStringLiteral("Gearwell set up is not complete.");

// Adds nothing to the fixture. The separate type gives these tests their own suite, apart from
// StartupUpgradesTest, whose SetUp makes a folder that lacks the upgrade columns.
class ControlPanelTest : public ShellFixture {};

// Each case rewrites the stored name and starts a new panel, so the outcome depends on the name
// alone. "Name" logs the prompt, leaves iCoyCode at 0 and the tables closed; "NAME" logs no
// prompt, loads company 1 and opens the tables.
TEST_F(ControlPanelTest, OnlyTheExactNameMarksACompanyNotSetUp)
{
    struct Case {
        QString busName;
        bool wizard;
    };
    // Trailing blanks are never stored ("Name " is kept as "Name"), so the stored cases differ
    // in case and leading blanks; the decision itself is checked with the trailing blank below.
    const QList<Case> cases = {{"Name", true}, {"name", false}, {"NAME", false}, {" Name", false}};
    for (const Case& c : cases) {
        connection->exec("UPDATE CBCNTRL SET BUSNAME = ? WHERE COYCODE = 1", {c.busName});
        // The log outlives each panel. Without clearing it, the prompt from the first case would
        // still be found in the three cases that must not show it.
        dialogs.clear();
        TCBCoyOpsForm panel;
        panel.runShow();
        EXPECT_EQ(dialogs.saw(SetUpIncomplete), c.wizard) << '"' << c.busName.toStdString() << '"';
        EXPECT_EQ(panel.iCoyCode, c.wizard ? 0 : 1);
        EXPECT_EQ(panel.bTablesOpen, !c.wizard);
        ASSERT_TRUE(panel.runClose());
    }
}

// Uses no fixture, because the decision is a function of the string alone. That lets the trailing
// blank, which the table would drop, be passed in directly. An empty name counts as set up.
TEST(CompanySetUpTest, OnlyExactlyNameIsNotSetUp)
{
    const QList<std::pair<QString, bool>> cases = {
        {"Name", false}, {"Name ", true}, {"name", true}, {" Name", true}, {"", true}, {"Harbour Marine", true}};
    for (const auto& [busName, setUp] : cases)
        EXPECT_EQ(shell::companyIsSetUp(busName), setUp) << '"' << busName.toStdString() << '"';
}

// No handler is registered for the wizard, so nothing in the test sets bAgree or writes a company.
// The panel stays at iCoyCode 0 with both edits empty, and the second activation has to ask again.
TEST_F(ControlPanelTest, NewDataFolderOffersTheWizardOnEveryActivationAndLoadsNothing)
{
    TCBCoyOpsForm panel;
    panel.runShow();
    // log() keeps the beeps in sequence with the messages, while texts() holds the messages alone.
    // One activation therefore gives two entries here, and two activations give two texts further
    // down.
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", SetUpIncomplete}));
    EXPECT_EQ(panel.iCoyCode, 0);
    EXPECT_TRUE(panel.BusNameEdit->text().isEmpty());
    EXPECT_TRUE(panel.CoyDescEdit->text().isEmpty());

    EXPECT_EQ(dialogs.formsShown(), QStringList{"TCBWizardForm"});

    panel.runActivate();
    EXPECT_EQ(dialogs.texts(), (QStringList{SetUpIncomplete, SetUpIncomplete}));
    EXPECT_EQ(dialogs.formsShown(), (QStringList{"TCBWizardForm", "TCBWizardForm"}));
    // A missing ZRCCash.ini was created empty on show.
    EXPECT_TRUE(QFile::exists(sys::cashIniPath()));
}

TEST_F(ControlPanelTest, AgreedWizardLoadsTheCompanyItSetUp)
{
    // The handler plays the user's part: it writes the company row through the fixture's
    // connection, sets bAgree and accepts. The panel must then read that row within the same
    // showing, as nothing activates it again before the checks.
    dialogs.onForm<shell::TCBWizardForm>([this](shell::TCBWizardForm& wizard) {
        setCompany({{"BUSNAME", "Harbour Marine"}, {"RECAUTO", 1}});
        wizard.bAgree = true;
        return int(QDialog::Accepted);
    });
    TCBCoyOpsForm panel;
    panel.runShow();
    // The message that set-up is not complete goes with a wizard left without agreement. After an
    // agreed one there must be no text at all, even though the form was shown.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(dialogs.formsShown(), QStringList{"TCBWizardForm"});
    EXPECT_EQ(panel.iCoyCode, 1);
    EXPECT_TRUE(panel.bTablesOpen);
    EXPECT_TRUE(panel.bArchive);
    EXPECT_EQ(panel.BusNameEdit->text(), QStringLiteral("Harbour Marine"));

    // Set up now: later activations never offer the wizard again.
    panel.runActivate();
    EXPECT_EQ(dialogs.formsShown().size(), 1);
    // RECAUTO was set to 1 by the wizard handler, so closing asks for the backup media. Cancel
    // answers that question and the panel must still close.
    dialogs.answer(ui::Answer::Cancel);
    ASSERT_TRUE(panel.runClose());
}

// The handlers copy out what the panel put on each form before showing it. The settings handler
// also changes the company row and returns Rejected, so the new values in the panel prove that it
// reads the row again even when the form is not accepted.
TEST_F(ControlPanelTest, HubsGetTheCompanyAndSettingsChangesShowAtOnce)
{
    setCompany({{"BUSNAME", "Harbour Marine"}});
    // Both start at -1, so a handler that never ran cannot pass for company 1 with access level 1.
    int hubCompany = -1;
    int hubAccess = -1;
    dialogs.onForm<shell::TQORCoyOpsForm>([&](shell::TQORCoyOpsForm& hub) {
        hubCompany = hub.iCoyCode;
        hubAccess = hub.iAccessLevel;
        return int(QDialog::Rejected);
    });
    dialogs.onForm<shell::TCBSetupForm>([&](shell::TCBSetupForm& settings) {
        hubCompany = settings.iCoyCode;
        hubAccess = settings.iAccessLevel;
        // These fields feed the checks after the click: BUSNAME and COYDESC fill the two edits,
        // RECAUTO 1 turns bArchive on, and a filled INCDEFAULT turns bDefActSet on.
        setCompany({{"BUSNAME", "Harbour Marine Ltd"}, {"COYDESC", "Engines"}, {"RECAUTO", 1}, {"INCDEFAULT", "200"}});
        return int(QDialog::Rejected);
    });
    TCBCoyOpsForm panel;
    panel.runShow();
    panel.GearwellBtn->click();
    EXPECT_EQ(hubCompany, 1);
    EXPECT_EQ(hubAccess, 1);

    QList<int> companies;
    dialogs.onForm<jobs::TQORJobsForm>([&](jobs::TQORJobsForm& form) {
        companies << form.iCoyCode;
        return int(QDialog::Rejected);
    });
    dialogs.onForm<jobs::TYUXQuickEntryForm>([&](jobs::TYUXQuickEntryForm& form) {
        companies << form.iCoyCode;
        return int(QDialog::Rejected);
    });
    panel.MaintainJobsBtn->click();
    panel.LedgerEntriesBtn->click();
    EXPECT_EQ(companies, (QList<int>{1, 1}));

    // Both were left at 1 by the Gearwell click. Without the reset, the checks below would pass
    // even if the settings form were given nothing.
    hubCompany = hubAccess = -1;
    panel.SystemSettingsBtn->click();
    EXPECT_EQ(hubCompany, 1);
    EXPECT_EQ(hubAccess, 1);
    EXPECT_EQ(panel.BusNameEdit->text(), QStringLiteral("Harbour Marine Ltd"));
    EXPECT_EQ(panel.CoyDescEdit->text(), QStringLiteral("Engines"));
    EXPECT_TRUE(panel.bArchive);
    EXPECT_TRUE(panel.bDefActSet);
    EXPECT_EQ(dialogs.formsShown(),
              (QStringList{"TQORCoyOpsForm", "TQORJobsForm", "TYUXQuickEntryForm", "TCBSetupForm"}));
    // The settings handler switched RECAUTO on while the panel was open, so this close asks the
    // backup question and needs an answer ready.
    dialogs.answer(ui::Answer::Cancel);
    ASSERT_TRUE(panel.runClose());
}

TEST_F(ControlPanelTest, SetUpCompanyIsLoadedIntoThePanel)
{
    setCompany({{"BUSNAME", "Harbour Marine"}, {"COYDESC", "Outboard servicing"}, {"RECAUTO", 1},
                {"INCDEFAULT", "200"}});
    TCBCoyOpsForm panel;
    panel.runShow();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(panel.iCoyCode, 1);
    EXPECT_EQ(panel.BusNameEdit->text(), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(panel.CoyDescEdit->text(), QStringLiteral("Outboard servicing"));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Quillfens Gearwell V8.0 control panel : Harbour Marine"));
    EXPECT_TRUE(panel.bArchive);
    EXPECT_TRUE(panel.bDefActSet);
    EXPECT_EQ(panel.StatusPanel2->text(), sys::today().toString("dd MMM yyyy"));

    // A later activation re-reads the record (step B) without opening the tables again.
    connection->exec("UPDATE CBCNTRL SET BUSNAME = 'Harbour Marine Ltd', RECAUTO = 0 WHERE COYCODE = 1");
    panel.runActivate();
    EXPECT_EQ(panel.BusNameEdit->text(), QStringLiteral("Harbour Marine Ltd"));
    EXPECT_FALSE(panel.bArchive);
    // RECAUTO is 0 in the row that was read last, so the close asks no backup question and no
    // answer is prepared for it.
    ASSERT_TRUE(panel.runClose());
}

TEST_F(ControlPanelTest, EveryButtonOpensTheFormItNamesOrIsDisabledUntilItsAreaIsBuilt)
{
    // Each button in layout order: its caption, and the form it opens ("" while its area is not
    // in the program, so the button is disabled; README.md lists those areas).
    struct Case {
        // A pointer to member lets the table name a button before a panel exists. The loop applies
        // it to the real panel with panel.*c.button.
        QPushButton* TCBCoyOpsForm::*button;
        QString caption;
        QString opens;
    };
    const QList<Case> cases = {
        {&TCBCoyOpsForm::CustomerInvoicesBtn, "Customer invoices", "TBillingForm"},
        {&TCBCoyOpsForm::CustomerOperationsBtn, "Customer operations", "TBillClientForm"},
        {&TCBCoyOpsForm::JobsProgressBtn, "Jobs progress (from ledgers)", "TClientBillingForm"},
        {&TCBCoyOpsForm::InvoicePaymentsBtn, "Invoice payments", "TPaymentsForm"},
        {&TCBCoyOpsForm::EFTPOSPaymentsBtn, "EFTPOS/ cash payments", "TEFTPOSPaymentsForm"},
        {&TCBCoyOpsForm::StockManagementBtn, "Stock management", "TMaterialsForm"},
        {&TCBCoyOpsForm::JobQuotesBtn, "Job quotes", "TClientQuoteForm"},
        {&TCBCoyOpsForm::SupplierOperationsBtn, "Supplier operations", "TCBSupplierForm"},
        {&TCBCoyOpsForm::RecurringTransactionsBtn, "Recurring transactions", "TRecTransForm"},
        {&TCBCoyOpsForm::PaySuppliersBtn, "Pay suppliers", "TChqEntryForm"},
        {&TCBCoyOpsForm::BankTransactionsBtn, "Bank transactions", "TCBBankTranForm"},
        {&TCBCoyOpsForm::BalanceSheetBtn, "Balance  sheet", "TJournalTransForm"},
        {&TCBCoyOpsForm::FinancialReportsBtn, "Financial reports", "TCBReportsForm"},
        {&TCBCoyOpsForm::GSTReturnsBtn, "G.S.T. returns", "TGSTCalcForm"},
        {&TCBCoyOpsForm::UtilitiesBtn, "Utilities (backup / restore)", "TCBToolsForm"},
        {&TCBCoyOpsForm::MaintainJobsBtn, "Maintain jobs", "TQORJobsForm"},
        {&TCBCoyOpsForm::JobsControlBtn, "Jobs Control", "TJobControlForm"},
        {&TCBCoyOpsForm::BookingsBtn, "Bookings", "TQJPOSBookingsForm"},
        {&TCBCoyOpsForm::LedgerEntriesBtn, "Ledger  entries", "TYUXQuickEntryForm"},
        {&TCBCoyOpsForm::ActionsCenterBtn, "Actions  center", "TWarrQuForm"},
        {&TCBCoyOpsForm::CustomerItemsBtn, "Manage customer items", "TCustItemsForm"},
        {&TCBCoyOpsForm::GearwellBtn, "Gearwell", "TQORCoyOpsForm"},
        {&TCBCoyOpsForm::SystemSettingsBtn, "System settings", "TCBSetupForm"},
    };
    // INCDEFAULT has to be filled here: without a default income account the EFTPOS button refuses
    // with a message instead of opening its form, and its case would fail.
    setCompany({{"BUSNAME", "Harbour Marine"}, {"INCDEFAULT", "4000"}});
    TCBCoyOpsForm panel;
    panel.runShow();
    QStringList captions;
    for (const Case& c : cases) {
        QPushButton* b = panel.*c.button;
        ASSERT_NE(b, nullptr) << c.caption.toStdString();
        captions << b->text();
        EXPECT_EQ(b->text(), c.caption);
        EXPECT_EQ(b->isEnabled(), !c.opens.isEmpty()) << c.caption.toStdString();
        if (c.opens.isEmpty())
            continue;
        // Cleared before each click, so the list of forms shown holds what this button opened and
        // nothing from the buttons before it.
        dialogs.clear();
        b->click();
        EXPECT_EQ(dialogs.formsShown(), QStringList{c.opens}) << c.caption.toStdString();
        EXPECT_TRUE(dialogs.texts().isEmpty()) << c.caption.toStdString() << ": " << dialogs.texts().join('|').toStdString();
    }
    // The last button ends the program: it closes the panel and opens nothing.
    captions << panel.ShutdownBtn->text();
    // Compares the whole list of captions in layout order, with the shutdown button last. A button
    // added to the panel, removed or moved without a change to the table above fails here, even if
    // each single case passed.
    EXPECT_EQ(panel.buttonCaptions(), captions);
    ASSERT_TRUE(panel.ShutdownBtn->isEnabled());
    dialogs.clear();
    panel.ShutdownBtn->click();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
}

// Each handler copies the public fields the panel filled in and returns 0 at once, so no form
// waits for input. Copies are needed because the checks run after the clicks, outside the
// handlers.
TEST_F(ControlPanelTest, CustomerJobAndStockButtonsOpenTheirFormsForThePanelsCompany)
{
    setCompany({{"BUSNAME", "Harbour Marine"}});
    TCBCoyOpsForm panel;
    panel.runShow();
    int actionsCompany = 0;
    QString actionsKind;
    int itemsCompany = 0;
    dialogs.onForm<customers::TWarrQuForm>([&](customers::TWarrQuForm& f) {
        actionsCompany = f.iCoyCode;
        actionsKind = f.sConCode;
        return 0;
    });
    dialogs.onForm<customers::TCustItemsForm>([&](customers::TCustItemsForm& f) {
        itemsCompany = f.iCoyCode;
        return 0;
    });
    int controlCompany = 0;
    int bookingsCompany = 0;
    // Starts at 0, so the -1 expected below can only have come from the form and not from a
    // handler that never ran.
    int bookingsPrinter = 0;
    dialogs.onForm<jobs::TJobControlForm>([&](jobs::TJobControlForm& f) {
        controlCompany = f.iCoyCode;
        return 0;
    });
    dialogs.onForm<jobs::TQJPOSBookingsForm>([&](jobs::TQJPOSBookingsForm& f) {
        bookingsCompany = f.iCoyCode;
        bookingsPrinter = f.iA4idx;
        return 0;
    });
    int invoicesCompany = 0;
    // The expected customer code is empty, so the variable starts with a different text. An empty
    // start would hide a handler that was never called.
    QString invoicesCustomer = "unset";
    dialogs.onForm<invoicing::TBillingForm>([&](invoicing::TBillingForm& f) {
        invoicesCompany = f.iCoyCode;
        invoicesCustomer = f.sClientCode;
        return 0;
    });
    panel.CustomerInvoicesBtn->click();
    EXPECT_EQ(invoicesCompany, panel.iCoyCode);
    EXPECT_EQ(invoicesCustomer, "");
    int stockCompany = 0;
    bool stockFromControlPanel = false;
    dialogs.onForm<stock::TMaterialsForm>([&](stock::TMaterialsForm& f) {
        stockCompany = f.iCoyCode;
        // Both conditions are folded into one flag: the stock form must be marked as opened from
        // the panel through bfrmCash, and no stock group may be chosen for it beforehand.
        stockFromControlPanel = f.bfrmCash && f.sGroup.isEmpty();
        return 0;
    });
    panel.ActionsCenterBtn->click();
    panel.CustomerItemsBtn->click();
    panel.StockManagementBtn->click();
    panel.JobsControlBtn->click();
    panel.BookingsBtn->click();
    EXPECT_EQ(controlCompany, panel.iCoyCode);
    EXPECT_EQ(bookingsCompany, panel.iCoyCode);
    EXPECT_EQ(bookingsPrinter, -1);
    EXPECT_EQ(actionsCompany, panel.iCoyCode);
    EXPECT_EQ(actionsKind, QStringLiteral("WAR"));
    EXPECT_EQ(itemsCompany, panel.iCoyCode);
    EXPECT_EQ(stockCompany, panel.iCoyCode);
    EXPECT_TRUE(stockFromControlPanel);
    // The log is not cleared in this test, so the count covers the start as well as the six
    // clicks. A form opened twice, or one opened besides the six, would raise it.
    EXPECT_EQ(dialogs.formsShown().size(), 6);
}

// The receipts form opened from the panel closes at the first Escape after an invoice number is
// typed into its search, whether the search found a receipt, found none, or had too few
// characters for the index; the panel stays.
TEST_F(ControlPanelTest, OneEscapeClosesTheReceiptsFormAfterASearchIsTyped)
{
    setCompany({{"BUSNAME", "Harbour Marine"}, {"INCDEFAULT", "4000"}});
    // The one receipt the searches can find. Its INVOICENO of 1042 is what the first typed text
    // matches.
    connection->exec("INSERT INTO TRANJOU (COYCODE, REF, INVOICENO, PAY_DATE, PAYEE, CLICODE, CLIENTCOY, AMOUNT, ACCTCODE) "
                     "VALUES ('1', 'SMI01-4000-1042-1', '1042', '2026-02-01', 'C', 'SMI01', 'SMI01-1', 10, '4000')");
    TCBCoyOpsForm panel;
    panel.runShow();
    panel.show();
    QApplication::setActiveWindow(&panel);
    QCoreApplication::processEvents();
    // The three texts reach the three outcomes: "1042" matches the row inserted above, "zz"
    // matches nothing, and "4" is a single character, too short for the index.
    for (const char* typed : {"1042", "zz", "4"}) {
        SCOPED_TRACE(typed);
        bool closed = false;
        dialogs.onForm<debtors::TPaymentsForm>([&](debtors::TPaymentsForm& f) {
            f.show();
            // Keyboard focus belongs to the active window, so the form has to be made active and
            // the pending events handled first. Otherwise focusWidget() below could return null or
            // a widget of the panel.
            QApplication::setActiveWindow(&f);
            QCoreApplication::processEvents();
            QTest::mouseClick(f.SearchEdit, Qt::LeftButton);
            QTest::keyClicks(f.SearchEdit, typed);
            EXPECT_EQ(f.SearchEdit->text(), typed);
            // The key goes to whichever widget holds the focus after the typing, as a real key
            // press would. Sending it straight to SearchEdit would miss a search that had moved
            // the focus elsewhere.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            // Read inside the handler, while the form still exists. The outer flag carries the
            // answer to the check after the click and also shows that the handler ran.
            closed = !f.isVisible();
            return f.result();
        });
        panel.InvoicePaymentsBtn->click();
        EXPECT_TRUE(closed);
        EXPECT_TRUE(panel.isVisible());
    }
}

TEST_F(ControlPanelTest, TheCompanysEftposSettingsDecideThePaymentsButton)
{
    struct Case {
        QVariant eftposOn;  // invalid: no settings row of the company
        QString provider;
        bool active;
        int providerId;
        QVariant otherCompanyOn;  // the row of a company that sorts before the panel's
        bool startForm;           // the start-of-day form runs
        bool startReportsOn;      // what it reports
        bool buttonShown;
    };
    // The first two cases differ only in what the start-of-day form reports: EFTPOS is active in
    // both, but the button shows only when the form reports on. In the third, fifth and sixth,
    // company 0 has a row whose switch would give the opposite bEFTPOSActive, so a panel that took
    // the table's first row instead of its own company's would fail.
    const QList<Case> cases = {
        {1, "NZEFTPOS", true, 2, {}, true, true, true},
        {1, "NZEFTPOS", true, 2, {}, true, false, false},
        {1, "DPS", true, 0, 0, true, false, false},
        {1, "Smartlink", true, 0, {}, true, true, true},
        {0, "NZEFTPOS", false, 0, 1, false, false, false},
        {QVariant(), "", false, 0, 1, false, false, false},
        {QVariant(), "", false, 0, {}, false, false, false},
    };
    setCompany({{"BUSNAME", "Harbour Marine"}});
    // The handlers are registered once, before the loop, and capture these three by reference.
    // Assigning reportsOn ahead of each panel is what changes the form's report from case to case.
    bool reportsOn = false;
    int startedFor = -1;
    QString startedForm;
    dialogs.onForm<pos::TQJSelectForm>([&](pos::TQJSelectForm& form) {
        startedFor = form.iCoyCode;
        startedForm = "TQJSelectForm";
        form.bEftposOn = reportsOn;
        return int(QDialog::Accepted);
    });
    dialogs.onForm<pos::TQJNZSelectForm>([&](pos::TQJNZSelectForm& form) {
        startedFor = form.iCoyCode;
        startedForm = "TQJNZSelectForm";
        form.bEftposOn = reportsOn;
        return int(QDialog::Accepted);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.provider.toStdString());
        startedForm.clear();
        // Empties the table for all companies, so the rows of the case before cannot decide this
        // one. A case with two invalid variants then runs with no settings row at all.
        connection->exec("DELETE FROM QJGLOBAL");
        if (c.eftposOn.isValid())
            connection->exec("INSERT INTO QJGLOBAL (COYCODE, EFTPOSON, EFTPROV) VALUES (1, ?, ?)", {c.eftposOn, c.provider});
        if (c.otherCompanyOn.isValid())
            connection->exec("INSERT INTO QJGLOBAL (COYCODE, EFTPOSON, EFTPROV) VALUES (0, ?, 'NZEFTPOS')",
                             {c.otherCompanyOn});
        reportsOn = c.startReportsOn;
        startedFor = -1;
        TCBCoyOpsForm panel;
        panel.runShow();
        EXPECT_EQ(panel.bEFTPOSActive, c.active);
        EXPECT_EQ(panel.iEFTPOSId, c.providerId);
        // Three outcomes: no form when EFTPOS is not active, TQJNZSelectForm when the provider id
        // is 2, and TQJSelectForm for the cases with id 0. The second case therefore expects
        // TQJNZSelectForm, and the third TQJSelectForm.
        EXPECT_EQ(startedFor, c.startForm ? 1 : -1);
        // The NZEFTPOS provider has its own start-of-day form.
        EXPECT_EQ(startedForm, !c.startForm ? "" : c.providerId == 2 ? "TQJNZSelectForm" : "TQJSelectForm");
        EXPECT_EQ(panel.bEFTPOSOn, c.startReportsOn);
        EXPECT_EQ(panel.EFTPOSPaymentsBtn->isHidden(), !c.buttonShown);
        // Later activations (after each form the panel opens) do not start the day again.
        startedFor = -1;
        panel.runActivate();
        EXPECT_EQ(startedFor, -1);
        EXPECT_EQ(panel.EFTPOSPaymentsBtn->isHidden(), !c.buttonShown);
        ASSERT_TRUE(panel.runClose());
    }
}

TEST_F(ControlPanelTest, EftposPaymentsWithoutADefaultIncomeAccountBeepTwiceAndRefuse)
{
    setCompany({{"BUSNAME", "Harbour Marine"}});
    TCBCoyOpsForm panel;
    panel.runShow();
    ASSERT_FALSE(panel.bDefActSet);
    dialogs.clear();
    // Called directly and not through a click, so the refusal is tested whatever state the EFTPOS
    // settings have left the button in.
    panel.EFTPOSPaymentsBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "<beep>",
                                          "Pleae set up the default income ledger account in Company Control."}));
    ASSERT_TRUE(panel.runClose());
}

TEST_F(ControlPanelTest, SettingsTableHeldElsewhereEndsThePanelWithTheStepsLabel)
{
    setCompany({{"BUSNAME", "Harbour Marine"}});
    db::Table held(*connection, "QJGLOBAL");
    // The exclusive hold lasts until the end of the test, so the panel meets it when it opens its
    // tables. The label at the end of the expected message names the step that failed.
    held.openExclusive();
    TCBCoyOpsForm panel;
    // Shown as a real window before the activation, so that isVisible() turning false proves the
    // panel closed itself.
    panel.show();
    panel.runActivate();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Unable to open all tables! Failed on  EFTPOS settings"}));
    // Cancel is the only button, so the message offers no way of carrying on without the table.
    EXPECT_EQ(dialogs.messages().first().buttons, ui::Buttons::Cancel);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(panel.startupFailed());
}

// A start-up error never leaves an empty panel whose buttons open forms: the panel says why,
// closes and reports the failed start, for the program to offer another folder or end.
TEST_F(ControlPanelTest, AStartUpErrorClosesThePanelAndReportsTheFailedStart)
{
    const struct {
        const char* name;
        Spoil spoil;
    } cases[] = {
        {"table held elsewhere during a column check", Spoil::HeldTable},
        {"no control table", Spoil::NoControlTable},
        {"no company in the control table", Spoil::EmptyControlTable},
        {"not a database", Spoil::NotADatabase},
    };
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, start1 to start4, because the spoiling damages the
        // folder it is applied to. The fixture's connection is replaced too, so that setCompany
        // and spoil work on the new folder.
        folder = folders.makeDataFolder({}, QStringLiteral("start%1").arg(++made));
        connection = db::Connection::openFolder(folder);
        // Written before the spoiling, while the folder is still whole. The start then fails
        // because of the damage and not because the company has not been set up.
        setCompany({{"BUSNAME", "Harbour Marine"}});
        dialogs.clear();
        // Kept in a named variable so that the table lives until the end of the case. A discarded
        // result would be destroyed before the panel starts, and the first case needs the table
        // held during the column check.
        const std::unique_ptr<db::Table> held = spoil(c.spoil, "MATERIALS");
        TCBCoyOpsForm panel;
        panel.show();
        panel.runActivate();
        EXPECT_FALSE(dialogs.texts().isEmpty());
        // This case is compared with its exact text and a single beep. The others only have to say
        // something, which the check above covers.
        if (c.spoil == Spoil::EmptyControlTable) {
            EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", shell::NoCompanyText}));
        }
        EXPECT_TRUE(panel.startupFailed());
        EXPECT_FALSE(panel.isVisible());
        EXPECT_EQ(panel.iCoyCode, 0);
    }
}

// Once the company is loaded, an error of a later activation is shown and the panel stays.
TEST_F(ControlPanelTest, AnErrorAfterTheStartKeepsThePanel)
{
    setCompany({{"BUSNAME", "Harbour Marine"}});
    TCBCoyOpsForm panel;
    panel.runShow();
    ASSERT_EQ(panel.iCoyCode, 1);
    // A table held exclusively makes a start fail, as the test above shows. Here the hold is taken
    // after company 1 is loaded, so the same kind of error must give one message and leave both
    // the panel and its company in place.
    db::Table materials(*connection, "MATERIALS");
    materials.openExclusive();
    panel.runActivate();
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_FALSE(panel.startupFailed());
    EXPECT_EQ(panel.iCoyCode, 1);
    materials.close();
    ASSERT_TRUE(panel.runClose());
}

TEST_F(ControlPanelTest, ShutdownAsksForBackupMediaAndSavesThePlacementEvenOnCancel)
{
    struct Case {
        int recAuto;
        ui::Answer answer;
        bool asked;
    };
    // RECAUTO 1 with Cancel asks and opens no backup form; 1 with Ok asks and opens it; with
    // RECAUTO 0 the question never comes, so the prepared Ok goes unused and no form opens.
    const QList<Case> cases = {{1, ui::Answer::Cancel, true}, {1, ui::Answer::Ok, true}, {0, ui::Answer::Ok, false}};
    for (const Case& c : cases) {
        // Without this, the placement keys checked below could be left over from the case before
        // and would hide a shutdown that saved nothing.
        QFile::remove(sys::cashIniPath());
        setCompany({{"BUSNAME", "Harbour Marine"}, {"RECAUTO", c.recAuto}});
        dialogs.clear();
        dialogs.answer(c.answer);
        {
            // The inner block destroys the panel before the checks, so the file is read only once
            // the panel has finished with it.
            TCBCoyOpsForm panel;
            panel.show();
            panel.runActivate();
            panel.move(30, 40);
            panel.resize(900, 650);
            panel.ShutdownBtnClick();
            EXPECT_FALSE(panel.isVisible());
        }
        EXPECT_EQ(dialogs.saw("Connect backup media. Click 'Ok' when ready."), c.asked);
        // OK opens the backup screen; Cancel closes without it.
        EXPECT_EQ(dialogs.formsShown().contains("TCBArchiveForm"), c.answer == ui::Answer::Ok && c.asked);
        if (c.asked) {
            EXPECT_EQ(dialogs.messages().first().buttons, ui::Buttons::OkCancel);
        }
        const ini::IniFile file(sys::cashIniPath());
        // The keys are compared as a whole list, in order, so an extra or missing key fails. Left
        // and Top are checked by their presence only, while the size is also checked by value.
        EXPECT_EQ(file.keys("CBCoyOpsForm"), (QStringList{"Left", "Top", "Width", "Height", "State"}));
        EXPECT_EQ(file.readInteger("CBCoyOpsForm", "Width"), 900);
        EXPECT_EQ(file.readInteger("CBCoyOpsForm", "Height"), 650);
        EXPECT_EQ(file.readInteger("CBCoyOpsForm", "State"), 0);
    }
}

// Writes the same section and keys that the shutdown saves, but leaves out State, so the position
// and size must be restored without it.
TEST_F(ControlPanelTest, PlacementIsRestoredOnTheNextStart)
{
    ini::IniFile file(sys::cashIniPath());
    file.writeInteger("CBCoyOpsForm", "Left", 12);
    file.writeInteger("CBCoyOpsForm", "Top", 34);
    file.writeInteger("CBCoyOpsForm", "Width", 1000);
    file.writeInteger("CBCoyOpsForm", "Height", 700);
    // Saved before the panel is shown, because the placement is read from the file during the
    // start.
    file.save();
    TCBCoyOpsForm panel;
    panel.runShow();
    EXPECT_EQ(panel.pos(), QPoint(12, 34));
    EXPECT_EQ(panel.size(), QSize(1000, 700));
}

// A folder made before the stock descriptions were searched by their trigrams: the panel's first
// screen comes before the index is made (searches walk meanwhile), and the readying that follows
// the first screen makes it, silently.
TEST_F(ControlPanelTest, TheFirstScreenComesBeforeTheFolderIsReadied)
{
    setCompany({{"BUSNAME", "Harbour Marine"}});
    // Takes the index away in the form each engine keeps it. On the server it is two indexes;
    // otherwise it is three tables and three triggers, and all of them must go for the folder to
    // look like one made before the index existed.
    if (testing_support::onServer()) {
        connection->exec("DROP INDEX TRI_MATERIALS_MATDESC");
        connection->exec("DROP INDEX TRI_MATERIALS_MATDESC_GRAMS");
    } else {
        for (const char* suffix : {"_AI", "_AD", "_AU"})
            connection->exec(QStringLiteral("DROP TRIGGER TRI_MATERIALS_MATDESC%1").arg(suffix));
        connection->exec("DROP TABLE TRI_MATERIALS_MATDESC");
        connection->exec("DROP TABLE TRI_MATERIALS_MATDESC_PENDING");
        connection->exec("DROP TABLE TRI_MATERIALS_MATDESC_GRAMS");
    }
    // A second connection to the same folder, so the checks see what is really stored there,
    // independently of the connection the panel uses.
    auto look = db::Connection::openFolder(folder);
    ASSERT_FALSE(look->engine().hasTrigramIndex("MATERIALS", "MATDESC"));

    TCBCoyOpsForm panel;
    panel.runShow();
    EXPECT_EQ(panel.iCoyCode, 1);
    EXPECT_EQ(panel.BusNameEdit->text(), "Harbour Marine");
    // Must stay ahead of the waits below. Those let events run, and with them the readying, so
    // after them this check could no longer tell which came first.
    EXPECT_FALSE(look->engine().hasTrigramIndex("MATERIALS", "MATDESC")) << "made before the first screen";
    // QTRY_VERIFY_WITH_TIMEOUT handles events while it polls, which gives the readying its turn.
    // It goes on as soon as the index exists and gives up after 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(look->engine().hasTrigramIndex("MATERIALS", "MATDESC"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(look->engine().hasGramIndex("MATERIALS", "MATDESC"), 20000);
    EXPECT_TRUE(dialogs.log().isEmpty()) << dialogs.log().join('|').toStdString();
    // Readied: nothing is left to do but the look for tables without statistics.
    QStringList left;
    for (const db::ReadyingStep& step : db::readyingSteps(*look))
        left << step.what;
    EXPECT_EQ(left, QStringList{"the planner statistics"});
    ASSERT_TRUE(panel.runClose());
}

// ---- Start-up column upgrades

class StartupUpgradesTest : public ShellFixture {
protected:
    // Replaces the fixture's SetUp without calling it, so the folder each test starts with lacks
    // the columns the upgrades add.
    void SetUp() override { makeFolder({.withoutUpgradeColumns = true}); }
    // Goes through the same list of checks as the upgrade run and names each column that is absent
    // from a table that exists. A table that is absent is passed over, not reported. Only one
    // column is looked at per check, so the further columns of the order batch check have to be
    // tested by name.
    QStringList missing()
    {
        QStringList out;
        for (const shell::ColumnUpgrade& check : shell::startupColumnUpgrades()) {
            if (connection->hasTable(check.tableFile) && !connection->hasField(check.tableFile, check.column))
                out << check.column;
        }
        return out;
    }
};

TEST_F(StartupUpgradesTest, OldFolderGetsEveryColumnOnceAndThenNothingIsRun)
{
    // Without "seclog.dbf" its check is skipped entirely.
    connection->dropTable("SECLOG");
    // Guards the test against passing for nothing: if the folder already had its columns, the
    // later check that none is missing would prove nothing.
    ASSERT_FALSE(missing().isEmpty());
    const QStringList first = shell::runStartupUpgrades(*connection).statements;
    // Nine of the checks give one statement each and the order batch check gives three, so 9 + 3 =
    // 12.
    EXPECT_EQ(first.size(), 12);  // ten checks, three statements for the order batch fields
    EXPECT_EQ(first.first(), QStringLiteral("ALTER TABLE CBCNTRL ADD INCDEFAULT CHAR(20)"));
    EXPECT_TRUE(missing().isEmpty()) << missing().join(',').toStdString();
    EXPECT_TRUE(connection->hasField("ORDDETAIL", "MANDATE"));
    EXPECT_TRUE(connection->hasField("ORDDETAIL", "EXPDATE"));
    EXPECT_TRUE(dialogs.log().isEmpty());
    EXPECT_FALSE(first.join('|').contains("SECLOG"));

    // The presence of the columns decides what runs, so a second run on the same folder finds
    // nothing to do. This is what lets the upgrades run at each start.
    EXPECT_TRUE(shell::runStartupUpgrades(*connection).statements.isEmpty());
    EXPECT_TRUE(dialogs.log().isEmpty());
}

// Older versions wrote a payment line that settles a supplier charge on the invoice basis with
// the mark a finalised return sets. Such a line carries no return's end date, so at start it
// takes the mark of a line counted through its charge, and is no longer locked; a line a return
// locked keeps its lock, and so does a receipt's line, which the receipts write so by design.
TEST_F(StartupUpgradesTest, PaymentLinesMarkedAsCountedByOlderVersionsAreToldFromLockedOnes)
{
    // Only the first line changes, from 1 to 2: its reason is CHQ, its mark is 1 and it has no
    // GSTDATE. The second has a date, the third is a receipt's line and the fourth was not marked,
    // so they keep 1, 1 and 0.
    const struct {
        const char* reason;
        QDate gstDate;
        int before, after;
    } lines[] = {{"CHQ", {}, 1, 2}, {"CHQ", QDate(2027, 8, 31), 1, 1}, {"PAY", {}, 1, 1}, {"CHQ", {}, 0, 0}};
    int n = 0;
    for (const auto& l : lines)
        connection->insert("CBACTTR", {{"COYCODE", "1"}, {"ACCTCODE", "6100"}, {"SRCHCODE", QString::number(++n)},
                                       {"REASON", l.reason}, {"TRANDATE", QDate(2027, 8, 1)}, {"GSTCALC", l.before},
                                       {"GSTDATE", l.gstDate}});
    // Reads the marks back by SRCHCODE, numbered from 1 as the lines were inserted, so their order
    // matches the table above. It captures n by reference, so the line added later is included in
    // the second reading.
    const auto marks = [&] {
        QList<int> out;
        for (int i = 1; i <= n; ++i)
            out << scalar("SELECT GSTCALC FROM CBACTTR WHERE SRCHCODE = ?", {QString::number(i)}).toInt();
        return out;
    };
    shell::runStartupUpgrades(*connection);
    QList<int> expected;
    for (const auto& l : lines)
        expected << l.after;
    EXPECT_EQ(marks(), expected);
    EXPECT_TRUE(dialogs.log().isEmpty());
    // The look is made once a folder: later starts do not read the journal through again. A
    // restore of the journal's table file, written with a line of an older version in it, looks
    // again and marks that line.
    EXPECT_TRUE(db::upkeepDone(*connection, db::OnceUpkeep::DocumentCountedLinesTold));
    // A fifth line like the first of the table: reason CHQ, mark 1 and no date. The upkeep is
    // already recorded as done, so another start alone would not look at it.
    connection->insert("CBACTTR", {{"COYCODE", "1"}, {"ACCTCODE", "6100"}, {"SRCHCODE", QString::number(++n)},
                                   {"REASON", "CHQ"}, {"TRANDATE", QDate(2027, 8, 2)}, {"GSTCALC", 1}});
    const QString file = folder + QStringLiteral("/olderjournal.dbf");
    // Exporting, emptying and importing the table stands for a restore. The import brings the
    // fifth line back and must also clear the record that the upkeep was done, which the next
    // check shows.
    db::exportTable(*connection, "CBACTTR", file);
    connection->exec("DELETE FROM CBACTTR");
    db::importTable(*connection, "CBACTTR", file);
    EXPECT_FALSE(db::upkeepDone(*connection, db::OnceUpkeep::DocumentCountedLinesTold));
    shell::runStartupUpgrades(*connection);
    // The expected list grows to 2, 1, 1, 0, 2. The second look marks the new line and leaves the
    // first four as they were, so repeating it does no harm to lines already told apart.
    EXPECT_EQ(marks(), expected << 2);
    EXPECT_TRUE(db::upkeepDone(*connection, db::OnceUpkeep::DocumentCountedLinesTold));
    // A folder with no such line is marked too.
    makeFolder({.withoutUpgradeColumns = true});
    EXPECT_FALSE(db::upkeepDone(*connection, db::OnceUpkeep::DocumentCountedLinesTold));
    shell::runStartupUpgrades(*connection);
    EXPECT_TRUE(db::upkeepDone(*connection, db::OnceUpkeep::DocumentCountedLinesTold));
}

TEST_F(StartupUpgradesTest, AnOlderFoldersReceivablesTakeWholeCustomerCodesAndJobLinks)
{
    // The receivables table as an older version laid it out: customer code 10, job link 22.
    db::TableDef old = db::Schema::instance().get("DEBTORS");
    for (db::Field& f : old.fields) {
        if (f.name == "CLICODE" || f.name == "CLIJOBNO")
            f.width = 10;
        else if (f.name == "CLIJOBLINK")
            f.width = 22;
    }
    connection->dropTable("DEBTORS");
    connection->createTable(old);
    connection->insert("DEBTORS", {{"INVOICENO", 7}, {"CLICODE", "HARBOURMAR"}, {"AMOUNT", 20.0}});
    // HARBOURMARI has eleven characters and the old column holds ten, so the last letter is lost.
    // The check below confirms that the narrow table really is in place before the upgrade runs.
    connection->exec("UPDATE DEBTORS SET CLICODE = ?, CLIJOBLINK = ?", {"HARBOURMARI", "HARBOURMARI-12-1-0"});
    EXPECT_EQ(scalar("SELECT CLICODE FROM DEBTORS").toString(), "HARBOURMAR");

    shell::runStartupUpgrades(*connection);
    // The eleven characters of CLICODE and the fourteen of CLIJOBNO would both have been cut at
    // ten in the old layout. Reading them back whole shows that the columns were widened.
    connection->exec("UPDATE DEBTORS SET CLICODE = ?, CLIJOBNO = ?, CLIJOBLINK = ?",
                     {"HARBOURMARI", "HARBOURMARI-12", "HARBOURMARI-12-1-0-123"});
    EXPECT_EQ(scalar("SELECT CLICODE || ' ' || CLIJOBNO || ' ' || CLIJOBLINK FROM DEBTORS WHERE INVOICENO = 7").toString(),
              "HARBOURMARI HARBOURMARI-12 HARBOURMARI-12-1-0-123");
    // The row was there before the widening, so its amount shows that the data was kept when the
    // columns changed.
    EXPECT_EQ(scalar("SELECT AMOUNT FROM DEBTORS").toDouble(), 20.0);
}

TEST_F(StartupUpgradesTest, OrderBatchFieldsAreDecidedByBatchIdAlone)
{
    // BATCHID is added by hand while MANDATE stays absent. Having BATCHID settles the whole check,
    // so no statement for ORDDETAIL runs and MANDATE is not added on its own.
    connection->exec("ALTER TABLE ORDDETAIL ADD BATCHID CHAR(25)");
    const QStringList run = shell::runStartupUpgrades(*connection).statements;
    EXPECT_FALSE(run.join('|').contains("ORDDETAIL"));
    EXPECT_FALSE(connection->hasField("ORDDETAIL", "MANDATE"));
}

TEST_F(StartupUpgradesTest, ActivityLogGetsItsPurposeColumnWhenItExists)
{
    connection->dropTable("SECLOG");
    // Made with false as the second argument, the table comes without PURPOSE, which the assertion
    // below confirms before the upgrade is run.
    connection->createTable(db::Schema::instance().get("SECLOG"), false);
    ASSERT_FALSE(connection->hasField("SECLOG", "PURPOSE"));
    const QStringList run = shell::runStartupUpgrades(*connection).statements;
    EXPECT_TRUE(run.contains("ALTER TABLE SECLOG ADD PURPOSE CHAR(50)"));
    EXPECT_TRUE(connection->hasField("SECLOG", "PURPOSE"));
}

TEST_F(StartupUpgradesTest, EachFailedCheckIsReportedInTurnAndTheNextStillRuns)
{
    // Every write refused, on either engine.
    connection->exec(testing_support::onServer() ? "SET default_transaction_read_only = on" : "PRAGMA query_only = ON");
    // The list of statements includes those that were refused, so it counts the attempts and not
    // the successes. A failure in one check does not end the run.
    const shell::UpgradeRun run = shell::runStartupUpgrades(*connection);
    // One statement per check: the order batch check stops at its first failing statement.
    EXPECT_EQ(run.statements.size(), 11);
    QStringList expected;
    // Builds the expected messages from the checks themselves, in their own order and under the
    // same rule that an absent table is skipped. Comparing the lists whole then proves both that
    // each check failed and that they were reported in turn.
    for (const shell::ColumnUpgrade& check : shell::startupColumnUpgrades()) {
        if (connection->hasTable(check.tableFile))
            expected << check.failureMessage;
    }
    EXPECT_EQ(run.failures, expected);
    EXPECT_TRUE(run.failures.contains("Order batch fields could not be created.  Contact Quillfen Systems."));
    EXPECT_TRUE(run.failures.contains("Contacts finish time field could not be created.  Contact Quillfen Systems."));
    EXPECT_TRUE(dialogs.log().isEmpty());  // the control panel shows them
}

TEST_F(StartupUpgradesTest, FolderWithoutJobCostingSkipsTheJobNotesCheck)
{
    // Makes a second folder beside the fixture's own and opens it through its own connection, so
    // the upgrade is run on the folder without the job tables.
    folders.makeDataFolder({.withoutModules = {db::module::JobCosting}, .withoutUpgradeColumns = true}, "nojobs");
    auto other = db::Connection::openFolder(folders.path("nojobs"));
    const QStringList run = shell::runStartupUpgrades(*other).statements;
    EXPECT_FALSE(run.join('|').contains("CLIJOBS"));
    // The column added to MATERIALS shows that a skipped check does not stop the others.
    EXPECT_TRUE(other->hasField("MATERIALS", "NONSTOCK"));
    EXPECT_TRUE(dialogs.log().isEmpty());
}

// A table that cannot take a column (one that no ALTER TABLE may change stands in its place):
// the panel beeps and shows each failed check's message in the order the checks run, and loads.
TEST_F(StartupUpgradesTest, PanelShowsEachFailedCheckWithABeep)
{
    setCompany({{"BUSNAME", "Harbour Marine"}});
    // The replacement keeps the name CLICONTACT, so the checks find the table and try to alter it.
    // Neither a typed table on the server nor a virtual table on the other engine accepts an added
    // column, and the two checks on this table fail for real.
    connection->exec("DROP TABLE CLICONTACT");
    if (testing_support::onServer()) {
        connection->exec("CREATE TYPE FIXEDROW AS (ROW_ID INTEGER, COYCODE INTEGER)");
        connection->exec("CREATE TABLE CLICONTACT OF FIXEDROW");
    } else {
        connection->exec("CREATE VIRTUAL TABLE CLICONTACT USING fts4(ROW_ID, COYCODE)");
    }
    TCBCoyOpsForm panel;
    panel.runShow();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "Actions begin time field could not be created.  Contact Quillfen Systems.",
                                          "<beep>", "Contacts finish time field could not be created.  Contact Quillfen Systems."}))
        << dialogs.log().join("|").toStdString();
    // A failed column check is reported but is not a failed start, so the company must be loaded
    // all the same.
    EXPECT_EQ(panel.iCoyCode, 1);
    ASSERT_TRUE(panel.runClose());
}

// Runs the upgrades through the panel's own start and not by a direct call. On success the panel
// must neither beep nor show a message, and the columns must be there by the time the company is
// loaded.
TEST_F(StartupUpgradesTest, PanelOnAnOldFolderUpgradesSilentlyAndLoads)
{
    setCompany({{"BUSNAME", "Harbour Marine"}});
    TCBCoyOpsForm panel;
    panel.runShow();
    EXPECT_TRUE(dialogs.log().isEmpty()) << dialogs.log().join('|').toStdString();
    EXPECT_TRUE(missing().isEmpty());
    EXPECT_EQ(panel.iCoyCode, 1);
    ASSERT_TRUE(panel.runClose());
}

} // namespace
