// The journal screen and hub of the ledger.
#include "ledger/JournalTransForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "cashbook/CBCashTranForm.h"
#include "cashbook/CashBook.h"
#include "cashbook/FormLook.h"
#include "company/AcctsListForm.h"
#include "company/CompanySettings.h"
#include "ledger/Depreciation_Control_Form.h"
#include "ledger/JournalListForm.h"
#include "ledger/Journal_Control_Form.h"
#include "ledger/AccountBox.h"
#include "ledger/Journals.h"
#include "ledger/JournalsForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/ProgressDialog.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/ScreenLayout.h"

namespace ledger {

namespace {

// Runs journal adjustments for one company: an account is chosen, its unposted lines are added,
// edited or deleted, and a balanced set is posted to the ledger. The code box drives the
// selection: any change of its text looks the account up, reloads both grids and works out the
// balance. The record mode decides which buttons and panels are live, from the flags for a valid
// account and a balanced journal, so code that changes a flag must have the mode look again.
// bTablesOpen is switched off while lines load or are edited, to keep grid movements from
// overwriting the entry panel.
const QString PeriodFormat = QStringLiteral("d MMMM yyyy");
// The unposted lines' amounts as the grid shows them: a credit (stored as it was typed) under
// "Credit", a debit (stored negated) under "Debit" as the amount typed; each line under one of
// them only.
const QString DebitColumn = QStringLiteral("JDEBIT");
const QString CreditColumn = QStringLiteral("JCREDIT");

// Browse leaves the switch and shares the last return, so the function still gives a text for a
// value outside the three cases.
QString statusText(ui::RecordMode::State state)
{
    switch (state) {
    case ui::RecordMode::Add:
        return QStringLiteral("Adding journal adjustments.");
    case ui::RecordMode::Edit:
        return QStringLiteral("Editing journal adjustments.");
    case ui::RecordMode::Browse:
        break;
    }
    return QStringLiteral("Browsing journal adjustments.");
}

} // namespace

// Builds the widgets first, then connects them, then sets the mode rules and lastly the layouts.
// The rules and the layouts take pointers to widgets, so a new widget must be created before it is
// named in either.
TJournalTransForm::TJournalTransForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("JournalTransForm"))
{
    setActivation(ui::Activation::WindowReturn);
    cashbook::setAccountingHelp(this, 1670);
    setCloseWarning(QStringLiteral("Cannot exit. Save or cancel to exit."));
    setBackgroundColour(ui::HubColour);

    JournalGroup = new QGroupBox(QStringLiteral("  Active journal account  "), this);
    CodeEdit = new ui::CodeBox(JournalGroup);
    ui::fitToColumn(CodeEdit, QStringLiteral("CBJOURNAL"), QStringLiteral("JCODE"));
    JournalListBtn = cashbook::pickListButton(JournalGroup, QStringLiteral("Journal accounts"));
    // The navigator only passes on which way to go; stepJournal finds the account with a query, as
    // no grid of journal accounts is held here.
    JournalNavigator = new ui::RecordNavigator(this, ui::RecordNavigator::Step([this](int s) { stepJournal(s); }),
                                               QStringLiteral("journal account"));
    DescLabel = new QLabel(JournalGroup);
    BalanceLabel = new QLabel(JournalGroup);
    cashbook::fitLookupLabels({DescLabel, BalanceLabel});
    auto* journal = new QGridLayout(JournalGroup);
    journal->addWidget(cashbook::captionFor(QStringLiteral("&Code :"), CodeEdit, JournalGroup), 0, 0);
    journal->addLayout(cashbook::widgetRow({CodeEdit, JournalListBtn, JournalNavigator}), 0, 1);
    journal->addWidget(DescLabel, 1, 0, 1, 2);
    journal->addWidget(BalanceLabel, 2, 0, 1, 2);
    journal->setColumnStretch(1, 1);

    PeriodGroup = new QGroupBox(QStringLiteral("  Current period is  "), this);
    PeriodLabel = new QLabel(PeriodGroup);
    (new QVBoxLayout(PeriodGroup))->addWidget(PeriodLabel);

    // The entry panel, shown while a line is added or edited.
    EntryPanel = new QGroupBox(QStringLiteral("  Maintain journal adjustment entry "), this);
    auto* type = new QGroupBox(QStringLiteral("  Type  "), EntryPanel);
    CreditRadio = new QRadioButton(QStringLiteral("Cre&dit"), type);
    DebitRadio = new QRadioButton(QStringLiteral("De&bit"), type);
    CreditRadio->setChecked(true);
    auto* typeRow = new QHBoxLayout(type);
    typeRow->addWidget(CreditRadio);
    typeRow->addWidget(DebitRadio);
    AcctEdit = new QLineEdit(EntryPanel);
    ui::fitToColumn(AcctEdit, QStringLiteral("CBJOUTRAN"), QStringLiteral("JACCTCODE"));
    AcctListBtn = cashbook::pickListButton(EntryPanel, QStringLiteral("Ledger accounts"));
    AcctLabel = new QLabel(EntryPanel);
    EntryDescEdit = new QLineEdit(EntryPanel);
    ui::fitToColumn(EntryDescEdit, QStringLiteral("CBJOUTRAN"), QStringLiteral("JDESC"));
    EntryDescEdit->setMaximumWidth(520);
    DatePicker = ui::longDateEdit(EntryPanel);
    AmountEdit = new ui::NumberBox(EntryPanel);
    AmountEdit->setMaximumWidth(120);
    SaveBtn = cashbook::formButton(this, QStringLiteral("Save"), &TJournalTransForm::SaveBtnClick);
    CancelBtn = cashbook::formButton(this, QStringLiteral("Cancel"), &TJournalTransForm::CancelBtnClick);
    cashbook::fitLookupLabels({AcctLabel});
    auto* entry = new QGridLayout(EntryPanel);
    entry->addWidget(type, 0, 0, 4, 1);
    entry->addWidget(cashbook::captionFor(QStringLiteral("For &Account :"), AcctEdit, EntryPanel), 0, 1);
    entry->addLayout(labelRow(AcctEdit, AcctListBtn, AcctLabel), 0, 2);
    entry->addWidget(cashbook::captionFor(QStringLiteral("Descr&iption :"), EntryDescEdit, EntryPanel), 1, 1);
    entry->addWidget(EntryDescEdit, 1, 2);
    entry->addWidget(cashbook::captionFor(QStringLiteral("Da&te :"), DatePicker, EntryPanel), 2, 1);
    entry->addLayout(cashbook::widgetRow({DatePicker}), 2, 2);
    entry->addWidget(cashbook::captionFor(QStringLiteral("A&mount : "), AmountEdit, EntryPanel), 3, 1);
    entry->addLayout(cashbook::widgetRow({AmountEdit, SaveBtn, CancelBtn}), 3, 2);
    entry->setColumnStretch(2, 1);
    EntryPanel->hide();

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{QStringLiteral("JACCTCODE"), QStringLiteral("Ledger Account"), 110},
                         {QStringLiteral("JDESC"), QStringLiteral("Description"), 260, 160},
                         {.field = QStringLiteral("JDATE"), .title = QStringLiteral("Date"), .width = 140,
                          .dateFormat = QStringLiteral("dd MMMM yyyy")},
                         ui::GridColumn::money(DebitColumn, QStringLiteral("Debit"), 90),
                         ui::GridColumn::money(CreditColumn, QStringLiteral("Credit"), 90)});
    // Both tests are needed. bTablesOpen is false while openLines swaps the queries, and the mode
    // is not browsing while a line is being typed; in either case showLine would put the wrong
    // values in the entry boxes.
    DBGrid1->setRowChanged([this](int) {
        if (bTablesOpen && mode_->browsing())
            showLine();
    });
    LinesNavigator = new ui::RecordNavigator(this, DBGrid1, QStringLiteral("journal entry"));
    LinesNavigator->setMoved([this] { showLine(); });
    PostedCaption = new QLabel(QStringLiteral("Posted Entries"), this);
    PostedGrid = new ui::DataGrid(this);
    PostedGrid->setColumns({{QStringLiteral("JACCTCODE"), QStringLiteral("Ledger Account"), 110},
                            {QStringLiteral("JDESC"), QStringLiteral("Description"), 220, 120},
                            {QStringLiteral("JCRDR"), QStringLiteral("Credit/Debit"), 80},
                            {.field = QStringLiteral("JDATE"), .title = QStringLiteral("Date"), .width = 140,
                             .dateFormat = QStringLiteral("dd MMMM yyyy")},
                            ui::GridColumn::money(QStringLiteral("JAMOUNT"), QStringLiteral("Amount"), 100)});

    NewBtn = cashbook::formButton(this, QStringLiteral("New"), &TJournalTransForm::NewBtnClick);
    EditBtn = cashbook::formButton(this, QStringLiteral("Edit"), &TJournalTransForm::EditBtnClick);
    DeleteBtn = cashbook::formButton(this, QStringLiteral("Delete"), &TJournalTransForm::DeleteBtnClick);
    PostBtn = cashbook::formButton(this, QStringLiteral("Post"), &TJournalTransForm::PostBtnClick);
    PostBtn->setToolTip(QStringLiteral("Post the journal entries to the ledger"));
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    ExitBtn->setAutoDefault(false);
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });

    auto* hub = new QWidget(this);
    const auto touch = [hub](const QString& caption) {
        auto* b = new ui::TouchButton(caption, hub);
        b->setAutoDefault(false);
        return b;
    };
    CashTransBtn = touch(QStringLiteral("Journal transactions"));
    ReportsBtn = touch(QStringLiteral("Financial  reports"));
    AssetsBtn = touch(QStringLiteral("Assets register"));
    JournalsBtn = touch(QStringLiteral("Maintain journals"));
    ControlBtn = touch(QStringLiteral("Ledger control"));
    auto* hubColumn = new QVBoxLayout(hub);
    hubColumn->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {CashTransBtn, ReportsBtn, AssetsBtn, JournalsBtn, ControlBtn})
        hubColumn->addWidget(b);
    hubColumn->addStretch(1);
    connect(CashTransBtn, &QPushButton::clicked, this, [this] { CashTransBtnClick(); });
    connect(ReportsBtn, &QPushButton::clicked, this, [this] { ReportsBtnClick(); });
    connect(AssetsBtn, &QPushButton::clicked, this, [this] { AssetsBtnClick(); });
    connect(JournalsBtn, &QPushButton::clicked, this, [this] { JournalsBtnClick(); });
    connect(ControlBtn, &QPushButton::clicked, this, [this] { ControlBtnClick(); });

    StatusBar = new QLabel(this);
    StatusBar->setFrameShape(QFrame::StyledPanel);

    // textChanged also fires when code sets the text, and stepJournal, the pick list and refresh
    // rely on that: they only fill the box, and CodeEditChange does the loading.
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { CodeEditChange(); });
    connect(JournalListBtn, &QToolButton::clicked, this, [this] { JournalListBtnClick(); });
    connect(AcctEdit, &QLineEdit::textChanged, this, [this] { AcctEditChange(); });
    connect(AcctListBtn, &QToolButton::clicked, this, [this] { AcctListBtnClick(); });
    // clicked is not emitted by setChecked, so only the user's own choice of type brings in the
    // default account; showing a stored line leaves its account alone.
    connect(CreditRadio, &QRadioButton::clicked, this, [this] { TypeClick(); });
    connect(DebitRadio, &QRadioButton::clicked, this, [this] { TypeClick(); });

    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButtons({.edit = EditBtn, .cancel = CancelBtn, .remove = DeleteBtn, .exit = ExitBtn});
    // A line needs a journal account to belong to.
    mode_->setButton(ui::RecordMode::AddButton, NewBtn,
                     [this](ui::RecordMode::State s) { return s == ui::RecordMode::Browse && !sJCode.isEmpty(); });
    // Save depends on bValidAcct, which AcctEditChange sets at each change of the account text;
    // the refresh at its end is what makes the button follow the typing.
    mode_->setButton(ui::RecordMode::SaveButton, SaveBtn,
                     [this](ui::RecordMode::State s) { return s != ui::RecordMode::Browse && bValidAcct; });
    // Post depends on bBalanced, set in showBalance from the state of the whole journal, and is
    // held back while a line is being added or edited.
    mode_->setRule(PostBtn, [this](ui::RecordMode::State s) { return s == ui::RecordMode::Browse && bBalanced; });
    mode_->setBrowseWidgets({JournalGroup, JournalNavigator, DBGrid1, LinesNavigator, hub});
    // Edit and Delete act on the unposted line in view.
    mode_->setRecordInView([this] { return !DBGrid1->isEmpty(); });
    mode_->setEntryWidgets({EntryPanel});
    mode_->setFocusTargets(DBGrid1, AcctEdit);
    // The entry panel and the status text follow the mode from here, so the button handlers only
    // have to change the mode.
    mode_->setChanged([this](ui::RecordMode::State s) {
        EntryPanel->setVisible(s != ui::RecordMode::Browse);
        StatusBar->setText(statusText(s));
    });
    setEscapeButton(ExitBtn);

    auto* top = new QHBoxLayout;
    top->addWidget(JournalGroup, 3);
    top->addWidget(PeriodGroup, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LinesNavigator);
    buttons->addStretch(1);
    for (QPushButton* b : {NewBtn, EditBtn, DeleteBtn, PostBtn, ExitBtn})
        buttons->addWidget(b);
    auto* lines = new QVBoxLayout;
    lines->addWidget(DBGrid1, 3);
    lines->addLayout(buttons);
    lines->addWidget(PostedCaption);
    lines->addWidget(PostedGrid, 2);
    auto* middle = new QHBoxLayout;
    middle->addLayout(lines, 1);
    middle->addWidget(hub);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(EntryPanel);
    layout->addLayout(middle, 1);
    layout->addWidget(StatusBar);
    resize(1000, 700);
    ui::tabInScreenOrder(this);
}

// The grids hold plain pointers to the queries owned by unposted_ and posted_. Members are
// destroyed before the QWidget base deletes its child widgets, so the grids must let go of the
// queries first.
TJournalTransForm::~TJournalTransForm()
{
    DBGrid1->clearSource();
    PostedGrid->clearSource();
}

bool TJournalTransForm::isEditing() const
{
    return mode_->changing();
}

// Activation can come again when the window regains focus. opened_ lets only the first one open
// the tables, until FormClose resets it.
void TJournalTransForm::FormActivate()
{
    if (opened_)
        return;
    opened_ = true;
    openTables();
}

void TJournalTransForm::refresh()
{
    // Back from one of the hub's screens: the journal accounts, the period and the balance
    // may have changed there.
    if (!opened_ || !mode_->browsing())
        return;
    try {
        showPeriod();
        // selectJournal reads the account again even though the code is unchanged, which also
        // brings the lines and balance up to date. It returns false when the account has gone, and
        // the first remaining account is then taken.
        if (sJCode.isEmpty() || !selectJournal(sJCode)) {
            sJCode.clear();
            // The box is emptied before stepping because setting the same text again emits no
            // textChanged. If it already held B2 and B2 were now the first account, nothing would
            // be loaded without this.
            CodeEdit->clear();
            stepJournal(ui::RecordNavigator::FirstStep);
            // Still empty after the step means the company has no journal account to show; the
            // grids are then queried again for the empty code and the balance text is set.
            if (sJCode.isEmpty()) {
                openLines();
                showBalance();
            }
        }
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Checks that each table exists before reading any lines. A missing one is reported by its file
// name and ends the opening with bTablesOpen still unset by this call.
void TJournalTransForm::openTables()
{
    iNewJourNo = 0;
    mode_->setMode(ui::RecordMode::Browse);
    const QList<std::pair<QString, QString>> tables = {
        {QStringLiteral("CBCNTRL"), QStringLiteral("CBCntrl.dbf")},
        {QStringLiteral("CBJOURNAL"), QStringLiteral("CBJournal.dbf")},
        {QStringLiteral("CBJOUTRAN"), QStringLiteral("CBJouTran.dbf")},
        {QStringLiteral("CBJOUCNTR"), QStringLiteral("CBJouCntr.dbf")},
        {QStringLiteral("CBACCDET"), QStringLiteral("CBAccDet.dbf")},
        {QStringLiteral("CBACTTR"), QStringLiteral("CBActTr.dbf")}};
    try {
        for (const auto& [table, file] : tables) {
            if (!connection().hasTable(table)) {
                ui::showFailure(CouldNotOpenTablesText + file);
                return;
            }
            // CBCNTRL is first in the list, so the title already carries the company name if a
            // later table turns out to be missing.
            if (table == QLatin1String("CBCNTRL"))
                setWindowTitle(QStringLiteral("Journal end-of-period adjustments for:  ")
                               + company::companySettings(connection(), iCoyCode).name);
        }
        // Set before the first step, because openLines puts back the value it finds; set later,
        // the first load would leave it false.
        bTablesOpen = true;
        showPeriod();
        stepJournal(ui::RecordNavigator::FirstStep);
        // When an account was found, the step has already led to showBalance through the code box;
        // this call covers a company without accounts.
        if (sJCode.isEmpty())
            showBalance();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    mode_->refresh();
}

// The order matters: the grids release the queries, the queries are destroyed, and only then is
// the connection they read from closed.
void TJournalTransForm::FormClose()
{
    DBGrid1->clearSource();
    PostedGrid->clearSource();
    unposted_.reset();
    posted_.reset();
    closeConnection();
    opened_ = false;
}

void TJournalTransForm::showPeriod()
{
    const std::optional<ControlRecord> record = controlRecord(connection(), iCoyCode);
    const QLocale locale;
    // A missing record and a record with either date invalid are treated alike, so half a period
    // is never shown.
    if (!record || !record->begin.isValid() || !record->end.isValid()) {
        PeriodLabel->setText(NoPeriodText);
        return;
    }
    PeriodLabel->setText(QStringLiteral("From :  ") + locale.toString(record->begin, PeriodFormat) + QStringLiteral(" to :")
                         + QLatin1Char(' ') + locale.toString(record->end, PeriodFormat));
}

// Moves by code order from the text in the box, which need not be an existing account. With A1, B2
// and C3 on file, Prior from B2 takes the highest code below it, A1; Next takes the lowest above
// it, C3; and Next from a typed B5 also gives C3.
void TJournalTransForm::stepJournal(int step)
{
    const QString current = CodeEdit->text().trimmed();
    QString sql;
    // Values are in placeholder order: the company for the first mark, and the current code added
    // only by the two cases that have a second one.
    QVariantList values{iCoyCode};
    switch (step) {
    case ui::RecordNavigator::FirstStep:
        sql = QStringLiteral("SELECT MIN(JCODE) FROM CBJOURNAL WHERE COYCODE = ?");
        break;
    case ui::RecordNavigator::LastStep:
        sql = QStringLiteral("SELECT MAX(JCODE) FROM CBJOURNAL WHERE COYCODE = ?");
        break;
    case ui::RecordNavigator::PriorStep:
        sql = QStringLiteral("SELECT MAX(JCODE) FROM CBJOURNAL WHERE COYCODE = ? AND JCODE < ?");
        values << current;
        break;
    // Next is handled as the default case.
    default:
        sql = QStringLiteral("SELECT MIN(JCODE) FROM CBJOURNAL WHERE COYCODE = ? AND JCODE > ?");
        values << current;
        break;
    }
    try {
        const QString code = connection().scalar(sql, values).toString().trimmed();
        // MIN and MAX over no rows give null, which reads as an empty string. Stepping past either
        // end therefore leaves the present account in place.
        if (!code.isEmpty())
            CodeEdit->setText(code);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TJournalTransForm::CodeEditChange()
{
    const QString code = CodeEdit->text().trimmed();
    if (code.isEmpty()) {
        DescLabel->clear();
    } else {
        try {
            // On success the description is written by showBalance, inside selectJournal; only the
            // not-found text is set here.
            if (!selectJournal(code))
                DescLabel->setText(JournalNotFoundText);
        } catch (const db::Error& e) {
            ui::showFailure(e.message());
        }
    }
    mode_->refresh();
}

// Makes the code the active account and reloads what hangs on it. It returns false when no row
// matches, before any field is changed; a database error passes to the caller.
bool TJournalTransForm::selectJournal(const QString& code)
{
    db::Query q(connection());
    q.setSql(QStringLiteral("SELECT JCODE, JDEFDRLNK, JDEFCRLNK FROM CBJOURNAL WHERE COYCODE = ? AND JCODE = ?"));
    q.bind(1, iCoyCode);
    q.bind(2, code);
    q.open();
    if (q.eof())
        return false;
    sJCode = q.asString(QStringLiteral("JCODE")).trimmed();
    sJDefDr = q.asString(QStringLiteral("JDEFDRLNK")).trimmed();
    sJDefCr = q.asString(QStringLiteral("JDEFCRLNK")).trimmed();
    q.close();
    // openLines must come first, as it builds its queries from the sJCode just stored, and
    // showBalance ends by showing the current row of the grid it fills.
    openLines();
    showBalance();
    return true;
}

void TJournalTransForm::openLines()
{
    // The old value is kept and put back rather than set to true, so that SaveBtnClick, which
    // calls this with the flag off, can still move the grid quietly afterwards.
    const bool open = bTablesOpen;
    bTablesOpen = false;
    // The grids let go here because the assignments to unposted_ and posted_ below destroy the
    // queries they were reading.
    DBGrid1->clearSource();
    PostedGrid->clearSource();
    const auto lines = [this](int posted) {
        auto q = std::make_unique<db::Query>(connection());
        // A CASE without ELSE gives null, which leaves the other column without a value. A stored
        // -150.00 gives 150.00 under Debit and null under Credit; a stored 150.00 gives the
        // reverse.
        q->add(QStringLiteral("SELECT *, CASE WHEN JAMOUNT < 0 THEN -JAMOUNT END AS %1,").arg(DebitColumn));
        q->add(QStringLiteral("CASE WHEN JAMOUNT > 0 THEN JAMOUNT END AS %1 FROM CBJOUTRAN").arg(CreditColumn));
        q->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
        q->add(QStringLiteral("AND JCODECOY =:sJCodeCoy"));
        q->add(QStringLiteral("AND JPOSTED =:iPosted"));
        q->add(QStringLiteral("ORDER BY ") + db::identity());
        q->bind(QStringLiteral("iCoyCode"), iCoyCode);
        // The lines are tied to their account by a link built from code and company together, not
        // by the bare code.
        q->bind(QStringLiteral("sJCodeCoy"), journalLink(sJCode, iCoyCode));
        q->bind(QStringLiteral("iPosted"), posted);
        q->open();
        return q;
    };
    // Two queries that differ only in JPOSTED: 0 for the lines that can still be changed, 1 for
    // those shown in the lower grid.
    unposted_ = lines(0);
    posted_ = lines(1);
    DBGrid1->setSource(unposted_.get());
    PostedGrid->setSource(posted_.get());
    DBGrid1->selectFirst();
    bTablesOpen = open;
}

// Takes the state of the active account and derives the description, the balance text and the Post
// rule from it. With no active account the default state is used and the database is not asked.
void TJournalTransForm::showBalance()
{
    const JournalState state = sJCode.isEmpty() ? JournalState{} : journalState(connection(), iCoyCode, sJCode);
    if (state.found) {
        const QString desc =
            connection()
                .scalar(QStringLiteral("SELECT JDESC FROM CBJOURNAL WHERE COYCODE = ? AND JCODE = ?"), {iCoyCode, sJCode})
                .toString();
        DescLabel->setText(desc + QLatin1Char('.'));
    }
    dCurrBal = state.balance;
    bBalanced = state.postable();
    // A zero balance has two meanings, told apart by the unposted lines: a credit of 100.00
    // against a debit of 100.00 is in balance, while no lines at all is an empty journal.
    if (!state.balance.isZero())
        BalanceLabel->setText(QStringLiteral("Current balance is;  ") + state.balance.text());
    else if (state.unposted == 0)
        BalanceLabel->setText(NoEntriesText);
    else
        BalanceLabel->setText(InBalanceText);
    // openLines kept the row handler quiet, so the first line is put in the entry boxes here; the
    // refresh then applies the new bBalanced to the Post button.
    showLine();
    mode_->refresh();
}

// Copies the current unposted line into the hidden entry panel, so Edit finds its boxes already
// filled. With no current line the boxes keep what they had.
void TJournalTransForm::showLine()
{
    if (DBGrid1->isEmpty() || DBGrid1->currentRow() < 0)
        return;
    const QSignalBlocker creditBlock(CreditRadio);
    const QSignalBlocker debitBlock(DebitRadio);
    const bool credit = DBGrid1->currentValue(QStringLiteral("JCRDR")).toString().trimmed() == QLatin1String("CR");
    (credit ? CreditRadio : DebitRadio)->setChecked(true);
    // Debits are stored negated, so the sign is dropped for the box and the radio button carries
    // it: -150.00 with a type other than CR shows as Debit, 150.00.
    AmountEdit->setMoney(db::moneyValue(DBGrid1->currentValue(QStringLiteral("JAMOUNT")), QStringLiteral("JAMOUNT")).abs());
    // Setting the account runs AcctEditChange, which looks up its name and sets bValidAcct. The
    // line's own description is written after it and so has the last word.
    AcctEdit->setText(DBGrid1->currentValue(QStringLiteral("JACCTCODE")).toString().trimmed());
    EntryDescEdit->setText(DBGrid1->currentValue(QStringLiteral("JDESC")).toString());
    DatePicker->setDate(DBGrid1->currentValue(QStringLiteral("JDATE")).toDate());
}

void TJournalTransForm::JournalListBtnClick()
{
    TJournalListForm list(this);
    list.iCoyCode = iCoyCode;
    if (ui::showModal(list) == QDialog::Accepted && !list.sCode.isEmpty())
        CodeEdit->setText(list.sCode);
}

void TJournalTransForm::NewBtnClick()
{
    if (sJCode.isEmpty())
        return;
    // Stays off until Save or Cancel, so a change of grid row does not refill the boxes being
    // typed in.
    bTablesOpen = false;
    // Reset by hand, as is the label below, because clearing a box that is already empty emits no
    // textChanged and AcctEditChange would not run.
    bValidAcct = false;
    mode_->setMode(ui::RecordMode::Add);
    {
        const QSignalBlocker creditBlock(CreditRadio);
        CreditRadio->setChecked(true);
    }
    AcctEdit->clear();
    AcctLabel->clear();
    EntryDescEdit->clear();
    DatePicker->setDate(sys::today());
    AmountEdit->setMoney({});
    try {
        // Only a proposal; SaveBtnClick replaces it with the number the save returns.
        iNewJourNo = proposedJournalNumber(connection(), iCoyCode, sJCode);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    mode_->refresh();
    AcctEdit->setFocus();
}

// Runs at each change of the text, typed or set by code, and so decides at once whether Save is
// offered. A partly typed code simply counts as not found until it matches an account.
void TJournalTransForm::AcctEditChange()
{
    const QString code = AcctEdit->text().trimmed();
    if (code.isEmpty()) {
        AcctLabel->clear();
        bValidAcct = false;
    } else {
        try {
            const cashbook::LedgerAccount account = cashbook::ledgerAccount(connection(), iCoyCode, code);
            bValidAcct = account.found;
            if (!account.found) {
                AcctLabel->setText(AccountNotFoundText);
            } else {
                // Only a new line gets the ready-made description, and each valid account replaces
                // it again. While editing, the stored wording is kept when the account changes.
                if (mode_->adding())
                    EntryDescEdit->setText(QStringLiteral("Journal adjustment. ") + account.description);
                AcctLabel->setText(account.description);
            }
        } catch (const db::Error& e) {
            ui::showFailure(e.message());
        }
    }
    mode_->refresh();
}

void TJournalTransForm::TypeClick()
{
    if (!mode_->changing())
        return;
    // The journal's default account for the chosen side replaces whatever was in the box. If that
    // default is empty, AcctEditChange marks the account invalid and Save waits for one to be
    // entered.
    AcctEdit->setText(DebitRadio->isChecked() ? sJDefDr : sJDefCr);
}

void TJournalTransForm::AcctListBtnClick()
{
    company::pickLedgerAccount(this, iCoyCode, AcctEdit);
}

// Checks the entry, saves it and returns to browsing on the saved line. Each refusal returns
// before the mode changes, so the panel stays open with the typed values.
void TJournalTransForm::SaveBtnClick()
{
    if (!bValidAcct) {
        ui::refuse(SelectValidAccountText);
        return;
    }
    // An empty amount ends the save without a message; text that is no amount, or zero, gets one.
    if (AmountEdit->text().trimmed().isEmpty())
        return;
    const std::optional<sys::Money> amount = AmountEdit->money();
    if (!amount || amount->isZero()) {
        ui::refuse(EnterAmountText);
        return;
    }
    // Zero stands for a new line. Otherwise the grid's current row names the record, which is why
    // the grid must not move during an edit. It has to be read before the mode goes back to
    // Browse.
    const qint64 id = mode_->adding() ? 0 : DBGrid1->currentRecordId();
    const AdjustmentLine line{CreditRadio->isChecked(), AcctEdit->text(), EntryDescEdit->text(), DatePicker->date(),
                              *amount};
    const LineSave saved = saveAdjustment(connection(), iCoyCode, sJCode, id, line);
    switch (saved.outcome) {
    // The save can still report a missing account although the box had a valid one, so the flag is
    // dropped and the Save button follows.
    case LineSave::NoAccount:
        bValidAcct = false;
        mode_->refresh();
        ui::refuse(SelectValidAccountText);
        return;
    case LineSave::NoAmount:
        ui::refuse(EnterAmountText);
        return;
    case LineSave::NotSaved:
        ui::showFailure(JournalLineNotSavedText);
        return;
    case LineSave::Saved:
        break;
    }
    iNewJourNo = saved.journalNumber;
    mode_->setMode(ui::RecordMode::Browse);
    try {
        openLines();
        // bTablesOpen is still off here, so moving to the saved line does not trigger showLine;
        // showBalance shows it once the flag is on.
        DBGrid1->findRecordId(saved.id);
        bTablesOpen = true;
        showBalance();
    } catch (const db::Error& e) {
        // Needed on this path too, or row changes would go on being ignored after a failed reload.
        bTablesOpen = true;
        ui::showFailure(e.message());
    }
}

void TJournalTransForm::EditBtnClick()
{
    if (DBGrid1->isEmpty()) {
        ui::refuse(NothingToEditText);
        return;
    }
    bTablesOpen = false;
    dOldAmt = db::moneyValue(DBGrid1->currentValue(QStringLiteral("JAMOUNT")), QStringLiteral("JAMOUNT"));
    // Set before the mode change, since no refresh follows here and Save's rule reads this flag.
    bValidAcct = true;
    mode_->setMode(ui::RecordMode::Edit);
}

void TJournalTransForm::CancelBtnClick()
{
    // Back to Browse first: showLine sets the account box, and AcctEditChange would still write
    // its ready-made description if the mode were Add. showLine then puts the stored line back
    // over the abandoned typing.
    mode_->setMode(ui::RecordMode::Browse);
    bTablesOpen = true;
    showLine();
}

void TJournalTransForm::DeleteBtnClick()
{
    if (DBGrid1->isEmpty()) {
        ui::refuse(NothingToDeleteText);
        return;
    }
    if (!ui::askYesNo(ConfirmDeleteLineText))
        return;
    // The result is kept until the grids have been read again, so a failed delete is reported over
    // the lines as they really stand.
    const bool deleted = deleteAdjustment(connection(), iCoyCode, sJCode, DBGrid1->currentRecordId());
    try {
        openLines();
        showBalance();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    if (!deleted)
        ui::showFailure(JournalLineNotDeletedText);
}

// Posts the whole active journal, then reads lines and balance again whatever the outcome, so the
// screen shows what is stored.
void TJournalTransForm::PostBtnClick()
{
    if (!bBalanced || !ui::askYesNo(ConfirmPostText))
        return;
    bTablesOpen = false;
    // Declared outside the block so that it outlives the progress dialog, which is gone before any
    // result message appears.
    PostResult result;
    {
        ui::ProgressDialog progress(QStringLiteral("Posting journal adjustments..."), this);
        result = postJournal(connection(), iCoyCode, sJCode,
                             [&progress](int done, int total) { progress.carryOn(done, total); });
    }
    bTablesOpen = true;
    switch (result.outcome) {
    case PostResult::Posted:
        ui::showMessage(PostedText);
        break;
    case PostResult::NoAccount:
        ui::refuse(PostAccountMissingText);
        ui::showError(PostStoppedText);
        break;
    case PostResult::NotPosted:
        // The posting's own reason is shown when it gives one, otherwise the general text.
        ui::refuse(result.refusal.isEmpty() ? PostStoppedText : result.refusal);
        break;
    // Nothing was there to post, so no message is given; the reload below still brings the Post
    // button into line.
    case PostResult::NotOffered:
        break;
    }
    try {
        openLines();
        showBalance();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Shows one of the hub's screens for the same company. Child needs a constructor taking the parent
// and a public iCoyCode, which is set before the form is shown. The inner block destroys the form
// before refresh reads the data again.
template <class Child>
void TJournalTransForm::openChild()
{
    {
        Child form(this);
        form.iCoyCode = iCoyCode;
        ui::showModal(form);
    }
    refresh();
}

void TJournalTransForm::CashTransBtnClick()
{
    cashbook::openCashTransactions(this, iCoyCode);
    refresh();
}

void TJournalTransForm::ReportsBtnClick()
{
    // Opened by its registered name, so this file needs no header for it; unlike the other hub
    // buttons, no refresh follows.
    ui::openScreen(QStringLiteral("Financial reports"), this, iCoyCode);
}

void TJournalTransForm::AssetsBtnClick()
{
    openChild<TDepreciation_Control_Form>();
}

void TJournalTransForm::JournalsBtnClick()
{
    openChild<TJournalsForm>();
}

void TJournalTransForm::ControlBtnClick()
{
    openChild<TJournal_Control_Form>();
}

} // namespace ledger
