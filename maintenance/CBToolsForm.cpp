// The tools menu.
#include "maintenance/CBToolsForm.h"

#include <QGridLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

#include "maintenance/CBArchiveForm.h"
#include "maintenance/ClearPrevYearForm.h"
#include "maintenance/ExportZRCForm.h"
#include "maintenance/ImportZRCForm.h"
#include "maintenance/RebuildIndexForm.h"
#include "maintenance/RestoreArchiveForm.h"
#include "maintenance/ZRCDBRebuildForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

namespace maintenance {

TCBToolsForm::TCBToolsForm(QWidget* parent) : ui::Form(parent, QStringLiteral("CBToolsForm"))
{
    setWindowTitle(QStringLiteral("Quillfens Coinmarsh - Tools"));
    setHelpContext(1120);
    // Each row ties a caption to the button field that receives its button and to the method a
    // click runs. Both are pointers to members, so a new tool needs its field and method declared
    // and one row added here.
    struct Tool {
        const char* caption;
        QPushButton* TCBToolsForm::*slot;
        void (TCBToolsForm::*handler)();
    };
    using F = TCBToolsForm;
    // The order of the rows is the order of the buttons from top to bottom.
    const Tool tools[] = {
        {"Backup entire system", &F::BackupBtn, &F::BackupBtnClick},
        {"Recover system", &F::RecoverBtn, &F::RecoverBtnClick},
        {"Repair database", &F::RepairBtn, &F::RepairBtnClick},
        {"Clear previous year(s)", &F::ClearBtn, &F::ClearBtnClick},
        {"Defrag database", &F::DefragBtn, &F::DefragBtnClick},
        {"Export transactions", &F::ExportBtn, &F::ExportBtnClick},
        {"Import transactions", &F::ImportBtn, &F::ImportBtnClick},
    };
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(40, 30, 40, 30);
    grid->setVerticalSpacing(10);
    grid->setHorizontalSpacing(40);
    int row = 0;
    for (const Tool& tool : tools) {
        auto* b = new ui::TouchButton(QString::fromLatin1(tool.caption), this);
        b->setMinimumWidth(240);
        // The handler is copied into the lambda because the tools array is local and gone by the
        // time a button is clicked.
        connect(b, &QPushButton::clicked, this, [this, handler = tool.handler] { (this->*handler)(); });
        grid->addWidget(b, row++, 0);
        this->*tool.slot = b;
    }
    BackBtn = new ui::TouchButton(QStringLiteral("Back"), this);
    BackBtn->setMinimumWidth(140);
    connect(BackBtn, &QPushButton::clicked, this, [this] { close(); });
    // After seven tools row is 7, so row - 1 is 6 and Back sits beside the last tool in the second
    // column.
    grid->addWidget(BackBtn, row - 1, 1, Qt::AlignBottom);
    // The third column is empty and takes the spare width, which keeps both columns of buttons to
    // the left.
    grid->setColumnStretch(2, 1);
    setEscapeButton(BackBtn);
    resize(560, 520);
}

void TCBToolsForm::paintEvent(QPaintEvent* event)
{
    // The menu's picture: drawn to the window's size, whatever that is.
    QPainter painter(this);
    // The colours run from corner to corner of the current rectangle. In a window of 560 by 520
    // the middle blue, at 0.6, is reached near the point (335, 311).
    QLinearGradient sky(rect().topLeft(), rect().bottomRight());
    sky.setColorAt(0.0, QColor(0x1f, 0x4e, 0x79));
    sky.setColorAt(0.6, QColor(0x5b, 0x9b, 0xd5));
    sky.setColorAt(1.0, QColor(0xde, 0xeb, 0xf7));
    painter.fillRect(rect(), sky);
    ui::Form::paintEvent(event);
}

void TCBToolsForm::BackupBtnClick()
{
    // A new form is made for each click and destroyed on return, so no target or result carries
    // over except what the form saved itself. Unlike offerBackup, this path shows no prompt for
    // the media first.
    TCBArchiveForm form(this);
    ui::showModal(form);
}

void TCBToolsForm::RecoverBtnClick()
{
    TRestoreArchiveForm form(this);
    ui::showModal(form);
}

void TCBToolsForm::RepairBtnClick()
{
    openRebuildIndexes(this);
}

void TCBToolsForm::ClearBtnClick()
{
    openClearPrevYear(this);
}

void TCBToolsForm::DefragBtnClick()
{
    openPackTables(this);
}

void TCBToolsForm::ExportBtnClick()
{
    // Passes on the company that openTools stored; it is 0 if the menu was created without it.
    openExportTransactions(this, iCoyCode);
}

void TCBToolsForm::ImportBtnClick()
{
    openImportTransactions(this);
}

void openTools(QWidget* opener, int coyCode)
{
    TCBToolsForm form(opener);
    // Set before the form is shown, because the constructor does not take the company and a click
    // on the export reads it.
    form.iCoyCode = coyCode;
    ui::showModal(form);
}

} // namespace maintenance
