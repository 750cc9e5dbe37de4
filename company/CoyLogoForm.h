// The company logo form: records the company's "logo.bmp" of the images folder in
// Imageloc.ini, or clears that entry.
#pragma once

#include "platform/ui/PictureForm.h"

namespace company {

inline const QString LogoNameText = QStringLiteral("Logo file must be 'logo.bmp'!");

// The names a logo file may have.
bool isLogoFileName(const QString& name);

class TCoyLogoForm : public ui::PictureForm {
public:
    explicit TCoyLogoForm(QWidget* parent = nullptr);

    QString sCoyCode;  // the company code as decimal text

    void FormActivate() override;

    void LoadBtnClick() override;
    void ClearBtnClick() override;
    void ExitBtnClick() override;

    QString imagesPath() const { return imagesPath_; }
    QString pictureLocation() const { return location_; }

private:
    bool showPicture(const QString& path);
    QString iniPath() const;

    QString imagesPath_;
    QString location_;
    bool opened_ = false;
};

} // namespace company
