// Linking a stock item to a multi-item discount set.
#include "pos/BucketItemsLink.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "stock/ListDisCodesForm.h"

namespace pos {

// Checks the stock item on every change of the code box and keeps the answer in item_, which
// decides both the label and whether Save is enabled. An item picked from the stock list goes
// through the same box, so it gets the same check. Saving links the item_ of the last check and
// does not look the code up again. The opener has to set iCoyCode and set first, since the check
// and the link both use them.
TBucketItemsLink::TBucketItemsLink(db::Connection& connection, QWidget* parent)
    : Form(parent, QStringLiteral("BucketItemsLink"))
    , connection_(connection)
{
    setBackgroundColour(ui::WheatColour);
    edMatCode = new ui::CodeBox(this);
    ui::fitToColumn(edMatCode, QStringLiteral("MATERIALS"), QStringLiteral("MATCODE"));
    SearchBtn = new QPushButton(QStringLiteral("..."), this);
    SearchBtn->setToolTip(QStringLiteral("Find a stock item"));
    // Push buttons in a Qt dialog are auto-default, so without this Enter in the code box could
    // open the stock list.
    SearchBtn->setAutoDefault(false);
    DescLabel = new QLabel(this);
    DescLabel->setWordWrap(true);
    DescLabel->setMinimumWidth(380);
    SaveBtn = new QPushButton(QStringLiteral("Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    connect(edMatCode, &QLineEdit::textChanged, this, [this] { edMatCodeChange(); });
    connect(SearchBtn, &QPushButton::clicked, this, [this] { SearchBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    setEscapeButton(CancelBtn);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Stock item :"), this), 0, 0);
    auto* code = new QHBoxLayout;
    code->addWidget(edMatCode);
    code->addWidget(SearchBtn);
    code->addStretch();
    grid->addLayout(code, 0, 1);
    grid->addWidget(DescLabel, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    resize(480, 150);
}

void TBucketItemsLink::FormActivate()
{
    DescLabel->clear();
    edMatCode->setFocus();
    SaveBtn->setEnabled(false);
    // A repeated activation has just cleared the label and disabled Save, so a code already typed
    // is checked again. An empty box is left alone, which keeps "not found" off a freshly opened
    // form.
    if (!edMatCode->text().isEmpty())
        edMatCodeChange();
}

void TBucketItemsLink::edMatCodeChange()
{
    try {
        item_ = CheckLinkItem(connection_, iCoyCode, edMatCode->text());
    } catch (const db::Error& e) {
        // Drops the item of the previous text, which SaveBtnClick would otherwise still link.
        item_ = {};
        ui::showError(e.message());
    }
    // Off for both early returns below; only an item that passes both tests turns it on again.
    SaveBtn->setEnabled(false);
    if (!item_.found) {
        DescLabel->setText(ItemNotFoundText);
        return;
    }
    if (item_.volumeDiscount) {
        ui::beep();
        ui::beep();
        DescLabel->setText(VolumeDiscountText);
        return;
    }
    DescLabel->setText(item_.desc);
    SaveBtn->setEnabled(true);
}

void TBucketItemsLink::SearchBtnClick()
{
    stock::TListDisCodesForm list(this);
    list.iCoyCode = iCoyCode;
    list.SelectButton->setEnabled(true);
    ui::showModal(list);
    // Setting the text fires textChanged, and so edMatCodeChange; without a pick the typed code
    // stays.
    if (list.bSelected)
        edMatCode->setText(list.CodeHolder);
}

void TBucketItemsLink::SaveBtnClick()
{
    if (edMatCode->text().trimmed().isEmpty() || !item_.found || item_.volumeDiscount)
        return;
    LinkResult result = LinkResult::NotFound;
    try {
        result = AddItemLink(connection_, iCoyCode, set, item_);
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    // Only Linked closes the dialog; after any other result it stays open for another code.
    switch (result) {
    case LinkResult::PriceBreakNotWritten:
        ui::refuse(PriceBreakNotCreatedText);
        break;
    case LinkResult::LinkNotWritten:
        ui::refuse(LinkNotCreatedText);
        break;
    case LinkResult::Linked:
        accept();
        break;
    case LinkResult::AlreadyMember:
        ui::refuse(AlreadyAssignedText);
        break;
    case LinkResult::HasPriceBreaks:
        ui::refuse(HasDetailsText);
        break;
    case LinkResult::NotFound:
        DescLabel->setText(ItemNotFoundText);
        break;
    }
}

} // namespace pos
