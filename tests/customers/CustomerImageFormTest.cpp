// The customer photo and the image-file picker: pictures copied into the images folder
// without overwriting another customer's, the older Imageloc.ini entry, Clear, Cancel, and
// the picker's confirmation.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include "CustomerFixture.h"
#include "customers/CustomerImageForm.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/GetImageFile.h"

namespace {

using namespace customers;
using customers_test::CustomerFixture;

class CustomerImageFormTest : public CustomerFixture {
protected:
    void SetUp() override
    {
        CustomerFixture::SetUp();
        addCustomer("SMITH", "Jo", "Smith");
        addCustomer("JONES", "Al", "Jones");
        smith = scalar("SELECT CLIENTCOY FROM CLIENTS WHERE CLICODE = 'SMITH'").toString();
        jones = scalar("SELECT CLIENTCOY FROM CLIENTS WHERE CLICODE = 'JONES'").toString();
        images = folder + "/images";
        dialogs.onForm<ui::TGetImageFile>([this](ui::TGetImageFile& picker) {
            if (picked_.isEmpty()) {
                picker.CancelBtnClick();
            } else {
                picker.PathEdit->setText(picked_);
                picker.ConfirmBtnClick();
            }
            return picker.result();
        });
        dialogs.onForm<TCustomerImageForm>([this](TCustomerImageForm& form) {
            form.runShow();
            if (load_)
                form.LoadBtnClick();
            if (clear_)
                form.ClearBtnClick();
            else
                form.ExitBtnClick();
            return form.result();
        });
    }
    QString photo(const QString& clientCoy)
    {
        return scalar("SELECT PHOTOLOC FROM CLIENTS WHERE CLIENTCOY = ?", {clientCoy}).toString();
    }
    QString picture(const QString& path, Qt::GlobalColor colour)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }
    // Opens the photo form for `clientCoy`, choosing `chosen` (empty: Cancel) with Load when
    // `load` is set, then leaves with Exit or Clear, as the hub's "Photo" button does.
    bool visit(const QString& clientCoy, const QString& chosen, bool load, bool clear = false)
    {
        picked_ = chosen;
        load_ = load;
        clear_ = clear;
        return editCustomerPhoto(nullptr, clientCoy);
    }

    QString smith, jones, images, picked_;
    bool load_ = false;
    bool clear_ = false;
};

TEST_F(CustomerImageFormTest, PictureFromElsewhereIsCopiedWithoutOverwritingAnothers)
{
    const QString first = picture(folders.path("photos/Smith.JPG"), Qt::red);
    EXPECT_TRUE(visit(smith, first, true));
    EXPECT_EQ(photo(smith), images + "/Smith.JPG");
    EXPECT_TRUE(QFile::exists(images + "/Smith.JPG"));

    // Another customer's different picture of the same name gets a name of its own.
    const QString second = picture(folders.path("other/Smith.JPG"), Qt::green);
    EXPECT_TRUE(visit(jones, second, true));
    EXPECT_EQ(photo(jones), images + "/Smith_2.JPG");
    EXPECT_EQ(ui::readPicture(images + "/Smith.JPG").pixelColor(5, 5).red() > 200, true);

    // The same picture chosen again is used where it already lies.
    EXPECT_TRUE(visit(jones, second, true));
    EXPECT_EQ(photo(jones), images + "/Smith_2.JPG");
    EXPECT_FALSE(QFile::exists(images + "/Smith_3.JPG"));

    // A file already in the images folder is stored as chosen.
    const QString inside = picture(images + "/boat.jpg", Qt::blue);
    EXPECT_TRUE(visit(smith, inside, true));
    EXPECT_EQ(photo(smith), inside);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(CustomerImageFormTest, CancelAndFailuresChangeNothing)
{
    const QString first = picture(folders.path("photos/a.jpg"), Qt::red);
    ASSERT_TRUE(visit(smith, first, true));
    // Cancel in the picker: nothing is stored.
    EXPECT_FALSE(visit(smith, QString(), true));
    EXPECT_EQ(photo(smith), images + "/a.jpg");

    // A copy that cannot be made is reported and nothing changes: here the images folder has
    // been replaced by a file, which also takes the stored picture away.
    ASSERT_TRUE(QDir(images).removeRecursively());
    QFile blocker(images);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString second = picture(folders.path("photos/b.jpg"), Qt::green);
    dialogs.clear();
    EXPECT_FALSE(visit(smith, second, true));
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", pictureNotFoundText(images + "/a.jpg"), "<beep>",
                                          PictureCopyFailedText}));
    EXPECT_EQ(photo(smith), images + "/a.jpg");
}

TEST_F(CustomerImageFormTest, OlderImagelocEntryIsTakenOverAndComesBackAfterClear)
{
    const QString old = picture(images + "/old.jpg", Qt::red);
    ini::IniFile locations(images + "/Imageloc.ini");
    locations.writeString(smith, "ImageLoc", old);
    locations.save();

    EXPECT_TRUE(visit(smith, QString(), false));
    EXPECT_EQ(photo(smith), old);

    EXPECT_TRUE(visit(smith, QString(), false, true));
    EXPECT_EQ(photo(smith), QString());

    EXPECT_TRUE(visit(smith, QString(), false));
    EXPECT_EQ(photo(smith), old);
    EXPECT_EQ(photo(jones), QString());
}

TEST_F(CustomerImageFormTest, PickerConfirmsOnlyAPath)
{
    struct Case {
        QString typed;
        bool selected;
        QString file;
    };
    const QList<Case> cases = {{"   ", false, ""}, {" /tmp/photos/Smith.JPG ", true, "Smith.JPG"}};
    for (const Case& c : cases) {
        dialogs.clear();
        ui::TGetImageFile picker;
        picker.PathEdit->setText(c.typed);
        picker.ConfirmBtnClick();
        EXPECT_EQ(picker.bFileSel, c.selected);
        EXPECT_EQ(dialogs.saw(ui::NoFileSelectedText), !c.selected);
        EXPECT_EQ(picker.sFile, c.file);
        if (c.selected) {
            EXPECT_EQ(picker.sFileLoc, c.typed.trimmed());
            EXPECT_EQ(picker.sFileName, picker.sFileLoc);
        }
    }
    // Browse keeps the chosen path as it is.
    ui::TGetImageFile picker;
    dialogs.answerFile("/data/Photos/Smith.JPG");
    picker.BrowseBtnClick();
    EXPECT_EQ(picker.PathEdit->text(), QStringLiteral("/data/Photos/Smith.JPG"));
    EXPECT_EQ(picker.sFile, QStringLiteral("Smith.JPG"));
}

} // namespace
