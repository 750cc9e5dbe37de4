// The timesheet report dialogs' shared part.
#include "jobs/TimesheetReportDialog.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "jobs/TimesheetReports.h"
#include "platform/db/Error.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"

namespace jobs {

// Gives the timesheet report dialogs their common controls and their print, preview and exit
// handling. The constructor creates the pickers and buttons from the setup values, and layOut()
// places them in a grid. Print and preview both get their document from build(), and both stop
// first if a timesheet preview is already open.
TimesheetReportDialog::TimesheetReportDialog(QWidget* parent, const Setup& setup)
    : ui::DataForm(parent, setup.section), setup_(setup)
{
    setWindowTitle(setup.title);
    setHelpContext(setup.helpContext);
    setBackgroundColour(setup.colour);
    FromDatePicker = ui::longDateEdit(this);
    ToDatePicker = ui::longDateEdit(this);
    // The range ends today and starts daysBack days earlier: with 14, a dialog created on 15 March
    // starts at 1 March.
    FromDatePicker->setDate(sys::today().addDays(-setup.daysBack));
    ToDatePicker->setDate(sys::today());
    PrintBtn = new QPushButton(setup.printText, this);
    PreviewBtn = new QPushButton(QStringLiteral("Pre&View"), this);
    ExitBtn = new QPushButton(QStringLiteral("E&xit"), this);
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
}

TimesheetReportDialog::~TimesheetReportDialog() = default;

void TimesheetReportDialog::layOut(QLabel* heading)
{
    // Constructing the grid on this widget installs it as the widget's layout, and Qt allows just
    // one, so layOut() is to be called once.
    auto* g = new QGridLayout(this);
    int row = 0;
    // The heading is optional. With one, the dates take rows 1 and 2 and the buttons row 3; with
    // null, everything moves up a row.
    if (heading)
        g->addWidget(heading, row++, 0, 1, 3);
    // A label leads to its date picker, so an "&" in its caption is drawn as the underline of
    // the key, not as a character.
    for (auto [text, picker] : {std::pair{setup_.fromText, FromDatePicker}, {setup_.toText, ToDatePicker}}) {
        auto* label = new QLabel(text, this);
        label->setBuddy(picker);
        g->addWidget(label, row, 0);
        g->addWidget(picker, row++, 1, 1, 2);
    }
    g->addWidget(PrintBtn, row, 0);
    g->addWidget(PreviewBtn, row, 1);
    g->addWidget(ExitBtn, row, 2);
}

void TimesheetReportDialog::PrintBtnClick()
{
    if (report::Preview::refuseIfOpen(TimesheetCaption, TimesheetPreviewActive))
        return;
    try {
        // The dialog closes only after build() and print() have both returned. An error from
        // either skips the close, so the chosen dates stay on screen for another try.
        report::print(build());
        if (setup_.closeAfterPrint)
            close();
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

void TimesheetReportDialog::PreviewBtnClick()
{
    if (report::Preview::refuseIfOpen(TimesheetCaption, TimesheetPreviewActive))
        return;
    try {
        report::PreviewOptions options;
        options.exports = setup_.exports;
        // build() finishes before show() is entered, so a failed read is reported without a
        // preview being opened.
        report::Preview::show(build(), TimesheetCaption, options, this);
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

void TimesheetReportDialog::ExitBtnClick()
{
    const bool open =
        report::Preview::refuseIfOpen(TimesheetCaption, QStringLiteral("The timesheet preview is still active.  Close it."));
    // The check above runs whatever the setup says; exitWhilePreviewOpen only decides whether an
    // open preview keeps the dialog from closing.
    if (open && !setup_.exitWhilePreviewOpen)
        return;
    close();
}

} // namespace jobs
