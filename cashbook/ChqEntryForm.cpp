// The payment entry screen.
#include "cashbook/ChqEntryForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "cashbook/AcctSelForm.h"
#include "cashbook/CashBook.h"
#include "cashbook/ChequeRptDiaForm.h"
#include "cashbook/ChqDetailsForm.h"
#include "cashbook/CoyChequeListForm.h"
#include "cashbook/FormLook.h"
#include "cashbook/RefundNoteForm.h"
#include "company/CompanySettings.h"
#include "company/CustomerCodes.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordKeys.h"
#include "platform/ui/RecordNavigator.h"
#include "purchasing/SupplierChargesForm.h"
#include "purchasing/SupplierViewForm.h"

namespace cashbook {

namespace {

// Runs the screen on which a company's payments are browsed, added, edited and deleted, together
// with their lines. Three flags, bBrowsing, bAddingHdr and bEditingHdr, hold the mode, and
// setButtons turns them into enabled controls. showPayment loads one stored payment into the
// boxes, and the box handlers look up account, number and payee as the text changes. Saving
// gathers the boxes through entry() and hands them to the posting functions, then shows the stored
// result again. In opening-balance mode, bExportTotal, the form also keeps fGrandTotal in step
// with the account's payments and passes it out when accepted.
const QString kBrowsing = QStringLiteral("Browsing cheques.");
const QString kCreating = QStringLiteral("Creating new cheque.");
const QString kEditing = QStringLiteral("Editing cheque.");
const QString kMisc = QStringLiteral("Miscellaneous supplier.");

// The button is a child of the given parent, so Qt deletes it with that parent and callers keep a
// plain pointer.
QToolButton* listButton(QWidget* parent, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setText(QStringLiteral("..."));
    b->setToolTip(hint);
    return b;
}

} // namespace

// Builds the widgets without reading any payment. The company and the mode are first used in
// FormActivate, so they can be set between construction and showing.
TChqEntryForm::TChqEntryForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ChqEntryForm"))
{
    setAccountingHelp(this, 360);
    setWindowTitle(QStringLiteral("Cheque Entry Form"));
    setCloseWarning(QStringLiteral("Must save or cancel before exiting!"));
    buildLayout();
}

// The grid is a child widget and is destroyed by the base class after this class's own members,
// lines_ among them. Detaching the source first keeps the grid from holding a pointer to a query
// that is already gone.
TChqEntryForm::~TChqEntryForm()
{
    DBGrid1->clearSource();
}

// Creates the controls, lays them out and connects the signals last, so that setting up the boxes
// does not run handlers which use widgets not yet made.
void TChqEntryForm::buildLayout()
{
    auto* header = new QGroupBox(QStringLiteral(" Cheque/Payment summary"), this);
    BankCodeEdit = new QLineEdit(header);
    BankCodeEdit->setToolTip(QStringLiteral("Enter the bank code - first six characters of your bank account"));
    ui::fitToColumn(BankCodeEdit, QStringLiteral("CBCHHDR"), QStringLiteral("BANKCODE"));
    AcctNoEdit = new QLineEdit(header);
    ui::fitToColumn(AcctNoEdit, QStringLiteral("CBBNKACT"), QStringLiteral("ACCTNO"));
    AcctListBtn = listButton(header, QStringLiteral("View/select from bank account list"));
    AcctDescLabel = new QLabel(header);
    auto* typeGroup = new QGroupBox(QStringLiteral("  Transaction type  "), header);
    ChequeRadio = new QRadioButton(QStringLiteral("Cheque"), typeGroup);
    TransferRadio = new QRadioButton(QStringLiteral("Electronic Transfer"), typeGroup);
    CashRadio = new QRadioButton(QStringLiteral("Cash"), typeGroup);
    auto* types = new QVBoxLayout(typeGroup);
    for (QRadioButton* r : {ChequeRadio, TransferRadio, CashRadio})
        types->addWidget(r);
    ChequeNoEdit = new QLineEdit(header);
    ui::fitToColumn(ChequeNoEdit, QStringLiteral("CBCHHDR"), QStringLiteral("CHEQUENO"));
    NumberNote = new QLabel(header);
    ChequeListBtn = listButton(header, QStringLiteral("Click to select an existing cheque"));
    DateTimePicker1 = new QDateEdit(header);
    DateTimePicker1->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    DateTimePicker1->setCalendarPopup(true);
    CheckBox2 = new QCheckBox(QStringLiteral("Client Refund"), header);
    // Kept in a member rather than made by the caption helper because its text switches between
    // supplier and client with CheckBox2.
    SupplierCaption = new QLabel(QStringLiteral("Supplier :"), header);
    SupplierEdit = new QLineEdit(header);
    SupplierEdit->setMaxLength(51);
    SupplierEdit->setMinimumWidth(200);
    SupplierListBtn = listButton(header, QStringLiteral("View/select from supplier list"));
    SupplierLabel = new QLabel(header);
    AmountEdit = new QLineEdit(header);
    // Amount and tax cannot be typed: they are filled from the stored payment, whose figures
    // change as lines are posted or deleted.
    AmountEdit->setReadOnly(true);
    AmountEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    GSTEdit = new QLineEdit(header);
    GSTEdit->setReadOnly(true);
    GSTEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLineEdit* box : {AmountEdit, GSTEdit})
        box->setMaximumWidth(110);
    Label18 = new QLabel(QStringLiteral("Reconciled"), header);
    // The header navigator calls stepHeader, which fetches one payment at a time by query. The
    // line navigator further down is given the grid itself.
    HeaderNavigator = new ui::RecordNavigator(this, ui::RecordNavigator::Step([this](int step) { stepHeader(step); }),
                                              QStringLiteral("Move through the cheques"));

    auto* grid = new QGridLayout(header);
    auto caption = [header](const QString& text, QWidget* buddy) { return captionFor(text, buddy, header); };
    auto row = [](std::initializer_list<QWidget*> widgets) { return widgetRow(widgets); };
    grid->addWidget(caption(QStringLiteral("Bank :"), BankCodeEdit), 0, 0);
    grid->addLayout(row({BankCodeEdit}), 0, 1);
    grid->addWidget(caption(QStringLiteral("Bank Acct  :"), AcctNoEdit), 1, 0);
    grid->addLayout(row({AcctNoEdit, AcctListBtn, AcctDescLabel}), 1, 1);
    // The group of radio buttons spans rows 0 to 2 of the third column, beside the bank, account
    // and number rows.
    grid->addWidget(typeGroup, 0, 2, 3, 1);
    grid->addWidget(caption(QStringLiteral(" Number  :"), ChequeNoEdit), 2, 0);
    grid->addLayout(row({ChequeNoEdit, ChequeListBtn, NumberNote}), 2, 1);
    grid->addWidget(caption(QStringLiteral("Date :"), DateTimePicker1), 3, 0);
    grid->addLayout(row({DateTimePicker1, CheckBox2}), 3, 1);
    grid->addWidget(SupplierCaption, 4, 0);
    SupplierCaption->setBuddy(SupplierEdit);
    grid->addLayout(row({SupplierEdit, SupplierListBtn, SupplierLabel}), 4, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("Amount :"), AmountEdit), 5, 0);
    auto* totals = row({AmountEdit, caption(QStringLiteral("Tax :"), GSTEdit), GSTEdit, Label18});
    grid->addLayout(totals, 5, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto button = [this](const QString& text, void (TChqEntryForm::*handler)()) { return formButton(this, text, handler); };
    AddBtn = button(QStringLiteral("Add F2"), &TChqEntryForm::AddBtnClick);
    EditBtn = button(QStringLiteral("Edit F3"), &TChqEntryForm::EditBtnClick);
    SaveBtn = button(QStringLiteral("Save F4"), &TChqEntryForm::SaveBtnClick);
    CancelBtn = button(QStringLiteral("Cancel F5"), &TChqEntryForm::CancelBtnClick);
    DeleteBtn = button(QStringLiteral("Delete F6"), &TChqEntryForm::DeleteBtnClick);
    ExitBtn = button(QStringLiteral("Exit"), &TChqEntryForm::ExitBtnClick);
    UpdateBalanceBtn = button(QStringLiteral("Update Balance"), &TChqEntryForm::UpdateBalanceBtnClick);
    // In opening-balance mode this button takes the place of Exit and shares its handler, so
    // leaving by it rejects the dialog and hands back no total.
    CancelOpeningBtn = button(QStringLiteral("Cancel"), &TChqEntryForm::ExitBtnClick);
    ReportBtn = button(QStringLiteral("Cheques report"), &TChqEntryForm::ReportBtnClick);
    ListInvoicesBtn = button(QStringLiteral("List Invoices"), &TChqEntryForm::ListInvoicesBtnClick);
    RefundBtn = button(QStringLiteral("Refund"), &TChqEntryForm::RefundBtnClick);
    AddLineBtn = button(QStringLiteral("Add F10"), &TChqEntryForm::AddLineBtnClick);
    EditLineBtn = button(QStringLiteral("Edit F11"), &TChqEntryForm::EditLineBtnClick);
    DeleteLineBtn = button(QStringLiteral("Delete F12"), &TChqEntryForm::DeleteLineBtnClick);
    // Pairs the function keys with the buttons whose captions name them. A caption and its key
    // here must be changed together.
    const std::pair<int, QPushButton*> keys[] = {{Qt::Key_F2, AddBtn},       {Qt::Key_F3, EditBtn},
                                                 {Qt::Key_F4, SaveBtn},      {Qt::Key_F5, CancelBtn},
                                                 {Qt::Key_F6, DeleteBtn},    {Qt::Key_F10, AddLineBtn},
                                                 {Qt::Key_F11, EditLineBtn}, {Qt::Key_F12, DeleteLineBtn}};
    for (const auto& [key, b] : keys)
        setFunctionKeyButton(key, b);

    LinesGroup = new QGroupBox(QStringLiteral(" Maintain lines   "), this);
    auto* lineButtons = new QHBoxLayout(LinesGroup);
    for (QPushButton* b : {AddLineBtn, EditLineBtn, DeleteLineBtn})
        lineButtons->addWidget(b);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{QStringLiteral("ACCTNO"), QStringLiteral("Account"), 80},
                         {QStringLiteral("NARRATIVE"), QStringLiteral("Narrative"), 350, 350},
                         ui::GridColumn::money(QStringLiteral("TOT_AMT"), QStringLiteral("Amount"), 90),
                         ui::GridColumn::money(QStringLiteral("GSTAMT"), QStringLiteral("Tax"), 80),
                         {QStringLiteral("INVOICENO"), QStringLiteral("Invoice"), 150, 150}});
    LineNavigator = new ui::RecordNavigator(this, DBGrid1, QStringLiteral("Move through the lines"));
    StatusLabel = new QLabel(this);
    auto* dateLabel = new QLabel(sys::today().toString(QStringLiteral("dd MMMM yyyy")), this);

    auto* headerButtons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{HeaderNavigator, AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn})
        headerButtons->addWidget(w);
    headerButtons->addStretch();
    auto* lineRow = new QHBoxLayout;
    lineRow->addWidget(LinesGroup);
    lineRow->addWidget(LineNavigator);
    lineRow->addStretch();
    auto* bottom = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{ReportBtn, ListInvoicesBtn, RefundBtn})
        bottom->addWidget(w);
    bottom->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{UpdateBalanceBtn, CancelOpeningBtn, ExitBtn})
        bottom->addWidget(w);
    auto* status = new QHBoxLayout;
    status->addWidget(StatusLabel, 1);
    status->addWidget(dateLabel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(headerButtons);
    layout->addLayout(lineRow);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);
    layout->addLayout(status);
    resize(1000, 700);

    // The button group makes the three kinds exclusive and gives one signal for them.
    // buttonClicked is emitted for a click and not for setChecked, so filling the form from code
    // does not run TypeChange and replace the number.
    auto* typeButtons = new QButtonGroup(this);
    for (QRadioButton* r : {ChequeRadio, TransferRadio, CashRadio})
        typeButtons->addButton(r);
    connect(typeButtons, &QButtonGroup::buttonClicked, this, [this] { TypeChange(); });
    connect(AcctNoEdit, &QLineEdit::textChanged, this, [this] { AcctNoEditChange(); });
    connect(ChequeNoEdit, &QLineEdit::textChanged, this, [this] { ChequeNoEditChange(); });
    connect(SupplierEdit, &QLineEdit::textChanged, this, [this] { SupplierEditChange(); });
    // Besides changing the caption, the tick changes which table the payee is looked up in, so the
    // code already typed is checked again at once. showPayment blocks this signal and sets the
    // caption itself.
    connect(CheckBox2, &QCheckBox::toggled, this, [this] {
        SupplierCaption->setText(CheckBox2->isChecked() ? QStringLiteral("Client : ") : QStringLiteral("Supplier : "));
        RefundBtn->setVisible(CheckBox2->isChecked());
        SupplierEditChange();
    });
    connect(AcctListBtn, &QToolButton::clicked, this, [this] { AcctListBtnClick(); });
    connect(SupplierListBtn, &QToolButton::clicked, this, [this] { SupplierListBtnClick(); });
    connect(ChequeListBtn, &QToolButton::clicked, this, [this] { ChequeListBtnClick(); });
    // editingFinished comes when the user presses Return or leaves the box, so a half-typed code
    // is not refused at each key. It is not emitted by setText, which is why the code that fills
    // this box also sets sBankCode where it needs it.
    connect(BankCodeEdit, &QLineEdit::editingFinished, this, [this] {
        const QString code = BankCodeEdit->text().trimmed();
        if (code.isEmpty() || !bAddingHdr)
            return;
        if (connection().scalar(QStringLiteral("SELECT BANKCODE FROM CBBKHDR WHERE BANKCODE = ?"), {code}).isValid()) {
            sBankCode = code;
        } else {
            sBankCode.clear();
            ui::refuse(QStringLiteral("Cannot find this bank!"));
        }
    });
}

// Prepares the form each time it is activated: company tax settings, the buttons of the mode, then
// a payment to show. A header being added or edited is left untouched by the early return.
void TChqEntryForm::FormActivate()
{
    bHdrSaved = false;
    if (bAddingHdr || bEditingHdr)
        return;  // back from a list or a preview: the header as typed stays
    bBrowsing = true;
    bReconciled = false;
    bHasGST = true;
    // The running total of opening-balance mode lives while the form is open: coming back from
    // the line dialog or a preview keeps it. It starts from the payments already entered on the
    // account, so that a second visit hands back all of them.
    if (!activated_) {
        // The key of the account being opened is fixed once, and forOpening compares payments with
        // it. Outside opening-balance mode it stays blank and the total starts from a default
        // value.
        openingLink_ = bExportTotal ? accountKey(sActCoy.toInt(), sBankCode.trimmed(), sBankAcct.trimmed()) : QString();
        fGrandTotal = bExportTotal ? paymentsTotal(connection(), sActCoy.toInt(), sBankCode, sBankAcct) : sys::Money();
    }
    activated_ = true;
    const auto company = company::companySettings(connection(), sActCoy.toInt());
    sGSTType = company.gstBasis;
    bGSTEnabled = company.gstEnabled;
    dGSTPercent = company.rate;
    // A company without tax overrides the true set above. SupplierEditChange later works out
    // bHasGST again for the payee shown.
    if (!bGSTEnabled)
        bHasGST = false;
    if (!bExportTotal)
        setWindowTitle(QStringLiteral("Cheque/Payment entry for : ") + company.name);
    ExitBtn->setVisible(!bExportTotal);
    UpdateBalanceBtn->setVisible(bExportTotal);
    CancelOpeningBtn->setVisible(bExportTotal);
    // Tries the payment asked for in sRefNo, then the one shown before. Both values are copied
    // into the list before the loop starts, so a failed first try, which sets shown_ to 0, does
    // not lose the second. Text that is not a number converts to 0 and is skipped.
    for (const qint64 wanted : {sRefNo.trimmed().toLongLong(), shown_}) {
        if (wanted && showsPayment(wanted))
            return setButtons();
    }
    // With neither found, the company's lowest number is shown. A company with no payments gives
    // 0, which showPayment turns into an empty form.
    showPayment(connection()
                    .scalar(QStringLiteral("SELECT TRANNUM FROM CBCHHDR WHERE COYCODE = ? ORDER BY TRANNUM LIMIT 1"), {sActCoy})
                    .toLongLong());
}

// Moves by payment number within the company. With payments 100, 101 and 105 and 101 on screen,
// Prior finds 100 and Next finds 105. Does nothing while a header is being typed, since loading
// another would overwrite it.
void TChqEntryForm::stepHeader(int step)
{
    if (!bBrowsing)
        return;
    QString sql;
    QVariantList values{sActCoy};
    switch (step) {
    case ui::RecordNavigator::FirstStep:
        sql = QStringLiteral("SELECT TRANNUM FROM CBCHHDR WHERE COYCODE = ? ORDER BY TRANNUM LIMIT 1");
        break;
    case ui::RecordNavigator::LastStep:
        sql = QStringLiteral("SELECT TRANNUM FROM CBCHHDR WHERE COYCODE = ? ORDER BY TRANNUM DESC LIMIT 1");
        break;
    case ui::RecordNavigator::PriorStep:
        sql = QStringLiteral("SELECT TRANNUM FROM CBCHHDR WHERE COYCODE = ? AND TRANNUM < ? ORDER BY TRANNUM DESC LIMIT 1");
        // The number is bound as a double, which holds whole numbers exactly up to 2 to the power
        // 53.
        values << double(shown_);
        break;
    default:
        sql = QStringLiteral("SELECT TRANNUM FROM CBCHHDR WHERE COYCODE = ? AND TRANNUM > ? ORDER BY TRANNUM LIMIT 1");
        values << double(shown_);
        break;
    }
    const QVariant next = connection().scalar(sql, values);
    // Past either end the query returns no row, and the payment on screen stays.
    if (next.isValid())
        showPayment(next.toLongLong());
}

// Loads the payment and reports whether it was there: showPayment sets shown_ to 0 when the number
// cannot be read.
bool TChqEntryForm::showsPayment(qint64 number)
{
    showPayment(number);
    return shown_ == number;
}

// Loads a stored payment into the boxes, or empties them when the number is 0 or not found, then
// refreshes lines and buttons. It does not change the mode flags, so callers that leave add or
// edit mode must reset them first.
void TChqEntryForm::showPayment(qint64 number)
{
    const std::optional<Payment> p = number ? readPayment(connection(), {sActCoy.toInt(), number}) : std::nullopt;
    // While this is set, the account handler reserves no numbers and the number handler does no
    // checking, as the text comes from the program and not from the user.
    filling_ = true;
    if (!p) {
        shown_ = 0;
        // The key of the previous payment is dropped before showLines runs, so its lines do not
        // stay under an empty header.
        chqBnkCoy_.clear();
        clearForNew();
        filling_ = false;
        showLines();
        setButtons();
        return;
    }
    shown_ = p->tranNum;
    chqBnkCoy_ = p->chqBnkCoy;
    // The boxes are filled quietly and each looked up once.
    for (QObject* box : std::initializer_list<QObject*>{AcctNoEdit, SupplierEdit, CheckBox2, ChequeNoEdit})
        box->blockSignals(true);
    BankCodeEdit->setText(p->bankCode);
    AcctNoEdit->setText(p->acctNo);
    if (p->payType == paymentKind::Cheque)
        ChequeRadio->setChecked(true);
    else if (p->payType == paymentKind::Electronic)
        TransferRadio->setChecked(true);
    else
        CashRadio->setChecked(true);
    ChequeNoEdit->setText(p->number());
    NumberNote->clear();
    // The tick must be right before SupplierEditChange is called below, because it decides whether
    // the text is looked up as a client or as a supplier.
    CheckBox2->setChecked(p->refund);
    SupplierCaption->setText(p->refund ? QStringLiteral("Client : ") : QStringLiteral("Supplier :"));
    SupplierEdit->setText(p->refund ? p->cliCode : p->supplier);
    for (QObject* box : std::initializer_list<QObject*>{AcctNoEdit, SupplierEdit, CheckBox2, ChequeNoEdit})
        box->blockSignals(false);
    // Called by hand because the signals were blocked. Besides the labels, these two set the
    // department, payee and tax fields that openLine passes to the line dialog.
    AcctNoEditChange();
    SupplierEditChange();
    // The stored payee type has the last word on the label. The text of a miscellaneous payee
    // could match a supplier code, and the lookup above would then show that supplier's name.
    if (!p->refund && p->suppType == MiscPayee)
        SupplierLabel->setText(kMisc);
    DateTimePicker1->setDate(p->date);
    AmountEdit->setText(p->amount.text());
    GSTEdit->setText(p->gst.text());
    // Turns off adding and deleting lines and deleting the payment in setButtons, and is passed on
    // to the line dialog.
    bReconciled = p->locked();
    Label18->setText(p->confirmed ? ReconciledText
                                  : p->gstCalc ? QStringLiteral("G.S.T. calculated.") : QStringLiteral("Not reconciled."));
    filling_ = false;
    showLines();
    setButtons();
}

// Reads the lines of the payment whose key is in chqBnkCoy_, in line number order. The row
// identity is added as LINEID, by which lines are edited and deleted.
void TChqEntryForm::showLines()
{
    // The grid must let go of the old query first, because the assignment to lines_ on the next
    // step destroys it.
    DBGrid1->clearSource();
    lines_ = std::make_unique<db::Query>(connection());
    lines_->add(QStringLiteral("SELECT *, %1 AS LINEID FROM CBCHQDET WHERE CHQBNKCOY = :key ORDER BY LINENO")
                    .arg(db::identity()));
    lines_->bind(QStringLiteral("key"), chqBnkCoy_);
    lines_->open();
    DBGrid1->setSource(lines_.get());
}

// Puts the boxes in their starting state, for a new payment and also for an empty form. It leaves
// the number box alone: when adding, AcctNoEditChange fills that from the reservation. Callers set
// filling_ around it, since the text changes here run the handlers.
void TChqEntryForm::clearForNew()
{
    if (bExportTotal) {
        // Opening-balance payments go on the account the form was opened for, and the running
        // total is summed again from what is stored.
        BankCodeEdit->setText(sBankCode);
        AcctNoEdit->setText(sBankAcct);
        fGrandTotal = paymentsTotal(connection(), sActCoy.toInt(), sBankCode, sBankAcct);
    } else {
        db::Query account(connection());
        // Sorting the DEFAULT column downwards puts an account marked with the higher value first.
        // Among equals the row identity decides, so the choice is the same at each call.
        account.setSql(QStringLiteral("SELECT BANKCODE, ACCTNO FROM CBBNKACT WHERE COYCODE = :coy ORDER BY \"DEFAULT\" DESC, %1 LIMIT 1")
                           .arg(db::identity()));
        account.bind(QStringLiteral("coy"), sActCoy);
        account.open();
        if (!account.eof()) {
            BankCodeEdit->setText(account.asString(QStringLiteral("BANKCODE")).trimmed());
            sBankCode = BankCodeEdit->text();
            AcctNoEdit->setText(account.asString(QStringLiteral("ACCTNO")).trimmed());
        }
    }
    // The date is set to today just when the company has no payments yet. Otherwise the box keeps
    // the date it already shows, so a new payment starts on the date of the payment last on
    // screen.
    if (!connection().scalar(QStringLiteral("SELECT TRANNUM FROM CBCHHDR WHERE COYCODE = ? LIMIT 1"), {sActCoy}).isValid())
        DateTimePicker1->setDate(sys::today());
    TransferRadio->setChecked(true);
    SupplierEdit->clear();
    SupplierLabel->clear();
    AmountEdit->setText(QStringLiteral("00.00"));
    GSTEdit->setText(QStringLiteral("00.00"));
    CheckBox2->setChecked(false);
    Label18->setText(QStringLiteral(" "));
    bReconciled = false;
}

// Sets what can be used from the mode flags, shown_, bReconciled and bValidEntry. Call it after
// changing one of these, or the buttons will show the former state.
void TChqEntryForm::setButtons()
{
    const bool browsing = bBrowsing;
    const bool shown = shown_ != 0;
    StatusLabel->setText(bAddingHdr ? kCreating : bEditingHdr ? kEditing : kBrowsing);
    // Bank and account can be entered only for a new payment; an edit leaves them as they are. In
    // opening-balance mode the account number box is closed as well.
    for (QWidget* w : std::initializer_list<QWidget*>{BankCodeEdit, AcctNoEdit, AcctListBtn})
        w->setEnabled(bAddingHdr && !(bExportTotal && w == AcctNoEdit));
    for (QWidget* w : std::initializer_list<QWidget*>{ChequeRadio, TransferRadio, CashRadio, ChequeNoEdit, DateTimePicker1,
                                                      SupplierEdit})
        w->setEnabled(!browsing);
    // On a reconciled payment under edit, the choice between supplier and client is frozen.
    CheckBox2->setEnabled(!browsing && !(bEditingHdr && bReconciled));
    AddBtn->setEnabled(browsing);
    SaveBtn->setEnabled(!browsing && bValidEntry);
    CancelBtn->setEnabled(!browsing);
    ui::enableOnRecord({EditBtn}, browsing, shown);
    ui::enableOnRecord({DeleteBtn}, browsing && !bReconciled, shown);
    const bool lines = browsing && shown && !bReconciled;
    AddLineBtn->setEnabled(lines);
    // Unlike adding and deleting, this stays open for a reconciled payment. The line dialog is
    // told of that state through bReconciled.
    EditLineBtn->setEnabled(browsing && shown);
    DeleteLineBtn->setEnabled(lines);
    // The lines part stays in its place in every mode; a payment being added has none yet.
    LineNavigator->setEnabled(!bAddingHdr);
    HeaderNavigator->setEnabled(browsing);
    ExitBtn->setEnabled(browsing);
    UpdateBalanceBtn->setEnabled(browsing);
    CancelOpeningBtn->setEnabled(browsing);
    RefundBtn->setVisible(CheckBox2->isChecked());
    RefundBtn->setEnabled(browsing);
}

bool TChqEntryForm::chequeChosen() const
{
    return ChequeRadio->isChecked();
}

// Builds the account key from the boxes as they stand, trimmed in the same way as openingLink_ so
// that the two can be compared.
QString TChqEntryForm::bankLink() const
{
    return accountKey(sActCoy.toInt(), BankCodeEdit->text().trimmed(), AcctNoEdit->text().trimmed());
}

// True when the form is in opening-balance mode and the payment is on the account being opened.
// The browse list covers the whole company, so payments on other accounts can turn up here; they
// must not move fGrandTotal or be posted as opening entries.
bool TChqEntryForm::forOpening(const Payment& p) const
{
    return bExportTotal && p.bankLink() == openingLink_;
}

PostingOptions TChqEntryForm::options(const Payment& p) const
{
    return {.openingBalance = forOpening(p)};
}

// Takes the header as typed, with no checks of its own: text that is not a number gives 0.
// SaveBtnClick relies on the Save button being enabled only when the number passed. No amount is
// set here, as that comes from the lines.
PaymentEntry TChqEntryForm::entry() const
{
    return {.coyCode = sActCoy.toInt(),
            .bankCode = BankCodeEdit->text().trimmed(),
            .acctNo = AcctNoEdit->text().trimmed(),
            .payType = chequeChosen() ? paymentKind::Cheque
                                      : TransferRadio->isChecked() ? paymentKind::Electronic : paymentKind::Cash,
            .number = ChequeNoEdit->text().trimmed().toLongLong(),
            .date = DateTimePicker1->date(),
            .refund = CheckBox2->isChecked(),
            .payee = SupplierEdit->text().trimmed()};
}

// Looks the account up within the company at each text change, and takes its description and
// department settings. For a new payment it also reserves numbers and offers one.
void TChqEntryForm::AcctNoEditChange()
{
    const QString acct = AcctNoEdit->text().trimmed();
    // A blank box clears the description and stops here, leaving an existing reservation in place.
    if (acct.isEmpty()) {
        AcctDescLabel->clear();
        return;
    }
    db::Query q(connection());
    q.setSql(QStringLiteral("SELECT * FROM CBBNKACT WHERE COYCODE = :coy AND ACCTNO = :acct"));
    q.bind(QStringLiteral("coy"), sActCoy);
    q.bind(QStringLiteral("acct"), acct);
    q.open();
    if (q.eof()) {
        AcctDescLabel->setText(QStringLiteral("Cannot find this bank account!"));
        // A number not on file blocks saving. The reservation is kept, so passing through unknown
        // text while typing and coming back to the same account does not use up further numbers.
        bValidEntry = false;
        SaveBtn->setEnabled(false);
        return;
    }
    AcctDescLabel->setText(q.asString(QStringLiteral("DESC")).trimmed());
    // Stored for the line dialog, which is told whether the paying account belongs to a department
    // and to which one.
    bBankAlloc = q.asInt(QStringLiteral("BRALLOC")) != 0;
    iBranch = q.asString(QStringLiteral("BRANCH")).trimmed().toInt();
    if (bAddingHdr && !filling_) {
        // A new payment reserves both numbers on the account chosen; another account gives
        // back what the first one reserved.
        const QString link = q.asString(QStringLiteral("BANKLINK")).trimmed();
        q.close();
        // Example: numbers are reserved on account A and the user picks B. The links differ, so
        // A's numbers are given back and B's reserved. Picking A again without having reached
        // another account finds equal links and keeps the same numbers.
        if (reserved_ && reserved_->bankLink != link) {
            cancelPaymentNumbers(connection(), *reserved_);
            reserved_.reset();
        }
        if (!reserved_)
            reserved_ = reservePaymentNumbers(connection(), link);
        // Setting the text runs ChequeNoEditChange, so an offered number passes the same test as a
        // typed one. With no reservation the box is left as it is, and SaveBtnClick reports that
        // there is no account.
        if (reserved_)
            ChequeNoEdit->setText(QString::number(reserved_->offered(chequeChosen())));
    }
}

// Changes the offered number when the user clicks another kind. For a new payment both numbers are
// already reserved, so switching back and forth shows the same two again.
void TChqEntryForm::TypeChange()
{
    if (bAddingHdr && reserved_)
        ChequeNoEdit->setText(QString::number(reserved_->offered(chequeChosen())));
    if (!bEditingHdr || !shown_)
        return;
    // An edited payment keeps its number in its own kind; changed to the other kind (a transfer
    // to a cheque, a cheque to a transfer or cash) it is offered that kind's next number.
    const std::optional<Payment> p = readPayment(connection(), {sActCoy.toInt(), shown_});
    if (!p)
        return;
    // There are two number series here, cheques and everything else. An electronic payment changed
    // to cash therefore keeps its number, while one changed to a cheque is offered the next cheque
    // number. Going back to the first kind restores the stored number.
    if (p->cheque() == chequeChosen())
        ChequeNoEdit->setText(p->number());
    else if (const std::optional<qint64> next = proposedPaymentNumber(connection(), p->bankLink(), chequeChosen()))
        ChequeNoEdit->setText(QString::number(*next));
}

// Decides bValidEntry from the number typed, and with it the Save button. Blank text, "12a", 0 and
// negative numbers fail without a message, as they may be half typed.
void TChqEntryForm::ChequeNoEditChange()
{
    if (bBrowsing || filling_)
        return;
    const QString typed = ChequeNoEdit->text().trimmed();
    bool whole = false;
    const qint64 number = typed.toLongLong(&whole);
    if (!whole || number <= 0) {
        bValidEntry = false;
        NumberNote->clear();
    } else if (!(bEditingHdr && number == shown_) && transactionNumberInUse(connection(), sActCoy.toInt(), number)) {
        ui::beep();
        NumberNote->setText(NumberInUseText);
        bValidEntry = false;
    } else {
        NumberNote->clear();
        bValidEntry = true;
    }
    SaveBtn->setEnabled(bValidEntry);
}

// Resolves the payee text into the supplier or client fields that openLine passes on, and works
// out whether tax applies.
void TChqEntryForm::SupplierEditChange()
{
    const QString code = SupplierEdit->text().trimmed();
    const QString coy = sActCoy;
    // Starts again from the company setting at each change, so that a supplier without
    // registration does not leave tax off for the next payee.
    bHasGST = bGSTEnabled;
    if (CheckBox2->isChecked()) {
        if (code.isEmpty()) {
            SupplierLabel->clear();
            bSuppExists = false;
            return;
        }
        const QVariant name =
            connection().scalar(QStringLiteral("SELECT FULLNAME FROM CLIENTS WHERE CLIENTCOY = ?"), {code + QLatin1Char('-') + coy});
        bSuppExists = name.isValid();
        SupplierLabel->setText(bSuppExists ? QStringLiteral("Client is -  ") + name.toString().trimmed()
                                           : QStringLiteral("Cannot find this client."));
        if (bSuppExists) {
            sSuppCode = code;
            sSuppCoy = code + QLatin1Char('-') + coy;
        }
        return;
    }
    db::Query q(connection());
    q.setSql(QStringLiteral("SELECT SUPPCODE, SUPPCOY, BUSNAME, GSTREG FROM CBSUPP WHERE SUPPCOY = :key"));
    q.bind(QStringLiteral("key"), coy + QLatin1Char('-') + code);
    q.open();
    // Text that matches no supplier is not an error: it is taken as the name of a miscellaneous
    // payee, under the shared code MiscPayee. Tax then follows the company setting.
    if (code.isEmpty() || q.eof()) {
        SupplierLabel->setText(kMisc);
        sSuppCode = MiscPayee;
        sSuppCoy = coy + QLatin1Char('-') + MiscPayee;
        bSuppExists = false;
        return;
    }
    bSuppExists = true;
    sSuppCode = q.asString(QStringLiteral("SUPPCODE")).trimmed();
    sSuppCoy = q.asString(QStringLiteral("SUPPCOY")).trimmed();
    const QString name = q.asString(QStringLiteral("BUSNAME")).trimmed();
    if (q.asInt(QStringLiteral("GSTREG")) == 1) {
        SupplierLabel->setText(name);
    } else {
        SupplierLabel->setText(name + QStringLiteral(" ") + QStringLiteral("is not G.S.T. registered."));
        // A supplier without registration charges no tax, so the line dialog is told so even when
        // the company uses it.
        bHasGST = false;
    }
}

// Starts a new payment. shown_ keeps the payment that was on screen, which is how CancelBtnClick
// can return to it.
void TChqEntryForm::AddBtnClick()
{
    bAddingHdr = true;
    bBrowsing = false;
    bEditingHdr = false;
    // bAddingHdr is already true, so without this guard filling the account box would reserve
    // numbers that the reset below then drops without giving them back.
    filling_ = true;
    clearForNew();
    filling_ = false;
    // The new payment's lines: none until its header is saved.
    DBGrid1->clearSource();
    lines_.reset();
    reserved_.reset();
    // Set before the three checks, which can lower it. The account comes first because it offers
    // the number that the next check tests.
    bValidEntry = true;
    AcctNoEditChange();
    ChequeNoEditChange();
    SupplierEditChange();
    setButtons();
    AcctNoEdit->setFocus();
}

// Puts the payment on screen into edit mode. It starts as valid because its number is its own, so
// other fields can be changed and saved without touching the number.
void TChqEntryForm::EditBtnClick()
{
    if (!shown_) {
        ui::refuse(QStringLiteral("Nothing to edit!"));
        return;
    }
    bEditingHdr = true;
    bBrowsing = false;
    bValidEntry = true;
    setButtons();
    ChequeNoEdit->setFocus();
}

// Saves the header and goes back to browsing. When saving is refused, mode, typed text and
// reservation stay as they are, so the user can correct the entry and try again.
void TChqEntryForm::SaveBtnClick()
{
    if (!SaveBtn->isEnabled())
        return;
    bHdrSaved = true;
    const PaymentEntry e = entry();
    PaymentSave saved;
    if (bAddingHdr) {
        // The number was tested as it was typed, but another user may have taken it since, so it
        // is tested again just before the payment is added.
        if (paymentNumberInUse(connection(), e.coyCode, e.number)) {
            bHdrSaved = false;
            ui::refuse(duplicatePaymentText(e.number));
            return;
        }
        saved = reserved_ ? addPayment(connection(), e, *reserved_) : PaymentSave::NoAccount;
    } else {
        // The old number goes in beside the new entry, so a payment can be renumbered. With 101 on
        // screen and 205 typed, 101 is the payment to change and 205 its new number.
        saved = editPayment(connection(), shown_, e);
    }
    if (saved != PaymentSave::Saved) {
        bHdrSaved = false;
        switch (saved) {
        case PaymentSave::Renumber:
            ui::refuse(RenumberFailedText);
            break;
        case PaymentSave::GstLocked:
            ui::refuse(db::GstLockedEditText);
            break;
        case PaymentSave::Duplicate:
            ui::refuse(duplicatePaymentText(e.number));
            break;
        case PaymentSave::NumberInUse:
            ui::refuse(NumberInUseText);
            break;
        case PaymentSave::UnknownClient:
            ui::refuse(QStringLiteral("Cannot find this client."));
            break;
        default:
            ui::refuse(QStringLiteral("Cannot find this bank account!"));
            break;
        }
        return;
    }
    // The numbers are now used, so the reservation is just dropped and not cancelled as in
    // CancelBtnClick.
    reserved_.reset();
    bAddingHdr = bEditingHdr = false;
    bBrowsing = true;
    // Reads the payment back under the number saved, which after an edit may differ from shown_.
    // The mode flags are reset first because showPayment sets the buttons from them.
    showPayment(e.number);
}

// Drops the header as typed. A new payment gives its reserved numbers back before the reservation
// is cleared; then the payment in shown_ is loaded again, or an empty form when that is 0.
void TChqEntryForm::CancelBtnClick()
{
    if (bAddingHdr && reserved_)
        cancelPaymentNumbers(connection(), *reserved_);
    reserved_.reset();
    bAddingHdr = bEditingHdr = false;
    bBrowsing = true;
    showPayment(shown_);
}

void TChqEntryForm::showRefused(PaymentPosting result)
{
    ui::refuse(paymentRefusalText(result));
}

// Deletes the payment on screen, working from a fresh read rather than from the boxes. A payment
// already presented is refused before any posting is tried.
void TChqEntryForm::DeleteBtnClick()
{
    const std::optional<Payment> p = shown_ ? readPayment(connection(), {sActCoy.toInt(), shown_}) : std::nullopt;
    if (!p)
        return;
    if (p->confirmed) {
        ui::refuse(PresentedPaymentText);
        return;
    }
    const PaymentPosted deleted = deletePayment(connection(), {p->coyCode, p->tranNum}, options(*p));
    if (deleted.result != PaymentPosting::Posted)
        return showRefused(deleted.result);
    // p was read before the deletion and still holds the amount to take off: a total of 500.00
    // less a payment of 120.00 leaves 380.00.
    if (forOpening(*p))
        fGrandTotal -= p->amount;
    // Goes to the company's first payment. After the last one is deleted the query gives no row,
    // the number becomes 0 and the form is emptied.
    shown_ = connection()
                 .scalar(QStringLiteral("SELECT TRANNUM FROM CBCHHDR WHERE COYCODE = ? ORDER BY TRANNUM LIMIT 1"), {sActCoy})
                 .toLongLong();
    showPayment(shown_);
}

void TChqEntryForm::AddLineBtnClick()
{
    if (!shown_) {
        ui::refuse(QStringLiteral("Cheque header required!"));
        return;
    }
    openLine(false);
}

void TChqEntryForm::EditLineBtnClick()
{
    if (!shown_ || DBGrid1->rowCount() == 0 || DBGrid1->currentRow() < 0) {
        ui::refuse(QStringLiteral("No details to edit!"));
        return;
    }
    openLine(true);
}

// Opens the line dialog for a new line or for the line under the cursor. Amount, date and account
// come from the stored payment; payee and tax fields come from the last run of the box handlers.
void TChqEntryForm::openLine(bool edit)
{
    const std::optional<Payment> p = readPayment(connection(), {sActCoy.toInt(), shown_});
    if (!p)
        return;
    const bool current = DBGrid1->rowCount() > 0 && DBGrid1->currentRow() >= 0;
    TChqDetailsForm line(this);
    line.tEditState = edit ? QStringLiteral("EDIT") : QStringLiteral("ADD");
    line.iCoyCode = sActCoy.toInt();
    line.iTranNum = shown_;
    // 0 stands for a line that does not exist yet.
    line.iLineId = edit ? DBGrid1->currentValue(QStringLiteral("LINEID")).toLongLong() : 0;
    line.sStartAccount = current ? DBGrid1->currentValue(QStringLiteral("ACCTNO")).toString().trimmed() : QString();
    line.dOldTotal = p->amount;
    line.bRefund = p->refund;
    line.sPayee = SupplierEdit->text().trimmed();
    line.sPayeeLabel = SupplierLabel->text();
    line.sSuppCode = sSuppCode;
    line.bSuppExists = bSuppExists;
    line.bGSTEnabled = bGSTEnabled;
    line.bHasGST = bHasGST;
    line.dGSTPercent = dGSTPercent;
    line.bReconciled = bReconciled;
    line.bBankAlloc = bBankAlloc;
    line.iBankBranch = iBranch;
    line.sBankAcct = p->acctNo;
    line.dPayDate = p->date;
    line.bOpeningBalance = forOpening(*p);
    ui::showModal(line);
    // The dialog may have changed the payment's amount, so the total moves by the difference
    // between a fresh read and the copy taken before. From 300.00 to 350.00 adds 50.00.
    if (line.bSaved && forOpening(*p))
        fGrandTotal += readPayment(connection(), {sActCoy.toInt(), shown_})->amount - p->amount;
    // Loaded again even when the dialog was cancelled, which also brings lines and buttons up to
    // date.
    showPayment(shown_);
}

// Deletes the line under the cursor by its LINEID, through the same posting options as a whole
// payment.
void TChqEntryForm::DeleteLineBtnClick()
{
    if (!shown_)
        return;
    if (DBGrid1->rowCount() == 0) {
        ui::refuse(NoDetailsText);
        return;
    }
    const std::optional<Payment> p = readPayment(connection(), {sActCoy.toInt(), shown_});
    const PaymentPosted deleted =
        deletePaymentLine(connection(), {p->coyCode, p->tranNum}, DBGrid1->currentValue(QStringLiteral("LINEID")).toLongLong(),
                          options(*p));
    if (deleted.result != PaymentPosting::Posted)
        return showRefused(deleted.result);
    if (forOpening(*p))
        fGrandTotal += deleted.after - deleted.before;
    showPayment(shown_);
}

// Holds the form open while a new payment is unsaved, since its reserved numbers must be either
// used or given back, and while a refund note preview is open.
bool TChqEntryForm::FormCloseQuery()
{
    if (bAddingHdr) {
        ui::refuse(QStringLiteral("Must save or cancel before exiting!"));
        return false;
    }
    if (report::Preview::isOpen(RefundNoteCaption)) {
        ui::beep();
        ui::refuse(QStringLiteral("The refund note is still running.  Close it."));
        return false;
    }
    return true;
}

// Serves both Exit and the Cancel button of opening-balance mode. ChequeTotal is not touched.
void TChqEntryForm::ExitBtnClick()
{
    done(QDialog::Rejected);
}

// Accepts the opening balance. ChequeTotal is set before done() so that it is ready when the modal
// call returns to the opener.
void TChqEntryForm::UpdateBalanceBtnClick()
{
    ChequeTotal = fGrandTotal;
    done(QDialog::Accepted);
}

void TChqEntryForm::ReportBtnClick()
{
    TChequeRptDiaForm dialog(this);
    dialog.iCoyCode = sActCoy.toInt();
    ui::showModal(dialog);
}

// Opens the supplier charges for the payee in the box, using the supplier key with the company
// first, as in 1-ABC. A blank payee passes a blank key instead of one ending in a bare dash.
void TChqEntryForm::ListInvoicesBtnClick()
{
    purchasing::TSupplierChargesForm charges(this);
    charges.iCoyCode = sActCoy.toInt();
    const QString payee = SupplierEdit->text().trimmed();
    charges.sSuppCoy = payee.isEmpty() ? QString() : sActCoy + QLatin1Char('-') + payee;
    charges.BitBtn1->setVisible(false);
    ui::showModal(charges);
}

// Previews a refund note for the invoice on the current line. One preview may be open at a time,
// recognised by its caption, and a line without an invoice number is refused.
void TChqEntryForm::RefundBtnClick()
{
    if (report::Preview::isOpen(RefundNoteCaption)) {
        ui::beep();
        ui::refuse(report::ReportAlreadyRunningText);
        return;
    }
    const QString invoice =
        DBGrid1->rowCount() > 0 ? DBGrid1->currentValue(QStringLiteral("INVOICENO")).toString().trimmed() : QString();
    if (invoice.isEmpty()) {
        ui::beep();
        ui::refuse(QStringLiteral("Please select a client invoice the refund is for."));
        return;
    }
    TRefundNoteForm note;
    note.iCoyCode = sActCoy.toInt();
    note.sInvNum = invoice;
    note.sChequeNo = ChequeNoEdit->text().trimmed();
    // The button is visible only while the client tick is on, so the payee box holds a client code
    // here.
    note.sCliCode = SupplierEdit->text().trimmed();
    note.preview(connection(), this);
}

// The list can be opened for viewing in every mode, but a choice is taken over only when not
// browsing.
void TChqEntryForm::AcctListBtnClick()
{
    TAcctSelForm list(this);
    list.sCoyCode = sActCoy;
    list.bUseBankLink = false;
    list.SelectButton->setEnabled(!bBrowsing);
    if (ui::showModal(list) == QDialog::Accepted && !bBrowsing && !list.CodeHolder.isEmpty()) {
        BankCodeEdit->setText(list.sBankCode);
        // Set by hand because setText does not emit editingFinished. Filling the account box next
        // runs AcctNoEditChange, which moves the reservation to the chosen account.
        sBankCode = list.sBankCode;
        AcctNoEdit->setText(list.CodeHolder);
    }
}

// Offers customers for a refund and suppliers otherwise. Filling the box runs SupplierEditChange,
// so a picked code is resolved like a typed one.
void TChqEntryForm::SupplierListBtnClick()
{
    if (CheckBox2->isChecked()) {
        company::pickCustomerCode(this, sActCoy.toInt(), SupplierEdit, !bBrowsing);
        return;
    }
    purchasing::TSupplierViewForm list(this);
    list.iCoyNo = sActCoy.toInt();
    const QString name = company::companySettings(connection(), sActCoy.toInt()).name;
    list.setWindowTitle((bBrowsing ? QStringLiteral("View Suppliers for : ") : QStringLiteral("View/Select Suppliers for : ")) + name);
    list.BitBtn3->setVisible(!bBrowsing);
    if (ui::showModal(list) == QDialog::Accepted && !bBrowsing && !list.sSelCode.isEmpty())
        SupplierEdit->setText(list.sSelCode);
}

// Works the other way round from the account and supplier lists: a choice counts only while
// browsing, because showing another payment would overwrite a header being typed.
void TChqEntryForm::ChequeListBtnClick()
{
    TCoyChequeListForm list(this);
    list.iCoyCode = sActCoy.toInt();
    list.sAcctNo.clear();
    list.SelectButton->setEnabled(bBrowsing);
    if (ui::showModal(list) == QDialog::Accepted && bBrowsing) {
        const qint64 number = list.sNoHolder.toLongLong();
        // The payment is read once here as a test, since showPayment would empty the form for a
        // number it cannot find.
        if (number && readPayment(connection(), {sActCoy.toInt(), number}))
            showPayment(number);
    }
}

} // namespace cashbook
