// The prints of one customer order: TClientOrder on A4 paper (also the order e-mailed as a PDF
// file) and TClientOrder80 on 80 mm receipt paper. Both head the page with the company's own
// name and address, then the customer, the order's lines and the order total. The caller sets
// the public fields and the caption, then previews, prints or renders the order.
#pragma once

#include <QString>

#include "platform/report/Document.h"

class QWidget;

namespace db {
class Connection;
}

namespace layouts {

class ClientOrderLayout {
public:
    virtual ~ClientOrderLayout() = default;
    ClientOrderLayout(const ClientOrderLayout&) = delete;
    ClientOrderLayout& operator=(const ClientOrderLayout&) = delete;

    int iCoyCode = 0;
    QString sOrdNum;
    QString sCliCode;
    QString caption;

    // Reads the order and builds its pages (headings and a total of 0.00 for an order without
    // lines). Throws db::Error or report::Error when the data cannot be read.
    report::Document build();
    // A modeless preview captioned `caption`, from which the user prints or saves.
    void preview(QWidget* owner);
    // Renders the order into a PDF file.
    void exportPdf(const QString& path);

protected:
    ClientOrderLayout(db::Connection& connection, bool receipt);

private:
    db::Connection& connection_;
    bool receipt_;
};

class TClientOrder : public ClientOrderLayout {
public:
    explicit TClientOrder(db::Connection& connection) : ClientOrderLayout(connection, false) {}
};

class TClientOrder80 : public ClientOrderLayout {
public:
    explicit TClientOrder80(db::Connection& connection) : ClientOrderLayout(connection, true) {}
};

} // namespace layouts
