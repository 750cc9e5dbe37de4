// The clearing of old transactions.
#include "maintenance/ClearPrevYearForm.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "maintenance/Upkeep.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"

namespace maintenance {

// Asks for a date range and has the transactions in it deleted through clearTransactions,
// reporting the outcome in StatusLabel. The constructor only builds the widgets and wires the
// buttons; the work happens in ClearBtnClick, which puts a confirmation and, where needed, a
// question on unreturned G.S.T. rows before the deletion starts. The check and the deletion run on
// the form's own connection, which FormClose closes.
TClearPrevYearForm::TClearPrevYearForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ClearPrevYearForm"), ui::Placement::None)
{
    setWindowTitle(QStringLiteral("Clearing previous year's transactions."));
    setHelpContext(1150);
    setHelpFile(QStringLiteral("REZoda60.riz"));
    StartDateEdit = new QDateEdit(QDate(2006, 5, 11), this);
    EndDateEdit = new QDateEdit(QDate(2006, 5, 11), this);
    for (QDateEdit* box : {StartDateEdit, EndDateEdit}) {
        box->setCalendarPopup(true);
        box->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    }
    StatusLabel = new QLabel(this);
    StatusLabel->setWordWrap(true);
    ClearBtn = new QPushButton(QStringLiteral("Clear"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    // In a QDialog an auto-default button can be pressed by Enter from another field, so Enter in
    // a date box could otherwise click Clear.
    for (QPushButton* b : {ClearBtn, ExitBtn})
        b->setAutoDefault(false);
    connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
    setEscapeButton(ExitBtn);

    auto* dates = new QGridLayout;
    dates->addWidget(new QLabel(QStringLiteral("Clear transactions between : "), this), 0, 0);
    dates->addWidget(StartDateEdit, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("and :"), this), 1, 0, Qt::AlignRight);
    dates->addWidget(EndDateEdit, 1, 1);
    dates->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ClearBtn);
    buttons->addStretch();
    buttons->addWidget(new QLabel(QStringLiteral("F1 - Help"), this));
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addWidget(StatusLabel);
    layout->addStretch();
    layout->addLayout(buttons);
    setTabOrder(StartDateEdit, EndDateEdit);
    setTabOrder(EndDateEdit, ClearBtn);
    setTabOrder(ClearBtn, ExitBtn);
    resize(440, 170);
}

void TClearPrevYearForm::ClearBtnClick()
{
    // The dates are read once, so the question, the G.S.T. check and the deletion work on the same
    // range even though events are processed in between.
    const QDate start = StartDateEdit->date();
    const QDate end = EndDateEdit->date();
    const QLocale locale;
    // Nothing is kept aside: only a backup made beforehand brings the rows back.
    if (!ui::askYesNo(QStringLiteral("Delete every transaction dated from %1 to %2 in every company of this data folder?  "
                                     "Invoices and supplier charges still unpaid on %2 are kept, with their receipts, "
                                     "payments, notes and write-offs.  Only a backup made beforehand can bring the "
                                     "others back.")
                          .arg(locale.toString(start, QLocale::ShortFormat), locale.toString(end, QLocale::ShortFormat))))
        return;
    // Rows no finalised G.S.T. return has counted would never be returned once they are gone.
    try {
        // An empty list skips the second question. Otherwise a No returns here, before anything
        // has been deleted or any button disabled.
        const QList<UnreturnedGst> unreturned = unreturnedGstRows(connection(), start, end);
        if (!unreturned.isEmpty() && !ui::askYesNo(unreturnedGstQuestion(unreturned)))
            return;
    } catch (const db::Error& e) {
        // If the check itself fails the run ends, because the user could not be warned about the
        // rows it was to find.
        ui::showFailure(e.message());
        return;
    }
    StatusLabel->setText(QStringLiteral("Please wait....clearing."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Both buttons go off before events are let through; otherwise processEvents could deliver a
    // second click on Clear and start a run inside the run, or close the form in the middle of it.
    ClearBtn->setEnabled(false);
    ExitBtn->setEnabled(false);
    // Lets the waiting text paint before the deletion occupies this thread.
    QApplication::processEvents();
    ClearResult result;
    try {
        RunStep step;
        // The text passed in is ignored; the callback serves only to keep the window painting
        // while the steps run.
        step.starting = [](const QString&) { QApplication::processEvents(); };
        result = clearTransactions(connection(), start, end, step);
    } catch (const std::exception& e) {
        // Catches more than db::Error so that any standard exception still reaches the lines
        // below, which give back the buttons and the cursor.
        result.reason = QString::fromUtf8(e.what());
    }
    if (result.ok)
        StatusLabel->setText(QStringLiteral("Finished clearing."));
    else if (result.failedStep.isEmpty() || result.failedStep == kClearingSaveStep)
        // Every step went through but the whole could not be kept: say why.
        StatusLabel->setText(QStringLiteral("Clearing failed on saving the changes: ") + result.reason
                             + QStringLiteral("  Nothing was deleted."));
    else
        StatusLabel->setText(QStringLiteral("Clearing failed on ") + result.failedStep + QStringLiteral("."));
    // Success and failure both come through here. Override cursors stack, so the single restore
    // matches the single set before the run.
    ClearBtn->setEnabled(true);
    ExitBtn->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void TClearPrevYearForm::FormClose()
{
    closeConnection();
}

void openClearPrevYear(QWidget* opener)
{
    TClearPrevYearForm form(opener);
    ui::showModal(form);
}

} // namespace maintenance
