// TChequePrintForm: one payment printed onto cheque stationery (180 x 70 mm, landscape, no
// margins): the date, the payee, the amount in figures and in words at the stationery's places.
// Printing changes nothing in the data.
//
// Use:
//     cashbook::TChequePrintForm cheque;
//     cheque.sCoyCode = "1";
//     cheque.sChequeNo = "101";      // the payment's number
//     report::Preview::show(cheque.build(connection), cashbook::ChequeReportCaption);
#pragma once

#include <QFont>
#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace cashbook {

inline const QString ChequeReportCaption = QStringLiteral("Cheque report");

class TChequePrintForm {
public:
    QString sCoyCode;
    QString sChequeNo;

    // One page for the payment; no page when the number names no payment of the company.
    report::Document build(db::Connection& connection) const;

    // The stationery's font: Arial 12 point bold, or a font of the same metrics where Arial is
    // not installed, so that the words wrap in their box as on the stationery.
    static QFont chequeFont();
};

} // namespace cashbook
