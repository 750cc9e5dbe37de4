// The printed job estimate: the company letterhead, the customer's postal block with the
// wording (quote or estimate), number, print date and the date it is valid until, the estimate's
// description, its labour, material and plant sections with their subtotals, the GST and the
// total. Two members: without and with a quantity column. The caller sets the public fields,
// then previews, prints or renders it as a PDF file.
#pragma once

#include <memory>
#include <optional>

#include <QDate>
#include <QString>

#include "platform/report/Document.h"
#include "platform/report/Output.h"
#include "platform/system/Money.h"

class QWidget;

namespace db {
class Connection;
}

namespace quotes {

class EstimateLayout {
public:
    virtual ~EstimateLayout();
    EstimateLayout(const EstimateLayout&) = delete;
    EstimateLayout& operator=(const EstimateLayout&) = delete;

    // Set by the print dialog.
    int iCoyCode = 0;
    QString sQuoteNo;
    QString sCliCode;         // the customer whose postal block prints
    bool bDetails = false;    // the line rows print ("Summary" not ticked)
    bool bLetterhead = false; // preprinted letterhead paper: no company lines, no logo
    bool bQuote = false;      // worded as a quote, else as an estimate
    QDate dValidUntil;
    QString sNotes;
    // The preview window's caption, by which the dialog finds a preview still open.
    QString caption = QStringLiteral("Quote");
    std::optional<report::PrinterChoice> printer;

    // The GST of the estimate as printed, after build().
    sys::Money dGSTTotal;
    sys::Money dTotal;

    // Connects and builds the pages. Throws db::Error or report::Error when the data cannot be read.
    report::Document build();
    // A modal preview from which the user prints or saves (text, comma-separated, PDF).
    void preview(QWidget* owner);
    void print();
    void exportPdf(const QString& path);

protected:
    explicit EstimateLayout(bool withQuantities);

private:
    bool withQuantities_;
};

} // namespace quotes
