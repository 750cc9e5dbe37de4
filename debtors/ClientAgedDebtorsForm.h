// TClientAgedDebtorsForm, "Aged Debtors Analysis Report": ages the company's debtors to a chosen
// date and prints or previews the aged debtors report of that run; the run's rows leave the
// work table when the report is done.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/ReportDialog.h"

class QDateEdit;

namespace db {
class Table;
}

namespace debtors {

class TClientAgedDebtorsForm : public ui::ReportDialog {
public:
    explicit TClientAgedDebtorsForm(QWidget* parent = nullptr);
    ~TClientAgedDebtorsForm() override;

    QString sKeyCode;  // run key of the last run

    QDateEdit* DatePicker = nullptr;

    void FormActivate() override;
    void FormClose() override;
    // Ages the debtors to the date and builds the report of that run.
    report::Document build() override;

protected:
    // The run's rows go once the report is shown or printed.
    void runDone() override;

private:
    // Held open while the dialog is, as every user of the work table does: the emptying of
    // another workstation then waits for it.
    std::unique_ptr<db::Table> work_;
};

// Opens the dialog for the company, modally, beside `parent`.
void openAgedDebtorsReport(int coyCode, QWidget* parent);

} // namespace debtors
