// The picture form base.
#include "platform/ui/PictureForm.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

PictureForm::PictureForm(QWidget* parent, const QString& section, QSize smallest, QSize largest)
    : DataForm(parent, section)
    , largest_(largest)
{
    auto* outer = new QVBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(smallest);
    outer->addWidget(Image1, 1);
    auto* buttons = new QHBoxLayout;
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    LoadBtn = new QPushButton(QStringLiteral("Load"), this);
    ClearBtn = new QPushButton(QStringLiteral("Clear"), this);
    buttons->addStretch();
    // Enter presses the button that has the focus, never one chosen for it.
    for (QPushButton* b : {ExitBtn, LoadBtn, ClearBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    // The lambdas call the pure virtual handlers at click time, when the concrete form is fully
    // built, so its overrides run.
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(LoadBtn, &QPushButton::clicked, this, [this] { LoadBtnClick(); });
    connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });
}

bool PictureForm::showPicture(const QImage& image)
{
    // Clears the frame without hiding it, unlike clearPicture().
    if (image.isNull()) {
        Image1->clear();
        return false;
    }
    // boundedTo takes the smaller width and the smaller height, so a small picture is not
    // enlarged. With `largest` 640 by 480, an image of 1000 by 300 gets the bounds 640 by 300 and,
    // keeping its shape, is drawn 640 by 192; one of 320 by 200 stays as it is.
    Image1->setPixmap(QPixmap::fromImage(image).scaled(largest_.boundedTo(image.size()), Qt::KeepAspectRatio,
                                                       Qt::SmoothTransformation));
    // An earlier clearPicture() may have hidden the frame.
    Image1->show();
    return true;
}

void PictureForm::clearPicture()
{
    Image1->clear();
    Image1->hide();
}

} // namespace ui
