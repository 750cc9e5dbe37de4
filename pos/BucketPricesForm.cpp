// The multi-item discount sets screen.
#include "pos/BucketPricesForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"
#include "pos/BucketItemsLink.h"

namespace pos {

// Shows one discount set at a time from sets_, the list read from the database, with current_ as
// the position in it. Every change of position or list goes through showCurrentSet, which fills
// the two boxes and has openMembers run a new query for the grid. mode_ switches the buttons and
// boxes between browsing and entry, and also tells SaveBtnClick whether the set is new. iCoyCode
// must be set before the first activation, which loads the sets. The grid reads from members_, so
// it has to let go of that query before the query is replaced or destroyed.
TBucketPricesForm::TBucketPricesForm(QWidget* parent)
    : DataForm(parent, QStringLiteral("BucketPricesForm"))
{
    setWindowTitle(QStringLiteral("Maintain multi-item discounts"));
    setBackgroundColour(ui::WheatColour);

    Panel1 = new QWidget(this);
    edNum = new ui::NumberBox(Panel1);
    edPrice = new ui::NumberBox(Panel1);
    edNum->setFixedWidth(90);
    edPrice->setFixedWidth(90);
    auto* panel = new QGridLayout(Panel1);
    panel->addWidget(new QLabel(QStringLiteral("Number of units :"), Panel1), 0, 0);
    panel->addWidget(edNum, 0, 1);
    panel->addWidget(new QLabel(QStringLiteral("Discounted price :"), Panel1), 1, 0);
    panel->addWidget(edPrice, 1, 1);
    panel->setColumnStretch(2, 1);

    // The navigator asks for the count and position through these callbacks, so current_ is the
    // only position to keep right.
    DBNavigator1 = new ui::RecordNavigator(
        this,
        ui::RecordNavigator::Cursor{.count = [this] { return int(sets_.size()); },
                                    .current = [this] { return current_; },
                                    .moveTo = [this](int row) { moveToSet(row); }},
        QStringLiteral("discount set"));

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{QStringLiteral("MATCODE"), QStringLiteral("Stock code"), 100},
                         {QStringLiteral("MATDESC"), QStringLiteral("Description"), 230, 230}});
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { background: rgb(192, 220, 192); "
                                          "selection-background-color: blue; selection-color: white; }"));

    NewBtn = new QPushButton(QStringLiteral("New price discount"), this);
    EditBtn = new QPushButton(QStringLiteral("Change discount settings"), this);
    SaveBtn = new QPushButton(QStringLiteral("Save discount"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel changes"), this);
    DeleteBtn = new QPushButton(QStringLiteral("Remove discount"), this);
    SelectBtn = new QPushButton(QStringLiteral("Select stock item"), this);
    RemoveItemBtn = new QPushButton(QStringLiteral("Remove item"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(SelectBtn, &QPushButton::clicked, this, [this] { SelectBtnClick(); });
    connect(RemoveItemBtn, &QPushButton::clicked, this, [this] { RemoveItemBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });

    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButtons({.add = NewBtn, .edit = EditBtn, .save = SaveBtn, .cancel = CancelBtn, .remove = DeleteBtn,
                       .exit = ExitBtn});
    // Tests the mode only; whether there is a set or a member to act on is checked in the click
    // methods.
    const auto browsingWithSet = [this](ui::RecordMode::State s) { return s == ui::RecordMode::Browse; };
    mode_->setRule(SelectBtn, browsingWithSet);
    mode_->setRule(RemoveItemBtn, browsingWithSet);
    mode_->setBrowseWidgets({DBGrid1, DBNavigator1});
    mode_->setEntryWidgets({edNum, edPrice});
    mode_->setFocusTargets(DBGrid1, edNum);

    auto* keys = new QVBoxLayout;
    for (QPushButton* b : {NewBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn, SelectBtn, RemoveItemBtn})
        keys->addWidget(b);
    keys->addStretch();
    keys->addWidget(ExitBtn);
    auto* left = new QVBoxLayout;
    left->addWidget(Panel1);
    left->addWidget(DBNavigator1, 0, Qt::AlignLeft);
    left->addWidget(DBGrid1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(keys);
    resize(600, 440);
}

TBucketPricesForm::~TBucketPricesForm()
{
    // members_ is destroyed before the child widgets are, so the grid must drop its source first.
    DBGrid1->clearSource();
}

bool TBucketPricesForm::isEditing() const
{
    return mode_->changing();
}

void TBucketPricesForm::FormActivate()
{
    if (bTablesOpen)
        return;
    // Set before the load: an error message in reloadSets can bring another activation when it
    // closes, which must not load again or move the user back to the first set.
    bTablesOpen = true;
    mode_->setMode(ui::RecordMode::Browse);
    reloadSets(0);
}

void TBucketPricesForm::FormClose()
{
    // The order matters: the grid releases the query, the query goes, and then the connection it
    // runs on is closed.
    DBGrid1->clearSource();
    members_.reset();
    closeConnection();
}

DiscountSet TBucketPricesForm::currentSet() const
{
    return current_ >= 0 && current_ < sets_.size() ? sets_.at(current_) : DiscountSet();
}

// Reads the sets again and shows the one with bucketCode, or the first when none matches. With
// codes 3, 7 and 9, a bucketCode of 7 gives position 1, while 0 matches none and gives position 0.
void TBucketPricesForm::reloadSets(int bucketCode)
{
    try {
        sets_ = discountSets(connection(), iCoyCode);
    } catch (const db::Error& e) {
        // An empty list makes current_ -1, so the old sets are not shown as if they were current.
        sets_.clear();
        ui::showError(e.message());
    }
    current_ = sets_.isEmpty() ? -1 : 0;
    for (int n = 0; n < sets_.size(); ++n)
        if (sets_.at(n).bucketCode == bucketCode)
            current_ = n;
    showCurrentSet();
}

void TBucketPricesForm::moveToSet(int index)
{
    if (index < 0 || index >= sets_.size())
        return;
    current_ = index;
    showCurrentSet();
}

void TBucketPricesForm::showCurrentSet()
{
    const DiscountSet set = currentSet();
    edNum->setText(QLocale().toString(set.units, 'f', 0));
    edPrice->setMoney(set.price);
    openMembers();
}

void TBucketPricesForm::openMembers()
{
    // The assignment below destroys the old query, which the grid may still be reading.
    DBGrid1->clearSource();
    members_ = std::make_unique<db::Query>(connection());
    members_->add(QStringLiteral("SELECT B.MATCODE, M.MATDESC FROM QJBUCKCODE B"));
    // The left join keeps a member whose stock code is no longer in MATERIALS; it is listed
    // without a description and can still be removed.
    members_->add(QStringLiteral("LEFT JOIN MATERIALS M ON M.COYCODE = B.COYCODE AND M.MATCODE = B.MATCODE"));
    members_->add(QStringLiteral("WHERE B.COYCODE =:iCoyCode AND B.BUCKETCODE =:iBucket"));
    members_->add(QStringLiteral("ORDER BY B.MATCODE"));
    members_->bind(QStringLiteral("iCoyCode"), iCoyCode);
    members_->bind(QStringLiteral("iBucket"), currentSet().bucketCode);
    try {
        members_->open();
        // Reached only when the query opened; after an error the grid stays without a source.
        DBGrid1->setSource(members_.get());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// Leaves current_ alone, so that CancelBtnClick can bring back the set shown before.
void TBucketPricesForm::NewBtnClick()
{
    mode_->setMode(ui::RecordMode::Add);
    edNum->setText(QStringLiteral("0"));
    edPrice->setMoney({});
    // The grid still lists the previous set's members. Cancel and a successful save show it again.
    DBGrid1->hide();
    edNum->setFocus();
}

void TBucketPricesForm::EditBtnClick()
{
    if (sets_.isEmpty())
        return;
    mode_->setMode(ui::RecordMode::Edit);
    edNum->setFocus();
}

void TBucketPricesForm::CancelBtnClick()
{
    mode_->setMode(ui::RecordMode::Browse);
    DBGrid1->show();
    // Puts the stored figures back over those typed.
    showCurrentSet();
}

void TBucketPricesForm::SaveBtnClick()
{
    bool unitsOk = false;
    const double units = edNum->number(&unitsOk);
    const std::optional<sys::Money> price = edPrice->money();
    if (!unitsOk || !price) {
        ui::refuse(SaveSetFailedText);
        return;
    }
    // 0 stands for a set that has no code yet.
    const int code = mode_->adding() ? 0 : currentSet().bucketCode;
    const SaveResult result = SaveDiscountSet(connection(), iCoyCode, code, units, *price);
    // This refusal and the next return before the mode changes, so the form stays in entry with
    // the typed figures.
    if (result.outcome == SaveResult::SetNotSaved) {
        ui::refuse(SaveSetFailedText);
        return;
    }
    if (result.outcome == SaveResult::BreaksNotUpdated) {
        ui::refuse(UpdateBreaksFailedText);
        return;
    }
    mode_->setMode(ui::RecordMode::Browse);
    DBGrid1->show();
    // The code comes from the result, since a new set has none before it is saved.
    reloadSets(result.bucketCode);
}

void TBucketPricesForm::DeleteBtnClick()
{
    if (sets_.isEmpty())
        return;
    if (ui::confirm(ConfirmRemoveSetText, ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    try {
        RemoveDiscountSet(connection(), iCoyCode, currentSet().bucketCode);
    } catch (const db::Error& e) {
        ui::refuse(e.message());
    }
    // Runs after a failed removal too, so the screen shows what is really stored.
    reloadSets(0);
}

void TBucketPricesForm::SelectBtnClick()
{
    if (sets_.isEmpty())
        return;
    bool ok = false;
    const double units = edNum->number(&ok);
    // A blank or unreadable box gets a different message from a zero, which is tested next.
    if (edNum->text().trimmed().isEmpty() || !ok) {
        ui::beep();
        ui::refuse(NoUnitsText);
        return;
    }
    if (units == 0) {
        ui::beep();
        ui::refuse(ZeroUnitsText);
        return;
    }
    const std::optional<sys::Money> price = edPrice->money();
    if (edPrice->text().trimmed().isEmpty() || !price || price->isZero()) {
        ui::beep();
        ui::refuse(NoPriceText);
        return;
    }
    TBucketItemsLink link(connection(), this);
    link.setWindowTitle(QStringLiteral("Creating new discount links."));
    link.iCoyCode = iCoyCode;
    // Units and price are the figures just checked in the boxes; only the code comes from the
    // stored set.
    link.set = {currentSet().bucketCode, units, *price};
    ui::showModal(link);
    // Read again however the dialog ended, as its result is not looked at.
    openMembers();
}

void TBucketPricesForm::RemoveItemBtnClick()
{
    // Without a row there would be no stock code to read below.
    if (DBGrid1->isEmpty()) {
        ui::refuse(NoLinkedItemsText);
        return;
    }
    const QString matCode = DBGrid1->currentValue(QStringLiteral("MATCODE")).toString();
    try {
        // A missing price break is a returned result with its own message; database errors take
        // the catch.
        if (RemoveLinkedItem(connection(), iCoyCode, currentSet().bucketCode, matCode) == RemoveItemResult::NoPriceBreak)
            ui::refuse(LinkedItemNotDeletedText);
    } catch (const db::Error&) {
        ui::refuse(LinkNotDeletedText);
    }
    openMembers();
}

} // namespace pos
