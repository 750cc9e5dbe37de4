// The delivery address prompt: remembered per invoice and company in TempAddr.ini.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "layouts/TempAddressForm.h"
#include "tests/layouts/LayoutsFixture.h"

namespace layouts_tests {
namespace {

class TempAddress : public LayoutsTest {
protected:
    // Reads the boxes in the order the file stores them, Street, Suburb, City, PostZone, so one
    // list comparison covers the whole address.
    QStringList boxes(layouts::TTempAddressForm& form)
    {
        return {form.Edit1->text(), form.Edit2->text(), form.Edit3->text(), form.Edit4->text()};
    }
};

TEST_F(TempAddress, RememberedPerInvoiceAndCompany)
{
    {
        // Each form lives in its own block, so a later form can get the address only from
        // TempAddr.ini, not from boxes still filled.
        layouts::TTempAddressForm form;
        form.sInvNo = "512";
        form.iCoyCode = 1;
        form.runShow();
        EXPECT_EQ(boxes(form), QStringList(4, QString()));
        // Edit1, the street, stays empty here; a suburb alone must not be enough to accept.
        EXPECT_FALSE(form.bAccepted);
        // No street: refused, nothing written; then accepted at the second try.
        form.Edit2->setText("Carey's Bay");
        form.BitBtn1Click();
        EXPECT_EQ(dialogs.texts(), QStringList({layouts::NeedStreetText}));
        EXPECT_EQ(dialogs.beeps(), 1);
        EXPECT_FALSE(form.bAccepted);
        EXPECT_FALSE(QFile::exists(dataFile("TempAddr.ini")));
        form.Edit1->setText("Slipway 3");
        form.BitBtn1Click();
        EXPECT_TRUE(form.bAccepted);
    }
    // The section name is the invoice number, a hyphen and the company: invoice 512 of company 1
    // gives "512-1". All four keys are written, even those whose box was empty, such as City.
    const ini::IniFile file(dataFile("TempAddr.ini"));
    EXPECT_EQ(file.keys("512-1"), QStringList({"Street", "Suburb", "City", "PostZone"}));
    EXPECT_EQ(file.readString("512-1", "Street"), "Slipway 3");
    EXPECT_EQ(file.readString("512-1", "City"), "");

    // The same invoice offers the stored address; Cancel leaves it; the same number in another
    // company keeps its own.
    {
        layouts::TTempAddressForm form;
        form.sInvNo = "512";
        form.iCoyCode = 1;
        form.runShow();
        EXPECT_EQ(boxes(form), QStringList({"Slipway 3", "Carey's Bay", "", ""}));
        form.Edit1->setText("Changed");
        form.BitBtn2Click();
        EXPECT_FALSE(form.bAccepted);
    }
    {
        layouts::TTempAddressForm form;
        form.sInvNo = "512";
        form.iCoyCode = 2;
        form.runShow();
        EXPECT_EQ(boxes(form), QStringList(4, QString()));
        form.Edit1->setText("Other company's street");
        form.Edit4->setText("9010");
        form.BitBtn1Click();
    }
    // The file is opened anew to see what the last form wrote. "Slipway 3" proves both that Cancel
    // stored nothing and that saving "512-2" left section "512-1" alone.
    const ini::IniFile after(dataFile("TempAddr.ini"));
    EXPECT_EQ(after.readString("512-1", "Street"), "Slipway 3");
    EXPECT_EQ(after.readString("512-2", "Street"), "Other company's street");
    EXPECT_EQ(after.readString("512-2", "PostZone"), "9010");
}

} // namespace
} // namespace layouts_tests
