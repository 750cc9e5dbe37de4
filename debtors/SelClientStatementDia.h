// TSelClientStatementDia ("Generate Client Statements"): one customer's statement to or since
// a date, previewed, printed or e-mailed as a PDF file.
#pragma once

#include <QString>

#include "debtors/StatementDialog.h"
#include "debtors/Statements.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace debtors {

inline const QString CannotFindCustomerText = QStringLiteral("Cannot find this customer.");

class TSelClientStatementDia : public CustomerStatementDialog {
public:
    explicit TSelClientStatementDia(QWidget* parent = nullptr);
    ~TSelClientStatementDia() override;

    QLabel* DateLabel = nullptr;
    QComboBox* PaymentsCombo = nullptr;
    QCheckBox* SinceCheck = nullptr;

    void SinceCheckClick();

    // The statement the buttons make, from the dialog's choices.
    TClientInvStatement statement() const;
    report::Document build() override { return statement().build(connection()); }

protected:
    void resetOwnChoices() override;
    bool countInvoices() override;
};

// The opener of the financial reports hub and the invoices view.
void openCustomerStatements(QWidget* parent, int coyCode, const QString& cliCode = {});

} // namespace debtors
