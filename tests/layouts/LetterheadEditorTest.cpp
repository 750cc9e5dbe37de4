// The letterhead format editor: what it shows from InvoiceFormat.ini and writes back, and its
// live preview.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "layouts/InvoiceFormatForm.h"
#include "shell/CBSetupForm.h"
#include "tests/layouts/LayoutsFixture.h"

namespace layouts_tests {
namespace {

// Each test stores settings in InvoiceFormat.ini, runs the form, compares its controls and preview
// labels, and reads the file again after Accept. The company code must be set before runShow,
// which fills the form. Position buttons carry the ids 0 for Center, 1 for Left and 2 for Right,
// while the file holds the words.
class LetterheadEditor : public LayoutsTest {
protected:
    QString key(const char* section, const char* name)
    {
        // The file is opened again at each call, so the value comes from what Accept saved and not
        // from the form's state.
        return ini::IniFile(dataFile("InvoiceFormat.ini")).readString(section, name);
    }
};

// With nothing stored the editor shows the design the documents print by (not a size of 0
// and no choice), and "Accept" writes what it shows.
TEST_F(LetterheadEditor, FirstUseShowsAndWritesTheDesign)
{
    // The file has no entries yet, so the values below come from the form's own defaults and the
    // company's control row.
    layouts::TInvoiceFormatForm form;
    form.iCoyCode = 1;
    form.runShow();
    EXPECT_EQ(form.NameLabel->text(), "Harbour Marine Services");
    EXPECT_EQ(form.PhoneLabel->text(), "Phone : 03 472 1000 Fax :03 472 1001");
    EXPECT_EQ(form.SignatureLabel->text(), "accounts@harbour.test");
    EXPECT_EQ(form.NameChoices.position->checkedId(), 0) << "Center";
    EXPECT_EQ(form.NameChoices.size->currentText(), "14");
    EXPECT_TRUE(form.NameChoices.bold->isChecked());
    EXPECT_FALSE(form.NameChoices.italic->isChecked());
    // The preview label is checked beside the choice controls, since a control can be right while
    // its label keeps another font.
    EXPECT_EQ(form.NameLabel->font().pointSize(), 14);
    EXPECT_TRUE(form.NameLabel->font().bold());
    EXPECT_EQ(form.DescChoices.size->currentText(), "10");
    EXPECT_EQ(form.AddrChoices.position->checkedId(), 2) << "Right";
    EXPECT_FALSE(form.AddrChoices.bold->isChecked());
    EXPECT_TRUE(form.LogoGroup->isHidden()) << "no images/logo.bmp: no logo choice";
    form.AcceptBtnClick();
    EXPECT_EQ(key("COYNAME", "POS"), "Center");
    EXPECT_EQ(key("COYNAME", "size"), "14");
    EXPECT_EQ(key("COYNAME", "style"), "B");
    EXPECT_EQ(key("DESC", "size"), "10");
    EXPECT_EQ(key("ADDR", "POS"), "Right");
    EXPECT_EQ(key("LOGO", "LogoLoc"), "");
    // A logo offset is written even though the logo group is hidden and no location is stored.
    EXPECT_EQ(key("LOGO", "LogoPos"), "510");
}

// A stored size of 0 is the design size, as printing reads it; a size that is no item of the
// list stays what it is.
TEST_F(LetterheadEditor, AStoredSizeOfNoughtShowsTheDesignSize)
{
    // The position is stored while the size is 0, which shows that falling back on the size leaves
    // the other settings of the section alone.
    writeIni(dataFile("InvoiceFormat.ini"), "COYNAME", "POS", "Right");
    writeIni(dataFile("InvoiceFormat.ini"), "COYNAME", "size", "0");
    writeIni(dataFile("InvoiceFormat.ini"), "DESC", "size", "0");
    writeIni(dataFile("InvoiceFormat.ini"), "DESC", "style", "I");
    layouts::TInvoiceFormatForm form;
    form.iCoyCode = 1;
    form.runShow();
    EXPECT_EQ(form.NameChoices.position->checkedId(), 2);
    EXPECT_EQ(form.NameChoices.size->currentText(), "14");
    EXPECT_EQ(form.DescChoices.size->currentText(), "10");
    EXPECT_EQ(form.DescChoices.position->checkedId(), 0) << "no position stored: the design's";
    // A stored style is taken as a whole: "I" without "B" means italic and not bold.
    EXPECT_FALSE(form.DescChoices.bold->isChecked());
    EXPECT_TRUE(form.DescChoices.italic->isChecked());
    EXPECT_FALSE(form.DescLabel->font().bold());
    form.AcceptBtnClick();
    // Accept replaces the stored 0 with the size shown, so the file then names the design size
    // outright.
    EXPECT_EQ(key("COYNAME", "size"), "14");
    EXPECT_EQ(key("DESC", "size"), "10");
    EXPECT_EQ(key("DESC", "style"), "I");
}

// Takes one set of choices through the whole round: stored values into the controls, changes into
// the preview, Accept into the file, and the file into a second form.
TEST_F(LetterheadEditor, ChoicesAreShownAppliedAndWrittenBack)
{
    // Both the image and its entry are needed here, as the logo choices stay hidden without an
    // image.
    addLogo(true);
    writeIni(dataFile("InvoiceFormat.ini"), "COYNAME", "POS", "Left");
    writeIni(dataFile("InvoiceFormat.ini"), "COYNAME", "size", "15");
    writeIni(dataFile("InvoiceFormat.ini"), "COYNAME", "style", "BI");
    writeIni(dataFile("InvoiceFormat.ini"), "DESC", "size", "12");
    writeIni(dataFile("InvoiceFormat.ini"), "LOGO", "LogoLoc", "CENTER");
    writeIni(dataFile("InvoiceFormat.ini"), "LOGO", "LogoPos", "270");
    {
        // The inner block ends this form's life before the file is checked and a second form is
        // opened, so nothing can carry over except through the file.
        layouts::TInvoiceFormatForm form;
        form.iCoyCode = 1;
        form.runShow();
        EXPECT_FALSE(form.LogoGroup->isHidden());
        EXPECT_FALSE(form.LogoImage->pixmap().isNull());
        EXPECT_EQ(form.LogoPosition->checkedId(), 1);
        EXPECT_EQ(form.logoLeft(), 270);
        EXPECT_EQ(form.NameChoices.position->checkedId(), 1);
        // The mask drops the vertical alignment flags, so the comparison depends on the horizontal
        // part alone.
        EXPECT_EQ(int(form.NameLabel->alignment() & Qt::AlignHorizontal_Mask), int(Qt::AlignLeft));
        // The index of -1 together with the text "15" shows that the size is held as free text.
        // Code that reads the size by index would lose it.
        EXPECT_EQ(form.NameChoices.size->currentIndex(), -1) << "15 is not an item";
        EXPECT_EQ(form.NameChoices.size->currentText(), "15");
        EXPECT_TRUE(form.NameChoices.bold->isChecked());
        EXPECT_TRUE(form.NameChoices.italic->isChecked());
        EXPECT_TRUE(form.NameLabel->font().italic());
        EXPECT_EQ(form.DescLabel->font().pointSize(), 12);
        // Underline alone for the address group; the logo to the right.
        form.AddrChoices.underline->setChecked(true);
        // The choice was made on the group, and a label of that group must follow at once, before
        // Accept.
        EXPECT_TRUE(form.Addr2Label->font().underline());
        EXPECT_FALSE(form.Addr2Label->font().bold());
        // The address group governs the phone label too, so a position chosen for the address
        // moves it as well.
        form.choosePosition(form.AddrChoices, 0);
        EXPECT_EQ(int(form.PhoneLabel->alignment() & Qt::AlignHorizontal_Mask), int(Qt::AlignHCenter));
        form.chooseLogoPosition(2);
        // Position 2 puts the image at 510, where the stored centre position had it at 270. Accept
        // writes this offset along with the word.
        EXPECT_EQ(form.LogoImage->x(), 510);
        form.AcceptBtnClick();
    }
    EXPECT_EQ(key("COYNAME", "POS"), "Left");
    EXPECT_EQ(key("COYNAME", "size"), "15");
    EXPECT_EQ(key("COYNAME", "style"), "BI");
    EXPECT_EQ(key("DESC", "size"), "12");
    EXPECT_EQ(key("ADDR", "POS"), "Center");
    EXPECT_EQ(key("ADDR", "style"), "U");
    EXPECT_EQ(key("LOGO", "LogoLoc"), "RIGHT");
    EXPECT_EQ(key("LOGO", "LogoPos"), "510");
    // Reopened: the logo at the right, "Right" chosen.
    layouts::TInvoiceFormatForm again;
    again.iCoyCode = 1;
    again.runShow();
    EXPECT_EQ(again.LogoPosition->checkedId(), 2);
    EXPECT_EQ(again.logoLeft(), 510);
}

// Checks the way in from the settings hub: the form must receive the hub's company code, without
// which it would edit for the wrong company.
TEST_F(LetterheadEditor, SettingsHubOpensItForItsCompany)
{
    // Starts at a value that is no company here, so the 1 expected below also proves that the
    // handler ran.
    int company = 0;
    QString caption;
    // The handler has to be registered before the click that opens the form. It copies what it
    // needs, because the form is not available to the test afterwards.
    dialogs.onForm<layouts::TInvoiceFormatForm>([&](layouts::TInvoiceFormatForm& f) {
        company = f.iCoyCode;
        caption = f.windowTitle();
        return 0;
    });
    shell::TCBSetupForm hub;
    hub.iCoyCode = 1;
    hub.runShow();
    // A click on a disabled button does nothing, so this stops the test with a clear cause instead
    // of two puzzling mismatches.
    ASSERT_TRUE(hub.button("Format invoices and statements")->isEnabled());
    hub.button("Format invoices and statements")->click();
    EXPECT_EQ(company, 1);
    EXPECT_EQ(caption, "Modify invoice and statement headers.");
}

} // namespace
} // namespace layouts_tests
