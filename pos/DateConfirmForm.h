// TDateConfirmForm: asks for the date whose transactions a settlement enquiry reports. The
// opener sets the caption, shows it modally and reads bOk and dtSettleDate; it proposes
// yesterday.
#pragma once

#include <QDate>

#include "platform/ui/Form.h"

class QDateEdit;
class QLabel;
class QPushButton;

namespace pos {

class TDateConfirmForm : public ui::Form {
public:
    explicit TDateConfirmForm(QWidget* parent = nullptr);

    bool bOk = true;
    QDate dtSettleDate;

    QLabel* Label1 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QPushButton* AcceptBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void FormActivate() override;
    void AcceptBtnClick();
    void CancelBtnClick();

protected:
    void reject() override;
};

} // namespace pos
