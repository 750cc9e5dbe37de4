// TTSPayForm: the touch tender screen that takes payment of one amount due, in cash or through
// the company's EFTPOS terminal. The opener sets the company, the amount due, the tender type and
// the sale's number, shows it modally and reads whether the tender was accepted and for how much.
// The rules are the tender's (pos::Tender); this screen draws what the tender leaves after every
// key and tick, says its messages and runs its poll timer.
#pragma once

#include <memory>

#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"
#include "pos/Tender.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace ui {
class NumberBox;
class NumericKeypad;
}

namespace pos {

class TTSPayForm : public ui::DataForm {
public:
    explicit TTSPayForm(QWidget* parent = nullptr);
    ~TTSPayForm() override;

    // Set by the opener.
    int iCoyCode = 0;              // the company whose EFTPOS settings apply
    sys::Money dTotal;             // the amount due
    bool bIsRefund = false;
    QString sPayType;              // "CASH", "EFTPOS", ...
    QString sRefType;
    double dCurrSlipNo = 0;        // the sale's number (here: the invoice's)
    SaleKind saleKind = SaleKind::Invoice;
    // Read back by the opener.
    bool bAccept = false;
    sys::Money dAmtPaid;           // approved by the terminal during this tender
    sys::Money dEdit1, dEdit2;     // the boxes at the last validation

    QLabel* Label1 = nullptr;
    ui::NumberBox* Edit1 = nullptr;
    QLabel* Label2 = nullptr;
    ui::NumberBox* Edit2 = nullptr;
    QLabel* Label3 = nullptr;      // the amount due
    QLabel* Label4 = nullptr;      // the running balance
    QLineEdit* edMessage = nullptr;
    QLineEdit* edMessage2 = nullptr;
    QPushButton* EnterFirstBtn = nullptr;
    QPushButton* Button16 = nullptr;   // the balance toggle
    QPushButton* YesBtn = nullptr;
    QPushButton* NoBtn = nullptr;
    QPushButton* AcceptBtn = nullptr;
    QPushButton* ClearBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* ToPinpadBtn = nullptr;
    QPushButton* ToManualBtn = nullptr;
    ui::NumericKeypad* Keypad = nullptr;
    QTimer* DPSTimer = nullptr;

    void FormActivate() override;
    void FormClose() override;

    void EnterFirstBtnClick();
    void Button16Click();
    void YesBtnClick();
    void NoBtnClick();
    void AcceptBtnClick();
    void ClearBtnClick();
    void CancelBtnClick();
    void ToPinpadBtnClick();
    void ToManualBtnClick();
    void KeypadClick(const QString& key);
    void DPSTimerTimer();

    // The receipt-printer check: the status word of the printer at `index` of the printer list,
    // and its warning (OK and Cancel) when it has one.
    int GetPrinterStatus(int index) const;
    void ShowPrinterStatus(int status);

    // The tender behind the screen (after the first activation).
    Tender* tender() const { return tender_.get(); }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    void boxTyped(int box, const QString& text);

    std::unique_ptr<Tender> tender_;
    bool rendering_ = false;
    bool closed_ = false;
};

} // namespace pos
