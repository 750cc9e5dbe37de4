// The stock take form and its sheet builder.
#include "stock/StockTakeForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/KeysetList.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/Schema.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgressDialog.h"
#include "platform/ui/RecordKeys.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/WriteFailure.h"
#include "stock/NewPriceBreaksForm.h"
#include "stock/StkTakeAuditForm.h"
#include "stock/StockItemList.h"
#include "stock/StockLineForm.h"
#include "stock/StockSettings.h"
#include "stock/StockTake.h"
#include "stock/StockTakeReports.h"

namespace stock {

namespace {

// Buttons get their parent later, from the layout they are added to. Auto-default is switched off
// because in a dialog Enter typed in a field could otherwise press one of them; Enter in CountEdit
// has its own connection to SaveBtnClick.
QPushButton* button(const QString& caption, const QString& hint = {})
{
    auto* b = new QPushButton(caption);
    b->setAutoDefault(false);
    b->setToolTip(hint);
    return b;
}

// The hourglass for the duration of a run.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each object must push exactly one and pop exactly
    // one. Copying is deleted because a copy would pop a cursor it had never pushed.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString businessName(db::Connection& connection, int coyCode)
{
    return company::companySettings(connection, coyCode).name;
}

} // namespace

// ---- The stock take form

TStockTakeForm::TStockTakeForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("StockTakeForm"))
{
    setHelpContext(1560);
    setWindowTitle(QStringLiteral("Carrying out stock take for:  "));
    setCloseWarning(QStringLiteral("Save or cancel to exit."));

    StockGrid = new ui::DataGrid;
    StockGrid->setColumns({{QStringLiteral("MATCODE"), QStringLiteral("Code"), 130, 100},
                           {QStringLiteral("MATDESC"), QStringLiteral("Description"), 280, 200},
                           // What the stock file held when the sheet was made, beside what was counted.
                           {QStringLiteral("NOITEMS"), QStringLiteral("In stock"), 70, 0,
                            Qt::AlignRight | Qt::AlignVCenter},
                           {QStringLiteral("STKAMOUNT"), QStringLiteral("Counted"), 70, 0,
                            Qt::AlignRight | Qt::AlignVCenter}});
    // A click on a heading runs an empty handler. The rows stay in MATCODE order, the key that
    // openSheet pages and seeks by.
    StockGrid->setTitleClicked([](int) {});
    // The detail follows the grid only while browsing with the sheet open. bTablesOpen is still
    // false while FormActivate loads the grid, so row changes raised during the load are ignored
    // and FormActivate draws the detail itself at the end.
    StockGrid->setRowChanged([this](int) {
        if (bBrowsing && bTablesOpen)
            showDetail();
    });
    Navigator = new ui::RecordNavigator(nullptr, StockGrid);

    CodeSearchEdit = new QLineEdit;
    CodeSearchEdit->setMaxLength(25);
    DescSearchEdit = new QLineEdit;
    DescSearchLabel = new QLabel(QStringLiteral("Search by description :"));
    DescSearchLabel->setBuddy(DescSearchEdit);
    // Both searches run on every change of the text, so the grid moves while the user is still
    // typing.
    connect(CodeSearchEdit, &QLineEdit::textChanged, this, [this] { CodeSearchEditChange(); });
    connect(DescSearchEdit, &QLineEdit::textChanged, this, [this] { DescSearchEditChange(); });
    auto* searchLabel = new QLabel(QStringLiteral("Search by code:"));
    searchLabel->setBuddy(CodeSearchEdit);
    auto* search = new QGridLayout;
    search->addWidget(searchLabel, 0, 0);
    search->addWidget(CodeSearchEdit, 0, 1);
    search->addWidget(DescSearchLabel, 1, 0);
    search->addWidget(DescSearchEdit, 1, 1);

    ItemBox = new QGroupBox(QStringLiteral(" Stock Item  "));
    BarCodeLabel = new QLabel;
    CodeLabel = new QLabel;
    DescCaption = new QLabel(QStringLiteral("Description :"));
    DescLabel = new QLabel;
    DescLabel->setWordWrap(true);
    AuthorCaption = new QLabel(QStringLiteral("Author :"));
    AuthorLabel = new QLabel;
    CountLabel = new QLabel(QStringLiteral("Number in stock :"));
    CountEdit = new ui::NumberBox;
    CountEdit->setMaximumWidth(120);
    CountLabel->setBuddy(CountEdit);
    auto* item = new QGridLayout(ItemBox);
    item->addWidget(new QLabel(QStringLiteral("Bar code :")), 0, 0);
    item->addWidget(BarCodeLabel, 0, 1);
    item->addWidget(new QLabel(QStringLiteral("Code :")), 1, 0);
    item->addWidget(CodeLabel, 1, 1);
    item->addWidget(DescCaption, 2, 0, Qt::AlignTop);
    item->addWidget(DescLabel, 2, 1);
    item->addWidget(AuthorCaption, 3, 0);
    item->addWidget(AuthorLabel, 3, 1);
    item->addWidget(CountLabel, 4, 0);
    item->addWidget(CountEdit, 4, 1, Qt::AlignLeft);
    item->setColumnStretch(1, 1);

    ExitBtn = button(QStringLiteral("Exit"));
    EditBtn = button(QStringLiteral("Edit"));
    SaveBtn = button(QStringLiteral("Save"));
    CancelBtn = button(QStringLiteral("Cancel"));
    LoadBtn = button(QStringLiteral("Load from inventory"), QStringLiteral("Load stock take table from inventory"));
    AuditBtn = button(QStringLiteral("Audit report"),
                      QStringLiteral("Report to check actual stock level against items in inventory"));
    UpdateBtn = button(QStringLiteral("Update stock"),
                       QStringLiteral("Updates the stock levels in the inventory table and clears the stock take table"));
    StockValueBtn = button(
        QStringLiteral("Stock value"),
        QStringLiteral("Run report to provide the value of stock on hand. Run immediately after updating stock"));
    ClearBtn = button(QStringLiteral("Clear stock take"),
                      QStringLiteral("Clears the stock take records and allows you to create a new set."));
    ListSelectBtn = button(QStringLiteral("List / Select"));
    // Each button is paired with the member function its click runs. A new button needs a line
    // here as well as a place in one of the button layouts below.
    const std::pair<QPushButton*, void (TStockTakeForm::*)()> handlers[] = {
        {ExitBtn, &TStockTakeForm::ExitBtnClick},       {EditBtn, &TStockTakeForm::EditBtnClick},
        {SaveBtn, &TStockTakeForm::SaveBtnClick},       {CancelBtn, &TStockTakeForm::CancelBtnClick},
        {LoadBtn, &TStockTakeForm::LoadBtnClick},       {AuditBtn, &TStockTakeForm::AuditBtnClick},
        {UpdateBtn, &TStockTakeForm::UpdateBtnClick},   {StockValueBtn, &TStockTakeForm::StockValueBtnClick},
        {ClearBtn, &TStockTakeForm::ClearBtnClick},     {ListSelectBtn, &TStockTakeForm::ListSelectBtnClick},
    };
    // The handler is copied into the lambda by an init-capture because C++17 does not allow a
    // structured binding to be captured by name. The pointer must be held by value, as the loop
    // variable is gone by the time a button is clicked.
    for (const auto& [b, handler] : handlers)
        connect(b, &QPushButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
    // Enter in the count box does the same as Save, so a count can be keyed without the mouse.
    // SaveBtnClick returns at once when no count is being entered.
    connect(CountEdit, &QLineEdit::returnPressed, this, [this] { SaveBtnClick(); });

    auto* countButtons = new QHBoxLayout;
    for (QPushButton* b : {EditBtn, SaveBtn, CancelBtn})
        countButtons->addWidget(b);
    auto* sheetButtons = new QVBoxLayout;
    for (QPushButton* b : {LoadBtn, AuditBtn, UpdateBtn, StockValueBtn, ClearBtn, ListSelectBtn})
        sheetButtons->addWidget(b);
    sheetButtons->addStretch();
    sheetButtons->addWidget(ExitBtn);

    auto* left = new QVBoxLayout;
    left->addLayout(search);
    left->addWidget(StockGrid, 1);
    left->addWidget(Navigator);
    auto* right = new QVBoxLayout;
    right->addWidget(ItemBox);
    right->addLayout(countButtons);
    right->addLayout(sheetButtons, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);
    resize(960, 640);
}

// The order matters: the grid holds a plain pointer to the list in sheet_, and the list was built
// on the connection. So the grid lets go first, then the list is destroyed, and the connection is
// closed last.
TStockTakeForm::~TStockTakeForm()
{
    StockGrid->clearSource();
    sheet_.reset();
    closeConnection();
}

// Reopens the sheet at each activation, not just the first, so the grid is read afresh when the
// user comes back to the form. The steps run in order: tables checked, settings read, sheet
// opened, then captions, buttons and detail set from them.
void TStockTakeForm::FormActivate()
{
    // A message box closing while a count is typed activates the form again: keep the count.
    if (bEditing)
        return;
    // Cleared first and set again only after openSheet succeeds. An early return or a db::Error
    // therefore leaves it false, which keeps the searches and the row handler from using a sheet
    // that did not open.
    bTablesOpen = false;
    try {
        db::Connection& c = connection();
        // Stops at the first table that is missing and names it by the file name in its schema
        // definition, or by the table name when the schema has no definition for it.
        for (const char* table : {"CBCNTRL", "STKTAKE", "STKCNTRL", "MATERIALS", "STKLINE"}) {
            if (!c.hasTable(QLatin1String(table))) {
                const db::TableDef* def = db::Schema::instance().find(QLatin1String(table));
                ui::showError(QStringLiteral("Unable to open all tables...failed on ")
                              + (def ? def->fileName : QLatin1String(table)));
                return;
            }
        }
        busName_ = businessName(c, iCoyCode);
        // Must be read before setEditing and showDetail run, since both use bHasBooks to decide
        // whether the author is shown.
        bHasBooks = isBookMode(c, iCoyCode);
        // currentCode() is evaluated before openSheet starts, so the code is taken from the old
        // grid contents before they are cleared. A user standing on item A100 is put back on A100
        // after the reload.
        openSheet(currentCode());
        bTablesOpen = true;
    } catch (const db::Error& error) {
        ui::showError(error.message());
        return;
    }
    setBackgroundColour(ui::WheatColour);
    setWindowTitle(QStringLiteral("Carrying out stock take for:  ") + busName_);
    DescCaption->setText(bHasBooks ? QStringLiteral("Title :") : QStringLiteral("Description :"));
    DescSearchLabel->setText(bHasBooks ? QStringLiteral("Search by title ;") : QStringLiteral("Search by description :"));
    // Comes after openSheet because it looks at the grid's current row to decide whether Edit is
    // enabled.
    setEditing(false);
    showDetail();
}

// Releases the grid, the list and the connection in the same order as the destructor, and turns
// off the searches and the row handler until the next FormActivate has opened the sheet again.
void TStockTakeForm::FormClose()
{
    StockGrid->clearSource();
    sheet_.reset();
    closeConnection();
    bTablesOpen = false;
}

// Replaces the list behind the grid with a fresh read of the company's rows and goes to keepCode,
// or to the start when keepCode is empty. It does not catch db::Error, so each caller has to. The
// caller also redraws the detail afterwards with showDetail.
void TStockTakeForm::openSheet(const QString& keepCode)
{
    // The grid must drop its source before sheet_ is assigned below: the assignment destroys the
    // old list, and the grid would be left pointing at it.
    StockGrid->clearSource();
    // A window of the sheet by code: a sheet of the whole stock file opens, and goes to an item
    // searched for or just counted, by a seek instead of a read of the rows before it.
    sheet_ = std::make_unique<db::KeysetList>(connection(), QStringLiteral("SELECT * FROM STKTAKE"),
                                              QStringLiteral("COYCODE =:iCoyCode"), QStringLiteral("MATCODE"),
                                              db::identity(QStringLiteral("STKTAKE")), false);
    sheet_->bind(QStringLiteral("iCoyCode"), iCoyCode);
    // The row is looked up before the list is handed to the grid, so the grid can open at that
    // position at once instead of showing the top and then moving.
    const QVariantList at = keepCode.isEmpty() ? QVariantList() : sheet_->findRow(QStringLiteral("MATCODE"), keepCode);
    StockGrid->setSource(sheet_.get(), at);
}

// Gives an empty string when no row is current. openSheet reads that as having no place to return
// to, so the result can be passed on without a check.
QString TStockTakeForm::currentCode() const
{
    return StockGrid->currentRow() < 0 ? QString() : StockGrid->currentValue(QStringLiteral("MATCODE")).toString();
}

bool TStockTakeForm::moveToCode(const QString& matCode)
{
    return StockGrid->findRow(QStringLiteral("MATCODE"), matCode) >= 0;
}

// Shows the current row's item, or blanks when there is none. The count already stored is not put
// in CountEdit; it is seen in the grid's Counted column.
void TStockTakeForm::showDetail()
{
    // Edit counts the item shown: with an empty sheet there is none.
    ui::enableOnRecord({EditBtn}, bBrowsing, StockGrid->currentRow() >= 0);
    if (StockGrid->currentRow() < 0) {
        for (QLabel* l : {BarCodeLabel, CodeLabel, DescLabel, AuthorLabel})
            l->clear();
        CountEdit->setText(QStringLiteral("0"));
        return;
    }
    BarCodeLabel->setText(StockGrid->currentValue(QStringLiteral("BARCODE")).toString());
    CodeLabel->setText(StockGrid->currentValue(QStringLiteral("MATCODE")).toString());
    DescLabel->setText(StockGrid->currentValue(QStringLiteral("MATDESC")).toString());
    // Outside book mode the text is empty, to match the author caption that setEditing hides.
    AuthorLabel->setText(bHasBooks ? StockGrid->currentValue(QStringLiteral("AUTHOR")).toString() : QString());
}

// The one place that switches between browsing and counting, and it keeps bEditing and bBrowsing
// opposites. Set neither flag elsewhere, or the buttons and the row handler will disagree about
// the mode.
void TStockTakeForm::setEditing(bool editing)
{
    bEditing = editing;
    bBrowsing = !editing;
    CountLabel->setVisible(editing);
    CountEdit->setVisible(editing);
    AuthorCaption->setVisible(bHasBooks);
    // SaveBtnClick stores the count on whatever row is current when it runs. Disabling the grid
    // and the navigator keeps a click there from changing that row while a count is typed, and
    // disabling Load and Update keeps them from replacing the sheet.
    for (QWidget* w : std::initializer_list<QWidget*>{LoadBtn, UpdateBtn, CodeSearchEdit, StockGrid, Navigator})
        w->setEnabled(!editing);
    SaveBtn->setEnabled(editing);
    CancelBtn->setEnabled(editing);
    ui::enableOnRecord({EditBtn}, !editing, StockGrid->currentRow() >= 0);
}

void TStockTakeForm::EditBtnClick()
{
    if (StockGrid->currentRow() < 0) {
        ui::refuse(kNoCountsToEdit);
        return;
    }
    setEditing(true);
    // The box starts from zeros and not from the stored count, and the text is selected so the
    // first key replaces it. The number typed is the whole new count, not an addition: a row
    // holding 5 that is counted again as 7 ends as 7.
    CountEdit->setText(QStringLiteral("00"));
    CountEdit->setFocus();
    CountEdit->selectAll();
}

// Checks the number, writes it, and only then leaves the counting mode. Every failure before that
// returns with bEditing still true, so the typed count stays in the box to be corrected or saved
// again.
void TStockTakeForm::SaveBtnClick()
{
    // Needed because Enter in CountEdit calls this directly, without regard to whether the Save
    // button is enabled.
    if (!bEditing || !sheet_)
        return;
    bool ok = false;
    const double count = CountEdit->number(&ok);
    const QString text = CountEdit->text().trimmed();
    if (!ok || text.isEmpty()) {
        // Nothing is stored, and the count is still being entered.
        ui::refuse(invalidNumberText(text));
        return;
    }
    // Remembered so the reload below can return to the item just counted.
    const QString code = currentCode();
    try {
        // False means the row is no longer on the sheet, for example because the sheet was cleared
        // elsewhere while the count was typed. A failed write arrives as db::Error instead.
        if (!saveStockCount(connection(), StockGrid->currentRecordId(), count)) {
            ui::refuse(kCountNotSaved);
            return;
        }
    } catch (const db::Error& error) {
        ui::showWriteFailure(error, kCountNotSaved);
        return;
    }
    // The count is stored by now, so counting ends whether or not the reload succeeds. An error in
    // openSheet is reported as a read error and not as a count that was not saved.
    setEditing(false);
    try {
        openSheet(code);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
    showDetail();
}

// Nothing has been written at this point, so leaving the mode is enough. The abandoned number
// stays in the hidden box until EditBtnClick overwrites it.
void TStockTakeForm::CancelBtnClick()
{
    setEditing(false);
    showDetail();
}

void TStockTakeForm::LoadBtnClick()
{
    TStockTakeSelectionForm builder(this);
    builder.iCoyCode = iCoyCode;
    // The builder borrows this form's connection by pointer. That holds because the dialog is a
    // local object run modally, so it is gone before the form can close the connection.
    builder.connection = &connection();
    ui::showModal(builder);
    try {
        // The sheet is read again however the dialog was left, since the builder does not report
        // whether it made one. With no row current before, the new sheet opens at its start.
        openSheet(currentCode());
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
    showDetail();
}

void TStockTakeForm::AuditBtnClick()
{
    TStkTakeAuditForm audit(this);
    audit.iCoyCode = iCoyCode;
    ui::showModal(audit);
}

void TStockTakeForm::UpdateBtnClick()
{
    // Posting replaces the stock on hand of every item on the sheet and empties it: it is asked
    // for, and what it did is said.
    int rows = 0;
    try {
        // Counted first so the question can state the number of rows, and so an empty sheet is
        // refused before anything is asked.
        rows = sheetRowCount(connection(), iCoyCode);
    } catch (const db::Error& error) {
        ui::showError(error.message());
        return;
    }
    if (rows == 0) {
        ui::refuse(kNoSheetToPost);
        return;
    }
    if (!ui::askYesNo(kConfirmPostSheet.arg(rows)))
        return;
    // The catch below changes this to Cancelled. Without that, a failed posting would keep the
    // starting value and be announced as a success.
    PostResult result = PostResult::Posted;
    PostedCounts posted;
    {
        // The grid's reads stand aside while the posting writes.
        StockGrid->clearSource();
        // The list is destroyed here, so the sheet must be reopened below for every outcome,
        // including a cancel or a failure.
        sheet_.reset();
        // Lives only in this inner block, so the progress window is gone before any result message
        // appears.
        ui::ProgressDialog progress(QStringLiteral("Updating stock levels..."), this);
        try {
            // The lambda passes progress on and returns false when the run should stop. As an
            // example of the posting rule, take an item recorded as 10 and counted as 9, with 2
            // sold since, so 8 on hand: it moves by 9 - 10 = -1 and ends at 7, which is the count
            // less the 2 sold.
            result = postStockTake(connection(), iCoyCode,
                                   [&](int done, int total) { return progress.carryOn(done, total); }, &posted);
        } catch (const db::Error& error) {
            ui::showWriteFailure(error, kPostingIncomplete);
            result = PostResult::Cancelled;
        }
    }
    // NoSheet is still possible after the row check above, because another workstation can empty
    // the sheet while the question is on screen. Cancelled gets no message here: the user chose
    // it, or the catch has already reported the failure.
    if (result == PostResult::NoSheet)
        ui::refuse(kNoSheetToPost);
    else if (result == PostResult::NoItemFound)
        ui::refuse(kNoCountedItemFound);
    try {
        openSheet(QString());
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
    showDetail();
    // Said after the reload, so the grid behind the message already shows the state it describes.
    // The figures in posted are used for this result only.
    if (result == PostResult::Posted) {
        ui::showMessage(kSheetPosted.arg(posted.rows).arg(posted.itemsChanged));
        if (!posted.movedMeanwhile.isEmpty())
            ui::showMessage(kMovedWhileCounting.arg(posted.movedMeanwhile.join(QStringLiteral(", "))));
    }
}

void TStockTakeForm::StockValueBtnClick()
{
    // The stock value report is shown under the stock take review caption, the same one
    // ExitBtnClick tests. An open stock value preview therefore also holds back Exit, so change
    // the caption in both places or in neither.
    if (report::Preview::refuseIfOpen(kStockTakeReviewCaption, kStockValueRunning))
        return;
    try {
        report::Preview::show(stockValueDocument(connection(), iCoyCode, sys::today()), kStockTakeReviewCaption, {},
                              this);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TStockTakeForm::ClearBtnClick()
{
    if (!ui::askYesNo(kConfirmClearSheet))
        return;
    // The grid and its list let go of the sheet before its rows are deleted, as in UpdateBtnClick.
    // It is reopened below even when the clear fails, because the rows are then still there to be
    // shown.
    StockGrid->clearSource();
    sheet_.reset();
    try {
        clearStockTake(connection(), iCoyCode);
    } catch (const db::Error& error) {
        ui::showWriteFailure(error, kSheetNotCleared);
    }
    try {
        openSheet(QString());
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
    showDetail();
}

void TStockTakeForm::ListSelectBtnClick()
{
    try {
        const StockPick pick = pickStockItem(this, connection(), iCoyCode, bBrowsing);
        if (pick.selected)
            moveToCode(pick.code);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TStockTakeForm::ExitBtnClick()
{
    // The previews are opened with this form passed to them, so Exit refuses while one is up
    // instead of closing the form under it.
    if (report::Preview::refuseIfOpen(kStockTakeReviewCaption, kStockTakeReviewRunning))
        return;
    close();
}

// Moves the grid to the first sheet row (by code) that meets `condition`; false when none does.
bool TStockTakeForm::searchAndMove(const QString& condition, const QString& parameter, const QString& text)
{
    // The condition is SQL text beginning with AND, and its placeholder must have the name given
    // in parameter. The typed text reaches the query only as a bound value, so a quote in it
    // cannot break the statement.
    db::Query q(connection());
    q.add(QStringLiteral("SELECT MATCODE FROM STKTAKE"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(condition);
    q.add(QStringLiteral("ORDER BY MATCODE"));
    q.bind(QStringLiteral("iCoyCode"), iCoyCode);
    // LIKE reads % and _ as wildcards. The conditions passed in end with an ESCAPE clause naming
    // the backslash (written twice in the C++ literal), which has to agree with the escaping done
    // by containsPattern.
    q.bind(parameter, db::containsPattern(text));
    q.open();
    // With no match the grid is not moved, so a mistyped letter leaves the user on the last item
    // found.
    if (q.eof())
        return false;
    moveToCode(q.asString(QStringLiteral("MATCODE")));
    return true;
}

// Tries the bar code first and the item code only when no bar code matches. If a typed 97 matches
// the bar code of one row and the item code of another, the grid goes to the bar code's row,
// whichever of the two comes first in the list.
void TStockTakeForm::CodeSearchEditChange()
{
    const QString text = CodeSearchEdit->text().trimmed();
    if (text.isEmpty() || !bTablesOpen)
        return;
    try {
        if (!searchAndMove(QStringLiteral("AND UPPER(BARCODE) LIKE UPPER(:sMatCode) ESCAPE '\\'"),
                           QStringLiteral("sMatCode"), text))
            searchAndMove(QStringLiteral("AND UPPER(MATCODE) LIKE UPPER(:sMatCode) ESCAPE '\\'"),
                          QStringLiteral("sMatCode"), text);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

// Searches MATDESC in both modes; in book mode the same column is merely labelled as the title.
// There is no second column to fall back on, so the result of the search is not needed.
void TStockTakeForm::DescSearchEditChange()
{
    const QString text = DescSearchEdit->text().trimmed();
    if (text.isEmpty() || !bTablesOpen)
        return;
    try {
        searchAndMove(QStringLiteral("AND UPPER(MATDESC) LIKE UPPER(:sMatDesc) ESCAPE '\\'"),
                      QStringLiteral("sMatDesc"), text);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

// ---- The sheet builder

TStockTakeSelectionForm::TStockTakeSelectionForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("StockTakeSelectionForm"))
{
    setWindowTitle(QStringLiteral("Selecting items for stock take."));
    auto* choice = new QGroupBox(QStringLiteral("  Items to select  "));
    AllRadio = new QRadioButton(QStringLiteral("All"));
    ByLineRadio = new QRadioButton(QStringLiteral("By line"));
    AllRadio->setChecked(true);
    auto* choiceLayout = new QHBoxLayout(choice);
    choiceLayout->addWidget(AllRadio);
    choiceLayout->addWidget(ByLineRadio);
    auto* group = new QButtonGroup(this);
    group->addButton(AllRadio);
    group->addButton(ByLineRadio);
    // buttonClicked comes from a click and not from setChecked, so the default set above does not
    // run ChoiceClick. That is why the line box is hidden explicitly further down.
    connect(group, &QButtonGroup::buttonClicked, this, [this] { ChoiceClick(); });

    LineBox = new QGroupBox(QStringLiteral("  Stock line selection  "));
    LineEdit = new QLineEdit;
    ui::fitToColumn(LineEdit, QStringLiteral("MATERIALS"), QStringLiteral("STKLINE"));
    LineDescLabel = new QLabel;
    LinePickBtn = new QToolButton;
    LinePickBtn->setText(QStringLiteral("..."));
    connect(LineEdit, &QLineEdit::textChanged, this, [this] { LineEditChange(); });
    connect(LinePickBtn, &QToolButton::clicked, this, [this] { LinePickBtnClick(); });
    auto* lineLayout = new QGridLayout(LineBox);
    auto* lineLabel = new QLabel(QStringLiteral("Line code :"));
    lineLabel->setBuddy(LineEdit);
    lineLayout->addWidget(lineLabel, 0, 0);
    lineLayout->addWidget(LineEdit, 0, 1);
    lineLayout->addWidget(LinePickBtn, 0, 2);
    lineLayout->addWidget(LineDescLabel, 1, 1, 1, 2);
    auto* nav = new QHBoxLayout;
    // This navigator has no grid behind it; its buttons call moveLine with a step, which walks
    // through lineCodes_.
    nav->addWidget(new ui::RecordNavigator(LineBox, ui::RecordNavigator::Step([this](int step) { moveLine(step); })));
    nav->addStretch();
    lineLayout->addLayout(nav, 2, 1, 1, 2);
    lineLayout->setColumnStretch(1, 1);
    LineBox->setVisible(false);

    CreateBtn = button(QStringLiteral("Create"));
    ExitBtn = button(QStringLiteral("Exit"));
    connect(CreateBtn, &QPushButton::clicked, this, [this] { CreateBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CreateBtn);
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(choice);
    layout->addWidget(LineBox);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(520, 280);
}

// The caller must set connection and iCoyCode before showing the form; without a connection no
// lines are loaded. The list of codes is rebuilt at each activation, so lines added while the form
// was inactive are picked up.
void TStockTakeSelectionForm::FormActivate()
{
    setBackgroundColour(ui::WheatColour);
    if (!connection)
        return;
    try {
        setWindowTitle(QStringLiteral("Selecting items for stock take.") + businessName(*connection, iCoyCode));
        lineCodes_.clear();
        db::Query lines(*connection);
        lines.add(QStringLiteral("SELECT CNTRLCODE FROM STKLINE"));
        lines.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
        lines.add(QStringLiteral("ORDER BY CNTRLCODE"));
        lines.bind(QStringLiteral("iCoyCode"), iCoyCode);
        for (lines.open(); !lines.eof(); lines.next())
            lineCodes_ << lines.asString(QStringLiteral("CNTRLCODE"));
        // The position is set only when there is none yet, so activating the form again does not
        // send the user back to the first line. A company without lines keeps a negative index,
        // which ChoiceClick tests for.
        if (lineIndex_ < 0 && !lineCodes_.isEmpty())
            lineIndex_ = 0;
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TStockTakeSelectionForm::ChoiceClick()
{
    const bool byLine = ByLineRadio->isChecked();
    LineBox->setVisible(byLine);
    // The upper bound is checked too because the list may have become shorter when it was
    // reloaded. Setting the text runs LineEditChange, which fills in the description.
    if (byLine && lineIndex_ >= 0 && lineIndex_ < lineCodes_.size())
        LineEdit->setText(lineCodes_.at(lineIndex_));
}

// Steps of -2 and 2 mean the first and the last line; other steps are relative and stop at the
// ends. With five lines and index 4, a step of 1 gives 5, which is clamped back to 4.
void TStockTakeSelectionForm::moveLine(int step)
{
    if (lineCodes_.isEmpty())
        return;
    const int last = int(lineCodes_.size()) - 1;
    switch (step) {
    case -2: lineIndex_ = 0; break;
    case 2: lineIndex_ = last; break;
    default: lineIndex_ = std::clamp(lineIndex_ + step, 0, last); break;
    }
    LineEdit->setText(lineCodes_.at(lineIndex_));
}

// Looks for an exact code within the company, so a code still being typed shows the not-found text
// until it is complete. This only informs the user: CreateBtnClick does not consult the result.
void TStockTakeSelectionForm::LineEditChange()
{
    const QString code = LineEdit->text().trimmed();
    if (code.isEmpty() || !connection) {
        LineDescLabel->clear();
        return;
    }
    try {
        db::Query q(*connection);
        q.add(QStringLiteral("SELECT STKDESC FROM STKLINE"));
        q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
        q.add(QStringLiteral("AND CNTRLCODE =:sLine"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.bind(QStringLiteral("sLine"), code);
        q.open();
        LineDescLabel->setText(q.eof() ? kStockLineNotFound : q.asString(QStringLiteral("STKDESC")));
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TStockTakeSelectionForm::LinePickBtnClick()
{
    TStockLineForm lines(this);
    lines.iCoyCode = iCoyCode;
    lines.BitBtn2->setEnabled(true);
    // The chosen code is read while the dialog object still exists, and only when it was accepted.
    // Closing it any other way leaves the line code as it was.
    if (ui::showModal(lines) == QDialog::Accepted)
        LineEdit->setText(lines.sCodeHolder);
}

void TStockTakeSelectionForm::CreateBtnClick()
{
    if (!connection)
        return;
    SheetChoice choice;
    choice.byLine = ByLineRadio->isChecked();
    // The code is passed on even when All is chosen, since the field keeps its text while hidden;
    // byLine is what says whether it counts.
    choice.lineCode = LineEdit->text().trimmed();
    if (choice.byLine && choice.lineCode.isEmpty())
        return;
    // Stays Cancelled when createStockTakeSheet throws, so a failed write ends in the same closing
    // message as a cancel.
    SheetResult result = SheetResult::Cancelled;
    {
        ui::ProgressDialog progress(QStringLiteral("Loading the stock take table..."), this);
        // Declared after the progress window, so it is destroyed first. Both are gone at the end
        // of the block, and the messages below appear with the normal cursor.
        const WaitCursor wait;
        try {
            result = createStockTakeSheet(*connection, iCoyCode, choice,
                                          [&](int done, int total) { return progress.carryOn(done, total); });
        } catch (const db::Error& error) {
            ui::showWriteFailure(error, QString());  // says so when another workstation held the data
        }
    }
    // Only Created returns. The other results give their reason, if they have one, and then fall
    // through to the shared message that no table was made. The form stays open in every case, so
    // the user can change the choice and try again.
    switch (result) {
    case SheetResult::Created:
        ui::showMessage(kSheetCreated);
        return;
    case SheetResult::SheetNotEmpty:
        ui::refuse(choice.byLine ? kSheetNotEmptyLine : kSheetNotEmptyAll);
        break;
    case SheetResult::NoItems:
        ui::refuse(choice.byLine ? kNoItemsInLine : kNoItemsForSheet);
        break;
    case SheetResult::Cancelled:
        break;
    }
    ui::refuse(kSheetNotCreated);
}

void TStockTakeSelectionForm::ExitBtnClick()
{
    close();
}

} // namespace stock
