// One code of a company's table chosen on a form (a customer, a supplier, an account, a staff
// member...): the code box, the name line beside it, the pick-list button and the navigator
// "|< < > >|" over the company's codes in code order, optionally behind a tick box that shows
// them ("Select customer"). The navigator keeps nothing open: each step seeks the code next to
// the one shown, so what other forms and workstations write shows at the next step, and a step
// costs the same over ten codes or a hundred thousand.
//
// Use (the table's description lives below every form that offers it: the customers' in
// company/CustomerCodes, which opens the customer list by name; a staff member's in jobs):
//     Customer = new ui::CodeChoice(*this, [this] { return iCoyCode; }, company::customerCodes());
//     Customer->changed = [this] { Customer->showFound(QStringLiteral("Not found!")); };
//     Customer->addTo(grid, row);
#pragma once

#include <functional>

#include <QString>
#include <QVariantMap>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace db {
class Connection;
}

namespace ui {

class DataForm;
class RecordNavigator;

// The table a code is chosen from.
struct CodeTable {
    QString table;         // "CLIENTS"
    QString codeField;     // "CLICODE"
    QString nameField;     // "FULLNAME": what the name line shows
    QString companyField;  // "COYCODE": only the company's rows are offered
    QString caption;       // beside the code box ("Customer code :")
    // Opens the table's pick list beside `owner` for the company; the code chosen, empty when none.
    std::function<QString(QWidget* owner, int coyCode)> pick;
};

// The company's code of `table` after `from` in code order (RecordNavigator::NextStep), before it
// (PriorStep), its first (FirstStep) or its last (LastStep); empty when there is none. One seek:
// a step costs the same over ten codes or a hundred thousand. Throws db::Error.
QString steppedCode(db::Connection& connection, const CodeTable& table, int coyCode, const QString& from, int step);

class CodeChoice {
public:
    // A plain code box takes the code as typed; a capitals box is the shared code box (trimmed,
    // capitals on leaving). With `tickText` a tick box shows the choice while it is ticked.
    enum class BoxKind { AsTyped, Capitals };
    CodeChoice(DataForm& form, std::function<int()> company, CodeTable table, BoxKind kind = BoxKind::AsTyped,
               const QString& tickText = {});

    QCheckBox* SelectCheck = nullptr;  // with a tick text only
    QLabel* CodeLabel = nullptr;
    QLineEdit* CodeBox = nullptr;
    QToolButton* ListButton = nullptr;
    QLabel* NameLabel = nullptr;
    RecordNavigator* Navigator = nullptr;

    // Runs on every change of the code box.
    std::function<void()> changed;
    // Runs when the tick box is ticked or unticked (after the controls were shown or hidden).
    std::function<void()> ticked;
    // Shows the code the navigator or the pick list moved to; by default it goes into the box.
    std::function<void(const QString& code)> show;

    // The code in the box, trimmed.
    QString code() const;
    // Whether the choice counts: its tick box is ticked (always, without one).
    bool selected() const;
    // Shows or hides the caption, box, list button, name line and navigator.
    void setVisible(bool on);

    // The company's row with `code` (trimmed), every field under its name in capitals; empty
    // when there is none. Throws db::Error.
    QVariantMap find(const QString& code) const;
    // Looks up the code in the box and puts the row's name into the name line, or
    // `notFoundText` when there is none; the row found (empty when none).
    QVariantMap showFound(const QString& notFoundText);
    // The company's first code in code order; empty when it has none.
    QString first() const;
    // The code the navigator stands on: the one in the box, else the company's first.
    QString current() const;
    // Puts `code` into the box (its change runs even when the box holds it already).
    void setCode(const QString& code);
    // The pick-list button: shows the code chosen, if any.
    void chooseFromList();

    // Lays the choice out in two columns from `row` on (the tick box, the caption with the box,
    // the list button and the navigator, then the name line); `row` ends past the last row used.
    void addTo(QGridLayout* grid, int& row);

private:
    // The code after (step 1) or before (-1) `from`, the first (-2) or the last (2).
    QString step(const QString& from, int step) const;
    bool readable() const;

    DataForm& form_;
    std::function<int()> company_;
    CodeTable table_;
};

} // namespace ui
