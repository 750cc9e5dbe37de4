// TDepositDetailsForm, the lines of one bank entry with details: the receipts deposited into it
// and the cash lines taken into it. "Remove" takes a line (and the receipt behind it) out of the
// entry, "Edit" opens the line editor on it. Each removal and each edit is posted at once with
// the entry's amount and the account's balance (cashbook/EntryDetails.h), the overdraft question
// asked before anything is written; the opener reads back what changed.
//
// Use (the bank form's "Details"):
//     cashbook::TDepositDetailsForm details(this);
//     details.setWindowTitle("Details for : " + account + " Transaction no : " + ref);
//     details.iCoyCode = 1; details.sBnkTrnLnk = entryLink; details.sBnkLinkNo = bankLink;
//     details.bReconciled = reconciled; details.bGSTEnabled = company.gstEnabled;
//     ui::showModal(details);
//     if (details.bRemoved || details.bNewAmt) show(details.dTranAmt);   // already posted
#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "cashbook/EntryDetails.h"
#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QLabel;
class QPushButton;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

namespace cashbook {

class TDepositDetailsForm : public ui::DataForm {
public:
    explicit TDepositDetailsForm(QWidget* parent = nullptr);
    ~TDepositDetailsForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    QString sBnkTrnLnk;  // the bank row's own link, bank-acctno-ref
    QString sBnkLinkNo;  // the bank row's BANKLINK
    bool bReconciled = false;
    bool bGSTEnabled = false;
    bool bOpeningBalance = false;  // opened in opening-balance mode: no balance moves
    // Read back.
    bool bRemoved = false;
    bool bNewAmt = false;
    sys::Money dTranAmt;
    sys::Money dGSTAmt;
    sys::Percent dGSTPercent;

    ui::DataGrid* DBGrid1 = nullptr;
    QLabel* TotalLabel = nullptr;
    QPushButton* RemoveBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void RemoveBtnClick();
    void EditBtnClick();
    void ExitBtnClick();

    int rowCount() const;
    void moveTo(int row);
    qint64 currentLineId() const;
    // Posts `change` to the entry, asking the overdraft question first when the new balance
    // needs it; shows why a change is refused. Returns whether it was posted.
    bool postChange(const EntryChange& change);

private:
    void buildLayout();
    void readLines(qint64 keepId = 0);
    void computeTotals();

    std::unique_ptr<db::Query> rows_;
    std::optional<EntryKey> entry_;
};

} // namespace cashbook
