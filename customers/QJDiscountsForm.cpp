// A customer's discount percentages per stock group.
#include "customers/QJDiscountsForm.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "customers/CustomerDiscounts.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Display.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordMode.h"
#include "stock/StockGroupListForm.h"

namespace customers {

// Lists one customer's stock-group discounts in a grid and lets the user add, change or delete
// them in the entry box below it. FormActivate loads the rows, setMode switches between browsing,
// adding and editing, and each save or delete ends in a reload that rebuilds the grid. iCoyCode
// and sCliCode must be set before activation, because they select the rows. A change of the group
// text runs GroupEditChange, whose result in bValidGrp decides whether SaveBtnClick goes on.
TQJDiscountsForm::TQJDiscountsForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("QJDiscountsForm"), ui::Placement::Position)
{
    resize(560, 420);
    auto* outer = new QVBoxLayout(this);
    Grid = new ui::DataGrid(this);
    Grid->setColumns({{QStringLiteral("STKGRP"), QStringLiteral("Stock group"), 100},
                      {QStringLiteral("DESCRIPTION"), QStringLiteral("Description"), 240, 120},
                      {QStringLiteral("DISCOUNT"), QStringLiteral("Discount (%)"), 90, 0,
                       Qt::AlignRight | Qt::AlignVCenter, 2}});
    outer->addWidget(Grid, 1);
    EntryGroup = new QGroupBox(QStringLiteral("  Group(s) discounts apply to  "), this);
    auto* form = new QFormLayout(EntryGroup);
    auto* groupRow = new QHBoxLayout;
    GroupEdit = new QLineEdit(EntryGroup);
    GroupLabel = new QLabel(EntryGroup);
    GroupPickBtn = new QPushButton(QStringLiteral("..."), EntryGroup);
    groupRow->addWidget(GroupEdit);
    groupRow->addWidget(GroupPickBtn);
    groupRow->addWidget(GroupLabel, 1);
    form->addRow(QStringLiteral("Group :"), groupRow);
    DiscountEdit = new QLineEdit(EntryGroup);
    DiscountEdit->setAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Discount (%) :"), DiscountEdit);
    outer->addWidget(EntryGroup);
    auto* buttons = new QHBoxLayout;
    NewBtn = new QPushButton(QStringLiteral("New"), this);
    EditBtn = new QPushButton(QStringLiteral("Edit"), this);
    SaveBtn = new QPushButton(QStringLiteral("Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    DeleteBtn = new QPushButton(QStringLiteral("Delete"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    // With autoDefault on, Enter in one of the edits could press a button of the dialog.
    for (QPushButton* b : {NewBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn, ExitBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButtons({.add = NewBtn, .edit = EditBtn, .save = SaveBtn, .cancel = CancelBtn, .remove = DeleteBtn,
                       .exit = ExitBtn});
    mode_->setBrowseWidgets({Grid});
    mode_->setEntryWidgets({EntryGroup});
    mode_->setFocusTargets(Grid, GroupEdit);

    // textChanged also fires for setText, not just for typing, so a group filled in from the grid
    // or the pick list gets the same lookup as a typed one.
    connect(GroupEdit, &QLineEdit::textChanged, this, [this] { GroupEditChange(); });
    connect(GroupPickBtn, &QPushButton::clicked, this, [this] { GroupPickBtnClick(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    // While adding or editing, a row change must not overwrite what has been typed.
    Grid->setRowChanged([this](int) {
        if (bBrowsing)
            showSelectedRow();
    });
}

TQJDiscountsForm::~TQJDiscountsForm() = default;

void TQJDiscountsForm::FormActivate()
{
    // Back from the stock group list while adding or editing: keep the discount being entered.
    if (!bBrowsing)
        return;
    try {
        connection();
        reload();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    // Runs after a failed load too, so the form still ends up in browse mode.
    setMode(true, false, false);
    showSelectedRow();
}

void TQJDiscountsForm::FormClose()
{
    // The grid holds a plain pointer to the query, so it lets go first; the query in turn goes
    // before its connection is closed.
    Grid->clearSource();
    discounts_.reset();
    closeConnection();
}

void TQJDiscountsForm::reload(qint64 selectId)
{
    // The assignment below destroys the previous query, so the grid must be detached from it by
    // then.
    Grid->clearSource();
    discounts_ = std::make_unique<db::Query>(connection());
    discounts_->add(QStringLiteral("SELECT ") + db::identity(QStringLiteral("D")) + QStringLiteral(", D.STKGRP, D.DISCOUNT,"));
    // A blank or null group gives an empty description and a group missing from STCKGRP gives the
    // text of kNoMatchingGroup. LIMIT 1 keeps the subquery to a single value when a group code
    // occurs twice.
    discounts_->add(QStringLiteral("CASE WHEN D.STKGRP = '' OR D.STKGRP IS NULL THEN '' ELSE COALESCE("));
    discounts_->add(QStringLiteral("(SELECT G.GRPDESC FROM STCKGRP G WHERE G.COYCODE = D.COYCODE AND G.STKGRP = D.STKGRP"));
    discounts_->add(QStringLiteral("LIMIT 1), :sNoGroup) END AS DESCRIPTION"));
    discounts_->add(QStringLiteral("FROM CBCUSTDISC D"));
    discounts_->add(QStringLiteral("WHERE D.COYCODE =:iCoyCode"));
    discounts_->add(QStringLiteral("AND D.CLICODE =:sCliCode"));
    // Sorting by the row identity keeps the order steady between reloads, which DeleteBtnClick
    // relies on when it goes back to a row by its position.
    discounts_->add(QStringLiteral("ORDER BY ") + db::identity(QStringLiteral("D")));
    discounts_->bind(QStringLiteral(":sNoGroup"), kNoMatchingGroup);
    discounts_->bind(QStringLiteral(":iCoyCode"), iCoyCode);
    discounts_->bind(QStringLiteral(":sCliCode"), sCliCode);
    discounts_->open();
    Grid->setSource(discounts_.get());
    if (Grid->isEmpty())
        return;
    // Falls back to the first row when selectId is not listed. With ids 4, 7 and 9, selectId 7
    // gives row 1 and the default -1 gives row 0.
    int row = 0;
    for (int i = 0; i < Grid->rowCount(); ++i)
        if (Grid->recordId(i) == selectId)
            row = i;
    Grid->setCurrentRow(row);
}

// Gives -1 when no row is current, the same value reload takes as no particular row.
qint64 TQJDiscountsForm::selectedDiscountId() const
{
    if (Grid->currentRow() < 0)
        return -1;
    return Grid->currentRecordId();
}

// Browsing is tested first, then appending, and editing is what remains, so callers pass exactly
// one true: (false, true, false) is Add.
void TQJDiscountsForm::setMode(bool browsing, bool appending, bool editing)
{
    bBrowsing = browsing;
    bAppending = appending;
    bEditing = editing;
    // Back to browsing the focus goes to the grid, never on to "Delete".
    mode_->setMode(browsing ? ui::RecordMode::Browse : appending ? ui::RecordMode::Add : ui::RecordMode::Edit);
}

void TQJDiscountsForm::showSelectedRow()
{
    // The label is cleared by hand because GroupEditChange returns on an empty code without
    // touching it.
    if (Grid->currentRow() < 0) {
        GroupEdit->clear();
        DiscountEdit->clear();
        GroupLabel->clear();
        return;
    }
    // Setting the text triggers GroupEditChange, which fills in the label and bValidGrp for this
    // row.
    GroupEdit->setText(Grid->currentValue(QStringLiteral("STKGRP")).toString().trimmed());
    DiscountEdit->setText(sys::moneyText(Grid->currentValue(QStringLiteral("DISCOUNT")).toDouble()));
}

void TQJDiscountsForm::GroupEditChange()
{
    const QString code = GroupEdit->text();
    if (code.isEmpty()) {
        bValidGrp = false;
        return;
    }
    // Without an open connection there is no lookup, and bValidGrp keeps its last value.
    if (!hasConnection())
        return;
    try {
        const QVariant desc = connection().scalar(
            QStringLiteral("SELECT GRPDESC FROM STCKGRP WHERE COYCODE = ? AND STKGRP = ? LIMIT 1"), {iCoyCode, code});
        // An invalid variant means that no row of this company has the code.
        bValidGrp = desc.isValid();
        GroupLabel->setText(bValidGrp ? desc.toString() : kNoMatchingGroup);
    } catch (const db::Error& e) {
        // A failed lookup counts as no match and raises no message, as this runs again at every
        // change of the text.
        bValidGrp = false;
        GroupLabel->setText(kNoMatchingGroup);
    }
}

void TQJDiscountsForm::GroupPickBtnClick()
{
    // The picked code goes in through setText, so it is checked like a typed one. If the list is
    // not accepted, the entry stays as it was.
    stock::TStockGroupListForm list(this);
    list.iCoyCode = iCoyCode;
    list.sLineCode.clear();
    list.BitBtn2->setEnabled(true);
    if (ui::showModal(list) == QDialog::Accepted)
        GroupEdit->setText(list.sCodeHolder);
}

void TQJDiscountsForm::NewBtnClick()
{
    // Browsing ends before the fields are emptied, so a row change can't fill them again.
    setMode(false, true, false);
    GroupEdit->clear();
    GroupLabel->clear();
    // Clearing an edit that is already empty sends no signal, so the flag is reset here as well.
    bValidGrp = false;
    // A starting value that SaveBtnClick refuses until it is replaced by one above zero.
    DiscountEdit->setText(QStringLiteral("0.00"));
}

void TQJDiscountsForm::EditBtnClick()
{
    if (Grid->isEmpty()) {
        ui::refuse(kNoDiscountsToEdit);
        return;
    }
    // Refills the fields from the current row, so editing starts from the listed values.
    showSelectedRow();
    setMode(false, false, true);
}

void TQJDiscountsForm::CancelBtnClick()
{
    setMode(true, false, false);
    // Puts the selected row's values back over whatever was typed.
    showSelectedRow();
}

void TQJDiscountsForm::DeleteBtnClick()
{
    if (Grid->isEmpty()) {
        ui::refuse(kNoDiscountsToDelete);
        return;
    }
    // The position is noted before the delete because reload goes to the first row. Deleting the
    // last of five rows, position 4, leaves four, and qMin(4, 3) selects the new last row.
    const int row = Grid->currentRow();
    try {
        deleteGroupDiscount(connection(), selectedDiscountId());
        reload();
        if (!Grid->isEmpty())
            Grid->setCurrentRow(qMin(row, Grid->rowCount() - 1));
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    // Also empties the fields once the last discount is gone.
    showSelectedRow();
}

void TQJDiscountsForm::SaveBtnClick()
{
    if (bBrowsing)
        return;
    if (!bValidGrp) {
        ui::refuse(kSelectValidGroup);
        return;
    }
    const QString typed = DiscountEdit->text().trimmed();
    // An empty discount is neither saved nor reported; the form stays in entry mode.
    if (typed.isEmpty())
        return;
    bool ok = false;
    const double discount = sys::readNumber(typed, &ok);
    if (!ok) {
        ui::refuse(QStringLiteral("'%1' is not a valid floating point value").arg(typed));
        return;
    }
    if (discount <= 0) {
        ui::refuse(kDiscountAboveZero);
        return;
    }
    // Editing passes the selected row's id and adding passes 0. The id that comes back replaces
    // it, so that reload can select the saved row.
    qint64 discountId = selectedDiscountId();
    try {
        discountId = saveGroupDiscount(connection(), iCoyCode, sCliCode, bEditing ? discountId : 0, GroupEdit->text(),
                                       discount);
        reload(discountId);
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;  // the entry stays for another try
    }
    // Reached only when both the save and the reload went through. Row changes during the reload
    // were ignored because browsing was still off, hence the explicit refresh after it.
    setMode(true, false, false);
    showSelectedRow();
}

void TQJDiscountsForm::ExitBtnClick()
{
    close();
}

} // namespace customers
