// TQJSelectForm: brings the EFTPOS terminal on line when the counter starts work. The control
// panel opens it when the company has EFTPOS on (with a provider other than NZEFTPOS), sets the
// company, shows it modally and reads bEftposOn once it has closed: the panel keeps its
// "EFTPOS/ cash payments" key only when the connection is on. The form reads the company's
// point-of-sale settings, connects to the terminal's transport, logs on, and offers a new logon,
// the settlement cutover (the terminal's control panel for NITRO) and the balance enquiry.
//
// What the replies say and which buttons they enable is the transports' (their start-of-day
// operations fill a pos::StartOfDay); the form draws it after every action and tick.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"
#include "pos/EftposSettings.h"
#include "pos/StartOfDay.h"

class QLabel;
class QPushButton;
class QTimer;

namespace pos {

class EftposTransport;

inline const QString IntegrationNotCompletedText = QStringLiteral("EFTPOS integration not completed.");
inline const QString CutoverOnceADayText =
    QStringLiteral("Settlement cutovers can only be carried out once a day.  Confirm you wish to do so.");
inline const QString AccessRefusedText = QStringLiteral("Your access level does not allow you to run this process.");

class TQJSelectForm : public ui::DataForm {
public:
    explicit TQJSelectForm(QWidget* parent = nullptr);
    ~TQJSelectForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    int iAccess = 1;           // 1: full access, the only level that may settle
    // Read back by the opener.
    bool bEftposOn = false;

    QLabel* Label1 = nullptr;             // the status line
    QLabel* Image1 = nullptr;
    QPushButton* AdvSmoothButton1 = nullptr;  // "Close"
    QPushButton* BitBtn10 = nullptr;          // "EFTPOS balances"
    QPushButton* Button1 = nullptr;           // "Settlement cutover"
    QPushButton* Button2 = nullptr;           // "EFTPOS Logon"
    QTimer* DPSTimer = nullptr;

    void FormActivate() override;
    void FormClose() override;

    void Button2Click();           // "EFTPOS Logon"
    void Button1Click();           // "Settlement cutover"
    void BitBtn10Click();          // "EFTPOS balances"
    void AdvSmoothButton1Click();  // "Close"
    void DPSTimerTimer();

    Provider provider() const { return iEFTPOSProvNo; }
    EftposTransport* transport() const { return transport_.get(); }
    const StartOfDay& day() const { return day_; }
    int receiptPrinterIndex() const { return iReceiptIdx; }

protected:
    void reject() override;

private:
    void open();
    void connectTerminal();
    void linkWatch();
    void logOn();
    void render();
    void letGo();

    bool bTablesOpen = false;
    Provider iEFTPOSProvNo = Provider::None;
    QString sLocStr;
    QString sMerchId;
    bool bUsingLocal = false;
    int iReceiptIdx = 0;
    bool connecting_ = false;  // the terminal's connection is coming up
    StartOfDay day_;
    std::unique_ptr<EftposTransport> transport_;
};

} // namespace pos
