// The picture of a stock item.
#include "stock/ItemImageForm.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GetImageFile.h"
#include "stock/StockItemRecords.h"
#include "stock/StockItems.h"

namespace stock {

namespace {

// Shows one item's picture in a modal form and writes the outcome back to the item.
// editItemPicture() fills the form's public fields, runs it and then reads sDataPath and
// bNewImage; the form itself does not touch the database. Load and Clear change only those two
// fields and the display, so nothing is stored until the form has closed. showFile() reads a file
// into picture_, and fitPicture() draws it at the frame's size. Extensions are compared
// case-sensitively, hence both spellings.
const QStringList kPictureExtensions = {"JPG", "jpg", "BMP", "bmp", "JPEG", "jpeg", "png", "PNG"};

} // namespace

QString pictureNotFoundText(const QString& path)
{
    return QStringLiteral("Could not find picture  ") + path + QStringLiteral(". You need to reload!");
}

QString pathTooLongText()
{
    return QStringLiteral("The picture's path is longer than %1 characters and cannot be kept with the item. "
                          "Move the picture to a folder with a shorter path.")
        .arg(kImagePathWidth);
}

TItemImageForm::TItemImageForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("ItemImageForm"))
{
    setWindowTitle(QStringLiteral("Picture of stock item:  "));
    Image1 = new QLabel;
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Image1->setMinimumSize(320, 240);
    // Ignored keeps the pixmap's own size out of the layout, so a large picture cannot push the
    // form wider; the minimum of 320 by 240 still holds.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    LoadBtn = new QPushButton(QStringLiteral("Load"));
    ClearBtn = new QPushButton(QStringLiteral("Clear"));
    ExitBtn = new QPushButton(QStringLiteral("Exit"));
    connect(LoadBtn, &QPushButton::clicked, this, [this] { LoadBtnClick(); });
    connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LoadBtn);
    buttons->addWidget(ClearBtn);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1, 1);
    layout->addLayout(buttons);
    resize(640, 520);
}

void TItemImageForm::FormActivate()
{
    // Only the first activation opens the picture: the message about a picture that cannot be
    // read closes with another activation, which must not read and report it again.
    if (opened_)
        return;
    opened_ = true;
    setBackgroundColour(ui::WheatColour);
    // An item without a path of its own takes the one in Imageloc.ini. bNewImage is set so that
    // editItemPicture() stores that path in the item on closing, even if the user presses nothing
    // but Exit.
    if (sDataPath.isEmpty()) {
        if (!sIniLoc.isEmpty()) {
            QDir().mkpath(sIniLoc);
            const ini::IniFile locations(QDir(sIniLoc).filePath(QStringLiteral("Imageloc.ini")));
            sDataPath = locations.readString(sMatCodeCoy, QStringLiteral("ImageLoc"));
        }
        bNewImage = true;
    }
    if (!sDataPath.isEmpty())
        showFile(sDataPath);
}

void TItemImageForm::showFile(const QString& path)
{
    // The old picture goes first, so each early return below leaves an empty frame. sDataPath is
    // not touched here and keeps a path that could not be shown.
    picture_ = QPixmap();
    Image1->clear();
    if (!kPictureExtensions.contains(QFileInfo(path).suffix()))
        return;  // accepted as the item's picture, but nothing to show
    const QImage image = ui::readPicture(path);
    if (image.isNull()) {
        ui::beep();
        ui::refuse(pictureNotFoundText(path));
        return;
    }
    picture_ = QPixmap::fromImage(image);
    fitPicture();
}

void TItemImageForm::fitPicture()
{
    if (picture_.isNull())
        return;
    // Scales from the untouched picture_ rather than from the pixmap on screen, so repeated
    // resizing loses no quality. The picture is stretched to the frame's proportions.
    Image1->setPixmap(picture_.scaled(Image1->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void TItemImageForm::resizeEvent(QResizeEvent* event)
{
    ui::Form::resizeEvent(event);
    fitPicture();
}

bool TItemImageForm::pictureShown() const
{
    return !picture_.isNull();
}

void TItemImageForm::LoadBtnClick()
{
    ui::TGetImageFile chooser(this);
    chooser.setWindowTitle(QStringLiteral("Load stock item picture."));
    ui::showModal(chooser);
    if (!chooser.bFileSel || chooser.sFileLoc.isEmpty())
        return;
    // Tested before sDataPath changes: a path of 101 characters is refused and the form keeps its
    // present picture.
    if (chooser.sFileLoc.size() > kImagePathWidth) {
        ui::refuse(pathTooLongText());
        return;
    }
    sDataPath = chooser.sFileLoc;
    bNewImage = true;
    showFile(sDataPath);
}

void TItemImageForm::ClearBtnClick()
{
    sDataPath.clear();
    bNewImage = true;
    picture_ = QPixmap();
    Image1->clear();
}

void TItemImageForm::ExitBtnClick()
{
    close();
}

bool editItemPicture(QWidget* opener, db::Connection& connection, int coyCode, const QString& matCode,
                     const QString& imageLoc)
{
    TItemImageForm form(opener);
    form.sDataPath = imageLoc;
    form.sIniLoc = QDir(connection.path()).filePath(QStringLiteral("images"));
    form.sMatCodeCoy = itemLinkKey(matCode, coyCode);
    form.setWindowTitle(QStringLiteral("Picture of stock item:  ") + matCode);
    ui::showModal(form);
    // The way the form was closed is not looked at, so there is no cancel: after Load or Clear the
    // path is stored, and an empty one removes the picture.
    if (!form.bNewImage)
        return false;
    try {
        storeItemImage(connection, coyCode, matCode, form.sDataPath);
    } catch (const db::Error&) {
        ui::showFailure(kPictureNotStored);
        return false;
    }
    return true;
}

} // namespace stock
