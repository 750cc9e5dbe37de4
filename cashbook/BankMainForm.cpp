// Bank and account maintenance: the bank and account tabs, their modes, checks and saves.
#include "cashbook/BankMainForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "cashbook/AcctSelForm.h"
#include "company/AcctsListForm.h"
#include "cashbook/BankPosting.h"
#include "cashbook/BankRecords.h"
#include "cashbook/CBBankTranForm.h"
#include "cashbook/ChqEntryForm.h"
#include "cashbook/BankVuForm.h"
#include "cashbook/CashBook.h"
#include "cashbook/FormLook.h"
#include "cashbook/RecTransDetForm.h"
#include "cashbook/RecurringRun.h"
#include "company/CompanySettings.h"
#include "company/CustomerCodes.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/SupplierViewForm.h"

namespace cashbook {

namespace {

// Runs one window with four tabs: banks, their accounts, opening balances and recurring entries.
// On the bank, account and recurring tabs, a read method fills a query, a show method copies its
// current row into the boxes, and a save method hands the boxes to the record functions, then
// reads and shows again. Three mode flags, bValidEntry and filling_ are shared by these tabs:
// setMode keeps the flags in step with the buttons, while filling_ tells change handlers that
// code, not the user, is setting a box. FormActivate must have opened the tables before Edit, New
// or Delete act. The opening tab stays outside the modes and saves with its own button.
const QString kSaveFailed = QStringLiteral("Save did not succeed - make sure you have entered all the key fields!");
const QString kCannotExit = QStringLiteral("Cannot exit.  Save or cancel first!");
const QString kNoBankToEdit = QStringLiteral("You cannot edit.  Please click New to create a bank record.");
const QString kNoAccountToEdit = QStringLiteral("You cannot edit. No account exists.  Please click New to create one.");
const QString kCannotOpen = QStringLiteral("Unable to open all tables!");

// Indexed by tab position, in the order buildLayout adds the pages: 310 bank, 320 accounts, 340
// opening balances, 250 recurring. Moving a tab means moving its number here too.
const int kTabHelp[] = {310, 320, 340, 250};

// Without a field name the box is left unfitted; with one it is fitted to that column of CBBKHDR,
// so this helper suits the bank page and not the account boxes, which belong to CBBNKACT.
QLineEdit* box(QWidget* parent, const QString& field = {})
{
    auto* edit = new QLineEdit(parent);
    if (!field.isEmpty())
        ui::fitToColumn(edit, QStringLiteral("CBBKHDR"), field);
    return edit;
}

} // namespace

TBankMainForm::TBankMainForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("BankMainForm"))
{
    setWindowTitle(QStringLiteral("Maintain Bank"));
    setAccountingHelp(this, 300);
    buildLayout();
}

// The grids hold plain pointers to queries owned by this form. Those members are destroyed before
// the base class deletes its child widgets, so the grids have to let go of them here, while both
// sides still exist.
TBankMainForm::~TBankMainForm()
{
    AccountGrid->clearSource();
    RecurringGrid->clearSource();
}

QWidget* TBankMainForm::buildBankPage()
{
    auto* page = new QWidget;
    paintTabPage(page);
    BankCodeEdit = new ui::CodeBox(page);
    ui::fitToColumn(BankCodeEdit, QStringLiteral("CBBKHDR"), QStringLiteral("BANKCODE"));
    BankCodeEdit->setToolTip(QStringLiteral("Enter first 5 - 7 numbers of account no"));
    BankCodeLabel = new QLabel(page);
    BankCodeLabel->setStyleSheet(QStringLiteral("color: red"));
    BankNameEdit = box(page, QStringLiteral("NAME"));
    BranchEdit = box(page, QStringLiteral("BRANCH"));
    PostAddr1Edit = box(page, QStringLiteral("POST_ADDR1"));
    PostAddr2Edit = box(page, QStringLiteral("POST_ADDR2"));
    PostAddr3Edit = box(page, QStringLiteral("POST_ADDR3"));
    PostCodeEdit = box(page, QStringLiteral("POSTCODE"));
    PhyAddr1Edit = box(page, QStringLiteral("PHY_ADDR1"));
    PhyAddr2Edit = box(page, QStringLiteral("PHY_ADDR2"));
    PhyAddr3Edit = box(page, QStringLiteral("PHY_ADDR3"));
    PhoneEdit = box(page, QStringLiteral("PHONENO"));
    FaxEdit = box(page, QStringLiteral("FAXNO"));
    EmailEdit = box(page, QStringLiteral("EMAIL"));
    ContactEdit = box(page, QStringLiteral("CONTACT"));
    DefaultAccCaption = new QLabel(QStringLiteral("Default account number :"), page);
    DefaultAccLabel = new QLabel(page);
    // The banks have no grid, so the navigator works through three callbacks instead. Rows here
    // count from 0 and -1 means no bank; moveToBank checks the range again and ignores moves while
    // a record is being entered.
    BankNavigator = new ui::RecordNavigator(
        page,
        ui::RecordNavigator::Cursor{.count = [this] { return bankCount(); },
                                    .current = [this] { return bankRow_; },
                                    .moveTo = [this](int row) { moveToBank(row); }},
        QStringLiteral("Move through the banks"));
    // textChanged also fires when the code itself calls setText, which is why BankCodeEditChange
    // tests filling_ before it judges the entry.
    connect(BankCodeEdit, &QLineEdit::textChanged, this, [this] { BankCodeEditChange(); });

    auto* grid = new QGridLayout(page);
    auto label = [page](const QString& text) { return new QLabel(text, page); };
    int r = 0;
    auto* code = new QHBoxLayout;
    code->addWidget(BankCodeEdit);
    code->addWidget(BankCodeLabel, 1);
    grid->addWidget(label(QStringLiteral("Bank code :")), r, 0);
    grid->addLayout(code, r++, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Bank name :")), r, 0);
    grid->addWidget(BankNameEdit, r++, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Branch :")), r, 0);
    grid->addWidget(BranchEdit, r++, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Postal address :")), r, 0);
    grid->addWidget(PostAddr1Edit, r, 1);
    grid->addWidget(label(QStringLiteral("Physical address :")), r, 2);
    grid->addWidget(PhyAddr1Edit, r++, 3);
    grid->addWidget(PostAddr2Edit, r, 1);
    grid->addWidget(PhyAddr2Edit, r++, 3);
    grid->addWidget(PostAddr3Edit, r, 1);
    grid->addWidget(PhyAddr3Edit, r++, 3);
    grid->addWidget(label(QStringLiteral("Post code :")), r, 0);
    grid->addWidget(PostCodeEdit, r++, 1);
    grid->addWidget(label(QStringLiteral("Phone :")), r, 0);
    grid->addWidget(PhoneEdit, r, 1);
    grid->addWidget(label(QStringLiteral("Fax :")), r, 2);
    grid->addWidget(FaxEdit, r++, 3);
    grid->addWidget(label(QStringLiteral("E-mail :")), r, 0);
    grid->addWidget(EmailEdit, r, 1);
    grid->addWidget(label(QStringLiteral("Contact :")), r, 2);
    grid->addWidget(ContactEdit, r++, 3);
    grid->addWidget(DefaultAccCaption, r, 0);
    grid->addWidget(DefaultAccLabel, r++, 1, 1, 3);
    grid->addWidget(BankNavigator, r++, 0, 1, 4, Qt::AlignLeft);
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

QWidget* TBankMainForm::buildAccountPage()
{
    auto* page = new QWidget;
    paintTabPage(page);
    AccountGrid = new ui::DataGrid(page);
    AccountGrid->setColumns({{QStringLiteral("BANKCODE"), QStringLiteral("Bank"), 70},
                             {QStringLiteral("ACCTNO"), QStringLiteral("Account No."), 150},
                             {QStringLiteral("DESC"), QStringLiteral("Description"), 200, 150},
                             {QStringLiteral("SETDEFAULT"), QStringLiteral("Default"), 60},
                             {QStringLiteral("ODALLOWED"), QStringLiteral("O.D. Allowed"), 85},
                             ui::GridColumn::money(QStringLiteral("ODAMOUNT"), QStringLiteral("O. D. Amount"), 95)});
    // readAccounts moves the grid's row while it reloads, and filling_ keeps that from reaching
    // the boxes. The bBrowsing test protects what the user has typed: a row change during entry
    // must not overwrite it. Whoever reloads the grid has to call showAccount afterwards.
    AccountGrid->setRowChanged([this](int) {
        if (bBrowsing && !filling_)
            showAccount();
    });
    AccountNavigator = new ui::RecordNavigator(page, AccountGrid, QStringLiteral("Move through the accounts"));
    AcctBankEdit = new ui::CodeBox(page);
    ui::fitToColumn(AcctBankEdit, QStringLiteral("CBBNKACT"), QStringLiteral("BANKCODE"));
    AcctBankEdit->setToolTip(QStringLiteral("Enter an existing bank code"));
    AcctBankNameLabel = new QLabel(page);
    fitLookupLabels({AcctBankNameLabel});
    BankListBtn = new QToolButton(page);
    BankListBtn->setText(QStringLiteral("..."));
    BankListBtn->setToolTip(QStringLiteral("View/Select Banks"));
    AcctNoEdit = new QLineEdit(page);
    ui::fitToColumn(AcctNoEdit, QStringLiteral("CBBNKACT"), QStringLiteral("ACCTNO"));
    AcctNoEdit->setToolTip(QStringLiteral("Enter the acct no in the form 9999999-99"));
    AcctDescEdit = new QLineEdit(page);
    ui::fitToColumn(AcctDescEdit, QStringLiteral("CBBNKACT"), QStringLiteral("DESC"));
    LastChequeEdit = new ui::NumberBox(page);
    LastRefEdit = new ui::NumberBox(page);
    DefaultCheck = new QCheckBox(QStringLiteral("Use as default account"), page);
    OverdraftCheck = new QCheckBox(QStringLiteral("Overdraft provision"), page);
    OverdraftCaption = new QLabel(QStringLiteral("Overdraft amount : "), page);
    OverdraftEdit = new ui::NumberBox(page);
    OverdraftEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(AcctBankEdit, &QLineEdit::textChanged, this, [this] { AcctBankEditChange(); });
    connect(AcctNoEdit, &QLineEdit::textChanged, this, [this] { AcctNoEditChange(); });
    connect(BankListBtn, &QToolButton::clicked, this, [this] { BankListBtnClick(); });
    // The two check boxes use clicked, which setChecked does not emit. showAccount and
    // clearAccount can therefore set them without starting the check for another default account,
    // but must set the visibility of the overdraft boxes themselves.
    connect(DefaultCheck, &QCheckBox::clicked, this, [this] { DefaultCheckClick(); });
    connect(OverdraftCheck, &QCheckBox::clicked, this, [this] { OverdraftCheckClick(); });

    auto* boxes = new QGridLayout;
    auto label = [page](const QString& text) { return new QLabel(text, page); };
    auto* bank = new QHBoxLayout;
    bank->addWidget(AcctBankEdit);
    bank->addWidget(BankListBtn);
    bank->addWidget(AcctBankNameLabel, 1);
    boxes->addWidget(label(QStringLiteral("Bank Code No.:")), 0, 0);
    boxes->addLayout(bank, 0, 1, 1, 3);
    boxes->addWidget(label(QStringLiteral("Account Number :")), 1, 0);
    boxes->addWidget(AcctNoEdit, 1, 1);
    boxes->addWidget(label(QStringLiteral("Description :")), 2, 0);
    boxes->addWidget(AcctDescEdit, 2, 1, 1, 3);
    boxes->addWidget(label(QStringLiteral("Last Cheque No. :")), 3, 0);
    boxes->addWidget(LastChequeEdit, 3, 1);
    boxes->addWidget(DefaultCheck, 3, 2, 1, 2);
    boxes->addWidget(label(QStringLiteral("Last Transaction No. : ")), 4, 0);
    boxes->addWidget(LastRefEdit, 4, 1);
    boxes->addWidget(OverdraftCheck, 4, 2, 1, 2);
    boxes->addWidget(OverdraftCaption, 5, 2);
    boxes->addWidget(OverdraftEdit, 5, 3);
    boxes->setColumnStretch(1, 1);
    boxes->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(AccountGrid, 1);
    layout->addWidget(AccountNavigator, 0, Qt::AlignLeft);
    layout->addLayout(boxes);
    return page;
}

// Builds the pages first, then the buttons, then the mode rules, because the rules refer to
// widgets of all of these. The tab order made here is relied on by kTabHelp and by the status
// texts, both looked up by tab index.
void TBankMainForm::buildLayout()
{
    PageControl = new QTabWidget(this);
    PageControl->addTab(buildBankPage(), QStringLiteral("Bank Information"));
    PageControl->addTab(buildAccountPage(), QStringLiteral("Bank Account(s)"));
    PageControl->addTab(buildOpeningPage(), QStringLiteral("Opening balances"));
    PageControl->addTab(buildRecurringPage(), QStringLiteral("Recurring Transactions"));
    // Connected after the tabs are added: adding the first page to an empty tab widget already
    // emits currentChanged, and PageControlChange uses mode_, which is not created until further
    // down.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });

    auto button = [this](const QString& text, void (TBankMainForm::*handler)()) { return formButton(this, text, handler); };
    EditBtn = button(QStringLiteral("Edit"), &TBankMainForm::EditBtnClick);
    NewBtn = button(QStringLiteral("New"), &TBankMainForm::NewBtnClick);
    CancelBtn = button(QStringLiteral("Cancel"), &TBankMainForm::CancelBtnClick);
    DeleteBtn = button(QStringLiteral("Delete"), &TBankMainForm::DeleteBtnClick);
    SaveBtn = button(QStringLiteral("Save"), &TBankMainForm::SaveBtnClick);
    ExitBtn = button(QStringLiteral("Exit"), &TBankMainForm::ExitBtnClick);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {EditBtn, NewBtn, CancelBtn, DeleteBtn, SaveBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* help = new QLabel(QStringLiteral("F1 - Help"), this);
    help->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    buttons->addWidget(help);
    buttons->addWidget(ExitBtn);

    StatusBar1 = new QStatusBar(this);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusPanel1, 1);
    StatusBar1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);

    mode_ = std::make_unique<ui::RecordMode>(this);
    // The opening balances tab has its own update button, so Edit, New and Delete are offered on
    // the other three tabs and only while browsing.
    auto onRecordTab = [this] { return PageControl->currentIndex() != OpeningTab; };
    auto browse = [onRecordTab](ui::RecordMode::State s) { return s == ui::RecordMode::Browse && onRecordTab(); };
    mode_->setButton(ui::RecordMode::EditButton, EditBtn, browse);
    mode_->setButton(ui::RecordMode::AddButton, NewBtn, browse);
    mode_->setButton(ui::RecordMode::DeleteButton, DeleteBtn, browse);
    // Save depends on bValidEntry as well as on the mode. The flag is a plain member that tells
    // nobody when it changes, so code that sets it has to follow with refreshButtons or setMode
    // for the button to show the new state.
    mode_->setButton(ui::RecordMode::SaveButton, SaveBtn,
                     [this](ui::RecordMode::State s) { return s != ui::RecordMode::Browse && bValidEntry; });
    mode_->setButton(ui::RecordMode::CancelButton, CancelBtn);
    mode_->setButton(ui::RecordMode::ExitButton, ExitBtn);
    mode_->setBrowseWidgets({BankNavigator, AccountGrid, AccountNavigator, RecurringGrid, RecurringNavigator});
    // Edit and Delete act on the bank, account or recurring entry the tab shows.
    mode_->setRecordInView([this] {
        switch (PageControl->currentIndex()) {
        case BankTab: return bankRow_ >= 0;
        case AccountTab: return !currentAcctNo().isEmpty();
        case RecurringTab: return !currentRecurring().isEmpty();
        default: return false;
        }
    });
    // Runs on a change of mode and brings the status text, the tabs and the Schedule button into
    // line with it. PageControlChange sets Browse again on a tab change, so the callback has to
    // give the right result for the tab now in front, not just for a new mode.
    mode_->setChanged([this](ui::RecordMode::State s) {
        // currentIndex is -1 when a tab widget has no page; the clamp keeps that from indexing the
        // text arrays, as does the upper limit of 3 for their four entries.
        const int tab = std::clamp(PageControl->currentIndex(), 0, 3);
        // One text for each tab position. The third belongs to the opening balances tab, which
        // cannot be entered in add or edit mode; it stays as a place holder so that the recurring
        // text remains at index 3.
        static const QString adding[] = {QStringLiteral("Adding Bank details."), QStringLiteral("Adding Bank account(s)."),
                                         QStringLiteral("Adding Bank account(s)."),
                                         QStringLiteral("Adding recurring transaction.")};
        static const QString editing[] = {QStringLiteral("Editing Bank details."), QStringLiteral("Editing Bank account(s)."),
                                          QStringLiteral("Editing Bank account(s)."),
                                          QStringLiteral("Editing recurring transactions.")};
        QString status = QStringLiteral("Browsing.");
        if (s == ui::RecordMode::Add)
            status = adding[tab];
        else if (s == ui::RecordMode::Edit)
            status = editing[tab];
        StatusPanel1->setText(status);
        // While a bank, an account or a recurring entry is entered, the other tabs wait.
        for (int tab : {BankTab, AccountTab, RecurringTab})
            PageControl->setTabEnabled(tab, s == ui::RecordMode::Browse || tab == PageControl->currentIndex());
        // Unlike the other three, the opening tab gets no exception for being the current one,
        // since no entry can begin there.
        PageControl->setTabEnabled(OpeningTab, s == ui::RecordMode::Browse);
        // A schedule belongs to a stored entry. While one is being added, the grid's current row
        // is still some other entry, so the button must not open that one's schedule.
        ScheduleBtn->setEnabled(s != ui::RecordMode::Add && !currentRecurring().isEmpty());
    });
    setBankBoxes(false, false);
    setAccountBoxes(false, false);
    setRecurringBoxes(false);
    resize(860, 600);
    // The account's boxes in screen order, its bank look-up after them.
    ui::tabInScreenOrder(PageControl->widget(AccountTab));
}

// ---- Life cycle

void TBankMainForm::FormActivate()
{
    // Once per showing: coming back from a pick list keeps the mode and the entry.
    if (activated_)
        return;
    // Set before the tables are read, so a failed opening is not tried again each time the window
    // regains focus. FormClose resets it, and the next showing starts afresh.
    activated_ = true;
    try {
        // An invalid result means that iCoyCode has no row in CBCNTRL; the first company is taken
        // then. The company found is kept twice, in iCoyNo for the accounts and in iRecCoyCode for
        // the recurring entries.
        const QVariant coy = connection().scalar(QStringLiteral("SELECT COYCODE FROM CBCNTRL WHERE COYCODE = ?"), {iCoyCode});
        iCoyNo = coy.isValid() ? coy.toInt() : ui::firstCompanyCode(connection());
        iRecCoyCode = iCoyNo;
        readBanks();
        readAccounts();
        readRecurring();
        // Has to be true before showRecurring runs below, because lookUpRecurring returns at once
        // while the tables are not open and the names beside the boxes would stay blank.
        bTablesOpen = true;
    } catch (const db::Error& e) {
        // With this false, Edit, New and Delete do nothing, so the window stays open on a failed
        // read without letting the user change anything through them.
        bTablesOpen = false;
        ui::showFailure(kCannotOpen + QLatin1Char(' ') + e.message());
        return;
    }
    PageControl->setCurrentIndex(BankTab);
    // Browsing mode comes before the show methods: it disables the boxes, and lookUpRecurring then
    // leaves the stored tax amount alone.
    setMode(false, false);
    showBank();
    showAccount();
    showRecurring();
}

// Takes things down in order of dependence: each grid drops its query, the queries are destroyed,
// and then the connection they run on is closed. Another order would leave a grid or a query
// pointing at something already gone.
void TBankMainForm::FormClose()
{
    AccountGrid->clearSource();
    accounts_.reset();
    RecurringGrid->clearSource();
    recurring_.reset();
    banks_.reset();
    closeConnection();
    activated_ = false;
    bTablesOpen = false;
}

// An unfinished entry blocks closing by any route that asks this question, ExitBtnClick included,
// since that just calls close. The user has to save or cancel first.
bool TBankMainForm::FormCloseQuery()
{
    if (!bBrowsing)
        return ui::refuse(kCannotExit);
    return true;
}

// The one place where the three mode flags change, so exactly one of adding, editing and browsing
// describes the form; adding wins if both arguments are true. A return to browsing disables the
// boxes of all tabs. Opening them for entry is left to the caller, because it depends on the tab
// and on whether the key may be typed. Set bValidEntry before calling, as the Save button is
// judged from it here.
void TBankMainForm::setMode(bool adding, bool editing)
{
    bAdding = adding;
    bEditing = editing;
    bBrowsing = !adding && !editing;
    const ui::RecordMode::State state = adding ? ui::RecordMode::Add : editing ? ui::RecordMode::Edit : ui::RecordMode::Browse;
    if (bBrowsing) {
        setBankBoxes(false, false);
        setAccountBoxes(false, false);
        setRecurringBoxes(false);
    }
    // Comes last because the button rules and the status callback read the flags set above.
    mode_->setMode(state);
}

void TBankMainForm::refreshButtons()
{
    mode_->refresh();
}

void TBankMainForm::PageControlChange()
{
    // The help page follows the tab even while an entry is in progress.
    setHelpContext(kTabHelp[std::clamp(PageControl->currentIndex(), 0, 3)]);
    // Setting Browse again makes the button rules and the status callback run for the new tab.
    // During an entry the mode must stay as it is, so only the buttons are refreshed.
    if (bBrowsing)
        mode_->setMode(ui::RecordMode::Browse);
    else
        refreshButtons();
    if (PageControl->currentIndex() != OpeningTab)
        return;
    // Without an active company link no account may be shown; showOpening with an empty key blanks
    // the page and disables its buttons.
    if (!bLinkActive) {
        ui::refuse(QStringLiteral("Must have an active Company!"));
        showOpening(QString());
        return;
    }
    // The first account is picked just when none has been shown yet. Coming back to the tab keeps
    // the account, and the figures typed for it.
    if (openingLink_.isEmpty()) {
        const QList<BankAccount> accounts = bankAccounts(connection(), iCoyNo);
        showOpening(accounts.isEmpty() ? QString() : accounts.first().bankLink);
    }
}

// ---- Banks

void TBankMainForm::readBanks(const QString& keepCode)
{
    // Replaces the whole query, so positions from the old one mean nothing afterwards. The caller
    // passes the code of the bank to stay on, or nothing to start at the first, and calls showBank
    // itself.
    banks_ = std::make_unique<db::Query>(connection());
    banks_->setSql(QStringLiteral("SELECT * FROM CBBKHDR ORDER BY BANKCODE"));
    banks_->open();
    // bankRow_ counts from 0, and -1 stands for an empty table; the edit, delete and show code all
    // test for that.
    bankRow_ = banks_->isEmpty() ? -1 : 0;
    if (!keepCode.isEmpty() && bankRow_ >= 0) {
        // Its place in code order: the number of banks before it.
        const int before = connection().scalar(QStringLiteral("SELECT COUNT(*) FROM CBBKHDR WHERE BANKCODE < ?"),
                                               {keepCode.trimmed()}).toInt();
        // With codes 010, 020 and 030, keeping 020 counts one bank before it and gives row 1. If
        // 030 has meanwhile been deleted, two banks come before it but the last row is 1, so the
        // limit makes it 1. A missing code in the middle lands on the bank that followed it.
        bankRow_ = std::min(before, bankCount() - 1);
    }
    if (bankRow_ >= 0)
        banks_->moveTo(bankRow_ + 1);
}

int TBankMainForm::bankCount() const
{
    // The navigator can ask for the count before the first activation or after FormClose, when
    // there is no query.
    return banks_ ? banks_->recordCount() : 0;
}

// Called by the navigator. Requests outside the range and requests during an entry are dropped, so
// a move cannot replace what the user is typing.
void TBankMainForm::moveToBank(int row)
{
    if (!bBrowsing || !banks_ || row < 0 || row >= bankCount())
        return;
    bankRow_ = row;
    // The query counts its records from 1, bankRow_ from 0: row 0 is record 1.
    banks_->moveTo(row + 1);
    showBank();
}

// Copies the current bank into the boxes, or blanks them when there is none. filling_ is raised
// for the whole copy because each setText on the code box calls BankCodeEditChange, which during
// an entry would judge the code as if it had been typed.
void TBankMainForm::showBank()
{
    filling_ = true;
    if (bankRow_ < 0 || !banks_) {
        clearBank();
        shownBank_.clear();
    } else {
        // Remembers which stored row the boxes were filled from. saveBank goes through this object
        // to notice that another workstation has changed the row, so it has to be set from the
        // same record that the boxes show.
        shownBank_.show(*banks_, banks_->recordId());
        auto v = [this](const char* field) { return banks_->asString(QLatin1String(field)); };
        BankCodeEdit->setText(v("BANKCODE").trimmed());
        BankNameEdit->setText(v("NAME"));
        BranchEdit->setText(v("BRANCH"));
        PostAddr1Edit->setText(v("POST_ADDR1"));
        PostAddr2Edit->setText(v("POST_ADDR2"));
        PostAddr3Edit->setText(v("POST_ADDR3"));
        PostCodeEdit->setText(v("POSTCODE"));
        PhyAddr1Edit->setText(v("PHY_ADDR1"));
        PhyAddr2Edit->setText(v("PHY_ADDR2"));
        PhyAddr3Edit->setText(v("PHY_ADDR3"));
        PhoneEdit->setText(v("PHONENO"));
        FaxEdit->setText(v("FAXNO"));
        EmailEdit->setText(v("EMAIL"));
        ContactEdit->setText(v("CONTACT"));
        const QString defaultAcc = v("DEFAULTACC").trimmed();
        DefaultAccLabel->setText(defaultAcc);
        // The caption and the number appear together, and just for a bank that has a default
        // account.
        DefaultAccCaption->setVisible(!defaultAcc.isEmpty());
        DefaultAccLabel->setVisible(!defaultAcc.isEmpty());
    }
    BankCodeLabel->clear();
    // Lowered before the buttons are refreshed; left up, it would silence the change handlers for
    // everything typed from then on.
    filling_ = false;
    refreshButtons();
}

// Does not raise filling_ itself. Its callers do so around the call, since clearing the code box
// fires the change handler.
void TBankMainForm::clearBank()
{
    // The list needs one element type, and BankCodeEdit is a CodeBox while the others are
    // QLineEdit, hence the cast.
    for (QLineEdit* e : {static_cast<QLineEdit*>(BankCodeEdit), BankNameEdit, BranchEdit, PostAddr1Edit, PostAddr2Edit,
                         PostAddr3Edit, PostCodeEdit, PhyAddr1Edit, PhyAddr2Edit, PhyAddr3Edit, PhoneEdit, FaxEdit,
                         EmailEdit, ContactEdit})
        e->clear();
    DefaultAccLabel->clear();
    DefaultAccCaption->setVisible(false);
    DefaultAccLabel->setVisible(false);
    BankCodeLabel->clear();
}

// The code is the key by which accounts refer to a bank, so it opens for a new bank and stays
// closed when an existing one is edited, even though the other boxes open.
void TBankMainForm::setBankBoxes(bool enabled, bool withCode)
{
    BankCodeEdit->setEnabled(enabled && withCode);
    for (QLineEdit* e : {BankNameEdit, BranchEdit, PostAddr1Edit, PostAddr2Edit, PostAddr3Edit, PostCodeEdit, PhyAddr1Edit,
                         PhyAddr2Edit, PhyAddr3Edit, PhoneEdit, FaxEdit, EmailEdit, ContactEdit})
        e->setEnabled(enabled);
}

// Judges a typed code at each change and sets bValidEntry, which Save depends on. An empty code is
// invalid without any message; an existing one is invalid with the duplicate text beside the box;
// a failed look-up counts as invalid, so that nothing is saved on an unknown answer.
void TBankMainForm::BankCodeEditChange()
{
    if (filling_ || bBrowsing || PageControl->currentIndex() != BankTab)
        return;
    const QString code = BankCodeEdit->text().trimmed();
    BankCodeLabel->clear();
    try {
        if (code.isEmpty()) {
            bValidEntry = false;
        } else if (bankExists(connection(), code)) {
            bValidEntry = false;
            BankCodeLabel->setText(DuplicateBankText);
        } else {
            bValidEntry = true;
        }
    } catch (const db::Error& e) {
        bValidEntry = false;
        ui::showFailure(e.message());
    }
    refreshButtons();
}

// The return value tells SaveBtnClick whether to add its general failure message: false asks for
// it, true means that the bank was stored or that the user has already been told. True is
// therefore no proof of a stored bank.
bool TBankMainForm::saveBank()
{
    if (BankCodeEdit->text().trimmed().isEmpty()) {
        ui::refuse(NoBankCodeText);
        return false;
    }
    Bank b;
    b.code = BankCodeEdit->text().trimmed();
    b.name = BankNameEdit->text();
    b.branch = BranchEdit->text();
    b.postAddr1 = PostAddr1Edit->text();
    b.postAddr2 = PostAddr2Edit->text();
    b.postAddr3 = PostAddr3Edit->text();
    b.postCode = PostCodeEdit->text();
    b.phyAddr1 = PhyAddr1Edit->text();
    b.phyAddr2 = PhyAddr2Edit->text();
    b.phyAddr3 = PhyAddr3Edit->text();
    b.phone = PhoneEdit->text();
    b.fax = FaxEdit->text();
    b.email = EmailEdit->text();
    b.contact = ContactEdit->text();
    // Filled in by addBank or, for an edit, inside the function handed to shownBank_. That object
    // decides whether the function runs, and when it answers false this method leaves without
    // looking at the result.
    BankSave result = BankSave::Saved;
    if (bAdding)
        result = addBank(connection(), b);
    else if (!shownBank_.save(connection(), [&] { result = updateBank(connection(), b); }))
        return true;  // changed at another workstation: said, and the boxes keep what was typed

    // The code was checked while it was typed, but another workstation can add the same one before
    // Save is pressed, so the answer of the save itself has to be handled too.
    if (result == BankSave::Duplicate)
        BankCodeLabel->setText(DuplicateBankText);
    if (result != BankSave::Saved)
        return false;
    // setMode on the next line clears bAdding, so its value is kept for the decision below.
    const bool added = bAdding;
    setMode(false, false);
    // A new bank shifts the rows behind it, so the position is worked out again from the code
    // instead of reusing bankRow_.
    readBanks(b.code);
    if (added)
        readAccounts(currentAcctNo());
    showBank();
    return true;
}

// ---- Accounts

void TBankMainForm::readAccounts(const QString& keepAcctNo)
{
    // Setting the source and the row makes the grid report row changes. With filling_ raised they
    // are ignored, and the caller shows the account once when the grid has settled.
    filling_ = true;
    // The assignment below destroys the old query, so the grid must drop its pointer to it first.
    AccountGrid->clearSource();
    accounts_ = std::make_unique<db::Query>(connection());
    accounts_->add(QStringLiteral("SELECT *,"));
    // DEFAULT is a reserved word in SQL and has to be quoted to be read as a column. The words
    // made here are for the grid; showAccount uses the raw DEFAULT and ALLOWOD numbers, which
    // SELECT * supplies alongside.
    accounts_->add(QStringLiteral("CASE WHEN \"DEFAULT\" = 1 THEN 'Yes' ELSE 'No' END AS SETDEFAULT,"));
    accounts_->add(QStringLiteral("CASE WHEN ALLOWOD = 1 THEN 'Yes' ELSE 'No' END AS ODALLOWED"));
    accounts_->add(QStringLiteral("FROM CBBNKACT WHERE COYCODE = :sCoy"));
    accounts_->add(QStringLiteral("ORDER BY ") + db::identity());
    // The company is compared as text in this table, while CBRECTR is asked with the number.
    accounts_->bind(QStringLiteral("sCoy"), coyText(iCoyNo));
    accounts_->open();
    AccountGrid->setSource(accounts_.get());
    // The first row is taken when no number was given or the given one is no longer there. An
    // empty number skips the search altogether, and an empty grid has no row to set.
    if (!AccountGrid->isEmpty() && (keepAcctNo.isEmpty() || AccountGrid->findRow(QStringLiteral("ACCTNO"), keepAcctNo) < 0))
        AccountGrid->setCurrentRow(0);
    filling_ = false;
}

// An empty string means that no account is in view. It covers the time before the tables are open
// as well as an empty grid, so the button rules can call it at any moment.
QString TBankMainForm::currentAcctNo() const
{
    if (!accounts_ || AccountGrid->isEmpty() || AccountGrid->currentRow() < 0)
        return {};
    return AccountGrid->currentValue(QStringLiteral("ACCTNO")).toString().trimmed();
}

// Fills the boxes from the grid's current row. Both branches finish with the same steps: the
// overdraft boxes follow the check box, filling_ is lowered and the buttons are refreshed.
void TBankMainForm::showAccount()
{
    filling_ = true;
    if (currentAcctNo().isEmpty()) {
        clearAccount();
        // Forgets the remembered row, so that a later save is not compared with an account that is
        // no longer shown.
        shownAccount_.clear();
    } else {
        // The grid keeps the accounts' cursor on the row it shows.
        shownAccount_.show(*accounts_, AccountGrid->currentRecordId());
        auto v = [this](const char* field) { return AccountGrid->currentValue(QLatin1String(field)); };
        AcctBankEdit->setText(v("BANKCODE").toString().trimmed());
        AcctNoEdit->setText(v("ACCTNO").toString().trimmed());
        AcctDescEdit->setText(v("DESC").toString());
        // Goes through a whole number because printing the double directly would use six
        // significant digits: 1234567 would appear as 1.23457e+06, and saving would write that
        // text back.
        LastChequeEdit->setText(QString::number(qint64(v("LASTCHQ").toDouble())));
        LastRefEdit->setText(QString::number(qint64(v("LASTREFNO").toDouble())));
        DefaultCheck->setChecked(v("DEFAULT").toInt() == 1);
        OverdraftCheck->setChecked(v("ALLOWOD").toInt() == 1);
        OverdraftEdit->setMoney(db::moneyValue(v("ODAMOUNT"), QStringLiteral("ODAMOUNT")));
        try {
            AcctBankNameLabel->setText(bankName(connection(), AcctBankEdit->text()));
        } catch (const db::Error&) {
            // The name is an aid beside the code. If it cannot be read, the account is still
            // shown, without it.
            AcctBankNameLabel->clear();
        }
    }
    // Done here because setChecked emits no clicked signal, so OverdraftCheckClick does not run
    // when an account is loaded.
    OverdraftCaption->setVisible(OverdraftCheck->isChecked());
    OverdraftEdit->setVisible(OverdraftCheck->isChecked());
    filling_ = false;
    refreshButtons();
}

// Gives a new account its starting values as well as blanking the boxes: both counters start from
// the constants of the record functions, and the overdraft is off with its amount hidden. Callers
// raise filling_ around it, because clearing the bank and number boxes fires their handlers.
void TBankMainForm::clearAccount()
{
    AcctBankEdit->clear();
    AcctBankNameLabel->clear();
    AcctNoEdit->clear();
    AcctDescEdit->clear();
    LastRefEdit->setText(QString::number(FirstLastRef));
    LastChequeEdit->setText(QString::number(FirstLastCheque));
    OverdraftEdit->setText(QStringLiteral("0.00"));
    DefaultCheck->setChecked(false);
    OverdraftCheck->setChecked(false);
    OverdraftCaption->setVisible(false);
    OverdraftEdit->setVisible(false);
}

// The account number is part of the account's key, so it can be typed for a new account but not
// changed on an existing one. The other boxes follow the first argument alone.
void TBankMainForm::setAccountBoxes(bool enabled, bool withNumber)
{
    AcctNoEdit->setEnabled(enabled && withNumber);
    for (QWidget* w : std::initializer_list<QWidget*>{AcctBankEdit, AcctDescEdit, LastChequeEdit, LastRefEdit, DefaultCheck,
                                                      OverdraftCheck, OverdraftEdit})
        w->setEnabled(enabled);
    // The bank list is there to look at while browsing; it chooses only while adding.
    BankListBtn->setEnabled(true);
}

// Runs for new and edited accounts alike, as the bank may be changed in both. It shows the bank's
// name or the not-found text and sets bValidEntry to match.
void TBankMainForm::AcctBankEditChange()
{
    if (filling_ || bBrowsing || PageControl->currentIndex() != AccountTab)
        return;
    const QString code = AcctBankEdit->text().trimmed();
    AcctBankNameLabel->clear();
    try {
        if (code.isEmpty()) {
            // A blank bank does not disable Save; saveAccount then refuses with a message that
            // says what is missing.
            bValidEntry = true;
        } else if (const QString name = bankName(connection(), code); bankExists(connection(), code)) {
            AcctBankNameLabel->setText(name);
            // Two boxes decide whether a new account can be saved. Having found the bank, the
            // number is asked about again, so that correcting the bank does not cancel the verdict
            // on a number already in use.
            bValidEntry = !(bAdding && accountNumberTaken(connection(), AcctNoEdit->text()));
        } else {
            AcctBankNameLabel->setText(BankNotFoundText);
            bValidEntry = false;
        }
    } catch (const db::Error& e) {
        bValidEntry = false;
        ui::showFailure(e.message());
    }
    refreshButtons();
}

void TBankMainForm::AcctNoEditChange()
{
    // Tests bAdding instead of bBrowsing: the number is closed while editing, and the account's
    // own number would be reported as taken.
    if (filling_ || !bAdding || PageControl->currentIndex() != AccountTab)
        return;
    const QString acct = AcctNoEdit->text().trimmed();
    if (acct.isEmpty())
        return;
    try {
        if (accountNumberTaken(connection(), acct)) {
            bValidEntry = false;
            // The warning is written into the description box, there being no label beside the
            // number. That overwrites a description typed earlier.
            AcctDescEdit->setText(DuplicateAccountText);
        } else {
            // Removes the warning once the number is free, but leaves any other text, which is the
            // user's own description.
            if (AcctDescEdit->text() == DuplicateAccountText)
                AcctDescEdit->clear();
            const QString bank = AcctBankEdit->text().trimmed();
            // The counterpart of the test in AcctBankEditChange: a free number makes the entry
            // valid if the bank is known, or still blank.
            bValidEntry = bank.isEmpty() || bankExists(connection(), bank);
        }
    } catch (const db::Error& e) {
        bValidEntry = false;
        ui::showFailure(e.message());
    }
    refreshButtons();
}

// Keeps a company to one default account. The question is asked when the box is ticked; unticking
// needs no check. If another account already holds the mark, or if that cannot be found out, the
// tick is taken back.
void TBankMainForm::DefaultCheckClick()
{
    if (bBrowsing || !DefaultCheck->isChecked())
        return;
    try {
        if (otherDefaultAccount(connection(), iCoyNo, AcctNoEdit->text())) {
            ui::showWarning(DefaultAlreadySetText);
            DefaultCheck->setChecked(false);
        }
    } catch (const db::Error& e) {
        DefaultCheck->setChecked(false);
        ui::showFailure(e.message());
    }
}

void TBankMainForm::OverdraftCheckClick()
{
    OverdraftCaption->setVisible(OverdraftCheck->isChecked());
    OverdraftEdit->setVisible(OverdraftCheck->isChecked());
}

void TBankMainForm::BankListBtnClick()
{
    TBankVuForm list(this);
    // While browsing or editing the list opens for viewing, with Select disabled. The same
    // condition is tested again after it closes, so a choice reaches the box just while an account
    // is being added.
    list.SelectButton->setEnabled(bAdding && PageControl->currentIndex() == AccountTab);
    ui::showModal(list);
    // Setting the text fires AcctBankEditChange, which looks up the name and judges the entry as
    // if the code had been typed.
    if (list.bSelected && bAdding && PageControl->currentIndex() == AccountTab)
        AcctBankEdit->setText(list.CodeHolder);
}

// Checks the boxes, hands them to the record functions and turns each refusal into its own text.
// As in saveBank, false makes SaveBtnClick add its general message, and true also covers a change
// made at another workstation.
bool TBankMainForm::saveAccount()
{
    if (AcctBankEdit->text().trimmed().isEmpty()) {
        ui::refuse(NoBankOrAccountText);
        return false;
    }
    // No text of its own: the general message from SaveBtnClick already speaks of key fields that
    // were not entered.
    if (AcctNoEdit->text().trimmed().isEmpty())
        return false;
    // The last cheque number and the last transaction number may not be the same. Refusing here
    // saves a trip to the database; the SameCounters answer below covers the record functions' own
    // check.
    if (LastRefEdit->text().trimmed() == LastChequeEdit->text().trimmed()) {
        ui::refuse(SameCountersText);
        return false;
    }
    BankAccountEntry e;
    e.bankCode = AcctBankEdit->text();
    e.acctNo = AcctNoEdit->text();
    e.description = AcctDescEdit->text();
    e.lastCheque = LastChequeEdit->text();
    e.lastRef = LastRefEdit->text();
    e.isDefault = DefaultCheck->isChecked();
    e.overdraft = OverdraftCheck->isChecked();
    // The amount is read just when the overdraft is ticked. The box is hidden otherwise, and a
    // leftover that cannot be read as money must not stop the save.
    if (e.overdraft) {
        const std::optional<sys::Money> limit = OverdraftEdit->money();
        if (!limit)
            return false;
        e.overdraftAmount = *limit;
    }
    AccountSaved saved;
    if (bAdding)
        saved = addBankAccount(connection(), iCoyNo, e);
    else if (!shownAccount_.save(connection(), [&] { saved = updateBankAccount(connection(), iCoyNo, e); }))
        return true;  // changed at another workstation: said, and the boxes keep what was typed

    // Each case that returns leaves the form in its mode with the typed values, so the user can
    // correct them and save again. Unknown banks and duplicate numbers are reported in the boxes
    // of the page, the others in a message.
    switch (saved.result) {
    case AccountSave::Saved:
        break;
    case AccountSave::NoBankCode:
        ui::refuse(NoBankOrAccountText);
        return false;
    case AccountSave::UnknownBank:
        AcctBankNameLabel->setText(BankNotFoundText);
        return false;
    case AccountSave::Duplicate:
        AcctDescEdit->setText(DuplicateAccountText);
        return false;
    case AccountSave::SameCounters:
        ui::refuse(SameCountersText);
        return false;
    case AccountSave::BadCounter:
        ui::refuse(BadCounterText);
        return false;
    case AccountSave::SecondDefault:
        ui::refuse(DefaultAlreadySetText);
        return false;
    case AccountSave::BankCodeInUse:
        ui::refuse(bankCodeInUseText(e.acctNo));
        return false;
    case AccountSave::KeyTooLong:
        ui::refuse(AccountKeyTooLongText);
        return false;
    // Neither has a text of its own here, so the user sees the general message alone.
    case AccountSave::NoAcctNo:
    case AccountSave::Missing:
        return false;
    }
    setMode(false, false);
    // The entry holds the number as typed, so it is trimmed before being used to find the row
    // again.
    readAccounts(e.acctNo.trimmed());
    // Needed because the row change during the reload was ignored; without it the boxes would keep
    // the typed text, not the stored values.
    showAccount();
    return true;
}

// ---- Buttons

void TBankMainForm::EditBtnClick()
{
    // The handler tests the mode and the tables itself and does not rely on the button having been
    // disabled.
    if (!bBrowsing || !bTablesOpen)
        return;
    if (PageControl->currentIndex() == BankTab) {
        if (bankRow_ < 0) {
            ui::refuse(kNoBankToEdit);
            return;
        }
        // An existing record starts out valid, so it can be saved without a change. The flag is
        // set before setMode because that call already decides whether Save is enabled.
        bValidEntry = true;
        setMode(false, true);
        // The boxes have to be enabled before setFocus below, since a disabled widget does not
        // accept the focus. The false argument keeps the bank code closed.
        setBankBoxes(true, false);
        BankNameEdit->setFocus();
    } else if (PageControl->currentIndex() == AccountTab) {
        if (currentAcctNo().isEmpty()) {
            ui::refuse(kNoAccountToEdit);
            return;
        }
        bValidEntry = true;
        setMode(false, true);
        // Keeps the account number closed, as it is part of the key of the account being edited.
        setAccountBoxes(true, false);
        AcctDescEdit->setFocus();
    } else if (PageControl->currentIndex() == RecurringTab) {
        if (currentRecurring().isEmpty())
            return;
        bValidEntry = true;
        setMode(false, true);
        setRecurringBoxes(true);
        RecDescrEdit->setFocus();
    }
}

void TBankMainForm::NewBtnClick()
{
    if (!bBrowsing || !bTablesOpen)
        return;
    if (PageControl->currentIndex() == BankTab) {
        // Clearing is part of preparing the entry, not typing, so the change handlers are silenced
        // while it lasts.
        filling_ = true;
        clearBank();
        filling_ = false;
        // An empty code cannot be saved, so a new bank starts invalid and becomes valid in
        // BankCodeEditChange once a free code is typed.
        bValidEntry = false;
        setMode(true, false);
        setBankBoxes(true, true);
        BankCodeEdit->setFocus();
    } else if (PageControl->currentIndex() == AccountTab) {
        filling_ = true;
        clearAccount();
        filling_ = false;
        // A new account starts valid, in line with AcctBankEditChange, which accepts a blank bank;
        // saveAccount checks the required boxes when Save is pressed.
        bValidEntry = true;
        setMode(true, false);
        setAccountBoxes(true, true);
        AcctBankEdit->setFocus();
    } else if (PageControl->currentIndex() == RecurringTab) {
        bValidEntry = false;
        // The mode changes before the boxes are cleared, so that the look-ups fired by clearing
        // already find the form adding.
        setMode(true, false);
        filling_ = true;
        clearRecurring();
        filling_ = false;
        setRecurringBoxes(true);
        // Settles names, tax and validity once for the cleared form. No box is passed as the one
        // typed in, so no description is proposed from it.
        lookUpRecurring();
        PurposeEdit->setFocus();
    }
}

// Drops the entry and shows the stored values again on every tab. The mode goes back first, which
// closes the boxes before they are refilled.
void TBankMainForm::CancelBtnClick()
{
    if (bBrowsing)
        return;
    setMode(false, false);
    // The bank and the account as stored now, with what another workstation changed meanwhile.
    const int tab = PageControl->currentIndex();
    // The navigator is idle during an entry, so the query still stands on the bank shown before.
    // After a cancelled New this brings that bank back. The code is copied out before readBanks
    // replaces the query it comes from.
    if (tab == BankTab && bankRow_ >= 0)
        readBanks(banks_->asString(QStringLiteral("BANKCODE")).trimmed());
    else if (tab == AccountTab)
        readAccounts(currentAcctNo());
    showBank();
    showAccount();
    showRecurring();
}

// Passes the click to the save method of the current tab. A database error leaves the mode and the
// boxes as they are, so the entry can be tried again after the message.
void TBankMainForm::SaveBtnClick()
{
    if (bBrowsing || !bValidEntry)
        return;
    bool saved = false;
    try {
        switch (PageControl->currentIndex()) {
        case BankTab: saved = saveBank(); break;
        case AccountTab: saved = saveAccount(); break;
        case RecurringTab: saved = saveRecurring(); break;
        default: return;
        }
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, kSaveFailed);
        return;
    }
    // The save methods return true when they have already explained a refusal and want nothing
    // added, which is why this is not a test for a stored record.
    if (!saved)
        ui::refuse(kSaveFailed);
}

// Each tab removes its record, reads its rows again and shows a neighbour. Banks and accounts are
// asked about first, and both can be refused by the record functions; that answer comes after the
// user has confirmed.
void TBankMainForm::DeleteBtnClick()
{
    if (!bBrowsing || !bTablesOpen)
        return;
    try {
        if (PageControl->currentIndex() == BankTab) {
            if (bankRow_ < 0)
                return;
            const QString code = banks_->asString(QStringLiteral("BANKCODE")).trimmed();
            if (!ui::askYesNo(QStringLiteral("Confirm deletion of Bank ") + banks_->asString(QStringLiteral("NAME")).trimmed()))
                return;
            // A bank that still has accounts is kept, and the user is told why.
            if (deleteBank(connection(), code) == BankDeletion::HasAccounts) {
                ui::showWarning(BankHasAccountsText);
                return;
            }
            // readBanks goes back to the first bank, so the position is saved before it.
            const int row = bankRow_;
            readBanks();
            if (bankRow_ >= 0) {
                // The same row now holds the bank that followed the deleted one. If the last was
                // deleted, the position moves back: of three banks, deleting row 2 leaves two, and
                // the smaller of 2 and 1 gives row 1.
                bankRow_ = std::min(row, bankCount() - 1);
                banks_->moveTo(bankRow_ + 1);
            }
            showBank();
        } else if (PageControl->currentIndex() == AccountTab) {
            const QString acct = currentAcctNo();
            if (acct.isEmpty())
                return;
            if (!ui::askYesNo(QStringLiteral("Confirm deletion of Bank account ") + acct))
                return;
            // There are two separate reasons for a refusal, each with its own text: the account is
            // in use, or a recurring entry names it.
            const AccountDeletion deletion = deleteBankAccount(connection(), iCoyNo, acct);
            if (deletion == AccountDeletion::InUse) {
                ui::showWarning(accountInUseText(acct));
                return;
            }
            if (deletion == AccountDeletion::Recurring) {
                // A second look-up finds which recurring entry is meant. That entry may have gone
                // in the meantime, and the text is then built with an empty name.
                ui::showWarning(accountRecurringText(acct, recurringUseOf(connection(), iCoyNo, acct).value_or(QString())));
                return;
            }
            const int row = AccountGrid->currentRow();
            readAccounts();
            if (!AccountGrid->isEmpty())
                AccountGrid->setCurrentRow(std::min(row, AccountGrid->rowCount() - 1));
            // Shows the neighbouring account, or blank boxes when the last account has gone.
            showAccount();
        } else if (PageControl->currentIndex() == RecurringTab) {
            // Deleted at once, without asking, and the next entry is shown.
            const QString link = currentRecurring();
            if (link.isEmpty())
                return;
            const int row = RecurringGrid->currentRow();
            // Uses the company of the recurring entries, the same one readRecurring selects by.
            deleteRecurringEntry(connection(), iRecCoyCode, link);
            readRecurring();
            if (!RecurringGrid->isEmpty())
                RecurringGrid->setCurrentRow(std::min(row, RecurringGrid->rowCount() - 1));
            showRecurring();
            refreshButtons();
        }
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, QStringLiteral("Could not delete.  Please try again."));
    }
}

void TBankMainForm::ExitBtnClick()
{
    close();
}

// ---- Opening balances

namespace {
// Used both to write the date into its box and to read it back, and it has to agree with the input
// mask of that box, two digits, two digits and four.
const QString kStartDateFormat = QStringLiteral("dd/MM/yyyy");
}

// Builds the page on which a company's first balance is worked out: statement amount plus deposits
// minus cheques. The statement amount is typed; the other two come from their own entry windows,
// so their boxes and the result are read-only.
QWidget* TBankMainForm::buildOpeningPage()
{
    auto* page = new QWidget;
    paintTabPage(page);
    OpenBankEdit = new QLineEdit(page);
    ui::fitToColumn(OpenBankEdit, QStringLiteral("CBBNKACT"), QStringLiteral("BANKCODE"));
    OpenAcctEdit = new QLineEdit(page);
    ui::fitToColumn(OpenAcctEdit, QStringLiteral("CBBNKACT"), QStringLiteral("ACCTNO"));
    OpenAcctListBtn = pickListButton(page, QStringLiteral("View/select from bank account list"));
    OpenDescLabel = new QLabel(page);
    StartDateEdit = new QLineEdit(page);
    // With a mask the box is not empty when nothing is typed: its text still holds the separators.
    // The date is therefore tested by parsing it in UpdateOpeningBtnClick, not by looking for an
    // empty text.
    StartDateEdit->setInputMask(QStringLiteral("99/99/9999"));
    StartDateEdit->setMaximumWidth(100);
    StatementEdit = new ui::NumberBox(page);
    auto readOnly = [page] {
        auto* box = new QLineEdit(page);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return box;
    };
    DepositsEdit = readOnly();
    ChequesEdit = readOnly();
    OpeningEdit = readOnly();
    for (QLineEdit* box : {static_cast<QLineEdit*>(StatementEdit), DepositsEdit, ChequesEdit, OpeningEdit})
        box->setMaximumWidth(120);
    StatementEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DepositsBtn = formButton(this, QStringLiteral("..."), &TBankMainForm::DepositsBtnClick);
    DepositsBtn->setToolTip(QStringLiteral("Enter the deposits made that the statement does not show yet"));
    ChequesBtn = formButton(this, QStringLiteral("..."), &TBankMainForm::ChequesBtnClick);
    ChequesBtn->setToolTip(QStringLiteral("Enter the cheques written that have not been presented"));
    for (QPushButton* b : {DepositsBtn, ChequesBtn})
        b->setMaximumWidth(40);
    OpeningCaption = new QLabel(QStringLiteral("Opening Balance :"), page);
    UpdateOpeningBtn = formButton(this, QStringLiteral("UpDate balance"), &TBankMainForm::UpdateOpeningBtnClick);
    // This navigator is given steps instead of rows, because the page remembers its account by key
    // and not by position. steppedAccount finds the neighbour from a freshly read list; if it
    // returns none, the page stays where it is.
    OpeningNavigator = new ui::RecordNavigator(
        page, ui::RecordNavigator::Step([this](int step) {
            if (!bLinkActive)
                return;
            if (const auto next = steppedAccount(bankAccounts(connection(), iCoyNo), openingLink_, step))
                showOpening(next->bankLink);
        }),
        QStringLiteral("Move through the bank accounts"));

    auto* grid = new QGridLayout;
    auto caption = [page](const QString& text, QWidget* buddy) { return captionFor(text, buddy, page); };
    auto row = [](std::initializer_list<QWidget*> widgets) { return widgetRow(widgets); };
    grid->addWidget(caption(QStringLiteral("Bank"), OpenBankEdit), 0, 0);
    auto* accountRow = row({OpenBankEdit, caption(QStringLiteral("Account No."), OpenAcctEdit), OpenAcctEdit,
                            OpenAcctListBtn, OpenDescLabel});
    accountRow->setStretchFactor(OpenDescLabel, 1);
    grid->addLayout(accountRow,
                    0, 1);
    grid->addWidget(caption(QStringLiteral("Startup Date  :"), StartDateEdit), 1, 0);
    grid->addLayout(row({StartDateEdit}), 1, 1);
    grid->addWidget(caption(QStringLiteral("Balance Amount  (from statement): "), StatementEdit), 2, 0);
    grid->addLayout(row({StatementEdit}), 2, 1);
    grid->addWidget(caption(QStringLiteral("Plus deposits not on statement :"), DepositsBtn), 3, 0);
    grid->addLayout(row({DepositsEdit, DepositsBtn}), 3, 1);
    grid->addWidget(caption(QStringLiteral("Minus cheques written not on statement : "), ChequesBtn), 4, 0);
    grid->addLayout(row({ChequesEdit, ChequesBtn}), 4, 1);
    grid->addWidget(OpeningCaption, 5, 0);
    grid->addLayout(row({OpeningEdit, UpdateOpeningBtn}), 5, 1);
    grid->setColumnStretch(1, 1);
    fitLookupLabels({OpenDescLabel});
    // Sized for the widest letter, up to 16 characters plus 12 pixels for the frame. The limit
    // matters when a column allows a long text: a length of 30 still gives the width of 16.
    for (QLineEdit* box : {OpenBankEdit, OpenAcctEdit})
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('W')) * std::min(box->maxLength(), 16) + 12);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(OpeningNavigator, 0, Qt::AlignLeft);
    layout->addStretch();

    // textEdited reports typing but not setText, so filling the page does not start these
    // look-ups. The statement box below uses textChanged and depends on filling_ instead.
    connect(OpenBankEdit, &QLineEdit::textEdited, this, [this] { OpenBankEditChange(); });
    connect(OpenAcctEdit, &QLineEdit::textEdited, this, [this] { OpenAcctEditChange(); });
    connect(OpenAcctListBtn, &QToolButton::clicked, this, [this] { OpenAcctListBtnClick(); });
    connect(StatementEdit, &QLineEdit::textChanged, this, [this] { StatementEditChange(); });
    return page;
}

// Shows the account with this key, or a blank, disabled page when the key is empty or unknown,
// belongs to another company, or no company is active. openingLink_ ends up empty in those cases,
// which the other handlers of the page take to mean that there is nothing to work on.
void TBankMainForm::showOpening(const QString& bankLink)
{
    openingLink_.clear();
    const std::optional<BankAccountRow> account =
        bankLink.isEmpty() ? std::nullopt : bankAccountByKey(connection(), bankLink);
    // A key can be looked up whatever its company, so the company is compared before the account
    // is accepted.
    const bool usable = account && account->coyCode == coyText(iCoyNo) && bLinkActive;
    filling_ = true;
    // The page is blanked before it is known whether there is an account, so no figure of the
    // previous one can remain beside the new.
    for (QLineEdit* box : {OpenBankEdit, OpenAcctEdit, StartDateEdit, static_cast<QLineEdit*>(StatementEdit),
                           DepositsEdit, ChequesEdit, OpeningEdit})
        box->clear();
    OpenDescLabel->clear();
    OpeningCaption->setText(QStringLiteral("Opening Balance :"));
    DepositsBtn->setEnabled(false);
    ChequesBtn->setEnabled(false);
    UpdateOpeningBtn->setEnabled(false);
    if (!usable) {
        filling_ = false;
        return;
    }
    openingLink_ = account->bankLink;
    OpenBankEdit->setText(account->bankCode);
    OpenAcctEdit->setText(account->acctNo);
    OpenDescLabel->setText(account->description);
    db::Query q(connection());
    q.setSql(QStringLiteral("SELECT INITBAL, STARTDATE FROM CBBNKACT WHERE BANKLINK = :link"));
    q.bind(QStringLiteral("link"), account->bankLink);
    q.open();
    const sys::Money initial = q.asMoney(QStringLiteral("INITBAL"));
    // The balance on record when the account was shown. UpdateOpeningBtnClick passes it to
    // saveOpeningBalance together with the new one.
    dExistingAmt = account->currentBalance;
    // One of three displays is chosen. A stored opening balance is shown with its own date.
    // Without one, a current balance that is not zero is shown under a changed caption, with
    // today's date. With neither, the account is new, and the page opens at zero for the figures
    // to be entered.
    if (!initial.isZero()) {
        StartDateEdit->setText(q.asDate(QStringLiteral("STARTDATE")).toString(kStartDateFormat));
        OpeningEdit->setText(initial.text());
    } else if (!account->currentBalance.isZero()) {
        StartDateEdit->setText(sys::today().toString(kStartDateFormat));
        OpeningCaption->setText(QStringLiteral("Current balance is :"));
        OpeningEdit->setText(account->currentBalance.text());
    } else {
        StartDateEdit->setText(sys::today().toString(kStartDateFormat));
        for (QLineEdit* box : {static_cast<QLineEdit*>(StatementEdit), DepositsEdit, ChequesEdit, OpeningEdit})
            box->setText(QStringLiteral("00.00"));
        // Deposits and cheques can be entered just for an account with neither an opening nor a
        // current balance; in the other two cases the buttons stay disabled as set above.
        DepositsBtn->setEnabled(true);
        ChequesBtn->setEnabled(true);
    }
    UpdateOpeningBtn->setEnabled(true);
    filling_ = false;
}

void TBankMainForm::OpenBankEditChange()
{
    const QString code = OpenBankEdit->text().trimmed();
    if (!filling_ && !code.isEmpty() && !bankExists(connection(), code))
        ui::refuse(QStringLiteral("Must enter a valid bank code!"));
}

void TBankMainForm::OpenAcctEditChange()
{
    const QString bank = OpenBankEdit->text().trimmed();
    const QString acct = OpenAcctEdit->text().trimmed();
    // The key is made of bank and number together, so nothing is looked up until both are there.
    if (filling_ || bank.isEmpty() || acct.isEmpty())
        return;
    const QString link = accountKey(iCoyNo, bank, acct);
    const auto account = bankAccountByKey(connection(), link);
    if (!account || account->coyCode != coyText(iCoyNo)) {
        ui::refuse(QStringLiteral("Could not find that bank account!"));
        return;
    }
    showOpening(link);
}

void TBankMainForm::OpenAcctListBtnClick()
{
    TAcctSelForm list(this);
    list.sCoyCode = QString::number(iCoyNo);
    // The company link is tested as well as the user's choice, since showOpening would show a
    // blank page without it.
    if (ui::showModal(list) != QDialog::Accepted || !bLinkActive)
        return;
    // bUseBankLink is left off, so the list returns the bank and the number separately and the key
    // is put together here.
    showOpening(accountKey(iCoyNo, list.sBankCode, list.CodeHolder));
}

// For example, a statement of 1000.00 with deposits of 200.00 and cheques of 50.00 gives 1150.00.
// A box that cannot be read as money counts as zero, so the result can be shown while figures are
// still missing.
void TBankMainForm::recomputeOpening()
{
    const sys::Money statement = StatementEdit->money().value_or(sys::Money());
    const sys::Money deposits = sys::parseMoney(DepositsEdit->text()).value_or(sys::Money());
    const sys::Money cheques = sys::parseMoney(ChequesEdit->text()).value_or(sys::Money());
    OpeningEdit->setText((statement + deposits - cheques).text());
}

void TBankMainForm::StatementEditChange()
{
    const QString typed = StatementEdit->text().trimmed();
    // A lone minus sign is the start of a negative amount, not a figure yet, so the result waits
    // for the next key. Without an account there is nothing to work out.
    if (filling_ || openingLink_.isEmpty() || typed.isEmpty() || typed == QLatin1String("-"))
        return;
    const sys::Money statement = StatementEdit->money().value_or(sys::Money());
    if (statement.isZero()) {
        OpeningEdit->setText(sys::Money().text());
        return;
    }
    // Blank boxes are filled so that the page shows the figures that went into the sum.
    for (QLineEdit* box : {DepositsEdit, ChequesEdit})
        if (box->text().trimmed().isEmpty())
            box->setText(QStringLiteral("0"));
    recomputeOpening();
}

void TBankMainForm::DepositsBtnClick()
{
    if (!bLinkActive) {
        ui::refuse(QStringLiteral("No link active...cannot enter deposits."));
        return;
    }
    if (openingLink_.isEmpty())
        return;
    TCBBankTranForm deposits(this);
    deposits.sActCoy = QString::number(iCoyNo);
    // Set so that the window hands its total back; TranTotal is read after it closes.
    deposits.bExportTotal = true;
    deposits.bLinkActive = true;
    deposits.BankCodeEdit->setText(OpenBankEdit->text().trimmed());
    deposits.AcctNoEdit->setText(OpenAcctEdit->text().trimmed());
    ui::showModal(deposits);
    // Replaces the previous figure and does not add to it. It is read however the window was
    // closed, and the sum is then worked out again, because the deposits box has no change
    // handler.
    DepositsEdit->setText(deposits.TranTotal.text());
    recomputeOpening();
    UpdateOpeningBtn->setEnabled(true);
}

void TBankMainForm::ChequesBtnClick()
{
    if (!bLinkActive) {
        ui::refuse(QStringLiteral("No link active...cannot enter cheques."));
        return;
    }
    if (openingLink_.isEmpty())
        return;
    const QString bank = OpenBankEdit->text().trimmed();
    const QString acct = OpenAcctEdit->text().trimmed();
    TChqEntryForm cheques(this);
    cheques.sActCoy = QString::number(iCoyNo);
    // As with the deposits, the total is read back after the window closes, but recomputeOpening
    // subtracts this one.
    cheques.bExportTotal = true;
    cheques.sBankCode = bank;
    cheques.sBankAcct = acct;
    cheques.setWindowTitle(QStringLiteral("Creating opening balance transactions for  ") + bank + QLatin1Char('-') + acct);
    ui::showModal(cheques);
    ChequesEdit->setText(cheques.ChequeTotal.text());
    recomputeOpening();
    UpdateOpeningBtn->setEnabled(true);
}

// Stores the displayed balance after up to two questions. Answering no to either leaves the
// account untouched, because nothing is written before saveOpeningBalance.
void TBankMainForm::UpdateOpeningBtnClick()
{
    if (openingLink_.isEmpty())
        return;
    const QDate start = QDate::fromString(StartDateEdit->text(), kStartDateFormat);
    if (!start.isValid()) {
        ui::refuse(QStringLiteral("Please enter a valid startup date."));
        return;
    }
    const sys::Money balance = sys::parseMoney(OpeningEdit->text()).value_or(sys::Money());
    try {
        const QString question = openingBalanceQuestion(connection(), openingLink_, balance);
        // An empty question means that there is nothing special to ask about this balance, and the
        // general confirmation below is enough.
        if (!question.isEmpty()) {
            ui::beep();
            if (!ui::askYesNo(question))
                return;
            // Once the user has accepted the overdraft, a further message follows about allowing
            // it. The text of the question serves as the sign of which question was asked.
            if (question == OpeningOverdraftText)
                ui::showMessage(AllowOverdraftText);
        }
        if (!ui::askYesNo(ConfirmOpeningText))
            return;
        // False means that the account is no longer there, which is reported as such; database
        // errors arrive as exceptions instead.
        if (!saveOpeningBalance(connection(), openingLink_, balance, start, dExistingAmt)) {
            ui::refuse(QStringLiteral("Could not find that bank account!"));
            return;
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    bUpdated = true;
    // The save changes what is on record, so the remembered amount is read again. A second press
    // would otherwise pass the amount from before the first.
    if (const auto account = bankAccountByKey(connection(), openingLink_))
        dExistingAmt = account->currentBalance;
}

// ---- Recurring entries

namespace {
const QString kLongDate = QStringLiteral("dddd, d MMMM yyyy");
}

// Builds the grid of entries above the boxes of one entry. The change handlers all lead to
// lookUpRecurring, and the list buttons just fill a box, so a picked code is checked exactly like
// a typed one.
QWidget* TBankMainForm::buildRecurringPage()
{
    auto* page = new QWidget;
    paintTabPage(page);
    RecurringGrid = new ui::DataGrid(page);
    RecurringGrid->setColumns({{QStringLiteral("TRANTYPENAME"), QStringLiteral("Type"), 80},
                               {QStringLiteral("DESCR"), QStringLiteral("Description"), 200, 150},
                               {QStringLiteral("ACCTCODE"), QStringLiteral("Purpose"), 70},
                               {QStringLiteral("BANKCODE"), QStringLiteral("Bank Acct"), 150},
                               ui::GridColumn::money(QStringLiteral("AMOUNT"), QStringLiteral("Amount"), 85),
                               {QStringLiteral("WHO"), QStringLiteral("Payee"), 80},
                               {QStringLiteral("NEXTRUN"), QStringLiteral("Next run"), 85}});
    // As on the account page: rows moved by a reload or by openSchedule are ignored, and so are
    // moves during an entry.
    RecurringGrid->setRowChanged([this](int) {
        if (bBrowsing && !filling_)
            showRecurring();
    });
    RecurringNavigator = new ui::RecordNavigator(page, RecurringGrid, QStringLiteral("Move through the recurring transactions"));

    auto* typeBox = new QGroupBox(QStringLiteral("Type "), page);
    WithdrawalRadio = new QRadioButton(QStringLiteral("Withdrawal"), typeBox);
    DepositRadio = new QRadioButton(QStringLiteral("Deposit"), typeBox);
    auto* typeLayout = new QHBoxLayout(typeBox);
    typeLayout->addWidget(WithdrawalRadio);
    typeLayout->addWidget(DepositRadio);
    // Set before the signals are connected below, so it starts no look-up while the page is still
    // being built.
    WithdrawalRadio->setChecked(true);

    RecDescrEdit = new QLineEdit(page);
    RecDescrEdit->setMaxLength(251);
    PurposeEdit = new QLineEdit(page);
    ui::fitToColumn(PurposeEdit, QStringLiteral("CBRECTR"), QStringLiteral("ACCTCODE"));
    PurposeListBtn = pickListButton(page, QStringLiteral("View/select from the ledger accounts"));
    PurposeLabel = new QLabel(page);
    RecBankEdit = new QLineEdit(page);
    ui::fitToColumn(RecBankEdit, QStringLiteral("CBRECTR"), QStringLiteral("BANKCODE"));
    RecBankListBtn = pickListButton(page, QStringLiteral("View/select from bank account list"));
    RecBankLabel = new QLabel(page);
    // Room for a whole bank-acctno as the accounts are numbered (bank code, account number).
    RecBankEdit->setMinimumWidth(RecBankEdit->fontMetrics().horizontalAdvance(QStringLiteral("000000-0000000-000")) + 16);
    RecAmountEdit = new ui::NumberBox(page);
    RecAmountEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RecAmountEdit->setMaximumWidth(120);
    WhoCaption = new QLabel(QStringLiteral("Supplier :"), page);
    WhoEdit = new QLineEdit(page);
    ui::fitToColumn(WhoEdit, QStringLiteral("CBRECTR"), QStringLiteral("WHO"));
    WhoListBtn = pickListButton(page, QStringLiteral("View/select the payee"));
    WhoLabel = new QLabel(page);
    fitLookupLabels({PurposeLabel, RecBankLabel, WhoLabel});
    NextRunPicker = new QDateEdit(page);
    NextRunPicker->setCalendarPopup(true);
    NextRunPicker->setDisplayFormat(kLongDate);
    TaxCaption = new QLabel(QStringLiteral("Tax :"), page);
    TaxEdit = new QLineEdit(page);
    TaxEdit->setReadOnly(true);
    TaxEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TaxEdit->setMaximumWidth(100);
    ScheduleBtn = new QPushButton(QStringLiteral("Schedule"), page);

    // Each box passes itself along, because lookUpRecurring proposes a description just for the
    // box that was typed in. The amount has no such proposal, but its change brings the tax up to
    // date.
    connect(PurposeEdit, &QLineEdit::textChanged, this, [this] { lookUpRecurring(PurposeEdit); });
    connect(RecBankEdit, &QLineEdit::textChanged, this, [this] { lookUpRecurring(RecBankEdit); });
    connect(WhoEdit, &QLineEdit::textChanged, this, [this] { lookUpRecurring(WhoEdit); });
    connect(RecAmountEdit, &QLineEdit::textChanged, this, [this] { lookUpRecurring(RecAmountEdit); });
    // One connection covers both buttons: they exclude each other within their group box, so
    // choosing Withdrawal switches Deposit off and fires this as well.
    connect(DepositRadio, &QRadioButton::toggled, this, [this] { lookUpRecurring(); });
    connect(PurposeListBtn, &QToolButton::clicked, this, [this] { PurposeListBtnClick(); });
    connect(RecBankListBtn, &QToolButton::clicked, this, [this] { RecBankListBtnClick(); });
    connect(WhoListBtn, &QToolButton::clicked, this, [this] { WhoListBtnClick(); });
    connect(ScheduleBtn, &QPushButton::clicked, this, [this] { ScheduleBtnClick(); });

    auto* boxes = new QGridLayout;
    auto label = [page](const QString& text) { return new QLabel(text, page); };
    auto lookup = [](QWidget* edit, QWidget* button, QWidget* name) {
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(button);
        row->addWidget(name, 1);
        return row;
    };
    boxes->addWidget(typeBox, 0, 0, 2, 1);
    boxes->addWidget(label(QStringLiteral("Descr :")), 0, 1);
    boxes->addWidget(RecDescrEdit, 0, 2, 1, 4);
    boxes->addWidget(label(QStringLiteral("Purpose :")), 1, 1);
    boxes->addLayout(lookup(PurposeEdit, PurposeListBtn, PurposeLabel), 1, 2, 1, 4);
    boxes->addWidget(label(QStringLiteral("Bank Acct :")), 2, 1);
    boxes->addLayout(lookup(RecBankEdit, RecBankListBtn, RecBankLabel), 2, 2, 1, 4);
    boxes->addWidget(WhoCaption, 3, 1);
    boxes->addLayout(lookup(WhoEdit, WhoListBtn, WhoLabel), 3, 2, 1, 4);
    boxes->addWidget(label(QStringLiteral("Amount :")), 4, 1);
    boxes->addWidget(RecAmountEdit, 4, 2);
    boxes->addWidget(TaxCaption, 4, 3, Qt::AlignRight);
    boxes->addWidget(TaxEdit, 4, 4);
    boxes->addWidget(label(QStringLiteral("Next run :")), 5, 1);
    boxes->addWidget(NextRunPicker, 5, 2);
    boxes->addWidget(ScheduleBtn, 5, 4);
    boxes->setColumnStretch(5, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(RecurringGrid, 1);
    layout->addWidget(RecurringNavigator, 0, Qt::AlignLeft);
    layout->addLayout(boxes);
    return page;
}

void TBankMainForm::readRecurring(const QString& keepLink)
{
    filling_ = true;
    // The old query is destroyed by the assignment below, so the grid lets go of it first.
    RecurringGrid->clearSource();
    recurring_ = std::make_unique<db::Query>(connection());
    recurring_->add(QStringLiteral("SELECT *, CASE WHEN DEPOSIT = 1 THEN 'Deposit' ELSE 'Withdrawal' END AS TRANTYPENAME"));
    recurring_->add(QStringLiteral("FROM CBRECTR WHERE COYNO = :coy ORDER BY TRANLINK"));
    recurring_->bind(QStringLiteral("coy"), iRecCoyCode);
    recurring_->open();
    RecurringGrid->setSource(recurring_.get());
    // Falls back to the first entry when no link was given or the entry has gone. The caller shows
    // it, as filling_ kept the row change from doing so.
    if (!RecurringGrid->isEmpty() && (keepLink.isEmpty() || RecurringGrid->findRow(QStringLiteral("TRANLINK"), keepLink) < 0))
        RecurringGrid->setCurrentRow(0);
    filling_ = false;
}

// The key of the entry in view, or an empty string for none. saveRecurringEntry is given an empty
// key for a new entry too, so the two meanings must not be confused while adding.
QString TBankMainForm::currentRecurring() const
{
    if (!recurring_ || RecurringGrid->isEmpty() || RecurringGrid->currentRow() < 0)
        return {};
    return RecurringGrid->currentValue(QStringLiteral("TRANLINK")).toString().trimmed();
}

// Sets up a blank withdrawal for today. filling_ is raised by the callers, since nearly every line
// here fires lookUpRecurring.
void TBankMainForm::clearRecurring()
{
    sRecTranCode.clear();
    RecAmountEdit->setText(QStringLiteral("00.00"));
    PurposeEdit->clear();
    RecDescrEdit->clear();
    WhoEdit->clear();
    TaxEdit->setText(QStringLiteral("00.00"));
    WithdrawalRadio->setChecked(true);
    NextRunPicker->setDate(sys::today());
    RecBankEdit->clear();
    try {
        // The company's first account is proposed as bank and number joined by a hyphen: bank 010
        // with account 1234567-00 gives 010-1234567-00. lookUpRecurring puts the company in front
        // of that to form the key.
        const QList<BankAccount> accounts = bankAccounts(connection(), iRecCoyCode);
        if (!accounts.isEmpty())
            RecBankEdit->setText(accounts.first().bankCode.trimmed() + QLatin1Char('-') + accounts.first().acctNo.trimmed());
    } catch (const db::Error&) {
        // No account proposed: the user picks one.
    }
}

// Fills the boxes from the grid's row. Each change fires lookUpRecurring while the boxes still
// belong to two different entries, which is why filling_ holds back descriptions and tax until all
// of them are set.
void TBankMainForm::showRecurring()
{
    filling_ = true;
    const bool any = !currentRecurring().isEmpty();
    if (!any) {
        clearRecurring();
        PurposeLabel->clear();
        RecBankLabel->clear();
        WhoLabel->clear();
    } else {
        auto v = [this](const char* field) { return RecurringGrid->currentValue(QString::fromLatin1(field)); };
        RecAmountEdit->setMoney(db::moneyValue(v("AMOUNT"), QStringLiteral("AMOUNT")));
        PurposeEdit->setText(v("ACCTCODE").toString().trimmed());
        RecBankEdit->setText(v("BANKCODE").toString().trimmed());
        RecDescrEdit->setText(v("DESCR").toString().trimmed());
        (v("DEPOSIT").toInt() == 1 ? DepositRadio : WithdrawalRadio)->setChecked(true);
        WhoEdit->setText(v("WHO").toString().trimmed());
        NextRunPicker->setDate(v("NEXTRUN").toDate());
        // The stored tax is shown as it is. The look-ups do not replace it while filling or
        // browsing, so an entry saved under an earlier rate keeps its amount on the screen.
        TaxEdit->setText(db::moneyValue(v("GSTAMT"), QStringLiteral("GSTAMT")).text());
        sRecTranCode = v("TRANCODE").toString().trimmed();
    }
    filling_ = false;
    // With all boxes set, this brings the names and the visibility of the tax into line with the
    // entry as a whole.
    lookUpRecurring();
    ScheduleBtn->setEnabled(any && !bAdding);
    refreshButtons();
}

// The three list buttons are left out on purpose of viewing: they work in every mode, and their
// handlers refuse a choice while browsing.
void TBankMainForm::setRecurringBoxes(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{WithdrawalRadio, DepositRadio, RecDescrEdit, PurposeEdit, RecBankEdit,
                                                      RecAmountEdit, WhoEdit, NextRunPicker})
        w->setEnabled(enabled);
}

// Checks the whole entry whenever one of its boxes changes: it shows the names behind the codes,
// works out the tax and sets bValidEntry. The argument is the box the user typed in, or null when
// there is none; a description is proposed for that box alone, so changing the amount leaves the
// description as it is.
void TBankMainForm::lookUpRecurring(const QObject* typed)
{
    // Signals can arrive before the tables are open, when there is nothing to look anything up in.
    if (!bTablesOpen || PurposeEdit == nullptr)
        return;
    const bool deposit = DepositRadio->isChecked();
    WhoCaption->setText(deposit ? QStringLiteral("Client :") : QStringLiteral("Supplier :"));
    try {
        const company::CompanySettings company = company::companySettings(connection(), iRecCoyCode);
        // Bank account and purpose can each make this false, and both are required. The payee has
        // no say in it, as an unknown one is accepted.
        bool valid = true;

        const QString bank = RecBankEdit->text().trimmed();
        if (bank.isEmpty()) {
            RecBankLabel->clear();
            valid = false;
        } else {
            // The box holds bank and number, and the stored key has the company in front: for
            // company text 1, the entry 010-1234567-00 is looked up as 1-010-1234567-00.
            const QVariant desc = connection().scalar(
                QStringLiteral("SELECT \"DESC\" FROM CBBNKACT WHERE COYCODE = ? AND BANKLINK = ?"),
                {coyText(iRecCoyCode), coyText(iRecCoyCode) + QLatin1Char('-') + bank});
            RecBankLabel->setText(desc.isValid() ? desc.toString().trimmed() : QStringLiteral("Not found"));
            valid = valid && desc.isValid();
        }

        const QString purpose = PurposeEdit->text().trimmed();
        // A blank purpose is not looked up; the empty account then stands for not found in the
        // tests that follow.
        const LedgerAccount account = purpose.isEmpty() ? LedgerAccount{} : ledgerAccount(connection(), iRecCoyCode, purpose);
        // Starts from the company and the ledger account. A supplier who is not registered for GST
        // can still switch it off further down.
        bool hasGst = lineTakesGst(company.gstEnabled, account);
        if (purpose.isEmpty()) {
            PurposeLabel->clear();
            valid = false;
        } else if (!account.found) {
            PurposeLabel->setText(QStringLiteral("Not found!"));
            // An unknown purpose clears the description of a new entry, including one proposed for
            // the purpose typed before. Existing entries keep theirs.
            if (bAdding && !filling_)
                RecDescrEdit->clear();
            valid = false;
        } else {
            PurposeLabel->setText(account.description);
            // Typing a purpose replaces the description; other boxes leave it alone, since they
            // pass themselves as the box typed in.
            if (bAdding && !filling_ && typed == PurposeEdit)
                RecDescrEdit->setText(account.description);
        }

        const QString who = WhoEdit->text().trimmed();
        if (who.isEmpty()) {
            // A payee may be left out, and a code that is not on file is labelled miscellaneous
            // without making the entry invalid.
            WhoLabel->clear();
        } else if (!deposit) {
            db::Query q(connection());
            q.setSql(QStringLiteral("SELECT BUSNAME, GSTREG FROM CBSUPP WHERE COYNO = :coy AND SUPPCODE = :code"));
            q.bind(QStringLiteral("coy"), iRecCoyCode);
            q.bind(QStringLiteral("code"), who);
            q.open();
            if (!q.isEmpty()) {
                const QString name = q.asString(QStringLiteral("BUSNAME")).trimmed();
                WhoLabel->setText(name);
                // A payment carries GST if the supplier is registered as well. Clients have no
                // such test, so a deposit depends on company and ledger account alone.
                hasGst = hasGst && q.asInt(QStringLiteral("GSTREG")) == 1;
                // The name goes in front of the description already there: Rent becomes Supplier 1
                // Ltd Rent. It happens when a typed code is found, not when the entry is merely
                // shown.
                if (bAdding && !filling_ && typed == WhoEdit)
                    RecDescrEdit->setText(name + QLatin1Char(' ') + RecDescrEdit->text());
            } else {
                WhoLabel->setText(QStringLiteral("Miscellaneous supplier."));
            }
        } else {
            const QVariant name = connection().scalar(QStringLiteral("SELECT FULLNAME FROM CLIENTS WHERE COYCODE = ? AND CLICODE = ?"),
                                                      {coyText(iRecCoyCode), who});
            WhoLabel->setText(name.isValid() ? name.toString().trimmed() : QStringLiteral("Miscellaneous Client."));
            if (name.isValid() && bAdding && !filling_ && typed == WhoEdit)
                RecDescrEdit->setText(name.toString().trimmed() + QLatin1Char(' ') + RecDescrEdit->text());
        }

        // The tax is shown only on an account with a business share that carries GST.
        const int percent = account.found ? account.businessPercent() : 0;
        // Tests company and account again instead of hasGst, which the supplier may have switched
        // off. The tax box therefore stays visible for an unregistered supplier, with the amount
        // worked out for that case.
        const bool taxShown = percent > 0 && lineTakesGst(company.gstEnabled, account);
        TaxCaption->setVisible(taxShown);
        TaxEdit->setVisible(taxShown);
        // Only an entry being typed gets a new tax amount; while filling or browsing, the stored
        // one must stay. A blank or zero amount leaves the last figure in place.
        if (!filling_ && !bBrowsing) {
            const std::optional<sys::Money> amount = RecAmountEdit->money();
            if (!company.gstEnabled)
                TaxEdit->setText(QStringLiteral("00.00"));
            else if (amount && !amount->isZero())
                TaxEdit->setText(recurringShares(*amount, percent, hasGst, company.rate).gstAmt.text());
        }
        if (!bBrowsing) {
            // An entry being edited can be saved whatever the look-ups say, for instance when its
            // account is no longer found; the save itself then decides. A new entry needs a known
            // bank account and purpose.
            bValidEntry = bEditing || valid;
            refreshButtons();
        }
    } catch (const db::Error&) {
        // No message here, as this runs on each change of a box. The flag is enough to stop a
        // save, because SaveBtnClick tests it as well as the button.
        bValidEntry = false;
    }
}

void TBankMainForm::PurposeListBtnClick()
{
    const std::optional<QString> code = company::chooseLedgerAccount(
        this, iRecCoyCode,
        {.tranType = DepositRadio->isChecked() ? QStringLiteral("INC") : QStringLiteral("EXP"), .choosing = !bBrowsing});
    // The list returns nothing when it is left without a choice. A chosen code goes through the
    // box, so lookUpRecurring checks it and proposes its description.
    if (code && !code->isEmpty())
        PurposeEdit->setText(code->trimmed());
}

void TBankMainForm::RecBankListBtnClick()
{
    TAcctSelForm list(this);
    list.sCoyCode = coyText(iRecCoyCode);
    // Bank and number are wanted separately here, to be joined in the form the box uses; the full
    // key would bring the company along.
    list.bUseBankLink = false;
    list.SelectButton->setEnabled(!bBrowsing);
    // While browsing the list is for viewing: Select is disabled, and the mode is tested again
    // before the box is changed.
    if (ui::showModal(list) == QDialog::Accepted && !bBrowsing && !list.CodeHolder.isEmpty())
        RecBankEdit->setText(list.sBankCode.trimmed() + QLatin1Char('-') + list.CodeHolder.trimmed());
}

void TBankMainForm::WhoListBtnClick()
{
    // The payee of a deposit is a client and that of a withdrawal a supplier, so the type decides
    // which list opens. Both are for viewing alone while browsing.
    if (DepositRadio->isChecked()) {
        company::pickCustomerCode(this, iRecCoyCode, WhoEdit, !bBrowsing);
        return;
    }
    purchasing::TSupplierViewForm list(this);
    list.iCoyNo = iRecCoyCode;
    list.setWindowTitle(bBrowsing ? QStringLiteral("View Suppliers") : QStringLiteral("View/Select Suppliers"));
    list.BitBtn3->setVisible(!bBrowsing);
    if (ui::showModal(list) == QDialog::Accepted && !bBrowsing && !list.sSelCode.isEmpty())
        WhoEdit->setText(list.sSelCode);
}

// Returns true for a refusal that has had its own message, so that SaveBtnClick adds none. The
// form then stays in its mode with the typed values, because setMode is reached only after a
// successful save.
bool TBankMainForm::saveRecurring()
{
    const std::optional<sys::Money> amount = RecAmountEdit->money();
    if (!amount || amount->isZero()) {
        ui::refuse(DefinitionAmountText);
        return true;  // refused with its own message; the form stays in its mode
    }
    RecurringEntry e;
    e.deposit = DepositRadio->isChecked();
    e.descr = RecDescrEdit->text();
    e.purpose = PurposeEdit->text();
    e.bankCode = RecBankEdit->text();
    e.amount = *amount;
    e.who = WhoEdit->text();
    e.nextRun = NextRunPicker->date();
    // Kept because setMode clears bAdding before the value is needed again for the schedule.
    const bool adding = bAdding;
    // An empty key asks for a new entry; otherwise the entry in view is changed. The grid's row is
    // disabled during an entry, so it is still the one the user chose to edit.
    const DefinitionSaved saved = saveRecurringEntry(connection(), iRecCoyCode, e, adding ? QString() : currentRecurring());
    switch (saved.result) {
    case DefinitionSave::Saved:
        break;
    case DefinitionSave::NoAmount:
        ui::refuse(DefinitionAmountText);
        return true;
    case DefinitionSave::Duplicate:
        ui::refuse(DuplicateDefinitionText);
        return true;
    // The next run clashes with the last one, whose date comes back with the answer and is named
    // in the message.
    case DefinitionSave::RunDateOrder:
        ui::refuse(runDateOrderText(saved.lastRun));
        return true;
    // These two have no message here, so false leaves it to SaveBtnClick.
    case DefinitionSave::NoAccount:
    case DefinitionSave::Missing:
        return false;
    }
    setMode(false, false);
    // Uses the key returned by the save, which for a new entry is not known before.
    readRecurring(saved.tranLink);
    showRecurring();
    // A new entry goes straight on to its schedule. It must be shown first, as openSchedule takes
    // the description for the title from the box.
    if (adding)
        openSchedule(saved.tranLink, true);
    return true;
}

// Opens the schedule window for a stored entry, new or existing, and waits for it to close. The
// title is taken from the description box, so the entry has to be the one on screen.
void TBankMainForm::openSchedule(const QString& tranLink, bool newSchedule)
{
    TRecTransDetForm schedule(this);
    schedule.iCoyCode = iRecCoyCode;
    schedule.sTranLinkCode = tranLink;
    schedule.bNewSched = newSchedule;
    const QString descr = RecDescrEdit->text().trimmed();
    schedule.setWindowTitle(newSchedule ? QStringLiteral("Create schedule for : ") + descr
                                        : QStringLiteral("Edit recurring trans. schedule : ") + descr);
    filling_ = true;  // the grid stays put while the schedule is open
    ui::showModal(schedule);
    filling_ = false;
    // Reading again keeps the same entry by its key. Without a change the grid and the boxes are
    // still right and are left alone.
    if (schedule.bSchedChanged) {
        readRecurring(tranLink);
        showRecurring();
    }
}

void TBankMainForm::ScheduleBtnClick()
{
    // The entry is the one in view and must be stored already; entries being added or edited are
    // refused here even if the button is enabled.
    const QString link = currentRecurring();
    if (!bBrowsing || link.isEmpty())
        return;
    openSchedule(link, false);
}

} // namespace cashbook
