// The workstation's control panel headless: a company set up and one not set up, a start that
// fails, the EFTPOS start of day once per run, the column it adds to an older folder, each button opening its
// screen with what the panel passes, and the backup offer and placement on closing.
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>

#include "customers/CustItemsForm.h"
#include "customers/WarrQuForm.h"
#include "debtors/PaymentsForm.h"
#include "invoicing/BillClientForm.h"
#include "invoicing/BillingForm.h"
#include "invoicing/ClientBillingForm.h"
#include "jobs/JobControlForm.h"
#include "jobs/QJPOSBookingsForm.h"
#include "jobs/QORJobsForm.h"
#include "jobs/YUXQuickEntryForm.h"
#include "maintenance/CBArchiveForm.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"
#include "pos/EFTPOSPaymentsForm.h"
#include "pos/QJNZSelectForm.h"
#include "pos/QJSelectForm.h"
#include "purchasing/CBSupplierForm.h"
#include "quotes/ClientQuoteForm.h"
#include "shell/CBCoyOpsForm.h"
#include "shell/QORCoyOpsForm.h"
#include "stock/MaterialsForm.h"
#include "tests/pos/NzExchangePeer.h"
#include "tests/shell/ShellFixture.h"
#include "workstation/WorkstationForm.h"

namespace {

using workstation::TWorkstationForm;

// Drives the control panel without a user. Each test writes a control record into a data folder,
// builds a panel, runs its show, activation and close, and reads the panel's public fields and
// what `dialogs` recorded. Handlers registered with onForm take the place of the user in a screen
// that opens: they look at what the panel passed and return the dialog's result. The database, the
// recorded dialogs and the cash ini file outlive a single panel, so the loops over cases clear or
// rewrite what the case before left behind.
class WorkstationFormTest : public shell_tests::ShellFixture {};

// The two cases take the two ways through the constructor. A company that is set up has its tables
// opened there; the name "Name" leads to the warning instead, and the first activation opens and
// loads them. Both must end with the same loaded panel.
TEST_F(WorkstationFormTest, CompanySetUpOrNotTheMessageOnceAndThePanelLoaded)
{
    struct Case {
        const char* name;
        QString busName;
        QStringList messages;
        bool loadedAtCreation;
    };
    const QList<Case> cases{
        {"set up", "Harbour Marine", {}, true},
        {"not set up", "Name", {workstation::NotSetUpText}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCompany({{"BUSNAME", c.busName}, {"COYDESC", "Boats and engines"}});
        dialogs.clear();
        TWorkstationForm panel;
        EXPECT_EQ(dialogs.texts(), c.messages);
        // The constructor beeps once with the warning, so the beeps match the messages: none for
        // the first case, one for the second.
        EXPECT_EQ(dialogs.beeps(), c.messages.size());
        // Tells the two ways apart: still false for "Name", since that branch never calls
        // OpenTables.
        EXPECT_EQ(panel.bTablesOpen, c.loadedAtCreation);
        panel.runShow();
        panel.runActivate();
        // Compared again with the same list, so a warning repeated by the show or the activation
        // would make the lists differ.
        EXPECT_EQ(dialogs.texts(), c.messages);
        EXPECT_TRUE(panel.bTablesOpen);
        EXPECT_EQ(panel.iCoyCode, 1);
        EXPECT_EQ(panel.iAccessLevel, 1);
        EXPECT_EQ(panel.BusNameEdit->text(), c.busName);
        EXPECT_EQ(panel.CoyDescEdit->text(), "Boats and engines");
        EXPECT_EQ(panel.windowTitle(), "Quillfens Gearwell V8.0 workstation.");
        EXPECT_EQ(panel.StatusPanel2->text(), "29 Feb 2028");
        EXPECT_FALSE(panel.startupFailed());
        ASSERT_TRUE(panel.runClose());
    }
}

// Shown as the program shows it, the panel fits 1024 x 768 with every button's caption on it.
TEST_F(WorkstationFormTest, ThePanelFitsTheScreen)
{
    setCompany({{"BUSNAME", "Harbour Marine"}});
    TWorkstationForm panel;
    panel.show();
    // Showing a window posts layout and resize events, and handling these can post more, so a few
    // rounds let the size settle before it is measured.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_LE(panel.width(), 1024);
    EXPECT_LE(panel.height(), 768);
    // The hint is what the layout itself needs, so a caption too wide for its column shows up here
    // even if the window's present width happens to fit.
    EXPECT_LE(panel.minimumSizeHint().width(), 1024);
}

// The two panels keep one placement, but the workstation's opens beside the main panel's
// place, never exactly over it, also when that place fills the screen; closing it leaves the
// shared placement where the main panel had it.
TEST_F(WorkstationFormTest, ThePanelOpensBesideTheMainPanelNotOverIt)
{
    // RECAUTO 0 keeps the backup offer out of this test, which closes a panel in every round.
    setCompany({{"BUSNAME", "Harbour Marine"}, {"RECAUTO", 0}});
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // One place inside the screen and two in opposite corners. QRect::right() is the last column
    // inside, hence 899 for a width of 900: with a last column of 1023 the place starts at 124 and
    // ends at 124 + 900 - 1 = 1023. There the panel can only move right and down by giving up
    // width and height.
    const QList<QRect> places = {QRect(100, 80, 900, 650), QRect(screen.topLeft(), QSize(900, 650)) ,
                                 QRect(screen.right() - 899, screen.bottom() - 649, 900, 650)};
    for (const QRect& place : places) {
        SCOPED_TRACE(place.x());
        // The panel of the previous round saved its placement on closing; each round starts from
        // its own.
        QFile::remove(sys::cashIniPath());
        ini::IniFile file(sys::cashIniPath());
        for (const auto& [key, value] : {std::pair{"Left", place.x()}, {"Top", place.y()}, {"Width", place.width()},
                                         {"Height", place.height()}})
            file.writeInteger("CBCoyOpsForm", key, value);
        file.writeInteger("CBCoyOpsForm", "State", 0);
        file.save();
        // The main panel is never shown: restoring its placement is enough to give the position to
        // compare with.
        shell::TCBCoyOpsForm main;
        main.restorePlacement();
        TWorkstationForm panel;
        panel.show();
        QCoreApplication::processEvents();
        EXPECT_NE(panel.geometry().topLeft(), main.geometry().topLeft());
        EXPECT_TRUE(screen.contains(panel.frameGeometry()));
        panel.ShutdownBtnClick();
        const ini::IniFile saved(sys::cashIniPath());
        // FormClose saves the shared place plus the distance the user moved the panel. Nobody
        // moved it here, so a panel that opened at 132, 112 for the place 100, 80 has to save 100,
        // 80 again; otherwise both panels would creep down the screen with every run.
        EXPECT_EQ(saved.readInteger("CBCoyOpsForm", "Left"), place.x());
        EXPECT_EQ(saved.readInteger("CBCoyOpsForm", "Top"), place.y());
    }
}

TEST_F(WorkstationFormTest, EftposStartOfDayRunsOnceAndDecidesThePaymentsButton)
{
    struct Case {
        QVariant eftposOn;
        QString provider;
        QString startForm;  // the start form that runs, empty for none
        bool reportsOn;
        bool buttonShown;
    };
    // The button follows what the start form reports, not the provider: NZEFTPOS appears once with
    // each outcome. With EFTPOSON 0 a provider alone starts nothing, and the last case, whose
    // value is invalid, leaves QJGLOBAL without a row.
    const QList<Case> cases{
        {1, "DPS", "TQJSelectForm", true, true},
        {1, "Smartlink", "TQJSelectForm", false, false},
        {1, "NZEFTPOS", "TQJNZSelectForm", true, true},
        {1, "NZEFTPOS", "TQJNZSelectForm", false, false},
        {0, "DPS", "", false, false},
        {QVariant(), "", "", false, false},
    };
    setCompany({{"BUSNAME", "Harbour Marine"}});
    // The handlers below capture these by reference, so one registration serves all cases; each
    // case sets them again before it builds its panel.
    bool reportsOn = false;
    int started = 0;
    QString startedForm;
    dialogs.onForm<pos::TQJSelectForm>([&](pos::TQJSelectForm& form) {
        ++started;
        startedForm = "TQJSelectForm";
        EXPECT_EQ(form.iCoyCode, 1);
        form.bEftposOn = reportsOn;
        return int(QDialog::Accepted);
    });
    dialogs.onForm<pos::TQJNZSelectForm>([&](pos::TQJNZSelectForm& form) {
        ++started;
        startedForm = "TQJNZSelectForm";
        EXPECT_EQ(form.iCoyCode, 1);
        form.bEftposOn = reportsOn;
        return int(QDialog::Accepted);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.provider.toStdString());
        connection->exec("DELETE FROM QJGLOBAL");
        if (c.eftposOn.isValid())
            connection->exec("INSERT INTO QJGLOBAL (COYCODE, EFTPOSON, EFTPROV) VALUES (1, ?, ?)", {c.eftposOn, c.provider});
        reportsOn = c.reportsOn;
        started = 0;
        startedForm.clear();
        TWorkstationForm panel;
        panel.runShow();
        EXPECT_EQ(startedForm, c.startForm);
        // The name alone would not reveal a form started twice, so the starts are counted as well.
        EXPECT_EQ(started, c.startForm.isEmpty() ? 0 : 1);
        EXPECT_EQ(panel.iEFTPOSId, c.provider == "NZEFTPOS" ? 2 : 0);
        EXPECT_EQ(panel.EFTPOSPaymentsBtn->isHidden(), !c.buttonShown);
        // Returning to the panel never starts the day again.
        panel.runActivate();
        panel.runActivate();
        EXPECT_EQ(started, c.startForm.isEmpty() ? 0 : 1);
        // An activation loads the company again, and the button's state has to survive that too,
        // not just the start of day.
        EXPECT_EQ(panel.EFTPOSPaymentsBtn->isHidden(), !c.buttonShown);
        ASSERT_TRUE(panel.runClose());
    }
}

// Unlike the test above, this one lets the real start form work: the handler plays the terminal's
// side, and the form reaches its own verdict from the answer it reads.
TEST_F(WorkstationFormTest, NzEftposStartOfDayLogsOnThroughTheExchangeFolder)
{
    setCompany({{"BUSNAME", "Harbour Marine"}, {"INCDEFAULT", "SALES"}});
    pos_tests::NzExchangePeer peer(folders.path("exchange"));
    insert("QJGLOBAL", {{"COYCODE", 1}, {"EFTPOSON", 1}, {"EFTPROV", "NZEFTPOS"}, {"OCXLOC", peer.folder()},
                        {"MERCHID", "MERCH01"}});
    QByteArray logon;
    // The terminal application answers the logon that the start form writes.
    dialogs.onForm<pos::TQJNZSelectForm>([&](pos::TQJNZSelectForm& form) {
        // The order matters: showing the form writes the logon, the peer takes it, and only then
        // is the answer put in its place for the timer to find.
        form.runShow();
        logon = peer.take();
        // A fixed-width answer of 80 characters: 1 + 46 + 2 + 30 + 1. The text is padded to 30 so
        // that the last character keeps its position.
        peer.record("l" + QByteArray(46, ' ') + "00" + QByteArray("LOGON OK").leftJustified(30) + "1");
        // The timer's steps are called directly, so the test does not wait for real time to pass.
        form.DPSTimerTimer();
        form.DPSTimerTimer();
        return int(QDialog::Accepted);
    });
    TWorkstationForm panel;
    panel.runShow();
    EXPECT_TRUE(logon.startsWith("L")) << logon.constData();
    EXPECT_EQ(panel.iEFTPOSId, 2);
    // The handler never sets the form's bEftposOn, so a true value here comes from the answer in
    // the exchange folder.
    EXPECT_TRUE(panel.bEFTPOSOn);
    EXPECT_FALSE(panel.EFTPOSPaymentsBtn->isHidden());
    EXPECT_EQ(dialogs.formsShown(), QStringList{"TQJNZSelectForm"});
    ASSERT_TRUE(panel.runClose());
}

// A start that fails never leaves a panel up whose buttons open screens on a folder it could not
// use: the panel says why once, closes at its first activation and reports the failed start.
TEST_F(WorkstationFormTest, AFailedStartSaysWhyAndClosesThePanel)
{
    // The held settings appear twice because the failure arises at different moments: in the
    // constructor for a company that is set up, and at the first activation for "Name", whose
    // warning therefore comes first.
    const struct {
        const char* name;
        Spoil spoil;
        bool setUp;
        QStringList messages;  // empty: the database's own words, once
    } cases[] = {
        {"settings held elsewhere", Spoil::HeldTable, true, {"Unable to open all tables! Failed on  EFTPOS settings"}},
        {"settings held elsewhere, company not set up", Spoil::HeldTable, false,
         {workstation::NotSetUpText, "Unable to open all tables! Failed on  EFTPOS settings"}},
        {"no control table", Spoil::NoControlTable, true, {}},
        {"no company in the control table", Spoil::EmptyControlTable, true, {shell::NoCompanyText}},
        {"not a database", Spoil::NotADatabase, true, {}},
    };
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, start1 to start5, since a spoilt one is of no use to the
        // next.
        folder = folders.makeDataFolder({}, QStringLiteral("start%1").arg(++made));
        connection = db::Connection::openFolder(folder);
        // Written before the folder is spoilt, while the control table can still take it. RECAUTO
        // 1 gives the last check its meaning: a panel that had loaded this company would offer the
        // backup on closing.
        setCompany({{"BUSNAME", c.setUp ? "Harbour Marine" : "Name"}, {"RECAUTO", 1}});
        dialogs.clear();
        // Kept until the end of the round, so that a table held elsewhere stays held through the
        // panel's creation and activation.
        const std::unique_ptr<db::Table> held = spoil(c.spoil, "QJGLOBAL");
        TWorkstationForm panel;
        panel.show();
        panel.runActivate();
        // Lets a close that is still pending take place before the panel is asked whether it is
        // visible.
        QCoreApplication::processEvents();
        // The engines word their errors differently, so only the number is checked: one message,
        // not one from the constructor and another from the activation.
        if (c.messages.isEmpty())
            EXPECT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join(" | ").toStdString();
        else
            EXPECT_EQ(dialogs.texts(), c.messages);
        EXPECT_TRUE(panel.startupFailed());
        EXPECT_FALSE(panel.isVisible());
        // Still zero, so no button could have passed on a company.
        EXPECT_EQ(panel.iCoyCode, 0);
        // Nothing was loaded, so nothing is offered on the way out.
        EXPECT_FALSE(dialogs.saw("Connect backup media. Click 'Ok' when ready."));
    }
}

// The same tests' fixture on a folder made without the columns that later upgrades add. The
// constructor then finds no INCDEFAULT and leaves loading to the first activation, which adds the
// column before it reads the control record.
class OldFolderTest : public WorkstationFormTest {
protected:
    void SetUp() override { makeFolder({.withoutUpgradeColumns = true}); }
};

TEST_F(OldFolderTest, TheDefaultAccountColumnIsAddedAndPaymentsAreRefusedUntilSet)
{
    // Makes sure the columns really are missing at the start; the checks after the show would
    // otherwise prove nothing.
    ASSERT_FALSE(connection->hasField("CBCNTRL", "INCDEFAULT"));
    ASSERT_FALSE(connection->hasField("CLIJOBS", "JOBNOTES"));
    setCompany({{"BUSNAME", "Harbour Marine"}});
    TWorkstationForm panel;
    panel.runShow();
    EXPECT_TRUE(connection->hasField("CBCNTRL", "INCDEFAULT"));
    // Only that one column: the others are the main program's.
    EXPECT_FALSE(connection->hasField("CLIJOBS", "JOBNOTES"));
    // Twenty characters must come back uncut, which shows the new column is wide enough for them.
    connection->exec("UPDATE CBCNTRL SET INCDEFAULT = ? WHERE COYCODE = 1", {QString(20, 'X')});
    EXPECT_EQ(scalar("SELECT INCDEFAULT FROM CBCNTRL").toString(), QString(20, 'X'));
    // No activation follows, so the click below hands on the bDefActSet the panel already holds
    // from loading a record whose new column had not been filled.
    connection->exec("UPDATE CBCNTRL SET INCDEFAULT = ''");
    dialogs.clear();
    panel.EFTPOSPaymentsBtnClick();
    // The log keeps beeps and messages in one sequence, so it also fixes that both beeps come
    // before the text.
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "<beep>",
                                          "Pleae set up the default income ledger account in Company Control."}));
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
    ASSERT_TRUE(panel.runClose());
}

// The default income account column is gone after the start (an older folder's tables put back)
// and cannot be added again: each activation says so, but the payments button stays as the
// EFTPOS start of day left it, hidden since the terminal did not answer.
TEST_F(WorkstationFormTest, AColumnThatCannotBeAddedLeavesThePaymentsButtonAsTheStartOfDayLeftIt)
{
    setCompany({{"BUSNAME", "Harbour Marine"}, {"INCDEFAULT", "SALES"}});
    // The returned function gives the number of starts so far, which is asked again after the
    // later activations.
    const auto started = eftposWithASilentTerminal();
    TWorkstationForm panel;
    panel.runShow();
    ASSERT_EQ(started(), 1);
    ASSERT_TRUE(panel.EFTPOSPaymentsBtn->isHidden());

    connection->exec("ALTER TABLE CBCNTRL DROP COLUMN INCDEFAULT");
    // The column was dropped through the fixture's connection, so the panel's own is told that the
    // tables have changed before it next looks for the field.
    panel.connection().schemaChanged();
    // Every write of the panel's connection refused, on either engine.
    panel.connection().exec(testing_support::onServer() ? "SET default_transaction_read_only = on"
                                                        : "PRAGMA query_only = ON");
    // The column is still missing after the first attempt, so the second activation tries, fails
    // and reports again. Each time the control table is closed, opened and loaded anew, which must
    // not touch the button.
    for (int activation = 1; activation <= 2; ++activation) {
        SCOPED_TRACE(activation);
        dialogs.clear();
        panel.runActivate();
        EXPECT_TRUE(dialogs.saw("Default income account field could not be created.  Contact Quillfen Systems."))
            << dialogs.texts().join(" | ").toStdString();
        EXPECT_TRUE(panel.EFTPOSPaymentsBtn->isHidden());
        // Only writing is refused. The control record can still be read, so the panel stays in use
        // with its company loaded.
        EXPECT_FALSE(panel.startupFailed());
        EXPECT_EQ(panel.iCoyCode, 1);
    }
    EXPECT_EQ(started(), 1);
    ASSERT_TRUE(panel.runClose());
}

TEST_F(WorkstationFormTest, EachButtonOpensItsScreenWithWhatThePanelSets)
{
    // With an income account set, the payments button opens its screen instead of the refusal
    // message.
    setCompany({{"BUSNAME", "Harbour Marine"}, {"INCDEFAULT", "SALES"}});
    connection->exec("INSERT INTO QJGLOBAL (COYCODE, EFTPOSON, EFTPROV) VALUES (1, 1, 'DPS')");
    dialogs.onForm<pos::TQJSelectForm>([](pos::TQJSelectForm& form) {
        form.bEftposOn = true;
        return int(QDialog::Accepted);
    });
    TWorkstationForm panel;
    panel.runShow();
    QStringList seen;
    // Shared by the handlers below: checks the company, notes the screen and returns 0, the value
    // of QDialog::Rejected, so each screen closes at once as if cancelled.
    auto company = [&](const char* name, int coy) {
        EXPECT_EQ(coy, 1) << name;
        seen << name;
        return 0;
    };
    dialogs.onForm<jobs::TQJPOSBookingsForm>([&](auto& f) { EXPECT_EQ(f.iA4idx, -1); return company("bookings", f.iCoyCode); });
    dialogs.onForm<jobs::TQORJobsForm>([&](auto& f) { return company("jobs", f.iCoyCode); });
    dialogs.onForm<quotes::TClientQuoteForm>([&](auto& f) { return company("quotes", f.iCoyCode); });
    dialogs.onForm<jobs::TYUXQuickEntryForm>([&](auto& f) { return company("ledger entries", f.iCoyCode); });
    dialogs.onForm<shell::TQORCoyOpsForm>([&](auto& f) {
        // The workshop centre gets level 2 from the button's handler, although the panel's own
        // level is 1.
        EXPECT_EQ(f.iAccessLevel, 2);
        EXPECT_TRUE(f.bFrmWkshp);
        return company("workshop centre", f.iCoyCode);
    });
    dialogs.onForm<invoicing::TClientBillingForm>([&](auto& f) { return company("jobs progress", f.iCoyCode); });
    dialogs.onForm<stock::TMaterialsForm>([&](auto& f) {
        EXPECT_TRUE(f.sGroup.isEmpty());
        // Set through the screen context's fromCash, which the stock button fills in; the plain
        // buttons pass the company alone.
        EXPECT_TRUE(f.bfrmCash);
        return company("stock", f.iCoyCode);
    });
    dialogs.onForm<purchasing::TCBSupplierForm>([&](auto& f) { return company("suppliers", f.iCoyCode); });
    dialogs.onForm<customers::TCustItemsForm>([&](auto& f) { return company("customer items", f.iCoyCode); });
    dialogs.onForm<customers::TWarrQuForm>([&](auto& f) {
        EXPECT_EQ(f.sConCode, "WAR");
        return company("actions", f.iCoyCode);
    });
    dialogs.onForm<jobs::TJobControlForm>([&](auto& f) { return company("jobs control", f.iCoyCode); });
    dialogs.onForm<pos::TEFTPOSPaymentsForm>([&](auto& f) { return company("payments", f.iCoyCode); });
    dialogs.onForm<invoicing::TBillingForm>([&](auto& f) {
        EXPECT_TRUE(f.sClientCode.isEmpty());
        EXPECT_TRUE(f.sInvNum.isEmpty());
        return company("invoices", f.iCoyCode);
    });
    dialogs.onForm<debtors::TPaymentsForm>([&](auto& f) { return company("invoice payments", f.iCoyCode); });
    dialogs.onForm<invoicing::TBillClientForm>([&](auto& f) { return company("customer operations", f.iCoyCode); });
    // button() compares the whole caption, so the double spaces count. The shutdown button is left
    // out because clicking it would close the panel half-way through the list.
    const QStringList captions{"Bookings", "Maintain jobs", "Job quotes", "Ledger  entries", "Gearwell",
                               "Jobs progress (from ledgers)", "Stock management", "Supplier operations",
                               "Manage customer items", "Actions  center", "Jobs Control", "EFTPOS/ cash payments",
                               "Customer invoices", "Invoice payments", "Customer operations"};
    for (const QString& caption : captions) {
        QPushButton* b = panel.button(caption);
        ASSERT_NE(b, nullptr) << caption.toStdString();
        // Clicking a disabled button does nothing, so this names the button at fault where the
        // count below would only come out short.
        EXPECT_TRUE(b->isEnabled()) << caption.toStdString();
        b->click();
    }
    // Every handler adds one name, so fifteen clicks must give fifteen entries; a button that
    // opened nothing would leave one missing.
    EXPECT_EQ(seen.size(), captions.size());
    EXPECT_NE(panel.button("Shutdown workstation"), nullptr);
    ASSERT_TRUE(panel.runClose());
}

TEST_F(WorkstationFormTest, ClosingOffersTheBackupAndKeepsThePlacementForBothPanels)
{
    struct Case {
        int recAuto;
        ui::Answer answer;
        bool asked;
        bool backup;
    };
    // The backup needs both the setting and the user's consent. The third case has an Ok ready but
    // RECAUTO 0, so the question must not be asked at all.
    const QList<Case> cases{{1, ui::Answer::Ok, true, true}, {1, ui::Answer::Cancel, true, false}, {0, ui::Answer::Ok, false, false}};
    for (const Case& c : cases) {
        // Removed so that the file found after the show can only have been written by this round's
        // panel.
        QFile::remove(sys::cashIniPath());
        setCompany({{"BUSNAME", "Harbour Marine"}, {"RECAUTO", c.recAuto}});
        dialogs.clear();
        // Given in advance, since the question comes up while ShutdownBtnClick is still running.
        dialogs.answer(c.answer);
        {
            // The inner block destroys the panel before the file is read and the main panel is
            // built from it.
            TWorkstationForm panel;
            panel.runShow();
            EXPECT_TRUE(QFile::exists(sys::cashIniPath()));
            panel.move(30, 40);
            panel.resize(900, 650);
            panel.ShutdownBtnClick();
        }
        EXPECT_EQ(dialogs.saw("Connect backup media. Click 'Ok' when ready."), c.asked);
        EXPECT_EQ(dialogs.formsShown().contains("TCBArchiveForm"), c.backup);
        const ini::IniFile file(sys::cashIniPath());
        EXPECT_EQ(file.readInteger("CBCoyOpsForm", "Width"), 900);
        EXPECT_EQ(file.readInteger("CBCoyOpsForm", "Height"), 650);
        EXPECT_TRUE(file.valueExists("CBCoyOpsForm", "State"));
        // Checked apart from its value, because reading a missing entry could give an empty text
        // as well.
        EXPECT_TRUE(file.valueExists("CBCoyOpsForm", "BegDate"));
        EXPECT_EQ(file.readString("CBCoyOpsForm", "BegDate"), "");
        // The main program's panel opens where the workstation's was.
        shell::TCBCoyOpsForm main;
        // Both programs use the section CBCoyOpsForm, so the size given to the workstation's
        // panel, 900 by 650, is what the main panel takes up.
        main.restorePlacement();
        EXPECT_EQ(main.width(), 900);
        EXPECT_EQ(main.height(), 650);
    }
}

} // namespace
