// TAgedCreditorsForm, "Aged Creditors Analysis Report": ages what the company owes its suppliers
// to the date payments are due by and prints or previews the aged creditors report of that run;
// the run's rows leave the work table when the report is done.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/ReportDialog.h"

class QDateEdit;

namespace db {
class Table;
}

namespace finreports {

class TAgedCreditorsForm : public ui::ReportDialog {
public:
    explicit TAgedCreditorsForm(QWidget* parent = nullptr);
    ~TAgedCreditorsForm() override;

    QString sKeyCode;  // run key of the last run

    QDateEdit* DatePicker = nullptr;

    void FormActivate() override;
    void FormClose() override;
    // Ages the suppliers to the date and builds the report of that run.
    report::Document build() override;

protected:
    // The run's rows go once the report is shown or printed.
    void runDone() override;

private:
    // Held open while the dialog is, as every user of the work table does.
    std::unique_ptr<db::Table> work_;
};

} // namespace finreports
