// The ledger account pick list: the company's accounts, re-sorted by clicking the titles,
// with "New Acct." to add one where the opener allows it, by handing in the account form:
//     TAcctsListForm list(this, accountFormOpener<company::TCBCashAccountForm>());
// Screens open it through the one look-up below, which says what the choice returns:
//     if (auto code = chooseLedgerAccount(this, iCoyCode, {.tranType = "EXP", .choosing = editing()}))
#pragma once

#include <functional>
#include <optional>

#include "platform/ui/Dialogs.h"
#include "platform/ui/PickList.h"

class QLineEdit;

namespace company {

// Shows the form that adds ledger accounts of company `coyCode`, modally over `parent`.
using NewAccountOpener = std::function<void(QWidget* parent, int coyCode)>;

// The opener of an account form class with the usual contract: made with its parent, told the
// company in `iCoyCode`, shown modally.
template <class AccountForm>
NewAccountOpener accountFormOpener()
{
    return [](QWidget* parent, int coyCode) {
        AccountForm form(parent);
        form.iCoyCode = coyCode;
        ui::showModal(form);
    };
}

inline const QString NoLedgerAccountsText = QStringLiteral("No ledger accounts set up.");

class TAcctsListForm : public ui::GridPickListForm {
public:
    // Without `newAccount` the list cannot add accounts: "New Acct." stays, disabled.
    explicit TAcctsListForm(QWidget* parent = nullptr, NewAccountOpener newAccount = {});

    QString sTranType;  // "INC", "EXP" or "BOTH"; the list shows every account whatever it says

    void FormActivate() override;
    void NewButtonClick() override;
    void SelectBtnClick() { SelectButtonClick(); }
    void NewBtnClick() { NewButtonClick(); }
    void TitleClick(int column);

    QPushButton* SelectBtn = nullptr;  // callers that only show accounts disable it
    QPushButton* NewBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    bool descending() const { return descending_; }

protected:
    std::unique_ptr<db::Query> openRows(db::Connection& connection) override;

private:
    NewAccountOpener newAccount_;
    QString orderField_ = QStringLiteral("ACCTCODE");
    bool descending_ = true;
};

// How a screen opens the ledger account list.
struct LedgerAccountPick {
    QString tranType = QStringLiteral("BOTH");  // "INC", "EXP" or "BOTH", handed to the list as sTranType
    bool choosing = true;                       // "Select" offered; without it the list is only looked at
    bool addsAccounts = false;                  // "New Acct." adds one through the chart of accounts form
};

// Shows the ledger accounts of company `coyCode` modally over `parent` (every account, whatever
// the type asked for); the ACCTCODE chosen, nullopt when the list was closed without a choice
// (Close, Escape) or was only looked at.
std::optional<QString> chooseLedgerAccount(QWidget* parent, int coyCode, const LedgerAccountPick& pick = {});
// The same look-up for a code box: the code chosen goes into `box`, which keeps what it held when
// none was chosen. Whether a code was chosen.
bool pickLedgerAccount(QWidget* parent, int coyCode, QLineEdit* box, const LedgerAccountPick& pick = {});

} // namespace company
