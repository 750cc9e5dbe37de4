// The entry boxes of a credit or debit note, shared by the customer and supplier note screens.
#include "company/NoteEntryPanel.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>

#include "platform/db/GstLock.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/LongDateBox.h"

namespace company {

namespace {

// What an empty entry shows in the amount and tax boxes.
const QString kNoAmountText = QStringLiteral("00.00");

} // namespace

NoteEntryPanel::NoteEntryPanel(QWidget* parent)
{
    kind = new QGroupBox(QStringLiteral(" Credit/Debit "), parent);
    credit = new QRadioButton(QStringLiteral("Credit"), kind);
    debit = new QRadioButton(QStringLiteral("Debit"), kind);
    credit->setChecked(true);
    auto* kinds = new QButtonGroup(kind);
    kinds->addButton(credit);
    kinds->addButton(debit);
    auto* layout = new QHBoxLayout(kind);
    layout->addWidget(credit);
    layout->addWidget(debit);
    date = ui::longDateEdit(parent);
    amount = new ui::NumberBox(parent);
    tax = new ui::NumberBox(parent);
    amount->setAlignment(Qt::AlignRight);
    tax->setAlignment(Qt::AlignRight);
    description = new QLineEdit(parent);
    ui::fitToColumn(description, QStringLiteral("CBNOTES"), QStringLiteral("DESC"));
    QObject::connect(amount, &QLineEdit::textChanged, amount, [this] {
        if (!filling_ && amountTyped_)
            amountTyped_();
    });
}

void NoteEntryPanel::onAmountTyped(std::function<void()> changed)
{
    amountTyped_ = std::move(changed);
}

void NoteEntryPanel::clear()
{
    const QScopedValueRollback<bool> filling(filling_, true);
    credit->setChecked(true);
    date->setDate(sys::today());
    amount->setText(kNoAmountText);
    tax->setText(kNoAmountText);
    description->clear();
}

std::optional<bool> NoteEntryPanel::show(db::Connection& connection, qint64 id)
{
    db::Query q(connection);
    db::openRow(q, QStringLiteral("CBNOTES"), id);
    if (q.eof()) {
        clear();
        return std::nullopt;
    }
    const QScopedValueRollback<bool> filling(filling_, true);
    (q.asString(QStringLiteral("CRDR")).trimmed() == QLatin1String("CR") ? credit : debit)->setChecked(true);
    date->setDate(q.asDate(QStringLiteral("CRDR_DATE")));
    amount->setMoney(q.asMoney(QStringLiteral("CRDRAMOUNT")));
    tax->setMoney(q.asMoney(QStringLiteral("GSTAMT")));
    description->setText(q.asString(QStringLiteral("DESC")));
    return db::gstLocked(q.asInt(QStringLiteral("GSTCALC")));
}

std::optional<sys::Money> NoteEntryPanel::typedAmount() const
{
    if (amount->text().trimmed().isEmpty())
        return std::nullopt;
    return amount->money();
}

TypedNote NoteEntryPanel::typed() const
{
    TypedNote note;
    note.credit = !debit->isChecked();
    const std::optional<sys::Money> typedAmount = amount->money();
    const std::optional<sys::Money> typedTax = tax->money();
    if (amount->text().trimmed().isEmpty())
        note.fault = NoteFault::NoAmount;
    else if (!typedAmount)
        note.fault = NoteFault::AmountNotNumber;
    else if (typedAmount->isZero())
        note.fault = NoteFault::ZeroAmount;
    else if (typedAmount->isNegative())
        note.fault = NoteFault::NegativeAmount;
    else if (!typedTax)
        note.fault = NoteFault::TaxNotNumber;
    note.amount = typedAmount.value_or(sys::Money());
    note.tax = typedTax.value_or(sys::Money());
    return note;
}

} // namespace company
