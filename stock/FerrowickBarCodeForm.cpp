// The bar-code prompt of chain items.
#include "stock/FerrowickBarCodeForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace stock {

// Builds a small dialog around one edit box and lets it close with OK only when the text has at
// least four characters. Each change of the text runs BarCodeEditChange, which switches the Save
// button and copies a long enough text to sBarCode, so the caller reads sBarCode only after an
// accepted close.
TFerrowickBarCodeForm::TFerrowickBarCodeForm(QWidget* parent)
    : ui::Form(parent, QString(), ui::Placement::None)
{
    setWindowTitle(QStringLiteral("Creating barcode"));
    BarCodeEdit = new QLineEdit;
    BarCodeEdit->setMaxLength(25);
    SaveBtn = new QPushButton(QStringLiteral("Save"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    connect(BarCodeEdit, &QLineEdit::textChanged, this, [this] { BarCodeEditChange(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    auto* box = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Bar code : "));
    label->setBuddy(BarCodeEdit);
    box->addWidget(label);
    box->addWidget(BarCodeEdit, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(box);
    layout->addLayout(buttons);
    resize(380, 100);
}

void TFerrowickBarCodeForm::FormActivate()
{
    // A repeated activation must not clear a code that has already been typed.
    if (opened_)
        return;
    opened_ = true;
    BarCodeEdit->setFocus();
    SaveBtn->setEnabled(false);
    sBarCode.clear();
}

void TFerrowickBarCodeForm::BarCodeEditChange()
{
    const QString text = BarCodeEdit->text();
    // A shorter text leaves the previous sBarCode in place, which does no harm because Save is
    // disabled: "1234" is stored, "123" is not.
    if (text.size() < 4) {
        SaveBtn->setEnabled(false);
        return;
    }
    SaveBtn->setEnabled(true);
    sBarCode = text;
}

void TFerrowickBarCodeForm::SaveBtnClick()
{
    if (SaveBtn->isEnabled())
        accept();
}

void TFerrowickBarCodeForm::CancelBtnClick()
{
    reject();
}

} // namespace stock
