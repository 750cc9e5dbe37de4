// The details of a bank entry: cash lines listed, entered, and chosen into the entry.
#include "cashbook/CBCshTrnForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "cashbook/CashBook.h"
#include "cashbook/CashLinePanel.h"
#include "cashbook/CashLines.h"
#include "cashbook/FormLook.h"
#include "company/AcctsListForm.h"
#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/KeysetList.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/ColumnColours.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordFlow.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/WriteFailure.h"

namespace cashbook {

namespace {

// Lists a company's cash lines that are not banked yet, lets the user add, edit and delete them,
// and gathers chosen lines into a bank entry. FormActivate empties the choice and readLines fills
// the grid through rows_; a move in the grid runs showLine, which copies that line to the panel.
// Adding, editing, saving and deleting go through the RecordFlow hooks. SelectBtnClick takes a
// line into dCurrTot and SelectedLines, and the list condition then leaves it out. filling_ mutes
// handlers while code fills the boxes, and the dialog result tells the opener whether a line was
// chosen.
const QString kNoLineToEdit = QStringLiteral("No record to edit... click Add.");
const QString kCannotEditLocked = QStringLiteral("Cannot edit... G.S.T. has been calculated.");
const QString kCannotDeleteLocked = QStringLiteral("Cannot delete, G.S.T. has been calculated.");
const QString kConfirmDelete = QStringLiteral("Confirm deletion of this entry?");
const QString kDeleteFailed = QStringLiteral("Unable to delete this entry!");
const QString kSaveOrCancel = QStringLiteral("Cannot exit, save or cancel first!");
const QString kMustSaveOrCancel = QStringLiteral("Must save or cancel before exiting!");
const QString kWithdrawalPositive =
    QStringLiteral("You cannot exit. The value of the transation is positive. It is a withdrawal.");
const QString kDepositNegative = QStringLiteral("You cannot exit. The value of the transaction is negative. It is a deposit.");
const QString kGstCalculated = QStringLiteral("G.S.T. calculated.");
const QString kGstNotCalculated = QStringLiteral("G.S.T. not calculated.");
const QString kLongDate = QStringLiteral("d MMMM yyyy");

} // namespace

TCBCshTrnForm::TCBCshTrnForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("CBCshTrnForm"))
    , account_(std::make_unique<LedgerAccount>())
{
    setAccountingHelp(this, 490);
    buildLayout();
}

// The grid is a child widget, which Qt deletes in the base class destructor, after members such as
// rows_ are gone. Clearing its source here, while rows_ still exists, keeps the grid from holding
// a pointer to a destroyed list.
TCBCshTrnForm::~TCBCshTrnForm()
{
    DBGrid1->clearSource();
}

void TCBCshTrnForm::buildLayout()
{
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{QStringLiteral("ACCTCODE"), QStringLiteral("Purpose"), 90, 50},
                         {QStringLiteral("DESC"), QStringLiteral("Narrative"), 300, 250},
                         ui::GridColumn::money(QStringLiteral("AMOUNT"), QStringLiteral("Amount"), 90),
                         {QStringLiteral("TRANDATE"), QStringLiteral("Entry Date"), 130}});
    ui::colourColumns(DBGrid1, {MoneyGreen, MoneyGreen, SkyBlue, MoneyGreen}, {3});
    // A move shows the new line, but not during an add or edit, when the panel holds unsaved
    // input, and not while readLines is swapping the source.
    DBGrid1->setRowChanged([this](int) {
        if (browsing() && !filling_)
            showLine();
    });
    Navigator = new ui::RecordNavigator(this, DBGrid1, QStringLiteral("Move through the transactions"));
    TotalLabel = new QLabel(this);
    SelectedLabel = new QLabel(QStringLiteral("0.00"), this);

    auto button = [this](const QString& text, void (TCBCshTrnForm::*handler)()) { return formButton(this, text, handler); };
    AddBtn = button(QStringLiteral("Add F2"), &TCBCshTrnForm::AddBtnClick);
    EditBtn = button(QStringLiteral("Edit F3"), &TCBCshTrnForm::EditBtnClick);
    DeleteBtn = button(QStringLiteral("Delete F6"), &TCBCshTrnForm::DeleteBtnClick);
    SelectBtn = button(QStringLiteral("Select Alt + F2"), &TCBCshTrnForm::SelectBtnClick);
    SaveBtn = button(QStringLiteral("Save F4"), &TCBCshTrnForm::SaveBtnClick);
    CancelBtn = button(QStringLiteral("Cancel F5"), &TCBCshTrnForm::CancelBtnClick);
    ExitBtn = button(QStringLiteral("Exit"), &TCBCshTrnForm::ExitBtnClick);

    LinePanel = new QGroupBox(QStringLiteral("  Maintain cash transactions"), this);
    PurposeEdit = new ui::CodeBox(LinePanel);
    ui::fitToColumn(PurposeEdit, QStringLiteral("CBACCDET"), QStringLiteral("ACCTCODE"));
    PurposeListBtn = new QToolButton(LinePanel);
    PurposeListBtn->setText(QStringLiteral("..."));
    PurposeListBtn->setToolTip(QStringLiteral("View/select from account list"));
    PurposeDescLabel = new QLabel(LinePanel);
    DeptLabel = new QLabel(LinePanel);
    AmountEdit = new ui::NumberBox(LinePanel);
    AmountEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TaxEdit = new ui::NumberBox(LinePanel);
    TaxEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NarrativeEdit = new QLineEdit(LinePanel);
    ui::fitToColumn(NarrativeEdit, QStringLiteral("CBACTTR"), QStringLiteral("DESC"));
    DateEdit = new QDateEdit(LinePanel);
    DateEdit->setDisplayFormat(kLongDate);
    DateEdit->setCalendarPopup(true);
    LineNoLabel = new QLabel(LinePanel);
    GstLabel = new QLabel(LinePanel);
    ZeroRatedCheck = new QCheckBox(QStringLiteral("Zero rated"), LinePanel);
    TypeGroup = new QGroupBox(QStringLiteral("  Type"), LinePanel);
    MiscRadio = new QRadioButton(QStringLiteral("Miscellaneous"), TypeGroup);
    SupplierRadio = new QRadioButton(QStringLiteral("Supplier payment"), TypeGroup);
    MiscRadio->setChecked(true);
    // buttonClicked comes from a user's click and not from setChecked, so startNew and showLine,
    // which set the radio buttons in code, also call showRows themselves.
    auto* types = new QButtonGroup(TypeGroup);
    types->addButton(MiscRadio);
    types->addButton(SupplierRadio);
    auto* typeLayout = new QHBoxLayout(TypeGroup);
    typeLayout->addWidget(MiscRadio);
    typeLayout->addWidget(SupplierRadio);
    SupplierCaption = new QLabel(QStringLiteral("Supplier :"), LinePanel);
    SupplierEdit = new ui::CodeBox(LinePanel);
    ui::fitToColumn(SupplierEdit, QStringLiteral("CBSUPP"), QStringLiteral("SUPPCODE"));
    SupplierListBtn = new QToolButton(LinePanel);
    SupplierListBtn->setText(QStringLiteral("..."));
    SupplierNameLabel = new QLabel(LinePanel);
    InvoiceCaption = new QLabel(QStringLiteral("Invoice :"), LinePanel);
    InvoiceEdit = new QLineEdit(LinePanel);
    ui::fitToColumn(InvoiceEdit, QStringLiteral("CREDITORS"), QStringLiteral("INVOICENO"));
    InvoiceListBtn = new QToolButton(LinePanel);
    InvoiceListBtn->setText(QStringLiteral("..."));
    InvoiceDescLabel = new QLabel(LinePanel);
    fitLookupLabels({PurposeDescLabel, DeptLabel, SupplierNameLabel, InvoiceDescLabel});

    connect(types, &QButtonGroup::buttonClicked, this, [this] { TypeGroupClick(); });
    connect(PurposeEdit, &QLineEdit::textChanged, this, [this] { PurposeEditChange(); });
    connect(AmountEdit, &QLineEdit::textChanged, this, [this] { AmountEditChange(); });
    connect(ZeroRatedCheck, &QCheckBox::clicked, this, [this] { ZeroRatedCheckClick(); });
    connect(SupplierEdit, &QLineEdit::textChanged, this, [this] { SupplierEditChange(); });
    connect(InvoiceEdit, &QLineEdit::textChanged, this, [this] { InvoiceEditChange(); });
    connect(PurposeListBtn, &QToolButton::clicked, this, [this] { PurposeListBtnClick(); });
    connect(SupplierListBtn, &QToolButton::clicked, this, [this] { SupplierListBtnClick(); });
    connect(InvoiceListBtn, &QToolButton::clicked, this, [this] { InvoiceListBtnClick(); });

    auto* panel = new QGridLayout(LinePanel);
    auto label = [this](const QString& text) { return new QLabel(text, LinePanel); };
    // r counts the grid rows. The type box spans rows 0 and 1 in the two right-hand columns, so
    // the supplier boxes begin in row 2, beside the amount.
    int r = 0;
    auto* purpose = new QHBoxLayout;
    purpose->addWidget(PurposeEdit);
    purpose->addWidget(PurposeListBtn);
    purpose->addWidget(PurposeDescLabel, 1);
    panel->addWidget(label(QStringLiteral("Purpose :")), r, 0);
    panel->addLayout(purpose, r, 1, 1, 3);
    panel->addWidget(TypeGroup, r, 4, 2, 2);
    ++r;
    panel->addWidget(label(QStringLiteral("Dept :")), r, 0);
    panel->addWidget(DeptLabel, r, 1, 1, 3);
    ++r;
    panel->addWidget(label(QStringLiteral("Amount : ")), r, 0);
    panel->addWidget(AmountEdit, r, 1);
    panel->addWidget(label(QStringLiteral("Tax :")), r, 2);
    panel->addWidget(TaxEdit, r, 3);
    panel->addWidget(SupplierCaption, r, 4);
    auto* supplier = new QHBoxLayout;
    supplier->addWidget(SupplierEdit);
    supplier->addWidget(SupplierListBtn);
    panel->addLayout(supplier, r, 5);
    ++r;
    panel->addWidget(label(QStringLiteral("Narrative :")), r, 0);
    panel->addWidget(NarrativeEdit, r, 1, 1, 3);
    panel->addWidget(SupplierNameLabel, r, 4, 1, 2);
    ++r;
    panel->addWidget(label(QStringLiteral("Date :")), r, 0);
    panel->addWidget(DateEdit, r, 1);
    panel->addWidget(ZeroRatedCheck, r, 2, 1, 2);
    panel->addWidget(InvoiceCaption, r, 4);
    auto* invoice = new QHBoxLayout;
    invoice->addWidget(InvoiceEdit);
    invoice->addWidget(InvoiceListBtn);
    panel->addLayout(invoice, r, 5);
    ++r;
    panel->addWidget(label(QStringLiteral("Line No. : ")), r, 0);
    panel->addWidget(LineNoLabel, r, 1);
    panel->addWidget(GstLabel, r, 2, 1, 2);
    panel->addWidget(InvoiceDescLabel, r, 4, 1, 2);
    ++r;
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(SaveBtn);
    saveRow->addWidget(CancelBtn);
    panel->addLayout(saveRow, r, 0, 1, 6);
    panel->setColumnStretch(1, 1);
    panel->setColumnStretch(5, 1);

    auto* totals = new QHBoxLayout;
    totals->addWidget(Navigator);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Amount selected :"), this));
    totals->addWidget(SelectedLabel);
    totals->addSpacing(20);
    totals->addWidget(new QLabel(QStringLiteral("Total amount : "), this));
    totals->addWidget(TotalLabel);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {AddBtn, EditBtn, DeleteBtn, SelectBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);
    layout->addWidget(LinePanel);

    mode_ = std::make_unique<ui::RecordMode>(this);
    // Edit and Delete depend on the current line as well as the mode, so showLine refreshes the
    // mode after a move. An empty list counts as unlocked: Edit stays enabled there, and mayEdit
    // answers with its own message.
    auto browseUnlocked = [this](ui::RecordMode::State s) {
        return s == ui::RecordMode::Browse && !gstLockedLine();
    };
    mode_->setButton(ui::RecordMode::AddButton, AddBtn);
    mode_->setButton(ui::RecordMode::EditButton, EditBtn, browseUnlocked);
    mode_->setButton(ui::RecordMode::DeleteButton, DeleteBtn, browseUnlocked);
    // bValidEntry comes from the account lookup and startNew clears it, so Save opens for a new
    // line once an account has been found.
    mode_->setButton(ui::RecordMode::SaveButton, SaveBtn,
                     [this](ui::RecordMode::State s) { return s != ui::RecordMode::Browse && bValidEntry; });
    mode_->setButton(ui::RecordMode::CancelButton, CancelBtn);
    mode_->setButton(ui::RecordMode::ExitButton, ExitBtn);
    mode_->setRule(SelectBtn, [](ui::RecordMode::State s) { return s == ui::RecordMode::Browse; });
    mode_->setBrowseWidgets({DBGrid1, Navigator});
    mode_->setEntryWidgets({LinePanel});
    mode_->setFocusTargets(DBGrid1, PurposeEdit);
    // Made after the boxes, since it is handed their pointers, and before any text is set, since
    // the supplier handlers use supplier_ without a test.
    supplier_ = std::make_unique<CashLineSupplier>(
        *this,
        CashLineSupplierBoxes{.supplierPayment = SupplierRadio, .supplier = SupplierEdit, .supplierName = SupplierNameLabel,
                              .invoice = InvoiceEdit, .invoiceDesc = InvoiceDescLabel, .account = PurposeEdit,
                              .amount = AmountEdit, .tax = TaxEdit,
                              .rows = {SupplierCaption, SupplierEdit, SupplierListBtn, SupplierNameLabel, InvoiceCaption,
                                       InvoiceEdit, InvoiceListBtn, InvoiceDescLabel}},
        filling_, QStringLiteral("is not G.S.T. registered."));
    supplier_->showRows(false);
    buildFlow();
    resize(900, 640);
}

void TCBCshTrnForm::buildFlow()
{
    flow_ = std::make_unique<ui::RecordFlow>(*mode_, ui::RecordFlow::Hooks{
        .startNew =
            [this] {
                // With filling_ on, emptying the account and amount boxes starts no lookup and no
                // tax proposal.
                filling_ = true;
                try {
                    // A failure to read the number is reported and the new line goes on. The
                    // number is for display: the label is not among the boxes handed to the save.
                    LineNoLabel->setText(QString::number(offeredCashNumber(connection(), sActCoy.toInt())));
                } catch (const db::Error& e) {
                    ui::showFailure(e.message());
                }
                // With lines in the list the date box is left alone, so a new line starts with the
                // date already there; an empty list gives today.
                if (DBGrid1->isEmpty())
                    DateEdit->setDate(sys::today());
                for (QLineEdit* e : {static_cast<QLineEdit*>(PurposeEdit), NarrativeEdit, static_cast<QLineEdit*>(SupplierEdit), InvoiceEdit})
                    e->clear();
                for (QLabel* l : {PurposeDescLabel, GstLabel, DeptLabel, SupplierNameLabel, InvoiceDescLabel})
                    l->clear();
                AmountEdit->setText(QStringLiteral("00.00"));
                TaxEdit->setText(QStringLiteral("00.00"));
                ZeroRatedCheck->setChecked(false);
                MiscRadio->setChecked(true);
                supplier_->showRows(false);
                filling_ = false;
                *account_ = LedgerAccount();
                // The account went with the emptied box. Clearing bValidEntry before the refresh
                // below shuts Save until a new account is found.
                bValidEntry = false;
                supplier_->forget();
                mode_->refresh();
                PurposeEdit->setFocus();
            },
        .mayEdit =
            [this] {
                if (currentLineId() == 0)
                    return ui::refuse(kNoLineToEdit);
                if (gstLockedLine())
                    return ui::refuse(kCannotEditLocked);
                return true;
            },
        .startEdit = [this] { mode_->refresh(); },
        .check = [this] { return bValidEntry; },
        .save =
            [this]() -> std::optional<QVariant> {
                // The mode decides between a new line and a change to the current one.
                // saveEnteredCashLine builds the entry from the boxes and calls back with it, so
                // both cases share one path and differ in the write alone.
                const bool adding = mode_->adding();
                const std::optional<qint64> saved = saveEnteredCashLine(
                    {PurposeEdit, DateEdit, NarrativeEdit, AmountEdit, TaxEdit, ZeroRatedCheck, SupplierRadio, SupplierEdit,
                     InvoiceEdit},
                    sActCoy.toInt(), bGSTEnabled,
                    [&](const CashLineEntry& e) {
                        const CashLineSaved s =
                            adding ? addCashLine(connection(), e) : saveCashLine(connection(), currentLineId(), e);
                        return CashLinePosted{s.result, s.id};
                    },
                    kCannotEditLocked);
                if (!saved)
                    return std::nullopt;
                return QVariant(*saved);
            },
        .reread =
            [this](const QVariant& id, ui::RecordMode::State) {
                try {
                    // An id that converts to 0, as an empty QVariant does, means no line to keep,
                    // and readLines then goes to the last one.
                    readLines(id.toLongLong());
                } catch (const db::Error& error) {
                    ui::showFailure(error.message());
                }
            },
        .show = [this] { showLine(); },
        .mayDelete =
            [this] { return currentLineId() != 0 && (!gstLockedLine() || ui::refuse(kCannotDeleteLocked)); },
        .deleteQuestion = kConfirmDelete,
        .remove = [this] { return deleteShown(); },
    });
}

// ---- Life cycle

void TCBCshTrnForm::FormActivate()
{
    if (activated_)
        return;  // back from a pick list: the line in progress stays
    activated_ = true;
    bSelected = false;
    supplier_->setCompany(sActCoy.toInt());
    supplier_->forget();
    // The choice is emptied before readLines, because the list condition leaves out SelectedLines
    // and ids from an earlier showing would hide their lines. dCurrTot is not reset here, so the
    // choice builds on the total it had on opening.
    dIncAmt = dExpAmt = sys::Money();
    SelectedLines.clear();
    try {
        sBusName = company::companySettings(connection(), sActCoy.toInt()).name;
        readLines();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
        return;
    }
    // Browse is set before showLine, which passes browsing() on to the supplier lookups and whose
    // account lookup writes the narrative in the other modes.
    mode_->setMode(ui::RecordMode::Browse);
    showSelected();
    showLine();
}

void TCBCshTrnForm::FormClose()
{
    // The order matters: the grid lets go of rows_ before the list is destroyed, and the list,
    // which was made on the connection, goes before the connection closes.
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
    activated_ = false;
}

bool TCBCshTrnForm::isEditing() const
{
    return mode_->changing();
}

bool TCBCshTrnForm::browsing() const
{
    return mode_->browsing();
}

bool TCBCshTrnForm::FormCloseQuery()
{
    if (mode_->changing())
        return ui::refuse(kMustSaveOrCancel);
    // The entry keeps the sign of its kind: a deposit above 0, a withdrawal below.
    if (!dCurrTot.isZero()) {
        // A total of zero passes for either kind. A withdrawal standing at 25.00 is refused and
        // one at -25.00 may close; for a deposit it is the reverse.
        if (sTranType == bankType::Withdrawal && !dCurrTot.isNegative())
            return ui::refuse(kWithdrawalPositive);
        if (sTranType != bankType::Withdrawal && !dCurrTot.isPositive())
            return ui::refuse(kDepositNegative);
    }
    return true;
}

// ---- Lines

namespace {

// The lines the dialog lists: the company's not-banked lines but receipts, less those chosen.
// The lines the journal lists: the company's lines not banked yet, other than receipts and the
// lines chosen already (what a WHERE holds).
QString listCondition(const QList<qint64>& chosen)
{
    QString condition = QStringLiteral("COYCODE =:iCoyCode AND BNKLINKNO =:sBnkLinkNo AND REASON <>:sPay");
    QStringList marks;
    // Gives each chosen id its own named mark: two ids make NOT IN (:chosen0, :chosen1). With none
    // chosen the clause is left out, since standard SQL has no empty list after NOT IN.
    for (int i = 0; i < chosen.size(); ++i)
        marks << QStringLiteral(":chosen%1").arg(i);
    if (!marks.isEmpty())
        condition += QStringLiteral(" AND %1 NOT IN (%2)").arg(db::identity(), marks.join(QLatin1String(", ")));
    return condition;
}

// A template, because the grid's list and the total query are different types that both offer
// bind. It must get the same chosen ids as listCondition, or marks and values no longer match;
// sharing both functions keeps the total in step with the lines listed.
template <class Source>
void bindListCondition(Source& s, const QString& coy, const QList<qint64>& chosen)
{
    s.bind(QStringLiteral("iCoyCode"), coy.trimmed());
    s.bind(QStringLiteral("sBnkLinkNo"), NotBanked);
    s.bind(QStringLiteral("sPay"), reason::Receipt);
    for (int i = 0; i < chosen.size(); ++i)
        s.bind(QStringLiteral("chosen%1").arg(i), chosen.at(i));
}

} // namespace

void TCBCshTrnForm::readLines(qint64 keepId)
{
    filling_ = true;
    // The grid must drop the old list before rows_ is reassigned, because the assignment destroys
    // it.
    DBGrid1->clearSource();
    // The lines in the order they were entered, read a window at a time (all of them share the
    // one "not banked" link, so the list's key is the entry order): showing them again at the
    // line kept, or at the last line, is a seek, however many lines wait to be banked.
    rows_ = std::make_unique<db::KeysetList>(connection(),
                                             QStringLiteral("SELECT *, %1 AS LINEID FROM CBACTTR").arg(db::identity()),
                                             listCondition(SelectedLines), QStringLiteral("BNKLINKNO"), db::identity(),
                                             false);
    bindListCondition(*rows_, sActCoy, SelectedLines);
    // keepId 0 means no line to keep. The position is then empty and the last line is selected,
    // which is the newest, as the list runs in entry order.
    const QVariantList at = keepId == 0 ? QVariantList() : rows_->findRecordId(keepId);
    DBGrid1->setSource(rows_.get(), at);
    if (at.isEmpty())
        DBGrid1->selectLast();
    filling_ = false;
    recomputeTotal();
}

int TCBCshTrnForm::rowCount() const
{
    return DBGrid1->rowCount();
}

void TCBCshTrnForm::moveTo(int row)
{
    DBGrid1->setCurrentRow(row);  // no row there: the selection stays
}

// 0 stands for no line: rows_ is null before the first reading and after FormClose, and an empty
// grid or a missing current row gives the same answer. The edit, delete and select paths test for
// it. LINEID is the alias readLines gives the identity column.
qint64 TCBCshTrnForm::currentLineId() const
{
    if (!rows_ || DBGrid1->isEmpty() || DBGrid1->currentRow() < 0)
        return 0;
    return DBGrid1->currentValue(QStringLiteral("LINEID")).toLongLong();
}

// Judged from the GSTCALC value of the grid row, so the button rules can ask without a query of
// their own. With no current line the answer is false.
bool TCBCshTrnForm::gstLockedLine() const
{
    return currentLineId() != 0 && gstLocked(DBGrid1->currentValue(QStringLiteral("GSTCALC")).toInt());
}

void TCBCshTrnForm::recomputeTotal()
{
    if (!rows_ || DBGrid1->isEmpty())
        return;  // an empty list leaves the total as it was
    // Summed by the database, because the grid reads its lines a window at a time. Lines of
    // TRANTYPE 'E' are subtracted: an E line of 30.00 and another line of 100.00 give 70.00. The
    // condition is the list's own, so chosen lines are not counted.
    db::Query q(connection());
    q.add(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN TRANTYPE = 'E' THEN -AMOUNT ELSE AMOUNT END), 0) AS TOTAL FROM CBACTTR"));
    q.add(QStringLiteral("WHERE ") + listCondition(SelectedLines));
    bindListCondition(q, sActCoy, SelectedLines);
    q.open();
    TotalLabel->setText(q.asMoney(QStringLiteral("TOTAL")).text());
}

// Income less expense of the lines chosen in this showing: 100.00 and 30.00 give 70.00. It is kept
// apart from dCurrTot, which is not reset on activation.
void TCBCshTrnForm::showSelected()
{
    SelectedLabel->setText((dIncAmt - dExpAmt).text());
}

void TCBCshTrnForm::showLine()
{
    const qint64 id = currentLineId();
    filling_ = true;
    // With no line, as after the last one was deleted or chosen, the texts are blanked and the
    // type falls back to miscellaneous. The early return needs its own filling_ reset and refresh.
    if (id == 0) {
        for (QLineEdit* e : {static_cast<QLineEdit*>(PurposeEdit), NarrativeEdit, static_cast<QLineEdit*>(SupplierEdit), InvoiceEdit})
            e->clear();
        for (QLabel* l : {PurposeDescLabel, DeptLabel, LineNoLabel, GstLabel, SupplierNameLabel, InvoiceDescLabel})
            l->clear();
        AmountEdit->setText(QStringLiteral("0.00"));
        TaxEdit->setText(QStringLiteral("0.00"));
        MiscRadio->setChecked(true);
        supplier_->showRows(false);
        filling_ = false;
        mode_->refresh();
        return;
    }
    std::optional<CashLine> line;
    try {
        line = readCashLine(connection(), sActCoy.toInt(), id);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    if (line) {
        PurposeEdit->setText(line->account);
        // Called by hand because filling_ mutes PurposeEditChange, and before the narrative is
        // set, so that the stored text is what stays in the box.
        purposeLookup();
        LineNoLabel->setText(QString::number(line->lineNo));
        DateEdit->setDate(line->date);
        ZeroRatedCheck->setChecked(line->zeroRated);
        NarrativeEdit->setText(line->narrative);
        AmountEdit->setMoney(line->amount);
        TaxEdit->setMoney(line->gst);
        // A stored supplier code is what makes the line a supplier payment; the radio button and
        // the supplier rows both follow from it.
        const bool supplier = !line->suppCode.isEmpty();
        (supplier ? SupplierRadio : MiscRadio)->setChecked(true);
        supplier_->showRows(supplier);
        SupplierEdit->setText(line->suppCode);
        InvoiceEdit->setText(line->invoiceNo());
        GstLabel->setText(line->gstLocked ? kGstCalculated : kGstNotCalculated);
    }
    filling_ = false;
    // These run once filling_ is off and both boxes are filled, supplier first, so the lookups
    // work on the complete pair.
    if (line && !line->suppCode.isEmpty()) {
        SupplierEditChange();
        InvoiceEditChange();
    }
    mode_->refresh();
}

// Looks up the code in the box and spreads the account over the form: account_ for the tax,
// sLinkCode and iBranch, the department and description labels, and bValidEntry for Save. showLine
// uses it for a stored code and PurposeEditChange for a typed one; both go by the members it sets
// and ignore the returned value.
bool TCBCshTrnForm::purposeLookup()
{
    const QString code = PurposeEdit->text().trimmed();
    if (code.isEmpty())
        return false;
    try {
        *account_ = ledgerAccount(connection(), sActCoy.toInt(), code);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
        return false;
    }
    // The lookup runs at each change of the text, so a half-typed code is normal: the message goes
    // to the label, not to a dialog, and Save is shut.
    if (!account_->found) {
        PurposeDescLabel->setText(NoAccountText);
        DeptLabel->clear();
        bValidEntry = false;
        return false;
    }
    sLinkCode = account_->linkCode;
    iBranch = account_->branch;
    DeptLabel->setText(account_->companyLevel() ? QStringLiteral("Company level account")
                                                : account_->deptCode + QLatin1Char(' ') + account_->deptName);
    ZeroRatedCheck->setVisible(!account_->income());
    // While a line is added or edited, the account's description replaces the narrative, typed
    // text included.
    if (!browsing())
        NarrativeEdit->setText(account_->description);
    PurposeDescLabel->setText(account_->description);
    bValidEntry = true;
    return true;
}

// Typed accounts and typed amounts both lead here. While browsing the stored tax stands, and when
// supplier_ reports no registration the tax box is left as it is.
void TCBCshTrnForm::proposeTax()
{
    if (browsing() || !supplier_->registered())
        return;
    proposeLineTax(AmountEdit, TaxEdit, *account_, bGSTEnabled, dGSTPercent);
}

// The lookup comes first because the tax is worked out from account_, and the refresh last because
// the Save rule reads the bValidEntry that the lookup sets.
void TCBCshTrnForm::PurposeEditChange()
{
    if (filling_)
        return;
    purposeLookup();
    proposeTax();
    mode_->refresh();
}

void TCBCshTrnForm::AmountEditChange()
{
    if (filling_)
        return;
    proposeTax();
}

void TCBCshTrnForm::ZeroRatedCheckClick()
{
    // Ticking sets the tax to zero. Unticking does nothing here; the tax is proposed again at the
    // next change of amount or account.
    if (!browsing() && ZeroRatedCheck->isChecked())
        TaxEdit->setText(QStringLiteral("00.00"));
}

void TCBCshTrnForm::TypeGroupClick()
{
    supplier_->typeChanged();
}

// Runs for typed text and also from showLine. The helper is told whether the form is browsing, so
// it can tell a line that is shown from one being entered.
void TCBCshTrnForm::SupplierEditChange()
{
    supplier_->supplierChanged(browsing());
}

void TCBCshTrnForm::InvoiceEditChange()
{
    supplier_->invoiceChanged(browsing());
}

// ---- Pick lists

QString TCBCshTrnForm::companyName()
{
    // The name was read in FormActivate, so opening the supplier list needs no further settings
    // query.
    return sBusName;
}

void TCBCshTrnForm::PurposeListBtnClick()
{
    // Outside an add or edit the list is opened with choosing off. A chosen code set here fires
    // textChanged and so passes through PurposeEditChange like a typed one.
    if (const auto code = company::chooseLedgerAccount(this, sActCoy.toInt(), {.choosing = !browsing()}))
        PurposeEdit->setText(*code);
}

void TCBCshTrnForm::SupplierListBtnClick()
{
    supplier_->pickSupplier(companyName(), browsing());
}

void TCBCshTrnForm::InvoiceListBtnClick()
{
    supplier_->pickCharge(QStringLiteral("Select Supplier charges for payment"), browsing());
}

// ---- Buttons

void TCBCshTrnForm::AddBtnClick()
{
    flow_->add();
}

void TCBCshTrnForm::EditBtnClick()
{
    flow_->edit();
}

void TCBCshTrnForm::SaveBtnClick()
{
    flow_->save();
}

void TCBCshTrnForm::CancelBtnClick()
{
    flow_->cancel();
}

void TCBCshTrnForm::DeleteBtnClick()
{
    flow_->remove();
}

bool TCBCshTrnForm::deleteShown()
{
    const qint64 id = currentLineId();
    // The line after it is shown next; the last one when it was the last.
    const qint64 next = DBGrid1->recordId(DBGrid1->currentRow() + 1);
    try {
        // For a result other than Deleted, refuse shows the text and returns false, which tells
        // the flow that the line was not removed.
        if (deleteCashLine(connection(), sActCoy.toInt(), id) != CashLineDeletion::Deleted)
            return ui::refuse(kDeleteFailed);
        readLines(next);
    } catch (const db::Error& error) {
        ui::showWriteFailure(error, kDeleteFailed);
        return false;
    }
    return true;
}

void TCBCshTrnForm::SelectBtnClick()
{
    const qint64 id = currentLineId();
    // The button's rule looks at the mode alone, so Select is enabled on an empty list too, and
    // the missing line is caught here.
    if (!browsing() || id == 0)
        return;
    const sys::Money amount = db::moneyValue(DBGrid1->currentValue(QStringLiteral("AMOUNT")), QStringLiteral("AMOUNT"));
    LedgerAccount account;
    try {
        account = ledgerAccount(connection(), sActCoy.toInt(), DBGrid1->currentValue(QStringLiteral("ACCTCODE")).toString());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
        return;
    }
    // selectLine judges the line by the kind of entry, the account type and the running total, and
    // returns the new total. No member has changed up to this point, so a refused line stays in
    // the list and dCurrTot keeps its value.
    const LineSelection pick = selectLine(sTranType != bankType::Withdrawal, account.typeCode, dCurrTot, amount);
    if (!pick.accepted) {
        ui::refuse(pick.refusal);
        return;
    }
    dCurrTot = pick.total;
    // These sums feed the selected amount label, while the entry's total came from selectLine. An
    // expense of 30.00 moves a shown 100.00 to 70.00.
    if (account.expense())
        dExpAmt += amount;
    else if (account.income())
        dIncAmt += amount;
    // The id is added before readLines, so the new list already leaves the line out. readLines
    // then selects the last remaining line and showLine brings it to the panel.
    SelectedLines.append(id);
    bSelected = true;
    showSelected();
    try {
        readLines();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    showLine();
}

void TCBCshTrnForm::ExitBtnClick()
{
    if (!browsing()) {
        ui::refuse(kSaveOrCancel);
        return;
    }
    // Accepted tells the opener that a line has been chosen since activation, Rejected that none
    // has.
    done(bSelected ? QDialog::Accepted : QDialog::Rejected);
}

void TCBCshTrnForm::keyPressEvent(QKeyEvent* event)
{
    // The key is used up even when Select is disabled; passed on to the base class, it could be
    // taken for the plain F2 of Add.
    if (event->key() == Qt::Key_F2 && (event->modifiers() & Qt::AltModifier)) {
        // Alt+F2 chooses the shown line; F2 alone adds one.
        if (SelectBtn->isEnabled())
            SelectBtnClick();
        event->accept();
        return;
    }
    ui::DataForm::keyPressEvent(event);
}

} // namespace cashbook
