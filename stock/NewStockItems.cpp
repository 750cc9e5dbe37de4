// The stock receipt at the counter.
#include "stock/NewStockItems.h"

#include <utility>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WriteFailure.h"
#include "stock/NewPriceBreaksForm.h"
#include "stock/StockTake.h"

namespace stock {

TNewStockItems::TNewStockItems(QWidget* parent)
    : ui::Form(parent, QStringLiteral("NewStockItems"))
{
    setWindowTitle(QStringLiteral("Change stock levels"));
    ItemCodeEdit = new QLineEdit;
    ItemCodeEdit->setMaxLength(25);
    NewItemsEdit = new ui::NumberBox;
    DescLabel = new QLabel;
    DescLabel->setMinimumWidth(320);
    AcceptBtn = new QPushButton(QStringLiteral("Accept <CR>"));
    BackBtn = new QPushButton(QStringLiteral("Back"));
    ClearBtn = new QPushButton(QStringLiteral("Clear"));
    for (QPushButton* b : {AcceptBtn, BackBtn, ClearBtn})
        b->setAutoDefault(false);
    // The code is looked up when the box is left or Enter is pressed (a scanner ends with Enter),
    // never at each keystroke: the first digits of a bar code may be another item's code.
    connect(ItemCodeEdit, &QLineEdit::editingFinished, this, [this] { ItemCodeEditExit(); });
    // The Enter that ends a code reaches the form too: it looks the code up and books nothing.
    connect(ItemCodeEdit, &QLineEdit::returnPressed, this, [this] { enterEndedCode_ = true; });
    connect(ItemCodeEdit, &QLineEdit::textEdited, this, [this] {
        DescLabel->clear();
        setChosen(false);
    });
    connect(AcceptBtn, &QPushButton::clicked, this, [this] { AcceptBtnClick(); });
    connect(BackBtn, &QPushButton::clicked, this, [this] { BackBtnClick(); });
    connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });

    auto* boxes = new QGridLayout;
    auto* codeLabel = new QLabel(QStringLiteral("Item code :"));
    codeLabel->setBuddy(ItemCodeEdit);
    auto* itemsLabel = new QLabel(QStringLiteral("New items:"));
    itemsLabel->setBuddy(NewItemsEdit);
    boxes->addWidget(codeLabel, 0, 0);
    boxes->addWidget(ItemCodeEdit, 0, 1);
    boxes->addWidget(DescLabel, 1, 1);
    boxes->addWidget(itemsLabel, 2, 0);
    boxes->addWidget(NewItemsEdit, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {AcceptBtn, ClearBtn, BackBtn})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(460, 170);
    readyForNext();
}

void TNewStockItems::FormActivate()
{
    setBackgroundColour(ui::WheatColour);
}

void TNewStockItems::setChosen(bool chosen)
{
    chosen_ = chosen;
    AcceptBtn->setEnabled(chosen);
}

void TNewStockItems::readyForNext()
{
    NewItemsEdit->setText(QStringLiteral("0.00"));
    DescLabel->clear();
    ItemCodeEdit->clear();  // no item chosen
    setChosen(false);
    ItemCodeEdit->setFocus();
}

void TNewStockItems::ItemCodeEditExit()
{
    const QString text = ItemCodeEdit->text().trimmed().toUpper();
    if (text.isEmpty()) {
        DescLabel->clear();
        setChosen(false);
        return;
    }
    std::optional<StockItem> item;
    try {
        if (context.followItem)
            item = context.followItem(text);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
    if (!item) {
        DescLabel->setText(kItemNotFound);
        setChosen(false);
        return;
    }
    DescLabel->setText(item->desc);
    chosenCode_ = item->matCode;
    setChosen(true);
    NewItemsEdit->setFocus();
    NewItemsEdit->selectAll();
}

void TNewStockItems::AcceptBtnClick()
{
    if (!chosen_ || !context.connection)
        return;
    const QString text = NewItemsEdit->text().trimmed();
    if (text.isEmpty())
        return;
    bool ok = false;
    const double received = NewItemsEdit->number(&ok);
    if (!ok) {
        ui::showError(invalidNumberText(text));
        return;
    }
    if (received == 0)
        return;
    try {
        receiveStock(*context.connection, context.coyCode, chosenCode_, received);
    } catch (const db::Error& error) {
        // The screen stays as it was, so the receipt can be tried again.
        ui::showWriteFailure(error, kReceiptNotSaved);
        return;
    }
    readyForNext();
}

void TNewStockItems::ClearBtnClick()
{
    readyForNext();
}

void TNewStockItems::BackBtnClick()
{
    close();
}

void TNewStockItems::keyPressEvent(QKeyEvent* event)
{
    // Enter anywhere on the form accepts while an item is chosen (a scanner ends with Enter).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const bool endedCode = std::exchange(enterEndedCode_, false);
        if (chosen_ && !endedCode)
            AcceptBtnClick();
        return;
    }
    ui::Form::keyPressEvent(event);
}

} // namespace stock
