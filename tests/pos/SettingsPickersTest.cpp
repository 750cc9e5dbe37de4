// The pickers behind the EFTPOS settings' Find: the driver or configuration file, the serial
// port, and the IP terminal list with its new-terminal dialog.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/ui/DataGrid.h"
#include "pos/FindActiveXFile.h"
#include "pos/NewTerminalForm.h"
#include "pos/PMEFTPOSSettings.h"
#include "pos/SerialSectionForm.h"
#include "pos/TerminalsIdForm.h"
#include "tests/pos/PosFixture.h"

namespace pos_tests {
namespace {

// Drives the picker dialogs on their own and through the settings screen, and checks what each
// hands back. For the nested dialogs a test first registers a handler that plays the operator,
// then presses the button that opens the dialog; the handler works the picker and returns its
// result to the waiting screen. Handlers capture locals by reference, so one registration serves
// several cases. The terminal list also writes to QJIPTERM, which is checked by query.
class SettingsPickers : public PosTest {
protected:
    // The settings screen editing provider entry `entry`, its location box holding `location`.
    void edit(pos::TPMEFTPOSSettings& form, int entry, const QString& location)
    {
        form.iCoyCode = 1;
        form.runShow();
        form.EditBtnClick();
        form.CheckBox1->setChecked(true);
        // Called by hand because setting a Qt check box from code does not emit its clicked
        // signal.
        form.CheckBox1Click();
        form.ProviderList->setCurrentIndex(entry);
        form.LocationEdit->setText(location);
    }
};

TEST_F(SettingsPickers, TheDriverPickerNamesTheProvidersFileAndHandsBackAPathOnly)
{
    const struct {
        int entry;
        QString caption;
        QString filter;
    } cases[] = {
        {pos::PaymentExpressEntry, "You are looking for the file 'pxpp_cfg.txt'", "Text file (*.txt *.TXT)"},
        {pos::NitroEntry, "You are looking for the file 'paymark.xml'", "XML file (*.xml *.XML)"},
        {pos::SmartlinkEntry, "Find EFTPOS driver for EFTPOS integration",
         "ActiveX files (*.ocx *.OCX);; Dynamic link libraries, text files (*.dll *.DLL)"},
    };
    for (const auto& c : cases) {
        pos::TFindActiveXFile picker;
        picker.iProviderEntry = c.entry;
        picker.runShow();
        EXPECT_EQ(picker.windowTitle(), c.caption);
        EXPECT_EQ(pos::driverFileFilter(c.entry), c.filter);
    }

    // A folder shows its files; a file chosen goes into the path box as it is named.
    const QString dir = folders.path("Drivers");
    QDir().mkpath(dir);
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(dir + "/paymark.xml").open(QIODevice::WriteOnly);
    QFile(dir + "/Readme.TXT").open(QIODevice::WriteOnly);
    pos::TFindActiveXFile picker;
    picker.iProviderEntry = pos::NitroEntry;
    picker.runShow();
    EXPECT_GT(picker.DriveCombo->count(), 0);
    picker.FolderChange(dir);
    // Both files are listed although the provider's filter names just XML files, so the list does
    // not filter by extension.
    ASSERT_EQ(picker.FileList->count(), 2);
    // The order ignores letter case: by character code the capital R of Readme.TXT would come
    // before the small p.
    EXPECT_EQ(picker.FileList->item(0)->text(), "paymark.xml");
    picker.FileListClick("Readme.TXT");
    EXPECT_EQ(QDir::fromNativeSeparators(picker.edFileLoc->text()), dir + "/Readme.TXT");
    // Browse: the file dialog's choice, kept in its letter case.
    dialogs.answerFile(dir + "/PayMark.XML");
    // No file was created under this spelling, so the letter case can come just from the dialog's
    // answer, not from the folder.
    picker.BrowseBtnClick();
    EXPECT_EQ(QDir::fromNativeSeparators(picker.edFileLoc->text()), dir + "/PayMark.XML");
    picker.ConfirmBtnClick();
    EXPECT_TRUE(picker.bFileSel);
    EXPECT_EQ(QDir::fromNativeSeparators(picker.sFileLoc), dir + "/PayMark.XML");
}

TEST_F(SettingsPickers, FindPutsThePickedLocationInTheSettingsOrKeepsIt)
{
    pos::TPMEFTPOSSettings form;
    edit(form, pos::NitroEntry, "/old/paymark.xml");
    // Confirm with an empty path box: a warning, and the location stays.
    dialogs.onForm<pos::TFindActiveXFile>([](pos::TFindActiveXFile& picker) {
        // The path box is cleared after runShow, so that Confirm meets an empty box whatever the
        // screen put there on opening.
        picker.runShow();
        picker.edFileLoc->clear();
        picker.ConfirmBtnClick();
        return picker.result();
    });
    form.FindBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"No file selected."});
    EXPECT_EQ(form.LocationEdit->text(), "/old/paymark.xml");
}

TEST_F(SettingsPickers, TheSerialPickerListsThePortsAndMayHaveNone)
{
    const struct {
        QStringList ports;
        QString picked;
    } cases[] = {
        {{}, ""},
        {{"ttyS0", "ttyUSB0"}, "ttyS0"},
    };
    QStringList ports;
    bool ok = false;
    // The source is shared by the whole class, not held by one form. It reads the local ports, so
    // each case can change the list, and it must be reset at the end because that local dies with
    // the test.
    pos::TSerialSectionForm::setPortSource([&] { return ports; });
    dialogs.onForm<pos::TSerialSectionForm>([&](pos::TSerialSectionForm& picker) {
        picker.runShow();
        EXPECT_EQ(picker.windowTitle(), "SerialSectionForm");
        EXPECT_EQ(picker.PortList->count(), ports.size());
        picker.AcceptBtnClick();
        ok = picker.bOk;
        return picker.result();
    });
    for (const auto& c : cases) {
        ports = c.ports;
        ok = false;
        pos::TPMEFTPOSSettings form;
        edit(form, pos::TwowayEntry, "typed");
        ASSERT_EQ(form.FindBtn->text(), "Select serial port");
        form.FindBtnClick();
        EXPECT_TRUE(ok);
        // The first port is selected without a click. With no ports, accepting still counts as a
        // choice, so the typed location is replaced by an empty one.
        EXPECT_EQ(form.LocationEdit->text(), c.picked);
        form.CancelBtnClick();
    }
    pos::TSerialSectionForm::setPortSource(nullptr);
}

TEST_F(SettingsPickers, TerminalsAreNamedOnceAndDeletedOnConfirmation)
{
    rows(2).company().name("Marina Supplies").add();
    insert("QJIPTERM", {{"COYCODE", 2}, {"TERMID", "Counter"}, {"TERMIPADDR", "10.0.0.7"}, {"TERMPORT", "4444"}});

    pos::TTerminalsIdForm list;
    list.iCoyCode = 1;
    list.runShow();
    EXPECT_EQ(list.windowTitle(), "IP interfaced EFTPOS terminal cofiguration utility");
    EXPECT_EQ(list.DBGrid1->rowCount(), 1);  // every company's terminals are listed

    struct Typed {
        QString name, address;
        QStringList said;
        bool added;
    };
    // Counter belongs to company 2 and is still refused for company 1, so names are unique across
    // companies. It is refused twice, on leaving the name box and again on Accept, hence the
    // doubled messages. A missing address is reported on Accept alone.
    const Typed cases[] = {
        {"Counter", "10.0.0.8", {"<beep>", "Please make sure the terminal name is unique", "<beep>",
                                 "Please make sure the terminal name is unique"}, false},
        {"Workshop", "", {"<beep>", "Please enter both IP address and terminal name."}, false},
        {"counter", "fe80::1%eth0", {}, true},  // letter case tells names apart; the address is as typed
    };
    const Typed* typed = nullptr;
    dialogs.onForm<pos::TNewTerminalForm>([&](pos::TNewTerminalForm& terminal) {
        terminal.runShow();
        terminal.edName->setText(typed->name);
        terminal.edNameExit();
        terminal.edAddress->setText(typed->address);
        terminal.AcceptBtnClick();
        return terminal.result();
    });
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The handler reads the case through this pointer, so it has to be set before NewBtnClick
        // opens the dialog.
        typed = &c;
        dialogs.clear();
        list.NewBtnClick();
        EXPECT_EQ(dialogs.log(), c.said);
    }
    EXPECT_EQ(list.DBGrid1->rowCount(), 2);
    EXPECT_EQ(text("SELECT TERMIPADDR FROM QJIPTERM WHERE TERMID = 'counter'"), "fe80::1%eth0");
    // The handler types no port, yet the new row holds 4444.
    EXPECT_EQ(text("SELECT TERMPORT FROM QJIPTERM WHERE TERMID = 'counter'"), "4444");
    EXPECT_EQ(number("SELECT COYCODE FROM QJIPTERM WHERE TERMID = 'counter'"), 1);

    // No keeps the terminal; Yes deletes the selected one; an empty list has nothing to delete.
    list.DBGrid1->setCurrentRow(0);
    dialogs.clear();
    dialogs.answer(ui::Answer::No);
    list.DeleteBtnClick();
    EXPECT_EQ(count("QJIPTERM"), 2);
    // The row is not selected again between the two rounds, so after the first deletion the
    // remaining terminal must become the current one.
    for (int n = 0; n < 2; ++n) {
        dialogs.answer(ui::Answer::Yes);
        list.DeleteBtnClick();
    }
    EXPECT_EQ(count("QJIPTERM"), 0);
    dialogs.clear();
    dialogs.answer(ui::Answer::Yes);
    // The confirmation is asked even when the list is empty; the message that there is nothing to
    // delete comes after the Yes.
    list.DeleteBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Confirm deletion of the selected terminal.", "<beep>",
                                          "No terminal to delete."}));
}

} // namespace
} // namespace pos_tests
