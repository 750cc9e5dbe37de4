// TOverdueStatementDia ("Generate overdue invoice(s) statement"): a reminder of one
// customer's unpaid invoices that fell due before a date, previewed, printed or e-mailed.
#pragma once

#include <QString>

#include "debtors/DebtReportDiaForm.h"
#include "debtors/StatementDialog.h"
#include "debtors/Statements.h"

namespace debtors {

class TOverdueStatementDia : public CustomerStatementDialog {
public:
    explicit TOverdueStatementDia(QWidget* parent = nullptr);
    ~TOverdueStatementDia() override;

    TOverDueInvStatement statement() const;
    report::Document build() override { return statement().build(connection()); }

protected:
    // Closed only when marked so: customers entered on screen carry no mark at all.
    bool isClosed(const QVariantMap& customer) const override;
    // Unpaid invoices entered by the date shown when the customer is found; a later change of
    // the date does not repeat the check.
    bool countInvoices() override;
};

// The opener of the debtors view's "Over due".
void openOverdueStatement(QWidget* parent, int coyCode, const QString& cliCode);

} // namespace debtors
