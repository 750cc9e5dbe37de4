// The EFTPOS settings screen: what each provider proposes, what a save stores or refuses, and
// how a stored row comes back; and the company control record's key that opens it.
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSysInfo>

#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Output.h"
#include "platform/system/Folders.h"
#include "pos/PMEFTPOSSettings.h"
#include "shell/QORControlForm.h"
#include "tests/pos/PosFixture.h"

namespace pos_tests {
namespace {

using pos::TPMEFTPOSSettings;

// Fixture with a Payment Express row already stored for company 1. The tests drive the real form
// by setting its widgets and calling its click handlers, then read the table back through row()
// and the messages through the fixture's dialog log. Starting from known old values lets a test
// tell a refused or failed save from one that wrote something.
class EftposSettings : public PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        setEftpos("Payment Express", "/old/pxpp_cfg.txt", "OLD");
    }

    // Writes one key of the EFTPOS section and saves it at once. The file object is local to the
    // call, so a form that looks the key up afterwards has to find it on disk.
    void setting(const QString& key, const QString& value)
    {
        ini::IniFile file(sys::cashIniPath());
        file.writeString("EFTPOS", key, value);
        file.save();
    }

    // Reads company 1's row in the column order that Case::stored uses. Without a row the list is
    // empty, so comparing it with five expected values fails cleanly instead of reading fields
    // past the end of the query.
    QVariantList row()
    {
        db::Query q(*connection);
        q.add("SELECT EFTPOSON, EFTPROV, OCXLOC, MERCHID, RECEIPTPRN FROM QJGLOBAL WHERE COYCODE = 1");
        q.open();
        if (q.eof())
            return {};
        return {q.asInt("EFTPOSON"), q.asString("EFTPROV"), q.asString("OCXLOC"), q.asString("MERCHID"),
                q.asString("RECEIPTPRN")};
    }

    // The order matters: item 0 of the form's printer list is expected to be "Office laser" and
    // row 1 "Counter receipts".
    report::TestPrinters printers{{"Office laser", "Counter receipts"}};
};

// Each case runs one full cycle on a fresh form: store the old row, show, edit, enter, save, then
// compare the table. A refused save must leave the old row untouched and the form still editing.
TEST_F(EftposSettings, EachEntryIsStoredOrRefusedAsTheProviderNeeds)
{
    const QString agent = folders.path("agent/pipcagent.exe");
    QDir().mkpath(folders.path("agent"));
    // Choosing POSLink asks for the terminal list in this table; TheProvidersPropose shows the
    // message that appears when the table is gone.
    insert("QJIPTERM", {{"COYCODE", 1}, {"TERMID", "T1"}});
    struct Case {
        const char* name;
        // std::function lets the table mix plain lambdas with capturing ones, such as those that
        // choose() returns.
        std::function<void(TPMEFTPOSSettings&)> enter;
        bool saved;
        QVariantList stored;  // EFTPOSON, EFTPROV, OCXLOC, MERCHID, RECEIPTPRN
        QString refusal;      // what a refused save says is missing
        bool merchantFocused = false;  // the box left focused: the merchant id's, else the location's
    };
    // The inner lambda captures entry by value because it runs long after choose() has returned.
    // These cases set nothing but the provider, so the other stored values come from how the
    // screen reacts to the choice: NITRO, for example, turns the merchant id "OLD" into "2011".
    const auto choose = [](int entry) { return [entry](TPMEFTPOSSettings& f) { f.ProviderList->setCurrentIndex(entry); }; };
    // Stored word for word as the provider name. When such a row is loaded again it matches no
    // list entry, which AStoredRowComesBackUnderTheScreensOwnCaptions covers with entry -1.
    const QString sektor = "Sektor Payments - Vault Not available yet.";
    // Refused cases leave stored empty because the loop compares their row with the old values
    // instead. Saved cases omit refusal and merchantFocused, which are not looked at for them.
    const QList<Case> cases = {
        {"Payment Express without a merchant id",
         [](TPMEFTPOSSettings& f) { f.MerchantEdit->clear(); }, false, {}, "Payment Express needs your merchant id.", true},
        {"Payment Express without a location",
         [](TPMEFTPOSSettings& f) { f.LocationEdit->clear(); }, false, {},
         "Payment Express needs the location of its driver/configuration file."},
        {"a serial terminal without its port",
         [](TPMEFTPOSSettings& f) { f.ProviderList->setCurrentIndex(pos::WolfstrikeEntry); f.LocationEdit->clear(); },
         false, {}, "Wolfstrike - Two-way interface needs the serial port the terminal is connected to."},
        {"Payment Express with one",
         [](TPMEFTPOSSettings& f) { f.MerchantEdit->setText("M 99"); f.LocationEdit->setText("/px/cfg.txt"); },
         true, {1, "Payment Express", "/px/cfg.txt", "M 99", "Counter receipts"}},
        {"POSLink without a location",
         choose(pos::PosLinkEntry), true, {1, "POSLink", "", "", "Counter receipts"}},
        {"the Sektor entry keeps its text",
         [=](TPMEFTPOSSettings& f) { f.ProviderList->setCurrentIndex(pos::SektorEntry); f.LocationEdit->setText("x"); },
         true, {1, sektor, "x", "OLD", "Counter receipts"}},
        {"a serial terminal has no merchant id",
         choose(pos::Twoway1Entry), true, {1, "TWOWAY1", "/old/pxpp_cfg.txt", "", "Counter receipts"}},
        {"NITRO proposes its port",
         choose(pos::NitroEntry), true, {1, "NITRO", "/old/pxpp_cfg.txt", "2011", "Counter receipts"}},
        {"EFTPOS off keeps the printer only",
         [](TPMEFTPOSSettings& f) { f.CheckBox1->click(); }, true, {0, "", "", "", "Counter receipts"}},
        {"a picked printer",
         [](TPMEFTPOSSettings& f) { emit f.PrinterList->itemClicked(f.PrinterList->item(0)); }, true,
         {1, "Payment Express", "/old/pxpp_cfg.txt", "OLD", "Office laser"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed on every pass, since an earlier case may have saved. After "EFTPOS off", for
        // instance, provider, location and merchant id are all blank, and the next case expects to
        // start from the old ones.
        setEftpos("Payment Express", "/old/pxpp_cfg.txt", "OLD");
        TPMEFTPOSSettings form;
        // The company is set before the form is shown, so that the fields are filled from that
        // company's row.
        form.iCoyCode = 1;
        form.runShow();
        form.EditBtnClick();
        // Without editing, the entries and the save below would prove nothing, so the test stops
        // here.
        ASSERT_TRUE(form.bEditing);
        c.enter(form);
        // Cleared after the entries, so that the log holds just what the save itself says and not
        // a message raised by choosing a provider.
        dialogs.clear();
        form.SaveBtnClick();
        if (c.saved) {
            EXPECT_TRUE(dialogs.log().isEmpty()) << dialogs.log().join('|').toStdString();
            EXPECT_FALSE(form.bEditing);
            EXPECT_EQ(row(), c.stored);
        } else {
            EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", c.refusal}));
            // focusWidget() gives the child that was last asked to take the focus, even if the
            // window is not active, so the check does not depend on a window manager. The cast
            // gives the conditional the type QWidget*, as focusWidget() returns it.
            EXPECT_EQ(form.focusWidget(), c.merchantFocused ? static_cast<QWidget*>(form.MerchantEdit) : form.LocationEdit);
            EXPECT_TRUE(form.bEditing);
            EXPECT_EQ(row(), (QVariantList{1, "Payment Express", "/old/pxpp_cfg.txt", "OLD", "Counter receipts"}));
            // A refused save leaves the form editing, and an editing form does not close, so the
            // edit has to be cancelled before runClose() below can succeed.
            form.CancelBtnClick();
        }
        EXPECT_TRUE(form.runClose());
    }
}

// One form walks through the providers in turn. Choosing the entry that is already current changes
// nothing in a QComboBox, so the test moves to Payment Express in between whenever it wants the
// same provider to propose again.
TEST_F(EftposSettings, TheProvidersPropose)
{
    // Smartlink: its agent in one of its three places, and the client file named after this computer.
    setting("SmartlinkAgent2", folders.path("agent/pipcagent.exe"));
    setting("SmartlinkClients", folders.path("clients"));
    TPMEFTPOSSettings form;
    form.iCoyCode = 1;
    form.runShow();
    form.EditBtnClick();
    dialogs.clear();
    form.ProviderList->setCurrentIndex(pos::SmartlinkEntry);
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", pos::SmartlinkMissingText}));
    EXPECT_FALSE(form.SaveBtn->isEnabled());
    EXPECT_TRUE(form.PrinterGroup->isHidden());
    form.ProviderList->setCurrentIndex(pos::PaymentExpressEntry);
    EXPECT_TRUE(form.SaveBtn->isEnabled());
    QDir().mkpath(folders.path("agent"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. Its being there is enough for the form; the contents play no part.
    QFile(folders.path("agent/pipcagent.exe")).open(QIODevice::WriteOnly);
    form.ProviderList->setCurrentIndex(pos::SmartlinkEntry);
    EXPECT_TRUE(form.SaveBtn->isEnabled());
    EXPECT_EQ(form.MerchLabel->text(), QStringLiteral("Port address:"));
    EXPECT_EQ(form.MerchantEdit->text(), QStringLiteral("22000"));
    EXPECT_EQ(form.LocLabel->text(), QStringLiteral("Location of Smartlink configuration file."));
    // The folder names are built from this machine's host name and from the same port, 22000, that
    // is proposed in the merchant box. The separators are normalised so that the comparison holds
    // on Windows too.
    EXPECT_EQ(QDir::fromNativeSeparators(form.LocationEdit->text()),
              folders.path("clients/") + QSysInfo::machineHostName()
                  + "/Syncro3 PIP-C Agent on Port#22000/PIP-C.config.xml.txt");

    // NZEFTPOS: its own exchange folder when it is there, else the shared one; Find is not offered.
    setting("ExchangeFolder", folders.path("EFTPOS"));
    setting("SharedExchangeFolder", folders.path("shared/EFTPOS"));
    form.ProviderList->setCurrentIndex(pos::NzEftposEntry);
    EXPECT_EQ(QDir::fromNativeSeparators(form.LocationEdit->text()), folders.path("shared/EFTPOS") + "/");
    EXPECT_TRUE(form.FindBtn->isHidden());
    EXPECT_EQ(form.LocLabel->text(), QStringLiteral("Select the folder the transaction files are kept in (C:\\EFTPOS\\?)."));
    QDir().mkpath(folders.path("EFTPOS"));
    form.ProviderList->setCurrentIndex(pos::PaymentExpressEntry);
    form.ProviderList->setCurrentIndex(pos::NzEftposEntry);
    EXPECT_EQ(QDir::fromNativeSeparators(form.LocationEdit->text()), folders.path("EFTPOS") + "/");

    // A serial terminal: the port is picked; no merchant id, no receipt printer.
    form.ProviderList->setCurrentIndex(pos::WolfstrikeEntry);
    EXPECT_EQ(form.FindBtn->text(), QStringLiteral("Select serial port"));
    EXPECT_EQ(form.LocLabel->text(), QStringLiteral("Serial port the terminal is connected to :"));
    EXPECT_TRUE(form.MerchantEdit->isHidden());
    EXPECT_TRUE(form.PrinterGroup->isHidden());
    // POSLink needs its terminal list.
    connection->dropTable("QJIPTERM");
    // Cleared so that the log compared below holds nothing but what choosing POSLink raises.
    dialogs.clear();
    form.ProviderList->setCurrentIndex(pos::PosLinkEntry);
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", pos::PosLinkMissingText}));
    // Find picks the location while the settings are edited.
    EXPECT_TRUE(form.FindBtn->isEnabled());
    form.CancelBtnClick();
    EXPECT_TRUE(form.runClose());
}

// Loading a row must not act like choosing its provider: the general captions and the stored
// values appear, not the provider's proposals. An NZEFTPOS row, for example, keeps "/stored/place"
// and does not get the exchange folder or the folder caption.
TEST_F(EftposSettings, AStoredRowComesBackUnderTheScreensOwnCaptions)
{
    const struct {
        const char* provider;
        // Expected index in the provider list; -1 means the stored name matches no entry, and the
        // name is then shown as the combo box's placeholder.
        int entry;
        bool find;
    } cases[] = {
        {"NZEFTPOS", pos::NzEftposEntry, false},
        {"Payment Express", pos::PaymentExpressEntry, true},
        {"TWOWAY", pos::TwowayEntry, true},
        {"Sektor Payments - Vault Not available yet.", -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        setEftpos(c.provider, "/stored/place", "4321");
        TPMEFTPOSSettings form;
        form.iCoyCode = 1;
        form.runShow();
        EXPECT_TRUE(form.CheckBox1->isChecked());
        EXPECT_EQ(form.ProviderList->currentIndex(), c.entry);
        // At index -1 currentText() is empty, so the placeholder is compared instead. The
        // conditional on the expected side also keeps at() from being called with -1, which is out
        // of range.
        EXPECT_EQ(form.ProviderList->currentText().isEmpty() ? form.ProviderList->placeholderText()
                                                             : form.ProviderList->currentText(),
                  c.entry >= 0 ? pos::providerChoices().at(c.entry).listText : QString(c.provider));
        // isHidden() tells whether the button itself was hidden, whatever the state of its
        // parents, so it is steadier here than isVisible().
        EXPECT_EQ(form.FindBtn->isHidden(), !c.find);
        EXPECT_EQ(form.MerchLabel->text(), QStringLiteral("Your merchant id.:"));
        EXPECT_EQ(form.LocLabel->text(), QStringLiteral("Location of the EFTPOS driver/configuration file"));
        EXPECT_EQ(form.LocationEdit->text(), QStringLiteral("/stored/place"));
        EXPECT_EQ(form.MerchantEdit->text(), QStringLiteral("4321"));
        EXPECT_EQ(form.PrinterNameEdit->text(), QStringLiteral("Counter receipts"));
        // The settings stay disabled until Edit is pressed.
        EXPECT_FALSE(form.SettingsGroup->isEnabled());
        EXPECT_FALSE(form.bAdding);
        EXPECT_TRUE(form.runClose());
    }
    // A company without a row: EFTPOS off, and the first save adds its row.
    connection->exec("DELETE FROM QJGLOBAL");
    TPMEFTPOSSettings form;
    form.iCoyCode = 1;
    form.runShow();
    EXPECT_TRUE(form.bAdding);
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_TRUE(form.ProviderList->isHidden());
    form.EditBtnClick();
    // Picking a printer fills the box only while editing.
    form.PrinterList->setCurrentRow(1);
    EXPECT_EQ(form.PrinterNameEdit->text(), QStringLiteral("Counter receipts"));
    form.CheckBox1->click();
    EXPECT_FALSE(form.ProviderList->isHidden());
    // Switching EFTPOS on without a stored provider starts at Payment Express, which needs both a
    // location and a merchant id; hence the two entries that follow.
    EXPECT_EQ(form.ProviderList->currentIndex(), pos::PaymentExpressEntry);
    form.LocationEdit->setText("/px/cfg.txt");
    form.MerchantEdit->setText("M1");
    EXPECT_FALSE(form.runClose());  // not while editing
    form.SaveBtnClick();
    EXPECT_EQ(row(), (QVariantList{1, "Payment Express", "/px/cfg.txt", "M1", "Counter receipts"}));
    EXPECT_FALSE(form.bAdding);
    EXPECT_TRUE(form.runClose());
}

// The row exists from SetUp, so the save is an UPDATE, and that is the statement made to fail. The
// form must then leave editing and drop "NEW" in favour of the stored "OLD", so that the screen
// never shows a value the table lacks.
TEST_F(EftposSettings, ASaveThatFailsSaysSoAndShowsTheStoredRow)
{
    TPMEFTPOSSettings form;
    form.iCoyCode = 1;
    form.runShow();
    form.EditBtnClick();
    form.MerchantEdit->setText("NEW");
    testing_support::failWrites(*connection, "QJGLOBAL", "UPDATE");
    dialogs.clear();
    form.SaveBtnClick();
    // Writes are allowed again before the checks, so that nothing after this point runs into the
    // planted failure.
    testing_support::allowWrites(*connection, "QJGLOBAL", "UPDATE");
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "The EFTPOS settings could not be saved."}));
    EXPECT_FALSE(form.bEditing);
    EXPECT_EQ(form.MerchantEdit->text(), QStringLiteral("OLD"));
    EXPECT_EQ(row(), (QVariantList{1, "Payment Express", "/old/pxpp_cfg.txt", "OLD", "Counter receipts"}));
    EXPECT_TRUE(form.runClose());
}

TEST_F(EftposSettings, TheCompanyControlRecordOpensThemForItsCompany)
{
    // A value no company has, so the check at the end also fails if the settings form was never
    // opened.
    int company = -1;
    // The handler stands in for the user while the form is open: it notes the company the form was
    // given and returns the dialog result that closes it.
    dialogs.onForm<TPMEFTPOSSettings>([&](TPMEFTPOSSettings& f) {
        company = f.iCoyCode;
        return int(QDialog::Rejected);
    });
    shell::TQORControlForm control;
    control.runShow();
    // click() does nothing on a disabled button, so this check makes the cause plain if the
    // settings do not open.
    ASSERT_TRUE(control.EftposBtn->isEnabled());
    control.EftposBtn->click();
    EXPECT_EQ(dialogs.formsShown(), QStringList{"TPMEFTPOSSettings"});
    EXPECT_EQ(company, 1);
    EXPECT_TRUE(control.runClose());
}

} // namespace
} // namespace pos_tests
