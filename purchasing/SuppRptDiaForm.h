// TSuppRptDiaForm, the payables report choices: which charges (all, unpaid, paid), detail or
// summary, the due dates, and all suppliers or one; it previews or prints the report of all
// suppliers or of the chosen one.
//
// Use:
//     purchasing::TSuppRptDiaForm reports(this);
//     reports.iCoyCode = coy;
//     ui::showModal(reports);
#pragma once

#include "platform/report/ReportDialog.h"
#include "purchasing/PayablesReportChoice.h"

class QButtonGroup;
class QGroupBox;
class QRadioButton;

namespace purchasing {

inline const QString NoSupplierChargesText = QStringLiteral("No supplier charges entered.");
inline const QString NoChargesForSupplierText = QStringLiteral("No charges entered for this supplier.");
inline const QString CannotFindSupplierText = QStringLiteral("Cannot find this supplier code.");

class TSuppRptDiaForm : public report::ReportDialog {
public:
    explicit TSuppRptDiaForm(QWidget* parent = nullptr);
    ~TSuppRptDiaForm() override;

    QGroupBox* StatusGroup = nullptr;  // "All ", "Unpaid", "Paid"
    QButtonGroup* Status = nullptr;
    QGroupBox* ContentGroup = nullptr;  // "Detail", "Summary"
    QButtonGroup* Content = nullptr;
    ui::CodeChoice* Supplier = nullptr;

    // The choices as the reports take them.
    PayablesReportChoice choice() const;
    report::Document build() override;

protected:
    bool mayRun(Run how) override;
    void resetChoices() override;
};

// Opens the dialog for the company, modally, beside `parent`.
void openPayablesReports(int coyCode, QWidget* parent);

} // namespace purchasing
