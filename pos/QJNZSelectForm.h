// TQJNZSelectForm ("Activating EFTPOS functions"): the start of day with the NZEFTPOS terminal
// application. It logs on, waits for the application to answer, then offers the application's
// control panel and the check of the last transaction. The opener sets iCoyCode (and may set
// iAccess), shows it modally and reads bEftposOn: whether the application answered.
#pragma once

#include "platform/ui/DataForm.h"
#include "pos/NzStart.h"

class QLabel;
class QPushButton;
class QTimer;

namespace pos {

class TQJNZSelectForm : public ui::DataForm {
public:
    explicit TQJNZSelectForm(QWidget* parent = nullptr);

    int iCoyCode = 0;
    int iAccess = 1;  // 1: full access, the only level that opens the control panel
    bool bEftposOn = false;

    QLabel* Label1 = nullptr;             // the status line
    QLabel* Image1 = nullptr;
    QPushButton* AdvSmoothButton1 = nullptr;  // "Back"
    QPushButton* BitBtn10 = nullptr;          // "EFTPOS control panel"
    QPushButton* Button1 = nullptr;           // "Check last trans."
    QTimer* DPSTimer = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void DPSTimerTimer();
    void Button1Click();
    void BitBtn10Click();
    void AdvSmoothButton1Click();

    const NzStart& session() const { return start_; }

private:
    void draw();

    bool bTablesOpen = false;
    int iReceiptIdx = -1;
    NzStart start_;
};

} // namespace pos
