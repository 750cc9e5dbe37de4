// The batch screen of an order line.
#include "purchasing/OrderBatchForm.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/StockOrders.h"

namespace purchasing {

// Shows and saves the batch number and the two dates of one order line. The opener fills `order`,
// then FormActivate reads the stored line into the boxes, and SaveBtnClick hands their contents to
// saveLineBatch. bOk links these steps: loading sets it when the line already has a batch, saving
// sets it from the result, and the screen closes as accepted only while it is true.
TOrderBatchForm::TOrderBatchForm(QWidget* parent) : ui::Form(parent, QStringLiteral("OrderBatchForm"))
{
    // CustomizeWindowHint switches off the default title bar controls and only the title is asked
    // for again, so the bar has no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    BatchEdit = new QLineEdit(this);
    ui::fitToColumn(BatchEdit, QStringLiteral("ORDDETAIL"), QStringLiteral("BATCHID"));
    MadeDate = ui::longDateEdit(this);
    ExpiryDate = ui::longDateEdit(this);
    SaveBtn = new QPushButton(QStringLiteral("Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    // An auto-default button in a dialog is pressed by Enter; with this off, Enter in a box cannot
    // save or cancel.
    for (QPushButton* b : {SaveBtn, CancelBtn})
        b->setAutoDefault(false);
    connect(BatchEdit, &QLineEdit::textChanged, this, [this] { BatchEditChange(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Batch number :"), BatchEdit);
    form->addRow(QStringLiteral("Manufactured date :"), MadeDate);
    form->addRow(QStringLiteral("Expiration date :"), ExpiryDate);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void TOrderBatchForm::FormActivate()
{
    setBackgroundColour(ui::ThistleColour);
    if (!order.connection)
        return;
    // The line as stored: its batch so far.
    db::Query line(*order.connection);
    QString batch;
    try {
        if (order.lineId != 0) {
            db::openRow(line, QStringLiteral("ORDDETAIL"), order.lineId);
            if (!line.eof())
                batch = line.asString(QStringLiteral("BATCHID")).trimmed();
        }
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
    }
    // `line` is declared outside the try block so that it still stands on the row here and can
    // supply the dates.
    if (!batch.isEmpty()) {
        BatchEdit->setText(batch);
        // The first ten characters are the date part of an ISO value: "2024-03-05T00:00:00" gives
        // "2024-03-05".
        MadeDate->setDate(QDate::fromString(line.value(QStringLiteral("MANDATE")).toString().left(10), Qt::ISODate));
        ExpiryDate->setDate(QDate::fromString(line.value(QStringLiteral("EXPDATE")).toString().left(10), Qt::ISODate));
        // A line that has its batch may be left as it is.
        bOk = true;
    } else {
        BatchEdit->clear();
        // Clearing a box that is already empty sends no textChanged, so BatchEditChange may not
        // run and Save is disabled here.
        SaveBtn->setEnabled(false);
        MadeDate->setDate(sys::today());
        ExpiryDate->setDate(sys::today().addDays(30));
        bOk = false;
    }
}

void TOrderBatchForm::BatchEditChange()
{
    SaveBtn->setEnabled(!BatchEdit->text().isEmpty());
}

void TOrderBatchForm::SaveBtnClick()
{
    if (!SaveBtn->isEnabled() || !order.connection)
        return;
    if (BatchEdit->text().trimmed().isEmpty()) {
        ui::beep();
        ui::refuse(kEnterBatchText);
    } else {
        try {
            bOk = saveLineBatch(*order.connection, order.lineId, BatchEdit->text(), MadeDate->date(), ExpiryDate->date());
        } catch (const db::Error& e) {
            // bOk may still be true from FormActivate; resetting it keeps the screen open after a
            // failed save.
            bOk = false;
            ui::showWriteFailure(e, kLineSaveFailedText);
        }
    }
    if (bOk)
        done(QDialog::Accepted);
}

void TOrderBatchForm::CancelBtnClick()
{
    done(QDialog::Rejected);
}

} // namespace purchasing
