// TRequisition: the printed requisition: the business, the requisition's date, number, who took
// the stock and why, a line for the signature, and one row per line with the item's code,
// description and quantity. The requisition screen previews it ("Print").
//
// Use:
//     purchasing::TRequisition requisition(connection);
//     requisition.iCoyCode = 1;
//     requisition.sReqNum = "REQ-43";
//     requisition.preview(this);             // captioned "Requisition"
#pragma once

#include <QString>

#include "platform/report/Document.h"

class QWidget;

namespace db {
class Connection;
}
namespace report {
class Report;
}

namespace purchasing {

class TRequisition {
public:
    explicit TRequisition(db::Connection& connection);
    TRequisition(const TRequisition&) = delete;
    TRequisition& operator=(const TRequisition&) = delete;

    int iCoyCode = 0;
    QString sReqNum;
    QString caption;  // of the preview; "Requisition" unless set

    // Throws db::Error or report::Error when the data cannot be read.
    report::Document build();
    void preview(QWidget* owner);

private:
    db::Connection& connection_;
};

// The bands both requisition prints share, over a source of CBREQUISITION rows: per requisition
// its date, number, who by and reason (and a line to sign on when `signature`), then its lines
// under "Code", "Description", "Quantity".
void addRequisitionBands(report::Report& r, db::Connection& connection, int coyCode, bool signature);

} // namespace purchasing
