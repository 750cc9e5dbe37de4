// The recurring-invoice run screen: the due list, one run per click, the print of each invoice.
#include "invoicing/RecInvoiceForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "invoicing/CBRecInvoiceForm.h"
#include "invoicing/InvoicePrinting.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/RecurringInvoices.h"
#include "layouts/InvoiceLayout.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateDelegate.h"

namespace invoicing {

namespace {

// Lists one company's active recurring invoices whose next run date has come, and makes one
// invoice for each accepted click of Run. queryDue opens due_ and gives it to the grid as its
// source, and a change of row sets the customer label and whether Run is enabled. RunBtnClick
// notes the selected row, has its invoice made, prints it and reads the list again. While bRunning
// is set, row changes are ignored and the form refuses to close. The grid must be detached before
// due_ is released.
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
// The caption by which a second invoice preview is refused.
const QString kInvoiceCaption = QStringLiteral("Invoice");

} // namespace

TRecInvoiceForm::TRecInvoiceForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("RecInvoiceForm"))
{
    setWindowTitle(QStringLiteral("Run recurring Invoices"));
    setHelpContext(1770);
    setBackgroundColour(ui::SeaGreenColour);

    ClientLabel = new QLabel(this);
    QFont bold = ClientLabel->font();
    bold.setBold(true);
    ClientLabel->setFont(bold);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({
        {QStringLiteral("FULLNAME"), QStringLiteral("Customer "), 220, 160},
        {QStringLiteral("DESCR"), QStringLiteral("Description"), 280, 200},
        {QStringLiteral("AMOUNT"), QStringLiteral("Amount"), 90, 0, kRight, 2},
        {QStringLiteral("NEXTRUN"), QStringLiteral("Next run date"), 140},
        {QStringLiteral("LASTINVNO"), QStringLiteral("Last invoice"), 100},
    });
    // Column 3, counted from 0, is NEXTRUN; moving the columns above means changing this index.
    ui::showLongDates(DBGrid1, 3);
    DBGrid1->setRowChanged([this](int) { DBGrid1RowChanged(); });

    NotesCheck = new QCheckBox(QStringLiteral("Include notes "), this);
    LetterheadCheck = new QCheckBox(QStringLiteral("Use preprinted  letterhead"), this);
    SlipCheck = new QCheckBox(QStringLiteral("Include payment slip"), this);
    PreviewCheck = new QCheckBox(QStringLiteral("Preview invoice"), this);
    auto* print = new QGroupBox(this);
    auto* printLayout = new QHBoxLayout(print);
    for (QCheckBox* box : {NotesCheck, LetterheadCheck, SlipCheck, PreviewCheck})
        printLayout->addWidget(box);
    printLayout->addStretch();

    RunBtn = new QPushButton(QStringLiteral("Run"), this);
    SetupBtn = new QPushButton(QStringLiteral("Set up invoice"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    for (QPushButton* b : {RunBtn, SetupBtn, ExitBtn})
        b->setAutoDefault(false);
    connect(RunBtn, &QPushButton::clicked, this, [this] { RunBtnClick(); });
    connect(SetupBtn, &QPushButton::clicked, this, [this] { SetupBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(RunBtn);
    buttons->addWidget(SetupBtn);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ClientLabel);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(print);
    layout->addLayout(buttons);
    resize(900, 520);
}

// due_ is a member and is destroyed before the base class deletes the child widgets, so the grid
// has to let go of the query first.
TRecInvoiceForm::~TRecInvoiceForm()
{
    DBGrid1->clearSource();
}

// Text that is not a number gives 0.
int TRecInvoiceForm::coyCode() const
{
    return sCoyCode.trimmed().toInt();
}

// Each showing starts with the four print options off; choices from an earlier showing are not
// kept.
void TRecInvoiceForm::FormShow()
{
    for (QCheckBox* box : {NotesCheck, LetterheadCheck, SlipCheck, PreviewCheck})
        box->setChecked(false);
}

void TRecInvoiceForm::FormActivate()
{
    ClientLabel->clear();
    bRunning = false;
    try {
        setWindowTitle(QStringLiteral("Recurring invoices processing for :  ")
                       + company::companySettings(connection(), coyCode()).name);
    } catch (const db::Error& e) {
        // A failed read of the company's name costs only the title; the due list is still queried.
        ui::showFailure(e.message());
    }
    queryDue();
}

void TRecInvoiceForm::queryDue()
{
    // The grid lets go of the old query before reset destroys it.
    DBGrid1->clearSource();
    due_.reset();
    try {
        due_ = std::make_unique<db::Query>(connection());
        // The left join keeps definitions whose customer is not on file; their CLIFOUND comes back
        // null, which DBGrid1RowChanged tests. The comparison with the run date also takes in
        // overdue runs, so one set for yesterday is still listed today.
        due_->setSql(QStringLiteral("SELECT R.*, C.FULLNAME, C.CLIENTCOY AS CLIFOUND FROM CBINVRECTR R "
                                    "LEFT JOIN CLIENTS C ON C.CLIENTCOY = R.CLIENTCOY "
                                    "WHERE R.COYNO = :iCoyCode AND R.NEXTRUN <= :dRunDate "
                                    "AND R.TRACTIVE = :iTractive ORDER BY R.NEXTRUN, R.DESCR"));
        due_->bind(QStringLiteral("iCoyCode"), coyCode());
        due_->bind(QStringLiteral("dRunDate"), sys::today());
        due_->bind(QStringLiteral("iTractive"), 1);
        due_->open();
        DBGrid1->setSource(due_.get());
    } catch (const db::Error& e) {
        // After a failure due_ is null, which the other methods read as an empty list.
        DBGrid1->clearSource();
        due_.reset();
        ui::showFailure(e.message());
    }
    const bool any = due_ && !DBGrid1->isEmpty();
    RunBtn->setEnabled(any);
    if (any) {
        DBGrid1->setCurrentRow(0);
        // Called directly so that the label and Run match the first row even if setting the
        // current row reports no change.
        DBGrid1RowChanged();
    }
}

void TRecInvoiceForm::DBGrid1RowChanged()
{
    // During a run this also keeps a moving selection from enabling Run again.
    if (!due_ || DBGrid1->isEmpty() || bRunning)
        return;
    const QString name = DBGrid1->currentValue(QStringLiteral("FULLNAME")).toString().trimmed();
    // Tested on the joined key and not on the name, so a customer on file with a blank name still
    // counts as found.
    const bool found = !DBGrid1->currentValue(QStringLiteral("CLIFOUND")).toString().trimmed().isEmpty();
    ClientLabel->setText(found ? kRecurringClientLabel + name : kRecurringNoClient);
    RunBtn->setEnabled(found);
}

void TRecInvoiceForm::RunBtnClick()
{
    if (!due_ || DBGrid1->isEmpty()) {
        ui::refuse(kRecurringNoneDue);
        return;
    }
    // Set before the run starts, so that a close request or a row change arriving meanwhile is
    // turned away.
    bRunning = true;
    RunBtn->setEnabled(false);
    ExitBtn->setEnabled(false);
    // The definition selected now is the one run, whatever the list shows afterwards.
    const qint64 id = due_->recordId();
    // These are copied now so that the print and the messages speak of the definition being run.
    const QDate shownNextRun = DBGrid1->currentValue(QStringLiteral("NEXTRUN")).toDate();
    const QString lastInvNo = DBGrid1->currentValue(QStringLiteral("LASTINVNO")).toString().trimmed();
    const QString cliCode = DBGrid1->currentValue(QStringLiteral("WHO")).toString().trimmed();
    const QString description = DBGrid1->currentValue(QStringLiteral("DESCR")).toString().trimmed();

    const RecurringRun run = runRecurringInvoice(connection(), coyCode(), id, shownNextRun, sys::today());
    // Becomes 0 when the run returns no readable number.
    iNextInvNo = run.invoiceNo.toInt();
    switch (run.outcome) {
    case RecurringOutcome::Made:
        // The run counts as made whatever becomes of the print, as printInvoice reports standard
        // exceptions itself and does not pass them on.
        printInvoice(run.invoiceNo, cliCode);
        bTranRun = true;
        break;
    case RecurringOutcome::NoTemplate:
        // The message carries the last invoice number from the list, to tell the user which
        // invoice is concerned.
        ui::refuse(recurringFailedText(description, cliCode,
                                       kRecurringNoTemplate + QLatin1Char('\n') + kRecurringNoDetailsStart + lastInvNo
                                           + QStringLiteral(" ") + kRecurringNoDetailsEnd));
        bTranRun = false;
        break;
    case RecurringOutcome::Failed:
        ui::refuse(recurringFailedText(description, cliCode, run.error));
        bTranRun = false;
        break;
    }
    // Must be cleared before queryDue, whose call to DBGrid1RowChanged would otherwise return at
    // once and leave the label and Run out of date.
    bRunning = false;
    // Only a made invoice calls for a fresh list; after a failure the list stays as it is and Run
    // is enabled again for another try.
    if (bTranRun)
        queryDue();
    else
        RunBtn->setEnabled(due_ && !DBGrid1->isEmpty());
    ExitBtn->setEnabled(true);
}

void TRecInvoiceForm::printInvoice(const QString& invoiceNo, const QString& cliCode)
{
    // An open invoice preview stops a direct print as well as a second preview. The check goes by
    // caption, so the layout below is given the same one.
    if (report::Preview::refuseIfOpen(kInvoiceCaption, layouts::PreviewActiveText))
        return;
    try {
        // The payment slip is a matter of which layout is created, not of an option set on it.
        std::unique_ptr<layouts::InvoiceLayout> layout = createInvoiceLayout(
            SlipCheck->isChecked() ? QStringLiteral("TClientRAInvoice") : QStringLiteral("TClientInvoice"));
        layout->caption = kInvoiceCaption;
        layout->iCoyCode = coyCode();
        layout->sInvoiceNo = invoiceNo;
        layout->sCliCode = cliCode;
        layout->sComment.clear();
        layout->bUseContact = false;
        layout->bIncNotes = NotesCheck->isChecked();
        layout->bLetterhead = LetterheadCheck->isChecked();
        layout->bIncPhNo = false;
        if (PreviewCheck->isChecked())
            layout->preview(this);
        else
            layout->print();
    } catch (const std::exception& e) {
        // The invoice is on file whatever its print does: say why it did not print.
        ui::showError(QString::fromUtf8(e.what()));
    }
}

void TRecInvoiceForm::SetupBtnClick()
{
    TCBRecInvoiceForm setup(this);
    setup.iCoyCode = coyCode();
    ui::showModal(setup);
    // The set-up may have added or changed definitions, so the list is read again once the dialog
    // returns.
    queryDue();
}

void TRecInvoiceForm::ExitBtnClick()
{
    close();
}

bool TRecInvoiceForm::FormCloseQuery()
{
    return !bRunning;
}

// Released in order of dependence: the grid reads the query, and the query uses the connection.
void TRecInvoiceForm::FormClose()
{
    DBGrid1->clearSource();
    due_.reset();
    closeConnection();
}

// Checks due_ first, so a failed query counts as no rows.
int TRecInvoiceForm::dueCount() const
{
    return due_ ? DBGrid1->rowCount() : 0;
}

// A row outside the list is ignored, which on an empty list means every row.
void TRecInvoiceForm::moveTo(int row)
{
    if (row >= 0 && row < dueCount())
        DBGrid1->setCurrentRow(row);
}

} // namespace invoicing
