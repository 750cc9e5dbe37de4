// Reports and labels described in code: bands of items at millimetre positions over a data
// source, built into a Document of pages that the painter and the exports share.
//
// Usage:
//
//   report::Report r;
//   r.setPage(report::PageSize::A4, report::Orientation::Portrait, {10, 10, 10, 10});
//   r.setSource(query);                              // an open db::Query, or a report::RowSet
//   r.pageHeader().setHeight(12).label("Timesheet ledger", 0, 0, 120, 6).size(14).bold();
//   r.pageHeader().text([&](const db::Row&) { return busName; }, 0, 6, 120, 5);
//   auto& company = r.group("COYCODE");              // outer level first, up to three levels
//   company.header().setHeight(6).field("COYCODE", 0, 0, 30, 5);
//   company.footer().setHeight(6).text([&](const db::Row&) { return total; }, 150, 0, 30, 5)
//       .mask("#,0.00").right();
//   r.detail().setHeight(5).field("LNAME", 0, 0, 60, 5);
//   r.detail().field("AMOUNT", 150, 0, 30, 5).mask("0.00").right();
//   r.detail().onPrint([&](const db::Row& row) { total += row.asDouble("AMOUNT"); });
//   company.footer().afterPrint([&](const db::Row&) { total = 0; });
//   auto& lines = r.subDetail([&](const db::Row& master) { return linesOf(master); });
//   r.pageFooter().setHeight(6).pageNumber(170, 0, 20, 5, "Page %1");
//   report::Document doc = r.build();
//   report::exportPdf(doc, path);                      // Output.h; CSV, text, .xlsx ...: Export.h
//   report::Preview::show(doc, "Timesheet");           // Preview.h
//
// Bands print in this order: page header, title (first page), column header (every page),
// group headers (outer to inner) on a change of their field, detail, the sub-detail sections
// of each detail row (header, rows, footer; left out when the section has no rows), group
// footers (inner to outer), summary, and the page footer at the foot of each page. Band events
// run in print order: onPrint before the band's items take their values, afterPrint after.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include <QColor>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/db/Row.h"
#include "platform/report/Document.h"

namespace db {
class Query;
}

namespace report {

// A report that cannot be built or written; message() is a plain sentence for the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Thrown out of a build that the user stopped (its progress window cancelled): nothing to show
// and nothing to say.
struct Cancelled {};

enum class PageSize { A4, Letter };  // other paper: Report::setCustomPage
enum class Orientation { Portrait, Landscape };

struct Margins {
    double left = 10;
    double top = 10;
    double right = 10;
    double bottom = 10;
};

// The font every report item starts with (fonts-dejavu, so that output is the same everywhere).
QFont defaultFont(double pointSize = 10);

// Rows built in code, in place of a query.
class RowSet {
public:
    explicit RowSet(const QStringList& fields = {});
    RowSet& add(const QVariantList& values);  // one value per field, in field order
    const QStringList& fields() const { return fields_; }
    int size() const { return int(rows_.size()); }
    const QVariantList& row(int index) const { return rows_.at(index); }

private:
    QStringList fields_;
    QList<QVariantList> rows_;
};

// Where the rows of a band come from: a query (opened when it is not open yet, read from its
// first row), a query the report owns, or rows built in code.
class Source {
public:
    Source() = default;
    Source(db::Query& query);                    // NOLINT: a query is the usual source
    Source(std::unique_ptr<db::Query> query);    // NOLINT
    Source(RowSet rows);                         // NOLINT
    // Rows made as the report asks for them: `next` puts the next row's values, one per field
    // in order, and returns false after the last.
    using NextRow = std::function<bool(QVariantList& values)>;
    Source(const QStringList& fields, NextRow next);

    struct Reader;
    std::shared_ptr<Reader> reader() const { return reader_; }

private:
    std::shared_ptr<Reader> reader_;
};

using ValueFn = std::function<QVariant(const db::Row&)>;
using RowEvent = std::function<void(const db::Row&)>;
using RowTest = std::function<bool(const db::Row&)>;

// A text of a band: a field, a fixed label or a computed value, at a box in millimetres
// from the band's top-left corner. The setters return the item for chaining.
class TextItem {
public:
    TextItem& font(const QFont& font);  // a family that is not installed becomes DejaVu
    TextItem& size(double points);
    TextItem& bold(bool on = true);
    TextItem& italic(bool on = true);
    TextItem& underline(bool on = true);
    TextItem& color(const QColor& colour);
    TextItem& align(Qt::Alignment alignment);
    TextItem& left() { return align(Qt::AlignLeft); }
    TextItem& right() { return align(Qt::AlignRight); }
    TextItem& center() { return align(Qt::AlignHCenter); }
    TextItem& mask(const QString& numberMask);    // "0.00", "#,0.00", "$0.00;($0.00)" ...
    TextItem& date(const QString& datePattern);   // "d mmm yyyy", "dd mmmm yyyy" ...
    // Word-wrapped at blanks; the box and its band grow to the text unless `grow` is off
    // (a fixed box, such as the words of a cheque).
    TextItem& wrap(bool on = true, bool grow = true);
    TextItem& autoWidth(bool on = true);          // the box widens to the text
    TextItem& clip(bool on = true);               // one line cut at the box's right edge
    TextItem& rotate270(bool on = true);          // runs down the page from the box's top edge

    struct Def;
    explicit TextItem(std::shared_ptr<Def> def) : def_(std::move(def)) {}

private:
    std::shared_ptr<Def> def_;
};

// A line, box, image or bar code of a band.
class ShapeItem {
public:
    ShapeItem& pen(double widthMm);               // 0: no border
    ShapeItem& color(const QColor& colour);
    ShapeItem& fill(const QColor& colour);        // boxes
    ShapeItem& stretch(bool on = true);           // reaches (a level line: moves to) the bottom of a stretched band
    ShapeItem& digits(bool on = true);            // bar codes: digits below the bars
    ShapeItem& digitsFont(const QFont& font);
    ShapeItem& topToBottom(bool on = true);       // bar codes: bars running down the page
    ShapeItem& quietZones(bool on = true);        // bar codes: blank margins either side (on unless turned off)

    struct Def;
    explicit ShapeItem(std::shared_ptr<Def> def) : def_(std::move(def)) {}

private:
    std::shared_ptr<Def> def_;
};

class Band {
public:
    Band& setHeight(double mm);
    double height() const { return height_; }
    Band& setEnabled(bool on);       // a band switched off prints nothing and runs no events
    bool enabled() const { return enabled_; }
    Band& fill(const QColor& colour);  // a shaded band
    Band& alignToBottom(bool on = true);  // prints at the foot of the page's free space
    // Starts a new page unless `mm` more remain below the band: what follows it (an item's
    // details after its heading) is kept on its page.
    Band& keepWithNext(double mm);
    Band& onPrint(RowEvent event);
    Band& afterPrint(RowEvent event);
    Band& printWhen(RowTest test);   // the band prints only when `test` holds for the row

    TextItem field(const QString& name, double x, double y, double w, double h);
    TextItem label(const QString& text, double x, double y, double w, double h);
    TextItem text(ValueFn value, double x, double y, double w, double h);
    TextItem pageNumber(double x, double y, double w, double h, const QString& pattern = QStringLiteral("%1"));
    TextItem printDate(double x, double y, double w, double h, const QString& datePattern = QStringLiteral("d mmm yyyy"));
    ShapeItem line(double x1, double y1, double x2, double y2);
    ShapeItem box(double x, double y, double w, double h);
    ShapeItem image(const QImage& image, double x, double y, double w, double h);
    ShapeItem barcode(const QString& field, double x, double y, double w, double h);
    ShapeItem barcode(ValueFn code, double x, double y, double w, double h);

    struct ItemDef;
    const std::vector<std::shared_ptr<ItemDef>>& items() const { return items_; }
    const RowEvent& onPrintEvent() const { return onPrint_; }
    const RowEvent& afterPrintEvent() const { return afterPrint_; }
    const RowTest& printTest() const { return printWhen_; }
    QColor fillColour() const { return fill_; }
    bool bottomAligned() const { return alignBottom_; }
    double keptWithNext() const { return keepWithNext_; }

private:
    TextItem addText(std::shared_ptr<TextItem::Def> def);
    ShapeItem addShape(std::shared_ptr<ShapeItem::Def> def);
    double height_ = 0;
    bool enabled_ = true;
    bool alignBottom_ = false;
    double keepWithNext_ = 0;
    QColor fill_;
    RowEvent onPrint_;
    RowEvent afterPrint_;
    RowTest printWhen_;
    std::vector<std::shared_ptr<ItemDef>> items_;
};

// One group level: header and footer print on a change of the field's value.
class Group {
public:
    explicit Group(const QString& field) : field_(field) {}
    Band& header() { return header_; }
    Band& footer() { return footer_; }
    // Starts a new page after every `groups` groups of this level (1: after each group).
    Group& pageBreakAfter(int groups = 1);
    const QString& field() const { return field_; }
    int breakEvery() const { return breakEvery_; }

private:
    QString field_;
    Band header_;
    Band footer_;
    int breakEvery_ = 0;
};

// Rows that belong to each detail row, from their own source; header and footer print only
// when the section has rows.
class SubDetail {
public:
    using SourceFn = std::function<Source(const db::Row& master)>;
    explicit SubDetail(SourceFn source) : source_(std::move(source)) {}
    Band& header() { return header_; }
    Band& detail() { return detail_; }
    Band& footer() { return footer_; }
    const SourceFn& source() const { return source_; }

private:
    SourceFn source_;
    Band header_;
    Band detail_;
    Band footer_;
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    void setPage(PageSize size, Orientation orientation = Orientation::Portrait, const Margins& margins = {});
    void setCustomPage(double widthMm, double heightMm, const Margins& margins = {});  // as the paper lies
    QSizeF pageSize() const { return pageSize_; }
    const Margins& margins() const { return margins_; }
    void setTitle(const QString& title) { title_ = title; }  // the document's title (PDF title)
    void setSource(Source source) { source_ = std::move(source); }
    void setPrintWhenEmpty(bool on) { printWhenEmpty_ = on; }  // a page of headers and totals for no rows
    void setPrintDate(const QDate& date) { printDate_ = date; }  // today unless set

    Band& title() { return title_band_; }
    Band& pageHeader() { return pageHeader_; }
    Band& columnHeader() { return columnHeader_; }
    Band& detail() { return detail_; }
    Band& summary() { return summary_; }  // setEnabled(false) leaves it out at print time
    Band& pageFooter() { return pageFooter_; }
    // Adds the next inner group level on `field`.
    Group& group(const QString& field);
    // Adds a sub-detail section printed after each detail row.
    SubDetail& subDetail(SubDetail::SourceFn source);

    // Runs the report over its source. Throws Error (or the data layer's db::Error) when the
    // data cannot be read.
    Document build();

private:
    class Builder;
    QSizeF pageSize_;
    Margins margins_;
    QString title_;
    Source source_;
    bool printWhenEmpty_ = false;
    QDate printDate_;
    Band title_band_;
    Band pageHeader_;
    Band columnHeader_;
    Band detail_;
    Band summary_;
    Band pageFooter_;
    std::deque<Group> groups_;
    std::deque<SubDetail> subDetails_;
};

} // namespace report
