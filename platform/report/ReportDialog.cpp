// The report dialog base: choices, the four buttons, the running guard and the runs.
#include "platform/report/ReportDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgressDialog.h"

namespace report {

ReportDialog::ReportDialog(QWidget* parent, Setup setup)
    : ui::DataForm(parent, setup.section, setup.placement), setup_(std::move(setup))
{
    setWindowTitle(setup_.title);
    setHelpContext(setup_.helpContext);
    if (setup_.colour.isValid())
        setBackgroundColour(setup_.colour);
    // Exit is the way out: the title bar offers no close button.
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    grid_ = new QGridLayout;
    grid_->setColumnStretch(1, 1);
    buttons_ = new QHBoxLayout;
    if (!setup_.helpLine.isEmpty())
        buttons_->addWidget(new QLabel(setup_.helpLine, this));
    buttons_->addStretch();
    const auto button = [this](const QString& caption, void (ReportDialog::*click)()) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        buttons_->addWidget(b);
        return b;
    };
    PrintBtn = button(setup_.printText, &ReportDialog::PrintBtnClick);
    PreviewBtn = button(setup_.previewText, &ReportDialog::PreviewBtnClick);
    if (!setup_.emailText.isEmpty())
        EmailBtn = button(setup_.emailText, &ReportDialog::EmailBtnClick);
    ExitBtn = button(setup_.exitText, &ReportDialog::ExitBtnClick);
    setEscapeButton(ExitBtn);
    for (QPushButton* run : {PrintBtn, PreviewBtn, EmailBtn})
        if (run)
            ui::setFailureText(run, QStringLiteral("the report was not made"));

    layout_ = new QVBoxLayout(this);
    layout_->addLayout(grid_);
    layout_->addStretch();
    layout_->addLayout(buttons_);
}

ReportDialog::~ReportDialog() = default;

ui::DateRange* ReportDialog::addDateRange(const ui::DateRange::Setup& setup)
{
    Dates = std::make_unique<ui::DateRange>(this, setup);
    Dates->addTo(grid_, row_);
    return Dates.get();
}

ui::CodeChoice* ReportDialog::addCodeChoice(const ui::CodeTable& table, ui::CodeChoice::BoxKind kind, const QString& tickText,
                                        QGroupBox* group)
{
    codeChoices_.push_back(std::make_unique<ui::CodeChoice>(*this, [this] { return iCoyCode; }, table, kind, tickText));
    ui::CodeChoice* choice = codeChoices_.back().get();
    if (!group) {
        choice->addTo(grid_, row_);
        return choice;
    }
    auto* inside = new QGridLayout(group);
    inside->setColumnStretch(1, 1);
    int row = 0;
    choice->addTo(inside, row);
    addRow(group);
    return choice;
}

void ReportDialog::addRow(const QString& caption, QWidget* box)
{
    auto* label = new QLabel(caption, this);
    label->setBuddy(box);
    grid_->addWidget(label, row_, 0);
    grid_->addWidget(box, row_++, 1);
}

void ReportDialog::addRow(QWidget* wide)
{
    grid_->addWidget(wide, row_++, 0, 1, 2);
}

void ReportDialog::addRow(QLayout* wide)
{
    grid_->addLayout(wide, row_++, 0, 1, 2);
}

void ReportDialog::addGrowingRow(QWidget* wide)
{
    grid_->setRowStretch(row_, 1);
    addRow(wide);
    layout_->setStretch(0, 1);
}

QString ReportDialog::companyName()
{
    return connection()
        .scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {iCoyCode})
        .toString()
        .trimmed();
}

void ReportDialog::FormActivate()
{
    leftByExit_ = false;
    if (setup_.keepChoices && activated_)
        return;
    activated_ = true;
    try {
        connection();
        if (!setup_.titlePrefix.isEmpty())
            setWindowTitle(setup_.titlePrefix + companyName());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    if (Dates)
        Dates->reset();
    resetChoices();
}

bool ReportDialog::FormCloseQuery()
{
    if (setup_.stillActiveText.isEmpty() || !previewOpen(setup_.stillActiveText))
        return true;
    return setup_.leaveWhilePreviewOpen;
}

bool ReportDialog::previewOpen(const QString& refusal) const
{
    // A dialog without a caption of its own has no preview to find (an empty caption would
    // find every window without one).
    return !setup_.previewCaption.isEmpty() && report::Preview::refuseIfOpen(setup_.previewCaption, refusal);
}

void ReportDialog::FormClose()
{
    closeConnection();
}

report::PrinterChoice ReportDialog::printer() const
{
    return previewOptions().printer.value_or(report::PrinterChoice::systemDefault());
}

void ReportDialog::run(Run how)
{
    if (previewOpen(setup_.alreadyActiveText))
        return;
    if (!mayRun(how))
        return;
    bool printed = false;
    try {
        report::Document doc = build();
        // A report without rows has no page: nothing to show, print or send, and the user is
        // told so rather than left with a button that did nothing.
        if (doc.pageCount() == 0) {
            ui::showMessage(NothingToPrintText);
        } else {
            switch (how) {
            case Run::Preview:
                report::Preview::show(std::move(doc), setup_.previewCaption, previewOptions(), this);
                break;
            case Run::Print:
                report::print(doc, printer());
                printed = true;
                break;
            case Run::Email:
                email(doc);
                break;
            }
        }
    } catch (const report::Cancelled&) {
        // The user stopped the build: nothing to say.
    } catch (const db::Error& e) {
        // Said as every failed action is: what failed and why, in the system's words.
        ui::beep();
        ui::showError(ui::failedActionText(e, PreviewBtn, false));
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
    runDone();
    if (printed && setup_.closeAfterPrint)
        close();
}

void ReportDialog::PreviewBtnClick()
{
    run(Run::Preview);
}

void ReportDialog::PrintBtnClick()
{
    run(Run::Print);
}

void ReportDialog::EmailBtnClick()
{
    run(Run::Email);
}

void ReportDialog::ExitBtnClick()
{
    leftByExit_ = true;
    close();
}

void ReportDialog::showEvent(QShowEvent* event)
{
    if (!focusSet_) {
        focusSet_ = true;
        focusFirstChoice();
    }
    ui::DataForm::showEvent(event);
}

// The focus chain is a ring in the order the widgets were made: the buttons (made first) come
// round after the last choice, so Tab already runs down the choices and on to the buttons; only
// the start needs setting, on the first choice rather than the first button.
void ReportDialog::focusFirstChoice()
{
    if (focusWidget())
        return;
    QList<QWidget*> buttons;
    for (int i = 0; i < buttons_->count(); ++i)
        if (QWidget* b = buttons_->itemAt(i)->widget())
            buttons << b;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (!buttons.contains(w) && isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(this)) {
            w->setFocus();
            return;
        }
}

report::Document buildWithProgress(QWidget* parent, int rows,
                                   const std::function<report::Document(const std::function<bool()>& progress)>& build)
{
    if (rows <= 0)
        return build({});
    ui::ProgressDialog progress(QStringLiteral("Preparing the report..."), parent);
    // A few hundred updates of the window are plenty; one per row would cost more than the row.
    const int every = qMax(1, rows / 200);
    int done = 0;
    return build([&] {
        ++done;
        return done % every != 0 || progress.carryOn(done, rows);
    });
}

} // namespace report
