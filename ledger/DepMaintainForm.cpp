// The asset register screen.
#include "ledger/DepMaintainForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "cashbook/FormLook.h"
#include "company/CompanySettings.h"
#include "ledger/AssetRegister.h"
#include "ledger/MethodBox.h"
#include "ledger/GetTransForm.h"
#include "ledger/NewAssetForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/Display.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"
#include "stock/ListMatCodesForm.h"

namespace ledger {

using cashbook::captionFor;

// Shows one asset at a time from a table the caller supplies, with its depreciation schedule, and
// lets the user add, edit, dispose of or delete assets. The current row of items_ is the asset in
// hand: moving, saving, cancelling and deleting lead back to showAsset, which fills the boxes from
// that row. Edited boxes reach the database through saveAsset, not through the table. A picked
// sale waits in salePrice_, saleDate_ and bDisChanged until SaveBtnClick uses it or another action
// drops it.
TDepMaintainForm::TDepMaintainForm(AssetTable assets, QWidget* parent)
    : ui::Form(parent, QStringLiteral("DepMaintainForm"))
    , connection_(assets.connection)
    , items_(assets.items)
{
    setActivation(ui::Activation::WindowReturn);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    setCloseWarning(QStringLiteral("Save or cancel to exit."));
    cashbook::setAccountingHelp(this, 1450);

    AssetGroup = new QGroupBox(QStringLiteral("  Current Asset  "), this);
    DescEdit = new QLineEdit(AssetGroup);
    ui::fitToColumn(DescEdit, QStringLiteral("DEPITEM"), QStringLiteral("ITEMDESC"));
    PriceLabel = new QLabel(AssetGroup);
    DateLabel = new QLabel(AssetGroup);
    // The public radio pointers set below are copies of those in method_, which showCurrentAsset
    // and SaveBtnClick work through with show and code.
    method_ = methodBox(AssetGroup);
    QGroupBox* method = method_.group;
    StraightLineRadio = method_.straightLine;
    DimValueRadio = method_.diminishingValue;
    RateEdit = new ui::NumberBox(AssetGroup);
    ValueEdit = new ui::NumberBox(AssetGroup);
    DomesticEdit = new ui::NumberBox(AssetGroup);
    InvCheck = new QCheckBox(QStringLiteral("Link to inventory"), AssetGroup);
    InvEdit = new QLineEdit(AssetGroup);
    ui::fitToColumn(InvEdit, QStringLiteral("DEPITEM"), QStringLiteral("MATCODE"));
    InvCaption = captionFor(QStringLiteral("Inventory code :"), InvEdit, AssetGroup);
    InvListBtn = cashbook::pickListButton(AssetGroup, QStringLiteral("List of stock items"));
    DisposedCheck = new QCheckBox(QStringLiteral("Item disposed of"), AssetGroup);
    DisPriceCaption = new QLabel(QStringLiteral("Disposal price (excl GST) :"), AssetGroup);
    DisPriceLabel = new QLabel(AssetGroup);
    DisDateCaption = new QLabel(QStringLiteral("Disposed on :"), AssetGroup);
    DisDateLabel = new QLabel(AssetGroup);
    for (QLineEdit* box : {static_cast<QLineEdit*>(RateEdit), static_cast<QLineEdit*>(ValueEdit),
                           static_cast<QLineEdit*>(DomesticEdit)})
        box->setMaximumWidth(110);

    auto* grid = new QGridLayout(AssetGroup);
    grid->addWidget(captionFor(QStringLiteral("Description : "), DescEdit, AssetGroup), 0, 0);
    grid->addWidget(DescEdit, 0, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Purchase price : "), AssetGroup), 1, 0);
    grid->addWidget(PriceLabel, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Date purchased :"), AssetGroup), 1, 2);
    grid->addWidget(DateLabel, 1, 3);
    grid->addWidget(method, 2, 0, 1, 2);
    grid->addWidget(captionFor(QStringLiteral("Depreciation rate (% per year) :"), RateEdit, AssetGroup), 2, 2);
    grid->addWidget(RateEdit, 2, 3);
    grid->addWidget(captionFor(QStringLiteral("Current Value : "), ValueEdit, AssetGroup), 3, 0);
    grid->addWidget(ValueEdit, 3, 1);
    grid->addWidget(captionFor(QStringLiteral("Domestic percent :"), DomesticEdit, AssetGroup), 3, 2);
    grid->addWidget(DomesticEdit, 3, 3);
    grid->addWidget(InvCheck, 4, 0);
    grid->addWidget(InvCaption, 4, 1);
    grid->addLayout(cashbook::widgetRow({InvEdit, InvListBtn}), 4, 2, 1, 2);
    grid->addWidget(DisposedCheck, 5, 0);
    grid->addLayout(cashbook::widgetRow({DisPriceCaption, DisPriceLabel}), 5, 1, 1, 2);
    grid->addLayout(cashbook::widgetRow({DisDateCaption, DisDateLabel}), 5, 3);
    grid->setColumnStretch(4, 1);

    // This navigator gets a step function where the schedule's gets a grid, so its moves go
    // through moveAsset and refill the form.
    Navigator = new ui::RecordNavigator(this, ui::RecordNavigator::Step([this](int step) { moveAsset(step); }));
    Navigator->setHints({QStringLiteral("First asset"), QStringLiteral("Prior asset"), QStringLiteral("Next asset"),
                         QStringLiteral("Last asset")});

    NewBtn = cashbook::formButton(this, QStringLiteral("New"), &TDepMaintainForm::NewBtnClick);
    EditBtn = cashbook::formButton(this, QStringLiteral("Edit"), &TDepMaintainForm::EditBtnClick);
    CancelBtn = cashbook::formButton(this, QStringLiteral("Cancel"), &TDepMaintainForm::CancelBtnClick);
    SaveBtn = cashbook::formButton(this, QStringLiteral("Save"), &TDepMaintainForm::SaveBtnClick);
    DeleteBtn = cashbook::formButton(this, QStringLiteral("Delete"), &TDepMaintainForm::DeleteBtnClick);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    ExitBtn->setAutoDefault(false);
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
    // clicked comes from the user and not from setChecked, so filling the boxes in
    // showCurrentAsset does not open the sale list. For the same reason that method calls
    // InvCheckClick itself.
    connect(InvCheck, &QCheckBox::clicked, this, [this] { InvCheckClick(); });
    connect(DisposedCheck, &QCheckBox::clicked, this, [this] { DisposedCheckClick(); });
    connect(InvListBtn, &QToolButton::clicked, this, [this] { InvListBtnClick(); });

    ScheduleGroup = new QGroupBox(QStringLiteral("  Depreciation schedule for this item  "), this);
    ScheduleGrid = new ui::DataGrid(ScheduleGroup);
    // The field names must match the columns selected in showCurrentAsset.
    ScheduleGrid->setColumns({{QStringLiteral("PER_BEG"), QStringLiteral("Year start"), 110},
                              {QStringLiteral("PER_END"), QStringLiteral("Year end"), 110},
                              ui::GridColumn::money(QStringLiteral("DEP_AMOUNT"), QStringLiteral("Amount"), 110),
                              ui::GridColumn::money(QStringLiteral("CUR_VALUE"), QStringLiteral("Tax Value"), 110, 110)});
    ScheduleGrid->setRowColour([](const QVariantMap&) -> std::optional<QColor> { return ui::MoneyGreenColour; });
    ScheduleNavigator = new ui::RecordNavigator(ScheduleGroup, ScheduleGrid);
    auto* schedule = new QVBoxLayout(ScheduleGroup);
    schedule->addWidget(ScheduleGrid);
    schedule->addWidget(ScheduleNavigator, 0, Qt::AlignLeft);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Navigator);
    buttons->addStretch(1);
    for (QPushButton* b : {NewBtn, EditBtn, CancelBtn, SaveBtn, DeleteBtn, ExitBtn})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AssetGroup);
    layout->addLayout(buttons);
    layout->addWidget(ScheduleGroup, 1);

    mode_ = std::make_unique<ui::RecordMode>(this);
    const auto always = [](ui::RecordMode::State) { return true; };
    // Edit and Delete need browsing and a current row. The answer changes with the row, which is
    // why showAsset has mode_ refresh at its end.
    const auto onAsset = [this](ui::RecordMode::State s) { return s == ui::RecordMode::Browse && hasAsset(); };
    mode_->setButton(ui::RecordMode::AddButton, NewBtn, always);
    mode_->setButton(ui::RecordMode::EditButton, EditBtn, onAsset);
    mode_->setButton(ui::RecordMode::DeleteButton, DeleteBtn, onAsset);
    mode_->setButtons({.save = SaveBtn, .cancel = CancelBtn, .exit = ExitBtn});
    mode_->setEntryWidgets({AssetGroup});
    // The navigator is a browsing widget, so that an edit stays on its row: SaveBtnClick takes the
    // key from whatever row is current when it runs.
    mode_->setBrowseWidgets({Navigator, ScheduleGroup});
    // The value is the depreciation's to lower once the asset has been depreciated.
    mode_->setRule(ValueEdit, [this](ui::RecordMode::State s) { return s == ui::RecordMode::Edit && !depreciated_; });
    mode_->setFocusTargets(ExitBtn, DescEdit);
    resize(760, 640);
}

// schedule_ is destroyed with the members, before the QWidget base deletes the child grid, so the
// grid must let go of the query first.
TDepMaintainForm::~TDepMaintainForm()
{
    ScheduleGrid->clearSource();
}

bool TDepMaintainForm::isEditing() const
{
    return mode_->changing();
}

// An open table can still have no row, and active() is tested first so that an unopened one is not
// asked for its row.
bool TDepMaintainForm::hasAsset() const
{
    return items_.active() && items_.hasRow();
}

// Begins in browse mode with no sale pending and the rows read afresh; the table is opened here
// unless it already was. A database error is reported and ends the sequence where it happened, so
// showAsset may not be reached.
void TDepMaintainForm::FormActivate()
{
    sSrchCode.clear();
    bDisChanged = false;
    try {
        setWindowTitle(QStringLiteral("Maintain assets of ") + company::companySettings(connection_, iCoyCode).name);
        if (!items_.active())
            items_.open();
        items_.refresh();
        setMode(false);
        showAsset();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// The grid reads from the query in schedule_, so it is detached before the query is destroyed. The
// assets table came from the caller and is left open.
void TDepMaintainForm::FormClose()
{
    ScheduleGrid->clearSource();
    schedule_.reset();
}

// Mode changes go through here so that bEditing and bBrowsing stay opposite and in step with
// mode_.
void TDepMaintainForm::setMode(bool editing)
{
    bEditing = editing;
    bBrowsing = !editing;
    mode_->setMode(editing ? ui::RecordMode::Edit : ui::RecordMode::Browse);
}

void TDepMaintainForm::showDisposal(bool shown)
{
    for (QWidget* w : {static_cast<QWidget*>(DisPriceCaption), static_cast<QWidget*>(DisPriceLabel),
                       static_cast<QWidget*>(DisDateCaption), static_cast<QWidget*>(DisDateLabel)})
        w->setVisible(shown);
}

// The rules of mode_ are worked out again even after a failure, since they depend on hasAsset and
// depreciated_, which can differ from one asset to the next.
void TDepMaintainForm::showAsset()
{
    try {
        showCurrentAsset();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    mode_->refresh();
}

// Copies the current row into the boxes, or blanks and zeros when there is none, so nothing of the
// asset shown before stays behind. A db::Error passes up to showAsset, which reports it.
void TDepMaintainForm::showCurrentAsset()
{
    const bool any = hasAsset();
    const QString key = any ? items_.asString(QStringLiteral("SRCHCODE")) : QString();
    DescEdit->setText(any ? items_.asString(QStringLiteral("ITEMDESC")) : QString());
    method_.show(any ? items_.asString(QStringLiteral("DEPMETHOD")) : QString());
    RateEdit->setText(sys::numberText(any ? items_.asDouble(QStringLiteral("DEP_RATE")) : 0.0, 2));
    ValueEdit->setMoney(any ? items_.asMoney(QStringLiteral("CUR_VALUE")) : sys::Money());
    DomesticEdit->setText(sys::numberText(any ? items_.asDouble(QStringLiteral("DOM_PER")) : 0.0, 2));
    const QString matCode = any ? items_.asString(QStringLiteral("MATCODE")).trimmed() : QString();
    // The link has no flag of its own: a MATCODE that is not blank is what ticks the box.
    InvCheck->setChecked(!matCode.isEmpty());
    InvEdit->setText(matCode);
    InvCheckClick();
    const bool disposed = any && items_.asInt(QStringLiteral("DISPOSED")) != 0;
    DisposedCheck->setChecked(disposed);
    DisPriceLabel->setText(disposed ? items_.asMoney(QStringLiteral("DIS_PRICE")).text() : QString());
    DisDateLabel->setText(disposed ? sys::shortDateText(items_.asDate(QStringLiteral("DIS_DATE"))) : QString());
    showDisposal(disposed);
    PriceLabel->setText(any ? items_.asMoney(QStringLiteral("PUR_PRICE")).text() : QString());
    DateLabel->setText(any ? sys::shortDateText(items_.asDate(QStringLiteral("PUR_DATE"))) : QString());

    // The assignment below destroys the previous query, so the grid has to drop it first.
    ScheduleGrid->clearSource();
    schedule_ = std::make_unique<db::Query>(connection_);
    schedule_->setSql(QStringLiteral("SELECT PER_BEG, PER_END, DEP_AMOUNT, CUR_VALUE FROM DEPDETAILS "
                                     "WHERE COYCODE = ? AND SRCHCODE = ? ORDER BY PER_BEG"));
    schedule_->bind(1, iCoyCode);
    schedule_->bind(2, key);
    schedule_->open();
    ScheduleGrid->setSource(schedule_.get());
    // One schedule row is enough to count as depreciated. That locks the value box through the
    // rule set in the constructor, and makes SaveBtnClick take the asset's worth from the box.
    depreciated_ = !ScheduleGrid->isEmpty();
}

void TDepMaintainForm::moveAsset(int step)
{
    try {
        ui::RecordNavigator::stepTable(items_, step);
        showAsset();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// The dialog's result is not examined: the register goes to the last asset whether or not one was
// added.
void TDepMaintainForm::NewBtnClick()
{
    TNewAssetForm entry(this);
    entry.iCoyCode = iCoyCode;
    ui::showModal(entry);
    // The register shows the newest asset, browsing: a sale picked in an edit of another asset
    // is never saved onto this one.
    bDisChanged = false;
    sSrchCode.clear();
    setMode(false);
    moveAsset(ui::RecordNavigator::LastStep);
}

// A sale left from an earlier edit is dropped first, so this edit records a sale only if one is
// picked during it.
void TDepMaintainForm::EditBtnClick()
{
    if (!hasAsset())
        return;
    bDisChanged = false;
    sSrchCode.clear();
    setMode(true);
}

// The edit has written nothing yet, so rereading the row and showing it again undoes the typing.
// Browse mode is set before the database is touched, so a failed refresh still ends the edit.
void TDepMaintainForm::CancelBtnClick()
{
    bDisChanged = false;
    setMode(false);
    try {
        items_.refresh();
        showAsset();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Changes visibility and nothing else: the code stays in InvEdit while hidden and comes back if
// the box is ticked again.
void TDepMaintainForm::InvCheckClick()
{
    const bool linked = InvCheck->isChecked();
    InvCaption->setVisible(linked);
    InvEdit->setVisible(linked);
    InvListBtn->setVisible(linked);
}

void TDepMaintainForm::InvListBtnClick()
{
    stock::TListMatCodesForm list(this);
    list.iCoyCode = iCoyCode;
    // A code can be taken only during an edit, so the select button follows the mode and the mode
    // is tested again before copying. Closing the list without a selection keeps the old code.
    list.SelectButton->setEnabled(mode_->editing());
    ui::showModal(list);
    if (mode_->editing() && list.bSelected)
        InvEdit->setText(list.CodeHolder);
}

// Ticking asks for the sale that disposed of the asset; unticking hides the disposal lines.
// Neither writes to the database: the outcome waits for SaveBtnClick, and CancelBtnClick drops it.
void TDepMaintainForm::DisposedCheckClick()
{
    if (!mode_->editing())
        return;
    if (!DisposedCheck->isChecked()) {
        showDisposal(false);
        return;
    }
    try {
        TGetTransForm list(this);
        list.iCoyCode = iCoyCode;
        // The list works on one account, here the one held in the company's CAPCODE2.
        list.sAcctCode =
            connection_.scalar(QStringLiteral("SELECT CAPCODE2 FROM CBDEPCNTR WHERE COYCODE = ?"), {iCoyCode}).toString();
        if (ui::showModal(list) != QDialog::Accepted) {
            // Backing out of the list takes the tick off again, and a save after that counts the
            // asset as not disposed of. setChecked raises no clicked, so this method is not
            // entered a second time.
            DisposedCheck->setChecked(false);
            showDisposal(false);
            return;
        }
        sSrchCode = list.sSrchCode;
        const std::optional<SaleLine> line = saleLine(connection_, iCoyCode, sSrchCode);
        // Set only when a sale line was found, since this flag is what lets SaveBtnClick record a
        // sale. Price and date are kept as values beside the labels, so saving need not parse
        // displayed text.
        bDisChanged = line.has_value();
        salePrice_ = line ? line->price : sys::Money();
        saleDate_ = line ? line->date : QDate();
        DisPriceLabel->setText(salePrice_.text());
        DisDateLabel->setText(sys::shortDateText(saleDate_));
        showDisposal(true);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Checks the numbers, collects an AssetEdit and has saveAsset write it. A failure leaves the form
// in edit mode with the typed entries still in place.
void TDepMaintainForm::SaveBtnClick()
{
    if (!mode_->editing() || !hasAsset())
        return;
    const std::optional<sys::Percent> rate = RateEdit->percent();
    const std::optional<sys::Money> value = ValueEdit->money();
    const std::optional<sys::Percent> domestic = DomesticEdit->percent();
    // A box that cannot be read gives no value, and one such box stops the save before anything is
    // written.
    if (!rate || !value || !domestic) {
        ui::showFailure(SaveAssetFailedText);
        return;
    }
    AssetEdit edit;
    edit.description = DescEdit->text();
    edit.method = method_.code();
    edit.rate = *rate;
    // Without the tick edit.matCode keeps its default, whatever the hidden InvEdit still holds.
    if (InvCheck->isChecked())
        edit.matCode = InvEdit->text().trimmed();
    edit.value = *value;
    edit.domestic = *domestic;
    // There are three cases. Ticked with a sale picked in this edit records Sold, and unticked
    // records Returned. Ticked without a new sale, as when the description of an already disposed
    // asset is corrected, leaves edit.disposal at its default.
    if (DisposedCheck->isChecked() && bDisChanged) {
        // Until its first depreciation an asset is worth what was paid, whatever the box says.
        const sys::Money worth = depreciated_ ? *value : items_.asMoney(QStringLiteral("PUR_PRICE"));
        edit.disposal = AssetEdit::Disposal::Sold;
        edit.salePrice = salePrice_;
        edit.saleDate = saleDate_;
        // With a purchase price of 1,000 and 800 in the value box, worth is 1,000 while the asset
        // has no schedule rows and 800 once it has some.
        edit.gain = disposalGain(salePrice_, worth, items_.asPercent(QStringLiteral("DOM_PER")));
    } else if (!DisposedCheck->isChecked()) {
        edit.disposal = AssetEdit::Disposal::Returned;
    }
    try {
        saveAsset(connection_, iCoyCode, items_.asString(QStringLiteral("SRCHCODE")), edit);
        // saveAsset writes through the connection, so the table has to reread before showAsset can
        // show what was stored.
        items_.refresh();
    } catch (const db::Error&) {
        ui::showFailure(SaveAssetFailedText);
        return;
    }
    bDisChanged = false;
    setMode(false);
    showAsset();
}

// Answering no leaves everything as it was. showAsset runs after a failed delete as well, so the
// form matches the row the table then stands on.
void TDepMaintainForm::DeleteBtnClick()
{
    if (!hasAsset() || !ui::askYesNo(ConfirmDeleteAssetText))
        return;
    try {
        deleteAsset(connection_, items_);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    showAsset();
}

} // namespace ledger
