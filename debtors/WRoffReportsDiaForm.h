// TWRoffReportsDiaForm, "Generate Write Off Reports": the job reports' dialog of the write-off
// reports, all customers or one, up to a date and optionally from one.
#pragma once

#include "debtors/WriteOffReportDialog.h"

class QCheckBox;

namespace debtors {

class TWRoffReportsDiaForm : public WriteOffReportDialog {
public:
    explicit TWRoffReportsDiaForm(QWidget* parent = nullptr);

    QCheckBox* FromDateCheck = nullptr;
    QLabel* FromLabel = nullptr;
    QDateEdit* FromDatePicker = nullptr;
    QDateEdit* ToDatePicker = nullptr;
    QCheckBox* SelectCustomerCheck = nullptr;

    void FormActivate() override;
    bool FormCloseQuery() override;
    void CustomerEditChange() override;
    bool validClient() const { return bValidClient; }
    WriteOffReportChoice choice() const override;

protected:
    bool mayRun() override;
    std::pair<report::Document, report::ExportFormats> buildReport() override;

private:
    void showChoices();

    bool bValidClient = false;
};

} // namespace debtors
