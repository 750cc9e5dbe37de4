// TItemImageForm: the picture of one stock item. It shows the picture file the item names, or
// the one the older images ini file names for it, and lets the user choose another file or
// remove the picture; the opener stores the outcome in the item's IMAGELOC.
#pragma once

#include <QString>

#include "platform/ui/Form.h"

namespace db {
class Connection;
}

class QLabel;
class QPushButton;

namespace stock {

// "Could not find picture  " + path + ". You need to reload!"
QString pictureNotFoundText(const QString& path);
// Pictures are not copied: the item keeps the full path, which must fit IMAGELOC.
inline constexpr int kImagePathWidth = 100;
QString pathTooLongText();
inline const QString kPictureNotStored = QStringLiteral("The picture could not be stored with the item.  Try again.");

class TItemImageForm : public ui::Form {
public:
    explicit TItemImageForm(QWidget* parent = nullptr);

    // Set by the opener.
    QString sDataPath;    // the item's IMAGELOC, or empty; read back: the path to store
    QString sIniLoc;      // the data folder's images folder
    QString sMatCodeCoy;  // the item's section in Imageloc.ini
    // Read back: the path in sDataPath is to be stored (empty removes the picture).
    bool bNewImage = false;

    void FormActivate() override;
    void LoadBtnClick();
    void ClearBtnClick();
    void ExitBtnClick();

    // Whether a picture is shown.
    bool pictureShown() const;

    QLabel* Image1 = nullptr;
    QPushButton* LoadBtn = nullptr;
    QPushButton* ClearBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows the file by its extension; a file that cannot be read leaves an empty frame and
    // says so once.
    void showFile(const QString& path);
    void fitPicture();

    QPixmap picture_;
    bool opened_ = false;
};

// What the hub and the pick lists do with the picture of item `matCode`: show the picture form
// and, when it hands back a new path, store it in the item's IMAGELOC. Returns whether it was
// stored; a failed write is reported.
bool editItemPicture(QWidget* opener, db::Connection& connection, int coyCode, const QString& matCode,
                     const QString& imageLoc);

} // namespace stock
