// TSelClientStatementDia ("Generate Client Statements"): one customer's statement to or since
// a date, previewed, printed or e-mailed as a PDF file.
#pragma once

#include <QString>

#include "debtors/CustomerReportDialog.h"
#include "debtors/Statements.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace debtors {

inline const QString CannotFindCustomerText = QStringLiteral("Cannot find this customer.");

class TSelClientStatementDia : public CustomerReportDialog {
public:
    explicit TSelClientStatementDia(QWidget* parent = nullptr);
    ~TSelClientStatementDia() override;

    QString sClientCode;        // customer to preselect, set by the opener
    bool bHasInvoices = false;  // the customer found last has a receivable
    bool bValidClient = false;  // the typed code was found

    QLabel* DateLabel = nullptr;
    QDateEdit* DatePicker = nullptr;
    QComboBox* PaymentsCombo = nullptr;
    QComboBox* SlipCombo = nullptr;
    QCheckBox* LetterheadCheck = nullptr;
    QCheckBox* NotesCheck = nullptr;
    QCheckBox* SinceCheck = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* EmailBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormActivate() override;
    void SinceCheckClick();
    void PreviewBtnClick();
    void PrintBtnClick();
    void EmailBtnClick();
    void ExitBtnClick();

    // The statement the buttons make, from the dialog's choices.
    TClientInvStatement statement() const;

protected:
    void ClientCodeEditChange() override;

private:
    enum class Action { Preview, Print, Email };
    bool mayRun(Action action);
};

// The opener of the financial reports hub and the invoices view.
void openCustomerStatements(QWidget* parent, int coyCode, const QString& cliCode = {});

} // namespace debtors
