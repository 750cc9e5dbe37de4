// The bank statement report's dialog.
#include "cashbook/BankStatementDiaForm.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "cashbook/AcctSelForm.h"
#include "cashbook/CBBankStatementRptForm.h"
#include "cashbook/FormLook.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace cashbook {

// Lets the user choose a bank account and a date range and builds the bank statement report from
// them. The constructor lays out the controls, and resetChoices loads accounts_ and the starting
// choices. The account can then be changed by typing, from the pick list or with the navigator.
// Those paths share current_, an index into accounts_ or -1 for none, and filling_, which marks
// text set by showAccount itself. The report takes its account from the number box, not from
// current_.
TBankStatementDiaForm::TBankStatementDiaForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("BankStatementDiaForm"),
                                .placement = ui::Placement::Position,
                                .titlePrefix = QStringLiteral("Bank Statement Report Dialogue for :  "),
                                .helpContext = 750,
                                .previewCaption = BankStatementCaption,
                                .printText = QStringLiteral("Print"),
                                .previewText = QStringLiteral("Preview"),
                                .exitText = QStringLiteral("Exit"),
                                .keepChoices = true})
{
    setHelpFile(AccountingHelpFile);
    AcctNoEdit = new QLineEdit(this);
    ui::fitToColumn(AcctNoEdit, QStringLiteral("CBBNKACT"), QStringLiteral("ACCTNO"));
    AcctNoEdit->setFixedWidth(AcctNoEdit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 16 + 12);
    AcctListBtn = pickListButton(this, QStringLiteral("View/select from bank account list"));
    BankCodeEdit = new QLineEdit(this);
    // The bank code only follows the chosen account, so the box is read-only and takes no focus.
    BankCodeEdit->setReadOnly(true);
    BankCodeEdit->setFocusPolicy(Qt::NoFocus);
    BankCodeEdit->setFixedWidth(BankCodeEdit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 6 + 12);
    AcctDescLabel = new QLabel(this);
    fitLookupLabels({AcctDescLabel});
    AccountNavigator = new ui::RecordNavigator(this, ui::RecordNavigator::Step([this](int step) {
                                                   // With no current account an empty key is passed,
                                                   // which also avoids indexing the list with -1. When
                                                   // there is no account to step to, the display stays
                                                   // as it is.
                                                   const QString link = current_ >= 0 ? accounts_[current_].bankLink : QString();
                                                   if (const auto next = steppedAccount(accounts_, link, step))
                                                       for (int i = 0; i < accounts_.size(); ++i)
                                                           if (accounts_[i].bankLink == next->bankLink)
                                                               showAccount(i);
                                               }),
                                               QStringLiteral("Move through the bank accounts"));
    auto* account = new QWidget(this);
    auto* row = new QHBoxLayout(account);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{AcctNoEdit, AcctListBtn, BankCodeEdit, AccountNavigator})
        row->addWidget(w);
    row->addStretch();
    addRow(QStringLiteral("Bank Account :"), account);
    addRow(AcctDescLabel);
    addDateRange({.fromText = QStringLiteral("From :"), .toText = QStringLiteral("To :")});
    // textChanged also fires when code sets the text. AcctListBtnClick depends on that, and
    // showAccount has to suppress it with filling_.
    connect(AcctNoEdit, &QLineEdit::textChanged, this, [this] { AcctNoEditChange(); });
    connect(AcctListBtn, &QToolButton::clicked, this, [this] { AcctListBtnClick(); });
}

void TBankStatementDiaForm::resetChoices()
{
    const auto [from, to] = statementPeriod(sys::today());
    Dates->FromPicker->setDate(from);
    Dates->ToPicker->setDate(to);
    // The list must be loaded before showAccount, which indexes into it; -1 stands for a company
    // without accounts.
    accounts_ = bankAccounts(connection(), iCoyCode);
    showAccount(accounts_.isEmpty() ? -1 : 0);
}

// The index must be -1 or a valid position in accounts_, as only negative values are caught.
void TBankStatementDiaForm::showAccount(int index)
{
    current_ = index;
    // Setting the number box calls AcctNoEditChange at once; without the flag it would search the
    // list and query the bank name a second time.
    filling_ = true;
    if (index < 0) {
        AcctNoEdit->clear();
        BankCodeEdit->clear();
        AcctDescLabel->clear();
    } else {
        const BankAccount& a = accounts_[index];
        AcctNoEdit->setText(a.acctNo);
        BankCodeEdit->setText(a.bankCode);
        AcctDescLabel->setText(bankName(connection(), a.bankCode) + QLatin1Char(' ') + a.description);
    }
    filling_ = false;
}

// Runs on each change of the text and looks for an exact match in the loaded list, without a query
// until one is found.
void TBankStatementDiaForm::AcctNoEditChange()
{
    const QString acct = AcctNoEdit->text().trimmed();
    if (filling_ || acct.isEmpty())
        return;
    for (int i = 0; i < accounts_.size(); ++i) {
        if (accounts_[i].acctNo == acct) {
            current_ = i;
            BankCodeEdit->setText(accounts_[i].bankCode);
            AcctDescLabel->setText(bankName(connection(), accounts_[i].bankCode) + QLatin1Char(' ')
                                   + accounts_[i].description);
            return;
        }
    }
    // Shown while a number is only partly typed as well. current_ keeps the last account matched,
    // so the navigator steps on from there.
    AcctDescLabel->setText(NoSuchBankAccountText);
}

void TBankStatementDiaForm::AcctListBtnClick()
{
    TAcctSelForm list(this);
    list.sCoyCode = QString::number(iCoyCode);
    // Setting the text runs AcctNoEditChange, which fills in the bank code and description; a
    // cancelled list changes nothing.
    if (ui::showModal(list) == QDialog::Accepted)
        AcctNoEdit->setText(list.CodeHolder);
}

report::Document TBankStatementDiaForm::build()
{
    TCBBankStatementRptForm report;
    report.iCoyCode = QString::number(iCoyCode);
    // The box is read because current_ may still point to an earlier account when the typed number
    // matched none.
    report.sAcctNo = AcctNoEdit->text().trimmed();
    report.dFrom = Dates->from();
    report.dTo = Dates->to();
    return report.build(connection());
}

} // namespace cashbook
