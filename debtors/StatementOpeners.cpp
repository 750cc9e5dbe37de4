#include "debtors/StatementOpeners.h"

namespace debtors {

void openAgeingRunStatements(const AgeingRunStatements&, QWidget*) {}
void openCustomerStatement(const CustomerStatement&, QWidget*) {}
void openOverdueStatementDialog(int, const QString&, QWidget*) {}
void openCustomerStatementDialog(int, const QString&, QWidget*) {}

} // namespace debtors
