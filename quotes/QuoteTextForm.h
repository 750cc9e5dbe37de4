// TQuoteTextForm: the extra text of one quick-quote line, a single line of text printed under
// the line by the text layout and handed to the invoice made from the quote.
#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace quotes {

class TQuoteTextForm : public ui::Form {
public:
    explicit TQuoteTextForm(QWidget* parent = nullptr);

    // Set by the opener, with the caption.
    QString sCoyCode;  // the company code in decimal
    int iLineNo = 0;   // the line's QUOLINENUM
    QString sQuote;    // the quote number

    QLineEdit* TextEdit = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void FormActivate() override;
    void SaveBtnClick();
    void CancelBtnClick();

private:
    QString file() const;
    QString sDir;
    bool loaded_ = false;
};

} // namespace quotes
