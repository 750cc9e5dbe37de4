// The base of a small form that edits one stored text (the extra text of a document's line): the
// concrete form's text box above "Save" and "Cancel". The concrete form makes its box and says
// how the text is read and written; the base reads it once, on the first activation, and closes
// on a save that wrote, or shows why the save failed and stays open with the text typed.
//
// Use:
//     TMyTextForm(QWidget* p) : ui::TextEditorForm(p, "MyTextForm")
//     {
//         Box = new QLineEdit(this);
//         placeEditor(Box, 0);
//     }
//     void loadText() override { Box->setText(readIt(folder())); }
//     void saveText() override { writeIt(folder(), Box->text()); }
#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QPushButton;

namespace ui {

class TextEditorForm : public Form {
public:
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Activation repeats when a message box closes; only the first one reads the text, so what
    // was typed so far stays.
    void FormActivate() override;
    void SaveBtnClick();
    void CancelBtnClick();

protected:
    TextEditorForm(QWidget* parent, const QString& section);

    // Makes "Save" and "Cancel" and lays the form out: `editor` above them, taking `stretch` of
    // the height. Called once by the constructor, after the editor is made, so that Tab goes from
    // the editor to "Save" and on to "Cancel".
    void placeEditor(QWidget* editor, int stretch);

    // Fills the box from the stored text.
    virtual void loadText() = 0;
    // Writes the box's text; throws std::exception, with the words the user is shown, when it
    // cannot.
    virtual void saveText() = 0;

    // The data folder, with a trailing separator; set on the first activation.
    const QString& folder() const { return sDir; }

private:
    QString sDir;
    bool loaded_ = false;
};

} // namespace ui
