// Where the debtor views start the customer statements (the statement layouts are in
// debtors/Statements, their dialogs SelClientStatementDia and OverdueStatementDia).
#pragma once

#include <QDate>
#include <QString>

class QWidget;

namespace debtors {

// The statements of every customer of an ageing run ("All statements" of the aged debtors list).
struct AgeingRunStatements {
    int coyCode = 0;
    QString keyCode;  // the list's run key
    QDate toDate;
    bool inclPayment = true;
    bool inclSlip = true;
    bool letterHeadClear = false;
};

// The statement of one customer ("Selected customer" of the aged debtors list).
struct CustomerStatement {
    int coyCode = 0;
    QString cliCode;
    QDate dateTo;
    bool from = false;  // the date is the start of the statement, not its end
    bool inclPayment = true;
    bool inclSlip = true;
    bool inclNotes = false;
    bool letterHeadClear = false;
};

// Each previews its statements (captioned "Debtors") beside `parent`; nothing shows when there is
// no statement to show. Returns why the statements could not be made (empty when they could);
// the caller refuses while a "Debtors" preview is open and shows the failure.
QString openAgeingRunStatements(const AgeingRunStatements& request, QWidget* parent);
QString openCustomerStatement(const CustomerStatement& request, QWidget* parent);
// The overdue statement dialog of a customer (the debtors view's "Over due").
void openOverdueStatementDialog(int coyCode, const QString& cliCode, QWidget* parent);
// The statement dialog of a customer (the invoices view's "Statement").
void openCustomerStatementDialog(int coyCode, const QString& cliCode, QWidget* parent);

} // namespace debtors
