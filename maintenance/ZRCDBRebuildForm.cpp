// The pack screen.
#include "maintenance/ZRCDBRebuildForm.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "maintenance/Upkeep.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

namespace maintenance {

namespace {

const QString NotSucceeded = QStringLiteral("Rebuild did not succeed.  Was someone else using the program?");

}

// Records the message and shows it at once. The run works on the screen's own thread, so without
// processEvents the label would not repaint until ProceedBtnClick returned. processEvents also
// delivers clicks, so the buttons must be disabled before the first call of a run.
void TZRCDBRebuildForm::say(const QString& message)
{
    Messages << message;
    StatusPanel2->setText(message);
    QApplication::processEvents();
}

TZRCDBRebuildForm::TZRCDBRebuildForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("ZRCDBRebuildForm"))
{
    setWindowTitle(QStringLiteral("Optimising Quillfens Database"));
    // CustomizeWindowHint drops the usual title-bar parts and keeps just those named here, so the
    // window has a title but no close button of its own.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(1220);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("This utility allows you to provide more space on the disk drive.  Make sure no one "
                                           "else is using any of the Quillfen systems when you run this utility and also "
                                           "make sure you have backed up the database first"),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setTextVisible(false);
    ProgressBar->setValue(0);
    layout->addWidget(ProgressBar);
    ProceedBtn = new QPushButton(QStringLiteral("Proceed"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    // Push buttons in a dialog are auto-default, and Enter presses such a button; with this off, a
    // stray Enter does not start a rebuild.
    for (QPushButton* b : {ProceedBtn, ExitBtn})
        b->setAutoDefault(false);
    connect(ProceedBtn, &QPushButton::clicked, this, [this] { ProceedBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
    setEscapeButton(ExitBtn);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ProceedBtn);
    buttons->addWidget(ExitBtn);
    layout->addStretch();
    layout->addLayout(buttons);
    StatusPanel1 = new QLabel(QStringLiteral("Rebuild database"), this);
    StatusPanel2 = new QLabel(this);
    for (QLabel* panel : {StatusPanel1, StatusPanel2})
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* status = new QHBoxLayout;
    status->addWidget(StatusPanel1);
    status->addWidget(StatusPanel2, 1);
    layout->addLayout(status);
    resize(480, 220);
}

void TZRCDBRebuildForm::ProceedBtnClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ExitBtn->setEnabled(false);
    ProceedBtn->setEnabled(false);
    Messages.clear();
    say(QStringLiteral("Please wait....rebuilding database."));
    PackResult result;
    try {
        db::Connection& c = connection();
        const QList<PackEntry> list = packList(c);
        // The bar counts calls of step.starting: with 12 entries it runs from 0 to 12 and moves as
        // a table is begun, not when it is finished. The value is put back to 0 because a second
        // run in the same window finds it where the last one stopped.
        ProgressBar->setRange(0, int(list.size()));
        ProgressBar->setValue(0);
        RunStep step;
        step.starting = [this](const QString& status) {
            ProgressBar->setValue(ProgressBar->value() + 1);
            // A table passed over is named; a table being packed keeps the run's message.
            if (!status.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
                say(status);
        };
        result = packTables(c, list, step);
    } catch (const std::exception& e) {
        // result is assigned only when packTables returns, so after an exception ok is cleared
        // here and the failure branch below is taken. Catching here also means the buttons and the
        // cursor are restored.
        result.ok = false;
        result.reason = QString::fromUtf8(e.what());
    }
    if (result.ok) {
        say(QStringLiteral("Rebuild successful."));
    } else {
        if (!result.failedFile.isEmpty())
            say(QStringLiteral("Rebuild failed on ") + result.failedFile + QStringLiteral("Please advise Quillfen Systems."));
        say(NotSucceeded);
    }
    // The buttons come back after the last say(): its processEvents hands out waiting clicks while
    // both buttons still ignore them, so an impatient second click on Proceed does not start
    // another run.
    ExitBtn->setEnabled(true);
    ProceedBtn->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void TZRCDBRebuildForm::FormClose()
{
    closeConnection();
}

void openPackTables(QWidget* opener)
{
    // The form lives on the stack and goes, with its Messages, when showModal returns; nothing may
    // keep a pointer to it.
    TZRCDBRebuildForm form(opener);
    ui::showModal(form);
}

} // namespace maintenance
