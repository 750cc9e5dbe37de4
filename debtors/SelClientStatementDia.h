// TSelClientStatementDia ("Generate Client Statements"): one customer's statement to or since
// a date, previewed, printed or e-mailed as a PDF file.
#pragma once

#include <QString>

#include "debtors/CustomerReportDialog.h"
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
    void EmailBtnClick() override;

    // The statement the buttons make, from the dialog's choices.
    TClientInvStatement statement() const;

protected:
    void resetChoices() override;
    bool countInvoices() override;
    report::Document buildStatement() override { return statement().build(connection()); }
};

// The opener of the financial reports hub and the invoices view.
void openCustomerStatements(QWidget* parent, int coyCode, const QString& cliCode = {});

} // namespace debtors
