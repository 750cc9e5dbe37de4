// The order consolidation screen.
#include "purchasing/OrderProcessForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/OrderConsolidation.h"
#include "purchasing/Payables.h"
#include "purchasing/SupplierViewForm.h"

namespace purchasing {

// Lets the user choose a supplier, shows whether that supplier has open customer order lines, and
// consolidates them on request. Each change of the code box, whether typed, picked from the list
// or set by FormActivate, leads to SuppCodeEditChange, which sets the status text and decides
// whether RunBtn is enabled. RunBtnClick relies on that state, hands the work to
// consolidateSupplierOrders and then runs the same check again. The opener must set iCoyCode
// before the form is activated, as the lookups all use it.
TOrderProcessForm::TOrderProcessForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("OrderProcessForm"))
{
    setWindowTitle(kProcessOrdersCaption);
    // These flags leave a title bar without a close button, so the mouse can close the window only
    // through ExitBtn, which is disabled during a run.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SuppCodeEdit = new ui::CodeBox(this);
    ui::fitToColumn(SuppCodeEdit, QStringLiteral("CBSUPP"), QStringLiteral("SUPPCODE"));
    SuppCodeEdit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    SuppPickBtn = new QToolButton(this);
    SuppPickBtn->setText(QStringLiteral("..."));
    StatusLabel = new QLabel(this);
    ProgressLabel = new QLabel(this);
    RunBtn = new QPushButton(QStringLiteral("Run"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    for (QPushButton* b : {RunBtn, ExitBtn})
        b->setAutoDefault(false);
    connect(SuppCodeEdit, &QLineEdit::textChanged, this, [this] { SuppCodeEditChange(); });
    connect(SuppPickBtn, &QToolButton::clicked, this, [this] { SuppPickBtnClick(); });
    connect(RunBtn, &QPushButton::clicked, this, [this] { RunBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

    auto* supplierRow = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Supplier code :"), this);
    caption->setBuddy(SuppCodeEdit);
    supplierRow->addWidget(caption);
    supplierRow->addWidget(SuppCodeEdit);
    supplierRow->addWidget(SuppPickBtn);
    supplierRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RunBtn);
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(supplierRow);
    layout->addWidget(StatusLabel);
    layout->addWidget(ProgressLabel);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(560, 200);
}

void TOrderProcessForm::FormActivate()
{
    ProgressLabel->clear();
    try {
        const QString first = connection()
                                  .scalar(QStringLiteral("SELECT SUPPCODE FROM CBSUPP WHERE COYNO = ? ORDER BY SUPPCODE"),
                                          {iCoyCode})
                                  .toString()
                                  .trimmed();
        // QLineEdit sends textChanged only when the text differs. If the box already holds the
        // first code, the check must be called directly or the status would stay as it was.
        if (SuppCodeEdit->text() == first)
            SuppCodeEditChange();
        else
            SuppCodeEdit->setText(first);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TOrderProcessForm::SuppCodeEditChange()
{
    const QString code = SuppCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        StatusLabel->clear();
        RunBtn->setEnabled(false);
        return;
    }
    try {
        const std::optional<Supplier> supplier = findSupplier(connection(), iCoyCode, code);
        if (!supplier) {
            StatusLabel->setText(kSupplierCodeNotFoundText);
            RunBtn->setEnabled(false);
            return;
        }
        // The search uses the code as stored in the supplier row, not the text typed.
        const bool open = hasOpenClientLines(connection(), iCoyCode, supplier->code);
        StatusLabel->setText(supplier->name + QStringLiteral(". ") + (open ? kHasOpenLinesText : kNoOpenLinesText));
        RunBtn->setEnabled(open);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
    }
}

void TOrderProcessForm::SuppPickBtnClick()
{
    TSupplierViewForm list(this);
    list.iCoyNo = iCoyCode;
    list.BitBtn3->setVisible(true);
    // Setting the text is enough: textChanged then runs the supplier check.
    if (ui::showModal(list) == QDialog::Accepted && !list.sSelCode.isEmpty())
        SuppCodeEdit->setText(list.sSelCode);
}

void TOrderProcessForm::RunBtnClick()
{
    if (!RunBtn->isEnabled())
        return;
    ProgressLabel->setText(kConsolidatingText);
    RunBtn->setEnabled(false);
    ExitBtn->setEnabled(false);
    // Cleared first, so that a failed run leaves zero here and not the amount of the run before.
    dOrdAmount = {};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        dOrdAmount = consolidateSupplierOrders(connection(), iCoyCode, SuppCodeEdit->text()).amount;
    } catch (const db::Error& e) {
        // The wait cursor is taken off while the message is shown and put back afterwards, because
        // override cursors stack and the single restore after the try block needs one to remove.
        QApplication::restoreOverrideCursor();
        // The run wrote nothing: every customer line is still open.
        ui::showWriteFailure(e, kConsolidationFailedText);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    QApplication::restoreOverrideCursor();
    ExitBtn->setEnabled(true);
    // RunBtn is not simply enabled again: this check turns it on only if the supplier still has
    // open lines.
    SuppCodeEditChange();
    ProgressLabel->clear();
}

void TOrderProcessForm::ExitBtnClick()
{
    if (ExitBtn->isEnabled())
        close();
}

} // namespace purchasing
