// The inventory export form.
#include "stock/InventoryForm.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgressDialog.h"
#include "platform/ui/RecordNavigator.h"
#include "stock/InventoryExport.h"

namespace stock {

// Lets the user choose columns, an optional stock line and a folder, then runs exportInventory
// with a progress display. The first activation resets the options and loads the company's stock
// lines into lines_, which the navigator steps through by way of currentLine_. Export stays
// disabled until LocationBtnClick has set sDestination. While an export runs, bRunning blocks
// closing and a second start, and the buttons are disabled. The connection is used by the line
// lookup, the count and the export, and is closed with the form.
TInventoryForm::TInventoryForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("InventoryForm"), ui::Placement::None)
{
    setWindowTitle(QStringLiteral("Export inventory"));
    setHelpContext(10);
    setBackgroundColour(ui::WheatColour);
    LinesGroupsCheck = new QCheckBox(QStringLiteral("Include lines and groups"), this);
    DistributorCheck = new QCheckBox(QStringLiteral("Include distributor price"), this);
    LineCheck = new QCheckBox(QStringLiteral("Selected stock line"), this);
    WebsiteCheck = new QCheckBox(QStringLiteral("Export for website"), this);
    LineGroup = new QGroupBox(QStringLiteral("  Select stock line "), this);
    LineCodeEdit = new ui::CodeBox(LineGroup);
    ui::fitToColumn(LineCodeEdit, QStringLiteral("STKLINE"), QStringLiteral("CNTRLCODE"));
    LineDescLabel = new QLabel(LineGroup);
    LineNavigator = new ui::RecordNavigator(LineGroup, ui::RecordNavigator::Cursor{
                                                           .count = [this] { return int(lines_.size()); },
                                                           .current = [this] { return currentLine_; },
                                                           .moveTo = [this](int row) {
                                                               // Setting the text fires LineCodeEditChange, which
                                                               // looks up the description. A typed code does not
                                                               // move currentLine_, so the navigator goes on from
                                                               // the row it last showed.
                                                               currentLine_ = row;
                                                               LineCodeEdit->setText(lines_.value(row));
                                                           }});
    auto* lineLayout = new QGridLayout(LineGroup);
    lineLayout->addWidget(new QLabel(QStringLiteral("Line code :"), LineGroup), 0, 0);
    lineLayout->addWidget(LineCodeEdit, 0, 1);
    lineLayout->addWidget(LineNavigator, 0, 2);
    lineLayout->addWidget(LineDescLabel, 1, 1, 1, 2);
    ProgressBar = new QProgressBar(this);
    DestinationLabel = new QLabel(this);
    DestinationLabel->setWordWrap(true);
    LocationBtn = new QPushButton(QStringLiteral("Location"), this);
    ExportBtn = new QPushButton(QStringLiteral("Export"), this);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    connect(LocationBtn, &QPushButton::clicked, this, [this] { LocationBtnClick(); });
    connect(ExportBtn, &QPushButton::clicked, this, [this] { ExportBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
    // The clicked signal comes from the user only, not from setChecked, so code that changes a box
    // must also set the visibility that depends on it.
    connect(WebsiteCheck, &QCheckBox::clicked, this, [this] { WebsiteCheckClick(); });
    connect(LineCheck, &QCheckBox::clicked, this, [this] { LineCheckClick(); });
    connect(LineCodeEdit, &QLineEdit::textChanged, this, [this] { LineCodeEditChange(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LinesGroupsCheck);
    layout->addWidget(DistributorCheck);
    layout->addWidget(WebsiteCheck);
    layout->addWidget(LineCheck);
    layout->addWidget(LineGroup);
    layout->addStretch();
    layout->addWidget(DestinationLabel);
    layout->addWidget(ProgressBar);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LocationBtn);
    buttons->addWidget(ExportBtn);
    buttons->addStretch();
    buttons->addWidget(CloseBtn);
    layout->addLayout(buttons);
    resize(520, 380);
}

TInventoryForm::~TInventoryForm() = default;

void TInventoryForm::FormActivate()
{
    // Activation repeats when the folder chooser or a message closes: the settings stay.
    if (activated_)
        return;
    activated_ = true;
    ProgressBar->setVisible(false);
    sFileName = kInventoryFileName;
    ExportBtn->setEnabled(false);
    for (QCheckBox* box : {LinesGroupsCheck, DistributorCheck, LineCheck, WebsiteCheck})
        box->setChecked(false);
    // Unchecking LineCheck above did not run LineCheckClick, so the group is hidden here.
    LineGroup->setVisible(false);
    LineCheck->setVisible(false);
    sDestination.clear();
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT CNTRLCODE FROM STKLINE WHERE COYCODE =:iCoyCode ORDER BY CNTRLCODE"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.open();
        for (; !q.eof(); q.next())
            lines_ << q.asString(QStringLiteral("CNTRLCODE")).trimmed();
        // The option appears only when the company has stock lines. If the query fails, this is
        // skipped and the box stays hidden.
        LineCheck->setVisible(!lines_.isEmpty());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

bool TInventoryForm::FormCloseQuery()
{
    // The export's progress callback uses this form's controls, so the form has to stay open until
    // the export returns.
    return !bRunning;
}

void TInventoryForm::FormClose()
{
    closeConnection();
}

void TInventoryForm::LocationBtnClick()
{
    // The old destination goes before the chooser opens, so cancelling the chooser leaves none and
    // disables Export again.
    sDestination.clear();
    DestinationLabel->clear();
    const QString folder = ui::Dialogs::instance().folderName(QStringLiteral("Setting export destination"), QDir::homePath());
    if (!folder.trimmed().isEmpty()) {
        // The folder C:/Data gives C:/Data/ZRInventory.csv; the path is turned to native
        // separators only for display.
        sDestination = QDir(folder.trimmed()).filePath(sFileName);
        DestinationLabel->setText(QStringLiteral("Exporting inventory to :  ") + QDir::toNativeSeparators(sDestination));
    }
    ExportBtn->setEnabled(!sDestination.isEmpty());
    ProgressBar->setVisible(!sDestination.isEmpty());
}

void TInventoryForm::WebsiteCheckClick()
{
    const bool website = WebsiteCheck->isChecked();
    if (website) {
        // The boxes are cleared as well as hidden, so they come back unticked when the website
        // option is taken off.
        LinesGroupsCheck->setChecked(false);
        DistributorCheck->setChecked(false);
    }
    LinesGroupsCheck->setVisible(!website);
    DistributorCheck->setVisible(!website);
}

void TInventoryForm::LineCheckClick()
{
    LineGroup->setVisible(LineCheck->isChecked());
    if (LineCheck->isChecked() && !lines_.isEmpty()) {
        // A negative currentLine_ means no line has been shown yet, so the navigator starts at the
        // first. Otherwise the last navigated line returns and replaces a code typed in the
        // meantime.
        if (currentLine_ < 0)
            LineNavigator->first();
        else
            LineCodeEdit->setText(lines_.value(currentLine_));
    }
}

void TInventoryForm::LineCodeEditChange()
{
    const QString code = LineCodeEdit->text().trimmed();
    if (!hasConnection() || code.isEmpty()) {
        LineDescLabel->clear();
        return;
    }
    try {
        // This runs at each change of the text, so a half-typed code shows the not-found text
        // until it matches a stock line.
        const QVariant desc = connection().scalar(QStringLiteral("SELECT STKDESC FROM STKLINE WHERE COYCODE = ? AND CNTRLCODE = ?"),
                                                  {iCoyCode, code});
        LineDescLabel->setText(desc.isNull() || !desc.isValid() ? QStringLiteral("Stock line code not found.")
                                                                : desc.toString().trimmed());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TInventoryForm::ExportBtnClick()
{
    if (sDestination.isEmpty() || !hasConnection() || bRunning)
        return;
    // No value means all lines; an unticked box therefore ignores a code still standing in the
    // hidden edit box.
    const std::optional<QString> line =
        LineCheck->isChecked() ? std::optional<QString>(LineCodeEdit->text().trimmed()) : std::nullopt;
    const InventoryColumns columns =
        inventoryColumns(WebsiteCheck->isChecked(), LinesGroupsCheck->isChecked(), DistributorCheck->isChecked());
    try {
        // The count comes first because it sets the range of the bar, and with nothing to export
        // the user is not asked about replacing a file.
        const int items = inventoryCount(connection(), iCoyCode, line);
        if (items == 0)
            return;
        if (QFileInfo::exists(sDestination)
            && !ui::askYesNo(kInventoryReplace.arg(QDir::toNativeSeparators(sDestination))))
            return;
        // All early returns lie above this point. From here on both the normal path and a database
        // error reach the lines at the end that undo the lock.
        LocationBtn->setEnabled(false);
        ExportBtn->setEnabled(false);
        CloseBtn->setEnabled(false);
        bRunning = true;
        ProgressBar->setRange(0, items);
        ProgressBar->setValue(0);
        // Declared outside the block so that the progress dialog is gone before the outcome is
        // shown.
        InventoryResult result;
        {
            ui::ProgressDialog progress(QStringLiteral("Exporting inventory..."), this);
            // Limits the display to roughly 200 updates: 1000 items give a step of 5, and fewer
            // than 400 give 1, where qMax also prevents a modulo by zero below 200.
            const int every = qMax(1, items / 200);
            result = exportInventory(connection(), iCoyCode, line, columns, sDestination, [&](int written) {
                // The last item is let through even when it is no multiple of the step, so the bar
                // reaches its end. A cancel is noticed only at an item that is reported.
                if (written % every != 0 && written != items)
                    return true;
                ProgressBar->setValue(written);
                return progress.carryOn(written, items);
            });
        }
        switch (result.outcome) {
        case InventoryResult::Written:
            ui::refuse(kInventoryCompleted);
            break;
        case InventoryResult::Failed:
            ui::showFailure(result.message);
            break;
        case InventoryResult::Cancelled:
            ProgressBar->setValue(0);
            break;
        // Reached only if the items counted above were gone by the time the export ran its own
        // query.
        case InventoryResult::NoItems:
            break;
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    LocationBtn->setEnabled(true);
    // No new test of sDestination is needed: it was set on entry, and the Location button that
    // could clear it was disabled meanwhile.
    ExportBtn->setEnabled(true);
    CloseBtn->setEnabled(true);
    bRunning = false;
}

void TInventoryForm::CloseBtnClick()
{
    close();
}

} // namespace stock
