// TPaymentsReportDiaForm ("Generate Client's balance report"): per customer the invoices due
// and the receipts in a period (TClientPaymentsForm, "Client Invoices and Payments"),
// previewed under "Payments".
#pragma once

#include "debtors/PaymentsReportForm.h"

namespace debtors {

// TClientPaymentsForm: per customer with an invoice due in the period, its invoices and its
// receipts in the period and the balance; the net amount owed over the printed customers.
report::Document buildClientPayments(db::Connection& connection, const PaymentsPeriod& period);

class TPaymentsReportDiaForm : public PaymentsDialogBase {
public:
    explicit TPaymentsReportDiaForm(QWidget* parent = nullptr);
    bool bValidClient = false;
    void FormActivate() override;
    void FromCheckClick() override;
    void CustomerCheckClick() override;

protected:
    void ClientCodeEditChange() override;
    report::Document build() override;
    QString stillActiveText() const override;
};

// The opener of the financial reports hub ("Customer payments").
void openCustomerPaymentsReport(QWidget* parent, int coyCode);

} // namespace debtors
