// The copy and transfer dialog of a job estimate.
#include "quotes/TransQuoteForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/CustomerCodes.h"
#include "jobs/JobCards.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "quotes/JobEstimates.h"

namespace quotes {

namespace {

// Lets the user choose a customer and one of that customer's job cards, then copies the source
// estimate there. Typing, the customer list and the navigator all change the code box, whose
// change signal looks up the customer and fills the job grid. The found code, row identity and
// link key are kept from that lookup, and the transfer goes ahead only while the box still shows
// the found code. FormActivate must have run first, as it opens the connection and makes the job
// query, and bRunning blocks moves, transfers and leaving during a copy.
QToolButton* navButton(QWidget* parent, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    return b;
}

} // namespace

TTransQuoteForm::TTransQuoteForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("TransQuoteForm"))
{
    setBackgroundColour(ui::HubColour);
    // Without a close button the Exit button is the way out, in step with FormCloseQuery().
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    HeadingLabel = new QLabel(QStringLiteral("Destination customer and job :"), this);
    CustCodeEdit = new ui::CodeBox(this);
    ui::fitToColumn(CustCodeEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    CustCodeEdit->setMaximumWidth(120);
    CustPickBtn = navButton(this, QStringLiteral("..."));
    CustNameLabel = new QLabel(this);
    auto* custNavigator = new ui::RecordNavigator(this, ui::RecordNavigator::Step([this](int step) { moveCustomer(step); }));
    FirstCustBtn = custNavigator->FirstButton;
    PriorCustBtn = custNavigator->PriorButton;
    NextCustBtn = custNavigator->NextButton;
    LastCustBtn = custNavigator->LastButton;
    JobGrid = new ui::DataGrid(this);
    JobGrid->setColumns({{QStringLiteral("JOBNO"), QStringLiteral("Job Card"), 110},
                         {QStringLiteral("DESC"), QStringLiteral("Description"), 260, 64}});
    auto* jobNavigator = new ui::RecordNavigator(this, ui::RecordNavigator::Step([this](int step) { moveJob(step); }));
    FirstJobBtn = jobNavigator->FirstButton;
    PriorJobBtn = jobNavigator->PriorButton;
    NextJobBtn = jobNavigator->NextButton;
    LastJobBtn = jobNavigator->LastButton;
    TransferBtn = new QPushButton(QStringLiteral("&Transfer"), this);
    ExitBtn = new QPushButton(QStringLiteral("&Exit"), this);
    // Neither button is an automatic default, so Enter in the code box does not start a transfer
    // or leave.
    TransferBtn->setAutoDefault(false);
    ExitBtn->setAutoDefault(false);

    auto* custRow = new QHBoxLayout;
    custRow->addWidget(CustCodeEdit);
    custRow->addWidget(CustPickBtn);
    custRow->addWidget(CustNameLabel, 1);
    custRow->addWidget(custNavigator);
    auto* jobNav = new QHBoxLayout;
    jobNav->addWidget(jobNavigator);
    jobNav->addStretch();
    jobNav->addWidget(TransferBtn);
    jobNav->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HeadingLabel);
    layout->addLayout(custRow);
    layout->addWidget(JobGrid, 1);
    layout->addLayout(jobNav);
    resize(560, 380);

    // The signal also fires when code sets a different text, which is how the navigator loads its
    // customer's jobs.
    connect(CustCodeEdit, &QLineEdit::textChanged, this, [this] { CustCodeEditChange(); });
    connect(CustPickBtn, &QToolButton::clicked, this, [this] { CustPickBtnClick(); });
    connect(TransferBtn, &QPushButton::clicked, this, [this] { TransferBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
}

TTransQuoteForm::~TTransQuoteForm()
{
    // Inside a destructor this calls the class's own version. It releases the grid and query while
    // the child widgets still exist.
    FormClose();
}

void TTransQuoteForm::FormActivate()
{
    bTablesOpen = false;
    try {
        // The job query is made once, with the connection, and kept through later activations.
        if (!hasConnection())
            jobs_ = std::make_unique<db::Query>(connection());
        bTablesOpen = true;
        // Must come before moveCustomer(), which does nothing while bRunning is set.
        setRunning(false);
        // Back from the customer list the box keeps what was typed; only the customer found
        // last is read again, its code as the list may have left it.
        if (customerId_ == 0)
            moveCustomer(-2);
        else if (!foundCode_.isEmpty() && CustCodeEdit->text().trimmed() == foundCode_)
            CustCodeEdit->setText(connection().scalar(QStringLiteral("SELECT CLICODE FROM CLIENTS WHERE %1 = ?").arg(db::identity()),
                                                      {customerId_}).toString().trimmed());
        dCopiedTotal = {};
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

bool TTransQuoteForm::FormCloseQuery()
{
    // True only while ExitBtnClick() is accepting the dialog; other attempts to close are refused.
    return leaving_;
}

void TTransQuoteForm::FormClose()
{
    // The grid reads from jobs_, so it lets go before the query is destroyed, and the query goes
    // before its connection.
    if (JobGrid)
        JobGrid->clearSource();
    jobs_.reset();
    closeConnection();
    bTablesOpen = false;
}

void TTransQuoteForm::CustCodeEditChange()
{
    // The text can change before the form is activated, when there is no job query to use yet.
    if (!hasConnection())
        return;
    const QString code = CustCodeEdit->text().trimmed();
    try {
        db::Query q(connection());
        q.add(QStringLiteral("SELECT FULLNAME, CLIENTCOY FROM CLIENTS WHERE COYCODE =:iCoyCode AND CLICODE =:sCliCode"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.bind(QStringLiteral("sCliCode"), code);
        q.open();
        if (code.isEmpty() || q.eof()) {
            CustNameLabel->setText(QStringLiteral("Not found"));
            // Clearing the found code is what blocks a transfer. The row identity stays, so prior
            // and next go on from the customer found last, and the grid keeps that customer's
            // jobs.
            foundCode_.clear();
        } else {
            CustNameLabel->setText(q.asString(QStringLiteral("FULLNAME")));
            // A typed customer also becomes the navigator's position.
            customerId_ = q.recordId();
            foundCode_ = code;
            foundClientCoy_ = q.asString(QStringLiteral("CLIENTCOY"));
            q.close();
            // The grid is detached before the query it shows is given new SQL.
            JobGrid->clearSource();
            jobs_->setSql(QStringLiteral("SELECT * FROM CLIJOBS WHERE CLIENTCOY = :sClientCoy ORDER BY ") + db::identity());
            jobs_->bind(QStringLiteral("sClientCoy"), foundClientCoy_);
            jobs_->open();
            JobGrid->setSource(jobs_.get());
            if (!JobGrid->isEmpty())
                JobGrid->setCurrentRow(0);
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TTransQuoteForm::CustPickBtnClick()
{
    company::pickCustomerCode(this, iCoyCode, CustCodeEdit);
}

// Steps by row identity, not by code. With identities 3, 7 and 9 and the current one 7, next takes
// the lowest above 7, which is 9, and prior the highest below it, 3. Past either end no row comes
// back and the current customer stays.
void TTransQuoteForm::moveCustomer(int step)
{
    if (!hasConnection() || bRunning)
        return;
    // Customers in the order they were added.
    QString sql;
    QVariantList values{iCoyCode};
    switch (step) {
    case -2:
        sql = QStringLiteral("SELECT %1 FROM CLIENTS WHERE COYCODE = ? ORDER BY %1 LIMIT 1");
        break;
    case -1:
        sql = QStringLiteral("SELECT %1 FROM CLIENTS WHERE COYCODE = ? AND %1 < ? ORDER BY %1 DESC LIMIT 1");
        values << customerId_;
        break;
    case 1:
        sql = QStringLiteral("SELECT %1 FROM CLIENTS WHERE COYCODE = ? AND %1 > ? ORDER BY %1 LIMIT 1");
        values << customerId_;
        break;
    // Step 2, the last customer, comes here with any other value.
    default:
        sql = QStringLiteral("SELECT %1 FROM CLIENTS WHERE COYCODE = ? ORDER BY %1 DESC LIMIT 1");
        break;
    }
    // arg() replaces every %1 with the identity column, while the company and current identity are
    // bound as values in the order of the question marks.
    const QVariant row = connection().scalar(sql.arg(db::identity()), values);
    if (!row.isValid() || row.isNull())
        return;
    customerId_ = row.toLongLong();
    // Setting the box runs CustCodeEditChange(), which fills the name and the job grid.
    CustCodeEdit->setText(connection().scalar(QStringLiteral("SELECT CLICODE FROM CLIENTS WHERE %1 = ?").arg(db::identity()),
                                              {customerId_}).toString().trimmed());
}

void TTransQuoteForm::moveJob(int step)
{
    if (bRunning || JobGrid->isEmpty())
        return;
    switch (step) {
    case -2:
        JobGrid->setCurrentRow(0);
        break;
    case -1:
        // Held within the grid: prior on row 0 stays on 0, and next on row 4 of five rows stays on
        // 4.
        JobGrid->setCurrentRow(std::max(0, JobGrid->currentRow() - 1));
        break;
    case 1:
        JobGrid->setCurrentRow(std::min(JobGrid->rowCount() - 1, JobGrid->currentRow() + 1));
        break;
    default:
        JobGrid->selectLast();
        break;
    }
}

// Keeps the flag and the buttons in step. The grid is disabled too, so the chosen job cannot be
// changed during the copy.
void TTransQuoteForm::setRunning(bool running)
{
    bRunning = running;
    for (QWidget* w : std::initializer_list<QWidget*>{TransferBtn, ExitBtn, FirstCustBtn, PriorCustBtn, NextCustBtn,
                                                      LastCustBtn, FirstJobBtn, PriorJobBtn, NextJobBtn, LastJobBtn,
                                                      JobGrid})
        w->setEnabled(!running);
}

void TTransQuoteForm::TransferBtnClick()
{
    if (bRunning || !hasConnection())
        return;
    // Trimmed like foundCode_, so blanks around the code do not make the comparison below fail.
    DestClient = CustCodeEdit->text().trimmed();
    // A code that names no customer would give the copy another customer's job card.
    if (DestClient.isEmpty() || DestClient != foundCode_) {
        ui::refuse(kNoDestinationClient);
        return;
    }
    if (JobGrid->isEmpty() || JobGrid->currentRow() < 0) {
        ui::showMessage(kNeedDestinationJob);
        return;
    }
    if (ui::confirm(kConfirmTransfer, ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    // Reset before the copy, so a failed one leaves a total of zero and not that of an earlier
    // copy.
    dCopiedTotal = {};
    sJobNo = JobGrid->currentValue(QStringLiteral("JOBNO")).toString().trimmed();
    const QString jobLink = JobGrid->currentValue(QStringLiteral("CLIJOBLINK")).toString().trimmed();
    // Remembered so that the same job can be selected again after the copy.
    const int jobRow = JobGrid->currentRow();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setRunning(true);
    // Takes the customer's name from CustNameLabel, so it must run before that label is
    // overwritten with the progress text.
    HeadingLabel->setText(QStringLiteral("Transferring to ") + CustCodeEdit->text() + QStringLiteral(" ")
                          + CustNameLabel->text());
    CustNameLabel->setText(QStringLiteral("Transferring ... please wait."));
    try {
        // The customer code, link key and job link come from the lookup and the selected grid row,
        // so together they name one job card.
        const jobs::JobCardKey destination{.coyCode = iCoyCode,
                                           .cliCode = DestClient,
                                           .jobNo = sJobNo,
                                           .cliJobLink = jobLink,
                                           .clientCoy = foundClientCoy_};
        const CopiedEstimate copy = copyEstimate(connection(), iCoyCode, sSourceQuoteNo, sSourceCliCode, destination,
                                                 sys::today());
        // The number and total are taken over only once copyEstimate() has returned; if it throws,
        // sQuoteNo keeps its earlier value.
        sQuoteNo = copy.quoteNo;
        dCopiedTotal = copy.charges;
        CustNameLabel->setText(QStringLiteral("Finished!"));
        bTran = true;
    } catch (const db::Error&) {
        // Nothing of the copy was kept.
        bTran = false;
        CustNameLabel->setText(QStringLiteral("Failed!"));
        // The normal cursor is shown for the error message. Override cursors stack, so the wait
        // cursor is set again to give the shared restore below one to remove.
        QApplication::restoreOverrideCursor();
        ui::showError(kTransferNotCompleted);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    QApplication::restoreOverrideCursor();
    bTablesOpen = true;
    // The row is checked against the current count before it is selected again.
    if (jobRow >= 0 && jobRow < JobGrid->rowCount())
        JobGrid->setCurrentRow(jobRow);
    setRunning(false);
}

void TTransQuoteForm::ExitBtnClick()
{
    if (bRunning)
        return;
    // Set only around accept(), so the form refuses to close again if it is reopened later.
    leaving_ = true;
    accept();
    leaving_ = false;
}

} // namespace quotes
