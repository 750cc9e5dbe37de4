// The quick quote form.
#include "quotes/QuickQuoteForm.h"

#include <exception>

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "invoicing/InvoiceNotesForm.h"
#include "invoicing/InvoicePrinting.h"
#include "invoicing/InvoiceRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/Format.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordKeys.h"
#include "quotes/CBQuoteDetailsForm.h"
#include "quotes/ClientQuoteSrchForm.h"
#include "quotes/CloneQuoteForm.h"
#include "quotes/QuoteLayout.h"
#include "quotes/QuoteTextForm.h"

namespace quotes {


// Lets a user browse a customer's quotes, change their headers, lines and texts, and print, e-mail
// or clone them to invoices. The constructor only builds widgets; FormActivate() opens the tables
// and shows the first data. mode_ says whether a header is being browsed, added or edited, and
// controlStates() carries it to the widgets, so it must run after each mode change. showQuote()
// copies the cursor row of documents_ into shownKey_ and shownNumber_, which identify the quote
// for later work on lines, totals and deletion. After a write, the form rereads its data before it
// redraws.
TQuickQuoteForm::TQuickQuoteForm(QWidget* parent)
    : CustomerDocumentForm(parent, {.section = QStringLiteral("QuickQuoteForm"),
                                    .documents = QStringLiteral("CBQUOTES"),
                                    .lines = QStringLiteral("QUOTEDET"),
                                    .lineKey = QStringLiteral("QUOCLICOY"),
                                    .lineNo = QStringLiteral("QUOLINENUM"),
                                    .newClientText = QStringLiteral("New "),
                                    .closedText = QStringLiteral(" is closed."),
                                    .closedUnlessOne = true})
{
    setWindowTitle(QStringLiteral("Quotes/estimates maintenance for : "));
    setBackgroundColour(ui::SeaGreenColour);
    setHelpContext(1600);

    const auto button = [this](const QString& caption, QWidget* parent, auto click, const QString& hint = {}) {
        return makeButton(caption, parent, click, hint);
    };
    // Takes the move as a pointer to member function, so that the customer and quote navigators
    // share one builder; the row's step is passed on to it.
    const auto navigator = [this](QWidget* parent, QList<QToolButton*>& buttons, auto move) {
        QHBoxLayout* row = navigatorRow(parent, buttons, [this, move](int step) { (this->*move)(step); });
        row->addStretch();
        return row;
    };
    // These boxes hold computed totals, so they can neither be typed in nor reached with the Tab
    // key.
    const auto readOnly = [](QLineEdit* box) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(110);
    };

    // Customer.
    AddressMemo->setFocusPolicy(Qt::NoFocus);
    AddressMemo->setFixedHeight(72);
    auto* customerLayout = new QGridLayout(CustomerGroup);
    customerLayout->addWidget(CustomerLabel, 0, 0, 1, 2);
    customerLayout->addWidget(AddressMemo, 1, 0, 3, 1);
    customerLayout->addWidget(SelectClientBtn, 1, 1);
    customerLayout->addWidget(NewClientBtn, 2, 1);
    customerLayout->addLayout(navigator(CustomerGroup, CustomerNavigator, &TQuickQuoteForm::moveCustomer), 3, 1);
    customerLayout->setColumnStretch(0, 1);

    FindGroup = new QGroupBox(QStringLiteral("  Find Customer     "), this);
    CodeSearchEdit = new QLineEdit(FindGroup);
    ui::fitToColumn(CodeSearchEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    NameSearchEdit = new QLineEdit(FindGroup);
    NameSearchEdit->setMaxLength(25);
    FindResultLabel = new QLabel(FindGroup);
    // Both searches run on every change of the text, so a customer can come up while the user is
    // still typing.
    connect(CodeSearchEdit, &QLineEdit::textChanged, this, [this] { CodeSearchEditChange(); });
    connect(NameSearchEdit, &QLineEdit::textChanged, this, [this] { NameSearchEditChange(); });
    auto* findLayout = new QGridLayout(FindGroup);
    findLayout->addWidget(new QLabel(QStringLiteral("Code :"), FindGroup), 0, 0);
    findLayout->addWidget(CodeSearchEdit, 0, 1);
    findLayout->addWidget(new QLabel(QStringLiteral("Name :"), FindGroup), 1, 0);
    findLayout->addWidget(NameSearchEdit, 1, 1);
    findLayout->addWidget(FindResultLabel, 2, 1);

    // Quote header.
    QuoteGroup = new QGroupBox(QStringLiteral(" Quote  "), this);
    QuoteIdEdit = new QLineEdit(QuoteGroup);
    QuoteIdEdit->setReadOnly(true);
    QuoteIdEdit->setFocusPolicy(Qt::NoFocus);
    QuoteIdEdit->setToolTip(QStringLiteral("Invoice number is generated automatically"));
    QuoteIdEdit->setMaximumWidth(130);
    QuoteSearchBtn = button(QStringLiteral("..."), QuoteGroup, [this] { QuoteSearchBtnClick(); },
                            QStringLiteral("View/Search/select quotes for this client."));
    QuoteSearchBtn->setMaximumWidth(30);
    OrderNoEdit = new QLineEdit(QuoteGroup);
    ui::fitToColumn(OrderNoEdit, QStringLiteral("CBQUOTES"), QStringLiteral("JOBNO"));
    OrderNoEdit->setMaximumWidth(130);
    ValidToPicker = new QDateEdit(QuoteGroup);
    ValidToPicker->setCalendarPopup(true);
    DatePicker = new QDateEdit(QuoteGroup);
    DatePicker->setCalendarPopup(true);
    DescEdit = new QLineEdit(QuoteGroup);
    DescEdit->setMaxLength(200);
    AddBtn = button(QStringLiteral("Add F2"), QuoteGroup, [this] { AddBtnClick(); });
    EditBtn = button(QStringLiteral("Edit F3"), QuoteGroup, [this] { EditBtnClick(); });
    SaveBtn = button(QStringLiteral("Save F4"), QuoteGroup, [this] { SaveBtnClick(); });
    CancelBtn = button(QStringLiteral("Cancel F5"), QuoteGroup, [this] { CancelBtnClick(); });
    DeleteBtn = button(QStringLiteral("Delete F6"), QuoteGroup, [this] { DeleteBtnClick(); });
    // Qt lets an auto-default button of a dialog answer the Enter key. Turning that off keeps
    // Enter from starting a delete by accident; the line delete button below gets the same
    // setting.
    DeleteBtn->setAutoDefault(false);
    auto* quoteLayout = new QGridLayout(QuoteGroup);
    quoteLayout->addWidget(new QLabel(QStringLiteral("Quote id : "), QuoteGroup), 0, 0);
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(QuoteIdEdit);
    idRow->addWidget(QuoteSearchBtn);
    idRow->addStretch();
    quoteLayout->addLayout(idRow, 0, 1);
    quoteLayout->addWidget(new QLabel(QStringLiteral("Order number (optional) :"), QuoteGroup), 0, 2);
    quoteLayout->addWidget(OrderNoEdit, 0, 3);
    quoteLayout->addWidget(new QLabel(QStringLiteral("Valid to  :"), QuoteGroup), 1, 0);
    quoteLayout->addWidget(ValidToPicker, 1, 1);
    quoteLayout->addWidget(new QLabel(QStringLiteral("Date :"), QuoteGroup), 1, 2);
    quoteLayout->addWidget(DatePicker, 1, 3);
    quoteLayout->addWidget(new QLabel(QStringLiteral("Description :"), QuoteGroup), 2, 0);
    quoteLayout->addWidget(DescEdit, 2, 1, 1, 3);
    auto* quoteButtons = navigator(QuoteGroup, QuoteNavigator, &TQuickQuoteForm::moveQuote);
    for (QPushButton* b : {AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn})
        quoteButtons->addWidget(b);
    quoteLayout->addLayout(quoteButtons, 3, 0, 1, 4);

    // Comment, invoice and e-mail.
    CommentGroup = new QGroupBox(QStringLiteral("  Comment  "), this);
    CommentMemo = new QPlainTextEdit(CommentGroup);
    CommentMemo->setFixedHeight(56);
    RetainCheck = new QCheckBox(QStringLiteral("Retain"), CommentGroup);
    // Connected to clicked, which Qt emits for the user's clicks but not for setChecked().
    // showQuote() and clearHeader() can therefore set the box without storing or erasing a
    // comment.
    connect(RetainCheck, &QCheckBox::clicked, this, [this] { RetainCheckClick(); });
    auto* commentLayout = new QVBoxLayout(CommentGroup);
    commentLayout->addWidget(CommentMemo);
    commentLayout->addWidget(RetainCheck);
    CreateInvoiceBtn = button(QStringLiteral("Create invoice"), this, [this] { CreateInvoiceBtnClick(); },
                              QStringLiteral("Clone the quote to an invoice"));
    EmailBtn = button(QStringLiteral("Email"), this, [this] { EmailBtnClick(); });

    // Lines.
    DetailsGroup = new QGroupBox(QStringLiteral("  Details  "), this);
    AddLineBtn = button(QStringLiteral("Add F10"), DetailsGroup, [this] { AddLineBtnClick(); });
    EditLineBtn = button(QStringLiteral("Edit F11"), DetailsGroup, [this] { EditLineBtnClick(); });
    DeleteLineBtn = button(QStringLiteral("Delete F12"), DetailsGroup, [this] { DeleteLineBtnClick(); });
    DeleteLineBtn->setAutoDefault(false);
    TextBtn = button(QStringLiteral("Text"), DetailsGroup, [this] { TextBtnClick(); },
                     QStringLiteral("Maintain text for the selected line."));
    auto* detailsLayout = new QHBoxLayout(DetailsGroup);
    for (QPushButton* b : {AddLineBtn, EditLineBtn, DeleteLineBtn, TextBtn})
        detailsLayout->addWidget(b);
    DBGrid1->setColumns({
        {QStringLiteral("LINEDESC"), QStringLiteral("Description"), 310, 310},
        {QStringLiteral("LINEITEM"), QStringLiteral("Unit of Measure"), 110},
        {QStringLiteral("LINEDISC"), QStringLiteral("Discount"), 75, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
        {QStringLiteral("LINEUNITS"), QStringLiteral("Units"), 75, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
        {QStringLiteral("LINEAMT"), QStringLiteral("Amount"), 90, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
        {QStringLiteral("LINEGST"), QStringLiteral("Tax"), 80, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
    });

    // Print controls.
    PrintGroup = new QGroupBox(QStringLiteral("  Print controls  "), this);
    PrintBtn = button(QStringLiteral("Preview/print"), PrintGroup, [this] { PrintBtnClick(); },
                      QStringLiteral("Print/preview quote"));
    IncNotesCheck = new QCheckBox(QStringLiteral("Include notes "), PrintGroup);
    EstimateCheck = new QCheckBox(QStringLiteral("Print as estimate"), PrintGroup);
    LetterheadCheck = new QCheckBox(QStringLiteral("Leave letterhead clear"), PrintGroup);
    IncTextCheck = new QCheckBox(QStringLiteral("Include text "), PrintGroup);
    NotesBtn = button(QStringLiteral("Change notes"), PrintGroup, [this] { NotesBtnClick(); });
    auto* printLayout = new QGridLayout(PrintGroup);
    printLayout->addWidget(PrintBtn, 0, 0);
    printLayout->addWidget(NotesBtn, 0, 1);
    printLayout->addWidget(IncNotesCheck, 1, 0);
    printLayout->addWidget(EstimateCheck, 1, 1);
    printLayout->addWidget(LetterheadCheck, 2, 0);
    printLayout->addWidget(IncTextCheck, 2, 1);

    // Totals, exit and status.
    ExclEdit = new QLineEdit(this);
    TaxEdit = new QLineEdit(this);
    TotalEdit = new QLineEdit(this);
    for (QLineEdit* box : {ExclEdit, TaxEdit, TotalEdit})
        readOnly(box);
    ExitBtn = button(QStringLiteral("Exit"), this, [this] { ExitBtnClick(); });
    ModeLabel = new QLabel(this);
    DateLabel = new QLabel(this);
    for (QLabel* panel : {ModeLabel, DateLabel})
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto* top = new QHBoxLayout;
    top->addWidget(CustomerGroup, 3);
    top->addWidget(FindGroup, 2);
    auto* right = new QVBoxLayout;
    right->addWidget(CommentGroup);
    auto* invoiceRow = new QHBoxLayout;
    invoiceRow->addWidget(CreateInvoiceBtn);
    invoiceRow->addWidget(EmailBtn);
    right->addLayout(invoiceRow);
    auto* middle = new QHBoxLayout;
    middle->addWidget(QuoteGroup, 3);
    middle->addLayout(right, 2);
    auto* lower = new QHBoxLayout;
    lower->addWidget(DetailsGroup, 3);
    lower->addWidget(PrintGroup, 2);
    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Total excl. tax. :"), this));
    totals->addWidget(ExclEdit);
    totals->addWidget(new QLabel(QStringLiteral("Total tax :"), this));
    totals->addWidget(TaxEdit);
    totals->addWidget(new QLabel(QStringLiteral("Total quote : "), this));
    totals->addWidget(TotalEdit);
    totals->addStretch();
    totals->addWidget(ExitBtn);
    auto* status = new QHBoxLayout;
    status->addWidget(ModeLabel, 1);
    status->addWidget(DateLabel);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(middle);
    outer->addLayout(lower);
    // Only the grid gets a stretch factor in this column, so extra window height goes to the
    // quote's lines.
    outer->addWidget(DBGrid1, 1);
    outer->addLayout(totals);
    outer->addLayout(status);

    bindFunctionKeys();
    resize(1000, 700);
}

TQuickQuoteForm::~TQuickQuoteForm() = default;

// Names the quote on show. While a quote is being added this is still the one shown before, which
// is why SaveBtnClick() builds its own reference.
QuoteRef TQuickQuoteForm::quoteRef() const
{
    return {iCoyCode, sCliCode, shownNumber_};
}

QString TQuickQuoteForm::modeText() const
{
    switch (mode_) {
    case Mode::Adding: return QStringLiteral("Adding quote.");
    case Mode::Editing: return QStringLiteral("Editing quote.");
    case Mode::Browsing: break;
    }
    return QStringLiteral("Browsing quotes.");
}

// ---- Activation

void TQuickQuoteForm::FormActivate()
{
    // Activation repeats whenever a child form closes; the form is set up once.
    if (bTablesOpen)
        return;
    // Setup order matters from here: the tables are opened first, then the company settings are
    // read, and only then is a customer or quote shown.
    setBackgroundColour(ui::SeaGreenColour);
    mode_ = Mode::Browsing;
    openTables();
    // If the tables did not open, setup stops here, and since bTablesOpen is still false the next
    // activation tries again.
    if (!bTablesOpen)
        return;
    readSettings();
    // A caller may preset a customer in sClientCode and one of its quotes in sInvNum. The quote
    // number is looked at only once the customer has been found, because showQuoteNo() refuses
    // while clientCoy_ is empty.
    if (!sClientCode.trimmed().isEmpty()) {
        if (selectCustomer(sClientCode.trimmed())) {
            if (!sInvNum.trimmed().isEmpty())
                showQuoteNo(sInvNum.trimmed());
        } else {
            // An unknown preset code leaves the form with no customer. The cleared hasCustomer_
            // and clientCoy_ send showQuote() down its empty branch, and AddBtnClick() refuses
            // until a customer is chosen.
            hasCustomer_ = false;
            sCliCode.clear();
            clientCoy_.clear();
            CustomerLabel->clear();
            AddressMemo->clear();
            showQuote();
        }
    } else {
        showCustomer();
    }
    DateLabel->setText(report::formatDate(sys::today(), QStringLiteral("dd mmmm yyyy")));
    controlStates();
}

// Fills company_, which showTotals() needs to split a total into its tax and the rest. Both reads
// share one try block: if the second fails, the settings already read are kept, the failure is
// shown and the form stays open.
void TQuickQuoteForm::readSettings()
{
    try {
        company_ = company::companySettings(connection(), iCoyCode);
        db::Query company(connection());
        company.setSql(QStringLiteral("SELECT BUSCODE, BUSNAME FROM CBCNTRL WHERE COYCODE = :iCoyCode"));
        company.bind(QStringLiteral("iCoyCode"), iCoyCode);
        company.open();
        // A company without a CBCNTRL row keeps the plain title set by the constructor.
        if (!company.eof())
            setWindowTitle(QStringLiteral("Quotes/estimates maintenance for : ")
                           + company.asString(QStringLiteral("BUSCODE")).trimmed() + QLatin1Char(' ')
                           + company.asString(QStringLiteral("BUSNAME")).trimmed());
    } catch (const db::Error&) {
        ui::showFailure(kCouldNotOpenTables);
    }
}

// ---- Customers

bool TQuickQuoteForm::selectCustomer(const QString& code)
{
    // customers_ is null until the tables are open, so a call made before that simply reports
    // failure.
    if (!customers_ || code.isEmpty())
        return false;
    // The class name in front is needed: without it this function would call itself without end.
    // The base class does the selecting, and this override adds the message in the search panel.
    if (!CustomerDocumentForm::selectCustomer(code)) {
        FindResultLabel->setText(kNotFound);
        return false;
    }
    FindResultLabel->clear();
    return true;
}

// Takes the first customer of the company, in order of the searched column, whose value matches
// the text regardless of case. The column and parameter names are placed in the SQL itself, so
// they must be fixed names from the code, as in the two callers below; the typed text is only ever
// bound.
void TQuickQuoteForm::findCustomer(const QString& field, const QString& parameter, const QString& text)
{
    // Text changes are ignored during an add or edit, because moving to another customer would
    // change sCliCode, under which SaveBtnClick() writes the header.
    if (!bTablesOpen || text.isEmpty() || !isBrowsing())
        return;
    db::Query q(connection());
    q.add(QStringLiteral("SELECT * FROM CLIENTS C"));
    q.add(QStringLiteral("WHERE UPPER(C.%1) LIKE UPPER(:%2) ESCAPE '\\'").arg(field, parameter));
    q.add(QStringLiteral("AND C.COYCODE =:iCoyCode"));
    // The code breaks ties, so two customers with the same name come in a fixed order and the same
    // text finds the same one.
    q.add(QStringLiteral("ORDER BY C.%1, C.CLICODE").arg(field));
    q.bind(parameter, db::containsPattern(text));
    q.bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
    q.open();
    // Only the first row is used. Without a match, the customer on show stays.
    if (!q.eof())
        selectCustomer(q.asString(QStringLiteral("CLICODE")).trimmed());
}

void TQuickQuoteForm::CodeSearchEditChange()
{
    findCustomer(QStringLiteral("CLICODE"), QStringLiteral("sCliCode"), CodeSearchEdit->text().trimmed());
}

void TQuickQuoteForm::NameSearchEditChange()
{
    findCustomer(QStringLiteral("LNAME"), QStringLiteral("sLName"), NameSearchEdit->text().trimmed());
}

void TQuickQuoteForm::QuoteSearchBtnClick()
{
    TClientQuoteSrchForm list(this);
    list.iCoyCode = iCoyCode;
    ui::showModal(list);
    // Closing the list without a choice leaves the current customer and quote alone.
    if (!list.bSelected || list.sCliCode.trimmed().isEmpty())
        return;
    // The chosen quote may belong to a different customer, so that customer has to be selected
    // before the number is looked for among the rows of documents_.
    if (selectCustomer(list.sCliCode.trimmed()))
        showQuoteNo(list.sQuoteNo.trimmed());
}

// ---- The shown quote

bool TQuickQuoteForm::showQuoteNo(const QString& number)
{
    // A false result means the form was not redrawn, whether for lack of tables, number or
    // customer or because no row has that number. A caller that needs a redraw in any case has to
    // call showQuote() itself.
    if (!documents_ || number.isEmpty() || clientCoy_.isEmpty())
        return false;
    if (!documents_->locate({QStringLiteral("QUOTENO")}, {number.trimmed()}))
        return false;
    showQuote();
    return true;
}

void TQuickQuoteForm::moveQuote(int step)
{
    // Redrawing reads the lines and the retained comment again, so it is done only when
    // moveCursor() returns true.
    if (!clientCoy_.isEmpty() && moveCursor(documents_.get(), step))
        showQuote();
}

// Empties the boxes but leaves shownKey_ and shownNumber_ alone. AddBtnClick() relies on this only
// for blank entry boxes; showQuote() clears the two identity fields itself when there is no quote.
void TQuickQuoteForm::clearHeader()
{
    QuoteIdEdit->clear();
    // A new quote is offered 30 days of validity: added on 1 March, it starts out valid to 31
    // March.
    ValidToPicker->setDate(sys::today().addDays(30));
    DatePicker->setDate(sys::today());
    TotalEdit->setText(QStringLiteral("0000.00"));
    ExclEdit->setText(QStringLiteral("0000.00"));
    TaxEdit->setText(QStringLiteral("00.00"));
    DescEdit->clear();
    OrderNoEdit->clear();
    CommentMemo->clear();
    RetainCheck->setChecked(false);
}

// All three boxes come from the one stored total. quoteTotals() works out the tax and the amount
// before tax from the company's settings, so company_ must have been read by then.
void TQuickQuoteForm::showTotals(sys::Money total)
{
    const QuoteTotals totals = quoteTotals(total, company_);
    TotalEdit->setText(totals.total.text());
    TaxEdit->setText(totals.gst.text());
    ExclEdit->setText(totals.excluding.text());
}

void TQuickQuoteForm::showQuote()
{
    const bool any = hasCustomer_ && documents_ && !clientCoy_.isEmpty() && !documents_->isEmpty();
    // The cursor can be on no row although there are quotes; the last one is then shown, so that
    // the reads below have a row to work on.
    if (any && !documents_->hasRow())
        documents_->last();
    if (!any) {
        clearHeader();
        // The identity is cleared together with the boxes, so that no later step can act on a
        // quote that is no longer shown.
        shownKey_.clear();
        shownNumber_.clear();
    } else {
        shownNumber_ = documents_->asString(QStringLiteral("QUOTENO")).trimmed();
        // The key and the number must always come from the same row: refreshTotals() reads by the
        // key, while quoteRef() passes on the number.
        shownKey_ = documents_->asString(QStringLiteral("CLIQUOTECO")).trimmed();
        QuoteIdEdit->setText(shownNumber_);
        showTotals(documents_->asMoney(QStringLiteral("QUAMOUNT")));
        DescEdit->setText(documents_->asString(QStringLiteral("QUDESC")));
        ValidToPicker->setDate(documents_->asDate(QStringLiteral("CURRTO")));
        DatePicker->setDate(documents_->asDate(QStringLiteral("QUDATE")));
        OrderNoEdit->setText(documents_->asString(QStringLiteral("JOBNO")).trimmed());
        // The comment is not a column of the quote row. It is kept under the database path and the
        // quote number, and the Retain box is ticked exactly when a non-empty one is found.
        const QString comment = invoicing::retainedComment(connection().path(), shownNumber_);
        CommentMemo->setPlainText(comment);
        RetainCheck->setChecked(!comment.isEmpty());
    }
    // Runs for both branches and only after the identity is settled, so the grid follows the quote
    // now on show, including when there is none.
    readLines();
    DBGrid1->setVisible(hasQuote());
    controlStates();
}

void TQuickQuoteForm::refreshTotals()
{
    if (!hasQuote())
        return;
    // Asks the table directly, because the row held by documents_ may still carry the amount from
    // before a line was added, changed or deleted. This way the cursor need not be refreshed after
    // each line.
    const QVariant total = connection().scalar(QStringLiteral("SELECT QUAMOUNT FROM CBQUOTES WHERE CLIQUOTECO = ? AND COYCODE = ?"),
                                               {shownKey_, iCoyCode});
    showTotals(db::moneyValue(total, QStringLiteral("QUAMOUNT")));
}

// ---- Modes and control states

void TQuickQuoteForm::setMode(Mode mode)
{
    mode_ = mode;
    controlStates();
}

// Works out every state afresh from the mode and whether a quote is shown, so it can be called at
// any time and in any order. During an add or edit, the customer, search, line and navigation
// controls are locked, which keeps the header being typed tied to its customer and quote.
void TQuickQuoteForm::controlStates()
{
    const bool browsing = isBrowsing();
    QuoteGroup->setEnabled(true);
    for (QWidget* box : std::initializer_list<QWidget*>{OrderNoEdit, ValidToPicker, DatePicker, DescEdit})
        box->setEnabled(!browsing);
    CustomerGroup->setEnabled(browsing);
    FindGroup->setEnabled(browsing);
    DetailsGroup->setEnabled(browsing && hasQuote());
    DBGrid1->setEnabled(browsing);
    SaveBtn->setEnabled(!browsing);
    CancelBtn->setEnabled(!browsing);
    // These depend on the mode alone. With no quote on show they stay enabled, and the print,
    // e-mail and invoice handlers test for a quote themselves.
    for (QWidget* w : std::initializer_list<QWidget*>{AddBtn, ExitBtn, PrintBtn, QuoteSearchBtn, IncNotesCheck,
                                                      CreateInvoiceBtn, NotesBtn, EmailBtn})
        w->setEnabled(browsing);
    // A quote can only be changed or deleted while one is shown.
    ui::enableOnRecord({EditBtn, DeleteBtn}, browsing, hasQuote());
    for (QToolButton* b : QuoteNavigator)
        b->setEnabled(browsing);
    ModeLabel->setText(modeText());
    // Has to follow the enabling above, since Qt gives no keyboard focus to a disabled widget.
    if (!browsing)
        OrderNoEdit->setFocus();
}

// ---- Header

void TQuickQuoteForm::AddBtnClick()
{
    if (!isBrowsing())
        return;
    // The closed flag counts only together with a selected customer; without one, the next test
    // gives the fitting message.
    if (hasCustomer_ && customerClosed_) {
        ui::refuse(kClosedNoQuote);
        return;
    }
    if (!hasCustomer_) {
        ui::refuse(kNoClientForQuote);
        return;
    }
    QString number;
    try {
        // The number is taken now and not at the save, so that it can be shown while the header is
        // typed. If this fails, the form is still browsing and nothing on it has changed.
        number = takeQuoteNumber(connection(), iCoyCode);
    } catch (const db::Error&) {
        ui::showFailure(kNumberNotTaken);
        return;
    }
    // Sets the mode directly instead of through setMode(), so that the controls are updated once,
    // after the boxes have been emptied and the number filled in.
    mode_ = Mode::Adding;
    clearHeader();
    // The grid still holds the lines of the quote shown before, which do not belong to the new
    // one.
    DBGrid1->setVisible(false);
    takenNumber_ = number;
    QuoteIdEdit->setText(number);
    controlStates();
}

void TQuickQuoteForm::EditBtnClick()
{
    if (!isBrowsing() || !hasQuote())
        return;
    setMode(Mode::Editing);
}

void TQuickQuoteForm::SaveBtnClick()
{
    if (isBrowsing())
        return;
    // Remembered before the mode is reset, as it decides both the number used and whether the row
    // is inserted or rewritten.
    const bool adding = isAdding();
    // While adding, the new number exists only in the box, and shownNumber_ still names the
    // earlier quote. While editing, the quote on show is the one to rewrite.
    const QuoteRef ref{iCoyCode, sCliCode, adding ? QuoteIdEdit->text().trimmed() : shownNumber_};
    QuoteHeader header;
    header.orderNo = OrderNoEdit->text().trimmed();
    header.validTo = ValidToPicker->date();
    header.date = DatePicker->date();
    header.description = DescEdit->text();
    try {
        // A duplicate number ends the save with the form still in its mode, so nothing the user
        // typed is lost.
        if (saveQuoteHeader(connection(), ref, header, adding) == QuoteSave::DuplicateNumber) {
            ui::refuse(kDuplicateQuoteNumber);
            return;
        }
    } catch (const db::Error&) {
        // The save wrote nothing: the user may save again or cancel.
        ui::showFailure(kQuoteNotSaved);
        return;
    }
    // The mode must change before the redraw, because showQuote() ends in controlStates(), which
    // would otherwise keep the form locked for entry.
    mode_ = Mode::Browsing;
    takenNumber_.clear();
    // Brings the saved row into documents_; without this, a new quote could not be located and an
    // edited one would show its old values.
    documents_->refresh();
    showQuoteNo(ref.quoteNo);
    // After an add whose row cannot be located, shownNumber_ still names the earlier quote.
    // Redrawing from the cursor then replaces the typed header and frees the controls again.
    if (shownNumber_ != ref.quoteNo)
        showQuote();
}

void TQuickQuoteForm::CancelBtnClick()
{
    if (isBrowsing())
        return;
    // A number taken by Add stays used.
    mode_ = Mode::Browsing;
    takenNumber_.clear();
    // Nothing was written during the add or edit, so redrawing from the cursor row is enough to
    // drop what was typed. It also brings back the grid that an add has hidden.
    showQuote();
}

void TQuickQuoteForm::DeleteBtnClick()
{
    if (!isBrowsing())
        return;
    if (!hasQuote()) {
        ui::showMessage(kNothingToDelete);
        return;
    }
    if (ui::confirm(kConfirmDeleteQuote, ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    try {
        deleteQuote(connection(), quoteRef());
    } catch (const LineTextsNotWritten& failure) {
        // The quote is gone; only its texts stay behind.
        ui::refuse(failure.lineNumbers.isEmpty() ? kQuoteDeletedCommentKept : kQuoteDeletedTextsKept.arg(failure.lineList()));
    } catch (const std::exception&) {
        ui::showFailure(kQuoteLinesNotDeleted);
        return;
    }
    // The deleted row has to leave documents_ before showQuote() picks the next one to show.
    documents_->refresh();
    showQuote();
}

// Recognises an open preview by its caption, so PrintBtnClick() must give its layout this same
// caption. The message tells the user which action was refused.
bool TQuickQuoteForm::previewOpen(const QString& message) const
{
    return report::Preview::refuseIfOpen(kQuotePreviewCaption, message);
}

void TQuickQuoteForm::ExitBtnClick()
{
    if (previewOpen(kPreviewActiveExit))
        return;
    done(QDialog::Rejected);
}

bool TQuickQuoteForm::FormCloseQuery()
{
    // An unsaved header has to be saved or cancelled before the form may close. The disabled Exit
    // button alone would not stop the other ways of closing a window.
    if (!isBrowsing()) {
        ui::refuse(kCannotExit);
        return false;
    }
    return true;
}

// ---- Lines

void TQuickQuoteForm::openLineEditor(const QString& actType)
{
    // Noted before the editor opens, because rereading the lines afterwards can lose the grid's
    // current row.
    const int row = DBGrid1->currentRow();
    TCBQuoteDetailsForm editor(this);
    // The editor gets the line count and the current line number as they are at opening. The
    // connection is passed as a pointer and stays in use, which holds because the editor is modal
    // and ends within this function.
    editor.quote = {.connection = &connection(),
                    .ref = quoteRef(),
                    .company = company(),
                    .chainPriceBreaks = chainPriceBreaks(),
                    .lineCount = lineCount(),
                    .currentLineNo = currentLineNo()};
    editor.sCliCode = sCliCode;
    editor.iLevel = iLevel;
    editor.sActType = actType;
    ui::showModal(editor);
    // Done however the editor was closed, as it may have saved something before that.
    readLines();
    // An edit returns to the same row if it still exists, and an add goes to the last one. Rows
    // count from 0, so with six lines after an add, row 5 is selected.
    if (actType == kEditLine && row >= 0 && row < lineCount())
        setCurrentLine(row);
    else if (actType == kAddLine && lineCount() > 0)
        setCurrentLine(lineCount() - 1);
    refreshTotals();
    controlStates();
}

void TQuickQuoteForm::AddLineBtnClick()
{
    if (!isBrowsing() || !hasQuote())
        return;
    // Only new lines are barred for a closed customer; the edit and delete handlers below make no
    // such test.
    if (customerClosed_) {
        ui::refuse(kClosedNoLines);
        return;
    }
    openLineEditor(kAddLine);
}

void TQuickQuoteForm::EditLineBtnClick()
{
    if (!isBrowsing() || !hasQuote())
        return;
    if (DBGrid1->isEmpty()) {
        ui::showMessage(kClickAddForLine);
        return;
    }
    openLineEditor(kEditLine);
}

void TQuickQuoteForm::DeleteLineBtnClick()
{
    if (!isBrowsing() || !hasQuote())
        return;
    if (DBGrid1->isEmpty()) {
        ui::refuse(kNoDetailsToDelete);
        return;
    }
    // currentRow() can be negative when no row is current; taking 0 instead keeps the later
    // selection within the grid.
    const int row = std::max(0, DBGrid1->currentRow());
    try {
        deleteQuoteLine(connection(), quoteRef(), currentLineNo());
    } catch (const LineTextsNotWritten& failure) {
        // The line itself is gone and only its text remains, so the handler carries on and
        // redraws. Any other failure returns early with the grid unchanged.
        ui::refuse(kLineDeletedTextKept.arg(failure.lineList()));
    } catch (const std::exception&) {
        ui::showFailure(kQuoteLinesNotDeleted);
        return;
    }
    readLines();
    // Selects the line that moved into the deleted one's place. Deleting row 1 of four keeps row
    // 1, while deleting row 3 leaves three lines and selects row 2.
    if (lineCount() > 0)
        setCurrentLine(std::min(row, lineCount() - 1));
    refreshTotals();
    controlStates();
}

void TQuickQuoteForm::TextBtnClick()
{
    if (!isBrowsing() || !hasQuote())
        return;
    if (DBGrid1->isEmpty()) {
        ui::refuse(kNoLineForText);
        return;
    }
    // The text is found by company, quote number and line number. It has no part in the amounts,
    // so neither lines nor totals are reread afterwards.
    TQuoteTextForm editor(this);
    editor.sCoyCode = QString::number(iCoyCode);
    editor.iLineNo = currentLineNo();
    editor.sQuote = shownNumber_;
    editor.setWindowTitle(QStringLiteral("Text for quote item."));
    ui::showModal(editor);
}

// ---- Comment

void TQuickQuoteForm::RetainCheckClick()
{
    // Read from the box and not from shownNumber_, so that during an add the comment is kept under
    // the new quote's number.
    const QString number = QuoteIdEdit->text().trimmed();
    try {
        if (RetainCheck->isChecked()) {
            // Stores the comment as it reads at the moment the box is ticked.
            if (!number.isEmpty())
                invoicing::retainComment(connection().path(), number, CommentMemo->toPlainText());
        } else if (!number.isEmpty()) {
            // Unticking both erases the stored comment and empties the memo. The memo is cleared
            // second, so if erasing fails the text is still on screen.
            invoicing::forgetComment(connection().path(), number);
            CommentMemo->clear();
        }
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

// ---- Print, e-mail, invoice, notes

void TQuickQuoteForm::PrintBtnClick()
{
    if (previewOpen(kPreviewActivePrint) || !hasQuote())
        return;
    try {
        // Both layouts share the base class QuoteLayout, so the options below are set once for
        // either of them.
        std::unique_ptr<QuoteLayout> layout;
        if (IncTextCheck->isChecked())
            layout = std::make_unique<TPrintQuickQuoteTextForm>(connection());
        else
            layout = std::make_unique<TPrintQuickQuoteForm>(connection());
        // Taken from the memo, so the comment is printed whether or not it is retained.
        layout->sComment = CommentMemo->toPlainText();
        layout->bIncNotes = IncNotesCheck->isChecked();
        layout->bLetterhead = LetterheadCheck->isChecked();
        layout->bEstimate = EstimateCheck->isChecked();
        layout->iCoyCode = iCoyCode;
        // previewOpen() looks for this caption; with another one, a second print or an exit would
        // not notice the open preview.
        layout->caption = kQuotePreviewCaption;
        layout->sQuoteNo = QuoteIdEdit->text().trimmed();
        layout->sClientCoy = clientCoy_;
        layout->preview(this);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

void TQuickQuoteForm::EmailBtnClick()
{
    if (previewOpen(kPreviewActiveEmail) || !hasQuote())
        return;
    // Read once, so that the file name and the document's own heading choice cannot disagree.
    const bool estimate = EstimateCheck->isChecked();
    // The last argument writes the PDF to the path it is handed. It captures local variables by
    // reference, so it may only be called while emailDocument() is running.
    invoicing::emailDocument(
        this, connection(),
        {iCoyCode, sCliCode, estimate ? QStringLiteral("estimate.pdf") : QStringLiteral("quote.pdf"),
         QStringLiteral("Order confirmation"), QStringLiteral("QUOTE")},
        [&](const QString& pdf) {
            // The e-mailed quote is always the plain layout.
            TPrintQuickQuoteForm layout(connection());
            layout.sComment = CommentMemo->toPlainText();
            layout.bIncNotes = IncNotesCheck->isChecked();
            layout.bLetterhead = LetterheadCheck->isChecked();
            layout.bEstimate = estimate;
            layout.iCoyCode = iCoyCode;
            layout.sQuoteNo = QuoteIdEdit->text().trimmed();
            layout.sClientCoy = clientCoy_;
            return layout.exportPdf(pdf);
        });
}

void TQuickQuoteForm::CreateInvoiceBtnClick()
{
    if (!isBrowsing() || !hasQuote())
        return;
    if (customerClosed_) {
        ui::refuse(kClosedNoInvoice);
        return;
    }
    const QString quoteId = QuoteIdEdit->text().trimmed();
    if (quoteId.isEmpty()) {
        ui::refuse(kNoQuoteToClone);
        return;
    }
    // The invoice number is derived from the quote's number, so cloning the same quote again
    // arrives at the same number. Finding it taken is therefore how an earlier clone is
    // recognised, and no mark on the quote is needed.
    const QString invoiceNo = invoiceNumberOf(quoteId);
    try {
        if (invoicing::invoiceNumberTaken(connection(), iCoyCode, invoiceNo)) {
            ui::showMessage(kAlreadyCloned);
            return;
        }
    } catch (const db::Error& e) {
        // If the check itself fails, the clone form is not opened, since it is then unknown
        // whether the number is free.
        ui::showError(e.message());
        return;
    }
    TCloneQuoteForm clone(this);
    clone.connection = &connection();
    clone.sCliCode = sCliCode;
    clone.sInvNum = invoiceNo;
    clone.sCoyCode = QString::number(iCoyCode);
    clone.sQuoNum = quoteId;
    clone.setWindowTitle(QStringLiteral("Cloning quote ") + quoteId + QStringLiteral(" to invoice number ") + invoiceNo);
    // Offers the quote's description as the starting text for the invoice.
    clone.DescEdit->setText(DescEdit->text());
    ui::showModal(clone);
}

void TQuickQuoteForm::NotesBtnClick()
{
    invoicing::TInvoiceNotesForm notes(this);
    // The notes are chosen by company and document type alone. No quote number is passed, so a
    // change is not confined to the quote on show.
    notes.iCoyCode = iCoyCode;
    notes.sType = QStringLiteral("QUOTE");
    ui::showModal(notes);
}

} // namespace quotes
