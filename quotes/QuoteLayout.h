// The two print layouts of a quick quote, built on one design: the company letterhead, the
// customer and quote block, one band per line (with its extra text under it on the text
// layout), the totals and the comment and standard quote notes. The caller sets the public
// fields, then previews the quote or renders it as a PDF file.
#pragma once

#include <QString>

#include "platform/report/Document.h"

class QWidget;

namespace db {
class Connection;
}

namespace quotes {

// The running marker of quote previews: the quote form refuses a second preview while a
// window with this caption is open.
inline const QString kQuotePreviewCaption = QStringLiteral("Quote");
// The preview of a job estimate printed as an estimate.
inline const QString kEstimatePreviewCaption = QStringLiteral("Estimate");

class QuoteLayout {
public:
    virtual ~QuoteLayout() = default;
    QuoteLayout(const QuoteLayout&) = delete;
    QuoteLayout& operator=(const QuoteLayout&) = delete;

    // Set by the caller.
    int iCoyCode = 0;
    QString sQuoteNo;
    QString sClientCoy;
    QString sComment;
    bool bIncNotes = false;
    bool bLetterhead = false;  // "Leave letterhead clear": paper that carries the letterhead
    bool bEstimate = false;    // "Print as estimate"
    QString caption = kQuotePreviewCaption;

    // Reads the quote and builds its pages; a quote that is not on file gives no page. Throws
    // db::Error or report::Error when the data cannot be read.
    report::Document build();
    // A modal preview captioned `caption`, from which the user prints or saves.
    void preview(QWidget* owner);
    // Renders the quote into a PDF file; false when there is no page.
    bool exportPdf(const QString& path);

protected:
    QuoteLayout(db::Connection& connection, bool withLineTexts);

private:
    db::Connection& connection_;
    bool withLineTexts_;
};

// The plain layout, also the one e-mailed.
class TPrintQuickQuoteForm : public QuoteLayout {
public:
    explicit TPrintQuickQuoteForm(db::Connection& connection) : QuoteLayout(connection, false) {}
};

// The same quote with each line's extra text printed under it.
class TPrintQuickQuoteTextForm : public QuoteLayout {
public:
    explicit TPrintQuickQuoteTextForm(db::Connection& connection) : QuoteLayout(connection, true) {}
};

} // namespace quotes
