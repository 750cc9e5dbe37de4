// The estimate print dialog.
#include "quotes/QuoteDiaForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "customers/CompanySettings.h"
#include "layouts/InvoiceLayout.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "quotes/PrintQuantityQuoteForm.h"
#include "quotes/PrintQuoteForm.h"

namespace quotes {

TQuoteDiaForm* QuoteDiaForm = nullptr;

namespace {

const QColor MoneyGreen(192, 220, 192);

} // namespace

TQuoteDiaForm::TQuoteDiaForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("QuoteDiaForm"))
{
    setHelpContext(1140);
    setBackgroundColour(ui::WheatColour);
    CustCodeEdit = new QLineEdit(this);
    CustCodeEdit->setReadOnly(true);
    CustCodeEdit->setMaximumWidth(120);
    CustNameLabel = new QLabel(this);
    JobGrid = new ui::DataGrid(this);
    JobGrid->setColumns({{QStringLiteral("JOBNO"), QStringLiteral("Job Card"), 110},
                         {QStringLiteral("DESC"), QStringLiteral("Description"), 230, 64},
                         {QStringLiteral("BUDGET"), QStringLiteral("Quote/Estimate"), 115, 0,
                          Qt::AlignRight | Qt::AlignVCenter, 2}});
    JobGrid->setRowColour([](const QVariantMap&) -> std::optional<QColor> { return MoneyGreen; });
    QuoteNoEdit = new QLineEdit(this);
    QuoteNoEdit->setMaxLength(30);
    QuoteLabel = new QLabel(this);
    SummaryCheck = new QCheckBox(QStringLiteral("Summary"), this);
    LetterheadCheck = new QCheckBox(QStringLiteral("Use preprinted letterhead"), this);
    QuantitiesCheck = new QCheckBox(QStringLiteral("Include quantities"), this);
    auto* typeGroup = new QGroupBox(QStringLiteral("  Type  "), this);
    QuoteRadio = new QRadioButton(QStringLiteral("Quote"), typeGroup);
    EstimateRadio = new QRadioButton(QStringLiteral("Estimate"), typeGroup);
    auto* typeLayout = new QHBoxLayout(typeGroup);
    typeLayout->addWidget(QuoteRadio);
    typeLayout->addWidget(EstimateRadio);
    ValidDatePicker = new QDateEdit(this);
    ValidDatePicker->setCalendarPopup(true);
    ValidDatePicker->setDisplayFormat(QStringLiteral("d/MM/yyyy"));
    NotesMemo = new QPlainTextEdit(this);
    NotesMemo->setTabChangesFocus(true);
    NotesMemo->setFixedHeight(60);
    PreviewBtn = new QPushButton(QStringLiteral("Preview"), this);
    PrintBtn = new QPushButton(QStringLiteral("Print"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    for (QPushButton* b : {PreviewBtn, PrintBtn, ExitBtn})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Customer code :"), this), 0, 0);
    grid->addWidget(CustCodeEdit, 0, 1);
    grid->addWidget(CustNameLabel, 0, 2, 1, 2);
    grid->addWidget(JobGrid, 1, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Quote/Estimate"), this), 2, 0);
    grid->addWidget(QuoteNoEdit, 2, 1);
    grid->addWidget(QuoteLabel, 2, 2, 1, 2);
    auto* checks = new QVBoxLayout;
    checks->addWidget(SummaryCheck);
    checks->addWidget(LetterheadCheck);
    checks->addWidget(QuantitiesCheck);
    grid->addLayout(checks, 3, 0, 1, 2);
    grid->addWidget(typeGroup, 3, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Quote/estimate is current to :"), this), 4, 0, 1, 2);
    grid->addWidget(ValidDatePicker, 4, 2);
    grid->addWidget(new QLabel(QStringLiteral("Notes/comments"), this), 5, 0, Qt::AlignTop);
    grid->addWidget(NotesMemo, 5, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(PreviewBtn);
    buttons->addWidget(PrintBtn);
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(600, 520);

    // FormCreate: the type, the date the estimate is current to and the notes.
    EstimateRadio->setChecked(true);
    ValidDatePicker->setDate(sys::today().addDays(30));

    connect(CustCodeEdit, &QLineEdit::textChanged, this, [this] { CustCodeEditChange(); });
    JobGrid->setRowChanged([this](int) { JobGridRowChange(); });
    connect(QuoteNoEdit, &QLineEdit::textChanged, this, [this] { QuoteNoEditChange(); });
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    QuoteDiaForm = this;
}

TQuoteDiaForm::~TQuoteDiaForm()
{
    FormClose();
    if (QuoteDiaForm == this)
        QuoteDiaForm = nullptr;
}

void TQuoteDiaForm::FormActivate()
{
    try {
        if (!connection_) {
            connection_ = std::make_unique<db::Connection>();
            jobs_ = std::make_unique<db::Query>(*connection_);
        }
        bTablesOpen = true;
        setWindowTitle(QStringLiteral("Print/preview quotes/estimates for :  ")
                       + customers::companySettings(*connection_, iCoyCode).name);
    } catch (const db::Error&) {
        bTablesOpen = false;
    }
    SummaryCheck->setChecked(true);
    if (!sCliCode.isEmpty() && CustCodeEdit->text() != sCliCode)
        CustCodeEdit->setText(sCliCode);
}

void TQuoteDiaForm::FormClose()
{
    if (JobGrid)
        JobGrid->clearSource();
    jobs_.reset();
    connection_.reset();
    bTablesOpen = false;
}

void TQuoteDiaForm::CustCodeEditChange()
{
    const QString code = CustCodeEdit->text().trimmed();
    if (code.isEmpty() || !bTablesOpen)
        return;
    try {
        db::Query q(*connection_);
        q.add(QStringLiteral("SELECT FULLNAME, CLIENTCOY FROM CLIENTS WHERE COYCODE =:iCoyCode AND CLICODE =:sCliCode"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.bind(QStringLiteral("sCliCode"), code);
        q.open();
        const QString clientCoy = q.eof() ? QString() : q.asString(QStringLiteral("CLIENTCOY"));
        CustNameLabel->setText(q.eof() ? kClientCodeNotFound : q.asString(QStringLiteral("FULLNAME")));
        q.close();
        JobGrid->clearSource();
        jobs_->setSql(QStringLiteral("SELECT * FROM CLIJOBS WHERE CLIENTCOY = :sClientCoy ORDER BY ") + db::identity());
        jobs_->bind(QStringLiteral("sClientCoy"), clientCoy);
        jobs_->open();
        JobGrid->setSource(jobs_.get());
        if (!JobGrid->isEmpty())
            JobGrid->setCurrentRow(0);
        JobGridRowChange();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TQuoteDiaForm::JobGridRowChange()
{
    if (!bTablesOpen)
        return;
    jobLink_ = JobGrid->currentRow() >= 0 ? JobGrid->currentValue(QStringLiteral("CLIJOBLINK")).toString().trimmed()
                                          : QString();
    const QVariant first = connection_->scalar(
        QStringLiteral("SELECT QUOTENO FROM ZRQUOTES WHERE COYCODE = ? AND CLIJOBLINK = ? ORDER BY %1 LIMIT 1").arg(db::identity()),
        {iCoyCode, jobLink_});
    QuoteNoEdit->setText(first.isValid() && !first.isNull() ? first.toString().trimmed() : QString());
    QuoteNoEditChange();
}

void TQuoteDiaForm::QuoteNoEditChange()
{
    const QString number = QuoteNoEdit->text().trimmed();
    if (number.isEmpty() || !bTablesOpen) {
        QuoteLabel->clear();
        return;
    }
    if (connection_->scalar(QStringLiteral("SELECT COUNT(*) FROM ZRQUOTES WHERE COYCODE = ? AND CLIJOBLINK = ?"),
                            {iCoyCode, jobLink_}).toInt() == 0) {
        QuoteLabel->setText(kNoQuotesForJob);
        return;
    }
    db::Query q(*connection_);
    q.add(QStringLiteral("SELECT QUDESC FROM ZRQUOTES WHERE COYCODE =:iCoyCode AND CLIJOBLINK =:sLink AND QUOTENO =:sQuoteNo"));
    q.bind(QStringLiteral("iCoyCode"), iCoyCode);
    q.bind(QStringLiteral("sLink"), jobLink_);
    q.bind(QStringLiteral("sQuoteNo"), number);
    q.open();
    QuoteLabel->setText(q.eof() ? kQuoteNotFound : q.asString(QStringLiteral("QUDESC")));
}

std::unique_ptr<EstimateLayout> TQuoteDiaForm::makeLayout() const
{
    std::unique_ptr<EstimateLayout> layout;
    if (QuantitiesCheck->isChecked())
        layout = std::make_unique<TPrintQuantityQuoteForm>();
    else
        layout = std::make_unique<TPrintQuoteForm>();
    layout->iCoyCode = iCoyCode;
    layout->sQuoteNo = QuoteNoEdit->text().trimmed();
    layout->sCliCode = CustCodeEdit->text().trimmed();
    layout->bDetails = !SummaryCheck->isChecked();
    layout->bLetterhead = LetterheadCheck->isChecked();
    layout->bQuote = QuoteRadio->isChecked();
    layout->dValidUntil = ValidDatePicker->date();
    layout->sNotes = NotesMemo->toPlainText();
    layout->caption = kQuotePreviewCaption;
    return layout;
}

void TQuoteDiaForm::PreviewBtnClick()
{
    if (report::Preview::refuseIfOpen(kQuotePreviewCaption, layouts::PreviewActiveText))
        return;
    try {
        makeLayout()->preview(this);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

void TQuoteDiaForm::PrintBtnClick()
{
    if (report::Preview::refuseIfOpen(kQuotePreviewCaption, layouts::PreviewActiveText))
        return;
    try {
        makeLayout()->print();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

void TQuoteDiaForm::ExitBtnClick()
{
    if (report::Preview::refuseIfOpen(kQuotePreviewCaption, layouts::PreviewActiveText))
        return;
    accept();
}

} // namespace quotes
