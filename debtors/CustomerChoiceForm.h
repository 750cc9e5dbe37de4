// The base of the debtor forms that show one customer of a company at a time: the customer code
// box with the name line beside it, the company's customer pick list, and the navigator
// "|< < > >|" over the company's customers in code order. The navigator keeps nothing open: it
// counts the customers afresh at each step, from the customer shown, so what other forms and
// workstations write shows at the next step.
//
// A form makes the controls where its keyboard order wants them (makeCustomerChoice), keeps
// its own names for them (its public pointers point at the base's), its own texts and its own
// rule for what the name line says.
#pragma once

#include <QString>
#include <QVariantMap>

#include "platform/ui/DataForm.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {
class RecordNavigator;
}

namespace debtors {

class CustomerChoiceForm : public ui::DataForm {
public:
    int iCoyCode = 0;

    QLineEdit* CustomerCodeBox = nullptr;
    QLabel* CustomerNameLine = nullptr;
    QToolButton* CustomerListButton = nullptr;
    ui::RecordNavigator* CustomerNavigator = nullptr;

    // The company's customer with `code` (trimmed), with its CLIWIP row's fields (field names in
    // capitals); empty when there is none.
    QVariantMap findCustomer(const QString& code);
    // Looks up the customer in the code box and puts its name into the name line, or
    // `notFoundText` when there is none; the customer's fields, empty when none.
    QVariantMap showFoundCustomer(const QString& notFoundText);
    // The company's first customer in code order; empty when it has none.
    QString firstCustomer();
    // The company's name (its CBCNTRL BUSNAME).
    QString companyName();
    // The customer the navigator stands on: the one shown, else the company's first.
    QString currentCustomerCode();

protected:
    CustomerChoiceForm(QWidget* parent, const QString& section, ui::Placement placement);

    // A plain code box takes the code as typed; a capitals box is the shared code box (trimmed,
    // capitals on leaving).
    enum class CodeBoxKind { AsTyped, Capitals };
    // Makes the code box, the name line, the list button and the navigator, in that keyboard
    // order, as children of `parent`.
    void makeCustomerChoice(QWidget* parent, CodeBoxKind kind);

    // Opens the company's customer list; the code chosen, or empty when none was.
    QString pickCustomer();
    // The pick-list button: shows the customer chosen, if any.
    void chooseFromList();

    // Runs whenever the code box's text changes.
    virtual void customerCodeChanged() {}
    // The customer the navigator steps from (the code box's, unless the form keeps its own).
    virtual QString customerShown() const;
    // Shows the customer the navigator or the list moved to (into the code box, unless the form
    // shows it its own way).
    virtual void showCustomerCode(const QString& code);
    // Whether the navigator may read the customers (not before the form has its connection).
    virtual bool customersReadable() const { return hasConnection(); }
};

} // namespace debtors
