// The two editors of the company control record, driven as a user would: load, edit, save,
// cancel, and the close refusal while editing.
#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QApplication>
#include <QTest>

#include "company/AcctsListForm.h"
#include "platform/db/Schema.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"
#include "platform/ui/WriteFailure.h"
#include <QDir>
#include <QImage>

#include "shell/CBCompanyForm.h"
#include "company/CoyLogoForm.h"
#include "shell/QORControlForm.h"
#include "ShellFixture.h"
#include "support/ShortLockWaits.h"
#include "support/TabStops.h"

namespace {

using shell::TCBCompanyForm;
using shell::TQORControlForm;
using shell_tests::ShellFixture;

// Drives the two editors of the company row in CBCNTRL and compares what their boxes show with
// what the row holds afterwards. The usual path is to seed the row with setCompany, load it with
// runShow, open the boxes with EditBtnClick and end with a save or a cancel; runClose refuses
// while the edit is open. Messages gather in the dialogs recorder, so loops clear it before a new
// case. The editors share the row but not all the rules: the workshop form trims the name and
// refuses bad percents with this text, while the wizard form keeps the name as typed and has its
// own tax message.
const QString SaveFailed = QStringLiteral("Save did not succeed...try again.");

class WorkshopCompanyFormTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Nearly every option is on and the amounts are not zero, so a test can tell a column that
        // was kept from one that was cleared: 80 stays 80, 5000 falls to 0.
        setCompany({{"BUSNAME", "Harbour Marine"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0},
                    {"GSTNUMBER", "123-456-789"}, {"GSTTYPE", "H"}, {"GSTPERIOD", 2}, {"GSTEXCL", 1},
                    {"BUDGETON", 1}, {"MINBUDGET", 100.0}, {"MAXBUDGET", 5000.0}, {"WARNON", 1},
                    {"WARNLEVEL", 80.0}, {"LASTINV", 1500.0}, {"USETABLE2", 1}, {"SCHEDTABNO", 42.0},
                    {"ITEMTYPE", "GEN"}, {"CLIENTAUTO", 1}});
    }
};

// Follows one edit from loading to the saved row, with spaces around the typed texts to show that
// the save strips them.
TEST_F(WorkshopCompanyFormTest, LoadsTheRecordAndSavesTheEditTrimmed)
{
    TQORControlForm form;
    form.runShow();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quillfens Gearwell company control maintenance."));
    EXPECT_EQ(form.BusNameEdit->text(), QStringLiteral("Harbour Marine"));
    EXPECT_TRUE(form.RegisteredCheck->isChecked());
    // The stored 15.0 is shown without decimals.
    EXPECT_EQ(form.GstPercentEdit->text(), QStringLiteral("15"));
    EXPECT_TRUE(form.HybridRadio->isChecked());
    EXPECT_EQ(form.LastInvEdit->text(), QStringLiteral("1500"));
    // The row holds the short code "GEN"; the list shows its wording, and the save turns the
    // wording back into the code.
    EXPECT_EQ(form.ItemTypeCombo->currentText(), QStringLiteral("General"));
    EXPECT_FALSE(form.BusNameEdit->isEnabled());
    EXPECT_FALSE(form.SaveBtn->isEnabled());

    form.EditBtnClick();
    EXPECT_TRUE(form.BusNameEdit->isEnabled());
    EXPECT_FALSE(form.EditBtn->isEnabled());
    // Exit is shut off along with Edit, which leaves Save and Cancel as the ways out of an edit.
    EXPECT_FALSE(form.ExitBtn->isEnabled());
    form.BusNameEdit->setText(QStringLiteral("  Harbour Marine Ltd  "));
    form.PhoneEdit->setText(QStringLiteral(" 09 555 1234 "));
    form.GstPercentEdit->setText(QStringLiteral("12.5"));
    form.LastInvEdit->setText(QStringLiteral("2000"));
    form.SaveBtnClick();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_FALSE(form.bEditing);
    EXPECT_EQ(company("BUSNAME").toString(), QStringLiteral("Harbour Marine Ltd"));
    EXPECT_EQ(company("PHONENO").toString(), QStringLiteral("09 555 1234"));
    EXPECT_DOUBLE_EQ(company("GSTPERCENT").toDouble(), 12.5);
    EXPECT_EQ(company("LASTINV").toInt(), 2000);
    // The row was seeded with 1 and the test touches no box for it: saving in this editor writes
    // 0.
    EXPECT_EQ(company("CLIENTAUTO").toInt(), 0);
    EXPECT_EQ(company("GSTTYPE").toString(), QStringLiteral("H"));
    EXPECT_EQ(company("ITEMTYPE").toString(), QStringLiteral("GEN"));
    ASSERT_TRUE(form.runClose());
}

// Compares three switches that are turned off together: tax keeps its details, budgets lose their
// amounts and automatic codes lose their counter, while the warning level survives.
TEST_F(WorkshopCompanyFormTest, UntickedOptionsKeepOrClearTheirFieldsAsTheRecordSays)
{
    TQORControlForm form;
    form.runShow();
    form.EditBtnClick();
    form.RegisteredCheck->setChecked(false);
    // Unticking fills the boxes with these placeholders at once. They are for the screen and do
    // not reach the row, which still holds 123-456-789 and 15 after the save.
    EXPECT_EQ(form.GstNumberEdit->text(), QStringLiteral("000-000-000"));
    EXPECT_EQ(form.GstPercentEdit->text(), QStringLiteral("00.00"));
    EXPECT_TRUE(form.BasisGroup->isHidden());
    EXPECT_FALSE(form.GstPercentEdit->isEnabled());
    form.BudgetEnableCheck->setChecked(false);
    EXPECT_FALSE(form.MinBudgetSpin->isEnabled());
    EXPECT_FALSE(form.WarningsCheck->isEnabled());
    // The box is already disabled by the budget switch, but setChecked works on a disabled widget,
    // so the save sees warnings as off.
    form.WarningsCheck->setChecked(false);
    form.AutoCodesCheck->setChecked(false);
    EXPECT_TRUE(form.LastNumberEdit->isHidden());
    form.SaveBtnClick();
    ASSERT_FALSE(form.bEditing);

    // Not registered: only the switch changes.
    EXPECT_EQ(company("GSTENABLED").toInt(), 0);
    EXPECT_DOUBLE_EQ(company("GSTPERCENT").toDouble(), 15.0);
    EXPECT_EQ(company("GSTNUMBER").toString(), QStringLiteral("123-456-789"));
    EXPECT_EQ(company("GSTTYPE").toString(), QStringLiteral("H"));
    EXPECT_EQ(company("GSTPERIOD").toInt(), 2);
    // Budgets off clear both amounts; warnings off keep the level.
    EXPECT_EQ(company("BUDGETON").toInt(), 0);
    EXPECT_EQ(company("MINBUDGET").toDouble(), 0.0);
    EXPECT_EQ(company("MAXBUDGET").toDouble(), 0.0);
    EXPECT_EQ(company("WARNON").toInt(), 0);
    EXPECT_DOUBLE_EQ(company("WARNLEVEL").toDouble(), 80.0);
    // Automatic customer codes off clear the counter.
    EXPECT_EQ(company("USETABLE2").toInt(), 0);
    // The counter was seeded with 42, so the zero comes from this save.
    EXPECT_EQ(company("SCHEDTABNO").toDouble(), 0.0);

    // Reloaded while not registered: no number, percent 0.00, no basis, period 0.
    EXPECT_TRUE(form.GstNumberEdit->text().isEmpty());
    EXPECT_EQ(form.GstPercentEdit->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(form.BasisGroup->isHidden());
    EXPECT_EQ(form.GstPeriodSpin->value(), 0);
    // The box reads 0 although the row still holds 80: with warnings off the stored level is not
    // shown.
    EXPECT_EQ(form.WarnLevelSpin->value(), 0);

    // Ticking automatic codes with an empty number box puts "0" there.
    form.EditBtnClick();
    form.AutoCodesCheck->setChecked(true);
    form.LastNumberEdit->clear();
    // The number box is emptied while the option is ticked, so it has to go off and on again: a
    // check box reports a change only when its state really changes.
    form.AutoCodesCheck->setChecked(false);
    form.AutoCodesCheck->setChecked(true);
    EXPECT_EQ(form.LastNumberEdit->text(), QStringLiteral("0"));
    // The edit opened for the last step is still open, so the close is refused.
    EXPECT_FALSE(form.runClose());
}

TEST_F(WorkshopCompanyFormTest, BadInputIsRefusedWithItsMessageAndTheRecordKeepsItsValues)
{
    struct Case {
        QString name;
        QString lastInvoice;
        QString percent;
        QString message;
    };
    // An invoice number must be whole, so "12.5" fails just as "12a" does. A percent of blanks is
    // not taken as zero, and a name of three spaces counts as empty and gets its own message.
    const QList<Case> cases = {
        {"Harbour", "12a", "15", SaveFailed},
        {"Harbour", "12.5", "15", SaveFailed},
        {"Harbour", "100", "fifteen", SaveFailed},
        {"Harbour", "100", "  ", SaveFailed},
        {"   ", "100", "15", "You must enter a company code and name."},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        TQORControlForm form;
        form.runShow();
        form.EditBtnClick();
        form.BusNameEdit->setText(c.name);
        form.LastInvEdit->setText(c.lastInvoice);
        form.GstPercentEdit->setText(c.percent);
        form.SaveBtnClick();
        // Comparing the whole list also proves that a bad value brings one message and not
        // several.
        EXPECT_EQ(dialogs.texts(), QStringList{c.message}) << c.lastInvoice.toStdString();
        EXPECT_TRUE(form.bEditing);
        EXPECT_EQ(company("BUSNAME").toString(), QStringLiteral("Harbour Marine"));
        EXPECT_EQ(company("LASTINV").toInt(), 1500);
        form.CancelBtnClick();
        // Cancel goes back to the stored record, so the refused text gives way to 1500.
        EXPECT_EQ(form.LastInvEdit->text(), QStringLiteral("1500"));
        ASSERT_TRUE(form.runClose());
    }
}

// Saves without touching the list, to show what merely opening and saving does to a stored kind.
TEST_F(WorkshopCompanyFormTest, ItemTypeListShowsTheStoredKindAndVehiclesForNone)
{
    // The blank after "Electrical" is part of the list's own wording. An empty or unknown kind
    // falls back to Vehicles, so an untouched save turns "" or "XYZ" into "VEH".
    const QList<std::tuple<QString, QString, QString>> cases = {
        {"GEN", "General", "GEN"}, {"ELEC", "Electrical ", "ELEC"}, {"", "Vehicles", "VEH"}, {"XYZ", "Vehicles", "VEH"}};
    for (const auto& [stored, shown, saved] : cases) {
        setCompany({{"ITEMTYPE", stored}});
        TQORControlForm form;
        form.runShow();
        EXPECT_EQ(form.ItemTypeCombo->currentText(), shown);
        form.EditBtnClick();
        form.SaveBtnClick();
        EXPECT_EQ(company("ITEMTYPE").toString(), saved);
        ASSERT_TRUE(form.runClose());
    }
}

// Uses the real show and close in place of runShow and runClose, so that the refusal is seen to
// keep the window open.
TEST_F(WorkshopCompanyFormTest, ClosingWhileEditingIsRefusedAndThePlacementHasNoState)
{
    TQORControlForm form;
    form.show();
    form.runActivate();
    form.EditBtnClick();
    EXPECT_FALSE(form.close());
    EXPECT_EQ(dialogs.texts(), QStringList{"Complete edit, or Cancel!"});
    form.CancelBtnClick();
    form.ExitBtnClick();
    EXPECT_FALSE(form.isVisible());
    // The exact key list is compared, so a "State" key would fail the test; the settings hub does
    // store one.
    EXPECT_EQ(ini::IniFile(sys::cashIniPath()).keys("QORControlForm"), (QStringList{"Left", "Top", "Width", "Height"}));
}

TEST_F(WorkshopCompanyFormTest, UnreadableRecordIsReportedAndTheFormStaysInBrowsing)
{
    // The table has to go before the form is shown, since loading the record is what must fail.
    connection->dropTable("CBCNTRL");
    TQORControlForm form;
    form.runShow();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Unable to open company record!"}));
    EXPECT_FALSE(form.bEditing);
    // Without a loaded record the Edit button does nothing, so no save can follow from an empty
    // form.
    form.EditBtnClick();
    EXPECT_FALSE(form.bEditing);
}

// ---- The wizard's company form

class WizardCompanyFormTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The name is left at the new folder's "Name", which later tests use as proof that nothing
        // was written. "AU" serves the same end, as a successful save puts "NZ" there.
        setCompany({{"LASTINV", 1500.0}, {"COUNTRY", "AU"}, {"GSTPERCENT", 15.0}, {"USEMAT1", 1}});
    }
};

TEST_F(WizardCompanyFormTest, LastInvoiceBoxBlankKeepsTheCounterOtherwiseWritesIt)
{
    // Blanks alone count as an empty box and keep 1500, but a typed "0" is a real value and sets
    // the counter back to 0.
    const QList<std::pair<QString, int>> cases = {{"", 1500}, {"   ", 1500}, {"0", 0}, {"1000", 1000}};
    for (const auto& [typed, stored] : cases) {
        // Seeded again in the loop, as the case before may have written another number.
        setCompany({{"LASTINV", 1500.0}});
        TCBCompanyForm form;
        form.runShow();
        form.EditBtnClick();
        form.LastInvEdit->setText(typed);
        form.SaveBtnClick();
        EXPECT_FALSE(form.bEditing) << typed.toStdString();
        EXPECT_EQ(company("LASTINV").toInt(), stored) << '"' << typed.toStdString() << '"';
        ASSERT_TRUE(form.runClose());
    }
}

// Covers the rules that are this editor's own, so the values typed here are chosen to differ from
// what the save or the workshop form would make of them.
TEST_F(WizardCompanyFormTest, SavesTextAsTypedAlwaysNewZealandAndTheOptionsShown)
{
    TCBCompanyForm form;
    form.runShow();
    EXPECT_EQ(form.StatusPanel1->text(), QStringLiteral("Viewing company."));
    form.EditBtnClick();
    EXPECT_EQ(form.StatusPanel1->text(), QStringLiteral("Editing company."));
    // The leading space survives the save here, where the workshop form would strip it.
    form.BusNameEdit->setText(QStringLiteral(" Harbour Marine"));
    form.RegisteredCheck->setChecked(true);
    form.GstPercentEdit->setText(QStringLiteral("15"));
    // Nine digits typed without dashes are stored in groups of three, as 123-456-789.
    form.GstNumberEdit->setText(QStringLiteral("123456789"));
    form.PaymentRadio->setChecked(true);
    form.GstPeriodSpin->setValue(6);
    form.AutoCodesCheck->setChecked(true);
    // The number box was empty, so ticking the option puts "0" in it, and the save writes that as
    // the counter.
    EXPECT_EQ(form.LastNumberEdit->text(), QStringLiteral("0"));
    form.IncDefaultEdit->setText(QStringLiteral("200"));
    // Ticked because the row was seeded with USEMAT1 = 1; the 0 found after the save is therefore
    // this edit's doing.
    ASSERT_TRUE(form.BookingsCheck->isChecked());
    form.BookingsCheck->setChecked(false);
    form.SaveBtnClick();
    ASSERT_FALSE(form.bEditing);
    EXPECT_EQ(company("BUSNAME").toString(), QStringLiteral(" Harbour Marine"));
    EXPECT_EQ(company("COUNTRY").toString(), QStringLiteral("NZ"));
    EXPECT_EQ(company("GSTENABLED").toInt(), 1);
    EXPECT_EQ(company("GSTNUMBER").toString(), QStringLiteral("123-456-789"));
    EXPECT_EQ(company("GSTTYPE").toString(), QStringLiteral("P"));
    EXPECT_EQ(company("GSTPERIOD").toInt(), 6);
    EXPECT_EQ(company("USETABLE2").toInt(), 1);
    EXPECT_EQ(company("SCHEDTABNO").toInt(), 0);
    EXPECT_EQ(company("INCDEFAULT").toString(), QStringLiteral("200"));
    // The bookings option is saved because the bookings table is in the data folder.
    EXPECT_EQ(company("USEMAT1").toInt(), 0);
    ASSERT_TRUE(form.runClose());
}

// Empty, zero, negative and non-numeric percents all end in the same message, so text that is no
// number is not reported as a failed save in this box.
TEST_F(WizardCompanyFormTest, RegisteredCompanyNeedsAPercentAboveNought)
{
    for (const QString& percent : {QString(), QStringLiteral("0"), QStringLiteral("-5"), QStringLiteral("abc")}) {
        dialogs.clear();
        TCBCompanyForm form;
        form.runShow();
        form.EditBtnClick();
        form.BusNameEdit->setText(QStringLiteral("Changed"));
        form.RegisteredCheck->setChecked(true);
        form.GstPercentEdit->setText(percent);
        form.SaveBtnClick();
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "You have registered for G.S.T. Please enter a tax percent."}))
            << percent.toStdString();
        EXPECT_TRUE(form.bEditing);
        EXPECT_EQ(company("BUSNAME").toString(), QStringLiteral("Name"));
        // Still "AU": the refusal comes before anything is written, the fixed country included.
        EXPECT_EQ(company("COUNTRY").toString(), QStringLiteral("AU"));
        form.CancelBtnClick();
        ASSERT_TRUE(form.runClose());
    }
}

// A save that fails says why, writes nothing and leaves the edit open for another try: a box
// that holds no number, and the record held by another workstation.
TEST_F(WizardCompanyFormTest, FailedSaveIsSaidAndStaysEditing)
{
    testing_support::ShortLockWaits shortWaits;
    struct Case {
        const char* what;
        QString lastInvoice;
        bool heldElsewhere;
        QStringList log;
    };
    // "1600" is a good number, so in the second case the lock is the sole reason for the save to
    // fail.
    const QList<Case> cases = {
        {"not a number", "12x", false, {SaveFailed}},
        {"held elsewhere", "1600", true, {"<beep>", ui::DataBusyText}},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        TCBCompanyForm form;
        form.runShow();
        form.EditBtnClick();
        form.BusNameEdit->setText(QStringLiteral("Changed"));
        form.LastInvEdit->setText(c.lastInvoice);
        {
            // The block ends the other desk's transaction and connection before the row is read
            // and the form is cancelled. The transaction is declared after its connection so that
            // it is destroyed first.
            auto other = db::Connection::openFolder(folder);
            db::Transaction held(*other);
            // Setting the name to itself takes the lock on the row without changing any value, so
            // the checks below can still expect "Name" and 1500.
            if (c.heldElsewhere)
                other->exec(QStringLiteral("UPDATE CBCNTRL SET BUSNAME = BUSNAME WHERE COYCODE = 1"));
            form.SaveBtnClick();
        }
        EXPECT_EQ(dialogs.log(), c.log) << c.what;
        EXPECT_TRUE(form.bEditing) << c.what;
        EXPECT_EQ(company("BUSNAME").toString(), QStringLiteral("Name")) << c.what;
        EXPECT_EQ(company("LASTINV").toInt(), 1500) << c.what;
        // Cleared so that the next comparison sees just the text of the refused close.
        dialogs.clear();
        EXPECT_FALSE(form.runClose());
        EXPECT_EQ(dialogs.texts(), QStringList{"Complete edit, or Cancel!"});
        form.CancelBtnClick();
        ASSERT_TRUE(form.runClose());
    }
}

// Two desks: what another workstation changed in the company row while this one edits it (its
// phone number, and the invoice counter an invoice moved on) is never overwritten unseen, in
// either editor. The save is refused naming what changed, the edit stays open with what was
// typed; saving again, the change now seen, replaces it.
TEST_F(WizardCompanyFormTest, AChangeFromAnotherDeskIsSaidBeforeItIsReplaced)
{
    // Taking the shared base class lets both editors go through the very same steps. A failed
    // ASSERT in here leaves the lambda, not the whole test.
    const auto run = [this](company::CompanyEditor& form, const char* what) {
        SCOPED_TRACE(what);
        // The first editor's run ends with the name changed to "Changed", so the row has to be put
        // back before the second.
        setCompany({{"BUSNAME", "Name"}, {"PHONENO", "09 555 0100"}, {"LASTINV", 1500.0}});
        dialogs.clear();
        form.runShow();
        form.EditBtnClick();
        form.BusNameEdit->setText(QStringLiteral("Changed"));
        auto other = db::Connection::openFolder(folder);
        // Sent after Edit was clicked, so the form still holds the old values: 0100 against 0199
        // for the phone, 1500 against 1501 for the counter.
        other->exec(QStringLiteral("UPDATE CBCNTRL SET PHONENO = '09 555 0199', LASTINV = 1501 WHERE COYCODE = 1"));
        form.SaveBtnClick();
        // Both changed columns are named in a single message.
        ASSERT_EQ(dialogs.texts().size(), 1);
        const QString said = dialogs.texts().first();
        EXPECT_TRUE(said.startsWith(QStringLiteral("Another workstation changed this company"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Phone: now \"09 555 0199\""))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Last invoice number: now 1501"))) << said.toStdString();
        EXPECT_TRUE(form.bEditing);
        EXPECT_EQ(form.BusNameEdit->text(), QStringLiteral("Changed"));
        // The refused save wrote nothing: the old name stands beside the other desk's phone and
        // counter.
        EXPECT_EQ(company("BUSNAME").toString(), QStringLiteral("Name"));
        EXPECT_EQ(company("PHONENO").toString(), QStringLiteral("09 555 0199"));
        EXPECT_EQ(company("LASTINV").toInt(), 1501);

        dialogs.clear();
        // Nothing is retyped between the two saves. Having been told of the change is what lets
        // this one through.
        form.SaveBtnClick();
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
        EXPECT_FALSE(form.bEditing);
        EXPECT_EQ(company("BUSNAME").toString(), QStringLiteral("Changed"));
        // The form's boxes win as a whole, so phone and counter return to what they held when the
        // edit began, though the user typed only the name.
        EXPECT_EQ(company("PHONENO").toString(), QStringLiteral("09 555 0100"));
        EXPECT_EQ(company("LASTINV").toInt(), 1500);
        EXPECT_EQ(form.BusNameEdit->text(), QStringLiteral("Changed"));
        ASSERT_TRUE(form.runClose());
    };
    {
        TCBCompanyForm wizard;
        run(wizard, "the wizard's company form");
    }
    {
        TQORControlForm workshop;
        run(workshop, "the workshop's company control form");
    }
}

// Options whose box is hidden must leave their column alone, whatever state the hidden box is in.
TEST_F(WizardCompanyFormTest, ModuleTablesDecideWhichOptionsAreShownAndSaved)
{
    folders.makeDataFolder({.withoutModules = {db::module::PointOfSale, db::module::Bookings}}, "bare");
    auto bare = db::Connection::openFolder(folders.path("bare"));
    // The row gets the opposite of what the hidden boxes are set to below (1, 1, 0 against off,
    // off, on), so a write to any of the three columns would show.
    bare->exec("UPDATE CBCNTRL SET USEMAT1 = 1, USEMAT2 = 1, USETABLE1 = 0");
    // A folder made with the usual options has no such table, as it belongs to the companion
    // product, so it is created by hand.
    bare->createTable(db::Schema::instance().get("Receipt.dbf"));

    TCBCompanyForm form;
    form.runShow();
    EXPECT_TRUE(form.ScaleCheck->isHidden());
    EXPECT_TRUE(form.BookingsCheck->isHidden());
    EXPECT_TRUE(form.PricesExclTaxCheck->isHidden());
    form.EditBtnClick();
    // Hidden boxes still accept setChecked, so the save does meet changed states here and has to
    // pass over them.
    form.ScaleCheck->setChecked(false);
    form.BookingsCheck->setChecked(false);
    form.PricesExclTaxCheck->setChecked(true);
    form.SaveBtnClick();
    ASSERT_FALSE(form.bEditing);
    EXPECT_EQ(bare->scalar("SELECT USEMAT1 FROM CBCNTRL").toInt(), 1);
    EXPECT_EQ(bare->scalar("SELECT USEMAT2 FROM CBCNTRL").toInt(), 1);
    EXPECT_EQ(bare->scalar("SELECT USETABLE1 FROM CBCNTRL").toInt(), 0);
    ASSERT_TRUE(form.runClose());
}

// Editing starts on the name, which takes the typing as a whole (the wizard's "Name" is not run
// on from); Tab goes down the left column, then the tax settings and the income account, and
// only then to Save and Cancel.
TEST_F(WizardCompanyFormTest, TheNameIsTypedOverAndTabFollowsTheScreenToSave)
{
    setCompany({{"BUSNAME", "Name"}});
    TCBCompanyForm form;
    form.runShow();
    form.show();
    // A widget has the keyboard focus only in the active window; without this the hasFocus check
    // could fail although the form did set the focus.
    QApplication::setActiveWindow(&form);
    form.EditBtnClick();
    ASSERT_TRUE(form.BusNameEdit->hasFocus());
    // The keys go to the box as it stands after Edit. If the old text were not selected, "Name"
    // would still be part of the result.
    QTest::keyClicks(form.BusNameEdit, "Harbour Marine");
    EXPECT_EQ(form.BusNameEdit->text(), "Harbour Marine");

    const QList<QWidget*> stops = testing_support::tabStops(form.BusNameEdit);
    // Gives the position in the Tab walk that starts from the name, or -1 for a widget the walk
    // does not reach.
    const auto at = [&](QWidget* w) { return stops.indexOf(w); };
    EXPECT_EQ(at(form.BusNameEdit), 0);
    EXPECT_LT(at(form.LastInvEdit), at(form.RecAutoCheck));
    EXPECT_LT(at(form.RecAutoCheck), at(form.GstNumberEdit));
    EXPECT_LT(at(form.GstNumberEdit), at(form.GstExclCheck));
    EXPECT_LT(at(form.GstExclCheck), at(form.IncDefaultEdit));
    EXPECT_LT(at(form.IncDefaultEdit), at(form.SaveBtn));
    EXPECT_EQ(at(form.CancelBtn), at(form.SaveBtn) + 1);
    form.CancelBtnClick();
    ASSERT_TRUE(form.runClose());
}

// The whole walk of Tab over the company, as a new business types it in; the window says what
// it is; back in view every box greys alike, those Tab went through as well.
TEST_F(WizardCompanyFormTest, TabWalksTheWholeCompanyAndEveryBoxGreysInView)
{
    // The tax boxes can be entered only for a registered company, and "I" makes the invoice basis
    // the ticked one. Tab stops at the ticked button of a radio group, so the list below names
    // that button for the whole group.
    setCompany({{"BUSNAME", "Name"}, {"GSTENABLED", 1}, {"GSTTYPE", "I"}});
    TCBCompanyForm form;
    form.runShow();
    form.show();
    EXPECT_EQ(form.windowTitle(), shell::CompanySetupCaption);
    form.EditBtnClick();
    // Spells out the whole walk, so a box that is added, moved or disabled while editing calls for
    // a change in this list.
    testing_support::expectTabOrder({{form.BusNameEdit, "company name"},
                                     {form.CoyDescEdit, "description"},
                                     {form.Address1Edit, "address 1"},
                                     {form.Address2Edit, "address 2"},
                                     {form.Address3Edit, "address 3"},
                                     {form.SigNameEdit, "e-mail/web site"},
                                     {form.PhoneEdit, "phone"},
                                     {form.FaxEdit, "fax"},
                                     {form.LastInvEdit, "last invoice number"},
                                     {form.BookingsCheck, "customer bookings"},
                                     {form.ScaleCheck, "checkout scale"},
                                     {form.PricesExclTaxCheck, "stock prices exclude tax"},
                                     {form.AutoCodesCheck, "auto generate customer codes"},
                                     {form.RecAutoCheck, "save on shutdown"},
                                     {form.RegisteredCheck, "registered"},
                                     {form.GstNumberEdit, "GST number"},
                                     {form.GstPercentEdit, "percent"},
                                     {form.InvoiceRadio, "accounting basis"},
                                     {form.GstPeriodSpin, "number of months"},
                                     {form.GstExclCheck, "exclusive on invoices"},
                                     {form.IncDefaultEdit, "default income account"},
                                     {form.IncDefaultLookupBtn, "account list"},
                                     {form.SaveBtn, "Save"},
                                     {form.CancelBtn, "Cancel"}});
    form.CancelBtnClick();
    // A box that was disabled without ever having the focus gives the grey to compare with. As a
    // child of the form it takes the form's palette and style sheet, like the real boxes.
    QLineEdit neverEntered(&form);
    neverEntered.setEnabled(false);
    const QColor grey = neverEntered.palette().color(QPalette::Disabled, QPalette::Base);
    for (QLineEdit* box : {form.PhoneEdit, form.FaxEdit, form.LastInvEdit, form.IncDefaultEdit}) {
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(box->palette().color(QPalette::Disabled, QPalette::Base), grey);
    }
    ASSERT_TRUE(form.runClose());
}

// Three answers are told apart: no accounts at all, accounts but none with this code, and a match.
TEST_F(WizardCompanyFormTest, DefaultIncomeAccountShowsItsDescription)
{
    TCBCompanyForm form;
    form.runShow();
    form.EditBtnClick();
    form.IncDefaultEdit->setText(QStringLiteral("200"));
    EXPECT_EQ(form.IncDefaultDescLabel->text(), QStringLiteral("No accounts set up."));

    connection->exec("INSERT INTO CBACCDET (COYCODE, ACCTCODE, DESCR) VALUES ('1', '200', 'Workshop sales')");
    // Also needed to make the next step count: the box already holds "200", and setting the same
    // text again would report no change and start no look-up. "20" finding nothing shows that the
    // start of a code is not enough.
    form.IncDefaultEdit->setText(QStringLiteral("20"));
    EXPECT_EQ(form.IncDefaultDescLabel->text(), QStringLiteral("No account with that code"));
    form.IncDefaultEdit->setText(QStringLiteral("200"));
    EXPECT_EQ(form.IncDefaultDescLabel->text(), QStringLiteral("Workshop sales"));
    form.CancelBtnClick();
    ASSERT_TRUE(form.runClose());
}

// ---- Both editors: the logo

class CompanyLogoTest : public ShellFixture {
protected:
    // Sets the file and the ini entry independently, so a test can have either one without the
    // other, or an entry that points elsewhere.
    void writeLogo(bool bitmap, const QString& entry, const QString& name = "logo.bmp")
    {
        const QDir images(QDir(folder).filePath("images"));
        images.mkpath(".");
        // QDir name filters ignore case by default, so this removes an earlier "Logo.bmp" too, and
        // two spellings cannot lie side by side where the file system tells them apart.
        for (const QString& old : images.entryList({"logo.bmp"}, QDir::Files))
            QFile::remove(images.filePath(old));
        if (bitmap) {
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::darkBlue);
            picture.save(images.filePath(name), "BMP");
        }
        ini::IniFile locations(images.filePath("Imageloc.ini"));
        locations.writeString("1", "Logo", entry);
        locations.save();
    }
    QString logoPath() const { return QDir(folder).filePath("images/logo.bmp"); }
};

TEST_F(CompanyLogoTest, EditorsShowTheRecordedLogoAndSayWhenItCannotBeLoaded)
{
    struct Case {
        bool bitmap;
        QString entry;
        bool shown;
        bool complaint;
        QString name = "logo.bmp";
    };
    // Points at a file that is not there while logo.bmp is, to show that the editors do not fall
    // back on the usual name.
    const QString missing = QDir(folder).filePath("images/gone.bmp");
    // The entry decides, not the file: a bitmap without an entry is neither shown nor complained
    // about, and a complaint needs an entry whose file is missing.
    const QList<Case> cases = {
        {false, "", false, false},
        {true, "", false, false},
        {true, logoPath(), true, false},
        {true, missing, false, true},
        // The logo form accepts "Logo.bmp": the editors find it whatever the case of its name.
        {true, QDir(folder).filePath("images/Logo.bmp"), true, false, "Logo.bmp"},
    };
    for (const Case& c : cases) {
        writeLogo(c.bitmap, c.entry, c.name);
        // The two spaces before the path belong to the message.
        const QString complaint = "Could not find logo  " + missing + ". You need to reload!";
        // The count also selects the editor: 1 is the workshop form, which beeps once before the
        // complaint, and 2 is the wizard form, which beeps twice.
        for (int beeps : {1, 2}) {
            dialogs.clear();
            // Belongs to the form made below, so it is valid just as long as that form lives,
            // which is until the end of this pass.
            QLabel* picture = nullptr;
            std::unique_ptr<ui::Form> form;
            if (beeps == 1) {
                auto* workshop = new TQORControlForm;
                picture = workshop->LogoImage;
                form.reset(workshop);
            } else {
                auto* wizard = new TCBCompanyForm;
                picture = wizard->LogoImage;
                form.reset(wizard);
            }
            form->runShow();
            // Asks for the picture's own hidden flag, as isVisible would also depend on whether
            // the window around it is on screen.
            EXPECT_EQ(!picture->isHidden(), c.shown) << c.entry.toStdString();
            QStringList expected;
            if (c.complaint) {
                for (int i = 0; i < beeps; ++i)
                    expected << "<beep>";
                expected << complaint;
            }
            EXPECT_EQ(dialogs.log(), expected);
            ASSERT_TRUE(form->runClose());
        }
    }
}

TEST_F(CompanyLogoTest, LogoButtonOpensTheLogoFormForTheCompanyAndShowsTheResult)
{
    // The bitmap is there but has no entry, so the editor starts without a picture.
    writeLogo(true, "");
    QString opened;
    dialogs.onForm<company::TCoyLogoForm>([&](company::TCoyLogoForm& logo) {
        opened = logo.sCoyCode;
        // Does what a user would do in the logo form: the entry now names the bitmap by the time
        // the form returns.
        writeLogo(true, logoPath());
        // Answered as if cancelled, which shows that the editor looks at the entry again whatever
        // the logo form returns.
        return int(QDialog::Rejected);
    });
    TQORControlForm form;
    form.runShow();
    EXPECT_TRUE(form.LogoImage->isHidden());
    ASSERT_TRUE(form.LogoBtn->isEnabled());
    form.LogoBtn->click();
    EXPECT_EQ(opened, QStringLiteral("1"));
    EXPECT_FALSE(form.LogoImage->isHidden());
    form.EditBtnClick();
    // The logo can be changed while viewing the record but not in the middle of an edit.
    EXPECT_FALSE(form.LogoBtn->isEnabled());
    form.CancelBtnClick();
    ASSERT_TRUE(form.runClose());
}

// The list is answered by a handler, so what is tested is the exchange with it: company and type
// go in, a code comes back.
TEST_F(WizardCompanyFormTest, AccountLookUpPutsTheChosenCodeIntoTheBox)
{
    // Starts at a value that is no company, so the 1 expected below must come from the handler.
    int listCompany = -1;
    QString listType;
    dialogs.onForm<company::TAcctsListForm>([&](company::TAcctsListForm& list) {
        listCompany = list.iCoyCode;
        listType = list.sTranType;
        EXPECT_TRUE(list.NewBtn->isEnabled());
        // These two fields are how the list hands back its choice; the handler fills them as a
        // selection would.
        list.bSelected = true;
        list.CodeHolder = QStringLiteral("200");
        return int(QDialog::Accepted);
    });
    TCBCompanyForm form;
    form.runShow();
    // The look-up changes the box, so it stays shut off until Edit is clicked.
    EXPECT_FALSE(form.IncDefaultLookupBtn->isEnabled());
    form.EditBtnClick();
    ASSERT_TRUE(form.IncDefaultLookupBtn->isEnabled());
    form.IncDefaultLookupBtn->click();
    EXPECT_EQ(listCompany, 1);
    EXPECT_EQ(listType, QStringLiteral("INC"));
    EXPECT_EQ(form.IncDefaultEdit->text(), QStringLiteral("200"));
    form.CancelBtnClick();
    ASSERT_TRUE(form.runClose());
}

} // namespace
