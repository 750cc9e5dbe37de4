// The entry screens' rows.
#include "customers/EntryRows.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace customers {

QLineEdit* entryBox(int maxLength)
{
    auto* edit = new QLineEdit;
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

EntryRows::EntryRows(QGridLayout* grid)
    : grid_(grid)
{
}

QLabel* EntryRows::add(const QString& caption, QWidget* field, QWidget* extra)
{
    return add(new QLabel(caption), field, extra);
}

QLabel* EntryRows::add(QLabel* label, QWidget* field, QWidget* extra)
{
    label->setBuddy(field);
    grid_->addWidget(label, row_, 0);
    grid_->addWidget(field, row_, 1);
    if (extra)
        grid_->addWidget(extra, row_, 2);
    ++row_;
    return label;
}

void EntryRows::addField(QWidget* widget)
{
    grid_->addWidget(widget, row_++, 1);
}

AddressBoxes::AddressBoxes(EntryRows& rows, const Captions& captions)
{
    // Each box takes one character more than its column holds; the table cuts the rest.
    for (int line = 0; line < 3; ++line) {
        physical[line] = entryBox(26);
        rows.add(line == 0 ? captions.physical : QString(), physical[line]);
    }
    for (int line = 0; line < 3; ++line) {
        postal[line] = entryBox(26);
        rows.add(line == 0 ? captions.postal : QString(), postal[line]);
    }
    postCode = entryBox();
    rows.add(QStringLiteral("Post Code"), postCode);
    phone = entryBox(19);
    rows.add(captions.phone, phone);
}

} // namespace customers
