// The "caption: box" rows the customer and contact entry screens are laid out in, and the
// address rows both screens show alike.
#pragma once

#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace customers {

// A one-line box that takes at most `maxLength` characters (0: no limit).
QLineEdit* entryBox(int maxLength = 0);

class EntryRows {
public:
    explicit EntryRows(QGridLayout* grid);

    // A caption that names `field` (its buddy), the field, and `extra` beside the field.
    QLabel* add(const QString& caption, QWidget* field, QWidget* extra = nullptr);
    // The same with a caption the form keeps (to hide it with its box).
    QLabel* add(QLabel* caption, QWidget* field, QWidget* extra = nullptr);
    // `widget` in the field column of a row of its own.
    void addField(QWidget* widget);

private:
    QGridLayout* grid_;
    int row_ = 0;
};

// The physical address (three lines), the postal address (three lines), the post code and
// the phone number: made, added as rows under the given captions and handed to the form's
// pointers.
struct AddressRows {
    QString physicalCaption;
    QString postalCaption;
    QString phoneCaption;
    QLineEdit** physical[3] = {};
    QLineEdit** postal[3] = {};
    QLineEdit** postCode = nullptr;
    QLineEdit** phone = nullptr;
};
void addAddressRows(EntryRows& rows, const AddressRows& address);

} // namespace customers
