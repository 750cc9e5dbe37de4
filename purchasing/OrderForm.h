// TOrderForm: the printed stock order sent to the supplier: the business and the supplier's
// postal address, the business's customer number at the supplier, the order's number and date,
// and one row per line with the code the supplier knows the item by, its description and the
// number ordered. No prices are printed. The order screen previews it ("Print") and renders it
// as the PDF file it e-mails ("Email").
//
// Use:
//     purchasing::TOrderForm order(connection);
//     order.iCoyCode = 1;
//     order.sOrdNum = "42";
//     order.preview(this);             // captioned "Stock order"
//     order.exportPdf(path);
#pragma once

#include <QString>

#include "platform/report/Document.h"

class QWidget;

namespace db {
class Connection;
}

namespace purchasing {

class TOrderForm {
public:
    explicit TOrderForm(db::Connection& connection);
    TOrderForm(const TOrderForm&) = delete;
    TOrderForm& operator=(const TOrderForm&) = delete;

    int iCoyCode = 0;
    QString sOrdNum;
    QString caption;  // of the preview; "Stock order" unless set

    // Reads the order and builds its pages (the heading alone for an order without lines).
    // Throws db::Error or report::Error when the data cannot be read.
    report::Document build();
    // A modeless preview from which the user prints or saves.
    void preview(QWidget* owner);
    // Renders the order into a PDF file (an existing file is replaced).
    void exportPdf(const QString& path);

private:
    db::Connection& connection_;
};

// The code printed for an order line: the supplier's own code of the item the line names by its
// stock code, or of the item it names by bar code when there is one; the line's own code when
// neither gives one.
QString supplierCodeOfLine(db::Connection& connection, int coyCode, const QString& stockNo);

} // namespace purchasing
