// TQuoteTextForm: the extra text of one quick-quote line, a single line of text printed under
// the line by the text layout and handed to the invoice made from the quote.
#pragma once

#include <QString>

#include "platform/ui/TextEditorForm.h"

class QLineEdit;

namespace quotes {

class TQuoteTextForm : public ui::TextEditorForm {
public:
    explicit TQuoteTextForm(QWidget* parent = nullptr);

    // Set by the opener, with the caption.
    QString sCoyCode;  // the company code in decimal
    int iLineNo = 0;   // the line's QUOLINENUM
    QString sQuote;    // the quote number

    QLineEdit* TextEdit = nullptr;

protected:
    void loadText() override;
    void saveText() override;

private:
    QString file() const;
};

} // namespace quotes
