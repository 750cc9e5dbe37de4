// The entry of a credit or debit note (a CBNOTES row), shared by the customers' notes screen
// (debtors/ClientCrDrForm.h) and the two supplier note screens (purchasing/SuppChargeCrDrForm.h,
// purchasing/SuppCrDrForm.h): the group " Credit/Debit " ("Credit" chosen, "Debit"), the date
// in the workstation's long format, the amount and tax (right-aligned, read by the platform's
// number reader), the description as wide as its column and the line that says whether a
// finalised GST return counted the note; the notes a screen steps through and the one shown;
// and the amount and tax typed, or what is wrong with them. Each screen lays the boxes out,
// proposes the tax by its own rule, words its refusals, and posts the note through its routine.
//
// Use:
//     entry_ = std::make_unique<company::NoteEntryPanel>(*this, this, {"G.S.T. calculated.", ...});
//     static_cast<company::NoteEntryBoxes&>(*this) = *entry_;   // the screen's names for the boxes
//     entry_->onAmountTyped([this] { AmountEditChange(); });
//     entry_->setNotes(ids);
//     entry_->moveTo(0);
//     const company::TypedNote typed = entry_->typed();
//     if (typed.fault != company::NoteFault::None) ...          // the screen's own words
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>

#include <QList>
#include <QString>

#include "platform/system/Money.h"

class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace ui {
class DataForm;
class NumberBox;
}

namespace company {

// The boxes by the names the note screens give them; a screen that derives from it keeps them.
struct NoteEntryBoxes {
    QRadioButton* CreditRadio = nullptr;
    QRadioButton* DebitRadio = nullptr;
    QDateEdit* DatePicker = nullptr;
    ui::NumberBox* AmountEdit = nullptr;
    ui::NumberBox* TaxEdit = nullptr;
    QLineEdit* DescEdit = nullptr;
    QLabel* GstLabel = nullptr;
};

// The GST line's words for a note a finalised GST return counted, and for one it did not.
struct NoteGstWords {
    QString counted;
    QString notCounted;
};

// A box with its caption where a screen puts it: the caption at (row, column) of its grid, the
// box in the next column.
enum class NoteBox { Date, Amount, Tax, Description };
struct NoteBoxPlace {
    NoteBox box;
    int row;
    int column;
};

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

class NoteEntryPanel : public NoteEntryBoxes {
public:
    // The boxes, made children of `parent` in the order Tab visits them (kind, date, amount,
    // tax, description), for the screen `form` whose connection reads the notes.
    NoteEntryPanel(ui::DataForm& form, QWidget* parent, NoteGstWords words);

    QGroupBox* Kind = nullptr;  // holds the two radios

    // Puts the boxes with their captions ("Date :", "Amount :", "Tax :", "Description :") on
    // `grid`, each where `places` says.
    void place(QGridLayout& grid, std::initializer_list<NoteBoxPlace> places) const;

    // `changed` runs whenever the amount's text changes, except while the panel fills the boxes
    // itself (clear, a note shown).
    void onAmountTyped(std::function<void()> changed);

    // The empty entry: "Credit", today, amount and tax "00.00", no description, no GST line.
    void clear();

    // The notes stepped through (CBNOTES row ids, in order); none shown until moveTo.
    void setNotes(QList<qint64> ids);
    const QList<qint64>& notes() const { return notes_; }
    int noteCount() const { return int(notes_.size()); }
    // The place of the note shown, -1 for none.
    int current() const { return current_; }
    // Shows the note at `index` (kept within the list; the empty entry when the list is empty):
    // "Credit" for "CR", "Debit" for anything else, its date, amount, tax, description and GST
    // line. A note gone meanwhile shows the empty entry; a failed read is said and shows nothing.
    void moveTo(int index);
    // Whether a finalised GST return counted the note shown.
    bool counted() const { return counted_; }

    // The amount typed when it is a number (none for an empty box or one that is no number).
    std::optional<sys::Money> typedAmount() const;
    // The note as typed, with the first fault that keeps it from being saved.
    TypedNote typed() const;

private:
    void showCurrent();

    ui::DataForm& form_;
    QWidget* parent_;
    NoteGstWords words_;
    std::function<void()> amountTyped_;
    QList<qint64> notes_;
    int current_ = -1;
    bool counted_ = false;
    bool filling_ = false;
};

} // namespace company
