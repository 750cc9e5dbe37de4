// The index rebuild screen.
#include "maintenance/RebuildIndexForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "maintenance/Upkeep.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

namespace maintenance {

// Lays out a dialog that rebuilds the database indexes, and runs the rebuild on the user
// interface's own thread. A click on OK locks the buttons, asks rebuildList for the tables to do
// and hands them to rebuildIndexes, whose two callbacks feed the table label and the progress bar.
// The outcome, returned or thrown, ends up in the status label, with a message box when it is a
// failure. The connection is let go in FormClose.
TRebuildIndexForm::TRebuildIndexForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("RebuildIndexForm"), ui::Placement::None)
{
    setWindowTitle(QStringLiteral("Rebuild Database Indexes"));
    setHelpContext(1130);
    auto* layout = new QVBoxLayout(this);
    for (const char* text : {"Use this form to clear up indexes that have become corrupted.",
                             "Make sure no one else is using the database and back it up", "before you start."})
        layout->addWidget(new QLabel(QString::fromLatin1(text), this));
    StatusLabel = new QLabel(this);
    TableStatusLabel = new QLabel(this);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setTextVisible(false);
    layout->addSpacing(8);
    layout->addWidget(StatusLabel);
    layout->addWidget(TableStatusLabel);
    layout->addWidget(ProgressBar);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    ExitBtn = new QPushButton(QStringLiteral("E&xit"), this);
    OKBtn->setDefault(true);
    CancelBtn->setAutoDefault(false);
    ExitBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { close(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
    setEscapeButton(CancelBtn);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(ExitBtn);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(460, 240);
}

void TRebuildIndexForm::FormActivate()
{
    ProgressBar->hide();
    StatusLabel->clear();
    TableStatusLabel->clear();
}

void TRebuildIndexForm::OKBtnClick()
{
    // Override cursors stack. Both failure paths pop the wait cursor for their message box and
    // push it again, so that the one restore at the end still has a cursor to pop.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The processEvents calls let clicks through during the run. With the buttons off, a second
    // click on OK can't start another rebuild inside the first.
    for (QPushButton* b : {OKBtn, CancelBtn, ExitBtn})
        b->setEnabled(false);
    StatusLabel->setText(QStringLiteral("Please wait...rebuilding."));
    ProgressBar->setRange(0, rebuildListSize());
    ProgressBar->setValue(0);
    ProgressBar->show();
    QApplication::processEvents();
    bool ok = false;
    try {
        db::Connection& c = connection();
        const QList<RebuildEntry> list = rebuildList(c);
        RunStep step;
        step.starting = [this](const QString& status) {
            TableStatusLabel->setText(status);
            QApplication::processEvents();
        };
        step.done = [this] { ProgressBar->setValue(ProgressBar->value() + 1); };
        const RebuildResult result = rebuildIndexes(c, list, step);
        ok = result.ok;
        if (ok) {
            // The list can be shorter than the range set above: without the job-costing tables at
            // most 31 of the 45 steps are counted, so the bar is taken to its end here.
            ProgressBar->setValue(ProgressBar->maximum());
            TableStatusLabel->clear();
            StatusLabel->setText(QStringLiteral("Rebuild complete."));
        } else {
            TableStatusLabel->setText(QStringLiteral("Failed!"));
            QApplication::restoreOverrideCursor();
            // failedRow is a position in the list that was passed in, not in the full table of
            // rows: where SecLog.dbf is absent, entry 29 is QorPword.dbf.
            ui::showError(list[result.failedRow].error);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            StatusLabel->setText(QStringLiteral("Rebuild did not complete."));
        }
    } catch (const std::exception&) {
        // Taken for exceptions that rebuildIndexes doesn't turn into a result, such as one thrown
        // while the list is being built.
        QApplication::restoreOverrideCursor();
        ui::beep();
        ui::showError(QStringLiteral("Unable to rebuild indexes.  Make sure no one is using the database!"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        StatusLabel->setText(QStringLiteral("Rebuild failed. Restore backups."));
    }
    for (QPushButton* b : {OKBtn, CancelBtn, ExitBtn})
        b->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void TRebuildIndexForm::FormClose()
{
    closeConnection();
}

void openRebuildIndexes(QWidget* opener)
{
    TRebuildIndexForm form(opener);
    ui::showModal(form);
}

} // namespace maintenance
