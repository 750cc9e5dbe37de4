// The entry of a credit or debit note, shared by the customer and supplier note screens.
#include "company/NoteEntryPanel.h"

#include <algorithm>

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>

#include "platform/db/Error.h"
#include "platform/db/GstLock.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataForm.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"

namespace company {

namespace {

// What an empty entry shows in the amount and tax boxes.
const QString kNoAmountText = QStringLiteral("00.00");

} // namespace

// The widgets are created under `parent`, but only the radio buttons are laid out here; the other
// boxes wait for place().
NoteEntryPanel::NoteEntryPanel(ui::DataForm& form, QWidget* parent, NoteGstWords words)
    : form_(form)
    , parent_(parent)
    , words_(std::move(words))
{
    Kind = new QGroupBox(QStringLiteral(" Credit/Debit "), parent);
    CreditRadio = new QRadioButton(QStringLiteral("Credit"), Kind);
    DebitRadio = new QRadioButton(QStringLiteral("Debit"), Kind);
    CreditRadio->setChecked(true);
    auto* kinds = new QButtonGroup(Kind);
    kinds->addButton(CreditRadio);
    kinds->addButton(DebitRadio);
    auto* layout = new QHBoxLayout(Kind);
    layout->addWidget(CreditRadio);
    layout->addWidget(DebitRadio);
    DatePicker = ui::longDateEdit(parent);
    AmountEdit = new ui::NumberBox(parent);
    TaxEdit = new ui::NumberBox(parent);
    AmountEdit->setAlignment(Qt::AlignRight);
    TaxEdit->setAlignment(Qt::AlignRight);
    DescEdit = new QLineEdit(parent);
    ui::fitToColumn(DescEdit, QStringLiteral("CBNOTES"), QStringLiteral("DESC"));
    GstLabel = new QLabel(parent);
    // Only changes made by the user are reported: filling_ is true while clear or showCurrent sets
    // the boxes. The callback is tested first because calling an empty std::function throws. The
    // connection lasts as long as AmountEdit, so the panel must live as long as that box.
    QObject::connect(AmountEdit, &QLineEdit::textChanged, AmountEdit, [this] {
        if (!filling_ && amountTyped_)
            amountTyped_();
    });
}

// Each entry takes two grid cells, the caption at its column and the box in the next one, so a box
// placed at column 2 sits in column 3.
void NoteEntryPanel::place(QGridLayout& grid, std::initializer_list<NoteBoxPlace> places) const
{
    for (const NoteBoxPlace& place : places) {
        const auto [caption, box] = [&]() -> std::pair<QString, QWidget*> {
            switch (place.box) {
            case NoteBox::Date:
                return {QStringLiteral("Date :"), DatePicker};
            case NoteBox::Amount:
                return {QStringLiteral("Amount :"), AmountEdit};
            case NoteBox::Tax:
                return {QStringLiteral("Tax :"), TaxEdit};
            // Leaves the switch for the return after it, which gives the lambda a result on every
            // path.
            case NoteBox::Description:
                break;
            }
            return {QStringLiteral("Description :"), DescEdit};
        }();
        auto* label = new QLabel(caption, parent_);
        label->setBuddy(box);
        grid.addWidget(label, place.row, place.column);
        grid.addWidget(box, place.row, place.column + 1);
    }
}

void NoteEntryPanel::onAmountTyped(std::function<void()> changed)
{
    amountTyped_ = std::move(changed);
}

void NoteEntryPanel::clear()
{
    // Keeps the amount callback quiet while the boxes are reset, and restores the former value on
    // every way out.
    const QScopedValueRollback<bool> filling(filling_, true);
    CreditRadio->setChecked(true);
    DatePicker->setDate(sys::today());
    AmountEdit->setText(kNoAmountText);
    TaxEdit->setText(kNoAmountText);
    DescEdit->clear();
    GstLabel->clear();
    counted_ = false;
}

// Only replaces the list; the boxes keep their contents until moveTo or showCurrent is called.
void NoteEntryPanel::setNotes(QList<qint64> ids)
{
    notes_ = std::move(ids);
    current_ = -1;
}

void NoteEntryPanel::moveTo(int index)
{
    // With three notes, index 7 becomes 2 and -4 becomes 0. The empty list is handled first
    // because std::clamp needs a lower bound no greater than the upper, and here the upper would
    // be -1.
    current_ = notes_.isEmpty() ? -1 : std::clamp(index, 0, noteCount() - 1);
    showCurrent();
}

void NoteEntryPanel::showCurrent()
{
    // No current note, or one whose row is gone, shows the empty entry instead of the previous
    // note's values.
    if (current_ < 0)
        return clear();
    try {
        db::Query q(form_.connection());
        db::openRow(q, QStringLiteral("CBNOTES"), notes_.at(current_));
        if (q.eof())
            return clear();
        // Set before the first box is filled, so loading a note is not taken for typing.
        const QScopedValueRollback<bool> filling(filling_, true);
        (q.asString(QStringLiteral("CRDR")).trimmed() == QLatin1String("CR") ? CreditRadio : DebitRadio)->setChecked(true);
        DatePicker->setDate(q.asDate(QStringLiteral("CRDR_DATE")));
        AmountEdit->setMoney(q.asMoney(QStringLiteral("CRDRAMOUNT")));
        TaxEdit->setMoney(q.asMoney(QStringLiteral("GSTAMT")));
        DescEdit->setText(q.asString(QStringLiteral("DESC")));
        // counted_ and the label come from the same GSTCALC test, so they agree for the note
        // shown.
        counted_ = db::gstLocked(q.asInt(QStringLiteral("GSTCALC")));
        GstLabel->setText(counted_ ? words_.counted : words_.notCounted);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Empty means either a blank box or text that money() cannot read; typed() tells the two apart.
std::optional<sys::Money> NoteEntryPanel::typedAmount() const
{
    if (AmountEdit->text().trimmed().isEmpty())
        return std::nullopt;
    return AmountEdit->money();
}

// Reports one fault, the first in the order tested: a zero amount beside an unreadable tax gives
// ZeroAmount. Blank is tested before unreadable so that an empty box gets its own fault.
TypedNote NoteEntryPanel::typed() const
{
    TypedNote note;
    note.credit = !DebitRadio->isChecked();
    const std::optional<sys::Money> amount = AmountEdit->money();
    const std::optional<sys::Money> tax = TaxEdit->money();
    if (AmountEdit->text().trimmed().isEmpty())
        note.fault = NoteFault::NoAmount;
    else if (!amount)
        note.fault = NoteFault::AmountNotNumber;
    else if (amount->isZero())
        note.fault = NoteFault::ZeroAmount;
    else if (amount->isNegative())
        note.fault = NoteFault::NegativeAmount;
    else if (!tax)
        note.fault = NoteFault::TaxNotNumber;
    // An unreadable amount or tax is returned as a default Money, so the caller must look at
    // `fault` before using the figures.
    note.amount = amount.value_or(sys::Money());
    note.tax = tax.value_or(sys::Money());
    return note;
}

} // namespace company
