// TClientAgedDebtorsForm, "Aged Debtors Analysis Report": ages the company's debtors to a chosen
// date and prints or previews the aged debtors report of that run; the run's rows leave the
// work table when the report is done.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QDateEdit;
class QPushButton;

namespace db {
class Table;
}

namespace debtors {

class TClientAgedDebtorsForm : public ui::DataForm {
public:
    explicit TClientAgedDebtorsForm(QWidget* parent = nullptr);
    ~TClientAgedDebtorsForm() override;

    int iCoyCode = 0;
    QString sKeyCode;  // run key of the last run

    QDateEdit* DatePicker = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void PrintBtnClick();
    void PreviewBtnClick();
    void ExitBtnClick();

private:
    void run(bool preview);

    // Held open while the dialog is, as every user of the work table does: the emptying of
    // another workstation then waits for it.
    std::unique_ptr<db::Table> work_;
};

// Opens the dialog for the company, modally, beside `parent`.
void openAgedDebtorsReport(int coyCode, QWidget* parent);

} // namespace debtors
