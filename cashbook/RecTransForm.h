// TRecTransForm, the run of the recurring bank entries: it lists the company's entries that are
// due and posts the selected one when the user presses "Run" (cashbook/RecurringRun.h); "Change"
// opens the amount box and "Update" changes the entry's amount for good and runs it at once.
// The control panel sets the company, shows it modally and frees it.
//
// Use:
//     cashbook::TRecTransForm form(this);
//     form.sCoyCode = QString::number(iCoyCode);
//     ui::showModal(form);
#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace db {
class Query;
}

namespace ui {
class DataGrid;
class NumberBox;
}

namespace cashbook {

class TRecTransForm : public ui::DataForm {
public:
    explicit TRecTransForm(QWidget* parent = nullptr);
    ~TRecTransForm() override;

    // Set by the opener.
    QString sCoyCode;
    QString sCoyName;

    QLabel* Label1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* RunBtn = nullptr;
    QPushButton* ChangeBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    QGroupBox* ChangeGroup = nullptr;
    ui::NumberBox* AmountEdit = nullptr;

    bool bChanging = false;
    bool bChanged = false;
    bool bRunning = false;

    void FormActivate() override;
    bool FormCloseQuery() override;
    void RunBtnClick();
    void ChangeBtnClick();
    void CancelBtnClick();
    void ExitBtnClick();

private:
    void listDue();
    void runSelected(std::optional<sys::Money> amount);
    void hideAmountBox();
    std::unique_ptr<db::Query> due_;
};

} // namespace cashbook
