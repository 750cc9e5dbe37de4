// The lines of a bank entry with details: listed, taken out, and edited through the line editor.
#include "cashbook/DepositDetailsForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashbook/CBCshEditForm.h"
#include "cashbook/CashBook.h"
#include "cashbook/FormLook.h"
#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/ColumnColours.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WriteFailure.h"

namespace cashbook {


namespace {

const QString kRemoveFailed = QStringLiteral("Could not remove this transaction.  Please try again.");

} // namespace

TDepositDetailsForm::TDepositDetailsForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("DepositDetailsForm"))
{
    setAccountingHelp(this, 490);
    // A fixed border: the dialog keeps its size.
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    buildLayout();
}

// The grid holds a plain pointer to the query owned by `rows_`. Members are destroyed before the
// base class deletes the child widgets, so the grid lets go of the query here, whether or not
// FormClose ran.
TDepositDetailsForm::~TDepositDetailsForm()
{
    DBGrid1->clearSource();
}

void TDepositDetailsForm::buildLayout()
{
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{QStringLiteral("ACCTCODE"), QStringLiteral("Journal Code"), 100},
                         {QStringLiteral("DESC"), QStringLiteral("Narrative"), 280, 200},
                         ui::GridColumn::money(QStringLiteral("AMOUNT"), QStringLiteral("Amount"), 90),
                         {QStringLiteral("TRANDATE"), QStringLiteral("Trans. Date"), 100},
                         {QStringLiteral("LINEKIND"), QStringLiteral("Tran. Type"), 80}});
    ui::colourColumns(DBGrid1, {SkyBlue, SkyBlue, MoneyGreen, SkyBlue, SkyBlue});
    TotalLabel = new QLabel(this);
    auto button = [this](const QString& text, void (TDepositDetailsForm::*handler)()) { return formButton(this, text, handler); };
    RemoveBtn = button(QStringLiteral("Remove"), &TDepositDetailsForm::RemoveBtnClick);
    EditBtn = button(QStringLiteral("Edit"), &TDepositDetailsForm::EditBtnClick);
    ExitBtn = button(QStringLiteral("Exit"), &TDepositDetailsForm::ExitBtnClick);
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(QStringLiteral("Total Transactions : "), this));
    total->addWidget(TotalLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(RemoveBtn);
    buttons->addWidget(EditBtn);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(total);
    layout->addLayout(buttons);
    resize(720, 420);
}

void TDepositDetailsForm::FormActivate()
{
    // Each time: the line editor may have changed a line.
    try {
        // The rate is kept for EditBtnClick, which hands it to the line editor. `entry_` becomes
        // empty when the bank row is gone; the lines are still listed then, but postChange refuses
        // every change. currentLineId() is evaluated before readLines drops the old query, so the
        // selected line can be found again.
        dGSTPercent = company::companySettings(connection(), iCoyCode).rate;
        entry_ = entryByLink(connection(), iCoyCode, sBnkTrnLnk);
        readLines(currentLineId());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
        return;
    }
    RemoveBtn->setEnabled(!bReconciled);
}

// The order matters: the grid lets go of the query, the query is destroyed, and only then is the
// connection it ran on closed.
void TDepositDetailsForm::FormClose()
{
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
}

// Reads the entry's lines afresh and tries to stay on the line `keepId`; 0 means no particular
// line. The grid is detached first because assigning `rows_` destroys the query it was showing.
void TDepositDetailsForm::readLines(qint64 keepId)
{
    DBGrid1->clearSource();
    rows_ = std::make_unique<db::Query>(connection());
    // The row's identity gets the fixed name LINEID, by which currentLineId and the search below
    // find it; it is also the id that EntryChange takes for a removed or edited line.
    rows_->add(QStringLiteral("SELECT *, %1 AS LINEID,").arg(db::identity()));
    rows_->add(QStringLiteral("CASE WHEN TRANTYPE = 'E' THEN 'Expense' WHEN TRANTYPE = 'I' THEN 'Income' ELSE '' END AS LINEKIND"));
    rows_->add(QStringLiteral("FROM CBACTTR WHERE COYCODE = :sCoy AND BNKTRNLNK = :sLines"));
    rows_->add(QStringLiteral("ORDER BY ") + db::identity());
    rows_->bind(QStringLiteral("sCoy"), coyText(iCoyCode));
    // The lines carry the link made by lineLink() from the entry's link and the company, not the
    // bank row's own link, so binding `sBnkTrnLnk` alone would be the wrong key.
    rows_->bind(QStringLiteral("sLines"), lineLink(sBnkTrnLnk.trimmed(), iCoyCode));
    rows_->open();
    DBGrid1->setSource(rows_.get());
    // The first row is taken when no line was asked for or when the wanted one is no longer
    // listed, for instance after another workstation took it out.
    if (!DBGrid1->isEmpty() && (keepId == 0 || DBGrid1->findRow(QStringLiteral("LINEID"), keepId) < 0))
        DBGrid1->setCurrentRow(0);
    computeTotals();
}

// The sums come from the database, not from the grid rows, with expenses subtracted: an income
// line of 100.00 and an expense line of 30.00 show 70.00. The opener reads the same two fields
// after the dialog closes.
void TDepositDetailsForm::computeTotals()
{
    const EntryTotals totals = entryTotals(connection(), iCoyCode, lineLink(sBnkTrnLnk.trimmed(), iCoyCode));
    dTranAmt = totals.amount;
    dGSTAmt = totals.gst;
    TotalLabel->setText(dTranAmt.text());
}

int TDepositDetailsForm::rowCount() const
{
    return DBGrid1->rowCount();
}

void TDepositDetailsForm::moveTo(int row)
{
    if (row >= 0 && row < rowCount())
        DBGrid1->setCurrentRow(row);
}

// Returns 0 when there is no line to act on: before the first read, after FormClose, or with an
// empty list. The callers treat 0 as "do nothing".
qint64 TDepositDetailsForm::currentLineId() const
{
    if (!rows_ || DBGrid1->isEmpty() || DBGrid1->currentRow() < 0)
        return 0;
    return DBGrid1->currentValue(QStringLiteral("LINEID")).toLongLong();
}

bool TDepositDetailsForm::postChange(const EntryChange& wanted)
{
    // The opening-balance mode is set on a copy here, so neither the remove button nor the line
    // editor has to know about it.
    EntryChange change = wanted;
    change.openingBalance = bOpeningBalance;
    if (!entry_) {
        ui::refuse(NoEntryText);
        return false;
    }
    // The first attempt never accepts an overdraft. A Question result has written nothing, so
    // answering No needs no undoing; Yes repeats the whole posting, which reads the account and
    // the lines again in a transaction of its own. A db::Error passes through to the caller.
    EntryPosted posted = postEntryChange(connection(), *entry_, change);
    if (posted.result == EntryPosting::Question) {
        ui::beep();
        if (ui::confirm(posted.question, ui::Buttons::YesNo) != ui::Answer::Yes)
            return false;
        posted = postEntryChange(connection(), *entry_, change, std::nullopt, true);
    }
    if (posted.result == EntryPosting::Posted)
        return true;
    // Some refusals have no text here (UnknownAccount, NoAmount); they only return false, and the
    // wording is left to the form that asked for the change.
    const QString why = refusalText(posted.result);
    if (!why.isEmpty())
        ui::refuse(why);
    return false;
}

void TDepositDetailsForm::RemoveBtnClick()
{
    const qint64 id = currentLineId();
    if (bReconciled || id == 0)
        return;
    // The position is noted before the re-read, because readLines() without an id goes back to the
    // first row.
    const int row = DBGrid1->currentRow();
    try {
        EntryChange change;
        change.removed = {id};
        if (!postChange(change))
            return;
        // Set as soon as the removal is posted, before the re-read, so the opener learns of it
        // even if reading the lines then fails.
        bRemoved = true;
        readLines();
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, kRemoveFailed);
        return;
    }
    // Stays at the same position, where the next line has moved up. With three lines, removing the
    // last (row 2) leaves two, and min(2, 1) selects row 1.
    if (!DBGrid1->isEmpty())
        DBGrid1->setCurrentRow(std::min(row, rowCount() - 1));
    RemoveBtn->setEnabled(!bReconciled);
}

void TDepositDetailsForm::EditBtnClick()
{
    if (currentLineId() == 0)
        return;
    TCBCshEditForm editor(this);
    editor.setWindowTitle(windowTitle());
    editor.bReconciled = bReconciled;
    editor.bGSTEnabled = bGSTEnabled;
    editor.bAmtChanged = false;
    editor.iCoyCode = iCoyCode;
    // The editor posts through this form's postChange, so its edit uses the same entry,
    // opening-balance mode and overdraft question. The callback captures `this`, which is sound
    // because the editor is a local that ends before this method returns.
    editor.entry = {.lineId = currentLineId(),
                    .gstPercent = dGSTPercent,
                    .post = [this](const EntryChange& change) { return postChange(change); }};
    ui::showModal(editor);
    // Only the totals are recomputed here; reading the rows again is left to FormActivate.
    if (editor.bAmtChanged) {
        bNewAmt = true;
        try {
            computeTotals();
        } catch (const db::Error& e) {
            ui::showFailure(e.message());
        }
    }
}

void TDepositDetailsForm::ExitBtnClick()
{
    close();
}

} // namespace cashbook
