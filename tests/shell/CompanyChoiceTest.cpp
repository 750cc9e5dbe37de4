// The active company dialog with its company list, the company logo form and the settings
// hub, each on a real data folder.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cashbook/BankMainForm.h"
#include "ShellFixture.h"
#include "jobs/POSServiceForm.h"
#include "jobs/SetServiceForm.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GetImageFile.h"
#include "company/ActiveCoyForm.h"
#include "shell/CBSetupForm.h"
#include "company/CoyListForm.h"
#include "company/CoyLogoForm.h"

namespace {

using namespace shell;
using shell_tests::ShellFixture;

// Runs the forms against company rows seeded by SetUp and judges them by their box texts, their
// result fields and the ini files they leave behind. A form that opens another one is answered by
// a handler registered through dialogs.onForm, which has to be in place before the click that
// opens it. The logo test also shares the images folder and its Imageloc.ini: saveImage puts a
// bitmap there, pickFile answers the file picker and logoEntry reads back what was recorded.
class CompanyChoiceTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        setCompany({{"BUSNAME", "Harbour Marine"}, {"BUSCODE", "HM"}, {"COYDESC", "Outboards"}});
        connection->exec("INSERT INTO CBCNTRL (COYCODE, BUSNAME, BUSCODE) VALUES (2, 'Alpine Cycles', 'AC')");
        // The blank business code sorts ahead of "AC" and "HM", which is why the dialog opens on
        // this company.
        connection->exec("INSERT INTO CBCNTRL (COYCODE, BUSNAME, BUSCODE) VALUES (3, 'No Code Ltd', '')");
        // Company 1 alone gets a bank account, so "HM" shows an empty result label while "AC"
        // shows the no-accounts text.
        connection->exec("INSERT INTO CBBNKACT (COYCODE, BUSCODE, ACCTNO) VALUES ('1', 'HM', '12-3456')");
    }
    QString images() const { return folder + "/images"; }
    // The folder of the path must exist already, as QImage does not create it. A failed ASSERT
    // leaves this helper but not the test that called it.
    void saveImage(const QString& path)
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        // The format is named outright, so a file called "logo.bmp.old" still holds a real bitmap
        // whatever its ending.
        ASSERT_TRUE(image.save(path, "BMP"));
    }
    // The picker confirms `path`; the latest call decides what the next picker answers.
    void pickFile(const QString& path)
    {
        // An empty picked_ means that no handler is registered yet. The handler reads picked_ when
        // the picker opens, so later calls need only change the path.
        if (picked_.isEmpty())
            dialogs.onForm<ui::TGetImageFile>([this](ui::TGetImageFile& picker) {
                picker.PathEdit->setText(picked_);
                picker.ConfirmBtnClick();
                return picker.result();
            });
        picked_ = path;
    }
    QString picked_;
    QString logoEntry(const QString& coy)
    {
        return ini::IniFile(images() + "/Imageloc.ini").readString(coy, "Logo");
    }
};

// Stepping and typing both go through the look-up: Next moves in business-code order, and setting
// the code box refreshes the name and the bank account result without a button.
TEST_F(CompanyChoiceTest, ActiveCompanyIsFoundByBusinessCode)
{
    company::TActiveCoyForm dialog;
    dialog.runShow();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set active company."));
    EXPECT_EQ(dialog.ChangeBtn->text(), QStringLiteral("Set"));
    // The first company in business-code order is "" (No Code Ltd): no look-up takes place.
    EXPECT_EQ(dialog.CodeEdit->text(), QString());
    dialog.NextBtnClick();
    EXPECT_EQ(dialog.CodeEdit->text(), QStringLiteral("AC"));
    EXPECT_EQ(dialog.NameEdit->text(), QStringLiteral("Alpine Cycles"));
    EXPECT_EQ(dialog.ResultLabel->text(), company::NoBankAccountsText);

    dialog.CodeEdit->setText("HM");
    EXPECT_EQ(dialog.NameEdit->text(), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(dialog.ResultLabel->text(), QString());
    EXPECT_TRUE(dialog.bAcctExists);

    // An unknown code empties the name; Set still returns the last company found.
    dialog.CodeEdit->setText("ZZ");
    EXPECT_EQ(dialog.NameEdit->text(), QString());
    EXPECT_EQ(dialog.ResultLabel->text(), company::CompanyNotFoundText);
    dialog.ChangeBtnClick();
    // Company 1 is Harbour Marine, found by "HM" just before "ZZ" failed.
    EXPECT_EQ(dialog.iCoyCode, 1);
    EXPECT_TRUE(dialog.bLinkChanged);
    EXPECT_TRUE(dialog.bLinkActive);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

TEST_F(CompanyChoiceTest, CompanyChosenFromTheListWithoutBankAccounts)
{
    dialogs.onForm<company::TCoyListForm>([](company::TCoyListForm& list) {
        list.runShow();
        // Alpine Cycles is row 0 here, although No Code Ltd comes first when the dialog steps by
        // business code: the two orders differ.
        EXPECT_EQ(list.DBGrid1->value(0, "BUSNAME").toString(), QStringLiteral("Alpine Cycles"));
        list.DBGrid1->setCurrentRow(0);
        list.SelectBtnClick();
        return list.result();
    });
    company::TActiveCoyForm dialog;
    // Must be set before runShow, which picks the "Changing" caption and the "Change" button from
    // it; the test above leaves it alone and gets "Set".
    dialog.bLinkActive = true;
    dialog.runShow();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Changing active company."));
    EXPECT_EQ(dialog.ChangeBtn->text(), QStringLiteral("Change"));
    dialog.ViewBtnClick();
    EXPECT_EQ(dialog.CodeEdit->text(), QStringLiteral("AC"));
    EXPECT_EQ(dialog.ResultLabel->text(), company::NoBankAccountsText);
    dialog.ChangeBtnClick();
    // The missing bank accounts are reported but do not stop company 2 from being chosen.
    EXPECT_EQ(dialog.iCoyCode, 2);
    EXPECT_EQ(dialog.sNameString, QStringLiteral("Alpine Cycles"));
}

TEST_F(CompanyChoiceTest, LogoIsChosenShownAndRemoved)
{
    ASSERT_FALSE(QDir(images()).exists());
    {
        // The block destroys this form before the cases below open their own.
        company::TCoyLogoForm form;
        form.sCoyCode = "1";
        form.runShow();
        EXPECT_TRUE(QDir(images()).exists());
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Load company logo into the Company Control record.."));

        // A "logo.bmp" from another folder while the images folder has none writes nothing.
        saveImage(folders.path("logo.bmp"));
        pickFile(folders.path("logo.bmp"));
        form.LoadBtnClick();
        EXPECT_EQ(logoEntry("1"), QString());
        EXPECT_FALSE(dialogs.texts().isEmpty());
    }
    struct Case {
        QString name;
        bool accepted;
    };
    // The name check is neither exact nor blind to case: "Logo.BMP" passes while "LOGO.BMP" is
    // refused. A longer name is refused whether the extra text stands before or after "logo.bmp".
    const QList<Case> names = {{"LOGO.BMP", false}, {"logo.bmp.old", false}, {"mylogo.bmp", false},
                               {"Logo.BMP", true}, {"logo.bmp", true}};
    for (const Case& c : names) {
        dialogs.clear();
        // Saved straight into the images folder, so that the name is what decides the case and not
        // the folder it was picked from.
        saveImage(images() + "/" + c.name);
        company::TCoyLogoForm form;
        form.sCoyCode = "1";
        form.runShow();
        pickFile(images() + "/" + c.name);
        form.LoadBtnClick();
        EXPECT_EQ(dialogs.saw(company::LogoNameText), !c.accepted) << c.name.toStdString();
        if (c.accepted) {
            // The entry keeps the full path with the spelling that was picked.
            EXPECT_EQ(logoEntry("1"), images() + "/" + c.name);
        }
        QFile::remove(images() + "/" + c.name);
    }
    // The last accepted case left company 1's entry on this path but deleted the file; putting the
    // bitmap back makes the entry loadable again.
    saveImage(images() + "/logo.bmp");
    {
        company::TCoyLogoForm other;
        other.sCoyCode = "2";
        other.runShow();
        // Company 2 has no entry of its own, so a logo.bmp in the shared folder is not shown for
        // it.
        EXPECT_TRUE(other.Image1->pixmap().isNull());
    }
    company::TCoyLogoForm form;
    form.sCoyCode = "1";
    form.runShow();
    EXPECT_FALSE(form.Image1->pixmap().isNull());
    // Clearing drops the ini entry and hides the picture, but the bitmap stays on disk.
    form.ClearBtnClick();
    EXPECT_TRUE(form.Image1->isHidden());
    EXPECT_EQ(logoEntry("1"), QString());
    EXPECT_TRUE(QFile::exists(images() + "/logo.bmp"));
}

TEST_F(CompanyChoiceTest, SettingsHubTakesItsOwnCaptionAndOpensEachArea)
{
    TCBSetupForm hub;
    // Any caption set beforehand is replaced when the hub is shown.
    hub.setWindowTitle("Anything");
    hub.iCoyCode = 1;
    hub.runShow();
    EXPECT_EQ(hub.windowTitle(), QStringLiteral("Quillfens Gearwell - System settings."));
    EXPECT_EQ(hub.buttonCaptions(),
              (QStringList{"Company Control", "Divisions / Accounts", "Bank settings", "Format invoices and statements",
                           "Job settings", "Booking reasons", "Standard services", "Back"}));
    for (const QString caption :
         {"Divisions / Accounts", "Bank settings", "Booking reasons", "Standard services", "Format invoices and statements"})
        EXPECT_TRUE(hub.button(caption)->isEnabled()) << caption.toStdString();

    // Bank maintenance opens for the hub's company, with the company active.
    int bankCompany = 0;
    // The handler notes the company and returns without showing the form. Starting bankCompany at
    // 0 means that a 1 below proves the handler ran.
    dialogs.onForm<cashbook::TBankMainForm>([&](cashbook::TBankMainForm& f) {
        EXPECT_EQ(f.windowTitle(), "Setting up bank(s) and bank account(s).");
        EXPECT_TRUE(f.bLinkActive);
        bankCompany = f.iCoyCode;
        return 0;
    });
    hub.button("Bank settings")->click();
    EXPECT_EQ(bankCompany, 1);

    // The job-costing buttons open their forms for the hub's company.
    int reasonsCompany = 0;
    int servicesCompany = 0;
    dialogs.onForm<jobs::TPOSServiceForm>([&](jobs::TPOSServiceForm& f) { reasonsCompany = f.iCoyCode; return 0; });
    dialogs.onForm<jobs::TSetServiceForm>([&](jobs::TSetServiceForm& f) { servicesCompany = f.iCoyCode; return 0; });
    hub.button("Booking reasons")->click();
    hub.button("Standard services")->click();
    EXPECT_EQ(reasonsCompany, 1);
    EXPECT_EQ(servicesCompany, 1);
    hub.BackBtnClick();
    // Leaving the hub stores its placement, window state included.
    EXPECT_TRUE(ini::IniFile(sys::cashIniPath()).valueExists("CBSetupForm", "State"));
}

} // namespace
