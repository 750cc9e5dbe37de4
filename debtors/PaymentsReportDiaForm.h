// TPaymentsReportDiaForm ("Generate Client's balance report"): per customer the invoices due
// and the receipts in a period (TClientPaymentsForm, "Client Invoices and Payments",
// debtors/PaymentsReports.h), previewed under "Payments".
#pragma once

#include "debtors/PaymentsReportForm.h"

namespace debtors {

class TPaymentsReportDiaForm : public report::ReportDialog, public PaymentsChoices {
public:
    explicit TPaymentsReportDiaForm(QWidget* parent = nullptr);
    bool bValidClient = false;

    void CustomerCheckClick();
    void ClientCodeEditChange();
    PaymentsPeriod period() const { return periodOf(iCoyCode, *Dates); }
    report::Document build() override { return buildClientPayments(connection(), period()); }

protected:
    void resetChoices() override;
};

} // namespace debtors
