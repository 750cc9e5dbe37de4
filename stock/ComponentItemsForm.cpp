// The package and combo editors.
#include "stock/ComponentItemsForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Display.h"
#include "platform/system/Money.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordMode.h"
#include "stock/ListDisCodesForm.h"

namespace stock {

// One dialog edits the components of a package or of a combo deal, with kind_ choosing the
// captions, messages and price rules. FormActivate loads the rows from context, which must be
// filled beforehand, and an empty list opens straight in Add mode. A typed or picked code is
// checked by CodeEditChange, whose verdict in codeAccepted_ decides with the record mode whether
// Save is enabled. SaveBtnClick validates the boxes, hands them to saveComponent and reads the
// rows again. While showing_ is true the boxes are being filled by code, and the change handlers
// stay quiet.
ComponentItemsForm::ComponentItemsForm(QWidget* parent, ComponentKind kind, const QString& section)
    : ui::Form(parent, section)
    , kind_(kind)
{
    const bool package = kind == ComponentKind::Package;
    setBackgroundColour(ui::WheatColour);

    EditorBox = new QGroupBox(package ? QStringLiteral("  Package component  ") : QStringLiteral("  Combo component  "),
                              this);
    CodeEdit = new QLineEdit(EditorBox);
    ui::fitToColumn(CodeEdit, QStringLiteral("STKITEMS"), QStringLiteral("ITEMCODE"));
    CodePickBtn = new QPushButton(QStringLiteral("..."), EditorBox);
    CodePickBtn->setMaximumWidth(30);
    CodePickBtn->setToolTip(QStringLiteral("List stock items"));
    DescEdit = new QLineEdit(EditorBox);
    DescEdit->setMaxLength(200);
    UnitsEdit = new ui::NumberBox(EditorBox);
    RetailEdit = new ui::NumberBox(EditorBox);
    TradeEdit = new ui::NumberBox(EditorBox);
    for (QLineEdit* box : {static_cast<QLineEdit*>(UnitsEdit), static_cast<QLineEdit*>(RetailEdit),
                           static_cast<QLineEdit*>(TradeEdit)}) {
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(110);
    }
    auto* editor = new QGridLayout(EditorBox);
    editor->addWidget(new QLabel(QStringLiteral("Code : "), EditorBox), 0, 0);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(CodeEdit);
    codeRow->addWidget(CodePickBtn);
    editor->addLayout(codeRow, 0, 1);
    editor->addWidget(new QLabel(QStringLiteral("Description :"), EditorBox), 1, 0);
    editor->addWidget(DescEdit, 1, 1);
    editor->addWidget(new QLabel(QStringLiteral("Number of units :"), EditorBox), 2, 0);
    editor->addWidget(UnitsEdit, 2, 1);
    editor->addWidget(new QLabel(QStringLiteral("Retail price:"), EditorBox), 3, 0);
    editor->addWidget(RetailEdit, 3, 1);
    // The same box serves two prices: the trade price of a package component and the special price
    // of a combo item. Code that reads TradeEdit has to keep both meanings in mind.
    editor->addWidget(new QLabel(package ? QStringLiteral("Trade price:") : QStringLiteral("Combo price:"), EditorBox),
                      4, 0);
    editor->addWidget(TradeEdit, 4, 1);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({
        {.field = QStringLiteral("ITEMCODE"), .title = QStringLiteral("Code"), .width = 140},
        {.field = QStringLiteral("ITEMDESC"), .title = QStringLiteral("Description"), .width = 280, .minWidth = 200},
        {.field = QStringLiteral("ITEMSTKD"), .title = QStringLiteral("No. of items"), .width = 90,
         .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2},
    });
    // Moving through the grid fills the boxes while browsing; during Add or Edit it must not, or
    // it would overwrite what the user has typed. The null test is needed because this handler is
    // installed before mode_ is created.
    DBGrid1->setRowChanged([this](int) {
        if (!mode_ || mode_->browsing())
            showRow();
    });

    const auto button = [this](const QString& caption, auto click) {
        auto* b = new QPushButton(caption, this);
        connect(b, &QPushButton::clicked, this, click);
        return b;
    };
    AddBtn = button(package ? QStringLiteral("Add to package") : QStringLiteral("Add to combo"), [this] { AddBtnClick(); });
    EditBtn = button(QStringLiteral("Edit"), [this] { EditBtnClick(); });
    SaveBtn = button(QStringLiteral("Save"), [this] { SaveBtnClick(); });
    CancelBtn = button(QStringLiteral("Cancel "), [this] { CancelBtnClick(); });
    DeleteBtn = button(QStringLiteral("Delete"), [this] { DeleteBtnClick(); });
    ExitBtn = button(QStringLiteral("Exit"), [this] { ExitBtnClick(); });
    connect(CodePickBtn, &QPushButton::clicked, this, [this] { CodePickBtnClick(); });
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { CodeEditChange(); });
    connect(UnitsEdit, &QLineEdit::textChanged, this, [this] { UnitsEditChange(); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EditorBox);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(640, 480);

    using RM = ui::RecordMode;
    // Created after the buttons, boxes and grid, since the rules below take pointers to them and
    // setMode applies those rules straight away.
    mode_ = std::make_unique<RM>(this);
    mode_->setButtons({.add = AddBtn, .edit = EditBtn, .remove = DeleteBtn, .exit = ExitBtn});
    // Save waits for a code that names an item fit to be a component; a package's Cancel also
    // answers while browsing (it shows the current row again).
    mode_->setButton(RM::SaveButton, SaveBtn, [this](RM::State s) {
        return s != RM::Browse && codeAccepted_;
    });
    mode_->setButton(RM::CancelButton, CancelBtn,
                     [this](RM::State s) { return s != RM::Browse || kind_ == ComponentKind::Package; });
    // The code can be entered in Add mode alone. An edit therefore keeps the code of the row it
    // began with, and EditBtnClick relies on that when it accepts the code without a check.
    mode_->setRule(CodeEdit, [](RM::State s) { return s == RM::Add; });
    mode_->setRule(CodePickBtn, [](RM::State s) { return s == RM::Add; });
    mode_->setEntryWidgets({EditorBox});
    mode_->setBrowseWidgets({DBGrid1});
    mode_->setFocusTargets(DBGrid1, nullptr);
    mode_->setMode(RM::Browse);
}

bool ComponentItemsForm::isEditing() const
{
    return mode_->changing();
}

// Defined here and not inline because the owned query and record mode must be complete types where
// they are destroyed.
ComponentItemsForm::~ComponentItemsForm() = default;

int ComponentItemsForm::componentCount() const
{
    return DBGrid1->rowCount();
}

// Sounds one beep fewer than `beeps` before handing the text to ui::refuse: 2 gives one extra
// beep, 1 gives none.
bool ComponentItemsForm::refuse(const QString& text, int beeps)
{
    for (int i = 1; i < beeps; ++i)
        ui::beep();
    return ui::refuse(text);
}

void ComponentItemsForm::FormActivate()
{
    // Once only: the pick list activates the editor again when it closes.
    if (activated_ || !context.connection)
        return;
    // Set once a connection is there, so an activation without one can still be followed by one
    // that loads. It is set before the read, so a failed read is reported once and not tried again
    // on the next activation.
    activated_ = true;
    // Stand in until a lookup supplies an item's own prices: in a package, typing 3 units before
    // any code has been accepted shows 3.00 in both price boxes.
    unitRetail_ = sys::Money::whole(1);
    unitTrade_ = sys::Money::whole(1);
    shown_ = {};
    try {
        readRows();
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    bHasComponents = componentCount() > 0;
    if (!bHasComponents)
        AddBtnClick();
    else
        showRow();
}

// Lets the grid go of the query before it is reopened, then attaches it again. The selection
// returns to the first row, so a caller that wants another row must choose it afterwards.
void ComponentItemsForm::readRows()
{
    DBGrid1->clearSource();
    if (!rows_)
        rows_ = std::make_unique<db::Query>(*context.connection);
    openComponents(*rows_, context.coyCode, context.matCode, kind_);
    DBGrid1->setSource(rows_.get());
    if (!DBGrid1->isEmpty())
        DBGrid1->setCurrentRow(0);
}

void ComponentItemsForm::showRow()
{
    if (DBGrid1->currentRow() < 0)
        return;
    // Without this flag, filling CodeEdit would start a lookup and filling UnitsEdit could
    // recompute prices over the stored ones. Nothing may return between here and the reset below,
    // or the handlers would stay silent.
    showing_ = true;
    CodeEdit->setText(DBGrid1->currentValue(QStringLiteral("ITEMCODE")).toString().trimmed());
    DescEdit->setText(DBGrid1->currentValue(QStringLiteral("ITEMDESC")).toString());
    // Column names and boxes differ: ITEMBUY fills the trade or combo price, and ITEMPRICE fills
    // the retail price.
    TradeEdit->setMoney(db::moneyValue(DBGrid1->currentValue(QStringLiteral("ITEMBUY")), QStringLiteral("ITEMBUY")));
    UnitsEdit->setText(sys::fixedText(DBGrid1->currentValue(QStringLiteral("ITEMSTKD")).toDouble(), 2));
    RetailEdit->setMoney(db::moneyValue(DBGrid1->currentValue(QStringLiteral("ITEMPRICE")), QStringLiteral("ITEMPRICE")));
    showing_ = false;
}

// The refresh is what makes the verdict visible, because Save's rule reads codeAccepted_ and is
// evaluated again there.
void ComponentItemsForm::acceptCode(bool accepted)
{
    codeAccepted_ = accepted;
    mode_->refresh();
}

// Runs at every change of the text, so a half-typed code is normal: NotFound disables Save without
// a message. Only a code that names the parent itself or a package is refused aloud. A database
// error also just disables Save.
void ComponentItemsForm::CodeEditChange()
{
    const QString code = CodeEdit->text().trimmed();
    if (showing_ || code.isEmpty() || !context.connection)
        return;
    const bool package = kind_ == ComponentKind::Package;
    ComponentLookup lookup;
    try {
        lookup = lookUpComponent(*context.connection, context.coyCode, context.matCode, code, kind_);
    } catch (const db::Error&) {
        acceptCode(false);
        return;
    }
    switch (lookup.result) {
    case ComponentLookup::NotFound:
        acceptCode(false);
        return;
    case ComponentLookup::IsParent:
        acceptCode(false);
        refuse(package ? kPackageItselfRefused : kComboItselfRefused, package ? 1 : 2);
        return;
    case ComponentLookup::IsPackage:
        acceptCode(false);
        refuse(kAlreadyInPackage, 2);
        return;
    case ComponentLookup::Accepted:
        break;
    }
    acceptCode(true);
    unitRetail_ = lookup.item->retail;
    unitTrade_ = lookup.item->trade;
    if (mode_->adding()) {
        DescEdit->setText(lookup.item->desc);
        RetailEdit->setMoney(lookup.item->retail);
        TradeEdit->setMoney(lookup.item->trade);
    }
}

// Recomputes package prices from the unit prices and not from the boxes, so repeated changes do
// not build up: at a unit price of 12.50, 4 units show 50.00 and changing to 2 shows 25.00. Blank,
// zero or unreadable units leave the prices as they are, and combo prices are not touched.
void ComponentItemsForm::UnitsEditChange()
{
    if (showing_ || kind_ != ComponentKind::Package || mode_->browsing())
        return;
    const QString text = UnitsEdit->text().trimmed();
    const std::optional<sys::Quantity> units = UnitsEdit->quantity();
    if (text.isEmpty() || !units || units->isZero())
        return;
    // Each price once, from the unit price and the units.
    RetailEdit->setMoney(unitRetail_.times(*units));
    TradeEdit->setMoney(unitTrade_.times(*units));
}

// Putting the picked code into CodeEdit fires textChanged, so it goes through the same check as a
// typed one.
void ComponentItemsForm::CodePickBtnClick()
{
    TListDisCodesForm list(this);
    list.iCoyCode = context.coyCode;
    list.SelectButton->setEnabled(true);
    ui::showModal(list);
    if (list.bSelected)
        CodeEdit->setText(list.CodeHolder);
}

void ComponentItemsForm::AddBtnClick()
{
    // Cleared before the mode changes, so that Save starts disabled until the new code has been
    // looked up.
    codeAccepted_ = false;
    mode_->setMode(ui::RecordMode::Add);
    showing_ = true;
    CodeEdit->clear();
    DescEdit->clear();
    UnitsEdit->setText(QStringLiteral("1"));
    RetailEdit->setText(QStringLiteral("0.00"));
    TradeEdit->setText(QStringLiteral("0.00"));
    showing_ = false;
    CodeEdit->setFocus();
}

void ComponentItemsForm::EditBtnClick()
{
    if (componentCount() == 0) {
        refuse(kNoComponentsToEdit, 1);
        return;
    }
    showRow();
    // Keeps the values as they stood before the user changes them; the code is used for the lookup
    // below and the whole set is passed to saveComponent.
    shown_ = {CodeEdit->text(), DescEdit->text(), UnitsEdit->number(), RetailEdit->money().value_or(sys::Money()),
              TradeEdit->money().value_or(sys::Money())};
    // The unit prices that the units recompute from are those of the component's item.
    try {
        const ComponentLookup lookup =
            lookUpComponent(*context.connection, context.coyCode, context.matCode, shown_.code, kind_);
        // Tests for an item and not for an accepted result, since the component is already in the
        // list and just its unit prices are needed.
        if (lookup.item) {
            unitRetail_ = lookup.item->retail;
            unitTrade_ = lookup.item->trade;
        }
    } catch (const db::Error&) {
        // Unreadable: the unit prices stay as shown, and the save says what is wrong.
    }
    // showRow filled the code with the handlers silenced, so no lookup has set this; left false,
    // Save would stay disabled for the whole edit.
    codeAccepted_ = true;
    mode_->setMode(ui::RecordMode::Edit);
    UnitsEdit->setFocus();
}

void ComponentItemsForm::SaveBtnClick()
{
    if (mode_->browsing() || !SaveBtn->isEnabled())
        return;
    const bool package = kind_ == ComponentKind::Package;
    const int beeps = package ? 1 : 2;
    // Blank, zero and text such as "abc" all end in the same refusal below.
    const double units = sys::readNumber(UnitsEdit->text());  // 0 when it is no number
    if (UnitsEdit->text().trimmed().isEmpty() || units == 0) {
        refuse(kAtLeastOneUnit, beeps);
        return;
    }
    if (package && RetailEdit->text().trimmed().isEmpty()) {
        refuse(kEnterSalePrice, beeps);
        return;
    }
    if (!package && TradeEdit->text().trimmed().isEmpty()) {
        refuse(kEnterComboPrice, beeps);
        return;
    }
    const std::optional<sys::Money> retail = RetailEdit->money();
    const std::optional<sys::Money> trade = TradeEdit->money();
    // An empty box holds no price.
    const bool retailOk = retail && !RetailEdit->text().trimmed().isEmpty();
    const bool tradeOk = trade && !TradeEdit->text().trimmed().isEmpty();
    const ComponentEntry entry{CodeEdit->text().trimmed(), DescEdit->text(), units, retail.value_or(sys::Money()),
                               trade.value_or(sys::Money())};
    // A combo item cannot be sold at zero, whereas a package component may have a zero price.
    if (!package && tradeOk && entry.trade.isZero()) {
        refuse(kComboPriceZero, beeps);
        return;
    }
    // A blank retail box gets this far for a combo alone, as a package was stopped above, and it
    // is saved as zero. Text that is not an amount is refused.
    if (!retailOk && !RetailEdit->text().trimmed().isEmpty()) {
        refuse(kComponentNotSaved, 1);
        return;
    }
    if (!tradeOk) {
        refuse(kComponentNotSaved, 1);
        return;
    }
    const bool adding = mode_->adding();
    // The first component gets 1; after that the number is one more than SOLD on the grid's
    // current row, so 4 gives 5.
    int lineNo = 1;
    if (adding && componentCount() > 0)
        lineNo = DBGrid1->currentValue(QStringLiteral("SOLD")).toInt() + 1;
    // saveComponent is handed rows_ itself, so the row is chosen first: the last one for an
    // addition, the selected one for an edit.
    if (adding)
        rows_->last();
    else
        DBGrid1->setCurrentRow(DBGrid1->currentRow());
    try {
        saveComponent(*context.connection, *rows_, context.coyCode, context.matCode, kind_, entry, adding, lineNo, shown_);
    } catch (const db::Error&) {
        // The mode is left alone, so the user's entry stays in the boxes and can be corrected and
        // saved again.
        refuse(kComponentNotSaved, 1);
        return;
    }
    bHasComponents = true;
    bModified = true;
    mode_->setMode(ui::RecordMode::Browse);
    readRows();
    // readRows went back to the first row, so the saved component is found again by its trimmed
    // code. The loop does not stop at a match, so with equal codes the last one ends up selected.
    for (int row = 0; row < DBGrid1->rowCount(); ++row)
        if (DBGrid1->value(row, QStringLiteral("ITEMCODE")).toString().trimmed() == entry.code)
            DBGrid1->setCurrentRow(row);
    showRow();
}

void ComponentItemsForm::CancelBtnClick()
{
    mode_->setMode(ui::RecordMode::Browse);
    showRow();
}

void ComponentItemsForm::DeleteBtnClick()
{
    if (componentCount() == 0) {
        bHasComponents = false;
        return;
    }
    const int row = DBGrid1->currentRow();
    DBGrid1->setCurrentRow(row);
    bool remain = true;
    try {
        remain = deleteComponent(*context.connection, *rows_, context.coyCode, context.matCode, kind_);
    } catch (const db::Error&) {
        refuse(kComponentNotSaved, 1);
        return;
    }
    readRows();
    bHasComponents = remain;
    if (remain) {
        // Keeps the selection in place: deleting index 1 of 5 selects the row that moved up to 1,
        // while deleting index 4 leaves four rows and selects index 3.
        DBGrid1->setCurrentRow(qMin(row, componentCount() - 1));
        showRow();
    } else {
        showing_ = true;
        for (QLineEdit* box : {CodeEdit, DescEdit, static_cast<QLineEdit*>(UnitsEdit),
                               static_cast<QLineEdit*>(RetailEdit), static_cast<QLineEdit*>(TradeEdit)})
            box->clear();
        showing_ = false;
    }
}

void ComponentItemsForm::ExitBtnClick()
{
    done(QDialog::Accepted);
}

void ComponentItemsForm::FormClose()
{
    // The grid holds a plain pointer to the query, so it must let go before reset() destroys it.
    DBGrid1->clearSource();
    rows_.reset();
}

} // namespace stock
