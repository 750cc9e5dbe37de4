// The aged debtors list.
#include "debtors/AgedDebtorsListForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "customers/CustomerLists.h"
#include "debtors/AgedDebtReportForm.h"
#include "debtors/DebtorAgeing.h"
#include "debtors/DebtorGridColours.h"
#include "debtors/StatementOpeners.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/KeysetList.h"
#include "platform/db/RowById.h"
#include "platform/db/Table.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

namespace {
// Ages a company's debtors into the work table QORDEBT under a run key, shows that run in a grid
// and starts statements from it. The first activation builds the run, a change of date rebuilds it
// under the same key, and the Exit button deletes its rows before the form closes. The key and the
// flag bQuOpen are shared by these steps: an empty key means there is no run to rebuild or delete,
// and the flag holds back date changes and closing until the first build is over. The grid reads
// from a list the form owns, so it is detached before that list is replaced or destroyed.
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
}

TAgedDebtorsListForm::TAgedDebtorsListForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("AgedDebtorsListForm"))
{
    setHelpContext(630);
    // The title bar gets no close button, which steers the user to Exit, where the run's rows are
    // deleted.
    setWindowFlags((windowFlags() | Qt::WindowMinMaxButtonsHint)
                   & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
    StatusLabel = new QLabel(this);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({
        {QStringLiteral("CLIENTDESC"), QStringLiteral("Customer"), 250},
        {QStringLiteral("MTHTHREE"), QStringLiteral("90 + days"), 100, 0, kRight, 2},
        {QStringLiteral("MTHTWO"), QStringLiteral("60 days"), 100, 0, kRight, 2},
        {QStringLiteral("MTHONE"), QStringLiteral("30 days"), 100, 0, kRight, 2},
        {QStringLiteral("CURRENT"), QStringLiteral("Current"), 100, 0, kRight, 2},
        {QStringLiteral("AMOUNTDUE"), QStringLiteral("Total"), 100, 0, kRight, 2},
    });
    // Six colours for the six columns above, in the same order: CellRed belongs to 90 + days,
    // CellYellow to 60 days and HighlightCell to 30 days. A column added or moved there needs the
    // same change here.
    colourColumns(DBGrid1, {MoneyGreen, CellRed, CellYellow, HighlightCell, MoneyGreen, MoneyGreen});

    DateLabel = new QLabel(QStringLiteral("Payment due to"), this);
    DatePicker = new QDateEdit(this);
    DatePicker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    DatePicker->setCalendarPopup(true);
    DueSinceCheck = new QCheckBox(QStringLiteral("Payments due since"), this);
    InclPaymentsCombo = new QComboBox(this);
    InclSlipCombo = new QComboBox(this);
    for (QComboBox* c : {InclPaymentsCombo, InclSlipCombo})
        c->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
    LetterheadCheck = new QCheckBox(QStringLiteral("Leave letterhead clear"), this);
    NotesCheck = new QCheckBox(QStringLiteral("Include notes"), this);
    AllStatementsBtn = new QPushButton(QStringLiteral("All statements"), this);
    AllStatementsBtn->setToolTip(QStringLiteral("Print statements for all clients"));
    SelectedBtn = new QPushButton(QStringLiteral("Selected customer"), this);
    SelectedBtn->setToolTip(QStringLiteral("Print statement for selected client"));
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    // Qt makes push buttons in a dialog auto-default, so Enter in another control could otherwise
    // start the statements or leave the form.
    for (QPushButton* b : {AllStatementsBtn, SelectedBtn, ExitBtn})
        b->setAutoDefault(false);
    connect(DatePicker, &QDateEdit::dateChanged, this, [this] { DatePickerChange(); });
    connect(DueSinceCheck, &QCheckBox::toggled, this, [this] { DueSinceCheckClick(); });
    connect(AllStatementsBtn, &QPushButton::clicked, this, [this] { AllStatementsBtnClick(); });
    connect(SelectedBtn, &QPushButton::clicked, this, [this] { SelectedBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

    auto* options = new QGridLayout;
    options->addWidget(DateLabel, 0, 0);
    options->addWidget(DatePicker, 0, 1);
    options->addWidget(DueSinceCheck, 0, 2);
    options->addWidget(new QLabel(QStringLiteral("Include payments :"), this), 1, 0);
    options->addWidget(InclPaymentsCombo, 1, 1);
    options->addWidget(LetterheadCheck, 1, 2);
    options->addWidget(new QLabel(QStringLiteral("Include payment slip :"), this), 2, 0);
    options->addWidget(InclSlipCombo, 2, 1);
    options->addWidget(NotesCheck, 2, 2);
    options->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("F1 - Help"), this));
    buttons->addStretch();
    buttons->addWidget(AllStatementsBtn);
    buttons->addWidget(SelectedBtn);
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StatusLabel);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(options);
    layout->addLayout(buttons);
    resize(820, 560);
}

TAgedDebtorsListForm::~TAgedDebtorsListForm() = default;

// Does its work once. A form is activated again whenever the user comes back to it, for example
// from a preview, and building again then would leave the first run's rows behind under a key
// nobody holds.
void TAgedDebtorsListForm::FormActivate()
{
    if (bQuOpen)
        return;
    StatusLabel->setText(BuildingAgedDebtorsText);
    setBackgroundColour(ui::SeaGreenColour);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ExitBtn->setEnabled(false);
    {
        // setDate emits dateChanged, which is connected to DatePickerChange; the date is only
        // being prepared here and the run does not exist yet.
        const QSignalBlocker quiet(DatePicker);
        DatePicker->setDate(sys::today());
    }
    InclPaymentsCombo->setCurrentIndex(0);
    InclSlipCombo->setCurrentIndex(0);
    DueSinceCheck->setChecked(false);
    try {
        setWindowTitle(QStringLiteral("Customer statements for :  ")
                       + customers::businessName(connection(), iCoyCode));
        // Opened before the run is written, so that the hold on the table already covers the run's
        // first row.
        work_ = std::make_unique<db::Table>(connection(), QStringLiteral("QORDEBT"));
        work_->open();
        // If this throws, sKeyCode stays empty, and DatePickerChange and ExitBtnClick take that as
        // having no run.
        sKeyCode = runDebtorAgeing(connection(), iCoyCode, DatePicker->date(), true);
        openRows();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    StatusLabel->clear();
    // Set after a failure too. Otherwise FormCloseQuery would go on refusing and the user could
    // not leave the form.
    bQuOpen = true;
    ExitBtn->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

// Points the grid at the rows of the current sKeyCode, for the first build and for each rebuild.
void TAgedDebtorsListForm::openRows()
{
    // Assigning rows_ below destroys the old list, so the grid must have let go of it first.
    DBGrid1->clearSource();
    // The run's customers a window at a time, by the run's own index of names.
    rows_ = std::make_unique<db::KeysetList>(connection(), QStringLiteral("SELECT * FROM QORDEBT"),
                                             QStringLiteral("KEYCODE =:sKeyCode"), QStringLiteral("CLIENTDESC"),
                                             db::identity(QStringLiteral("QORDEBT")), false);
    rows_->bind(QStringLiteral("sKeyCode"), sKeyCode);
    DBGrid1->setSource(rows_.get());
    // Makes the first customer current, so that SelectedBtnClick has a customer to work with
    // before the user has clicked a row.
    if (!DBGrid1->isEmpty())
        DBGrid1->setCurrentRow(0);
}

// Refuses to close until the first build has ended, well or badly.
bool TAgedDebtorsListForm::FormCloseQuery()
{
    return bQuOpen;
}

// Releases from the user down to the source: the grid, the list it read, the hold on the work
// table, and last the connection they all depend on.
void TAgedDebtorsListForm::FormClose()
{
    DBGrid1->clearSource();
    rows_.reset();
    work_.reset();
    closeConnection();
}

void TAgedDebtorsListForm::DatePickerChange()
{
    // Nothing to rebuild before the first build is over, or when that build failed and gave no
    // key.
    if (!bQuOpen || sKeyCode.isEmpty())
        return;
    try {
        DBGrid1->clearSource();
        // The list is dropped before its rows are rewritten. If the rebuild fails, the grid stays
        // empty and does not show figures of the former date.
        rows_.reset();
        // The key is passed in and kept, so AllStatementsBtnClick and ExitBtnClick go on naming
        // the right run.
        rerunDebtorAgeing(connection(), iCoyCode, DatePicker->date(), sKeyCode);
        openRows();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// Changes the caption only. The grid is still aged up to the date; the choice takes effect in
// SelectedBtnClick, which passes it on with the statement.
void TAgedDebtorsListForm::DueSinceCheckClick()
{
    DateLabel->setText(DueSinceCheck->isChecked() ? QStringLiteral("Payments due since.")
                                                  : QStringLiteral("Payments due to."));
}

// Hands over the run key instead of a list of customers, so the statements are asked for from the
// same run that the grid shows.
void TAgedDebtorsListForm::AllStatementsBtnClick()
{
    if (report::Preview::refuseIfOpen(DebtorsCaption, DebtorsPreviewActiveText))
        return;
    AgeingRunStatements r;
    r.coyCode = iCoyCode;
    r.keyCode = sKeyCode;
    r.toDate = DatePicker->date();
    r.inclPayment = InclPaymentsCombo->currentText() == QLatin1String("Yes");
    r.inclSlip = InclSlipCombo->currentText() == QLatin1String("Yes");
    r.letterHeadClear = LetterheadCheck->isChecked();
    // The opener reports by text: an empty string means it succeeded, anything else is the message
    // to show.
    if (const QString failure = openAgeingRunStatements(r, this); !failure.isEmpty())
        ui::showError(failure);
}

// Asks for one customer's statement by code and date, without the run key. It also passes the
// due-since and notes choices, which are not part of the request for all statements.
void TAgedDebtorsListForm::SelectedBtnClick()
{
    if (report::Preview::refuseIfOpen(DebtorsCaption, DebtorsPreviewActiveText))
        return;
    CustomerStatement r;
    r.coyCode = iCoyCode;
    // An empty grid has no current row to read, so the code is left empty. Otherwise the value is
    // trimmed before it is used as a customer code.
    r.cliCode = DBGrid1->isEmpty() ? QString() : DBGrid1->currentValue(QStringLiteral("CLICODE")).toString().trimmed();
    r.dateTo = DatePicker->date();
    r.from = DueSinceCheck->isChecked();
    r.inclPayment = InclPaymentsCombo->currentText() == QLatin1String("Yes");
    r.inclSlip = InclSlipCombo->currentText() == QLatin1String("Yes");
    r.inclNotes = NotesCheck->isChecked();
    r.letterHeadClear = LetterheadCheck->isChecked();
    if (const QString failure = openCustomerStatement(r, this); !failure.isEmpty())
        ui::showError(failure);
}

// The regular way out: refuses while a debtor preview is open, then deletes the run and closes the
// form. A failure to delete does not keep the user in.
void TAgedDebtorsListForm::ExitBtnClick()
{
    if (report::Preview::refuseIfOpen(DebtorsCaption, DebtorsPreviewStillActiveText))
        return;
    try {
        // The grid and its list let go of the rows before these are deleted.
        DBGrid1->clearSource();
        rows_.reset();
        if (!sKeyCode.isEmpty())
            removeAgeingRun(connection(), sKeyCode);
    } catch (const db::Error&) {
        // The rows stay under the list's own key; the next emptying of the table removes them.
    }
    // Runs after a failed deletion as well; the closing itself still has to pass FormCloseQuery.
    close();
}

int TAgedDebtorsListForm::rowCount() const
{
    return DBGrid1->rowCount();
}

void TAgedDebtorsListForm::moveTo(int row)
{
    // A row outside the list is ignored and the current row stays: with 5 rows, 0 to 4 are
    // accepted, while -1 and 5 do nothing.
    if (row >= 0 && row < rowCount())
        DBGrid1->setCurrentRow(row);
}

void openAgedDebtorsList(int coyCode, QWidget* parent)
{
    TAgedDebtorsListForm form(parent);
    // Must be set before the form is shown, because FormActivate ages the debtors of this company.
    form.iCoyCode = coyCode;
    ui::showModal(form);
}

} // namespace debtors
