// TJournal_Control_Form, the ledger control record of a company: its description, current
// period and year and the journal counter, with the company's loan and prepaid-tax accounts
// (kept on the depreciation control record).
//
// Use (the journal screen's "Ledger control"):
//     ledger::TJournal_Control_Form form(this);
//     form.iCoyCode = 1;
//     ui::showModal(form);
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

// Declares the screen on which a company's ledger control record is created and changed, together
// with the messages it shows. The caller sets iCoyCode and shows the form; FormActivate loads the
// values, the button methods move between browsing and editing, and FormClose lets go of the
// connection. The widget classes are only forward declared, so code that uses the public widget
// pointers must include their headers.
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {
class RecordMode;
}

namespace ledger {

inline const QString NoLedgerControlText = QStringLiteral("No ledger control record created.");
inline const QString LedgerControlNotSavedText = QStringLiteral("Could not save ledger control record.  Try again.");
inline const QString CodeNotFoundText = QStringLiteral("Code not found.");
inline const QString LoanMustBeIncomeText =
    QStringLiteral("Ledger account for loans must be income. No G.S.T. and not taxable.");
inline const QString PrepaidTaxMustBeExpenseText =
    QStringLiteral("Ledger account for prepaid tax must be expense. No G.S.T. and not taxable.");

class TJournal_Control_Form : public ui::DataForm {
public:
    explicit TJournal_Control_Form(QWidget* parent = nullptr);  // FormCreate
    // Defined in the .cpp file, where RecordMode is a complete type, as the unique_ptr needs for
    // deleting it.
    ~TJournal_Control_Form() override;

    int iCoyCode = 0;

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override;

    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void LoanListBtnClick();
    void TaxListBtnClick();
    void LoanEditChange();
    void TaxEditChange();

    QGroupBox* SetupGroup = nullptr;
    QLineEdit* DescEdit = nullptr;
    QLineEdit* LoanEdit = nullptr;
    QToolButton* LoanListBtn = nullptr;
    QLabel* LoanLabel = nullptr;
    QLineEdit* TaxEdit = nullptr;
    QToolButton* TaxListBtn = nullptr;
    QLabel* TaxLabel = nullptr;
    QDateEdit* BegDatePicker = nullptr;
    QDateEdit* EndDatePicker = nullptr;
    QComboBox* YearCombo = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    // Set by New and Edit and reset by loading, Cancel and a successful Save; isEditing does not
    // read them.
    bool bNew = false;
    bool bEditing = false;

private:
    void loadRecord();  // step 2
    // With loan true an expense account draws the warning, with loan false an income account does.
    void accountChanged(QLineEdit* box, QLabel* label, bool loan);

    std::unique_ptr<ui::RecordMode> mode_;
    QString busName_;
    // True from the first activation until FormClose, so later activations do not reload the
    // boxes.
    bool opened_ = false;
};

} // namespace ledger
