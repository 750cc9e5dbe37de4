// TInvTextForm: the extra text of one invoice line, printed under the line by the invoice
// layouts with per-line text.
#pragma once

#include <QString>

#include "platform/ui/TextEditorForm.h"

class QPlainTextEdit;

namespace invoicing {

class TInvTextForm : public ui::TextEditorForm {
public:
    explicit TInvTextForm(QWidget* parent = nullptr);

    // Set by the opener, with the caption.
    QString sCoyCode;
    int iLineNo = 0;
    QString sInvoice;

    QPlainTextEdit* Memo1 = nullptr;

protected:
    void loadText() override;
    void saveText() override;

private:
    QString file() const;
};

} // namespace invoicing
