// The outstanding debtors view.
#include "debtors/DebtorsMainForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "customers/CustomerLists.h"
#include "debtors/AgedDebtReportForm.h"
#include "debtors/AgedDebtorsListForm.h"
#include "debtors/CBOutstandingInvoiceForm.h"
#include "debtors/ClientAgedDebtorsForm.h"
#include "debtors/DebtorGridColours.h"
#include "debtors/StatementOpeners.h"
#include "invoicing/Receivables.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/KeysetList.h"
#include "platform/db/RowById.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

namespace {
// Shows a company's outstanding receivables in a grid and opens the debtor reports and statement
// dialogs from its buttons. FormActivate builds a list over the form's connection and hands it to
// the grid, while rows_ owns it. The grid must therefore let go of the list before rows_ is
// replaced or reset, and the list must go before the connection closes. The outstanding report
// uses the preview named by DebtorsCaption, and while that preview is open both a new report and
// leaving by Exit are refused.
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
}

TDebtorsMainForm::TDebtorsMainForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("DebtorsMainForm"))
{
    setHelpContext(630);
    // The title bar has no close button; the Exit button takes its place, and its handler checks
    // for an open preview first.
    setWindowFlags((windowFlags() | Qt::WindowMinMaxButtonsHint)
                   & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
    DBGrid1 = new ui::DataGrid(this);
    // The field names must match the select in FormActivate: FULLNAME comes from its join to
    // CLIENTS, the others from the receivable's own row.
    DBGrid1->setColumns({
        {QStringLiteral("INVOICENO"), QStringLiteral("Invoice"), 120, 100},
        {QStringLiteral("FULLNAME"), QStringLiteral("Customer"), 200, 200},
        {QStringLiteral("DUEDATE"), QStringLiteral("Date due"), 120, 120},
        {QStringLiteral("AMOUNT"), QStringLiteral("Total due"), 100, 0, kRight, 2},
        {QStringLiteral("AMTPAID"), QStringLiteral("Paid "), 100, 0, kRight, 2},
        {QStringLiteral("TOTCREDIT"), QStringLiteral("Credit"), 80, 0, kRight, 2},
        {QStringLiteral("TOTDEBIT"), QStringLiteral("Debit"), 80, 0, kRight, 2},
        {QStringLiteral("CLIJOBNO"), QStringLiteral("Job card"), 100, 100},
    });
    // Colours go by position, one for each of the eight columns, so a column added or moved above
    // needs the same change here. The 2 counts from zero and names "Date due" as the column whose
    // date is written out.
    colourColumns(DBGrid1, {MoneyGreen, MoneyGreen, CellYellow, HighlightCell, SkyBlue, MoneyGreen, MoneyGreen, MoneyGreen},
                  {2});

    OutstandingBtn = new QPushButton(QStringLiteral("Outstanding"), this);
    OutstandingBtn->setToolTip(QStringLiteral("Print or preview outstanding invoice report"));
    AgedDebtorsBtn = new QPushButton(QStringLiteral("Aged Debtors"), this);
    AgedDebtorsBtn->setToolTip(QStringLiteral("Print or preview aged debtors report"));
    StatementsBtn = new QPushButton(QStringLiteral("Statements"), this);
    StatementsBtn->setToolTip(QStringLiteral("Preview aged debtors analysis and print statements."));
    OverDueBtn = new QPushButton(QStringLiteral("Over due"), this);
    OverDueBtn->setToolTip(QStringLiteral("Print statement for selected client - unpaid invoices only"));
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    // In a dialog Qt lets Enter press an auto-default button; with this off, Enter in the grid
    // does not open a report.
    for (QPushButton* b : {OutstandingBtn, AgedDebtorsBtn, StatementsBtn, OverDueBtn, ExitBtn})
        b->setAutoDefault(false);
    connect(OutstandingBtn, &QPushButton::clicked, this, [this] { OutstandingBtnClick(); });
    connect(AgedDebtorsBtn, &QPushButton::clicked, this, [this] { AgedDebtorsBtnClick(); });
    connect(StatementsBtn, &QPushButton::clicked, this, [this] { StatementsBtnClick(); });
    connect(OverDueBtn, &QPushButton::clicked, this, [this] { OverDueBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {OutstandingBtn, AgedDebtorsBtn, StatementsBtn, OverDueBtn})
        buttons->addWidget(b);
    // The stretch takes the spare width, which keeps Exit at the far right, apart from the report
    // buttons.
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(960, 520);
}

TDebtorsMainForm::~TDebtorsMainForm() = default;

// Builds the list anew at each call, so receivables settled in the meantime drop out and a change
// of company takes effect.
void TDebtorsMainForm::FormActivate()
{
    setBackgroundColour(ui::SeaGreenColour);
    try {
        setWindowTitle(QStringLiteral("Outstanding debtors for : ")
                       + customers::businessName(connection(), iCoyCode));
        // Read before the source is cleared, because the current row goes with it; 0 stands for no
        // row and is tested below.
        const qint64 keep = DBGrid1->currentRecordId();
        // The grid lets go first, since assigning rows_ destroys the old list.
        DBGrid1->clearSource();
        // Read a window at a time by due date and number, so that showing the view again after
        // a receipt costs the same with a hundred thousand receivables as with a hundred.
        rows_ = std::make_unique<db::KeysetList>(
            connection(),
            // The name of this company's customer: two companies may use one code.
            QStringLiteral("SELECT D.*, C.FULLNAME FROM DEBTORS D\n"
                           "LEFT JOIN CLIENTS C ON C.COYCODE = D.COYCODE AND C.CLICODE = D.CLICODE"),
            QStringLiteral("D.COYCODE =:sCoyCode AND ") + invoicing::notWrittenOffInFullSql(QStringLiteral("D"))
                + QStringLiteral(" AND ") + invoicing::outstandingAboveZeroSql(QStringLiteral("D")),
            QStringList{QStringLiteral("D.DUEDATE"), QStringLiteral("D.INVOICENO")}, db::identity(QStringLiteral("D")),
            false);
        // Must precede findRecordId below, which needs the company to search this list.
        rows_->bind(QStringLiteral("sCoyCode"), QString::number(iCoyCode));
        // Back at the receivable shown before, when it is still owed (one seek, then the rows
        // around it); at the first one otherwise.
        DBGrid1->setSource(rows_.get(), keep == 0 ? QVariantList() : rows_->findRecordId(keep));
    } catch (const db::Error& e) {
        // The failure may come before or after the new list was set, so both grid and list are
        // emptied, in that order, and no half-loaded view remains.
        DBGrid1->clearSource();
        rows_.reset();
        ui::showFailure(e.message());
    }
}

void TDebtorsMainForm::FormClose()
{
    // Released from the user down to what is used: the grid reads from the list, and the list
    // reads through the connection.
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
}

void TDebtorsMainForm::OutstandingBtnClick()
{
    // Asked before the report is built, so a refusal costs no query.
    if (report::Preview::refuseIfOpen(DebtorsCaption, DebtorsPreviewActiveText))
        return;
    try {
        TCBOutstandingInvoiceForm rep;
        rep.iCoyCode = iCoyCode;
        report::PreviewOptions options;
        options.exports = int(report::ExportFormat::Csv) | int(report::ExportFormat::Pdf) | int(report::ExportFormat::Xlsx);
        report::Preview::show(rep.build(connection()), DebtorsCaption, options, this);
    } catch (const db::Error& e) {
        // Reading the data and making the report fail with separate error types; both end in a
        // message and leave the view open.
        ui::showError(e.message());
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

void TDebtorsMainForm::AgedDebtorsBtnClick()
{
    openAgedDebtorsReport(iCoyCode, this);
}

void TDebtorsMainForm::StatementsBtnClick()
{
    openAgedDebtorsList(iCoyCode, this);
}

void TDebtorsMainForm::OverDueBtnClick()
{
    // An empty grid has no current row to read, so the dialog then opens with an empty code.
    // CLICODE is not a shown column but is part of the row the list selects.
    const QString cliCode = DBGrid1->isEmpty() ? QString() : DBGrid1->currentValue(QStringLiteral("CLICODE")).toString().trimmed();
    openOverdueStatementDialog(iCoyCode, cliCode, this);
}

void TDebtorsMainForm::ExitBtnClick()
{
    // Leaving is refused while the debtors preview is open, and the form then stays as it is.
    if (report::Preview::refuseIfOpen(DebtorsCaption, DebtorsPreviewStillActiveText))
        return;
    close();
}

int TDebtorsMainForm::rowCount() const
{
    return DBGrid1->rowCount();
}

void TDebtorsMainForm::moveTo(int row)
{
    // A row outside the list is ignored and the current one stays: with five rows, 0 to 4 move,
    // while -1 and 5 do nothing.
    if (row >= 0 && row < rowCount())
        DBGrid1->setCurrentRow(row);
}

} // namespace debtors
