// TPaymentReceipt: the one-page receipt of the receipt shown in the receipts form, previewed
// under the caption "Payments".
#pragma once

#include <QString>

#include "platform/report/Document.h"

class QWidget;

namespace db {
class Connection;
}

namespace debtors {

inline const QString PaymentsCaption = QStringLiteral("Payments");

class TPaymentReceipt {
public:
    QString iCoyCode;  // the company, as text
    QString sCliCode;  // the customer
    QString sInvNum;   // the invoice the receipt paid
    QString sRef;      // the receipt's REF

    // The receipt's page; no page when the payer is not a customer of the company.
    report::Document build(db::Connection& connection) const;
    // Builds it and opens its preview (with PDF export) beside `parent`.
    void preview(db::Connection& connection, QWidget* parent) const;
};

} // namespace debtors
