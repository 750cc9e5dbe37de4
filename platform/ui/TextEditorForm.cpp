// The stored-text editor's base: its buttons, loading once and saving.
#include "platform/ui/TextEditorForm.h"

#include <exception>

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"

namespace ui {

// Runs the load, edit and save cycle around a text box that the derived form owns: placeEditor
// builds the buttons and layout, the first activation sets the folder and then calls loadText, and
// the form closes as accepted only when saveText returns without throwing.
TextEditorForm::TextEditorForm(QWidget* parent, const QString& section) : Form(parent, section) {}

void TextEditorForm::placeEditor(QWidget* editor, int stretch)
{
    SaveBtn = new QPushButton(QStringLiteral("Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(editor, stretch);
    outer->addLayout(buttons);
}

void TextEditorForm::FormActivate()
{
    if (loaded_)
        return;
    // Set before loadText, so that a message box shown while loading cannot start a second load
    // when it closes.
    loaded_ = true;
    // Must come before loadText, which may read folder().
    sDir = QDir(sys::dataFolder()).absolutePath() + QDir::separator();
    setBackgroundColour(SeaGreenColour);
    loadText();
}

void TextEditorForm::SaveBtnClick()
{
    try {
        saveText();
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
        return;
    }
    done(QDialog::Accepted);
}

void TextEditorForm::CancelBtnClick()
{
    done(QDialog::Rejected);
}

} // namespace ui
