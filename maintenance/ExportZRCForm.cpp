// The export screen of cash-book transactions.
#include "maintenance/ExportZRCForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/ui/Dialogs.h"

namespace maintenance {

namespace {

// Exports one company's cash-book transactions between two dates in a chosen format, then offers
// to copy the written files to another volume. FormActivate fills in the data folder, the title
// and the first dates, and picking a format decides which account codes are asked for.
// ExportBtnClick has checkFormat test the input, runs exportTransactions and, when that is done,
// keeps the file paths in sExported. The copy panel works from that list alone, so it is shown
// only after a completed export.
const QString kNoRows =
    QStringLiteral("Not able to build the transactions record. Or there are no entries in the selected period.");
const QString kVelmoor = QStringLiteral("Velmoor Cash Manager");

QDateEdit* dateBox(QWidget* parent)
{
    auto* box = new QDateEdit(parent);
    box->setCalendarPopup(true);
    box->setDisplayFormat(sys::shortDateFormat());
    return box;
}

} // namespace

TExportZRCForm::TExportZRCForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("ExportZRCForm"))
{
    setHelpContext(1240);
    setHelpFile(QStringLiteral("REZoda60.riz"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);

    StartDate = dateBox(this);
    EndDate = dateBox(this);
    FormatList = new QListWidget(this);
    // The order of the entries matters: chosenFormat casts the row number to ExportFormat, so an
    // entry that is added or moved here needs the same change in the enum.
    FormatList->addItems({QStringLiteral("Quillfens Coinmarsh"), QStringLiteral("Cash Manager text file"),
                          QStringLiteral("Excel CSV"), QStringLiteral("MYOB"), QStringLiteral("Quicken"), kVelmoor});
    FormatList->setCurrentRow(-1);
    // Gives room for the six formats: six row heights, the frame on both sides and 4 pixels to
    // spare. With a seventh entry the 6 has to grow, or the list will scroll.
    FormatList->setMaximumHeight(FormatList->sizeHintForRow(0) * 6 + 2 * FormatList->frameWidth() + 4);

    CodeGroup = new QGroupBox(QStringLiteral(" MYOB Account Codes "), this);
    CodeLabel1 = new QLabel(QStringLiteral("Cheque account code."), CodeGroup);
    CodeLabel2 = new QLabel(QStringLiteral("Bank account code."), CodeGroup);
    CodeEdit1 = new QLineEdit(CodeGroup);
    CodeEdit1->setMaxLength(6);
    CodeEdit2 = new QLineEdit(CodeGroup);
    CodeLabel1->setBuddy(CodeEdit1);
    CodeLabel2->setBuddy(CodeEdit2);
    BalanceCheck = new QCheckBox(QStringLiteral("Balance Bank and G.S.T."), CodeGroup);
    auto* codes = new QGridLayout(CodeGroup);
    codes->addWidget(BalanceCheck, 0, 0, 1, 2);
    codes->addWidget(CodeLabel1, 1, 0);
    codes->addWidget(CodeEdit1, 1, 1);
    codes->addWidget(CodeLabel2, 2, 0);
    codes->addWidget(CodeEdit2, 2, 1);
    codes->setRowStretch(3, 1);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setTextVisible(false);
    ExportBtn = new QPushButton(QStringLiteral("Export"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    for (QPushButton* b : {ExportBtn, ExitBtn})
        b->setAutoDefault(false);

    CopyPanel = new QGroupBox(QStringLiteral("Copy export files to :"), this);
    CopyLabel = new QLabel(CopyPanel);
    CopyLabel->setWordWrap(true);
    auto* chooser = new QWidget(CopyPanel);
    copy = buildArchiveControls(chooser, QStringLiteral("Drive :"), QString(), QStringLiteral("Copy"));
    copy.exit->setText(QStringLiteral("Cancel"));
    // Only the volume and the two buttons: a copy goes to the root of the chosen volume.
    for (QWidget* w : std::initializer_list<QWidget*>{copy.folders, copy.folderPath, copy.source, copy.target,
                                                      copy.space, copy.status, copy.progress})
        w->hide();
    // These labels are picked out by their text. The form already shows its own help hint beside
    // Exit, so the second one goes, along with the empty labels. If the wording of the hint
    // changes in buildArchiveControls, it has to change here too, or the hint stays visible.
    for (QLabel* label : chooser->findChildren<QLabel*>())
        if (label->text() == QLatin1String("F1 - Help") || label->text().isEmpty())
            label->hide();
    auto* copyLayout = new QVBoxLayout(CopyPanel);
    copyLayout->addWidget(CopyLabel);
    copyLayout->addWidget(chooser);

    auto* dates = new QGridLayout;
    auto* startLabel = new QLabel(QStringLiteral("Transactions between"), this);
    startLabel->setBuddy(StartDate);
    auto* endLabel = new QLabel(QStringLiteral("and :"), this);
    endLabel->setBuddy(EndDate);
    dates->addWidget(startLabel, 0, 0);
    dates->addWidget(StartDate, 0, 1);
    dates->addWidget(endLabel, 0, 2);
    dates->addWidget(EndDate, 0, 3);
    dates->setColumnStretch(4, 1);
    auto* formatLabel = new QLabel(QStringLiteral("Select format :"), this);
    formatLabel->setBuddy(FormatList);
    auto* middle = new QHBoxLayout;
    auto* formats = new QVBoxLayout;
    formats->addWidget(formatLabel);
    formats->addWidget(FormatList);
    formats->addStretch();
    middle->addLayout(formats, 1);
    middle->addWidget(CodeGroup, 1, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ExportBtn);
    buttons->addStretch();
    buttons->addWidget(new QLabel(QStringLiteral("F1 - Help"), this));
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addLayout(middle);
    layout->addWidget(ProgressBar);
    layout->addLayout(buttons);
    layout->addWidget(CopyPanel);

    setTabOrder(StartDate, EndDate);
    setTabOrder(EndDate, FormatList);
    setTabOrder(FormatList, BalanceCheck);
    setTabOrder(BalanceCheck, CodeEdit1);
    setTabOrder(CodeEdit1, CodeEdit2);
    setTabOrder(CodeEdit2, ExportBtn);
    setTabOrder(ExportBtn, ExitBtn);
    setTabOrder(ExitBtn, copy.volumes);
    setTabOrder(copy.volumes, copy.run);
    setTabOrder(copy.run, copy.exit);

    // The signals are connected after the list has been filled and its row cleared, so building
    // the form runs none of these handlers.
    connect(StartDate, &QDateEdit::dateChanged, this, [this] { StartDateChange(); });
    connect(FormatList, &QListWidget::currentRowChanged, this, [this] { FormatListClick(); });
    connect(CodeEdit1, &QLineEdit::editingFinished, this, [this] { CodeEdit1Exit(); });
    connect(BalanceCheck, &QCheckBox::toggled, this, [this] { BalanceCheckClick(); });
    connect(ExportBtn, &QPushButton::clicked, this, [this] { ExportBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
    connect(copy.run, &QPushButton::clicked, this, [this] { CopyBtnClick(); });
    connect(copy.exit, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    setEscapeButton(ExitBtn);
    CodeGroup->hide();
    CopyPanel->hide();
    resize(720, 400);
}

TExportZRCForm::~TExportZRCForm() = default;

void TExportZRCForm::FormActivate()
{
    // Later activations do nothing, so the dates, the format and an open copy panel are not reset
    // while the user is working with them.
    if (activated_)
        return;
    // Set before the database is read, so an activation that follows the error message below
    // cannot run the set-up a second time.
    activated_ = true;
    QString name;
    try {
        db::Connection& c = connection();
        sDataDir = withSeparator(c.path());
        // On a database error the name stays empty and the set-up goes on; the window still gets
        // its dates, and only the title lacks the company.
        name = c.scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {iCoyCode}).toString();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    setWindowTitle(QStringLiteral("Exporting text file of transactions for  ") + name);
    const QDate today = sys::today();
    // The April-to-March year that today falls in.
    StartDate->setDate(QDate(today.month() < 4 ? today.year() - 1 : today.year(), 4, 1));
    // Has to follow the start date, whose change makes StartDateChange move the end as well. On 10
    // February 2025 the start becomes 1 April 2024, the handler puts the end at 31 March 2025, and
    // this line brings it back to 10 February.
    EndDate->setDate(today);
    FormatList->setCurrentRow(-1);
    CodeGroup->hide();
    CodeGroup->setEnabled(false);
    CopyPanel->hide();
    CopyPanel->setEnabled(false);
}

void TExportZRCForm::StartDateChange()
{
    // Adding 364 days gives a period of 365 days with both ends counted: a start of 1 April 2024
    // gives an end of 31 March 2025. Each change of the start overwrites the end, so a shorter
    // period is entered start first.
    EndDate->setDate(StartDate->date().addDays(364));
}

ExportFormat TExportZRCForm::chosenFormat() const
{
    // A row of -1, nothing selected, is not caught here; FormatListClick and ExportBtnClick test
    // for it before they call.
    return ExportFormat(FormatList->currentRow());
}

// Sets up the code group for the two formats that take account codes, MYOB and the cash manager
// table. Both share the same labels and edits, so captions and contents are changed on each
// switch; for the other formats the group is hidden.
void TExportZRCForm::FormatListClick()
{
    if (FormatList->currentRow() < 0) {
        CodeGroup->hide();
        return;
    }
    const ExportFormat format = chosenFormat();
    if (format != ExportFormat::Myob && format != ExportFormat::CashManagerTable) {
        CodeGroup->hide();
        CodeGroup->setEnabled(false);
        return;
    }
    const bool myob = format == ExportFormat::Myob;
    CodeGroup->setTitle(myob ? QStringLiteral(" MYOB Account Codes ") : QStringLiteral(" Velmoor Cash Manager "));
    CodeLabel1->setText(myob ? QStringLiteral("Cheque account code.") : QStringLiteral("General Ledger a/c for GST receipts."));
    CodeLabel2->setText(myob ? QStringLiteral("Bank account code.") : QStringLiteral("General Ledger a/c for GST payments."));
    BalanceCheck->setVisible(!myob);
    // The codes stored for this format replace what is in the boxes, so MYOB codes are not carried
    // over to the cash manager. setText does not raise editingFinished, so CodeEdit1Exit does not
    // copy the first code over the second here.
    const ExportCodes codes = storedCodes(sDataDir, format);
    CodeEdit1->setText(codes.first);
    CodeEdit2->setText(codes.second);
    CodeGroup->show();
    CodeGroup->setEnabled(true);
    // Called directly because a change of format does not toggle the check box, yet the visibility
    // of the codes depends on both.
    BalanceCheckClick();
}

void TExportZRCForm::BalanceCheckClick()
{
    // The MYOB codes are always shown; the cash manager's GST codes only when it is to balance.
    const bool shown = chosenFormat() == ExportFormat::Myob || BalanceCheck->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{CodeLabel1, CodeLabel2, CodeEdit1, CodeEdit2})
        w->setVisible(shown);
}

void TExportZRCForm::CodeEdit1Exit()
{
    // Runs when editing of the first box ends, by Enter or by leaving it. One code then serves for
    // both unless the second is changed afterwards, so the second box is to be filled in last.
    CodeEdit2->setText(CodeEdit1->text());
}

// Tells the user what is lacking and stops the export, or returns true. Codes are stored only
// after they pass, and FormatListClick offers them again the next time. Formats other than the two
// tested here need no codes and pass straight through.
bool TExportZRCForm::checkFormat(ExportFormat format)
{
    const ExportCodes codes{CodeEdit1->text().trimmed(), CodeEdit2->text().trimmed()};
    if (format == ExportFormat::Myob) {
        if (codes.first.isEmpty())
            return ui::refuse(QStringLiteral("You must enter Cheque and Bank account codes."));
        storeCodes(sDataDir, format, codes);
    }
    if (format == ExportFormat::CashManagerTable) {
        // This format needs the table to be in the data folder already, so its absence is reported
        // before the run starts.
        if (!QFileInfo::exists(QDir(sDataDir).filePath(kCashManagerTable)))
            return ui::refuse(QStringLiteral("The required data file for Velmoor 'CASHMAN.DBF' does not exist.  "
                                             "Please contact Quillfen Systems."));
        // Without balancing the code boxes are hidden, so the codes are neither demanded nor
        // stored.
        if (BalanceCheck->isChecked()) {
            if (codes.first.isEmpty())
                return ui::refuse(QStringLiteral("You must enter Receipts and Payments account codes."));
            storeCodes(sDataDir, format, codes);
        }
    }
    return true;
}

void TExportZRCForm::ExportBtnClick()
{
    if (FormatList->currentRow() < 0) {
        ui::refuse(QStringLiteral("Please select an export format."));
        return;
    }
    const ExportFormat format = chosenFormat();
    if (!checkFormat(format))
        return;
    ExitBtn->setEnabled(false);
    ExportBtn->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The request carries the codes for every format, trimmed in the same way as checkFormat
    // tested them.
    ExportRequest request{.folder = sDataDir,
                          .coyCode = iCoyCode,
                          .start = StartDate->date(),
                          .end = EndDate->date(),
                          .firstCode = CodeEdit1->text().trimmed(),
                          .secondCode = CodeEdit2->text().trimmed()};
    request.begin = [this](int rows) {
        // A range of 0 to 0 would turn the bar into a busy indicator, so no rows still gives a
        // maximum of 1. For 40 rows the range is 0 to 40, and each call of step moves the bar on
        // by one.
        ProgressBar->setRange(0, std::max(rows, 1));
        ProgressBar->setValue(0);
    };
    request.step = [this] { ProgressBar->setValue(ProgressBar->value() + 1); };
    ExportResult result;
    try {
        result = exportTransactions(connection(), format, request);
    } catch (const db::Error& e) {
        // The error is kept rather than shown at once, so the cursor and the Exit button are back
        // before a message box opens.
        result.failure = e.message();
    }
    QApplication::restoreOverrideCursor();
    ExitBtn->setEnabled(true);
    // Done is the one case that returns. The others give their own message, if they have one, and
    // then go on to the shared failure report below the switch.
    switch (result.outcome) {
    case ExportOutcome::Done:
        // Must come before showCopyPanel, which builds its caption from this list.
        sExported = result.files;
        showCopyPanel(format);
        ui::showMessage(QStringLiteral("Export is complete."));
        return;
    case ExportOutcome::NoRows:
        // Nothing to export is a failed export, said as one.
        ui::refuse(kNoRows);
        break;
    case ExportOutcome::NoCheques:
        ui::refuse(QStringLiteral("Either there are no cheques between those dates, or the run failed."));
        break;
    case ExportOutcome::NoTotals:
        ui::refuse(QStringLiteral("Could not build transaction totals."));
        break;
    case ExportOutcome::Failed:
        break;
    }
    if (!result.failure.isEmpty())
        ui::showError(QStringLiteral("Could not write ") + result.failure + QLatin1Char('.'));
    ui::beep();
    ui::showError(QStringLiteral("Export failed."));
}

void TExportZRCForm::showCopyPanel(ExportFormat format)
{
    QStringList names;
    for (const QString& file : std::as_const(sExported))
        names << QFileInfo(file).fileName();
    // For these two formats the caption names two files without their folder; for the others it
    // gives the full path of the first file. value() returns an empty string past the end of the
    // list, so a shorter list only shortens the caption.
    if (format == ExportFormat::OwnPair || format == ExportFormat::Myob)
        CopyLabel->setText(QStringLiteral("Copying ") + names.value(0) + QStringLiteral(" and ") + names.value(1));
    else
        CopyLabel->setText(QStringLiteral("Copying ") + QDir::toNativeSeparators(sExported.value(0)));
    CopyPanel->show();
    CopyPanel->setEnabled(true);
}

void TExportZRCForm::CopyBtnClick()
{
    const QString root = copy.volumes->currentData().toString();
    for (const QString& file : std::as_const(sExported)) {
        const QString target = QDir(root).filePath(QFileInfo(file).fileName());
        // Asked separately for each file that is already there. A No ends the whole copy with the
        // panel still open, and files copied before it stay on the volume.
        if (QFileInfo::exists(target)
            && !ui::askYesNo(QDir::toNativeSeparators(target) + QStringLiteral(" already exists.  Replace it?")))
            return;
        // An empty root, as when no volume is selected, counts as a failed copy without
        // copyExportFile being called. The first failure stops the loop, and the panel stays open
        // so that another volume can be tried.
        if (root.isEmpty() || !copyExportFile(file, root)) {
            ui::beep();
            ui::showError(QStringLiteral("Copy failed.. is there enough space on the disk?  Is there a disk in the drive?"));
            ui::beep();
            ui::showError(QStringLiteral("Copy did not complete.  Note file location to use Explorer to copy, or change destination."));
            return;
        }
    }
    // Reached only when no file was refused or failed, so the panel closing is the sign that the
    // copy is complete.
    CopyPanel->hide();
}

void TExportZRCForm::CancelBtnClick()
{
    // Only the copy is given up; the exported files stay where they were written.
    CopyPanel->hide();
}

void TExportZRCForm::FormClose()
{
    closeConnection();
}

void openExportTransactions(QWidget* opener, int coyCode)
{
    TExportZRCForm form(opener);
    // Set before the form is shown, since FormActivate uses it to look up the business name.
    form.iCoyCode = coyCode;
    ui::showModal(form);
}

} // namespace maintenance
