// The GST return screen: proposes the period after the last saved return, shows Boxes 5 to 15
// of the company's basis, takes Box 9 and the manual adjustment, lists the transactions behind
// the figures, finalises the return and prints it. It is set up at its first activation only:
// coming back from a preview recalculates with the period and figures the user has on screen.
// New dates clear the boxes until "Recalc"; finalising takes only the figures last worked out for
// the dates on the screen, asks first when the period has not ended, and is refused when the data
// no longer gives those figures. A period not yet finalised prints its working figures, marked.
#pragma once

#include <QString>

#include "finreports/GstReturn.h"
#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QDateEdit;
class QLabel;
class QPushButton;

namespace ui {
class NumberBox;
}

namespace finreports {

class TGSTCalcForm : public ui::DataForm {
public:
    explicit TGSTCalcForm(QWidget* parent = nullptr);
    ~TGSTCalcForm() override;

    // Set by the opener.
    int iCoyCode = 0;

    int iGSTPeriod = 0;
    QString sAcctbasis;
    sys::Percent dGSTPercent;

    QLabel* CompanyLabel = nullptr;
    QLabel* GSTNoLabel = nullptr;
    QLabel* Label7 = nullptr;   // caption of Box 8
    QLabel* Label24 = nullptr;  // caption of Box 12
    QDateEdit* DateTimePicker1 = nullptr;  // period start
    QDateEdit* DateTimePicker2 = nullptr;  // period end
    QDateEdit* DateTimePicker3 = nullptr;  // payment due
    ui::NumberBox* TotSalesEdit = nullptr;     // 5
    ui::NumberBox* ZeroRatedEdit = nullptr;    // 6
    ui::NumberBox* SubTot1Edit = nullptr;      // 7
    ui::NumberBox* SubTot2Edit = nullptr;      // 8
    ui::NumberBox* AdjustmentsEdit = nullptr;  // 9
    ui::NumberBox* TotGSTCollEdit = nullptr;   // 10
    ui::NumberBox* TotExpEdit = nullptr;       // 11
    ui::NumberBox* SubTot3Edit = nullptr;      // 12
    ui::NumberBox* CreditAdjEdit = nullptr;    // 13
    ui::NumberBox* ManAdjEdit = nullptr;       // added to 13
    ui::NumberBox* SubTot4Edit = nullptr;      // 14
    ui::NumberBox* TotPaymentEdit = nullptr;   // 15
    QLabel* SavedLabel = nullptr;  // says that the period's return was saved
    QPushButton* BitBtn5 = nullptr;  // Trans Audit
    QPushButton* BitBtn2 = nullptr;  // Finalise
    QPushButton* BitBtn4 = nullptr;  // Print Return
    QPushButton* BitBtn1 = nullptr;  // Recalc
    QPushButton* BitBtn3 = nullptr;  // Exit

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

    void BitBtn5Click();
    void BitBtn2Click();
    void BitBtn4Click();
    void BitBtn1Click();
    void BitBtn3Click();

    // The period on the screen.
    GstPeriod period() const;
    // Boxes 5 to 15 as they read on the screen; nullopt (after the message naming the box) when
    // one is not a number.
    std::optional<GstBoxes> shownBoxes();

private:
    bool ReadControl();
    void NextPeriod();
    void SetPeriodEnd();
    bool CalcBoxes();
    void showBoxes(const GstBoxes& boxes);
    GstTerms terms() const;

    void clearBoxes();

    bool setUp_ = false;
    // The boxes as "Recalc" last worked them out: what finalising checks the data against.
    std::optional<GstWorkings> worked_;
};

} // namespace finreports
