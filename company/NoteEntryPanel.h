// The entry boxes of a credit or debit note (a CBNOTES row), shared by the customers' notes
// screen (debtors/ClientCrDrForm.h) and the two supplier note screens
// (purchasing/SuppChargeCrDrForm.h, purchasing/SuppCrDrForm.h): the group " Credit/Debit "
// ("Credit" chosen, "Debit"), the date in the workstation's long format, the amount and tax
// (right-aligned, read by the platform's number reader), the description as wide as its column;
// what an empty entry and a stored note show in them; and the amount and tax typed, or what is
// wrong with them. Each screen lays the boxes out, proposes the tax by its own rule, words its
// refusals and its line about the GST return, and posts the note through its own routine.
//
// Use:
//     entry_ = std::make_unique<company::NoteEntryPanel>(this);
//     entry_->onAmountTyped([this] { AmountEditChange(); });
//     const company::TypedNote typed = entry_->typed();
//     if (typed.fault != company::NoteFault::None) ...   // the screen's own words
#pragma once

#include <functional>
#include <optional>

#include "platform/system/Money.h"

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace db {
class Connection;
}
namespace ui {
class NumberBox;
}

namespace company {

// What keeps a typed note from being saved, the first found in this order.
enum class NoteFault {
    None,
    NoAmount,         // the amount box is empty
    AmountNotNumber,  // the amount box holds no number
    ZeroAmount,
    NegativeAmount,
    TaxNotNumber,     // the tax box holds no number
};

struct TypedNote {
    NoteFault fault = NoteFault::None;
    bool credit = true;
    sys::Money amount;  // to the cent, half a cent away from nought
    sys::Money tax;
};

class NoteEntryPanel {
public:
    // The boxes, made children of `parent` in the order Tab visits them: kind, date, amount,
    // tax, description.
    explicit NoteEntryPanel(QWidget* parent);

    QGroupBox* kind = nullptr;
    QRadioButton* credit = nullptr;
    QRadioButton* debit = nullptr;
    QDateEdit* date = nullptr;
    ui::NumberBox* amount = nullptr;
    ui::NumberBox* tax = nullptr;
    QLineEdit* description = nullptr;

    // `changed` runs whenever the amount's text changes, except while the panel fills the boxes
    // itself (clear, show).
    void onAmountTyped(std::function<void()> changed);

    // The empty entry: "Credit", today, amount and tax "00.00", no description.
    void clear();
    // The CBNOTES row `id`: "Credit" for "CR" and "Debit" for anything else, its date, amount,
    // tax and description. Gives whether a finalised GST return counted it; none (and the empty
    // entry) when the row is gone. Throws db::Error when it cannot be read.
    std::optional<bool> show(db::Connection& connection, qint64 id);

    // The amount typed when it is a number (none for an empty box or one that is no number).
    std::optional<sys::Money> typedAmount() const;
    // The note as typed, with the first fault that keeps it from being saved.
    TypedNote typed() const;

private:
    std::function<void()> amountTyped_;
    bool filling_ = false;
};

} // namespace company
