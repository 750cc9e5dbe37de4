// The company logo form.
#include "company/CoyLogoForm.h"

#include <QDir>
#include <QFileInfo>

#include "company/CompanyLogo.h"
#include "platform/db/Error.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GetImageFile.h"

namespace company {

namespace {

// Keeps one ini entry per company, the path of its logo in the images folder, and shows that
// picture. FormActivate fills imagesPath_ and location_, which the button handlers rely on, so
// sCoyCode has to be set before the form is activated. Loading shows the picture first and writes
// the entry only if that worked; clearing removes the entry first and the picture after it.
const QString LogoKey = QStringLiteral("Logo");

QString logoNotFoundText(const QString& path)
{
    return QStringLiteral("Could not find logo  ") + path + QStringLiteral(". ") + QStringLiteral("You need to reload!");
}

} // namespace

bool isLogoFileName(const QString& name)
{
    // The match is exact and these are not all the casings: "LOGO.bmp" is refused.
    static const QStringList names = {QStringLiteral("logo.bmp"), QStringLiteral("Logo.bmp"), QStringLiteral("logo.BMP"),
                                      QStringLiteral("Logo.BMP")};
    return names.contains(name);
}

TCoyLogoForm::TCoyLogoForm(QWidget* parent)
    : ui::PictureForm(parent, QStringLiteral("CoyLogoForm"), QSize(320, 200), QSize(480, 320))
{
    setWindowTitle(QStringLiteral("Load company logo into the Company Control record.."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QString TCoyLogoForm::iniPath() const
{
    return QDir(imagesPath_).filePath(QStringLiteral("Imageloc.ini"));
}

bool TCoyLogoForm::showPicture(const QString& path)
{
    // A logo that cannot be read leaves the one shown in place.
    const QImage image = ui::readPicture(path);
    return !image.isNull() && PictureForm::showPicture(image);
}

void TCoyLogoForm::FormActivate()
{
    // Returning from the picker does not repeat the opening steps.
    if (opened_)
        return;
    // Set ahead of the work, so that an activation arriving while a message is up returns at once.
    opened_ = true;
    imagesPath_ = QDir(sys::dataFolder()).filePath(QStringLiteral("images"));
    QDir().mkpath(imagesPath_);
    location_ = ini::IniFile(iniPath()).readString(sCoyCode, LogoKey);
    if (location_.isEmpty())
        return;
    // The stored path only decides whether a logo is shown at all; the file is looked up from the
    // current images folder.
    QString logo = logoFile(imagesPath_);
    // Without a file found, the plain name gives the message below a full path to show.
    if (logo.isEmpty())
        logo = QDir(imagesPath_).filePath(QStringLiteral("logo.bmp"));
    if (!showPicture(logo)) {
        ui::refuse(logoNotFoundText(logo));
    }
}

void TCoyLogoForm::LoadBtnClick()
{
    ui::TGetImageFile picker(this);
    picker.setWindowTitle(QStringLiteral("Load company logo."));
    ui::showModal(picker);
    if (!picker.bFileSel)
        return;
    const QString name = QFileInfo(picker.sFileLoc).fileName();
    if (!isLogoFileName(name)) {
        ui::refuse(LogoNameText);
        return;
    }
    const QString path = QDir(imagesPath_).filePath(name);
    // Shown before it is recorded: a picture that cannot be read returns here with the ini entry
    // and location_ unchanged.
    if (!showPicture(path)) {
        ui::showError(logoNotFoundText(path));
        return;
    }
    try {
        ini::IniFile locations(iniPath());
        locations.writeString(sCoyCode, LogoKey, path);
        locations.save();
        location_ = path;
    } catch (const std::exception& e) {
        ui::showError(QString::fromStdString(e.what()));
    }
}

void TCoyLogoForm::ClearBtnClick()
{
    try {
        ini::IniFile locations(iniPath());
        locations.deleteKey(sCoyCode, LogoKey);
        locations.save();
    } catch (const std::exception& e) {
        ui::showError(QString::fromStdString(e.what()));
        // The entry is still on file, so the picture and location_ stay with it.
        return;
    }
    location_.clear();
    clearPicture();
}

void TCoyLogoForm::ExitBtnClick()
{
    done(QDialog::Accepted);
}

} // namespace company
