// TConfirmForm: a small yes/no dialog. The opener sets the question (Label1) and may relabel the
// two buttons, shows it modally and reads bOk: true after the first button, false after the
// second; a dialog closed any other way reads true.
#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace pos {

class TConfirmForm : public ui::Form {
public:
    explicit TConfirmForm(QWidget* parent = nullptr);

    bool bOk = true;
    QLabel* Label1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;  // "Yes"
    QPushButton* SpeedButton2 = nullptr;  // "No"

    void FormActivate() override;
    void SpeedButton1Click();
    void SpeedButton2Click();
};

} // namespace pos
