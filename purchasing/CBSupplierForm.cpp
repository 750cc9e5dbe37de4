// The supplier control centre.
#include "purchasing/CBSupplierForm.h"

#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "customers/CustomerLists.h"
#include "labels/CourierSupplierLabelForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/system/Folders.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScreenRegistry.h"
#include "purchasing/AddEditSuppForm.h"
#include "purchasing/Payables.h"
#include "purchasing/StockOrderForm.h"
#include "purchasing/SuppChargeCrDrForm.h"
#include "purchasing/SuppChargesForm.h"
#include "purchasing/SuppRptDiaForm.h"
#include "purchasing/SupplierChargesForm.h"
#include "purchasing/SupplierReportForm.h"
#include "purchasing/SuppRefundForm.h"
#include "purchasing/SupplierViewForm.h"

namespace purchasing {

namespace {

// Runs the screen that shows one company's suppliers and its dealings with the selected one.
// FormActivate opens the data and loads the list; each reload or row change goes through
// SelectSupplier, which sets sSuppCoy, and openDetails and ComputeTotals then read that key for
// the two lower lists and the summaries. The flag bTablesOpen guards the loading, so row and date
// changes that arrive before the data is open start no query. The buttons open other dialogs with
// the company and, where needed, the supplier, and several reread the figures on return. FormClose
// saves the start date and lets go of the data.
const QString Section = QStringLiteral("CBSupplierForm");
const QColor kMoneyGreen(192, 220, 192);
constexpr int kDefaultRangeDays = 365;

QLabel* figureLabel(bool bold = false)
{
    auto* l = new QLabel(QStringLiteral("00.00"));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// A summary group: captions and figures one under the other, the rule before the balance.
QGroupBox* summaryGroup(const QString& title, const QStringList& captions, const QString& rule,
                        const QList<QLabel*>& figures)
{
    auto* box = new QGroupBox(title);
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(1);
    // Both lists need five entries. Entries 0 to 3 take rows 0 to 3, the rule takes row 4, and
    // entry 4, the balance, goes in row 5 with a bold caption.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(captions.at(i)), i, 0);
        grid->addWidget(figures.at(i), i, 1);
    }
    auto* ruleLabel = new QLabel(rule);
    ruleLabel->setAlignment(Qt::AlignRight);
    grid->addWidget(ruleLabel, 4, 1);
    auto* last = new QLabel(captions.at(4));
    QFont f = last->font();
    f.setBold(true);
    last->setFont(f);
    grid->addWidget(last, 5, 0);
    grid->addWidget(figures.at(4), 5, 1);
    return box;
}

QDate readBeginDate(const QDate& fallback)
{
    const QString text = ini::IniFile(sys::cashIniPath()).readString(Section, QStringLiteral("BegDate")).trimmed();
    // FormClose writes this text with sys::shortDateText, so the two formats have to agree. Text
    // that is empty or does not fit the format gives an invalid date, and the caller's fallback is
    // used.
    const QDate date = QLocale().toDate(text, sys::shortDateFormat());
    return date.isValid() ? date : fallback;
}

} // namespace

// Only the widgets are built here. The opener sets iCoyCode after construction, so anything that
// depends on the company waits for FormActivate.
TCBSupplierForm::TCBSupplierForm(QWidget* parent)
    : ui::DataForm(parent, Section, ui::Placement::Position)
{
    setWindowTitle(QStringLiteral("Suppliers"));
    setHelpFile(QStringLiteral("REZoda60.riz"));
    setHelpContext(530);
    buildLayout();
}

// Defaulted here and not in the header because the unique_ptr members need the complete db::Query
// to delete it, and the header only declares that class.
TCBSupplierForm::~TCBSupplierForm() = default;

void TCBSupplierForm::buildLayout()
{
    auto* outer = new QHBoxLayout(this);

    // The panel of large buttons.
    auto* panel = new QVBoxLayout;
    // Makes one panel button and wires it to a member function; a null handler leaves it disabled
    // and unconnected. The click lambda copies the handler, since it runs long after this local
    // one has gone. The buttons stand in the order of the calls.
    const auto button = [&](const QString& caption, void (TCBSupplierForm::*handler)()) {
        auto* b = new QPushButton(caption);
        b->setMinimumHeight(34);
        b->setEnabled(handler != nullptr);
        if (handler)
            connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        panel->addWidget(b);
        return b;
    };
    using F = TCBSupplierForm;
    ExitBtn = button(QStringLiteral("Exit"), &F::ExitBtnClick);
    QPalette exitPalette = ExitBtn->palette();
    exitPalette.setColor(QPalette::ButtonText, Qt::red);
    ExitBtn->setPalette(exitPalette);
    MaintainBtn = button(QStringLiteral("Maintain suppliers"), &F::MaintainBtnClick);
    PayBtn = button(QStringLiteral("Pay suppliers"), &F::PayBtnClick);
    InvoicesBtn = button(QStringLiteral("Invoices"), &F::InvoicesBtnClick);
    OrdersBtn = button(QStringLiteral("Orders"), &F::OrdersBtnClick);
    RefundsBtn = button(QStringLiteral("Refunds"), &F::RefundsBtnClick);
    CrDrBtn = button(QStringLiteral("Credits/Debits"), &F::CrDrBtnClick);
    ListInvoicesBtn = button(QStringLiteral("List invoices"), &F::ListInvoicesBtnClick);
    ListSuppliersBtn = button(QStringLiteral("List suppliers"), &F::ListSuppliersBtnClick);
    InvReportsBtn = button(QStringLiteral("Invoices reports"), &F::InvReportsBtnClick);
    ReportBtn = button(QStringLiteral("Supplier's list report"), &F::ReportBtnClick);
    CourierBtn = button(QStringLiteral("Courier labels"), &F::CourierBtnClick);
    panel->addStretch(1);
    auto* help = new QLabel(QStringLiteral("F1 - Help"));
    panel->addWidget(help);
    outer->addLayout(panel);

    auto* right = new QVBoxLayout;
    outer->addLayout(right, 1);

    // Search, date range and the selected supplier.
    auto* top = new QHBoxLayout;
    auto* search = new QGroupBox(QStringLiteral("   Search Suppliers   "));
    auto* searchGrid = new QGridLayout(search);
    CodeSearchEdit = new QLineEdit;
    ui::fitToColumn(CodeSearchEdit, QStringLiteral("CBSUPP"), QStringLiteral("SUPPCODE"));
    NameSearchEdit = new QLineEdit;
    auto* codeLabel = new QLabel(QStringLiteral("Code :"));
    codeLabel->setBuddy(CodeSearchEdit);
    auto* nameLabel = new QLabel(QStringLiteral("Business name :"));
    nameLabel->setBuddy(NameSearchEdit);
    searchGrid->addWidget(codeLabel, 0, 0);
    searchGrid->addWidget(CodeSearchEdit, 0, 1, Qt::AlignLeft);
    searchGrid->addWidget(nameLabel, 1, 0);
    searchGrid->addWidget(NameSearchEdit, 1, 1);
    // textEdited fires for typing only, not for setText, so filling a box from code starts no
    // search.
    connect(CodeSearchEdit, &QLineEdit::textEdited, this, [this] { CodeSearchEditChange(); });
    connect(NameSearchEdit, &QLineEdit::textEdited, this, [this] { NameSearchEditChange(); });
    top->addWidget(search, 1);

    auto* range = new QGroupBox(QStringLiteral("  Date range of transactions  "));
    auto* rangeGrid = new QGridLayout(range);
    BegDatePicker = new QDateEdit;
    EndDatePicker = new QDateEdit;
    for (QDateEdit* picker : {BegDatePicker, EndDatePicker}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    }
    auto* begLabel = new QLabel(QStringLiteral("Transactions between :"));
    begLabel->setBuddy(BegDatePicker);
    auto* endLabel = new QLabel(QStringLiteral("and :"));
    endLabel->setBuddy(EndDatePicker);
    rangeGrid->addWidget(begLabel, 0, 0);
    rangeGrid->addWidget(BegDatePicker, 0, 1);
    rangeGrid->addWidget(endLabel, 1, 0, Qt::AlignRight);
    rangeGrid->addWidget(EndDatePicker, 1, 1);
    // dateChanged also fires when code sets a date, which is why FormShow and FormActivate block
    // the signals around setDate.
    connect(BegDatePicker, &QDateEdit::dateChanged, this, [this] { BegDatePickerChange(); });
    connect(EndDatePicker, &QDateEdit::dateChanged, this, [this] { EndDatePickerChange(); });
    top->addWidget(range, 1);
    right->addLayout(top);

    auto* selected = new QHBoxLayout;
    selected->addWidget(new QLabel(QStringLiteral("Selected Supplier")));
    SelectedEdit = new QLineEdit;
    SelectedEdit->setReadOnly(true);
    SelectedEdit->setFocusPolicy(Qt::NoFocus);
    QFont bold = SelectedEdit->font();
    bold.setBold(true);
    SelectedEdit->setFont(bold);
    selected->addWidget(SelectedEdit, 1);
    right->addLayout(selected);

    // The supplier list beside the two summaries.
    auto* middle = new QHBoxLayout;
    SupplierGrid = new ui::DataGrid;
    SupplierTitles = new ui::BoldTitleHeader(SupplierGrid);
    SupplierGrid->setHorizontalHeader(SupplierTitles);
    // SupplierGridTitleClick goes by position: column 0 has to stay the code and column 1 the
    // name.
    SupplierGrid->setColumns({
        {QStringLiteral("SUPPCODE"), QStringLiteral("Supplier Code"), 90},
        {QStringLiteral("BUSNAME"), QStringLiteral("Name"), 180, 120},
        {QStringLiteral("POST_ADDR1"), QStringLiteral("Postal Address"), 150},
        {QStringLiteral("PHONENO"), QStringLiteral("Phone No."), 100},
        {QStringLiteral("FULLNAME"), QStringLiteral("Contact Name"), 140},
    });
    SupplierGrid->setRowColour([](const QVariantMap&) -> std::optional<QColor> { return kMoneyGreen; });
    SupplierGrid->setTitleClicked([this](int column) { SupplierGridTitleClick(column); });
    SupplierGrid->setRowChanged([this](int) {
        if (bTablesOpen)
            SelectSupplier();
    });
    SupplierGrid->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    middle->addWidget(SupplierGrid, 1);

    // Within each group the labels run refunds, notes, payments, invoices, balance. The captions
    // below and the arguments in showTotals follow the same order, so a change to one has to be
    // made in all three.
    CurrRefundsLbl = figureLabel();
    CurrNotesLbl = figureLabel();
    CurrPaymentsLbl = figureLabel();
    CurrInvoicesLbl = figureLabel();
    CurrToPayLbl = figureLabel(true);
    PrevRefundsLbl = figureLabel();
    PrevNotesLbl = figureLabel();
    PrevPaymentsLbl = figureLabel();
    PrevInvoicesLbl = figureLabel();
    PrevUnpaidLbl = figureLabel(true);
    auto* summaries = new QVBoxLayout;
    summaries->addWidget(summaryGroup(QStringLiteral("  Current year(s) summary  "),
                                      {QStringLiteral("Refunds :"), QStringLiteral("Credits/Debits"),
                                       QStringLiteral("Cheques/Payments"), QStringLiteral("Invoices :"),
                                       QStringLiteral("Total to pay  :")},
                                      QStringLiteral("==========="),
                                      {CurrRefundsLbl, CurrNotesLbl, CurrPaymentsLbl, CurrInvoicesLbl, CurrToPayLbl}));
    summaries->addWidget(summaryGroup(QStringLiteral("  Previous year(s) summary  "),
                                      {QStringLiteral("Refunds  :"), QStringLiteral("Credits/debits  :"),
                                       QStringLiteral("Payments  :"), QStringLiteral("Total invoiced  :"),
                                       QStringLiteral("Total unpaid  :")},
                                      QStringLiteral("=============="),
                                      {PrevRefundsLbl, PrevNotesLbl, PrevPaymentsLbl, PrevInvoicesLbl, PrevUnpaidLbl}));
    middle->addLayout(summaries);
    right->addLayout(middle, 3);

    // The selected supplier's invoices and payments.
    auto* panes = new QHBoxLayout;
    auto* invoiceBox = new QGroupBox(QStringLiteral("Invoices (double click to view or maintain)"));
    InvoiceGrid = new ui::DataGrid;
    InvoiceGrid->setColumns({
        {QStringLiteral("INVOICENO"), QStringLiteral("Invoice No."), 80},
        {QStringLiteral("DESC"), QStringLiteral("Description"), 200, 80},
        {QStringLiteral("DUEDATE"), QStringLiteral("Due Date"), 100},
        ui::GridColumn::money(QStringLiteral("AMOUNT"), QStringLiteral("Amount"), 70),
        ui::GridColumn::money(QStringLiteral("AMTPAID"), QStringLiteral("Paid"), 70),
        ui::GridColumn::money(QStringLiteral("TOTCREDIT"), QStringLiteral("Credit Amount"), 80),
        ui::GridColumn::money(QStringLiteral("TOTDEBIT"), QStringLiteral("Debit Amount"), 80),
    });
    connect(InvoiceGrid, &QAbstractItemView::doubleClicked, this, [this] { InvoiceGridDblClick(); });
    (new QVBoxLayout(invoiceBox))->addWidget(InvoiceGrid);
    panes->addWidget(invoiceBox, 3);
    auto* paymentBox = new QGroupBox(QStringLiteral("Cheques/Payments (double click to view or maintain)"));
    PaymentGrid = new ui::DataGrid;
    PaymentGrid->setColumns({
        {QStringLiteral("TRANNUM"), QStringLiteral("Cheque/Payment No."), 111},
        {QStringLiteral("BANKACCOUNT"), QStringLiteral("Bank Account"), 135},
        {QStringLiteral("CHQDATE"), QStringLiteral("Date"), 75},
        ui::GridColumn::money(QStringLiteral("AMOUNT"), QStringLiteral("Amount"), 75),
    });
    connect(PaymentGrid, &QAbstractItemView::doubleClicked, this, [this] { PaymentGridDblClick(); });
    (new QVBoxLayout(paymentBox))->addWidget(PaymentGrid);
    panes->addWidget(paymentBox, 2);
    right->addLayout(panes, 2);

    // Each call places its second widget right after its first, so the chain is built from front
    // to back. SelectedEdit is left out as it takes no focus.
    setTabOrder(CodeSearchEdit, NameSearchEdit);
    setTabOrder(NameSearchEdit, BegDatePicker);
    setTabOrder(BegDatePicker, EndDatePicker);
    setTabOrder(EndDatePicker, SupplierGrid);
    setTabOrder(SupplierGrid, InvoiceGrid);
    setTabOrder(InvoiceGrid, PaymentGrid);
    resize(1010, 720);
}

void TCBSupplierForm::FormShow()
{
    const QDate today = sys::today();
    // The blockers last to the end of the method. Without them the first setDate could run
    // BegDatePickerChange and compare the new start with the old end date.
    const QSignalBlocker blockBeg(BegDatePicker);
    const QSignalBlocker blockEnd(EndDatePicker);
    BegDatePicker->setDate(readBeginDate(today.addDays(-kDefaultRangeDays)));
    EndDatePicker->setDate(today);
}

// Loads the data once per opening: coming back to the window finds bTablesOpen set and leaves the
// list and selection alone. If the business name cannot be read, the flag stays false, so the next
// activation tries again.
void TCBSupplierForm::FormActivate()
{
    if (bTablesOpen)
        return;
    setBackgroundColour(ui::ThistleColour);
    sSortOrder = QStringLiteral("DESC");
    try {
        sBusName = customers::businessName(connection(), iCoyCode);
    } catch (const db::Error& error) {
        ui::showError(error.message());
        return;
    }
    setWindowTitle(QStringLiteral("Supplier control center for :  ") + sBusName);
    {
        const QSignalBlocker block(EndDatePicker);
        EndDatePicker->setDate(sys::today());
    }
    // Must come before listSuppliers, which returns at once while the flag is false.
    bTablesOpen = true;
    listSuppliers(int(SupplierSearch::All), {}, QStringLiteral("BUSNAME"));
}

// Closing is not held up here; the check for an open supplier report is made in ExitBtnClick
// before it calls close.
bool TCBSupplierForm::FormCloseQuery()
{
    return true;
}

void TCBSupplierForm::FormClose()
{
    sBegDate = sys::shortDateText(BegDatePicker->date());
    ini::IniFile file(sys::cashIniPath());
    file.writeString(Section, QStringLiteral("BegDate"), sBegDate);
    file.save();
    // The grids were given plain pointers to the queries, so each is detached before its query is
    // destroyed, and the connection is closed after the queries that use it. Clearing the flag
    // lets a later FormActivate load afresh.
    SupplierGrid->clearSource();
    InvoiceGrid->clearSource();
    PaymentGrid->clearSource();
    suppliers_.reset();
    invoices_.reset();
    payments_.reset();
    bTablesOpen = false;
    closeConnection();
}

// Searches, title clicks and reloads after maintenance all come through here, with sSortOrder
// giving the direction. The old query is detached from the grid before it is destroyed. If opening
// the new one fails, the error is shown and the rest of the screen is still brought into line.
void TCBSupplierForm::listSuppliers(int search, const QString& text, const QString& orderField)
{
    if (!bTablesOpen)
        return;
    SupplierGrid->clearSource();
    suppliers_.reset();
    try {
        suppliers_ = openSupplierList(connection(), iCoyCode, SupplierSearch(search), text, orderField, sSortOrder);
        SupplierGrid->setSource(suppliers_.get());
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
    if (!SupplierGrid->isEmpty())
        SupplierGrid->selectFirst();
    // Called outright and not left to the row change, so the selected name, the key and the totals
    // are also reset when the list has no row.
    SelectSupplier();
}

QString TCBSupplierForm::selectedCode() const
{
    return SupplierGrid->currentValue(QStringLiteral("SUPPCODE")).toString().trimmed();
}

QString TCBSupplierForm::selectedName() const
{
    return SupplierGrid->currentValue(QStringLiteral("BUSNAME")).toString().trimmed();
}

void TCBSupplierForm::SelectSupplier()
{
    const bool any = SupplierGrid->currentRow() >= 0;
    SelectedEdit->setText(any ? selectedName() : QString());
    // Set before the two calls below, as both read it. With no row it is empty, which
    // ComputeTotals takes as no supplier and CrDrBtnClick as a reason to refuse.
    sSuppCoy = any ? SupplierGrid->currentValue(QStringLiteral("SUPPCOY")).toString().trimmed() : QString();
    openDetails();
    ComputeTotals();
}

// The lists go by SUPPCOY alone; the date range affects only the totals, so older invoices and
// payments stay in view. Both queries share one try, so if the invoices fail the payments are not
// read either.
void TCBSupplierForm::openDetails()
{
    InvoiceGrid->clearSource();
    PaymentGrid->clearSource();
    invoices_.reset();
    payments_.reset();
    if (!bTablesOpen)
        return;
    try {
        invoices_ = std::make_unique<db::Query>(connection());
        invoices_->add(QStringLiteral("SELECT * FROM CREDITORS WHERE SUPPCOY =:sSuppCoy ORDER BY DUEDATE, INVOICENO"));
        invoices_->bind(QStringLiteral("sSuppCoy"), sSuppCoy);
        invoices_->open();
        InvoiceGrid->setSource(invoices_.get());
        payments_ = std::make_unique<db::Query>(connection());
        // The two codes are joined for display: bank 12 and account 345 show as 12-345. In
        // standard SQL a null part makes the whole text null.
        payments_->add(QStringLiteral("SELECT X.*, X.BANKCODE || '-' || X.ACCTCODE AS BANKACCOUNT FROM CBCHHDR X"));
        payments_->add(QStringLiteral("WHERE X.SUPPCOY =:sSuppCoy ORDER BY X.CHQDATE, X.TRANNUM"));
        payments_->bind(QStringLiteral("sSuppCoy"), sSuppCoy);
        payments_->open();
        PaymentGrid->setSource(payments_.get());
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TCBSupplierForm::ComputeTotals()
{
    // Reset first, so that with no supplier or after a database error the labels do not go on
    // showing the figures of the supplier selected before.
    totals = {};
    if (bTablesOpen && !sSuppCoy.isEmpty()) {
        try {
            totals = supplierTotals(connection(), sSuppCoy, BegDatePicker->date(), EndDatePicker->date());
        } catch (const db::Error& error) {
            ui::showError(error.message());
        }
    }
    showTotals();
}

void TCBSupplierForm::showTotals()
{
    // One routine fills both groups, so they cannot differ in format. The last line comes from
    // balance(); this screen does no arithmetic of its own on the figures.
    const auto show = [](const SupplierFigures& f, QLabel* refunds, QLabel* notes, QLabel* payments,
                         QLabel* invoices, QLabel* balance) {
        refunds->setText(totalText(f.refunds));
        notes->setText(totalText(f.notes));
        payments->setText(totalText(f.payments));
        invoices->setText(totalText(f.invoices));
        balance->setText(totalText(f.balance()));
    };
    show(totals.current, CurrRefundsLbl, CurrNotesLbl, CurrPaymentsLbl, CurrInvoicesLbl, CurrToPayLbl);
    show(totals.previous, PrevRefundsLbl, PrevNotesLbl, PrevPaymentsLbl, PrevInvoicesLbl, PrevUnpaidLbl);
}

// Runs a fresh query for each edit and sorts by the field searched. The two boxes are not
// combined: the one edited last decides the list.
void TCBSupplierForm::CodeSearchEditChange()
{
    listSuppliers(int(SupplierSearch::Code), CodeSearchEdit->text(), QStringLiteral("SUPPCODE"));
}

void TCBSupplierForm::NameSearchEditChange()
{
    listSuppliers(int(SupplierSearch::Name), NameSearchEdit->text(), QStringLiteral("BUSNAME"));
}

// Each click flips the direction: starting from the DESC set in FormActivate, a first click on
// Name asks for ASC and a second for DESC. The reload asks for all suppliers, so a search in force
// no longer narrows the list.
void TCBSupplierForm::SupplierGridTitleClick(int column)
{
    SupplierTitles->setBoldSection(column == 0 || column == 1 ? column : -1);
    sSortOrder = sSortOrder == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    if (column == 0)
        listSuppliers(int(SupplierSearch::All), {}, QStringLiteral("SUPPCODE"));
    else if (column == 1)
        listSuppliers(int(SupplierSearch::All), {}, QStringLiteral("BUSNAME"));
}

// A range that runs backwards is not computed: with a start of 10 June and an end of 1 June the
// old totals stay on show until a change to either picker puts the order right. Equal dates are
// let through.
void TCBSupplierForm::BegDatePickerChange()
{
    if (BegDatePicker->date() <= EndDatePicker->date())
        ComputeTotals();
}

void TCBSupplierForm::EndDatePickerChange()
{
    if (EndDatePicker->date() >= BegDatePicker->date())
        ComputeTotals();
}

void TCBSupplierForm::InvoiceGridDblClick()
{
    if (InvoiceGrid->isEmpty() || InvoiceGrid->currentRow() < 0)
        return;
    TSuppChargesForm charges(this);
    charges.iCoyCode = iCoyCode;
    charges.sSuppCode = selectedCode();
    charges.sInvoiceNo = InvoiceGrid->currentValue(QStringLiteral("INVOICENO")).toString().trimmed();
    ui::showModal(charges);
    // The invoice can be maintained in the dialog, so the lists and totals are read again.
    SelectSupplier();
}

void TCBSupplierForm::PaymentGridDblClick()
{
    if (PaymentGrid->isEmpty() || PaymentGrid->currentRow() < 0)
        return;
    // The screen finds the payment by its number and fills its bank and account boxes from it.
    ui::ScreenContext payment(this, iCoyCode);
    // Going through a whole number passes plain digits, so payment 1045 is handed over as 1045
    // without padding.
    payment.code = QString::number(PaymentGrid->currentValue(QStringLiteral("TRANNUM")).toLongLong());
    ui::openScreen(QStringLiteral("Pay suppliers"), payment);
}

void TCBSupplierForm::ExitBtnClick()
{
    // The preview is looked up by its caption, so this has to be the one ReportBtnClick opens it
    // under.
    if (report::Preview::refuseIfOpen(SupplierReportCaption, SupplierReportStillRunningText))
        return;
    close();
}

void TCBSupplierForm::MaintainBtnClick()
{
    TAddEditSuppForm maintenance(this);
    maintenance.iCoyCode = iCoyCode;
    maintenance.sSuppCoy = sSuppCoy;
    ui::showModal(maintenance);
    // The list is read again only when the dialog reports a change; the reload shows all suppliers
    // and moves the selection to the first row.
    if (maintenance.bUpDated)
        listSuppliers(int(SupplierSearch::All), {}, QStringLiteral("BUSNAME"));
}

void TCBSupplierForm::PayBtnClick()
{
    ui::openScreen(QStringLiteral("Pay suppliers"), this, iCoyCode);
    // The screen forgets a saved header each time it comes back from its line dialog, so the
    // payments and totals are read again after every visit, not only when it still says so.
    SelectSupplier();
}

void TCBSupplierForm::InvoicesBtnClick()
{
    TSuppChargesForm charges(this);
    charges.iCoyCode = iCoyCode;
    charges.sSuppCode = selectedCode();
    ui::showModal(charges);
    SelectSupplier();
}

void TCBSupplierForm::OrdersBtnClick()
{
    TStockOrderForm orders(this);
    orders.iCoyCode = iCoyCode;
    ui::showModal(orders);
}

void TCBSupplierForm::RefundsBtnClick()
{
    TSuppRefundForm refunds(this);
    refunds.iCoyCode = iCoyCode;
    ui::showModal(refunds);
    ComputeTotals();
}

void TCBSupplierForm::CrDrBtnClick()
{
    // A note is entered against a supplier's invoices, so it takes both a selected supplier and at
    // least one invoice in the list.
    if (sSuppCoy.isEmpty() || InvoiceGrid->isEmpty()) {
        ui::refuse(NoInvoicesForNoteText);
        return;
    }
    bool registered = false;
    // A supplier that is not found by its key is treated as not registered.
    if (const auto supplier = supplierByKey(connection(), sSuppCoy))
        registered = supplier->gstRegistered;
    TSuppChargeCrDrForm notes(this);
    notes.iCoyCode = iCoyCode;
    notes.sSuppCoy = sSuppCoy;
    notes.bSuppReg = registered;
    notes.setWindowTitle(QStringLiteral("Maintain credits and debits from : ") + selectedName());
    ui::showModal(notes);
    ComputeTotals();
}

void TCBSupplierForm::ListInvoicesBtnClick()
{
    TSupplierChargesForm charges(this);
    charges.iCoyCode = iCoyCode;
    charges.sSuppCoy = sSuppCoy;
    // The button is reached straight after construction, so the dialog has to create it in its
    // constructor.
    charges.BitBtn1->setVisible(false);
    ui::showModal(charges);
}

void TCBSupplierForm::ListSuppliersBtnClick()
{
    TSupplierViewForm suppliers(this);
    // This dialog takes the company code in iCoyNo, where the other dialogs opened here use
    // iCoyCode.
    suppliers.iCoyNo = iCoyCode;
    suppliers.BitBtn3->setVisible(false);
    suppliers.setWindowTitle(QStringLiteral("View Suppliers for : ") + sBusName);
    ui::showModal(suppliers);
}

// Only the company is handed over, so the selected supplier does not carry into the reports.
void TCBSupplierForm::InvReportsBtnClick()
{
    openPayablesReports(iCoyCode, this);
}

void TCBSupplierForm::CourierBtnClick()
{
    labels::openCourierLabels(this, iCoyCode, selectedCode(), selectedName());
}

void TCBSupplierForm::ReportBtnClick()
{
    // One preview under this caption at a time: a second request is refused while the first is
    // open.
    if (report::Preview::refuseIfOpen(SupplierReportCaption, SupplierReportRunningText))
        return;
    try {
        // This object is gone when the try block ends, so a preview that stays open has only the
        // built document to work from, and that must not refer back to it.
        TSupplierReportForm list;
        list.iCoyCode = iCoyCode;
        report::Preview::show(list.build(connection()), SupplierReportCaption, {}, this);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

} // namespace purchasing
