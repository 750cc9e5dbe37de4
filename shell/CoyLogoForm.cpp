// The company logo form.
#include "shell/CoyLogoForm.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "customers/GetImageFile.h"
#include "platform/db/Error.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"
#include "shell/CompanyLogo.h"

namespace shell {

namespace {

// Lets the user attach a logo to the company in sCoyCode, preview it or remove it. The picture
// stays in the images folder, while Imageloc.ini records under the company's code that it has one.
// FormActivate sets imagesPath_, on which iniPath and the button handlers depend, and so has to
// run before them. Load checks the name, then the picture, and writes the record last.
const QString LogoKey = QStringLiteral("Logo");

QString logoNotFoundText(const QString& path)
{
    return QStringLiteral("Could not find logo  ") + path + QStringLiteral(". ") + QStringLiteral("You need to reload!");
}

} // namespace

// The comparison is exact, so just these four spellings pass; "LOGO.BMP" and "logo.Bmp" are
// refused.
bool isLogoFileName(const QString& name)
{
    static const QStringList names = {QStringLiteral("logo.bmp"), QStringLiteral("Logo.bmp"), QStringLiteral("logo.BMP"),
                                      QStringLiteral("Logo.BMP")};
    return names.contains(name);
}

TCoyLogoForm::TCoyLogoForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("CoyLogoForm"))
{
    setWindowTitle(QStringLiteral("Load company logo into the Company Control record.."));
    // These flags leave a title without a close button, so the user leaves through Exit.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* outer = new QVBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(320, 200);
    outer->addWidget(Image1, 1);
    auto* buttons = new QHBoxLayout;
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    LoadBtn = new QPushButton(QStringLiteral("Load"), this);
    ClearBtn = new QPushButton(QStringLiteral("Clear"), this);
    buttons->addStretch();
    for (QPushButton* b : {ExitBtn, LoadBtn, ClearBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(LoadBtn, &QPushButton::clicked, this, [this] { LoadBtnClick(); });
    connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });
}

QString TCoyLogoForm::iniPath() const
{
    return QDir(imagesPath_).filePath(QStringLiteral("Imageloc.ini"));
}

// Returns false for a picture that cannot be read and leaves the label as it was.
bool TCoyLogoForm::showPicture(const QString& path)
{
    const QImage image = customers::readPicture(path);
    if (image.isNull())
        return false;
    // Bounding by the image's own size shrinks large pictures and never enlarges small ones: 1000
    // x 200 is bounded to 480 x 200 and drawn as 480 x 96, while 100 x 50 stays as it is.
    Image1->setPixmap(QPixmap::fromImage(image).scaled(QSize(480, 320).boundedTo(image.size()), Qt::KeepAspectRatio,
                                                       Qt::SmoothTransformation));
    // Clear hides the label, so a picture loaded afterwards has to show it again.
    Image1->show();
    return true;
}

void TCoyLogoForm::FormActivate()
{
    // Returning from the picker does not repeat the opening steps.
    if (opened_)
        return;
    opened_ = true;
    imagesPath_ = QDir(sys::dataFolder()).filePath(QStringLiteral("images"));
    // mkpath also succeeds when the folder already exists.
    QDir().mkpath(imagesPath_);
    location_ = ini::IniFile(iniPath()).readString(sCoyCode, LogoKey);
    if (location_.isEmpty())
        return;
    // The recorded location just decides whether a logo is expected. The file itself is looked up
    // again in the current images folder, with logo.bmp as the name to report when none is found.
    QString logo = logoFile(imagesPath_);
    if (logo.isEmpty())
        logo = QDir(imagesPath_).filePath(QStringLiteral("logo.bmp"));
    if (!showPicture(logo)) {
        ui::refuse(logoNotFoundText(logo), ui::MessageKind::Error);
    }
}

void TCoyLogoForm::LoadBtnClick()
{
    customers::TGetImageFile picker(this);
    picker.setWindowTitle(QStringLiteral("Load company logo."));
    ui::showModal(picker);
    if (!picker.bFileSel)
        return;
    const QString name = QFileInfo(picker.sFileLoc).fileName();
    if (!isLogoFileName(name)) {
        ui::refuse(LogoNameText, ui::MessageKind::Error);
        return;
    }
    // The picked file's folder is dropped and its name is looked up in the images folder:
    // "art/Logo.bmp" becomes "Logo.bmp" there, and that is the path recorded.
    const QString path = QDir(imagesPath_).filePath(name);
    // The picture is tried before the settings are written, so a file that cannot be read is not
    // recorded.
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

// Removes the company's entry but not the picture file. When saving fails the early return keeps
// the preview, which still matches the stored entry.
void TCoyLogoForm::ClearBtnClick()
{
    try {
        ini::IniFile locations(iniPath());
        locations.deleteKey(sCoyCode, LogoKey);
        locations.save();
    } catch (const std::exception& e) {
        ui::showError(QString::fromStdString(e.what()));
        return;
    }
    location_.clear();
    Image1->clear();
    Image1->hide();
}

void TCoyLogoForm::ExitBtnClick()
{
    done(QDialog::Accepted);
}

} // namespace shell
