// The company's customers in code order, as the record navigators of the debtor forms walk
// them. Nothing is kept open, so what other forms and workstations write shows at the next step.
#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace db {
class Connection;
}
namespace ui {
class RecordNavigator;
}

namespace debtors {

int customerCount(db::Connection& connection, int coyCode);
// The place of `cliCode` among the company's customers; -1 for an empty code.
int customerPlace(db::Connection& connection, int coyCode, const QString& cliCode);
// The code at `row` in code order; empty past the end.
QString customerAt(db::Connection& connection, int coyCode, int row);

struct CustomerStepping {
    const int* coyCode = nullptr;                       // the form's company, read at each step
    std::function<db::Connection*()> connection;        // nullptr while the form has none
    std::function<QString()> current;                   // the code shown
    std::function<void(const QString& code)> show;      // shows the code stepped to
};
// A navigator "|< < > >|" over the company's customers.
ui::RecordNavigator* customerNavigator(QWidget* parent, CustomerStepping stepping);

} // namespace debtors
