// TInvTextForm: the extra text of one invoice line, printed under the line by the invoice
// layouts with per-line text.
#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QPlainTextEdit;
class QPushButton;

namespace invoicing {

class TInvTextForm : public ui::Form {
public:
    explicit TInvTextForm(QWidget* parent = nullptr);

    // Set by the opener, with the caption.
    QString sCoyCode;
    int iLineNo = 0;
    QString sInvoice;

    QPlainTextEdit* Memo1 = nullptr;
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

} // namespace invoicing
