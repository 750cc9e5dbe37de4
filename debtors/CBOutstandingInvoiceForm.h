// TCBOutstandingInvoiceForm, "Outstanding invoice report": the company's receivables whose
// outstanding balance is not zero, by due date, with their age in days and the total.
#pragma once

#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace debtors {

class TCBOutstandingInvoiceForm {
public:
    int iCoyCode = 0;

    // A4 portrait; a page also when nothing is outstanding.
    report::Document build(db::Connection& connection) const;
    // "Outstanding invoices for : " and the business name.
    QString caption(db::Connection& connection) const;
};

} // namespace debtors
