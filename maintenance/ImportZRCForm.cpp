// The import screen of the transaction file pair.
#include "maintenance/ImportZRCForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "maintenance/ArchiveScreen.h"
#include "maintenance/ErrorLogForm.h"
#include "maintenance/Interchange.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgressDialog.h"
#include "platform/ui/RecordNavigator.h"

namespace maintenance {

// Imports a journal file and a bank file, or one of them, into the company chosen with the
// navigator. The current row of the company table is the choice itself: the navigator moves it,
// showCompany displays it and currentCompany reads its code when an import starts. ImportBtnClick
// gets the files through chooseFile, runs importPair and writes the outcome to a log in the data
// folder, which ErrorLogBtnClick opens in a viewer.
TImportZRCForm::TImportZRCForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("ImportZRCForm"))
{
    setWindowTitle(QStringLiteral("Importing Quillfens Transaction Files"));
    // With CustomizeWindowHint only the hints that are listed apply, so the title bar is asked for
    // without a close button and the form is left through Exit.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(1230);
    setHelpFile(QStringLiteral("REZoda60.riz"));
    // The step runs only when the table is open. Without one the label is still refreshed, which
    // then clears it.
    Navigator = new ui::RecordNavigator(this, ui::RecordNavigator::Step([this](int step) {
                                            if (companies_)
                                                ui::RecordNavigator::stepTable(*companies_, step);
                                            showCompany();
                                        }),
                                        QStringLiteral("Company"));
    CompanyLabel = new QLabel(this);
    ImportBtn = new QPushButton(QStringLiteral("Import"), this);
    ErrorLogBtn = new QPushButton(QStringLiteral("Error Log"), this);
    ErrorLogBtn->setToolTip(QStringLiteral("View the import error log"));
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    for (QPushButton* b : {ImportBtn, ErrorLogBtn, ExitBtn})
        b->setAutoDefault(false);
    connect(ImportBtn, &QPushButton::clicked, this, [this] { ImportBtnClick(); });
    connect(ErrorLogBtn, &QPushButton::clicked, this, [this] { ErrorLogBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
    setEscapeButton(ExitBtn);

    auto* company = new QHBoxLayout;
    company->addWidget(new QLabel(QStringLiteral("Company :"), this));
    company->addWidget(CompanyLabel, 1);
    company->addWidget(Navigator);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ImportBtn);
    buttons->addWidget(ErrorLogBtn);
    buttons->addStretch();
    buttons->addWidget(new QLabel(QStringLiteral("F1 - Help"), this));
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(company);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(520, 160);
}

TImportZRCForm::~TImportZRCForm() = default;

void TImportZRCForm::FormActivate()
{
    // The table itself marks the set-up as done. After a failed open it is null again, so the next
    // activation makes another attempt.
    if (companies_)
        return;
    try {
        sDataDir = withSeparator(connection().path());
        companies_ = std::make_unique<db::Table>(connection(), QStringLiteral("CBCNTRL"));
        companies_->setIndexName(QStringLiteral("COYCODE"));
        companies_->open();
        companies_->first();
    } catch (const db::Error& e) {
        // Drops a table that was created but not opened, since the other methods take a non-null
        // companies_ as ready to read.
        companies_.reset();
        ui::showError(e.message());
    }
    showCompany();
}

int TImportZRCForm::currentCompany() const
{
    // Gives 0 when there is no table or no current row.
    return companies_ && !companies_->eof() ? int(companies_->asInt(QStringLiteral("COYCODE"))) : 0;
}

void TImportZRCForm::showCompany()
{
    if (!companies_ || companies_->eof()) {
        CompanyLabel->clear();
        return;
    }
    CompanyLabel->setText(companies_->asString(QStringLiteral("BUSCODE")) + QLatin1Char(' ')
                          + companies_->asString(QStringLiteral("BUSNAME")));
}

// Returns an empty string when the dialog is cancelled, the name is wrong or the file cannot be
// read. Only the first sets cancelled, and ImportBtnClick depends on the difference: a bank file
// may be left out by cancelling, but a wrong one stops the import.
QString TImportZRCForm::chooseFile(const QString& caption, const QString& name, const QString& filter,
                                   const QString& wrongName, bool& cancelled)
{
    const QString file = ui::Dialogs::instance().openFileName(caption, sDataDir, filter);
    cancelled = file.isEmpty();
    if (cancelled)
        return {};
    // Names are compared exactly: a file of another case is another file.
    if (QFileInfo(file).fileName() != name) {
        ui::showError(wrongName + name);
        return {};
    }
    // Opened only to find out whether it can be read; the file is closed again when check goes out
    // of scope, and the caller gets just the path.
    QFile check(file);
    if (!check.open(QIODevice::ReadOnly)) {
        ui::showError(QStringLiteral("File I/O error."));
        return {};
    }
    return file;
}

void TImportZRCForm::ImportBtnClick()
{
    const QString logPath = QDir(sDataDir).filePath(kErrorLogFile);
    // The log is started afresh before the files are chosen, so a run given up at a dialog does
    // not leave the messages of the previous one to be viewed.
    writeErrorLog(logPath, {});
    bool ledgerCancelled = false, bankCancelled = false;
    const QString ledger = chooseFile(QStringLiteral("Open journal  ") + kLedgerFile + QStringLiteral(" File"), kLedgerFile,
                                      QStringLiteral("Comma seperated files (*.csv)"),
                                      QStringLiteral("Journal import file must be named "), ledgerCancelled);
    const QString bank = chooseFile(QStringLiteral("Open bank  ") + kBankFile + QStringLiteral(" File"), kBankFile,
                                    QStringLiteral("Comma seperated files (*.csv)"),
                                    QStringLiteral("Bank import file must be named "), bankCancelled);
    // A bank file is enough to go on, with or without a journal. A journal alone goes on only if
    // the bank dialog was cancelled: with a good journal and a bank file of the wrong name, bank
    // is empty, bankCancelled is false and nothing is imported.
    const bool chosen = !bank.isEmpty() || (bankCancelled && !ledger.isEmpty());
    if (!chosen)
        return;
    ImportRequest request{.coyCode = currentCompany(), .ledgerFile = ledger, .bankFile = bank};
    ImportResult result;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        if (!ledger.isEmpty() && pairAlreadyImported(connection(), request.coyCode, ledger)) {
            // The wait cursor is taken off while the question is open and set again on a Yes. A No
            // returns with the cursor already restored, so set and restore stay paired on each
            // path.
            QApplication::restoreOverrideCursor();
            if (!ui::askYesNo(QStringLiteral("Transactions of this file are already in this company.  "
                                             "Import the files again?")))
                return;
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        // A long import shows how far it is and can be cancelled, writing nothing then.
        ui::ProgressDialog progress(QStringLiteral("Importing transactions..."), this);
        // The callback holds a reference to progress, which is destroyed at the end of this try
        // block while request lives on, so it must not be called after importPair returns.
        request.progress = [&progress](int done, int total) { return progress.carryOn(done, total); };
        result = importPair(connection(), request);
    } catch (const db::Error& e) {
        result.failure = e.message();
    }
    QApplication::restoreOverrideCursor();
    // A cancelled import is settled first: the log gets this one line and the error count is left
    // as it was.
    if (result.cancelled) {
        writeErrorLog(logPath, {kImportCancelled});
        ui::showMessage(kImportCancelled);
        return;
    }
    iErrorCount += result.errors;
    QStringList log = result.log;
    // A read failure is left out of the log because it gets a message box of its own below; other
    // failures are logged ahead of the total.
    if (!result.failure.isEmpty() && !result.readFailed)
        log << result.failure;
    log << QStringLiteral("Total errors. ") + QString::number(iErrorCount);
    // Written before any message box, so the log is complete by the time the user is told the
    // result.
    writeErrorLog(logPath, log);
    if (result.readFailed)
        ui::showError(QStringLiteral("File I/O error."));
    if (result.ok)
        ui::showMessage(QStringLiteral("Import succeeded. There were  ") + QString::number(iErrorCount)
                        + QStringLiteral(" errors."));
    else
        ui::showError(QStringLiteral("Import failed."));
}

void TImportZRCForm::ErrorLogBtnClick()
{
    TErrorLogForm log(this);
    // The same path that ImportBtnClick writes to; it has to be set before the viewer is shown,
    // because the file is read at that moment.
    log.sFileName = QDir(sDataDir).filePath(kErrorLogFile);
    ui::showModal(log);
}

void TImportZRCForm::FormClose()
{
    // The table was created on this form's connection, so it is released before that connection is
    // closed.
    companies_.reset();
    closeConnection();
}

void openImportTransactions(QWidget* opener)
{
    TImportZRCForm form(opener);
    ui::showModal(form);
}

} // namespace maintenance
