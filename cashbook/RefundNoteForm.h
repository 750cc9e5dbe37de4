// TRefundNoteForm: the one-page refund note of a customer refund: the invoice, its value, what
// the payment refunded of it, and the revised taxable value and GST. Previewed under the caption
// "Refund note"; nothing is written.
//
// Use:
//     cashbook::TRefundNoteForm note;
//     note.iCoyCode = 1;
//     note.sInvNum = "1043";      // the invoice the refund line names
//     note.sChequeNo = "41";      // the payment's number
//     note.sCliCode = "SMI01";
//     note.preview(connection, this);
#pragma once

#include <QString>

#include "platform/report/Document.h"

class QWidget;

namespace db {
class Connection;
}

namespace cashbook {

inline const QString RefundNoteCaption = QStringLiteral("Refund note");

class TRefundNoteForm {
public:
    int iCoyCode = 0;
    QString sInvNum;
    QString sChequeNo;
    QString sCliCode;

    report::Document build(db::Connection& connection) const;
    void preview(db::Connection& connection, QWidget* parent) const;
};

} // namespace cashbook
