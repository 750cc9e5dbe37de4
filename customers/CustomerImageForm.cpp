// The customer photo.
#include "customers/CustomerImageForm.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "customers/CustomerRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GetImageFile.h"

namespace customers {

namespace {

// Lets the user view, replace or clear a customer's picture and stores its path. editCustomerPhoto
// must set the images folder and customer key before showing the form, because FormActivate reads
// both. Loading copies the chosen file into that folder unless it is already there, using digests
// to tell an identical picture from a different one of the same name. The handlers leave their
// result in sImageLoc and bImageAlloc, and the database is written only after the form has closed.
QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// Paths written on another system may separate folders with backslashes.
QString localPath(const QString& path)
{
    // The path is tried as it stands first, because a backslash is a legal file name character on
    // some systems. Otherwise images\a.jpg becomes images/a.jpg.
    if (QFileInfo::exists(path))
        return path;
    QString local = path;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return local;
}

} // namespace

QString pictureNotFoundText(const QString& path)
{
    return QStringLiteral("Could not find the picture  ") + path + QStringLiteral(".") + QStringLiteral(" ")
        + QStringLiteral("You need to reload!");
}

QString pictureTarget(const QString& imagesFolder, const QString& source)
{
    const QDir images(imagesFolder);
    const QFileInfo chosen(source);
    QString target = images.filePath(chosen.fileName());
    if (!QFileInfo::exists(target) || fileDigest(target) == fileDigest(source))
        return target;
    const QString base = chosen.completeBaseName();
    // The dot belongs to the suffix, so a name without one gets no trailing dot: cat.jpg leads to
    // cat_2.jpg, my.cat.jpg to my.cat_2.jpg and plain cat to cat_2.
    const QString suffix = chosen.suffix().isEmpty() ? QString() : QLatin1Char('.') + chosen.suffix();
    for (int n = 2;; ++n) {
        target = images.filePath(base + QLatin1Char('_') + QString::number(n) + suffix);
        // A numbered file with the same content is reused, so picking the same picture again adds
        // no further copy.
        if (!QFileInfo::exists(target) || fileDigest(target) == fileDigest(source))
            return target;
    }
}

TCustomerImageForm::TCustomerImageForm(QWidget* parent)
    : ui::PictureForm(parent, QStringLiteral("CustomerImageForm"), QSize(320, 240), QSize(640, 480))
{
    setHelpContext(10);
    setWindowTitle(QStringLiteral("Customer photo"));
}

TCustomerImageForm::~TCustomerImageForm() = default;

bool TCustomerImageForm::showPicture(const QString& path)
{
    return PictureForm::showPicture(ui::readPicture(localPath(path)));
}

void TCustomerImageForm::FormActivate()
{
    // Returning from the picker does not repeat the opening steps.
    if (opened_)
        return;
    opened_ = true;
    sImageLoc.clear();
    try {
        connection();
        sImageLoc = connection().scalar(QStringLiteral("SELECT PHOTOLOC FROM CLIENTS WHERE CLIENTCOY = ?"),
                                        {sCliCodeCoy}).toString().trimmed();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    QDir().mkpath(sDataPath);
    if (sImageLoc.isEmpty()) {
        const ini::IniFile locations(QDir(sDataPath).filePath(QStringLiteral("Imageloc.ini")));
        const QString older = locations.readString(sCliCodeCoy, QStringLiteral("ImageLoc"));
        if (!older.isEmpty()) {
            // The path came from Imageloc.ini, not PHOTOLOC, so it is flagged for storing and
            // reaches the database even if the user just exits.
            sImageLoc = older;
            bImageAlloc = true;
        }
    }
    if (!sImageLoc.isEmpty() && !showPicture(sImageLoc)) {
        ui::refuse(pictureNotFoundText(sImageLoc));
    }
}

void TCustomerImageForm::FormClose()
{
    closeConnection();
}

void TCustomerImageForm::LoadBtnClick()
{
    ui::TGetImageFile picker(this);
    ui::showModal(picker);
    if (!picker.bFileSel)
        return;
    const QString chosen = picker.sFileLoc;
    QString path = QDir(sDataPath).filePath(QFileInfo(chosen).fileName());
    // A picture picked from the images folder itself is used in place; copying is for files from
    // elsewhere.
    if (QFileInfo(chosen).absoluteFilePath().compare(QFileInfo(path).absoluteFilePath(), Qt::CaseInsensitive) != 0) {
        path = pictureTarget(sDataPath, chosen);
        // QFile::copy does not overwrite. When the target exists, pictureTarget has matched its
        // content to the chosen file, so no copy is needed.
        if (!QFileInfo::exists(path) && !QFile::copy(chosen, path)) {
            ui::showFailure(PictureCopyFailedText);
            return;
        }
    } else {
        path = chosen;
    }
    // Shown before it is accepted, so a picture that cannot be displayed leaves the earlier path
    // and flag as they were.
    if (!showPicture(path)) {
        ui::refuse(pictureNotFoundText(path));
        return;
    }
    sImageLoc = path;
    bImageAlloc = true;
}

void TCustomerImageForm::ClearBtnClick()
{
    // The flag with an empty path is what makes editCustomerPhoto blank PHOTOLOC.
    bImageAlloc = true;
    sImageLoc.clear();
    clearPicture();
    done(QDialog::Accepted);
}

void TCustomerImageForm::ExitBtnClick()
{
    // Rejected does not discard a loaded picture: editCustomerPhoto goes by bImageAlloc, not by
    // the dialog's result.
    done(QDialog::Rejected);
}

bool editCustomerPhoto(QWidget* opener, const QString& clientCoy)
{
    TCustomerImageForm form(opener);
    QString imagesFolder;
    try {
        db::Connection& connection = form.connection();
        imagesFolder = QDir(connection.path()).filePath(QStringLiteral("images"));
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return false;
    }
    form.sDataPath = imagesFolder;
    form.sCliCodeCoy = clientCoy;
    ui::showModal(form);
    if (!form.bImageAlloc)
        return false;
    try {
        // The connection is asked for again because FormClose closed the earlier one.
        setPhotoLocation(form.connection(), clientCoy, form.sImageLoc);
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return false;
    }
    return true;
}

} // namespace customers
