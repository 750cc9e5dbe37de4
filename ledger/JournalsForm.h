// TJournalsForm, the journal accounts of a company: each with its code, description, default
// debit and credit ledger accounts and the balance of its unposted adjustment lines.
//
// Use (the journal screen's "Maintain journals"):
//     ledger::TJournalsForm form(this);
//     form.iCoyCode = 1;
//     ui::showModal(form);
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

// Declares the journal accounts screen and the messages it shows. The caller sets iCoyCode before
// showing the form, since the first activation reads that company's list. The click and change
// handlers are public members that the constructor connects to the widgets, while reading the list
// and filling the boxes stay private.
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Query;
}

namespace ui {
class DataGrid;
class RecordMode;
class RecordNavigator;
}

namespace ledger {

inline const QString NoJournalCodeText = QStringLiteral("Please enter a unique journal code.");
inline const QString DuplicateJournalCodeText = QStringLiteral("This code is a duplicate of an existing one.");
inline const QString JournalAccountNotSavedText = QStringLiteral("Journal account not saved. Try again.");
inline const QString JournalAccountHasLinesText = QStringLiteral("Could not delete.  This account has transactions.");
inline const QString JournalAccountNotDeletedText = QStringLiteral("Journal account not deleted. Try again.");
inline const QString ConfirmDeleteJournalAccountText = QStringLiteral("Confirm you wish to delete this journal account.");
// Asked when the debit box was the one changed; CreditTypeDiffersText is for the credit box.
inline const QString DebitTypeDiffersText = QStringLiteral("Credit account is a different type to debit account. Proceed?");
inline const QString CreditTypeDiffersText = QStringLiteral("Credit account is different type to debit account.  Proceed?");

class TJournalsForm : public ui::DataForm {
public:
    explicit TJournalsForm(QWidget* parent = nullptr);  // FormCreate
    // Defined in the .cpp, because the unique_ptr members need the complete db::Query and
    // ui::RecordMode types to delete them.
    ~TJournalsForm() override;

    // Goes into each query, save and delete; changing it later does not by itself read the list
    // again.
    int iCoyCode = 0;

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override;

    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void DrListBtnClick();
    void CrListBtnClick();
    void DrEditChange();
    void CrEditChange();

    QGroupBox* AccountGroup = nullptr;
    QLineEdit* CodeEdit = nullptr;
    QLineEdit* DescEdit = nullptr;
    QLabel* BalanceLabel = nullptr;
    QLineEdit* DrEdit = nullptr;
    QToolButton* DrListBtn = nullptr;
    QLabel* DrLabel = nullptr;
    QLineEdit* CrEdit = nullptr;
    QToolButton* CrListBtn = nullptr;
    QLabel* CrLabel = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::RecordNavigator* Navigator = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;

    // Whether the pair of default accounts may be saved; Save's rule in mode_ reads it.
    bool bAcctOk = false;
    // True while the list is open, but lowered for the time openAccounts and showAccount work;
    // both put back the value they found.
    bool bTablesOpen = false;

private:
    void openAccounts(const QString& code);  // the list read again, positioned on `code`
    void showAccount();                       // step 2
    void defaultChanged(bool debit);          // step 5

    // Owns the rows DBGrid1 shows; call clearSource() on the grid before replacing or resetting
    // it.
    std::unique_ptr<db::Query> accounts_;
    std::unique_ptr<ui::RecordMode> mode_;
};

} // namespace ledger
