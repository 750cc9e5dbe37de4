// The base of a form that shows one picture file with "Exit", "Load" and "Clear" beneath it
// (a company's logo, a customer's photo). The concrete form says where the picture comes from
// and what the three buttons do; the base lays the form out and shows a picture scaled down
// to at most `largest`, keeping its shape.
//
// Use:
//     TMyPictureForm(QWidget* p) : ui::PictureForm(p, "MyPictureForm", {320, 240}, {640, 480}) {}
//     void LoadBtnClick() override { ... showPicture(readPicture(path)) ... }
#pragma once

#include <QSize>

#include "platform/ui/DataForm.h"

class QImage;
class QLabel;
class QPushButton;

namespace ui {

class PictureForm : public DataForm {
public:
    QLabel* Image1 = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* LoadBtn = nullptr;
    QPushButton* ClearBtn = nullptr;

    virtual void LoadBtnClick() = 0;
    virtual void ClearBtnClick() = 0;
    virtual void ExitBtnClick() = 0;

protected:
    PictureForm(QWidget* parent, const QString& section, QSize smallest, QSize largest);

    // Shows `image`; a null image empties the frame and returns false.
    bool showPicture(const QImage& image);
    // Empties and hides the frame.
    void clearPicture();

private:
    QSize largest_;
};

} // namespace ui
