// The invoice form.
#include "invoicing/BillingForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "customers/ContactListForm.h"
#include "customers/CustomerForm.h"
#include "invoicing/BillClientForm.h"
#include "invoicing/ForeignCurrenyForm.h"
#include "invoicing/InvoiceClone.h"
#include "invoicing/InvoiceSrchForm.h"
#include "invoicing/RecInvoiceForm.h"
#include "invoicing/ScreenDetails.h"
#include "customers/InvoiceChangeClientForm.h"
#include "invoicing/CBInvoiceDetailsForm.h"
#include "invoicing/CBJCInvoiceDetailsForm.h"
#include "invoicing/InvTextForm.h"
#include "invoicing/InvoiceNotesForm.h"
#include "invoicing/InvoicePrinting.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/ItemsPromptForm.h"
#include "invoicing/Receivables.h"
#include "jobs/ListJobsForm.h"
#include "labels/MailChangePrinterForm.h"
#include "layouts/InvoiceLineText.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/GstLock.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/Output.h"
#include "platform/system/Clock.h"
#include "invoicing/LinePricing.h"
#include "platform/system/Money.h"
#include "platform/ui/Application.h"
#include "platform/system/NamesAndAddresses.h"
#include "platform/ui/ControlState.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/WriteFailure.h"
#include "stock/StockItems.h"

namespace invoicing {


namespace {

// The order box's label has three captions: this one for an invoice being viewed, the job card one
// once bIsJob is set, and the shorter one after lookUpJob() finds no job. A change of wording has
// to be made in the place that sets that state, as showInvoice(), controlStates() and lookUpJob()
// each write the label.
const QString kOrderNumberCaption = QStringLiteral("Order Number :");
const QString kJobCardCaption = QStringLiteral("Job card :");
const QString kOrderNoCaption = QStringLiteral("Order No. :");
// previewOpen() recognises an open preview by this window title, so the text has to stay equal to
// the title that preview window carries; otherwise the form could be left while the preview is
// still up.
const QString kPreviewCaption = QStringLiteral("Invoice");
const QString kContactNotSaved = QStringLiteral("The invoice's contact was not saved.  Please try again.");

QDate today()
{
    return sys::today();
}

QLineEdit* totalBox(QWidget* parent)
{
    QLineEdit* box = readOnlyAmountBox(parent);
    // Room for the largest total a workshop bills, so the figure is never cut at a small screen.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("-9,999,999.99")) + 12);
    return box;
}

// Whether `memo` is empty as a fresh setting leaves it, with nothing typed in it to undo: clearing
// it again would only rebuild its document and lay it out anew.
bool memoAsCleared(const QPlainTextEdit* memo)
{
    const QTextDocument* text = memo->document();
    // Empty text alone is not enough: a memo typed in and then emptied by hand is blank but still
    // has undo steps and a modified mark. It fails this test, so the caller clears it and the next
    // invoice does not inherit the undo history.
    return text->isEmpty() && !text->isUndoAvailable() && !text->isRedoAvailable() && !text->isModified();
}

// Shows `day` in `picker`. One that holds that day already shows it unless it is being typed in
// (it puts its text right when it loses the keyboard); one with the keyboard whose text is still
// that day's as the picker writes it shows it too: setting it again formats the date for nothing.
void showDate(QDateEdit* picker, const QDate& day)
{
    if (picker->date() == day &&
        (!picker->hasFocus() || picker->text() == picker->locale().toString(day, picker->displayFormat())))
        return;
    picker->setDate(day);
}

} // namespace

// Builds the widgets, connects them, fills the layouts and ends with the tab order and the first
// control states. The lines grid, the customer group with its buttons and the address memo are
// used here without being created, so they exist before this body runs. No customer or invoice is
// loaded here: that waits for the first activation, when the opener has set its fields.
TBillingForm::TBillingForm(QWidget* parent)
    : CustomerDocumentForm(parent, {.section = QStringLiteral("BillingForm"),
                                    .documents = QStringLiteral("CBINVOICE"),
                                    .lines = QStringLiteral("INVDETAIL"),
                                    .lineKey = QStringLiteral("INVCLICOY"),
                                    .lineNo = QStringLiteral("INVLINENUM"),
                                    .newClientText = QStringLiteral("New"),
                                    .closedText = QStringLiteral(" and is closed."),
                                    .closedUnlessOne = false})
{
    setWindowTitle(QStringLiteral("Invoicing for: "));
    setBackgroundColour(ui::SeaGreenColour);
    setHelpContext(610);

    // Buttons are created on the form and move into a group box when they are added to that
    // group's layout. Their place in the layout therefore matters: disabling the group in
    // controlStates() disables them too.
    const auto button = [this](const QString& caption, auto click, const QString& hint = {}) {
        return makeButton(caption, this, click, hint);
    };
    // `move` is a pointer to a member function taking a step, so one helper builds both the
    // invoice and the customer navigator and passes the pressed button's step on to moveInvoice()
    // or moveCustomer().
    const auto navigator = [this](QList<QToolButton*>& buttons, auto move) {
        return navigatorRow(this, buttons, [this, move](int step) { (this->*move)(step); });
    };

    // Invoice group.
    InvoiceGroup = new QGroupBox(QStringLiteral(" Invoice  "), this);
    InvNoLabel = new QLabel(QStringLiteral("Number : "), InvoiceGroup);
    InvNoEdit = new QLineEdit(InvoiceGroup);
    InvNoEdit->setReadOnly(true);
    InvNoEdit->setToolTip(QStringLiteral("Invoice number is generated automatically"));
    // The number is never typed: Tab passes it by.
    InvNoEdit->setFocusPolicy(Qt::ClickFocus);
    InvNoEdit->setMaximumWidth(110);
    BillDateLabel = new QLabel(QStringLiteral("Billing Date :"), InvoiceGroup);
    BillDatePicker = new QDateEdit(InvoiceGroup);
    BillDatePicker->setCalendarPopup(true);
    DueDateLabel = new QLabel(QStringLiteral("Payment Due By: "), InvoiceGroup);
    DueDatePicker = new QDateEdit(InvoiceGroup);
    DueDatePicker->setCalendarPopup(true);
    ChargesDescrEdit = new QLineEdit(InvoiceGroup);
    ChargesDescrEdit->setMaxLength(200);
    OrderLabel = new QLabel(kOrderNumberCaption, InvoiceGroup);
    Edit2 = new QLineEdit(InvoiceGroup);
    // Long enough for a job number or a job's bar code; the header keeps ten characters.
    ui::fitToColumn(Edit2, QStringLiteral("CBINVOICE"), QStringLiteral("CLIJOBNO"));
    Edit2->setMinimumWidth(Edit2->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
    JobPickBtn = button(QStringLiteral("..."), [this] { JobPickBtnClick(); }, QStringLiteral("Select a job card"));
    JobPickBtn->setMaximumWidth(30);
    ContactEdit = new QLineEdit(InvoiceGroup);
    ContactPickBtn = button(QStringLiteral("..."), [this] { ContactPickBtnClick(); }, QStringLiteral("Select a contact"));
    ContactPickBtn->setMaximumWidth(30);
    CheckBox1 = new QCheckBox(QStringLiteral("Zero rated supplies"), InvoiceGroup);
    ForCurrCheck = new QCheckBox(QStringLiteral("Foreign currency set"), InvoiceGroup);
    // An indicator, never clicked: showInvoice() ticks and shows it when the invoice's FORCURR is
    // filled, and the currency itself is changed through the "Foreign currency" button.
    // printRequest() reads both its visibility and its tick.
    ForCurrCheck->setEnabled(false);
    ForCurrCheck->hide();
    AddressMemo->setMaximumHeight(70);
    InvSearchBtn = button(QStringLiteral("Search"), [this] { InvSearchBtnClick(); },
                          QStringLiteral("View/Search/select all invoices"));
    AddBtn = button(QStringLiteral("Add F2"), [this] { AddBtnClick(); });
    EditBtn = button(QStringLiteral("Edit F3"), [this] { EditBtnClick(); });
    SaveBtn = button(QStringLiteral("Save F4"), [this] { SaveBtnClick(); });
    CancelBtn = button(QStringLiteral("Cancel F5"), [this] { CancelBtnClick(); });
    DeleteBtn = button(QStringLiteral("Delete"), [this] { DeleteBtnClick(); });
    LabourBtn = button(QStringLiteral("Update labour"), [this] { LabourBtnClick(); },
                       QStringLiteral("Get labour entries from time clock for this job"));
    // Hidden until lookUpJob() finds unbilled labour on the job of a new invoice; readSettings()
    // hides it again on an activation outside adding.
    LabourBtn->hide();
    MailLabelBtn = button(QStringLiteral("Mail label"), [this] { MailLabelBtnClick(); });

    auto* invoiceGrid = new QGridLayout(InvoiceGroup);
    invoiceGrid->addWidget(InvNoLabel, 0, 0);
    invoiceGrid->addWidget(InvNoEdit, 0, 1);
    invoiceGrid->addWidget(BillDateLabel, 0, 2);
    invoiceGrid->addWidget(BillDatePicker, 0, 3);
    invoiceGrid->addWidget(DueDateLabel, 0, 4);
    invoiceGrid->addWidget(DueDatePicker, 0, 5);
    invoiceGrid->addWidget(new QLabel(QStringLiteral("Description :"), InvoiceGroup), 1, 0);
    invoiceGrid->addWidget(ChargesDescrEdit, 1, 1, 1, 5);
    invoiceGrid->addWidget(OrderLabel, 2, 0);
    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(Edit2);
    orderRow->addWidget(JobPickBtn);
    invoiceGrid->addLayout(orderRow, 2, 1);
    invoiceGrid->addWidget(new QLabel(QStringLiteral("Who for :"), InvoiceGroup), 2, 2);
    auto* contactRow = new QHBoxLayout;
    contactRow->addWidget(ContactEdit);
    contactRow->addWidget(ContactPickBtn);
    invoiceGrid->addLayout(contactRow, 2, 3, 1, 3);
    invoiceGrid->addWidget(CheckBox1, 3, 0, 1, 2);
    invoiceGrid->addWidget(ForCurrCheck, 3, 2, 1, 2);
    invoiceGrid->addWidget(new QLabel(QStringLiteral("F1 - Help"), InvoiceGroup), 3, 5);
    invoiceGrid->addWidget(AddressMemo, 4, 0, 1, 3);
    auto* invNav = navigator(InvoiceNavigator, &TBillingForm::moveInvoice);
    invNav->addWidget(InvSearchBtn);
    invNav->addStretch();
    invoiceGrid->addLayout(invNav, 4, 3, 1, 3, Qt::AlignTop);
    auto* headerButtons = new QHBoxLayout;
    for (QPushButton* b : {AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn, LabourBtn, MailLabelBtn})
        headerButtons->addWidget(b);
    headerButtons->addStretch();
    invoiceGrid->addLayout(headerButtons, 5, 0, 1, 6);

    // Customer group and search.
    CustomerLabel->setWordWrap(true);
    // Copied from the customer label so that the payment state below is shown in the same font.
    const QFont bold = CustomerLabel->font();
    ChangeClientBtn = button(QStringLiteral("Change"), [this] { ChangeClientBtnClick(); });
    auto* customerBox = new QVBoxLayout(CustomerGroup);
    customerBox->addWidget(CustomerLabel);
    auto* customerButtons = new QHBoxLayout;
    customerButtons->addWidget(SelectClientBtn);
    customerButtons->addWidget(NewClientBtn);
    customerBox->addLayout(customerButtons);
    // "Change" beside the navigator: three buttons across made the form wider than a 1024 x 768
    // screen.
    auto* custNav = navigator(CustomerNavigator, &TBillingForm::moveCustomer);
    custNav->addStretch();
    custNav->addWidget(ChangeClientBtn);
    customerBox->addLayout(custNav);

    FindGroup = new QGroupBox(QStringLiteral("  Find customer   "), this);
    // What a failed action names: the invoice, or the customer in the customer's groups.
    ui::setRecordName(this, QStringLiteral("invoice"));
    ui::setRecordName(CustomerGroup, QStringLiteral("customer"));
    ui::setRecordName(FindGroup, QStringLiteral("customer"));
    CodeSearchEdit = new QLineEdit(FindGroup);
    CodeSearchEdit->setToolTip(QStringLiteral("Enter client code and click the Search button"));
    LNameSearchEdit = new QLineEdit(FindGroup);
    // textEdited is sent for the user's typing and not for text set by code, so filling these
    // boxes from the program would not start a search.
    connect(CodeSearchEdit, &QLineEdit::textEdited, this, [this] { CodeSearchEditChange(); });
    connect(LNameSearchEdit, &QLineEdit::textEdited, this, [this] { LNameSearchEditChange(); });
    auto* findGrid = new QGridLayout(FindGroup);
    findGrid->addWidget(new QLabel(QStringLiteral("Code :"), FindGroup), 0, 0);
    findGrid->addWidget(CodeSearchEdit, 0, 1);
    findGrid->addWidget(new QLabel(QStringLiteral("Last name :"), FindGroup), 1, 0);
    findGrid->addWidget(LNameSearchEdit, 1, 1);

    auto* commentGroup = new QGroupBox(QStringLiteral("  Comment  "), this);
    CommentMemo = new QPlainTextEdit(commentGroup);
    CommentMemo->setMaximumHeight(60);
    RetainCheck = new QCheckBox(QStringLiteral("Retain"), commentGroup);
    // clicked, unlike toggled, is not sent by setChecked(), so showInvoice() can tick the box for
    // a retained comment without the comment being written again.
    connect(RetainCheck, &QCheckBox::clicked, this, [this] { RetainCheckClick(); });
    auto* commentBox = new QHBoxLayout(commentGroup);
    commentBox->addWidget(CommentMemo, 1);
    commentBox->addWidget(RetainCheck);

    // Lines.
    DBGrid1->setColumns({
        {.field = QStringLiteral("LINEDESC"), .title = QStringLiteral("Description"), .width = 300, .minWidth = 80},
        {.field = QStringLiteral("LINEITEM"), .title = QStringLiteral("Unit of Measure"), .width = 110},
        {.field = QStringLiteral("LINEDISC"), .title = QStringLiteral("Discount"), .width = 70,
         .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2},
        {.field = QStringLiteral("LINEUNITS"), .title = QStringLiteral("Units"), .width = 70,
         .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2},
        {.field = QStringLiteral("LINEAMT"), .title = QStringLiteral("Amount"), .width = 90,
         .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2},
    });
    // isEnabled() is also false while a parent is disabled. The double click therefore follows the
    // rules controlStates() puts on the details group: no line is opened while a header is being
    // entered, on a credit coupon, or with no invoice shown.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (EditLineBtn->isEnabled())
            EditLineBtnClick();
    });
    DetailsGroup = new QGroupBox(QStringLiteral("  Maintain Details  "), this);
    AddLineBtn = button(QStringLiteral("Add F10"), [this] { AddLineBtnClick(); });
    EditLineBtn = button(QStringLiteral("Edit F11"), [this] { EditLineBtnClick(); });
    DeleteLineBtn = button(QStringLiteral("Delete"), [this] { DeleteLineBtnClick(); });
    TextBtn = button(QStringLiteral("Text"), [this] { TextBtnClick(); });
    // Two by two, so the lines grid and the print controls below both fit a 1024 x 768 screen.
    auto* detailsBox = new QGridLayout(DetailsGroup);
    detailsBox->addWidget(AddLineBtn, 0, 0);
    detailsBox->addWidget(EditLineBtn, 0, 1);
    detailsBox->addWidget(DeleteLineBtn, 1, 0);
    detailsBox->addWidget(TextBtn, 1, 1);
    detailsBox->setRowStretch(2, 1);

    // Print controls.
    PrintGroup = new QGroupBox(QStringLiteral("  Print controls  "), this);
    IncContactNoCheck = new QCheckBox(QStringLiteral("Include contact number  "), PrintGroup);
    IncNotesCheck = new QCheckBox(QStringLiteral("Include notes "), PrintGroup);
    LetterheadCheck = new QCheckBox(QStringLiteral("Use preprinted  letterhead"), PrintGroup);
    IncTextCheck = new QCheckBox(QStringLiteral("Include text"), PrintGroup);
    DeliveryAddrCheck = new QCheckBox(QStringLiteral("Insert manual delivery address"), PrintGroup);
    ContactAddresseeCheck = new QCheckBox(QStringLiteral("Contact as primary addressee"), PrintGroup);
    NoDiscountCheck = new QCheckBox(QStringLiteral("Exclude discount column"), PrintGroup);
    ExclTaxTotalCheck = new QCheckBox(QStringLiteral("Show total excluding tax"), PrintGroup);
    NoCodesCheck = new QCheckBox(QStringLiteral("Exclude stock codes"), PrintGroup);
    PrintBtn = button(QStringLiteral("Invoice"), [this] { printClick(PrintButton::Invoice); });
    ServiceBtn = button(QStringLiteral("Service"), [this] { printClick(PrintButton::Service); });
    JobInvoiceBtn = button(QStringLiteral("Job invoice"), [this] { printClick(PrintButton::JobInvoice); });
    ForeignInvoiceBtn = button(QStringLiteral("Foreign invoice"), [this] { printClick(PrintButton::ForeignInvoice); });
    ForeignInvoiceBtn->hide();
    DeliveryBtn = button(QStringLiteral("Delivery docket"), [this] { printClick(PrintButton::DeliveryDocket); });
    auto* printGrid = new QGridLayout(PrintGroup);
    const QList<QCheckBox*> ticks = {IncContactNoCheck, IncNotesCheck, LetterheadCheck, IncTextCheck, DeliveryAddrCheck,
                                     ContactAddresseeCheck, NoDiscountCheck, ExclTaxTotalCheck, NoCodesCheck};
    // The ticks fill the grid column by column, five rows high: index 4 is row 4 of column 0, and
    // index 7, "Show total excluding tax", is row 2 of column 1. The print buttons stand in column
    // 2 across the same five rows, so an eleventh tick would run into them.
    for (int i = 0; i < ticks.size(); ++i)
        printGrid->addWidget(ticks[i], i % 5, i / 5);
    auto* printButtons = new QVBoxLayout;
    for (QPushButton* b : {PrintBtn, ServiceBtn, JobInvoiceBtn, ForeignInvoiceBtn, DeliveryBtn})
        printButtons->addWidget(b);
    printButtons->addStretch();
    printGrid->addLayout(printButtons, 0, 2, 5, 1);

    // Totals.
    TotalEdit = totalBox(this);
    GSTEdit = totalBox(this);
    ExclEdit = totalBox(this);
    TotalLabel = new QLabel(QStringLiteral("Total due : "), this);
    PaymentLabel = new QLabel(this);
    PaymentLabel->setFont(bold);
    CouponLabel = new QLabel(this);
    CouponTitle = new QLabel(this);
    auto* totals = new QGridLayout;
    totals->addWidget(TotalLabel, 0, 0);
    totals->addWidget(TotalEdit, 0, 1);
    totals->addWidget(new QLabel(QStringLiteral("Total tax :"), this), 1, 0);
    totals->addWidget(GSTEdit, 1, 1);
    totals->addWidget(new QLabel(QStringLiteral("Total excl. tax. :"), this), 2, 0);
    totals->addWidget(ExclEdit, 2, 1);
    totals->addWidget(PaymentLabel, 3, 0, 1, 2);
    totals->addWidget(CouponTitle, 4, 0);
    totals->addWidget(CouponLabel, 4, 1);

    // Other areas and the form's own buttons.
    NotesBtn = button(QStringLiteral("Invoice notes"), [this] { NotesBtnClick(); });
    AnalysisBtn = button(QStringLiteral("Debtors analysis"), [this] { ui::openScreen(QStringLiteral("Debtors analysis"), this, iCoyCode); });
    RecurringBtn = button(QStringLiteral("Recurring invoices"), [this] { RecurringBtnClick(); });
    StatementsBtn = button(QStringLiteral("Statements"), [this] { ui::openScreen(QStringLiteral("Statements"), this, iCoyCode); });
    UnpaidBtn = button(QStringLiteral("Review unpaid invoices"), [this] { ui::openScreen(QStringLiteral("Unpaid invoices"), this, iCoyCode); });
    InvoiceOpsBtn = button(QStringLiteral("Invoice operations"), [this] { ui::openScreen(QStringLiteral("Invoice operations"), this, iCoyCode); });
    CustomerOpsBtn = button(QStringLiteral("Customer operations"), [this] { CustomerOpsBtnClick(); });
    MaintainCustBtn = button(QStringLiteral("Maintain customers"), [this] { MaintainCustBtnClick(); });
    ExitBtn = button(QStringLiteral("Exit"), [this] { ExitBtnClick(); });
    ForeignCurrBtn = button(QStringLiteral("Foreign currency"), [this] { ForeignCurrBtnClick(); });
    PayBtn = button(QStringLiteral("Pay"), [this] { PayBtnClick(); });
    CloneBtn = button(QStringLiteral("Clone"), [this] { CloneBtnClick(); });
    EmailBtn = button(QStringLiteral("Email"), [this] { EmailBtnClick(); });
    auto* areaGrid = new QGridLayout;
    const QList<QPushButton*> areas = {NotesBtn, AnalysisBtn, RecurringBtn, StatementsBtn, UnpaidBtn, InvoiceOpsBtn,
                                       CustomerOpsBtn, MaintainCustBtn, ForeignCurrBtn, PayBtn, CloneBtn, EmailBtn};
    // Five to a row below the print controls: four across beside them made the form wider than a
    // 1024 x 768 screen.
    for (int i = 0; i < areas.size(); ++i)
        areaGrid->addWidget(areas[i], i / 5, i % 5);
    areaGrid->addWidget(ExitBtn, 2, 4);

    // The job is looked up once the box is left (or the invoice saved), never while it is typed
    // in: a job whose number begins what is being typed would otherwise take the box.
    connect(Edit2, &QLineEdit::editingFinished, this, [this] { Edit2Change(); });
    // textChanged is sent for changes made by code as well, so each place that sets or clears this
    // box on its own account raises showing_ first, and ContactEditChange() ignores what happens
    // meanwhile.
    connect(ContactEdit, &QLineEdit::textChanged, this, [this] { ContactEditChange(); });

    bindFunctionKeys();

    auto* right = new QVBoxLayout;
    right->addWidget(CustomerGroup);
    right->addWidget(FindGroup);
    right->addWidget(commentGroup);
    auto* top = new QHBoxLayout;
    top->addWidget(InvoiceGroup, 3);
    top->addLayout(right, 2);
    auto* middle = new QHBoxLayout;
    middle->addWidget(DBGrid1, 1);
    middle->addWidget(DetailsGroup);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(totals);
    bottom->addWidget(PrintGroup, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    layout->addLayout(areaGrid);
    // With a title bar and a desktop's panel, a 1024 x 768 screen leaves about 690 for the form.
    resize(1010, 690);
    ui::tabInScreenOrder(this);
    controlStates();
}

TBillingForm::~TBillingForm() = default;

// The number comes from shownNumber_, not from the number box: it is the invoice last shown, or
// the number taken for the one being added. Deleting, line work and cloning all identify the
// invoice through this, so shownNumber_ has to change together with what is on the screen.
InvoiceRef TBillingForm::invoiceRef() const
{
    return {iCoyCode, sCliCode, shownNumber_};
}

QString TBillingForm::customerLabelText() const
{
    return CustomerLabel->text();
}

QDate TBillingForm::proposedDueDate(const QDate& day)
{
    return invoiceDueDate(day);
}

// ---- Activation

void TBillingForm::FormActivate()
{
    // The payment state is read again whenever the invoice is shown: an activation after a
    // print, e-mail or search returns early and must not forget it.
    setBackgroundColour(ui::SeaGreenColour);
    // The first activation opens the tables and shows what the opener asked for. Later ones read
    // the settings again, and the invoice too when nothing is being entered. The settings come
    // before the customer and the invoice because showing and adding depend on them.
    if (firstActivation_) {
        firstActivation_ = false;
        adding_ = false;
        bBrowsing = true;
        openTables();
        if (!bTablesOpen)
            return;
        readSettings();
        // sInvNum is looked at only together with a customer code, since an invoice is located
        // within the selected customer's invoices. A number that is not found there leaves the
        // customer selected with what was already shown.
        if (!sClientCode.trimmed().isEmpty()) {
            selectCustomer(sClientCode.trimmed());
            if (!sInvNum.trimmed().isEmpty())
                showInvoiceNo(sInvNum.trimmed());
        } else {
            showCustomer();
        }
        // Only the opener's request starts a new invoice: the lists opened while adding
        // activate the form again without taking another number.
        if (bAdding)
            AddBtnClick();
        return;
    }
    // The flag is also lowered while a print, an e-mail or the invoice search is running, so the
    // activation that follows such a window stops here.
    if (!bTablesOpen)
        return;
    readSettings();
    // While a header is being entered its boxes hold unsaved typing, which showing the invoice
    // would overwrite.
    if (bBrowsing)
        showInvoice();
}

void TBillingForm::openFormTables()
{
    // Without the time code table there is no job costing: the job picker disappears and bJCinst
    // is cleared. With it, bJCinst is left for readSettings() to decide from the company's jobs.
    const bool jobCosting = connection().hasTable(QStringLiteral("TimCode.dbf"));
    JobPickBtn->setVisible(jobCosting);
    if (!jobCosting)
        bJCinst = false;
    // "Include notes" starts ticked when the company has at least one note. The company code is
    // bound as text, as in the other queries of this form.
    IncNotesCheck->setChecked(
        connection().scalar(QStringLiteral("SELECT COUNT(*) FROM CBNOTES WHERE COYCODE = ?"), {QString::number(iCoyCode)}).toInt()
        > 0);
}

// Runs on each activation that finds the tables open, so company settings, the report printer or
// job costing changed in another screen take effect without reopening the form. A failed read is
// reported once and skips the reads after it; the values those would have set stay as they were.
void TBillingForm::readSettings()
{
    RecurringBtn->setVisible(connection().hasTable(QStringLiteral("CBInvRecTr.dbf")));
    // While an invoice is being added the button may have just been offered by lookUpJob(), and an
    // activation in between must not take it away.
    if (!adding_)
        LabourBtn->hide();
    try {
        timeCodes_ = connection().hasTable(QStringLiteral("TimCode.dbf"));
        jobsTable_ = connection().hasTable(QStringLiteral("CLIJOBS"));
        // bJCinst needs both tables and at least one job of this company: with the tables present
        // but no jobs it is false, which keeps the job picker disabled and the job card line
        // editor unused. The job invoice button is hidden just when a table is missing.
        if (timeCodes_ && jobsTable_) {
            bJCinst = connection().scalar(QStringLiteral("SELECT COUNT(*) FROM CLIJOBS WHERE COYCODE = ?"),
                                          {QString::number(iCoyCode)}).toInt() > 0;
        } else {
            bJCinst = false;
            JobInvoiceBtn->hide();
        }
        // Both defaults are set before the optional table is looked at, so an installation without
        // it, or with an empty one, sells no styles and names no printer. One row is read, the
        // first.
        bClSh = false;
        iPrinterId = -1;
        if (connection().hasTable(QStringLiteral("QJGlobal.dbf"))) {
            db::Query pos(connection());
            pos.setSql(QStringLiteral("SELECT CLOTHING, REPORTPRN FROM QJGLOBAL"));
            pos.open();
            if (!pos.eof()) {
                bClSh = pos.asInt(QStringLiteral("CLOTHING")) == 1;
                // Invoices print on the report printer; -1 (the default) when it is not installed.
                const QString printer = pos.asString(QStringLiteral("REPORTPRN")).trimmed();
                if (!printer.isEmpty())
                    iPrinterId = int(report::printerNames().indexOf(printer));
            }
        }
        company_ = company::companySettings(connection(), iCoyCode);
        bAddTax = company_.stockPricesExcludeTax;
        bAutoNo = company_.autoCustomerCodes;
        setWindowTitle(QStringLiteral("Invoicing for: ") + company_.name);
    } catch (const db::Error&) {
        ui::showFailure(kCouldNotOpenTables);
    }
    // Cleared until showPaymentState() works it out again for the invoice that is shown next.
    fullyPaid_ = false;
    DeliveryAddrCheck->setVisible(true);
}

// ---- Customers

void TBillingForm::CodeSearchEditChange()
{
    findCustomer(QStringLiteral("CLICODE"), CodeSearchEdit->text());
}

void TBillingForm::LNameSearchEditChange()
{
    findCustomer(QStringLiteral("LNAME"), LNameSearchEdit->text());
}

// Selects the company's first customer whose `column` (code or last name) contains `typed`.
void TBillingForm::findCustomer(const QString& column, const QString& typed)
{
    // Runs on each keystroke. An emptied box and a text that matches nobody both leave the present
    // customer on screen, so the user can go on typing without losing it.
    const QString text = typed.trimmed();
    if (!bTablesOpen || text.isEmpty())
        return;
    db::Query q(connection());
    q.add(QStringLiteral("SELECT * FROM CLIENTS C"));
    // The column name is placed in the statement because a name cannot be bound; it has to stay
    // one of the constants passed by the two callers. The typed text is bound, and the backslash
    // makes the character after it literal. A match may be anywhere: "12" finds code "0123".
    q.add(QStringLiteral("WHERE UPPER(C.%1) LIKE UPPER(:sText) ESCAPE '\\'").arg(column));
    q.add(QStringLiteral("AND C.COYCODE =:iCoyCode"));
    // With the last names sorted, a text shared by several customers lands on the first in the
    // alphabet.
    if (column == QLatin1String("LNAME"))
        q.add(QStringLiteral("ORDER BY C.LNAME"));
    q.bind(QStringLiteral("sText"), db::containsPattern(text, db::Wildcards::Typed));
    q.bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
    q.open();
    if (!q.eof())
        selectCustomer(q.asString(QStringLiteral("CLICODE")).trimmed());
}

void TBillingForm::ChangeClientBtnClick()
{
    if (!hasCustomer_) {
        ui::refuse(kNoCustomersToChange);
        return;
    }
    // Kept before the dialog opens, because selecting the customer again below may put another
    // invoice on screen; the number brings the user back to the one they were on.
    const QString shown = shownNumber_;
    customers::TInvoiceChangeClientForm form(this);
    form.iCoyCode = iCoyCode;
    form.sCliCode = sCliCode;
    form.bAdding = false;
    form.bEditing = true;
    form.bBrowsing = false;
    ui::showModal(form);
    // The customer table is refreshed first, so that the new selection shows the name and address
    // as just saved. When the dialog was left without saving, nothing is read again.
    if (form.bSaved) {
        customers_->refresh();
        selectCustomer(sCliCode);
        showInvoiceNo(shown);
    }
}

void TBillingForm::MaintainCustBtnClick()
{
    customers::TCustomerForm form(this);
    form.setWindowTitle(QStringLiteral("Maintain Customers for : ") + company_.name);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
    customers_->refresh();
}

// ---- The shown invoice

bool TBillingForm::showInvoiceNo(const QString& number)
{
    // False for an empty number, before the tables are open, or when the selected customer has no
    // such invoice; the shown invoice then stays as it is.
    if (!documents_ || number.isEmpty())
        return false;
    if (!documents_->locate({QStringLiteral("INVOICENO")}, {number.trimmed()}))
        return false;
    // locate() has just read the row, so showInvoice() is told not to read it a second time.
    showInvoice(true);
    return true;
}

void TBillingForm::moveInvoice(int step)
{
    if (moveCursor(documents_.get(), step))
        showInvoice();
}

// Blanks the header for a new invoice, which passes its number, or for a customer without
// invoices, which passes none. Both dates start from today, with the due date worked out from it.
void TBillingForm::clearHeader(const QString& number)
{
    // Clearing the contact box sends a change, which ContactEditChange() takes as the contact
    // being removed and writes to the invoice in the number box. The flag stops that, so it has to
    // be up before the first box is touched and down only after the last.
    showing_ = true;
    showDate(BillDatePicker, today());
    showDate(DueDatePicker, proposedDueDate(today()));
    if (number.isEmpty())
        InvNoEdit->clear();
    else
        ui::showText(InvNoEdit, number);
    CheckBox1->setChecked(false);
    ForCurrCheck->hide();
    ui::showText(TotalEdit, QStringLiteral("0000.00"));
    ui::showText(ExclEdit, QStringLiteral("0000.00"));
    ui::showText(GSTEdit, QStringLiteral("00.00"));
    ChargesDescrEdit->clear();
    if (!memoAsCleared(CommentMemo))
        CommentMemo->clear();
    Edit2->clear();
    RetainCheck->setChecked(false);
    PaymentLabel->clear();
    CouponLabel->clear();
    CouponTitle->clear();
    ContactEdit->clear();
    sOldContact.clear();
    showing_ = false;
}

// The total includes the tax, so the third box is derived and not stored: a total of 115.00 with
// 15.00 tax shows 100.00 excluding tax.
void TBillingForm::showTotals(sys::Money total, sys::Money tax)
{
    ui::showText(TotalEdit, total.text());
    ui::showText(GSTEdit, tax.text());
    ui::showText(ExclEdit, (total - tax).text());
}

// Puts the row documents_ stands on onto the screen: header, retained comment, contact, lines,
// payment state, then control states. The other parameters spare reads a caller knows to be
// needless: `noContact` and `noLines` skip those look-ups, and `saved` supplies the receivable so
// that it is not queried.
void TBillingForm::showInvoice(bool justRead, bool noContact, const std::optional<Receivable>& saved, bool noLines)
{
    if (!bTablesOpen)
        return;
    // A row the look-up just read is shown as read; another is read again. Either is read
    // within the customer's invoices, so a row found says they are not empty.
    if (!justRead)
        documents_->refresh();
    // An empty shownKey_ is this form's sign for "no invoice shown": the handlers for editing,
    // deleting, labour and lines test it. The keys and flags are therefore cleared here along with
    // the boxes, so that no action reaches the invoice shown before.
    if (!hasCustomer_ || !documents_->hasRow()) {
        clearHeader();
        shownHeader_.clear();
        shownKey_.clear();
        shownNumber_.clear();
        linkCode_.clear();
        creditCoupon_ = false;
        bIsJob = false;
        lines_->close();
        DBGrid1->clearSource();
        PaymentLabel->setText(kNoInvoice);
        controlStates();
        return;
    }
    showing_ = true;
    // The row is remembered with its record id; SaveBtnClick() later saves the edited header
    // through this same object.
    shownHeader_.show(*documents_, documents_->recordId());
    shownNumber_ = documents_->asString(QStringLiteral("INVOICENO")).trimmed();
    shownKey_ = documents_->asString(QStringLiteral("INVCLICOY")).trimmed();
    linkCode_ = documents_->asString(QStringLiteral("LINKCODE")).trimmed();
    ui::showText(InvNoEdit, shownNumber_);
    showTotals(documents_->asMoney(QStringLiteral("INVAMOUNT")), documents_->asMoney(QStringLiteral("INVGST")));
    ui::showText(ChargesDescrEdit, documents_->asString(QStringLiteral("DESC")));
    showDate(DueDatePicker, documents_->asDate(QStringLiteral("DUEDATE")));
    showDate(BillDatePicker, documents_->asDate(QStringLiteral("INVDATE")));
    // A filled CLIJOBCOY makes it a job invoice, whatever the order box holds: CLIJOBNO carries
    // either a job number or a customer's plain order number.
    bIsJob = !documents_->asString(QStringLiteral("CLIJOBCOY")).trimmed().isEmpty();
    ui::showText(Edit2, documents_->asString(QStringLiteral("CLIJOBNO")).trimmed());
    CheckBox1->setChecked(documents_->asInt(QStringLiteral("ZERORATED")) == 1);

    const QString currency = documents_->asString(QStringLiteral("FORCURR")).trimmed();
    ForCurrCheck->setVisible(!currency.isEmpty());
    ForCurrCheck->setChecked(!currency.isEmpty());
    ForCurrCheck->setText(currency.isEmpty() ? QStringLiteral("Foreign currency set")
                                             : QStringLiteral("Foreign currency set to ") + currency);
    ForeignInvoiceBtn->setVisible(!currency.isEmpty());

    // Credit coupons are kept in the same table as invoices and told apart by STATUS alone. The
    // same columns are then shown under other captions, so DUEDATE reads as the expiry date and
    // INVDATE as the creation date, and paying is not offered.
    creditCoupon_ = documents_->asString(QStringLiteral("STATUS")).trimmed() == kStatusCreditCoupon;
    if (!creditCoupon_) {
        OrderLabel->setText(kOrderNumberCaption);
        TotalLabel->setText(QStringLiteral("Total due:"));
        DueDateLabel->setText(QStringLiteral("Payment due by:"));
        BillDateLabel->setText(QStringLiteral("Entered date:"));
        CouponLabel->clear();
        CouponTitle->clear();
        PayBtn->setVisible(true);
    } else {
        OrderLabel->setText(QStringLiteral("Card id.:"));
        TotalLabel->setText(QStringLiteral("Credit coupon."));
        CouponLabel->setText(QStringLiteral("Redeemed to date : ") + documents_->asMoney(QStringLiteral("CRAMT")).text());
        DueDateLabel->setText(QStringLiteral("Expires on:"));
        BillDateLabel->setText(QStringLiteral("Created on:"));
        CouponTitle->setText(QStringLiteral("Redemption :"));
        PayBtn->setVisible(false);
    }

    // Retained comment.
    const QString comment = retainedComment(connection().path(), shownNumber_);
    if (!comment.isEmpty() || !memoAsCleared(CommentMemo))
        CommentMemo->setPlainText(comment);
    RetainCheck->setChecked(!comment.isEmpty());
    showing_ = false;

    showContact(noContact);
    if (noLines) {
        // The grid shows no rows without asking the file for none.
        lines_->close();
        DBGrid1->clearSource();
    } else {
        readInvoiceLines();
    }
    // Comes after the lines, because an invoice without lines is labelled incomplete and that is
    // judged by the grid. controlStates() comes last, as it reads the payment, coupon and job
    // flags set on the way.
    showPaymentState(saved);
    sNewContact.clear();
    controlStates();
}

void TBillingForm::readInvoiceLines()
{
    readLines();
    // Selects the first line so that the line buttons have something to act on. Handlers that want
    // to stay on another line set it again after this.
    if (!DBGrid1->isEmpty())
        DBGrid1->setCurrentRow(0);
}

// Works out fullyPaid_ and hasPayments_, which decide what may be deleted, cloned, paid or given
// another currency. A caller that has just saved the receivable passes it in `saved`, and the
// state is then derived without a query.
void TBillingForm::showPaymentState(const std::optional<Receivable>& saved)
{
    // Lowered before the early returns, so that neither a coupon nor an empty screen keeps the
    // flags of the invoice shown before.
    fullyPaid_ = false;
    hasPayments_ = false;
    if (shownKey_.isEmpty()) {
        PaymentLabel->setText(kNoInvoice);
        return;
    }
    if (creditCoupon_) {
        PaymentLabel->clear();
        return;
    }
    const PaymentState state = saved ? paymentState(saved) : paymentState(connection(), iCoyCode, sCliCode, shownNumber_);
    fullyPaid_ = state.fullyPaid;
    hasPayments_ = state.hasPayments;
    // The label gives way to "incomplete" while there are no lines, but the two flags keep what
    // the receivable says.
    PaymentLabel->setText(DBGrid1->isEmpty() ? kIncomplete : state.text);
}

// Finds the contact in two steps: the code linked to the invoice, then that person's name.
// sOldContact ends up holding the code just when the person was found, and writeContactRow()
// compares against it to avoid writing the same contact again.
void TBillingForm::showContact(bool noContact)
{
    showing_ = true;
    ContactEdit->clear();
    sOldContact.clear();
    if (noContact) {
        showing_ = false;
        return;
    }
    db::Query con(connection());
    con.setSql(QStringLiteral("SELECT CONCODE FROM CBINVCON WHERE CLIENTCOY = :sClientCoy AND INVNUM = :sInvNum"));
    con.bind(QStringLiteral("sClientCoy"), clientCoy_);
    con.bind(QStringLiteral("sInvNum"), shownNumber_);
    con.open();
    if (!con.eof()) {
        const QString code = con.asString(QStringLiteral("CONCODE")).trimmed();
        con.close();
        db::Query person(connection());
        person.setSql(QStringLiteral("SELECT FIRSTNAME, LASTNAME FROM CONTACTS WHERE CLIENTCOY = :sClientCoy "
                                     "AND CONTCODE = :sCode"));
        person.bind(QStringLiteral("sClientCoy"), clientCoy_);
        person.bind(QStringLiteral("sCode"), code);
        person.open();
        if (!code.isEmpty() && !person.eof()) {
            ContactEdit->setText(sys::joinedName(
                {person.asString(QStringLiteral("FIRSTNAME")), person.asString(QStringLiteral("LASTNAME"))}));
            sOldContact = code;
        } else {
            // The invoice has a contact row but no person to go with it, because the code is blank
            // or the contact no longer exists. An empty code is written in its place; if that
            // fails the user is told and the invoice is still shown, with an empty contact box.
            person.close();
            try {
                writeInvoiceContact(connection(), invoiceRef(), QString());
            } catch (const db::Error& e) {
                ui::showWriteFailure(e, kContactNotSaved);
            }
        }
    }
    showing_ = false;
}

// ---- Control states

void TBillingForm::controlStates()
{
    // Everything below follows from whether a header is being entered and whether an invoice is
    // shown, refined by creditCoupon_, hasPayments_, bIsJob and linkCode_. Callers therefore set
    // those first and call this last.
    const bool entering = !bBrowsing;
    const bool invoice = !shownKey_.isEmpty();
    ui::setEnabled(InvoiceGroup, true);
    // The header being entered is saved for the customer selected now, so neither the navigator
    // nor the search may move to another one until it is saved or cancelled.
    ui::setEnabled(CustomerGroup, !entering);
    ui::setEnabled(FindGroup, !entering);
    // The lines are hidden while a new invoice is entered: nothing reaches them then, so they are
    // not disabled and enabled again around it (each of the grid's parts would be told).
    if (DBGrid1->isVisibleTo(this))
        ui::setEnabled(DBGrid1, !entering);
    // Without an invoice shown nothing that works on one is offered.
    ui::setEnabled(DetailsGroup, !entering && !creditCoupon_ && invoice);
    ui::setEnabled(SaveBtn, entering);
    ui::setEnabled(CancelBtn, entering);
    for (QWidget* w : std::initializer_list<QWidget*>{AddBtn, ExitBtn, IncNotesCheck, IncContactNoCheck,
                                                     MaintainCustBtn, NotesBtn, CustomerOpsBtn})
        ui::setEnabled(w, !entering);
    ui::setEnabled(EditBtn, !entering && invoice);
    for (QToolButton* b : InvoiceNavigator)
        ui::setEnabled(b, !entering);
    ui::setEnabled(JobPickBtn, entering && bJCinst);
    // A date picker with the keyboard that this state shuts lets the keyboard go: shut, it would
    // first move its selection on to its next part, then let go all the same, and nothing shows
    // that part afterwards. On its last part it hands the keyboard on, as before.
    for (QDateEdit* picker : {BillDatePicker, DueDatePicker}) {
        // The index of the part Tab would reach. With three parts and the second current, next is
        // 2, below 3, so the focus is cleared; on the third it is 3 and the picker is left alone.
        // Right to left the count runs down, and the first part gives -1.
        const int next = picker->currentSectionIndex() + (picker->isRightToLeft() ? -1 : 1);
        if (!entering && picker->isEnabled() && window()->focusWidget() == picker && next >= 0 &&
            next < picker->sectionCount())
            picker->clearFocus();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ChargesDescrEdit, ContactEdit, ContactPickBtn, BillDatePicker,
                                                     DueDatePicker, CheckBox1})
        ui::setEnabled(w, entering);
    // Once a job is attached its number is fixed in the box. During adding this takes effect as
    // soon as lookUpJob() finds a job; the picker beside it stays available to choose another.
    ui::setEnabled(Edit2, entering && !bIsJob);
    ui::setEnabled(LabourBtn, !entering && invoice);
    if (entering) {
        InvNoLabel->setText(QStringLiteral("Invoice :"));
        DueDateLabel->setText(QStringLiteral("Payment due by:"));
        OrderLabel->setText(bIsJob ? kJobCardCaption : QStringLiteral("Order No.:"));
        ui::setEnabled(DeleteBtn, false);
    } else if (!creditCoupon_) {
        InvoiceGroup->setTitle(QStringLiteral("  Invoice  "));
        PrintBtn->setText(QStringLiteral("Invoice"));
        // This uses the payments as they were when the invoice was shown. DeleteBtnClick() asks
        // again through settled(), since a payment may have been entered elsewhere since.
        ui::setEnabled(DeleteBtn, invoice && !hasPayments_);
        // The four line buttons are set here without a condition because their group carries it:
        // on a coupon or an empty screen the group is disabled and they are with it.
        ui::setEnabled(AddLineBtn, true);
        ui::setEnabled(EditLineBtn, true);
        ui::setEnabled(DeleteLineBtn, true);
        ui::setEnabled(TextBtn, true);
    } else {
        InvoiceGroup->setTitle(QStringLiteral("  Credit coupon  "));
        PrintBtn->setText(QStringLiteral("Print"));
        ui::setEnabled(DeleteBtn, false);
        DueDateLabel->setText(QStringLiteral("Expires on:"));
        InvNoLabel->setText(QStringLiteral("Coupon No.:"));
    }
    for (QPushButton* b : {PrintBtn, ServiceBtn, ForeignInvoiceBtn, DeliveryBtn, EmailBtn})
        ui::setEnabled(b, !entering && invoice);
    for (QPushButton* b : {AnalysisBtn, StatementsBtn, UnpaidBtn, InvoiceOpsBtn})
        ui::setEnabled(b, !entering);
    // The job layout is offered for an invoice with a job on its header and for one made by job
    // billing, which is known by linkCode_ even when the header names no job.
    ui::setEnabled(JobInvoiceBtn, !entering && invoice && (bIsJob || linkCode_ == kMadeByJobBilling));
    ui::setEnabled(InvSearchBtn, !entering);
    // An invoice with payments is billed again by cloning it; one without is still open to
    // change, its currency included.
    ui::setEnabled(CloneBtn, !entering && invoice && !creditCoupon_ && hasPayments_);
    ui::setEnabled(ForeignCurrBtn, !entering && invoice && !creditCoupon_ && !hasPayments_);
    ui::setEnabled(PayBtn, !entering && !creditCoupon_ && invoice);
    // A label needs an address to go on it.
    ui::setEnabled(MailLabelBtn, !entering && !AddressMemo->toPlainText().trimmed().isEmpty());
}

// ---- Header

void TBillingForm::AddBtnClick()
{
    if (!bBrowsing && !adding_)
        return;
    // Both refusals come before a number is taken, so a customer who cannot be invoiced uses none
    // up.
    if (hasCustomer_ && customerClosed_) {
        ui::beep();
        ui::refuse(kCustomerClosed);
        return;
    }
    if (!hasCustomer_) {
        ui::refuse(kNoCustomer);
        return;
    }
    QString number;
    try {
        // Taken before any state changes: if the counter cannot be read or written, the form goes
        // on browsing the invoice it was showing.
        number = takeInvoiceNumber(connection(), iCoyCode);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
        return;
    }
    adding_ = true;
    numberGivenBack_ = false;
    lookedUpOrder_.reset();
    // A new invoice has no row behind it yet, so the header remembered from the last one shown
    // must not take part in its save.
    shownHeader_.clear();
    bAdding = true;
    bEditing = false;
    bBrowsing = false;
    bIsJob = false;
    creditCoupon_ = false;
    clearHeader(number);
    // A description handed over by the opener is filled in after clearHeader(), which would have
    // blanked it.
    if (!sJobDesc.isEmpty())
        ChargesDescrEdit->setText(sJobDesc);
    // Nothing is on file yet, so there is no key, and the actions on an existing invoice find
    // none. The number is known already, and invoiceRef() names the new invoice by it.
    shownKey_.clear();
    shownNumber_ = number;
    DBGrid1->clearSource();
    // Hidden before controlStates(), which leaves a hidden grid alone. Saving and cancelling show
    // it again.
    DBGrid1->hide();
    controlStates();
    // Tab runs down the header from its first box to "Save F4".
    BillDatePicker->setFocus();
}

// Opens the shown header for changes. adding_ stays false, and that is what makes SaveBtnClick()
// update the existing invoice and keeps Edit2Change() from looking a job up.
void TBillingForm::EditBtnClick()
{
    if (shownKey_.isEmpty()) {
        ui::refuse(kNoInvoiceToEdit);
        return;
    }
    if (creditCoupon_) {
        ui::refuse(kCouponNotModified);
        return;
    }
    bEditing = true;
    bBrowsing = false;
    bAdding = false;
    controlStates();
    ChargesDescrEdit->setFocus();
}

// Collects the boxes into one entry, saves it and returns to browsing on the saved invoice. When
// the save is refused or fails the form normally stays in entry with the typing intact, so the
// user can correct it and save again.
void TBillingForm::SaveBtnClick()
{
    if (bBrowsing)
        return;
    // A new invoice takes the job of the order number as it stands: looked up again unless the
    // box was left (or the job picked) with this number and the description is still the one
    // that look-up left.
    const QString order = Edit2->text().trimmed();
    // lookedUpOrder_ is unset until a look-up has finished, and an unset optional differs from any
    // string. A look-up that failed when the box was left is therefore tried again here.
    // Edit2Change() does nothing when an existing invoice is being edited.
    if (order.isEmpty() || order != lookedUpOrder_ || ChargesDescrEdit->text() != lookedUpDescription_)
        Edit2Change();
    HeaderEntry entry;
    entry.billingDate = BillDatePicker->date();
    entry.dueDate = DueDatePicker->date();
    entry.description = ChargesDescrEdit->text();
    entry.orderNo = Edit2->text().trimmed();
    entry.jobInvoice = bIsJob;
    entry.jobCosting = timeCodes_;
    entry.itemId = sItemId;
    entry.zeroRated = CheckBox1->isChecked();
    // The contact has three states: an empty code when the box was cleared, which removes it; the
    // new code when one was picked and not yet written; and unset when the box holds a name that
    // was already there.
    if (ContactEdit->text().trimmed().isEmpty())
        entry.contact = QString();
    else if (!sNewContact.isEmpty())
        entry.contact = sNewContact;
    // A new invoice whose number went back when its date was refused takes one again.
    if (adding_ && numberGivenBack_) {
        try {
            shownNumber_ = takeInvoiceNumber(connection(), iCoyCode);
        } catch (const db::Error& e) {
            ui::showWriteFailure(e, kDebtorsNotUpdated);
            return;
        }
        numberGivenBack_ = false;
        InvNoEdit->setText(shownNumber_);
    }
    // The number is read from the box after the step above, so a number taken again a moment ago
    // is the one that is saved.
    const InvoiceRef ref{iCoyCode, sCliCode, InvNoEdit->text().trimmed()};
    // Remembered because adding_ is lowered before the invoice is shown, and showInvoice() still
    // has to be told that a new invoice has no lines to read.
    const bool added = adding_;
    bool contactRemoved = false;
    std::optional<Receivable> newReceivable;
    try {
        HeaderSave saved = HeaderSave::Saved;
        // save() answers with a bool of its own, so the result of saveHeader() comes out through
        // `saved`. When save() answers false the form stays in entry and nothing on screen
        // changes.
        if (!shownHeader_.save(connection(), [&] { saved = saveHeader(connection(), ref, entry, adding_, &newReceivable); }))
            return;
        if (saved == HeaderSave::DuplicateNumber) {
            ui::refuse(kDuplicateInvoiceNumber);
            return;
        }
        contactRemoved = entry.contact && entry.contact->isEmpty();
    } catch (const db::GstLockedError& e) {
        // A new invoice dated inside a finalised GST return's period is no invoice: its number
        // goes back while no one has taken a later one, and a save with another date takes one.
        ui::showServerTrouble(e);
        if (adding_) {
            try {
                numberGivenBack_ = giveBackInvoiceNumber(connection(), iCoyCode, ref.invoiceNo);
            } catch (const db::Error&) {
                // The number stays taken: the invoice keeps it for its next save.
            }
        }
        return;
    } catch (const db::Error& e) {
        // A new invoice the server did not confirm is read again: on file, it was saved and is
        // shown; otherwise the form stays adding, to save it again.
        if (!(e.kind() == db::ErrorKind::OutcomeUnknown && adding_ && invoiceOnFile(ref.invoiceNo))) {
            // A server gone before anything was confirmed is told as every screen tells it, the
            // invoice named: "... the invoice was not saved."
            if (e.kind() == db::ErrorKind::ServerAway)
                throw;
            // showServerTrouble() answers whether it had something to say about this error. The
            // general message is for errors it does not cover, so the user gets one message and
            // not two.
            if (!ui::showServerTrouble(e))
                ui::showFailure(kDebtorsNotUpdated);
            return;
        }
        // Saved unconfirmed: its receivable is read as the server kept it.
        newReceivable.reset();
    }
    // The flags change before the invoice is shown, because controlStates() at the end of
    // showInvoice() decides by them which buttons are offered.
    adding_ = false;
    bAdding = false;
    bEditing = false;
    bBrowsing = true;
    sNewContact.clear();
    DBGrid1->show();
    // The saved header is read from the file by the look-up itself; a contact the save took off
    // is not looked for again, nor the receivable a new invoice was just saved with, nor the lines
    // of an invoice just made (lines are added to a saved invoice only).
    const bool found = documents_->locate({QStringLiteral("INVOICENO")}, {ref.invoiceNo});
    // When the invoice is not found among the customer's, `found` is false: the current row is
    // then read again, and neither the new receivable nor the missing lines are assumed for it.
    showInvoice(found, contactRemoved, found ? newReceivable : std::nullopt, found && added);
}

// Answers whether an invoice whose save was not confirmed did arrive. The rows are refreshed first
// so that one written a moment ago can be found. A failure to read counts as "not on file", which
// keeps the form adding with everything typed still in place.
bool TBillingForm::invoiceOnFile(const QString& number)
{
    try {
        documents_->refresh();
        return documents_->locate({QStringLiteral("INVOICENO")}, {number});
    } catch (const db::Error&) {
        return false;
    }
}

void TBillingForm::CancelBtnClick()
{
    if (bBrowsing)
        return;
    adding_ = false;
    bAdding = false;
    bEditing = false;
    bBrowsing = true;
    sNewContact.clear();
    DBGrid1->show();
    // Adding and editing leave documents_ on its row, so this brings back the invoice that was on
    // screen before, read anew over whatever was typed.
    showInvoice();
}

void TBillingForm::DeleteBtnClick()
{
    if (shownKey_.isEmpty()) {
        ui::showMessage(kNothingToDelete);
        return;
    }
    if (creditCoupon_) {
        ui::refuse(kCouponNotDeleted);
        return;
    }
    // Asked of the file and not of the flag, so a payment entered since the invoice was shown
    // stops the deletion before the user is asked to confirm.
    if (settled()) {
        ui::refuse(kHasPaymentsNoDelete);
        return;
    }
    if (linkCode_ == kMadeByJobBilling) {
        ui::refuse(kJobBilledNoDelete);
        return;
    }
    if (!ui::askYesNo(kConfirmDeleteInvoice))
        return;
    const InvoiceRef ref = invoiceRef();
    // The line numbers are collected while the grid still lists them; after the deletion they are
    // the only way to find the texts that belonged to those lines.
    QList<int> lineNos;
    for (int row = 0; row < DBGrid1->rowCount(); ++row)
        lineNos.append(DBGrid1->value(row, QStringLiteral("INVLINENUM")).toInt());
    InvoiceDeletion result = InvoiceDeletion::NoInvoice;
    try {
        result = deleteInvoice(connection(), ref);
    } catch (const db::Error& e) {
        if (!ui::showServerTrouble(e))
            ui::showFailure(QStringLiteral("Could not delete Invoice details!"));
        return;
    }
    // deleteInvoice() reports the same refusals as the tests above, because the invoice may have
    // been paid or removed while the question was on screen. Whatever the outcome, the list is
    // read again below.
    switch (result) {
    case InvoiceDeletion::Deleted:
        // Has to come before showInvoice(), since removeLineTexts() takes the invoice number from
        // what is still shown. The texts and the retained comment lie outside the invoice's own
        // tables, so a failure here is reported but does not undo the deletion.
        removeLineTexts(lineNos);
        try {
            forgetComment(connection().path(), ref.invoiceNo);
        } catch (const std::exception& e) {
            ui::showError(QString::fromUtf8(e.what()));
        }
        break;
    case InvoiceDeletion::HasPayments:
        ui::refuse(kHasPaymentsNoDelete);
        break;
    case InvoiceDeletion::CreditCoupon:
        ui::refuse(kCouponNotDeleted);
        break;
    case InvoiceDeletion::JobBilled:
        ui::refuse(kJobBilledNoDelete);
        break;
    case InvoiceDeletion::NoInvoice:
        ui::showMessage(kNothingToDelete);
        break;
    }
    documents_->refresh();
    // Deleting may leave the cursor on no row, so it moves to the customer's last invoice. If
    // there is none left, showInvoice() blanks the screen.
    if (!documents_->hasRow())
        documents_->last();
    showInvoice();
}

void TBillingForm::LabourBtnClick()
{
    if (shownKey_.isEmpty())
        return;
    try {
        // The order box of a job invoice holds its job number, and the labour is looked for under
        // that.
        pullUnbilledLabour(connection(), invoiceRef(), Edit2->text().trimmed());
    } catch (const db::Error& e) {
        // A counted invoice says so; busy data and a server away are said as such.
        ui::showWriteFailure(e, {});
        return;
    }
    LabourBtn->hide();
    sInvNum = shownNumber_;
    showInvoice();
}

void TBillingForm::MailLabelBtnClick()
{
    // The button's state carries the rule from controlStates(): browsing, with an address that is
    // not blank.
    if (!MailLabelBtn->isEnabled())
        return;
    labels::openMailingLabels(this, iCoyCode, sCliCode, CustomerLabel->text());
}

void TBillingForm::Edit2Change()
{
    // A job is looked up for a new invoice only; an existing one keeps the job or order number it
    // was saved with. Without a jobs table the text stays a plain order number.
    if (showing_ || !adding_)
        return;
    if (!jobsTable_)
        return;
    lookUpJob();
}

// Tries the typed text as a job number and then as the job's other number, CLIJOBNO. If "7781"
// matches just the CLIJOBNO of job "1042", the box changes to "1042", the description becomes the
// job's and bIsJob is set. With no match the text stays as an order number.
void TBillingForm::lookUpJob()
{
    // Cleared first and set again by each path that ends with an answer, so that an error part way
    // leaves it unset and the save repeats the look-up.
    lookedUpOrder_.reset();
    const QString text = Edit2->text().trimmed();
    if (text.isEmpty()) {
        bIsJob = false;
        OrderLabel->setText(kOrderNoCaption);
        LabourBtn->hide();
        return;
    }
    // What the look-up leaves, for Save to know whether it would find anything new.
    const auto lookedUp = [this] {
        lookedUpOrder_ = Edit2->text().trimmed();
        lookedUpDescription_ = ChargesDescrEdit->text();
    };
    try {
        // A customer without jobs needs neither of the two searches below: whatever was typed is
        // an order number.
        if (connection().scalar(QStringLiteral("SELECT COUNT(*) FROM CLIJOBS WHERE CLIENTCOY = ?"), {clientCoy_}).toInt() == 0) {
            lookedUp();
            return;
        }
        db::Query job(connection());
        job.setSql(QStringLiteral("SELECT JOBNO, DESC FROM CLIJOBS WHERE CLIENTCOY = :sClientCoy AND JOBNO = :sJob"));
        job.bind(QStringLiteral("sClientCoy"), clientCoy_);
        job.bind(QStringLiteral("sJob"), text);
        job.open();
        if (job.eof()) {
            // The first search is closed before the same query object is given another statement.
            job.close();
            job.setSql(QStringLiteral("SELECT JOBNO, DESC FROM CLIJOBS WHERE CLIENTCOY = :sClientCoy AND CLIJOBNO = :sJob"));
            job.bind(QStringLiteral("sClientCoy"), clientCoy_);
            job.bind(QStringLiteral("sJob"), text);
            job.open();
        }
        if (job.eof()) {
            bIsJob = false;
            OrderLabel->setText(kOrderNoCaption);
            LabourBtn->hide();
            lookedUp();
            return;
        }
        const QString jobNo = job.asString(QStringLiteral("JOBNO")).trimmed();
        const QString desc = job.asString(QStringLiteral("DESC"));
        job.close();
        showing_ = true;
        if (Edit2->text() != jobNo)
            Edit2->setText(jobNo);
        showing_ = false;
        ChargesDescrEdit->setText(desc);
        bIsJob = true;
        OrderLabel->setText(kJobCardCaption);
        // Offered only when there is something to fetch: time entries on this job that no invoice
        // has billed yet.
        LabourBtn->setVisible(hasUnbilledLabour(connection(), iCoyCode, jobNo));
        controlStates();
        // Called after the box has been changed to the job's own number, so that number is what
        // the save compares with.
        lookedUp();
    } catch (const db::Error&) {
        // No message is shown: the order number stays as typed and the save tries again. The flag
        // is lowered here in case the error came while it was up.
        showing_ = false;
    }
}

void TBillingForm::JobPickBtnClick()
{
    jobs::TListJobsForm list(this);
    list.iCoyCode = iCoyCode;
    list.sClientCoy = clientCoy_;
    list.NewJobButton->setEnabled(false);
    list.SelectButton->setEnabled(true);
    if (ui::showModal(list) == QDialog::Accepted) {
        Edit2->setText(list.sCliJobNo);
        // setText() does not send editingFinished, so the look-up has to be started by hand for a
        // job picked from the list.
        Edit2Change();
    }
}

void TBillingForm::ContactPickBtnClick()
{
    customers::TContactListForm list(this);
    list.sCliCode = sCliCode;
    list.sClientCoy = clientCoy_;
    list.iCoyCode = iCoyCode;
    list.setWindowTitle(QStringLiteral("Contacts of : ") + customerLabelText());
    // Outside entry the list can be opened to read the contacts, but none can be chosen.
    list.SelectBtn->setEnabled(!bBrowsing);
    ui::showModal(list);
    if (!list.bSelected)
        return;
    db::Query person(connection());
    person.setSql(QStringLiteral("SELECT FIRSTNAME, LASTNAME FROM CONTACTS WHERE CLIENTCOY = :sClientCoy AND CONTCODE = :sCode"));
    person.bind(QStringLiteral("sClientCoy"), clientCoy_);
    person.bind(QStringLiteral("sCode"), list.CodeHolder);
    person.open();
    // A contact with blank names would set an empty text, which ContactEditChange() would take as
    // the contact being removed.
    showing_ = true;
    if (!person.eof())
        ContactEdit->setText(
            sys::joinedName({person.asString(QStringLiteral("FIRSTNAME")), person.asString(QStringLiteral("LASTNAME"))}));
    showing_ = false;
    sNewContact = list.CodeHolder;
    // With a number in the box the choice is written straight away and not with the header.
    // writeContactRow() then clears sNewContact, so the save that follows finds no new contact and
    // leaves this one as it is.
    if (!InvNoEdit->text().trimmed().isEmpty())
        writeContactRow();
}

void TBillingForm::writeContactRow()
{
    const InvoiceRef ref{iCoyCode, sCliCode, InvNoEdit->text().trimmed()};
    try {
        // An empty code is always written, as it removes the contact; picking the person who is
        // already on the invoice writes nothing. sOldContact changes only after the write went
        // through, so after a failure the same choice is written when it is made again.
        if (sNewContact.isEmpty() || sNewContact != sOldContact)
            writeInvoiceContact(connection(), ref, sNewContact);
        sOldContact = sNewContact;
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, kContactNotSaved);
    }
    sNewContact.clear();
}

void TBillingForm::ContactEditChange()
{
    // Only an emptied box means something: it takes the contact off the invoice at once. Names
    // typed by hand are not looked up, since a contact is set by picking one.
    if (showing_ || !ContactEdit->text().trimmed().isEmpty())
        return;
    sNewContact.clear();
    if (!InvNoEdit->text().trimmed().isEmpty())
        writeContactRow();
}

void TBillingForm::RetainCheckClick()
{
    if (showing_)
        return;
    const QString number = InvNoEdit->text().trimmed();
    // The comment is filed under the invoice number, so without one there is nothing to keep it
    // by.
    if (number.isEmpty())
        return;
    try {
        // Ticking stores the memo as it stands at that moment; text changed afterwards is stored
        // when the box is unticked and ticked again. Unticking removes the stored comment and
        // empties the memo as well.
        if (RetainCheck->isChecked()) {
            retainComment(connection().path(), number, CommentMemo->toPlainText());
        } else {
            forgetComment(connection().path(), number);
            CommentMemo->clear();
        }
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

// ---- Lines

void TBillingForm::AddLineBtnClick()
{
    // Lines are linked to the invoice's key, which exists once the header is saved. During adding
    // the number is there but shownKey_ is empty, so both are tested.
    if (InvNoEdit->text().trimmed().isEmpty() || shownKey_.isEmpty()) {
        ui::refuse(kHeaderFirst);
        return;
    }
    if (customerClosed_) {
        ui::beep();
        ui::refuse(kClosedNoLines);
        return;
    }
    if (linkCode_ == kMadeByJobBilling) {
        ui::refuse(kJobLinesNoAdd);
        return;
    }
    // Reads the payments afresh, because a new line would change the amount of an invoice that has
    // been paid in part or in full.
    if (settled()) {
        ui::refuse(kPaymentsNoAdd);
        return;
    }
    openLineEditor(kAddLine);
    afterLinePosting();
}

// Opens the editor that suits the invoice, for a new line or the selected one. It returns when the
// editor closes and says nothing about whether a line was saved, so the callers read the invoice
// again either way.
void TBillingForm::openLineEditor(const QString& action)
{
    const bool adding = action == kAddLine;
    // Both editors share a base with the same fields, so the invoice is handed over in one place.
    // The line count and the current line number are those of the grid at this moment, and the
    // grid must not be reloaded while the editor is open.
    const auto run = [&](InvoiceLineEditor& editor, bool billed) {
        editor.invoice = {.connection = &connection(),
                          .ref = invoiceRef(),
                          .company = company(),
                          .zeroRated = CheckBox1->isChecked(),
                          .chainPriceBreaks = chainPriceBreaks(),
                          .jobInvoice = bIsJob,
                          .jobNo = Edit2->text().trimmed(),
                          .styles = bClSh,
                          .access = iAccess,
                          .lineCount = lineCount(),
                          .currentLineNo = currentLineNo()};
        editor.bBilled = billed;
        editor.sCliCode = sCliCode;
        editor.sActType = action;
        ui::showModal(editor);
    };
    if (jobCardLines()) {
        TCBJCInvoiceDetailsForm editor(this);
        const QString kind = currentLineKind();
        // Editing opens only the tab of the line's kind; a job-ledger line names none.
        editor.sDetType = adding                   ? kind
                          : kind.isEmpty()         ? QStringLiteral("GEN")
                          : kind == kStaffTimeLine ? QStringLiteral("EMP")
                          : kind == kPlantLine     ? QStringLiteral("PLT")
                                                   : QString();
        if (!adding)
            editor.sJobNo = Edit2->text().trimmed();
        // Asked for editing only: AddLineBtnClick() has already turned away an invoice with
        // payments.
        run(editor, !adding && settled());
    } else {
        // An invoice with payments only takes changes of a line's description.
        TCBInvoiceDetailsForm editor(this);
        run(editor, !adding && settled());
    }
}

// Asks the file whether anything was settled against the invoice and keeps the answer in
// hasPayments_, so the button states set next agree with the refusal just given.
bool TBillingForm::settled()
{
    try {
        hasPayments_ = hasSettlement(connection(), invoiceRef());
    } catch (const db::Error&) {
        // Unreadable: the state last shown stands.
    }
    return hasPayments_;
}

bool TBillingForm::jobCardLines() const
{
    // Both are needed: an invoice with a job on it still opens the plain editor when the company
    // has no job costing.
    return bJCinst && bIsJob;
}

QString TBillingForm::currentLineKind() const
{
    return DBGrid1->currentRow() < 0 ? QString()
                                     : DBGrid1->currentValue(QStringLiteral("DETTYPE")).toString().trimmed();
}

void TBillingForm::EditLineBtnClick()
{
    if (shownKey_.isEmpty())
        return;
    if (DBGrid1->isEmpty()) {
        ui::refuse(kNoLinesToEdit);
        return;
    }
    if (linkCode_ == kMadeByJobBilling) {
        ui::refuse(kJobLinesNoEdit);
        return;
    }
    // Kept because the reload after the editor selects the first line again.
    const int row = DBGrid1->currentRow();
    openLineEditor(kEditLine);
    sInvNum = shownNumber_;
    afterLinePosting();
    DBGrid1->setCurrentRow(qMin(row, DBGrid1->rowCount() - 1));
}

void TBillingForm::DeleteLineBtnClick()
{
    if (shownKey_.isEmpty())
        return;
    // The status is that of the row read when the invoice was shown. Lines come off just while the
    // invoice has the status it was entered with, which also excludes credit coupons.
    if (documents_->asString(QStringLiteral("STATUS")).trimmed() != kStatusEntered) {
        ui::refuse(kBilledLineNoDelete);
        return;
    }
    if (DBGrid1->isEmpty()) {
        ui::refuse(kNoLinesToDelete);
        return;
    }
    // The line's particulars are taken before it is deleted; the stock prompt and the selection
    // afterwards need them when the line itself is gone.
    const int row = DBGrid1->currentRow();
    const int lineNo = currentLineNo();
    const QString stockNo = DBGrid1->currentValue(QStringLiteral("STOCKNO")).toString().trimmed();
    const sys::Quantity units = sys::Quantity::fromDouble(DBGrid1->currentValue(QStringLiteral("LINEUNITS")).toDouble());
    const bool sellsStock = linesSellStock(currentLineKind());
    try {
        deleteLine(connection(), invoiceRef(), lineNo);
    } catch (const db::Error& e) {
        if (!ui::showServerTrouble(e))
            ui::showFailure(kInventoryNotUpdated);
        return;
    }
    removeLineTexts({lineNo});
    // A style or serial item goes back to its rows: the user picks which.
    if (bClSh && sellsStock && !stockNo.isEmpty()) {
        const std::optional<stock::StockItem> item = stock::findStockItem(connection(), iCoyCode, stockNo);
        // Stock without separate rows needs no prompt, and neither does a code that is no longer
        // in the stock list. For the rest the prompt starts with the quantity of the deleted line.
        if (item && item->hasItems) {
            TItemsPromptForm prompt(this);
            prompt.iCoyCode = iCoyCode;
            prompt.sMatCode = stockNo;
            prompt.sAction = kReturnAction;
            prompt.sDesc = item->desc;
            prompt.edQty->setText(quantityText(units));
            ui::showModal(prompt);
        }
    }
    afterLinePosting();
    // Deleting the last of five lines was row 4; four are left, so min(4, 3) selects row 3, the
    // new last line. A line from the middle leaves the selection on the one that moved up into its
    // place.
    DBGrid1->setCurrentRow(qMin(row, DBGrid1->rowCount() - 1));
}

void TBillingForm::TextBtnClick()
{
    if (shownKey_.isEmpty())
        return;
    if (DBGrid1->isEmpty()) {
        ui::refuse(kNoLineForText);
        return;
    }
    TInvTextForm form(this);
    form.sCoyCode = QString::number(iCoyCode);
    // The text is filed by company, invoice number and line number together, so all three have to
    // be set before the form is shown.
    form.iLineNo = currentLineNo();
    form.sInvoice = shownNumber_;
    form.setWindowTitle(QStringLiteral("Text for invoice item."));
    ui::showModal(form);
}

void TBillingForm::NotesBtnClick()
{
    TInvoiceNotesForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

// Removes the texts of lines that are already deleted, from the company's text file. The first
// failure ends the loop, so the texts of the remaining line numbers stay as well.
void TBillingForm::removeLineTexts(const QList<int>& lineNos)
{
    try {
        const QString file = layouts::lineTextFile(connection().path(), iCoyCode);
        for (int lineNo : lineNos)
            layouts::removeLineText(file, invoiceRef().invoiceNo, lineNo);
    } catch (const std::exception& e) {
        // The lines are gone from the invoice; their texts stay in the file until removed.
        ui::showError(QString::fromUtf8(e.what()));
    }
}

void TBillingForm::afterLinePosting()
{
    // A changed line alters the totals, the payment state and which buttons apply, so the whole
    // invoice is read again and not just the grid.
    showInvoice();
}

// ---- Printing and e-mail

InvoicePrintRequest TBillingForm::printRequest() const
{
    // Copies everything the print needs from the screen into one value, so that later changes to
    // the boxes do not affect a print under way.
    InvoicePrintRequest r;
    r.coyCode = iCoyCode;
    r.invoiceNo = InvNoEdit->text().trimmed();
    r.cliCode = hasCustomer_ ? sCliCode : QString();
    // The invoice's own customer code is passed beside that of the selected customer, since it is
    // read from the header row and not from the selection.
    r.headerCliCode = hasInvoice() ? documents_->asString(QStringLiteral("CLICODE")).trimmed() : QString();
    r.comment = CommentMemo->toPlainText();
    PrintTicks& t = r.ticks;
    t.creditCoupon = creditCoupon_;
    t.fullyPaid = fullyPaid_;
    t.includeText = IncTextCheck->isChecked();
    t.noDiscount = NoDiscountCheck->isChecked();
    t.noCodes = NoCodesCheck->isChecked();
    // The tick counts only while the box is visible, because clearHeader() hides it without
    // unticking it.
    t.foreignCurrency = ForCurrCheck->isVisible() && ForCurrCheck->isChecked();
    t.contactNumber = IncContactNoCheck->isChecked();
    t.notes = IncNotesCheck->isChecked();
    t.letterhead = LetterheadCheck->isChecked();
    t.manualAddress = DeliveryAddrCheck->isChecked();
    t.contactAddressee = ContactAddresseeCheck->isChecked();
    t.exclTaxTotal = ExclTaxTotalCheck->isChecked();
    // With -1, meaning no report printer is set or it is not installed, the request keeps its
    // default printer choice.
    if (iPrinterId >= 0)
        r.printer = report::PrinterChoice::byIndex(iPrinterId);
    return r;
}

void TBillingForm::printClick(PrintButton button)
{
    if (!bBrowsing)
        return;
    const InvoicePrintRequest request = printRequest();
    // The preview is a child form: its closing must not reload the screen.
    bTablesOpen = false;
    const bool shown = printInvoice(this, button, request);
    bTablesOpen = true;
    // The manual delivery address applies to one document: once that was shown the tick goes off,
    // so the next print does not ask for it again. If nothing was shown it stays for another try.
    if (shown)
        DeliveryAddrCheck->setChecked(false);
}

void TBillingForm::EmailBtnClick()
{
    if (!bBrowsing)
        return;
    const InvoicePrintRequest request = printRequest();
    // Lowered as for printing: activations while the e-mail is prepared return early, so the
    // invoice is not reloaded and a comment that is not retained stays in the memo.
    bTablesOpen = false;
    emailInvoice(this, connection(), request);
    bTablesOpen = true;
}

// ---- Invoice search, clone and currency

void TBillingForm::InvSearchBtnClick()
{
    TInvoiceSrchForm list(this);
    list.iCoyCode = iCoyCode;
    list.sCliCode = sCliCode;
    list.setWindowTitle(QStringLiteral("List/select invoices for: ") + customerLabelText());
    list.SelectButton->setEnabled(bBrowsing);
    bTablesOpen = false;
    ui::showModal(list);
    // Raised again before the chosen invoice is shown, because showInvoice() returns at once while
    // the flag is down.
    bTablesOpen = true;
    if (list.bSelected && !list.sInvoiceNo.isEmpty()) {
        InvNoEdit->setText(list.sInvoiceNo);
        showInvoiceNo(list.sInvoiceNo);
    }
}

void TBillingForm::PayBtnClick()
{
    if (shownNumber_.isEmpty()) {
        ui::beep();
        ui::refuse(QStringLiteral("No invoice to pay!"));
        return;
    }
    // An invoice without lines is incomplete and has no amount to settle.
    if (DBGrid1->isEmpty()) {
        ui::beep();
        ui::refuse(QStringLiteral("There is nothing to pay.  The invoice is not complete."));
        return;
    }
    // A fully paid invoice opens no payment screen; it is just shown again, so the label tells
    // why. Otherwise the screen is opened by its registered name and gets the customer and invoice
    // through the context's details.
    if (!fullyPaid_) {
        ui::ScreenContext payment(this, iCoyCode);
        payment.details = CustomerInvoice{sCliCode, customerName_, shownNumber_};
        ui::openScreen(QStringLiteral("Pay invoice"), payment);
    }
    showInvoice();
    showPaymentState();
}

void TBillingForm::CloneBtnClick()
{
    if (!bBrowsing || !hasInvoice())
        return;
    if (creditCoupon_) {
        ui::refuse(kCloneCouponText);
        return;
    }
    const InvoiceRef source = invoiceRef();
    // The amount is read from the file by the invoice's link key and not taken from the total box,
    // so lines changed on another workstation are counted.
    const sys::Money due = db::moneyValue(
        connection().scalar(QStringLiteral("SELECT INVAMOUNT FROM CBINVOICE WHERE INVCLICOY = ?"), {source.linkKey()}));
    if (due.isZero()) {
        ui::refuse(kCloneNothingDueText);
        return;
    }
    if (linkCode_ == kMadeByJobBilling) {
        ui::refuse(kCloneJobBilledText);
        return;
    }
    if (ui::confirm(kCloneConfirmText, ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    const CloneResult result = cloneInvoice(connection(), source, sys::today());
    // A failed header and failed lines are told apart in the message. In both cases the form stays
    // on the source invoice.
    if (result.outcome != CloneOutcome::Cloned) {
        ui::showFailure(result.outcome == CloneOutcome::HeaderFailed ? kCloneHeaderFailedText : kCloneLinesFailedText);
        return;
    }
    ui::showMessage(kCloneDoneText + result.invoiceNo + QStringLiteral("."));
    // The list was read before the clone existed, so it is refreshed first; otherwise the new
    // number would not be found.
    documents_->refresh();
    showInvoiceNo(result.invoiceNo);
}

void TBillingForm::RecurringBtnClick()
{
    if (!bBrowsing)
        return;
    TRecInvoiceForm run(this);
    run.sCoyCode = QString::number(iCoyCode);
    ui::showModal(run);
    // The list is refreshed only after a run took place. The invoice on screen is then located
    // again by its number, as the refreshed list may leave the cursor elsewhere.
    if (run.bTranRun) {
        const QString shown = InvNoEdit->text().trimmed();
        documents_->refresh();
        if (!shown.isEmpty())
            showInvoiceNo(shown);
    }
}

void TBillingForm::CustomerOpsBtnClick()
{
    // Only the company is handed over, not the customer, so the hub begins with its own choice.
    // The customers are read again afterwards, because they can be changed from there.
    TBillClientForm hub(this);
    hub.iCoyCode = iCoyCode;
    hub.setWindowTitle(QStringLiteral("Maintain Customers for : ") + company_.name);
    // The hub and the invoice form open each other; neither may open the other again.
    hub.MaintainInvoicesBtn->hide();
    hub.MaintainInvoicesBtn->setEnabled(false);
    ui::showModal(hub);
    customers_->refresh();
}

void TBillingForm::ForeignCurrBtnClick()
{
    if (!bBrowsing || !hasInvoice())
        return;
    TForeignCurrenyForm form(this);
    const InvoiceRef shown = invoiceRef();
    form.iCoyCode = shown.coyCode;
    form.sCliCode = shown.cliCode;
    form.sInvoiceNo = shown.invoiceNo;
    ui::showModal(form);
    // The currency is part of the invoice row, so showing it again updates the currency tick, its
    // caption and the foreign invoice button.
    showInvoice();
}

// ---- Leaving

bool TBillingForm::previewOpen() const
{
    // Looks through the application's windows for a visible one with a preview's title, since this
    // form keeps no pointer to the preview. A preview that was closed but not yet destroyed is
    // invisible and does not count.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowTitle() == kPreviewCaption || w->windowTitle() == InvoicePreviewCaption))
            return true;
    return false;
}

void TBillingForm::ExitBtnClick()
{
    // A preview left open would outlive the form it was opened from, so the user closes it first.
    if (previewOpen()) {
        ui::beep();
        ui::refuse(kPreviewActive);
        return;
    }
    done(QDialog::Accepted);
}

bool TBillingForm::FormCloseQuery()
{
    // A header being entered has to be saved or cancelled first, so that typing is not lost by
    // closing the window. The Exit button is disabled in that state, but the window can be asked
    // to close in other ways.
    if (!bBrowsing) {
        ui::refuse(kCannotExit);
        return false;
    }
    return true;
}

} // namespace invoicing
