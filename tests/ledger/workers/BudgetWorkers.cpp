// The other workstations of the budget tests, and the process that is killed half-way.
#include <cstdio>

#include <QDate>

#include "ledger/Budgets.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "support/Workers.h"

// budgets FOLDER CODE COUNT: creates COUNT monthly budgets of account 0-400 with the code CODE
// (0: until killed), each asking to be the active one and taking "Trial" when another is,
// printing "LINK " and each budget's link.
ZRC_TEST_WORKER(budgets)
{
    auto connection = db::Connection::openFolder(arguments.at(0));
    const int total = arguments.at(2).toInt();
    for (int made = 0; total == 0 || made < total;) {
        ledger::NewBudget b;
        b.coy = 1;
        b.fullCode = "0-400";
        b.code = arguments.at(1);
        b.description = "Sales";
        b.status = 'A';
        b.criterion = ledger::Criterion::SetAmount;
        b.periodMonths = 1;
        b.setAmount = sys::Money::whole(100);
        b.start = QDate(2027, 4, 1);
        b.finish = b.start.addDays(364);
        try {
            ledger::CreatedBudget created = ledger::createBudget(*connection, b);
            if (created.result == ledger::BudgetResult::ActiveExists) {
                b.status = 'T';
                created = ledger::createBudget(*connection, b);
            }
            if (created.result != ledger::BudgetResult::Saved) {
                std::printf("REFUSED %d\n", int(created.result));
                return 1;
            }
            std::printf("LINK %s\n", qPrintable(created.budgLink));
            std::fflush(stdout);
            ++made;
        } catch (const db::Error& error) {
            if (!error.isBusy())
                throw;
        }
    }
    return 0;
}
