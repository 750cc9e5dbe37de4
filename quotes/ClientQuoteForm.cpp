// The job estimate form.
#include "quotes/ClientQuoteForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "company/CustomerCodes.h"
#include "jobs/JobNumbers.h"
#include "jobs/QORJobsForm.h"
#include "jobs/QuickEntryPosting.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordKeys.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/ShownRecord.h"
#include "quotes/AddEditQuotesForm.h"
#include "quotes/DisQuoteForm.h"
#include "quotes/JobEstimates.h"
#include "quotes/PltQuoteForm.h"
#include "quotes/QuoteDiaForm.h"
#include "quotes/TSQuoteForm.h"
#include "quotes/TransQuoteForm.h"

namespace quotes {

namespace {

// Runs the window where a customer's job cards are listed and the estimates of the chosen card are
// viewed, changed, copied, posted to the ledgers or turned into stock orders. Choices flow
// downwards: the customer code fills the job grid, jobStep() takes the card's link, readQuotes()
// lists its estimates, and refreshSummary() shows the active one with its lines and totals. The
// handlers share sCliJobLink, the list quotes_ with its position quoteIndex_, and dQuoteTotal.
// FormActivate() must open the queries first; the grids read from them until FormClose() detaches
// and drops them.
const QColor MoneyGreen(192, 220, 192);
const QString kNoAmount = QStringLiteral("0.00");

QToolButton* navButton(QWidget* parent, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    return b;
}

// Auto-default is turned off, since in a dialog Enter would otherwise press one of these buttons
// while the user is in a box such as the customer code.
QPushButton* pushButton(QWidget* parent, const QString& caption, const QString& hint = {})
{
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

} // namespace

// Only the window is built here. The connection and the queries wait for FormActivate(), and until
// then bTablesOpen makes the look-ups return at once.
TClientQuoteForm::TClientQuoteForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ClientQuoteForm"))
{
    setWindowTitle(QStringLiteral("Client Estimates/Quote(s)"));
    setHelpContext(1110);
    setBackgroundColour(ui::HubColour);
    // Left only through "Exit".
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    buildLayout();
}

// Run here as well, so that the grids let go of the queries while both still exist. The grids are
// child widgets and outlive this body, while the queries are members and go right after it. A
// second run is harmless: the queries are already empty and the sources already cleared.
TClientQuoteForm::~TClientQuoteForm()
{
    FormClose();
}

void TClientQuoteForm::buildLayout()
{
    CustomerGroup = new QGroupBox(QStringLiteral("  Active customer and job card   "), this);
    CustCodeEdit = new ui::CodeBox(CustomerGroup);
    ui::fitToColumn(CustCodeEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    CustCodeEdit->setMaximumWidth(120);
    CustPickBtn = navButton(CustomerGroup, QStringLiteral("..."), QStringLiteral("Choose a customer"));
    CustNameLabel = new QLabel(CustomerGroup);
    JobGrid = new ui::DataGrid(CustomerGroup);
    JobGrid->setColumns({{QStringLiteral("JOBNO"), QStringLiteral("Job card"), 110, 64},
                         {QStringLiteral("DESC"), QStringLiteral("Description"), 260, 64},
                         {QStringLiteral("LOCATION1"), QStringLiteral("Location"), 160, 64}});
    // The same test of JOBOPEN decides bJobClosed in jobStep(), so a row's colour and the refusal
    // of new estimates agree.
    JobGrid->setRowColour([](const QVariantMap& row) -> std::optional<QColor> {
        return jobs::isJobCardOpen(row.value(QStringLiteral("JOBOPEN"))) ? MoneyGreen : ui::ClosedRowColour;
    });
    JobGrid->setMinimumHeight(120);
    JobCardsBtn = pushButton(CustomerGroup, QStringLiteral("Job Cards"));
    NewCustBtn = pushButton(CustomerGroup, QStringLiteral("New customer"));

    auto* custRow = new QHBoxLayout;
    custRow->addWidget(new QLabel(QStringLiteral("Customer :"), CustomerGroup));
    custRow->addWidget(CustCodeEdit);
    custRow->addWidget(CustPickBtn);
    custRow->addWidget(CustNameLabel, 1);
    auto* custButtons = new QVBoxLayout;
    custButtons->addWidget(JobCardsBtn);
    custButtons->addWidget(NewCustBtn);
    custButtons->addStretch();
    auto* custBody = new QHBoxLayout;
    custBody->addWidget(JobGrid, 1);
    custBody->addLayout(custButtons);
    auto* custLayout = new QVBoxLayout(CustomerGroup);
    custLayout->addLayout(custRow);
    custLayout->addLayout(custBody);

    JobClosedLegend = new QLabel(QStringLiteral("Job closed"), this);
    JobClosedLegend->setAutoFillBackground(true);
    JobClosedLegend->setStyleSheet(QStringLiteral("background-color: %1; color: black; padding: 2px;")
                                       .arg(ui::ClosedRowColour.name()));
    // Hidden until jobStep() lands on a closed job card.
    JobClosedLegend->setVisible(false);
    ui::keepPlaceWhenHidden({JobClosedLegend});

    PageControl = new QTabWidget(this);
    // The page builders also create the grids and buttons and store them in the form's members.
    // Everything below that uses those pointers, the column set-up and the handler list included,
    // must come after these calls.
    PageControl->addTab(buildSummaryPage(), QStringLiteral("Summary"));
    PageControl->addTab(buildLinePage(LabourGrid, NewLabourBtn, EditLabourBtn, DeleteLabourBtn),
                        QStringLiteral("Labour"));
    PageControl->addTab(buildLinePage(MaterialsGrid, NewMaterialBtn, EditMaterialBtn, DeleteMaterialBtn),
                        QStringLiteral("Materials"));
    PageControl->addTab(buildLinePage(PlantGrid, NewPlantBtn, EditPlantBtn, DeletePlantBtn),
                        QStringLiteral("Plant items"));
    // A page paints its own background only with auto-fill on; setting the palette colour alone
    // would not show.
    for (int i = 0; i < PageControl->count(); ++i) {
        QWidget* page = PageControl->widget(i);
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, ui::HubColour);
        page->setPalette(palette);
    }

    LabourGrid->setColumns({{QStringLiteral("EMPCODE"), QStringLiteral("Code"), 70},
                            {QStringLiteral("EMPFULLNA"), QStringLiteral("Name"), 125, 125},
                            {QStringLiteral("JOBCODE"), QStringLiteral("Activity"), 60},
                            {QStringLiteral("JOBDESC"), QStringLiteral(" Description"), 160, 160},
                            {QStringLiteral("UNITS"), QStringLiteral("Units"), 60, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
                            {QStringLiteral("COSTAMT"), QStringLiteral("Cost"), 80, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
                            {QStringLiteral("CHARAMT"), QStringLiteral("Charge"), 80, 0, Qt::AlignRight | Qt::AlignVCenter, 2}});
    MaterialsGrid->setColumns({{QStringLiteral("MATCODE"), QStringLiteral("Code"), 100, 100},
                               {QStringLiteral("MATDESC"), QStringLiteral("Description"), 190, 190},
                               {QStringLiteral("MATCOST"), QStringLiteral("Cost"), 80, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
                               {QStringLiteral("MATCHAR"), QStringLiteral("Charge"), 80, 0, Qt::AlignRight | Qt::AlignVCenter, 2}});
    PlantGrid->setColumns({{QStringLiteral("PLTCODE"), QStringLiteral("Plant item"), 90},
                           {QStringLiteral("DESCR"), QStringLiteral("Description"), 190, 190},
                           {QStringLiteral("JOBCODE"), QStringLiteral("Activity"), 100, 100},
                           {QStringLiteral("UNITS"), QStringLiteral("Units"), 60, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
                           {QStringLiteral("COSTAMT"), QStringLiteral("Cost"), 80, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
                           {QStringLiteral("CHARAMT"), QStringLiteral("Charge"), 80, 0, Qt::AlignRight | Qt::AlignVCenter, 2}});

    ExitBtn = pushButton(this, QStringLiteral("Exit"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(JobClosedLegend);
    bottom->addStretch();
    bottom->addWidget(ExitBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CustomerGroup, 2);
    layout->addWidget(PageControl, 3);
    layout->addLayout(bottom);
    resize(900, 680);

    // Fires for text set by the program too. FormActivate() and NewCustBtnClick() rely on this to
    // list the job cards just by setting the code.
    connect(CustCodeEdit, &QLineEdit::textChanged, this, [this] { CustCodeEditChange(); });
    connect(CustPickBtn, &QToolButton::clicked, this, [this] { CustPickBtnClick(); });
    connect(JobCardsBtn, &QPushButton::clicked, this, [this] { JobCardsBtnClick(); });
    connect(NewCustBtn, &QPushButton::clicked, this, [this] { NewCustBtnClick(); });
    JobGrid->setRowChanged([this](int) { JobGridRowChange(); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int page) {
        // The line editors refresh only the grids, so the totals are worked out again when the
        // user comes back to the first page. The buttons that use dQuoteTotal are on that page and
        // so meet the fresh figure.
        if (page == 0 && bTablesOpen)
            refreshSummary();
    });
    // The list copies the button pointers as they are now, so each button must already exist. A
    // new button needs its entry here to do anything.
    const QList<QPair<QPushButton*, void (TClientQuoteForm::*)()>> handlers = {
        {NewQuoteBtn, &TClientQuoteForm::NewQuoteBtnClick},
        {EditQuoteBtn, &TClientQuoteForm::EditQuoteBtnClick},
        {DeleteQuoteBtn, &TClientQuoteForm::DeleteQuoteBtnClick},
        {UpdateEstimateBtn, &TClientQuoteForm::UpdateEstimateBtnClick},
        {CopyBtn, &TClientQuoteForm::CopyBtnClick},
        {TransferBtn, &TClientQuoteForm::TransferBtnClick},
        {PostBtn, &TClientQuoteForm::PostBtnClick},
        {StockOrderBtn, &TClientQuoteForm::StockOrderBtnClick},
        {PrintBtn, &TClientQuoteForm::PrintBtnClick},
        {NewLabourBtn, &TClientQuoteForm::NewLabourBtnClick},
        {EditLabourBtn, &TClientQuoteForm::EditLabourBtnClick},
        {DeleteLabourBtn, &TClientQuoteForm::DeleteLabourBtnClick},
        {NewMaterialBtn, &TClientQuoteForm::NewMaterialBtnClick},
        {EditMaterialBtn, &TClientQuoteForm::EditMaterialBtnClick},
        {DeleteMaterialBtn, &TClientQuoteForm::DeleteMaterialBtnClick},
        {NewPlantBtn, &TClientQuoteForm::NewPlantBtnClick},
        {EditPlantBtn, &TClientQuoteForm::EditPlantBtnClick},
        {DeletePlantBtn, &TClientQuoteForm::DeletePlantBtnClick},
        {ExitBtn, &TClientQuoteForm::ExitBtnClick},
    };
    // The handler is copied into the lambda, because the list and the loop variables are gone by
    // the time a button is clicked.
    for (const auto& [button, handler] : handlers)
        connect(button, &QPushButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
}

// The page is made without a parent; the tab widget takes ownership when the page is added.
QWidget* TClientQuoteForm::buildSummaryPage()
{
    auto* page = new QWidget;
    auto* active = new QGroupBox(QStringLiteral("  Active Quote  "), page);
    QuoteBox = new QLabel(active);
    QuoteBox->setFrameShape(QFrame::Panel);
    QuoteBox->setFrameShadow(QFrame::Sunken);
    QuoteBox->setMinimumWidth(260);
    QuoteDescLabel = new QLabel(active);
    QuoteDescLabel->setWordWrap(true);
    // The navigator reports its buttons as steps, which moveQuote() turns into a position: -2 is
    // the first, -1 the one before, 1 the next, and anything else the last.
    auto* navigator = new ui::RecordNavigator(active, ui::RecordNavigator::Step([this](int step) { moveQuote(step); }));
    navigator->setHints({QStringLiteral("First quote"), QStringLiteral("Prior quote"), QStringLiteral("Next quote"),
                         QStringLiteral("Last quote")});
    // Kept in the form so that refreshSummary() can disable the four buttons when there is nothing
    // to move between.
    FirstQuoteBtn = navigator->FirstButton;
    PriorQuoteBtn = navigator->PriorButton;
    NextQuoteBtn = navigator->NextButton;
    LastQuoteBtn = navigator->LastButton;
    const auto total = [active] {
        auto* l = new QLabel(kNoAmount, active);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(100);
        return l;
    };
    LabourTotalLabel = total();
    MaterialsTotalLabel = total();
    PlantTotalLabel = total();
    QuoteTotalLabel = total();
    QFont bold = QuoteTotalLabel->font();
    bold.setBold(true);
    QuoteTotalLabel->setFont(bold);

    auto* nav = new QHBoxLayout;
    nav->addWidget(QuoteBox);
    nav->addWidget(navigator);
    nav->addStretch();
    auto* totals = new QGridLayout;
    totals->addWidget(new QLabel(QStringLiteral("Labour charges :"), active), 0, 0);
    totals->addWidget(LabourTotalLabel, 0, 1);
    totals->addWidget(new QLabel(QStringLiteral("Materials charges :"), active), 1, 0);
    totals->addWidget(MaterialsTotalLabel, 1, 1);
    totals->addWidget(new QLabel(QStringLiteral("Plant charges :"), active), 2, 0);
    totals->addWidget(PlantTotalLabel, 2, 1);
    auto* totalCaption = new QLabel(QStringLiteral("Total Estimate/Quote"), active);
    totalCaption->setFont(bold);
    totals->addWidget(totalCaption, 3, 0);
    totals->addWidget(QuoteTotalLabel, 3, 1);
    totals->setColumnStretch(2, 1);
    auto* activeLayout = new QVBoxLayout(active);
    activeLayout->addLayout(nav);
    activeLayout->addWidget(QuoteDescLabel);
    activeLayout->addLayout(totals);
    activeLayout->addStretch();

    NewQuoteBtn = pushButton(page, QStringLiteral("New"));
    EditQuoteBtn = pushButton(page, QStringLiteral("Edit"));
    DeleteQuoteBtn = pushButton(page, QStringLiteral("Delete"));
    UpdateEstimateBtn = pushButton(page, QStringLiteral("&Update Estimate"));
    CopyBtn = pushButton(page, QStringLiteral("Co&py to Client"), QStringLiteral("Copy current quote to another client's job"));
    TransferBtn = pushButton(page, QStringLiteral("&Transfer to Client"),
                             QStringLiteral("Transfer current quote to another client's job - removes the quote from this client."));
    PostBtn = pushButton(page, QStringLiteral("Post to Ledgers"), QStringLiteral("Transfer quote details to ledgers"));
    StockOrderBtn = pushButton(page, QStringLiteral("Build stock order"),
                               QStringLiteral("Generate a stock order based on quoted material items"));
    PrintBtn = pushButton(page, QStringLiteral("Print"));
    auto* buttons = new QGridLayout;
    const QList<QPushButton*> all = {NewQuoteBtn, EditQuoteBtn, DeleteQuoteBtn, UpdateEstimateBtn, CopyBtn,
                                     TransferBtn, PostBtn, StockOrderBtn, PrintBtn};
    // Three buttons to a row, in list order: index 4, the copy button, lands in row 1, column 1.
    for (int i = 0; i < all.size(); ++i)
        buttons->addWidget(all[i], i / 3, i % 3);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(active, 3);
    auto* right = new QVBoxLayout;
    right->addLayout(buttons);
    right->addStretch();
    layout->addLayout(right, 2);
    return page;
}

// Serves the labour, materials and plant pages alike. The grid and the three buttons come back
// through the reference arguments, so the caller's members are null until this has run.
QWidget* TClientQuoteForm::buildLinePage(ui::DataGrid*& grid, QPushButton*& newBtn, QPushButton*& editBtn,
                                         QPushButton*& deleteBtn)
{
    auto* page = new QWidget;
    grid = new ui::DataGrid(page);
    newBtn = pushButton(page, QStringLiteral("New"));
    editBtn = pushButton(page, QStringLiteral("Edit"));
    deleteBtn = pushButton(page, QStringLiteral("Delete"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(newBtn);
    buttons->addWidget(editBtn);
    buttons->addWidget(deleteBtn);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    return page;
}

// Safe to call at each activation: once the queries exist it returns at once, and after a failure
// it tries again the next time.
bool TClientQuoteForm::openTables()
{
    if (bTablesOpen)
        return true;
    try {
        jobs_ = std::make_unique<db::Query>(connection());
        labour_ = std::make_unique<db::Query>(connection());
        materials_ = std::make_unique<db::Query>(connection());
        plant_ = std::make_unique<db::Query>(connection());
        // Raised last, so that a failure part of the way leaves it down. Other methods take it as
        // proof that all four queries can be used.
        bTablesOpen = true;
    } catch (const db::Error&) {
        // Without its tables the form shows nothing.
        closeConnection();
        bTablesOpen = false;
    }
    return bTablesOpen;
}

// Runs each time the form becomes active, also on return from a dialog, so only the parts under
// activated_ happen once. The rest brings the screen up to date.
void TClientQuoteForm::FormActivate()
{
    if (!openTables())
        return;
    try {
        // A data folder without job costing has no job cards or estimates: the form says so and
        // offers only "Exit".
        if (!connection().hasTable(QStringLiteral("ZRQUOTES"))) {
            // Only direct children are switched, because disabling a widget disables everything
            // inside it. The exit button is itself a direct child and stays usable.
            for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                child->setEnabled(child == ExitBtn);
            // The message comes at the first activation only. Closing the message box may activate
            // the form again, and the flag, set before it is shown, keeps it from coming back.
            if (!activated_) {
                activated_ = true;
                ui::refuse(kNoJobCosting);
            }
            return;
        }
        setWindowTitle(QStringLiteral("Maintain quotes/estimates for :  ")
                       + company::companySettings(connection(), iCoyCode).name);
        // Every activation shows "Summary": back from a dialog it opened, the form is on it again.
        PageControl->setCurrentIndex(0);
        if (!activated_) {
            activated_ = true;
            // The customer of the first estimate in job-card order, else the company's first customer.
            QVariant code = connection().scalar(
                QStringLiteral("SELECT CLICODE FROM ZRQUOTES WHERE COYCODE = ? ORDER BY CLIJOBLINK, %1 LIMIT 1").arg(db::identity()),
                {iCoyCode});
            // No estimate in this company: fall back on its customers. With no customer either,
            // the code is empty, the box stays blank and no look-up runs.
            if (!code.isValid() || code.isNull())
                code = connection().scalar(
                    QStringLiteral("SELECT CLICODE FROM CLIENTS WHERE COYCODE = ? ORDER BY %1 LIMIT 1").arg(db::identity()), {iCoyCode});
            // On later activations the customer is left as the user chose it.
            CustCodeEdit->setText(code.toString().trimmed());
        }
        // Needed even when the customer has just been set, since it also runs on the later
        // activations, where nothing else reads the estimates again.
        refreshSummary();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// ExitBtnClick() raises bCanClose just before accepting, so other ways of closing the window are
// turned down until then.
bool TClientQuoteForm::FormCloseQuery()
{
    return bCanClose;
}

void TClientQuoteForm::FormClose()
{
    // The order matters: each grid holds a plain pointer to its query, so it is detached before
    // the query goes, and the queries go before the connection they were made on.
    for (ui::DataGrid* grid : {JobGrid, LabourGrid, MaterialsGrid, PlantGrid})
        if (grid)
            grid->clearSource();
    labour_.reset();
    materials_.reset();
    plant_.reset();
    jobs_.reset();
    closeConnection();
    // Makes the handlers that test it return early from now on, and lets openTables() start afresh
    // if the form is activated again.
    bTablesOpen = false;
}

void TClientQuoteForm::ExitBtnClick()
{
    // Must come before accept(), so that a close check made on the way out already finds it set.
    bCanClose = true;
    accept();
}

// ---- Customer and job card

void TClientQuoteForm::CustCodeEditChange()
{
    // Runs at every change of the text, so a code being typed is looked up in its unfinished state
    // as well.
    const QString code = CustCodeEdit->text().trimmed();
    // Clearing the box changes nothing else: the last customer's job cards and estimates stay on
    // the screen.
    if (code.isEmpty() || !bTablesOpen)
        return;
    try {
        db::Query q(connection());
        q.add(QStringLiteral("SELECT FULLNAME, CANBILL, CLIENTCOY FROM CLIENTS"));
        q.add(QStringLiteral("WHERE COYCODE =:iCoyCode AND CLICODE =:sCliCode"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.bind(QStringLiteral("sCliCode"), code);
        q.open();
        if (q.eof()) {
            // The job cards of the customer found last stay listed.
            CustNameLabel->setText(kCustomerNotFound);
        } else {
            // Taken over only when the customer exists. New estimates and line editors use
            // custCode_, so they go to the customer whose job cards are listed and not to a
            // half-typed code.
            custCode_ = code;
            custName_ = q.asString(QStringLiteral("FULLNAME"));
            // Any value of CANBILL other than 1 counts as closed. New estimates and new labour are
            // then refused, though the job cards are still listed.
            bCustClosed = q.asInt(QStringLiteral("CANBILL")) != 1;
            CustNameLabel->setText(bCustClosed ? custName_ + QStringLiteral(" ") + QStringLiteral("is closed")
                                               : custName_);
            sClientCoy = q.asString(QStringLiteral("CLIENTCOY"));
            q.close();
            listJobs();
        }
        // Called for a code that was not found too, where it settles on the job card still chosen.
        // After listJobs() it is what takes up the first card, because row changes are ignored
        // while the list is filled.
        jobStep();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// Fills the grid for sClientCoy with row changes muted. Otherwise clearing the grid, setting the
// source and choosing row 0 could each set off a reading of the estimates; the caller runs
// jobStep() once instead.
void TClientQuoteForm::listJobs()
{
    steppingJobs_ = true;
    // The grid is detached before its query gets new text, since it reads its rows from that
    // query.
    JobGrid->clearSource();
    jobs_->setSql(QStringLiteral("SELECT * FROM CLIJOBS WHERE CLIENTCOY = :sClientCoy ORDER BY ") + db::identity());
    jobs_->bind(QStringLiteral("sClientCoy"), sClientCoy);
    jobs_->open();
    JobGrid->setSource(jobs_.get());
    if (!JobGrid->isEmpty())
        JobGrid->setCurrentRow(0);
    steppingJobs_ = false;
}

void TClientQuoteForm::JobGridRowChange()
{
    // The flag tells a row chosen by the user from one that listJobs() is setting.
    if (!bTablesOpen || steppingJobs_)
        return;
    jobStep();
}

// Takes the chosen job card into sCliJobLink and bJobClosed and shows its estimates. Both are
// reset first, so with no row chosen the link is empty, readQuotes() finds nothing and the summary
// is blank.
void TClientQuoteForm::jobStep()
{
    sCliJobLink.clear();
    bJobClosed = false;
    if (JobGrid->currentRow() >= 0) {
        sCliJobLink = JobGrid->currentValue(QStringLiteral("CLIJOBLINK")).toString().trimmed();
        bJobClosed = !jobs::isJobCardOpen(JobGrid->currentValue(QStringLiteral("JOBOPEN")));
    }
    // "Job closed" is said of the job card chosen, only when it is closed.
    JobClosedLegend->setVisible(bJobClosed);
    // An empty number matches no estimate, so the new card starts at its first one.
    // refreshSummary() reads the list again but keeps that choice.
    readQuotes(QString());
    refreshSummary();
}

// The picker is given the box itself, so a code entered there sets off the normal look-up of the
// customer.
void TClientQuoteForm::CustPickBtnClick()
{
    company::pickCustomerCode(this, iCoyCode, CustCodeEdit);
}

void TClientQuoteForm::NewCustBtnClick()
{
    const QString code = company::addCustomerCode(this, iCoyCode);
    if (!code.isEmpty()) {
        // Set afresh, so that a code already in the box is looked up again.
        CustCodeEdit->clear();
        // The clear() above looks nothing up, because an empty code returns early; only this line
        // lists the customer's job cards.
        CustCodeEdit->setText(code);
    }
}

void TClientQuoteForm::JobCardsBtnClick()
{
    const QString code = CustCodeEdit->text().trimmed();
    if (code.isEmpty())
        return;
    jobs::TQORJobsForm form(this);
    form.iCoyCode = iCoyCode;
    form.sCliCode = code;
    form.sJobCard.clear();
    ui::showModal(form);
    // Job cards may have been added, closed or changed in that form, so the customer is looked up
    // again. This puts the selection back on the first card.
    if (!CustCodeEdit->text().trimmed().isEmpty())
        CustCodeEditChange();
}

// ---- Estimates of the job card

void TClientQuoteForm::readQuotes(const QString& keep)
{
    // Emptied before the check below, so that without a job card there is no active estimate left
    // over from the card before.
    quotes_.clear();
    quoteIndex_ = -1;
    if (sCliJobLink.isEmpty() || !bTablesOpen)
        return;
    db::Query q(connection());
    q.add(QStringLiteral("SELECT QUOTENO FROM ZRQUOTES WHERE COYCODE =:iCoyCode AND CLIJOBLINK =:sCliJobLink"));
    q.add(QStringLiteral("ORDER BY ") + db::identity());
    q.bind(QStringLiteral("iCoyCode"), iCoyCode);
    q.bind(QStringLiteral("sCliJobLink"), sCliJobLink);
    q.open();
    for (; !q.eof(); q.next())
        quotes_ << q.asString(QStringLiteral("QUOTENO"));
    // Keeps the estimate asked for, if it is still there. In a list of three, keeping the third
    // gives position 2; a number no longer listed gives -1, which the maximum turns into 0, the
    // first estimate.
    if (!quotes_.isEmpty())
        quoteIndex_ = std::max(0, int(quotes_.indexOf(keep)));
}

// An empty result means there is no active estimate. The handlers test for that instead of looking
// at the position themselves.
QString TClientQuoteForm::activeQuoteNo() const
{
    return quoteIndex_ >= 0 && quoteIndex_ < quotes_.size() ? quotes_.at(quoteIndex_) : QString();
}

// The box's full text, with its "Quote :" in front, goes into the dialog captions, so they name
// the estimate just as the summary does.
QString TClientQuoteForm::estimateBoxText() const
{
    return QuoteBox->text();
}

void TClientQuoteForm::moveQuote(int step)
{
    if (quotes_.isEmpty())
        return;
    // The position is held within the list: with three estimates, "next" from position 2 gives the
    // smaller of 2 and 3 and stays on the last one.
    switch (step) {
    case -2:
        quoteIndex_ = 0;
        break;
    case -1:
        quoteIndex_ = std::max(0, quoteIndex_ - 1);
        break;
    case 1:
        quoteIndex_ = std::min(int(quotes_.size()) - 1, quoteIndex_ + 1);
        break;
    default:
        quoteIndex_ = int(quotes_.size()) - 1;
        break;
    }
    // The list is read again there, and the estimate is found by its number, so the move holds
    // even if others have been added or removed meanwhile.
    refreshSummary();
}

// Brings the list, the header, the line grids and the totals into step with the database. Most
// changes made by this form end here, and dQuoteTotal is set nowhere else in this code, so a
// change that skips this call leaves an old total behind.
void TClientQuoteForm::refreshSummary()
{
    if (!bTablesOpen)
        return;
    // Another screen or workstation may have added or removed estimates of this job card.
    readQuotes(activeQuoteNo());
    const QString quoteNo = activeQuoteNo();
    // With a single estimate there is nowhere to move, so all four buttons are off.
    for (QToolButton* b : {FirstQuoteBtn, PriorQuoteBtn, NextQuoteBtn, LastQuoteBtn})
        b->setEnabled(quotes_.size() > 1);
    ui::enableOnRecord({EditQuoteBtn, DeleteQuoteBtn}, true, !quoteNo.isEmpty());
    if (quoteNo.isEmpty()) {
        QuoteBox->clear();
        QuoteDescLabel->clear();
        // The grids are hidden as well as emptied; the delete handlers take a hidden grid to mean
        // that there is no estimate to delete from.
        for (ui::DataGrid* grid : {LabourGrid, MaterialsGrid, PlantGrid}) {
            grid->clearSource();
            grid->setVisible(false);
        }
        for (QLabel* label : {LabourTotalLabel, MaterialsTotalLabel, PlantTotalLabel, QuoteTotalLabel})
            label->setText(kNoAmount);
        // A zero total also makes copying, transferring and updating the job's budget refuse to
        // run.
        dQuoteTotal = {};
        return;
    }
    {
        db::Query header(connection());
        header.setSql(QStringLiteral("SELECT QUDESC, JOBNO FROM ZRQUOTES WHERE COYCODE = :coy AND QUOTENO = :quoteNo"));
        header.bind(QStringLiteral("coy"), iCoyCode);
        header.bind(QStringLiteral("quoteNo"), quoteNo);
        header.open();
        // If the header has gone since the list was read, the number is shown without a job number
        // and the description stays blank.
        QuoteBox->setText(QStringLiteral("Quote :")
                          + estimateNumberShown(quoteNo, header.eof() ? QString() : header.asString(QStringLiteral("JOBNO"))));
        QuoteDescLabel->setText(header.eof() ? QString() : header.asString(QStringLiteral("QUDESC")));
    }
    openLines();
    const EstimateTotals totals = estimateTotals(connection(), iCoyCode, quoteNo);
    LabourTotalLabel->setText(totals.labour.text());
    MaterialsTotalLabel->setText(totals.materials.text());
    PlantTotalLabel->setText(totals.plant.text());
    QuoteTotalLabel->setText(totals.total().text());
    // Kept as an amount for the handlers, so that they need not read it back from the label.
    dQuoteTotal = totals.total();
}

void TClientQuoteForm::openLines()
{
    const QString quoteNo = activeQuoteNo();
    const auto open = [this, &quoteNo](ui::DataGrid* grid, db::Query& q, const QString& sql) {
        // Remembered before the grid is cleared, because clearing loses the selection.
        const int row = grid->currentRow();
        // Detached first: the query is about to be given new text and run again, and the grid must
        // not read from it meanwhile.
        grid->clearSource();
        q.setSql(sql);
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.bind(QStringLiteral("sQuoteNo"), quoteNo);
        q.open();
        grid->setSource(&q);
        grid->setVisible(true);
        // Returns to the row the user was on, or to the last one if the list has shrunk: row 4 of
        // five, with one line deleted, becomes the smaller of 4 and 3. Rows 0 and -1 need no
        // restoring and are left to the grid.
        if (row > 0 && !grid->isEmpty())
            grid->setCurrentRow(std::min(row, grid->rowCount() - 1));
    };
    // The names come from subqueries instead of joins. MAX gives exactly one value, so a code held
    // twice in TIMCODE or JOBCODE does not double the line, and a code missing there still leaves
    // the line listed, with an empty name.
    open(LabourGrid, *labour_,
         QStringLiteral("SELECT L.*, "
                        "(SELECT MAX(T.EMPFULLNA) FROM TIMCODE T WHERE T.COYCODE = :iCoyCode AND T.EMPCODE = L.EMPCODE) AS EMPFULLNA, "
                        "(SELECT MAX(J.JOBDESC) FROM JOBCODE J WHERE J.COYCODE = :iCoyCode AND J.JOBCODE = L.JOBCODE) AS JOBDESC "
                        "FROM TSQUOTE L WHERE L.COYCODE = :iCoyCode AND L.QUOTENO = :sQuoteNo ORDER BY ")
             + db::identity(QStringLiteral("L")));
    // As with labour, the description is looked up per line, so a material no longer on file still
    // shows its code and amounts.
    open(MaterialsGrid, *materials_,
         QStringLiteral("SELECT L.*, "
                        "(SELECT MAX(M.MATDESC) FROM MATERIALS M WHERE M.COYCODE = :iCoyCode AND M.MATCODE = L.MATCODE) AS MATDESC "
                        "FROM MATQUOTE L WHERE L.COYCODE = :iCoyCode AND L.QUOTENO = :sQuoteNo ORDER BY ")
             + db::identity(QStringLiteral("L")));
    // The plant grid's columns are all taken from PLTQOTE itself, so no look-up is needed.
    open(PlantGrid, *plant_,
         QStringLiteral("SELECT L.* FROM PLTQOTE L "
                        "WHERE L.COYCODE = :iCoyCode AND L.QUOTENO = :sQuoteNo ORDER BY ")
             + db::identity(QStringLiteral("L")));
}

void TClientQuoteForm::NewQuoteBtnClick()
{
    if (!bTablesOpen)
        return;
    // The three refusals come before anything is read or typed: there must be a job card to hang
    // the estimate on, and neither the customer nor the card may be closed.
    if (JobGrid->isEmpty()) {
        ui::refuse(kNeedJobCard);
        return;
    }
    if (bCustClosed) {
        ui::refuse(kCustomerClosedForQuote);
        return;
    }
    if (bJobClosed) {
        ui::refuse(kJobClosedForQuote);
        return;
    }
    try {
        // The result is not used; the number that counts is the one addEstimate() returns. Called
        // here, it brings a database error to light before the user has filled in the dialog.
        nextEstimateNumber(connection(), sCliJobLink);
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    TAddEditQuotesForm dialog(this);
    dialog.setWindowTitle(QStringLiteral("Adding quote/estimate for... ") + custCode_);
    // Offers the job card's description and today's date as a start; the user can change both.
    dialog.setDescription(JobGrid->currentValue(QStringLiteral("DESC")).toString());
    dialog.setDate(sys::today());
    ui::showModal(dialog);
    if (!dialog.bSaved)
        return;
    try {
        // The customer comes from the last successful look-up and the job number from the chosen
        // row, so the key matches the cards on the screen whatever the code box holds now.
        const jobs::JobCardKey job{.coyCode = iCoyCode,
                                   .cliCode = custCode_,
                                   .jobNo = JobGrid->currentValue(QStringLiteral("JOBNO")).toString().trimmed(),
                                   .cliJobLink = sCliJobLink,
                                   .clientCoy = sClientCoy};
        const QString quoteNo = addEstimate(connection(), job, dialog.description(), dialog.date());
        // Makes the new estimate the active one. The refresh below keeps it, because it asks for
        // the active number again.
        readQuotes(quoteNo);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    refreshSummary();
}

void TClientQuoteForm::EditQuoteBtnClick()
{
    const QString quoteNo = activeQuoteNo();
    if (!bTablesOpen || quoteNo.isEmpty())
        return;
    TAddEditQuotesForm dialog(this);
    dialog.setWindowTitle(QStringLiteral("Editing quote/estimate  ") + estimateBoxText() + QStringLiteral(" ")
                          + QStringLiteral("for... ") + custName_);
    // The stored header shown, compared with the header as stored when the edit is saved.
    ui::ShownRecord shown(QStringLiteral("quote"), QStringLiteral("ZRQUOTES"),
                          {{QStringLiteral("QUDESC"), QStringLiteral("Description")},
                           {QStringLiteral("QUDATE"), QStringLiteral("Date")}});
    db::Query q(connection());
    q.add(QStringLiteral("SELECT * FROM ZRQUOTES WHERE COYCODE =:iCoyCode AND QUOTENO =:sQuoteNo"));
    q.bind(QStringLiteral("iCoyCode"), iCoyCode);
    q.bind(QStringLiteral("sQuoteNo"), quoteNo);
    q.open();
    if (!q.eof()) {
        // Records the header as the user sees it; this is what the later save is compared with.
        shown.show(q, q.recordId());
        dialog.setDescription(q.asString(QStringLiteral("QUDESC")));
        // A header without a valid date is offered today's, and saving the dialog then stores
        // that.
        const QDate date = q.asDate(QStringLiteral("QUDATE"));
        dialog.setDate(date.isValid() ? date : sys::today());
    }
    q.close();
    // Changed at another workstation since it was shown: the user was told, and the dialog opens
    // again with what was typed, to save over the change or cancel.
    for (bool saved = false; !saved;) {
        // The same dialog object is shown each time round, which is how the typed text survives a
        // refused save. Closing it without saving ends the loop with nothing written.
        ui::showModal(dialog);
        if (!dialog.bSaved)
            break;
        try {
            // The change is passed in as a function, so that it is run from within the save and
            // not before the comparison.
            saved = shown.save(connection(), [&] {
                changeEstimate(connection(), iCoyCode, quoteNo, dialog.description(), dialog.date());
            });
        } catch (const db::Error& e) {
            ui::showError(e.message());
            // A database error ends the edit instead of showing the dialog again.
            break;
        }
    }
    refreshSummary();
}

void TClientQuoteForm::DeleteQuoteBtnClick()
{
    const QString quoteNo = activeQuoteNo();
    if (!bTablesOpen || quoteNo.isEmpty())
        return;
    // Remembered because the list is read afresh after the deletion and would otherwise return to
    // the first estimate.
    const int index = quoteIndex_;
    try {
        deleteEstimate(connection(), iCoyCode, quoteNo);
    } catch (const db::Error&) {
        ui::refuse(kUnableToDeleteAll);
    }
    readQuotes(QString());
    // The estimate that moves into the gap becomes active, or the new last one: deleting the third
    // of three gives the smaller of 2 and 1. If the deletion failed, the same position shows the
    // same estimate again.
    if (!quotes_.isEmpty())
        quoteIndex_ = std::min(index, int(quotes_.size()) - 1);
    refreshSummary();
}

void TClientQuoteForm::UpdateEstimateBtnClick()
{
    if (!bTablesOpen)
        return;
    // The total is the one from the last refresh. Zero and negative totals are both refused, so a
    // job's budget is not overwritten by an estimate without lines.
    if (!dQuoteTotal.isPositive() || sCliJobLink.isEmpty()) {
        ui::showMessage(kQuoteNotComplete);
        return;
    }
    try {
        setJobBudget(connection(), sCliJobLink, dQuoteTotal);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TClientQuoteForm::CopyBtnClick()
{
    // No active estimate also means a zero total, so this one test covers both an empty estimate
    // and none at all.
    if (dQuoteTotal.isZero()) {
        ui::showWarning(kNoEntriesToCopy);
        return;
    }
    openTransfer(false);
}

void TClientQuoteForm::TransferBtnClick()
{
    if (dQuoteTotal.isZero()) {
        ui::showWarning(kNoEntriesToTransfer);
        return;
    }
    openTransfer(true);
}

// Both buttons use the same dialog, which makes the copy. A transfer differs in its caption and in
// deleting the source estimate afterwards.
void TClientQuoteForm::openTransfer(bool transfer)
{
    const QString source = activeQuoteNo();
    if (source.isEmpty())
        return;
    const QString jobNo = JobGrid->currentValue(QStringLiteral("JOBNO")).toString().trimmed();
    TTransQuoteForm dialog(this);
    dialog.iCoyCode = iCoyCode;
    dialog.sSourceQuoteNo = source;
    dialog.sSourceCliCode = custCode_;
    dialog.setWindowTitle((transfer ? QStringLiteral("Transfering from:  ") : QStringLiteral("Copying from:  "))
                          + estimateBoxText() + QStringLiteral(" ") + QStringLiteral("for ") + QStringLiteral(" ")
                          + jobNo);
    ui::showModal(dialog);
    // The original goes only when the dialog reports through bTran that the transfer was made. The
    // deletion comes last, so a failure leaves the estimate in both places instead of in neither.
    if (!transfer || !dialog.bTran)
        return;
    try {
        deleteEstimate(connection(), iCoyCode, source);
    } catch (const db::Error&) {
        // The copy stands; say that the original is still here.
        ui::refuse(kUnableToDeleteAll);
    }
    refreshSummary();
}

void TClientQuoteForm::PostBtnClick()
{
    const QString quoteNo = activeQuoteNo();
    if (!bTablesOpen || quoteNo.isEmpty() || JobGrid->currentRow() < 0)
        return;
    const QString jobNo = JobGrid->currentValue(QStringLiteral("JOBNO")).toString().trimmed();
    try {
        // Tested before the question, so the user is not asked to confirm a posting that would be
        // refused. postEstimateToLedgers() reports the same condition again, for entries that
        // appear while the question is on the screen.
        if (jobHasLedgerEntries(connection(), iCoyCode, jobNo)) {
            ui::refuse(kLedgersHaveEntries);
            return;
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    if (ui::confirm(kConfirmPost, ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    PostBtn->setText(QStringLiteral("Copying....."));
    try {
        // The card is read again by its number instead of being taken from the grid, whose row may
        // be out of date by now.
        const jobs::CardLookup card = jobs::findChargedCard(connection(), iCoyCode, jobNo);
        // A missing card is raised as a database error, so that it ends in the same handler and
        // message as any other failed posting.
        if (!card.found)
            throw db::Error(QStringLiteral("The job card is no longer there."), db::ErrorKind::Missing);
        if (postEstimateToLedgers(connection(), card.card, custCode_, quoteNo, sys::today())
            == PostOutcome::JobHasEntries) {
            ui::refuse(kLedgersHaveEntries);
        } else {
            ui::showMessage(kPostSucceeded);
        }
    } catch (const db::Error& e) {
        // Nothing was written: the whole posting is one transaction.
        ui::showError(kPostFailed + QStringLiteral("\n") + e.message());
    }
    PostBtn->setText(QStringLiteral("Copy to Ledgers"));
}

void TClientQuoteForm::StockOrderBtnClick()
{
    const QString quoteNo = activeQuoteNo();
    if (!bTablesOpen || quoteNo.isEmpty() || JobGrid->currentRow() < 0)
        return;
    if (ui::confirm(kConfirmOrders, ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    // The customer and the pages are locked while the orders are built, so the job card and
    // estimate cannot be changed under way. Database errors are caught below, so the unlocking at
    // the end is reached after a failure too.
    PageControl->setEnabled(false);
    CustomerGroup->setEnabled(false);
    try {
        // Here the customer code and link come from the job card's own row, not from the
        // remembered customer.
        const jobs::JobCardKey job{
            .coyCode = iCoyCode,
            .cliCode = JobGrid->currentValue(QStringLiteral("CLICODE")).toString().trimmed(),
            .jobNo = JobGrid->currentValue(QStringLiteral("JOBNO")).toString().trimmed(),
            .cliJobLink = sCliJobLink,
            .clientCoy = JobGrid->currentValue(QStringLiteral("CLIENTCOY")).toString().trimmed()};
        const QList<RaisedOrder> orders = buildSupplierOrders(connection(), job, quoteNo, sys::today());
        if (orders.isEmpty()) {
            ui::showMessage(kNoOrdersRaised);
        } else {
            // Each order is listed with its supplier: order 1042 for supplier ABC reads "1042
            // (ABC)", with commas between several.
            QStringList raised;
            for (const RaisedOrder& order : orders)
                raised << order.orderNo + QStringLiteral(" (") + order.suppCode + QStringLiteral(")");
            ui::showMessage(QStringLiteral("Stock orders raised: ") + raised.join(QStringLiteral(", "))
                            + QStringLiteral("."));
        }
    } catch (const db::Error& e) {
        ui::showError(kOrdersFailed + QStringLiteral("\n") + e.message());
    }
    PageControl->setEnabled(true);
    CustomerGroup->setEnabled(true);
}

void TClientQuoteForm::PrintBtnClick()
{
    TQuoteDiaForm dialog(this);
    dialog.iCoyCode = iCoyCode;
    // Takes the code as it stands in the box, which while typing may differ from the customer
    // whose cards are listed.
    dialog.sCliCode = CustCodeEdit->text().trimmed();
    ui::showModal(dialog);
}

// ---- Lines

void TClientQuoteForm::runEditor(EstimateLineEditor& editor, const QString& caption, qint64 recordId,
                                 ui::DataGrid* grid, bool toLast)
{
    // The one way into the three line editors: it tells the editor which estimate and line to work
    // on, shows it, and reloads the lines afterwards. The fields must be set before the editor is
    // shown.
    editor.iCoyCode = iCoyCode;
    editor.ClientCode = custCode_;
    editor.sJobNo = JobGrid->currentValue(QStringLiteral("JOBNO")).toString().trimmed();
    editor.sQuoteNum = activeQuoteNo();
    // A record number of 0 means a new line; any other is the line to edit. The two flags are
    // therefore always opposites.
    editor.bAdding = recordId == 0;
    editor.bEditing = recordId != 0;
    editor.iLineId = recordId;
    editor.bRunning = false;
    editor.setWindowTitle(caption);
    ui::showModal(editor);
    // An editor closed without raising its bCanClose leaves the grids as they are.
    if (!editor.bCanClose)
        return;
    // Reloads the three grids but not the totals; those follow when the summary page is shown or
    // the form is activated again.
    openLines();
    // Overrides the row that openLines() restored. Lines are sorted in the order of their
    // identity, so a newly added line is normally the last.
    if (toLast && !grid->isEmpty())
        grid->selectLast();
}

void TClientQuoteForm::NewLabourBtnClick()
{
    // A line belongs to an estimate, so one must be active first.
    if (activeQuoteNo().isEmpty()) {
        ui::showMessage(kCreateQuoteFirst);
        return;
    }
    if (bCustClosed) {
        ui::refuse(kCustomerClosedForLabour);
        return;
    }
    TTSQuoteForm editor(this);
    runEditor(editor, QStringLiteral("Adding labour to quote: ") + estimateBoxText() + QStringLiteral(" ") + custCode_, 0,
              LabourGrid, false);
}

void TClientQuoteForm::EditLabourBtnClick()
{
    // Without an estimate or a chosen row the button does nothing, and no message is given.
    if (activeQuoteNo().isEmpty() || LabourGrid->currentRow() < 0)
        return;
    TTSQuoteForm editor(this);
    runEditor(editor,
              QStringLiteral("Editing quotes labour: ") + estimateBoxText() + QStringLiteral(" for ") + QStringLiteral(" ")
                  + custCode_,
              LabourGrid->currentRecordId(), LabourGrid, false);
}

void TClientQuoteForm::DeleteLabourBtnClick()
{
    // isHidden() tells whether the grid itself was hidden, as refreshSummary() does without an
    // estimate. It stays false when merely another page is in front, which isVisible() would not
    // distinguish.
    if (LabourGrid->currentRow() < 0 || LabourGrid->isHidden())
        return;
    try {
        deleteLine(connection(), LineKind::Labour, LabourGrid->currentRecordId());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    // A full refresh and not just openLines(), because the deleted line changes the totals as
    // well. It also runs after an error, so the grid shows what is really stored.
    refreshSummary();
}

void TClientQuoteForm::NewMaterialBtnClick()
{
    if (activeQuoteNo().isEmpty()) {
        ui::beep();
        ui::refuse(kCreateQuoteFirst);
        return;
    }
    TDisQuoteForm editor(this);
    // The 0 asks for a new line, and the final argument moves the selection to the end of the
    // list, where the added material appears.
    runEditor(editor,
              QStringLiteral("Adding materials to estimate/quote:  ") + estimateBoxText() + QStringLiteral(" ")
                  + QStringLiteral("for... ") + custName_,
              0, MaterialsGrid, true);
}

void TClientQuoteForm::EditMaterialBtnClick()
{
    // The hidden test stands in for a test of the active estimate: the grid is visible whenever
    // one is shown.
    if (MaterialsGrid->currentRow() < 0 || MaterialsGrid->isHidden())
        return;
    TDisQuoteForm editor(this);
    runEditor(editor,
              QStringLiteral("Editing materials in estimate/quote: ") + estimateBoxText() + QStringLiteral(" ")
                  + QStringLiteral("for... ") + custName_,
              MaterialsGrid->currentRecordId(), MaterialsGrid, true);
}

void TClientQuoteForm::DeleteMaterialBtnClick()
{
    if (MaterialsGrid->currentRow() < 0 || MaterialsGrid->isHidden())
        return;
    try {
        deleteLine(connection(), LineKind::Materials,
                   MaterialsGrid->currentRecordId());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    // Brings the materials charge and the estimate's total down along with the list.
    refreshSummary();
}

void TClientQuoteForm::NewPlantBtnClick()
{
    // Unlike the edit and delete buttons, which can simply do nothing, adding tells the user what
    // has to be done first.
    if (activeQuoteNo().isEmpty()) {
        ui::beep();
        ui::refuse(kCreateQuoteFirst);
        return;
    }
    TPltQuoteForm editor(this);
    runEditor(editor,
              QStringLiteral("Adding plant items to quote: ") + estimateBoxText() + QStringLiteral(" ") + custCode_, 0,
              PlantGrid, false);
}

void TClientQuoteForm::EditPlantBtnClick()
{
    if (activeQuoteNo().isEmpty()) {
        ui::refuse(kCreateEstimateFirst);
        return;
    }
    // An empty list and a list without a chosen row give the same message; past this point there
    // is a record number to hand to the editor.
    if (PlantGrid->isEmpty() || PlantGrid->currentRow() < 0) {
        ui::refuse(kNoPlantToEdit);
        return;
    }
    TPltQuoteForm editor(this);
    runEditor(editor,
              QStringLiteral("Editing quote plant item : ") + estimateBoxText() + QStringLiteral(" for ")
                  + QStringLiteral(" ") + custCode_,
              PlantGrid->currentRecordId(), PlantGrid, false);
}

void TClientQuoteForm::DeletePlantBtnClick()
{
    if (PlantGrid->currentRow() < 0 || PlantGrid->isHidden())
        return;
    try {
        // The line is deleted by its record number, so two plant lines with the same code and
        // units are still told apart.
        deleteLine(connection(), LineKind::Plant, PlantGrid->currentRecordId());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    refreshSummary();
}

} // namespace quotes
