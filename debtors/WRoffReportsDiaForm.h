// TWRoffReportsDiaForm, "Generate Write Off Reports": the job reports' dialog of the write-off
// reports, all customers or one, up to a date and optionally from one.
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

class TWRoffReportsDiaForm : public ui::DataForm {
public:
    explicit TWRoffReportsDiaForm(QWidget* parent = nullptr);

    int iCoyCode = 0;

    QCheckBox* FromDateCheck = nullptr;
    QLabel* FromLabel = nullptr;
    QDateEdit* FromDatePicker = nullptr;
    QDateEdit* ToDatePicker = nullptr;
    QCheckBox* SelectCustomerCheck = nullptr;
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
    bool FormCloseQuery() override;
    void PrintBtnClick();
    void PreviewBtnClick();
    void ExitBtnClick();
    void CustPickBtnClick();
    void CustomerEditChange();
    bool validClient() const { return bValidClient; }
    // What the layouts are built from.
    WriteOffReportChoice choice() const;

private:
    void run(bool preview);
    void showChoices();

    bool bValidClient = false;
    bool bCanClose = false;
};

} // namespace debtors
