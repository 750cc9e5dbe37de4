// The A4 label queue dialog and the sheet preview.
#include "labels/BarCodesForm.h"

#include <limits>
#include <memory>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "labels/A4Sheets.h"
#include "labels/LabelLayout.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Preview.h"
#include "platform/report/ReportDialog.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WriteFailure.h"

namespace labels {

TBarCodesForm::TBarCodesForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("BarCodesForm"))
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(1650);
    Label1 = new QLabel(kQueueCountPrompt);
    SpinEdit1 = new QSpinBox;
    // No limits of its own: the count is checked when it is saved.
    SpinEdit1->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    SpinEdit1->setSingleStep(3);
    SpinEdit1->setValue(3);
    SpinEdit1->setMinimumWidth(80);
    Label1->setBuddy(SpinEdit1);
    BitBtn1 = new QPushButton(QStringLiteral("Save"));
    BitBtn2 = new QPushButton(QStringLiteral("Exit"));
    for (QPushButton* button : {BitBtn1, BitBtn2})
        button->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    setEscapeButton(BitBtn2);

    auto* count = new QHBoxLayout;
    count->addWidget(Label1);
    count->addWidget(SpinEdit1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(count);
    layout->addLayout(buttons);
    setTabOrder(SpinEdit1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
}

void TBarCodesForm::FormActivate()
{
    SpinEdit1->setValue(3);
    setBackgroundColour(ui::WheatColour);
    SpinEdit1->setFocus();
    SpinEdit1->selectAll();
}

void TBarCodesForm::BitBtn1Click()
{
    if (!BitBtn1->isEnabled())
        return;
    // An emptied box is no number: nothing is queued for it.
    if (SpinEdit1->cleanText().trimmed().isEmpty()) {
        ui::showMessage(kEnterLabelCount);
        return;
    }
    SpinEdit1->interpretText();
    const int count = SpinEdit1->value();
    if (count == 0) {
        ui::showMessage(kEnterLabelCount);
        return;
    }
    try {
        queueLabels(connection(), iCoyCode, sBarCode, count);
    } catch (const db::Error& error) {
        ui::showWriteFailure(error, error.message());
        return;
    }
    // One batch per opening.
    BitBtn1->setEnabled(false);
}

void TBarCodesForm::BitBtn2Click()
{
    close();
}

void openLabelQueue(QWidget* opener, int coyCode, const QString& barCode, const QString& matCode)
{
    TBarCodesForm queue(opener);
    queue.iCoyCode = coyCode;
    queue.sBarCode = barCode.trimmed().isEmpty() ? matCode.trimmed() : barCode.trimmed();
    queue.setWindowTitle(QStringLiteral("Setting labels to print for : ") + queue.sBarCode);
    ui::showModal(queue);
}

void previewA4Sheet(ui::DataForm& opener, int coyCode, bool barCodes, int printerIndex)
{
    if (report::Preview::refuseIfOpen(kLabelCaption, report::PreviewAlreadyActiveText))
        return;
    ui::DataForm* form = &opener;
    try {
        A4Sheet sheet = buildA4Sheet(form->connection(), coyCode, barCodes);
        report::PreviewOptions options;
        options.zoom = report::PreviewOptions::Zoom::Maximised;
        if (!barCodes)
            options.printer = report::PrinterChoice::byIndex(printerIndex);
        // The labels leave the queue as the sheet goes to the printer (or is saved as PDF), in
        // one write with it: a sheet that fails to print keeps them, and a sheet whose labels
        // another workstation printed meanwhile does not print them again.
        struct SheetRows {
            QList<qint64> rows;
            bool printed = false;
        };
        auto state = std::make_shared<SheetRows>(SheetRows{sheet.rows});
        options.aroundPrint = [form, state](const std::function<void()>& print) {
            bool printed = false;
            try {
                printed = printSheetRows(form->connection(), state->rows, print);
            } catch (const db::Error& error) {
                throw report::Error(error.message());
            }
            if (!printed)
                throw report::Error(kSheetPrintedElsewhere);
            state->printed = true;
        };
        options.pdfIsPrint = true;
        // A sheet closed unprinted: its labels stay queued only when the user says so, so that a
        // batch queued by mistake can go without being printed.
        options.closeQuery = [form, state] {
            if (state->printed || state->rows.isEmpty() || ui::askYesNo(kKeepUnprintedLabels))
                return true;
            try {
                takePrintedRows(form->connection(), state->rows);
            } catch (const db::Error& error) {
                ui::showError(error.message());
            }
            return true;
        };
        report::Preview::show(std::move(sheet.doc), kLabelCaption, options, &opener);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

} // namespace labels
