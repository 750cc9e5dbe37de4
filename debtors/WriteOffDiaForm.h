// TWriteOffDiaForm, "Client write offs for  ...": the financial reports' dialog of the
// write-off report, all customers or one, between two dates.
#pragma once

#include "platform/ui/DataForm.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QToolButton;

namespace ui {
class CodeBox;
class RecordNavigator;
}

namespace debtors {

struct WriteOffReportChoice;

class TWriteOffDiaForm : public ui::DataForm {
public:
    explicit TWriteOffDiaForm(QWidget* parent = nullptr);

    int iCoyCode = 0;

    QDateEdit* BetweenDatePicker = nullptr;
    QDateEdit* AndDatePicker = nullptr;
    QCheckBox* SelectedCustomerCheck = nullptr;
    QLabel* CustCodeLabel = nullptr;
    ui::CodeBox* CustomerEdit = nullptr;
    QLabel* CustNameLabel = nullptr;
    QToolButton* CustPickBtn = nullptr;
    ui::RecordNavigator* CustNavigator = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void PrintBtnClick();
    void PreviewBtnClick();
    void ExitBtnClick();
    void CustPickBtnClick();
    void SelectedCustomerClick();
    void CustomerEditChange();
    bool hasWriteOffs() const { return bHasWriteOffs; }
    WriteOffReportChoice choice() const;

private:
    void run(bool preview);
    void showCustomer(const QString& code);

    bool bHasWriteOffs = false;
    bool bClientRpt = false;
    QString busName_;
};

} // namespace debtors
