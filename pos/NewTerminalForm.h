// TNewTerminalForm ("Set new terminal configuration"): adds one terminal to the terminal list
// of its opener (TTerminalsIdForm), named once over the whole list.
#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace pos {

class TNewTerminalForm : public ui::Form {
public:
    TNewTerminalForm(db::Connection& connection, int coyCode, QWidget* parent = nullptr);

    QLineEdit* edName = nullptr;     // "Terminal name/location: "
    QLineEdit* edAddress = nullptr;  // "IP address (from terminal) :"
    QPushButton* AcceptBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Leaving the name box: a name in use is refused and the box takes the focus again.
    void edNameExit();
    void AcceptBtnClick();

private:
    db::Connection& connection_;
    int coyCode_ = 0;
};

} // namespace pos
