// TOverdueStatementDia ("Generate overdue invoice(s) statement"): a reminder of one
// customer's unpaid invoices that fell due before a date, previewed, printed or e-mailed.
#pragma once

#include <QString>

#include "debtors/CustomerReportDialog.h"
#include "debtors/DebtReportDiaForm.h"
#include "debtors/Statements.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;

namespace debtors {

class TOverdueStatementDia : public CustomerReportDialog {
public:
    explicit TOverdueStatementDia(QWidget* parent = nullptr);
    ~TOverdueStatementDia() override;

    QString sClientCode;
    bool bHasInvoices = false;  // unpaid invoices entered by the date shown when the customer was found
    bool bValidClient = false;

    QDateEdit* DatePicker = nullptr;
    QComboBox* SlipCombo = nullptr;
    QCheckBox* LetterheadCheck = nullptr;
    QCheckBox* NotesCheck = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* EmailBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormActivate() override;
    void PreviewBtnClick();
    void PrintBtnClick();
    void EmailBtnClick();
    void ExitBtnClick();

    TOverDueInvStatement statement() const;

protected:
    void ClientCodeEditChange() override;

private:
    bool mayRun(const QString& noInvoicesText);
};

// The opener of the debtors view's "Over due".
void openOverdueStatement(QWidget* parent, int coyCode, const QString& cliCode);

} // namespace debtors
