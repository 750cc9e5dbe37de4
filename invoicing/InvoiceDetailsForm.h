// TInvoiceDetailsForm: prints or previews a job's unbilled ledger rows up to the bill-to date
// before it is billed, all three ledgers together or one alone.
#pragma once

#include <QDate>
#include <QString>

#include "platform/report/ReportDialog.h"

class QButtonGroup;
class QGroupBox;

namespace invoicing {

inline const QString DetailsPreviewCaption = QStringLiteral("Details");

class TInvoiceDetailsForm : public report::ReportDialog {
public:
    explicit TInvoiceDetailsForm(QWidget* parent = nullptr);

    // Set by the opener (with the caption "Ledger details reports for : " + its own caption).
    QString sJobNo;
    QString sDesc;
    QDate dtEndDate;

    QGroupBox* RadioGroup1 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // Print
    QPushButton* BitBtn2 = nullptr;  // Preview
    QPushButton* BitBtn3 = nullptr;  // Exit

    void BitBtn1Click() { PrintBtnClick(); }
    void BitBtn2Click() { PreviewBtnClick(); }
    void BitBtn3Click() { ExitBtnClick(); }

    int choice() const;            // 0 all, 1 labour, 2 materials, 3 plant
    void setChoice(int index);
    report::Document build() override;

protected:
    void resetChoices() override { setChoice(0); }
    // Back to "All" after every run, printed or previewed.
    void runDone() override { setChoice(0); }

private:
    QButtonGroup* group_ = nullptr;
};

} // namespace invoicing
