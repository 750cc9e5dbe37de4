// TCloneQuoteForm: turns the quote shown on the quote form into its invoice, with the billing
// and due dates and the description the user confirms, and optionally the lines' extra texts.
#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace quotes {

// Messages of the clone form.
inline const QString kQuoteCloned = QStringLiteral("Quote successfully cloned.");
inline const QString kCloneFailed = QStringLiteral("Whoops, something went wrong. Try again.");
inline const QString kClonedWithoutTexts =
    QStringLiteral("Quote cloned: the invoice is made, but the extra text of quote line %1 could not be copied to it.");

class TCloneQuoteForm : public ui::Form {
public:
    explicit TCloneQuoteForm(QWidget* parent = nullptr);

    // Set by the opener, with the caption and the description box.
    db::Connection* connection = nullptr;  // the quote form's
    QString sCliCode;  // the quote's customer
    QString sInvNum;   // the invoice number the quote reserved
    QString sCoyCode;  // the company code in decimal
    QString sQuoNum;   // the quote number

    QDateEdit* BillDatePicker = nullptr;  // "Billing date :"
    QDateEdit* DueDatePicker = nullptr;   // "Date payment due: "
    QLineEdit* DescEdit = nullptr;
    QCheckBox* TransferTextCheck = nullptr;
    QPushButton* CloneBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void FormActivate() override;
    void CloneBtnClick();
    void CancelBtnClick();

private:
    bool activated_ = false;
};

} // namespace quotes
