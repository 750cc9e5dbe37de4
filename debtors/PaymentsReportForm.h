// TPaymentsReportForm ("Generate Payments Report"): the ledger of customer receipts by
// customer (TPayReportForm), previewed under "Payments"; and the period both payments dialogs
// give their report.
#pragma once

#include <QString>

#include "debtors/PaymentReceipt.h"  // PaymentsCaption
#include "debtors/PaymentsReports.h"
#include "platform/report/ReportDialog.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace debtors {

inline const QString NotFoundText = QStringLiteral("Not found.");
inline const QString PaymentsPreviewStillActiveText = QStringLiteral("The payments preview is still active.  Close it.");

// The choices both payments dialogs name: the dates with the "From" tick and the customer
// behind its own tick.
struct PaymentsChoices {
    ui::CodeChoice* Customer = nullptr;
    QCheckBox* FromCheck = nullptr;
    QLabel* FromLabel = nullptr;
    QDateEdit* FromPicker = nullptr;
    QLabel* ToLabel = nullptr;
    QDateEdit* ToPicker = nullptr;
    QCheckBox* CustomerCheck = nullptr;
    QLineEdit* ClientCodeEdit = nullptr;
    QLabel* NameLabel = nullptr;

    // Names the controls of the dialog's dates and customer choice.
    void nameChoices(const ui::DateRange& dates, ui::CodeChoice* customer);
    // The period and customer the choices give.
    PaymentsPeriod periodOf(int coyCode, const ui::DateRange& dates) const;
};

class TPaymentsReportForm : public report::ReportDialog, public PaymentsChoices {
public:
    explicit TPaymentsReportForm(QWidget* parent = nullptr);

    void ClientListBtnClick();
    void ClientCodeEditChange();
    PaymentsPeriod period() const { return periodOf(iCoyCode, *Dates); }
    report::Document build() override { return buildPayReport(connection(), period()); }

protected:
    void resetChoices() override;
};

} // namespace debtors
