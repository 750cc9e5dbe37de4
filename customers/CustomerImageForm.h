// The customer photo: shows, replaces or clears the one picture of a customer, kept as a file
// in the images folder of the data folder.
#pragma once

#include <memory>

#include "platform/ui/PictureForm.h"

namespace db {
class Connection;
}

namespace customers {

inline const QString PictureCopyFailedText =
    QStringLiteral("The picture could not be copied into the images folder.");

// "Could not find the picture  <path>. You need to reload!"
QString pictureNotFoundText(const QString& path);

// The file a picture chosen from elsewhere is copied to: `name` in `imagesFolder`, or, when a
// different picture already has that name there, the first free "<base>_<n>.<ext>".
// `source` is the chosen file.
QString pictureTarget(const QString& imagesFolder, const QString& source);

class TCustomerImageForm : public ui::PictureForm {
public:
    explicit TCustomerImageForm(QWidget* parent = nullptr);
    ~TCustomerImageForm() override;

    QString sCliCodeCoy;   // the customer's CLIENTCOY
    QString sDataPath;     // the images folder
    QString sImageLoc;     // read back: the picture path to store
    bool bImageAlloc = false;

    void FormActivate() override;
    void FormClose() override;

    void LoadBtnClick() override;
    void ClearBtnClick() override;
    void ExitBtnClick() override;

private:
    bool showPicture(const QString& path);

    bool opened_ = false;
};

// What the customer hub's "Photo" button does: shows the photo form for the customer and
// stores the path it hands back in the customer's PHOTOLOC. Returns whether PHOTOLOC was written.
bool editCustomerPhoto(QWidget* opener, const QString& clientCoy);

} // namespace customers
