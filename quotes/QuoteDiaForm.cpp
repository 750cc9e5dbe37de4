// The estimate print dialog.
#include "quotes/QuoteDiaForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "layouts/InvoiceLayout.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "quotes/JobEstimates.h"
#include "quotes/PrintQuantityQuoteForm.h"
#include "quotes/PrintQuoteForm.h"

namespace quotes {

namespace {

// Lets the user pick one estimate of a customer's job card and turns the dialog's choices into a
// printable document. The choices cascade through change handlers: the customer code fills the job
// grid, the current grid row sets jobLink_ and offers that job's first estimate, and the estimate
// box resolves to the stored number in quoteNo_. The handlers do their lookups only while
// bTablesOpen is true, so FormActivate() has to run before a customer code is set. build() reads
// the widgets afresh through makeLayout(), with quoteNo_ linking what was typed to what is
// printed.
const QColor MoneyGreen(192, 220, 192);

} // namespace

TQuoteDiaForm::TQuoteDiaForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("QuoteDiaForm"), .placement = ui::Placement::Position,
                                .titlePrefix = QStringLiteral("Print/preview quotes/estimates for :  "),
                                .helpContext = 1140, .colour = ui::WheatColour, .previewCaption = kQuotePreviewCaption,
                                .stillActiveText = report::PreviewAlreadyActiveText,
                                .preview = {.zoom = report::PreviewOptions::Zoom::Maximised, .modal = true,
                                            .exports = int(report::ExportFormat::Text) | int(report::ExportFormat::Csv)
                                                | int(report::ExportFormat::Pdf)},
                                .printText = QStringLiteral("Print"), .previewText = QStringLiteral("Preview"),
                                .exitText = QStringLiteral("Exit"),
                                // The preview closing activates the dialog again: the choices stay.
                                .keepChoices = true})
{
    // Read-only blocks typing, but setText() in resetChoices() still emits textChanged, which
    // starts the lookup in CustCodeEditChange().
    CustCodeEdit = new QLineEdit(this);
    CustCodeEdit->setReadOnly(true);
    CustCodeEdit->setMaximumWidth(120);
    CustNameLabel = new QLabel(this);
    auto* customer = new QHBoxLayout;
    customer->addWidget(CustCodeEdit);
    customer->addWidget(CustNameLabel, 1);
    auto* customerLabel = new QLabel(QStringLiteral("Customer code :"), this);
    auto* customerRow = new QHBoxLayout;
    customerRow->addWidget(customerLabel);
    customerRow->addLayout(customer, 1);
    addRow(customerRow);
    JobGrid = new ui::DataGrid(this);
    JobGrid->setColumns({{QStringLiteral("JOBNO"), QStringLiteral("Job Card"), 110},
                         {QStringLiteral("DESC"), QStringLiteral("Description"), 230, 64},
                         {QStringLiteral("ESTTOTAL"), QStringLiteral("Quote/Estimate"), 115, 0,
                          Qt::AlignRight | Qt::AlignVCenter, 2}});
    JobGrid->setRowColour([](const QVariantMap&) -> std::optional<QColor> { return MoneyGreen; });
    addGrowingRow(JobGrid);
    QuoteNoEdit = new QLineEdit(this);
    QuoteNoEdit->setMaxLength(30);
    QuoteLabel = new QLabel(this);
    auto* quote = new QHBoxLayout;
    quote->addWidget(QuoteNoEdit);
    quote->addWidget(QuoteLabel, 1);
    auto* quoteWidget = new QWidget(this);
    quoteWidget->setLayout(quote);
    quote->setContentsMargins(0, 0, 0, 0);
    addRow(QStringLiteral("Quote/Estimate"), quoteWidget);
    SummaryCheck = new QCheckBox(QStringLiteral("Summary"), this);
    LetterheadCheck = new QCheckBox(QStringLiteral("Use preprinted letterhead"), this);
    QuantitiesCheck = new QCheckBox(QStringLiteral("Include quantities"), this);
    auto* typeGroup = new QGroupBox(QStringLiteral("  Type  "), this);
    // Both radio buttons have typeGroup as parent, so Qt keeps them exclusive and watching
    // QuoteRadio alone follows both choices.
    QuoteRadio = new QRadioButton(QStringLiteral("Quote"), typeGroup);
    EstimateRadio = new QRadioButton(QStringLiteral("Estimate"), typeGroup);
    auto* typeLayout = new QHBoxLayout(typeGroup);
    typeLayout->addWidget(QuoteRadio);
    typeLayout->addWidget(EstimateRadio);
    auto* checks = new QVBoxLayout;
    checks->addWidget(SummaryCheck);
    checks->addWidget(LetterheadCheck);
    checks->addWidget(QuantitiesCheck);
    auto* options = new QHBoxLayout;
    options->addLayout(checks);
    options->addWidget(typeGroup, 1);
    addRow(options);
    ValidDatePicker = new QDateEdit(this);
    ValidDatePicker->setCalendarPopup(true);
    ValidDatePicker->setDisplayFormat(QStringLiteral("d/MM/yyyy"));
    addRow(QStringLiteral("Quote/estimate is current to :"), ValidDatePicker);
    NotesMemo = new QPlainTextEdit(this);
    NotesMemo->setTabChangesFocus(true);
    NotesMemo->setFixedHeight(60);
    addRow(QStringLiteral("Notes/comments"), NotesMemo);
    resize(600, 520);

    // FormCreate: the type, the date the estimate is current to and the notes.
    EstimateRadio->setChecked(true);
    // The toggled handler is connected further down, so checking EstimateRadio above does not
    // reach it. The caption starts as the quote one and has to be set by hand here.
    setPreviewCaption(kEstimatePreviewCaption);
    // Counted from the day the dialog is constructed: 1 March gives 31 March. resetChoices()
    // leaves the date alone.
    ValidDatePicker->setDate(sys::today().addDays(30));
    // The preview is titled as the document is worded.
    connect(QuoteRadio, &QRadioButton::toggled, this,
            [this](bool quote) { setPreviewCaption(quote ? kQuotePreviewCaption : kEstimatePreviewCaption); });

    connect(CustCodeEdit, &QLineEdit::textChanged, this, [this] { CustCodeEditChange(); });
    JobGrid->setRowChanged([this](int) { JobGridRowChange(); });
    connect(QuoteNoEdit, &QLineEdit::textChanged, this, [this] { QuoteNoEditChange(); });
}

TQuoteDiaForm::~TQuoteDiaForm()
{
    // The grid is a child widget, deleted by the QWidget base only after jobs_ has gone, so its
    // source must be detached here while both still exist.
    FormClose();
}

// Settles bTablesOpen before the base class activates the dialog, since CustCodeEditChange()
// ignores a customer code set while the flag is false. A db::Error is not reported here; it only
// leaves the lookups turned off.
void TQuoteDiaForm::FormActivate()
{
    try {
        connection();
        // An existing query is kept, because the dialog is activated again after a preview while
        // the grid still shows its rows.
        if (!jobs_)
            jobs_ = std::make_unique<db::Query>(connection());
        bTablesOpen = true;
    } catch (const db::Error&) {
        bTablesOpen = false;
    }
    report::ReportDialog::FormActivate();
}

void TQuoteDiaForm::resetChoices()
{
    SummaryCheck->setChecked(true);
    // An empty sCliCode leaves the box as it is, and an unchanged customer keeps the selected job
    // card and estimate.
    if (!sCliCode.isEmpty() && CustCodeEdit->text() != sCliCode)
        CustCodeEdit->setText(sCliCode);
}

void TQuoteDiaForm::FormClose()
{
    // The grid was given a raw pointer to the query, so it lets go before the reset. A second
    // call, as when the dialog is closed and then destroyed, finds nothing left to release.
    if (JobGrid)
        JobGrid->clearSource();
    jobs_.reset();
    bTablesOpen = false;
    report::ReportDialog::FormClose();
}

// Finds the customer by company and code, then reloads the grid by the CLIENTCOY of that row. An
// unknown code shows kClientCodeNotFound and still goes on to the reload, so the previous
// customer's jobs do not stay on screen.
void TQuoteDiaForm::CustCodeEditChange()
{
    const QString code = CustCodeEdit->text().trimmed();
    if (code.isEmpty() || !bTablesOpen)
        return;
    try {
        db::Query q(connection());
        q.add(QStringLiteral("SELECT FULLNAME, CLIENTCOY FROM CLIENTS WHERE COYCODE =:iCoyCode AND CLICODE =:sCliCode"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.bind(QStringLiteral("sCliCode"), code);
        q.open();
        const QString clientCoy = q.eof() ? QString() : q.asString(QStringLiteral("CLIENTCOY"));
        CustNameLabel->setText(q.eof() ? kClientCodeNotFound : q.asString(QStringLiteral("FULLNAME")));
        q.close();
        // jobs_ is about to get new SQL, so the grid drops it first and takes it back once the
        // query is open.
        JobGrid->clearSource();
        // Each job card with the total of the estimate the estimate box offers for it (its first).
        const QString first = QStringLiteral("(SELECT Z.QUOTENO FROM ZRQUOTES Z WHERE Z.COYCODE = :iCoyCode "
                                             "AND Z.CLIJOBLINK = J.CLIJOBLINK ORDER BY %1 LIMIT 1)")
                                  .arg(db::identity(QStringLiteral("Z")));
        // COALESCE is needed because SUM over no rows is NULL, and NULL plus a number is NULL.
        // With 120.00 in TSQUOTE, nothing in MATQUOTE and 30.00 in PLTQOTE the job shows 150.00
        // instead of a blank.
        const auto sum = [&first](const char* table, const char* field) {
            return QStringLiteral("COALESCE((SELECT SUM(L.%2) FROM %1 L WHERE L.COYCODE = :iCoyCode AND L.QUOTENO = %3), 0)")
                .arg(QLatin1String(table), QLatin1String(field), first);
        };
        jobs_->setSql(QStringLiteral("SELECT J.*, %1 + %2 + %3 AS ESTTOTAL FROM CLIJOBS J WHERE J.CLIENTCOY = :sClientCoy "
                                     "ORDER BY %4")
                          .arg(sum("TSQUOTE", "CHARAMT"), sum("MATQUOTE", "MATCHAR"), sum("PLTQOTE", "CHARAMT"),
                               db::identity(QStringLiteral("J"))));
        jobs_->bind(QStringLiteral("sClientCoy"), clientCoy);
        jobs_->bind(QStringLiteral("iCoyCode"), iCoyCode);
        jobs_->open();
        JobGrid->setSource(jobs_.get());
        if (!JobGrid->isEmpty())
            JobGrid->setCurrentRow(0);
        // Called directly as well, because a customer without job cards skips setCurrentRow() and
        // the old job link and estimate would remain.
        JobGridRowChange();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TQuoteDiaForm::JobGridRowChange()
{
    if (!bTablesOpen)
        return;
    // Without a current row the link becomes empty, which findQuoteNo() treats as no match.
    jobLink_ = JobGrid->currentRow() >= 0 ? JobGrid->currentValue(QStringLiteral("CLIJOBLINK")).toString().trimmed()
                                          : QString();
    db::Query first(connection());
    // Uses the same order and limit as the subquery behind ESTTOTAL, so the number offered belongs
    // to the total in the grid. Change both together.
    first.setSql(QStringLiteral("SELECT QUOTENO, JOBNO FROM ZRQUOTES WHERE COYCODE = :coy AND CLIJOBLINK = :link "
                                "ORDER BY %1 LIMIT 1").arg(db::identity()));
    first.bind(QStringLiteral("coy"), iCoyCode);
    first.bind(QStringLiteral("link"), jobLink_);
    first.open();
    QuoteNoEdit->setText(first.eof() ? QString()
                                     : estimateNumberShown(first.asString(QStringLiteral("QUOTENO")),
                                                           first.asString(QStringLiteral("JOBNO"))));
    // setText() emits textChanged only when the text differs. Two jobs can give the same text,
    // both empty for instance, yet the label and quoteNo_ must follow the new jobLink_.
    QuoteNoEditChange();
}

void TQuoteDiaForm::QuoteNoEditChange()
{
    // Cleared ahead of the early returns, so a number found for an earlier job or text cannot
    // reach makeLayout().
    quoteNo_.clear();
    const QString number = QuoteNoEdit->text().trimmed();
    if (number.isEmpty() || !bTablesOpen) {
        QuoteLabel->clear();
        return;
    }
    // Tells a job without estimates apart from a number that matches none of the job's estimates,
    // so each case gets its own message.
    if (connection().scalar(QStringLiteral("SELECT COUNT(*) FROM ZRQUOTES WHERE COYCODE = ? AND CLIJOBLINK = ?"),
                            {iCoyCode, jobLink_}).toInt() == 0) {
        QuoteLabel->setText(kNoQuotesForJob);
        return;
    }
    quoteNo_ = findQuoteNo();
    QuoteLabel->setText(quoteNo_.isEmpty()
                            ? kQuoteNotFound
                            : connection()
                                  .scalar(QStringLiteral("SELECT QUDESC FROM ZRQUOTES WHERE COYCODE = ? AND QUOTENO = ?"),
                                          {iCoyCode, quoteNo_})
                                  .toString());
}

// Walks the job's estimates in identity order and returns at the first match, so the earlier one
// wins if two would fit. Apart from outer spaces the comparison is exact.
QString TQuoteDiaForm::findQuoteNo()
{
    const QString typed = QuoteNoEdit->text().trimmed();
    if (typed.isEmpty() || jobLink_.isEmpty())
        return {};
    db::Query q(connection());
    q.setSql(QStringLiteral("SELECT QUOTENO, JOBNO FROM ZRQUOTES WHERE COYCODE = :coy AND CLIJOBLINK = :link ORDER BY %1")
                 .arg(db::identity()));
    q.bind(QStringLiteral("coy"), iCoyCode);
    q.bind(QStringLiteral("link"), jobLink_);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString quoteNo = q.asString(QStringLiteral("QUOTENO")).trimmed();
        if (typed == quoteNo || typed == estimateNumberShown(quoteNo, q.asString(QStringLiteral("JOBNO"))))
            return quoteNo;
    }
    return {};
}

std::unique_ptr<EstimateLayout> TQuoteDiaForm::makeLayout() const
{
    std::unique_ptr<EstimateLayout> layout;
    if (QuantitiesCheck->isChecked())
        layout = std::make_unique<TPrintQuantityQuoteForm>();
    else
        layout = std::make_unique<TPrintQuoteForm>();
    layout->iCoyCode = iCoyCode;
    // The estimate named by its own number; a number that names none prints as typed (empty).
    layout->sQuoteNo = quoteNo_.isEmpty() ? QuoteNoEdit->text().trimmed() : quoteNo_;
    layout->sCliCode = CustCodeEdit->text().trimmed();
    // The box states the opposite of the field: ticked, as resetChoices() leaves it, means no
    // details.
    layout->bDetails = !SummaryCheck->isChecked();
    layout->bLetterhead = LetterheadCheck->isChecked();
    layout->bQuote = QuoteRadio->isChecked();
    layout->dValidUntil = ValidDatePicker->date();
    layout->sNotes = NotesMemo->toPlainText();
    layout->caption = setup().previewCaption;
    return layout;
}

report::Document TQuoteDiaForm::build()
{
    // Each call makes a new layout, so the document reflects the widgets at that moment.
    return makeLayout()->build();
}

} // namespace quotes
