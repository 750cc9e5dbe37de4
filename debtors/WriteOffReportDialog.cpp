// The write-off report dialogs' shared controls and steps.
#include "debtors/WriteOffReportDialog.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>

#include "debtors/WriteOffReports.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace debtors {

// Carries the steps that the write-off report dialogs share, leaving to the derived dialog whether
// a run is allowed and which report it makes. Print and Preview both lead to run, which asks
// mayRun, takes the document from buildReport and hands it to showWriteOffReport. An open preview
// blocks a new run and also Exit.
WriteOffReportDialog::WriteOffReportDialog(QWidget* parent, const QString& section, ui::Placement placement,
                                           const Texts& texts)
    : CustomerChoiceForm(parent, section, placement)
    , texts_(texts)
{
}

void WriteOffReportDialog::makeControls()
{
    CustCodeLabel = new QLabel(texts_.codeCaption, this);
    makeCustomerChoice(this, CodeBoxKind::Capitals);
    // These members are second names for the base form's controls, so they can be set only after
    // makeCustomerChoice.
    CustomerEdit = CustomerCodeBox;
    CustNameLabel = CustomerNameLine;
    CustPickBtn = CustomerListButton;
    CustNavigator = CustomerNavigator;
    CustPickBtn->setToolTip(QString());
    // value() gives an empty caption when the list is too short, where an index would be out of
    // range.
    PrintBtn = new QPushButton(texts_.buttonCaptions.value(0), this);
    PreviewBtn = new QPushButton(texts_.buttonCaptions.value(1), this);
    ExitBtn = new QPushButton(texts_.buttonCaptions.value(2), this);
    // Qt makes push buttons in a dialog auto-default, so Enter in a box could otherwise press one
    // of them.
    for (QPushButton* b : {PrintBtn, PreviewBtn, ExitBtn})
        b->setAutoDefault(false);
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
}

QDateEdit* WriteOffReportDialog::longDatePicker()
{
    auto* d = new QDateEdit(this);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    return d;
}

bool WriteOffReportDialog::openTables(const std::function<void()>& read)
{
    try {
        // Throwing here sends a missing table down the same path as a failed read: one message,
        // then the dialog closes.
        if (!connection().hasTable(QStringLiteral("WRITEOFF")) || !connection().hasTable(QStringLiteral("CLIENTS")))
            throw db::Error(QStringLiteral("missing table"));
        // Calling an empty std::function throws std::bad_function_call, which the handler below
        // would not catch.
        if (read)
            read();
    } catch (const db::Error&) {
        ui::refuse(QStringLiteral("Unable to open all tables!"), ui::MessageKind::Error);
        bCanClose = true;
        close();
        return false;
    }
    return true;
}

void WriteOffReportDialog::showCustomerControls(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{CustCodeLabel, CustomerEdit, CustNameLabel, CustPickBtn, CustNavigator})
        w->setVisible(on);
}

void WriteOffReportDialog::CustPickBtnClick()
{
    chooseFromList();
}

void WriteOffReportDialog::run(bool preview)
{
    if (report::Preview::refuseIfOpen(WriteOffsCaption, QStringLiteral("The preview is already active.  Reselect it.")))
        return;
    if (!mayRun())
        return;
    // Building may fail in the database and showing may fail in the report or printer. Either way
    // the message is shown and the dialog stays open for another try.
    try {
        auto [doc, exports] = buildReport();
        showWriteOffReport(std::move(doc), preview, exports, this);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

void WriteOffReportDialog::PrintBtnClick()
{
    run(false);
}

void WriteOffReportDialog::PreviewBtnClick()
{
    run(true);
}

void WriteOffReportDialog::ExitBtnClick()
{
    if (report::Preview::refuseIfOpen(WriteOffsCaption, texts_.stillActiveText))
        return;
    bCanClose = true;
    close();
}

void WriteOffReportDialog::FormClose()
{
    closeConnection();
}

} // namespace debtors
