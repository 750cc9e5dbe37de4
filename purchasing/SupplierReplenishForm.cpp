// The supplier replenishment rules screen.
#include "purchasing/SupplierReplenishForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Display.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/Replenishment.h"

namespace purchasing {

// Shows one supplier's items in a grid and edits the replenishment rules of the current item, or
// of all items at once. The opener sets the company and supplier fields first; activation then
// reads the items and fills the boxes from the current row. Saving checks the entry, writes it
// through saveReplenishRules, then either closes or reloads the grid. The flag bTablesOPen decides
// whether a row change refills the boxes, and items_ owns the query that the grid only points to.
TSupplierReplenishForm::TSupplierReplenishForm(QWidget* parent) : ui::DataForm(parent, QString(), ui::Placement::None)
{
    setWindowTitle(kRulesCaption);
    RulesLabel = new QLabel(this);
    ItemsGrid = new ui::DataGrid(this);
    ItemsGrid->setColumns({
        {QStringLiteral("MATDESC"), QStringLiteral("Item description"), 300, 200},
        {QStringLiteral("ITEMWARN"), QStringLiteral("Warn level"), 90, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
        {QStringLiteral("TOTAL_ORD"), QStringLiteral("Max. order level"), 110, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
    });
    // Row changes that come while the grid is being loaded are ignored; only with bTablesOPen set
    // do they refill the boxes.
    ItemsGrid->setRowChanged([this](int) {
        if (bTablesOPen)
            showRules();
    });
    Navigator = new ui::RecordNavigator(this, ItemsGrid);
    AutoCheck = new QCheckBox(QStringLiteral("Auto replenish on"), this);
    MinEdit = new ui::NumberBox(this);
    MaxEdit = new ui::NumberBox(this);
    for (ui::NumberBox* box : {MinEdit, MaxEdit})
        box->setMaximumWidth(100);
    AllCheck = new QCheckBox(QStringLiteral("Apply to all items"), this);
    SaveBtn = new QPushButton(QStringLiteral("Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    // Without this, Enter pressed in a number box could trigger a button of the dialog.
    for (QPushButton* b : {SaveBtn, CancelBtn})
        b->setAutoDefault(false);
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    auto* rules = new QGridLayout;
    auto* minCaption = new QLabel(QStringLiteral("Minimum stock level :"), this);
    minCaption->setBuddy(MinEdit);
    auto* maxCaption = new QLabel(QStringLiteral("Maximum order level :"), this);
    maxCaption->setBuddy(MaxEdit);
    rules->addWidget(AutoCheck, 0, 0, 1, 2);
    rules->addWidget(minCaption, 1, 0);
    rules->addWidget(MinEdit, 1, 1);
    rules->addWidget(maxCaption, 2, 0);
    rules->addWidget(MaxEdit, 2, 1);
    rules->addWidget(AllCheck, 3, 0, 1, 2);
    // The empty third column takes the spare width, which keeps the boxes next to their captions.
    rules->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Navigator);
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RulesLabel);
    layout->addWidget(ItemsGrid, 1);
    layout->addLayout(rules);
    layout->addLayout(buttons);
    setTabOrder(AutoCheck, MinEdit);
    setTabOrder(MinEdit, MaxEdit);
    setTabOrder(MaxEdit, AllCheck);
    setTabOrder(AllCheck, SaveBtn);
    resize(620, 480);
}

// Members are destroyed before the base class deletes the child widgets, so the grid would outlive
// items_; it has to let go of the query first.
TSupplierReplenishForm::~TSupplierReplenishForm()
{
    ItemsGrid->clearSource();
    items_.reset();
}

void TSupplierReplenishForm::FormActivate()
{
    // Runs once per form object: a later activation must not reload the grid or overwrite rules
    // being typed.
    if (activated_)
        return;
    activated_ = true;
    RulesLabel->setText(kSettingRulesText + sSuppName);
    readItems();
    SaveBtn->setEnabled(itemCount() > 0);
    // Set only after the first load, so showRules runs once, explicitly, on the next line.
    bTablesOPen = true;
    showRules();
}

void TSupplierReplenishForm::FormClose()
{
    ItemsGrid->clearSource();
    items_.reset();
}

// Replaces the query and selects a row; a keepId of 0 means no particular item. A database error
// is reported here and leaves no query, so itemCount gives 0 and FormActivate disables Save.
void TSupplierReplenishForm::readItems(qint64 keepId)
{
    ItemsGrid->clearSource();
    items_.reset();
    try {
        items_ = std::make_unique<db::Query>(connection());
        items_->add(QStringLiteral("SELECT * FROM MATERIALS"));
        items_->add(QStringLiteral("WHERE COYCODE =:iCoyNo"));
        items_->add(QStringLiteral("AND SUPPCODE =:sSuppCode"));
        items_->add(QStringLiteral("ORDER BY %1").arg(db::identity()));
        items_->bind(QStringLiteral("iCoyNo"), iCoyNo);
        items_->bind(QStringLiteral("sSuppCode"), sSuppCode.trimmed());
        items_->open();
        ItemsGrid->setSource(items_.get());
        // Row 0 is the fallback when no item was asked for or the kept one is no longer in the
        // list.
        if (!ItemsGrid->isEmpty() && (keepId == 0 || ItemsGrid->findRecordId(keepId) < 0))
            ItemsGrid->setCurrentRow(0);
    } catch (const db::Error& e) {
        ItemsGrid->clearSource();
        items_.reset();
        ui::showWriteFailure(e, e.message());
    }
}

int TSupplierReplenishForm::itemCount() const
{
    return items_ && !ItemsGrid->isEmpty() ? ItemsGrid->rowCount() : 0;
}

void TSupplierReplenishForm::moveToItem(int row)
{
    if (row >= 0 && row < itemCount())
        ItemsGrid->setCurrentRow(row);
}

// Copies the current row into the boxes, levels with two decimals; with no items the boxes stay as
// they are. Only an AUTOLOAD of 1 ticks the box.
void TSupplierReplenishForm::showRules()
{
    if (itemCount() == 0)
        return;
    const int row = ItemsGrid->currentRow();
    AutoCheck->setChecked(ItemsGrid->value(row, QStringLiteral("AUTOLOAD")).toInt() == 1);
    MinEdit->setText(sys::numberText(ItemsGrid->value(row, QStringLiteral("ITEMWARN")).toDouble(), 2));
    MaxEdit->setText(sys::numberText(ItemsGrid->value(row, QStringLiteral("TOTAL_ORD")).toDouble(), 2));
}

void TSupplierReplenishForm::SaveBtnClick()
{
    // The method is public and can be called without a click, so the disabled state is tested here
    // too.
    if (!SaveBtn->isEnabled())
        return;
    const ReplenishRulesEntry entry{AutoCheck->isChecked(), MinEdit->text(), MaxEdit->text()};
    const QString refusal = rulesRefusal(entry);
    if (!refusal.isEmpty()) {
        ui::refuse(refusal);
        return;
    }
    // Keeps the row changes of the reload below from running showRules over the typed entry.
    bTablesOPen = false;
    const bool all = AllCheck->isChecked();
    // An id of 0 tells saveReplenishRules to write every item, not one.
    const qint64 itemId = all ? 0 : ItemsGrid->currentRecordId();
    bool saved = false;
    try {
        saved = saveReplenishRules(connection(), iCoyNo, sSuppCode, itemId, entry);
    } catch (const db::Error&) {
        // An exception and a false result end in the same message below.
        saved = false;
    }
    // Saving for all items finishes the job and closes the form; saving one item keeps it open for
    // the next.
    if (all) {
        if (saved)
            accept();
        else
            ui::refuse(kRulesAllFailedText);
        return;
    }
    if (!saved) {
        ui::showError(kRulesFailedText);
        return;
    }
    // Reads the saved levels back into the grid and asks for the same item again.
    readItems(itemId);
    bTablesOPen = true;
}

void TSupplierReplenishForm::CancelBtnClick()
{
    reject();
}

} // namespace purchasing
