// The entry screens' rows.
#include "customers/EntryRows.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace customers {

// Builds caption-and-box rows from the top of a grid downwards, with captions in column 0, fields
// in column 1 and an optional extra in column 2. One row counter is shared by both ways of adding,
// so the order of the calls is the order on the screen. addAddressRows appends its eight rows
// wherever that counter stands.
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
    // The post-increment uses the current row and then moves on, so the next row starts below this
    // widget.
    grid_->addWidget(widget, row_++, 1);
}

void addAddressRows(EntryRows& rows, const AddressRows& address)
{
    // All eight pointers in AddressRows must be set before the call, because each is written
    // through without a test.
    const auto add = [&rows](QLineEdit** box, int maxLength, const QString& caption) {
        *box = entryBox(maxLength);
        rows.add(caption, *box);
    };
    // Each box takes one character more than its column holds; the table cuts the rest.
    for (int line = 0; line < 3; ++line)
        add(address.physical[line], 26, line == 0 ? address.physicalCaption : QString());
    for (int line = 0; line < 3; ++line)
        add(address.postal[line], 26, line == 0 ? address.postalCaption : QString());
    add(address.postCode, 0, QStringLiteral("Post Code"));
    add(address.phone, 19, address.phoneCaption);
}

} // namespace customers
