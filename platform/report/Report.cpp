// The report engine: runs the bands over the rows, paginates, and places items on pages.
#include "platform/report/Report.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>

#include "platform/barcode/Ean13.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RecentNames.h"
#include "platform/report/Format.h"
#include "platform/system/Clock.h"

namespace report {

namespace {

const QString kSans = QStringLiteral("DejaVu Sans");
const QString kSerif = QStringLiteral("DejaVu Serif");
const QString kMono = QStringLiteral("DejaVu Sans Mono");
const QString kArialWidths = QStringLiteral("Liberation Sans");

// Texts are measured on one high-resolution device, so that wrapping and stretching do not
// depend on the screen.
constexpr double kMeasureDpi = 1200.0;

const QPaintDevice* measureDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(int(std::lround(kMeasureDpi / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(kMeasureDpi / 0.0254)));
        return image;
    }();
    return &device;
}

double pxToMm(double px) { return px * 25.4 / kMeasureDpi; }
double mmToPx(double mm) { return mm * kMeasureDpi / 25.4; }

constexpr double kEpsilon = 1e-6;

// A placed item whose look is not known yet: ItemList looks it up.
constexpr std::uint32_t kNoLook = std::numeric_limits<std::uint32_t>::max();
constexpr double kTextPen = 0.2;  // the pen of a text item, as an Item has it unless told

// The height in mm that `text` takes wrapped in a box `widthMm` wide.
double wrappedHeight(const QFont& font, Qt::Alignment alignment, double widthMm, const QString& text)
{
    const QFontMetricsF metrics(font, measureDevice());
    return pxToMm(metrics.boundingRect(QRectF(0, 0, mmToPx(widthMm), 1e7), int(alignment) | Qt::TextWordWrap, text).height());
}

// Where the lines of a wrapped text begin, as the painter breaks it in a box `widthMm` wide.
QList<int> lineStarts(const QFont& font, double widthMm, const QString& text)
{
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font, const_cast<QPaintDevice*>(measureDevice()));
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QList<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(mmToPx(widthMm));
        starts.append(line.textStart());
    }
    layout.endLayout();
    return starts;
}

bool straddles(const QRectF& rect, double cut)
{
    return rect.top() < cut - kEpsilon && rect.bottom() > cut + kEpsilon;
}

// Whether a wrapped text can be cut between its lines.
bool divisibleText(const Item& item)
{
    return item.kind == ItemKind::Text && item.rotation == 0 && (item.wordWrap || item.text.contains(QLatin1Char('\n')));
}

// Whether a box or a rule running down the band can be cut at any height.
bool divisibleShape(ItemKind kind, const QRectF& rect)
{
    return kind == ItemKind::Box || (kind == ItemKind::Line && rect.left() == rect.right());
}

bool divisibleShape(const Item& item)
{
    return divisibleShape(item.kind, item.rect);
}

// The part of a wrapped text that fits above `cut` (band coordinates): the first lines whose
// height keeps within it; nothing when not even its first line does.
int linesFitting(const Item& item, double cut, const QList<int>& starts)
{
    const double room = cut - item.rect.top();
    int low = 0;
    int high = int(starts.size()) - 1;  // the last line always goes whole into one part
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        const QString head = item.text.left(starts.at(middle));
        if (wrappedHeight(item.font, item.alignment, item.rect.width(), head) <= room + kEpsilon)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// A number for a list of field names that no other list has had in this program: a source
// takes one for the fields of its rows.
std::uint64_t newFieldList()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// A row as it was when read: the engine keeps the previous row for group footers while the
// source has moved on. A row of a query is read from the query's own copy of it, field by field
// as the bands ask (a report prints a few of a table's many fields); rows built in code are
// copied.
class RecordRow : public db::Row {
public:
    // `list` numbers these fields (newFieldList()): rows of the same number have the same fields
    // in the same order, so a field's place found in one holds in the others.
    void setFields(const QStringList& fields, std::uint64_t list)
    {
        list_ = list;
        fields_ = fields;
        index_.clear();
        recent_.clear();
        for (int i = 0; i < fields.size(); ++i)
            index_.insert(fields.at(i).toUpper(), i);
        values_ = QVariantList(fields.size());
        query_ = nullptr;
    }
    // The row at `index` of `query`, whose fields are fieldNames() in order.
    void readFrom(const db::Query* query, int index)
    {
        query_ = query;
        queryIndex_ = index;
    }
    QVariant value(const QString& field) const override
    {
        int place = recent_.find(field);
        if (place < 0) {
            place = placeOf(field);
            recent_.remember(field, place);
        }
        return valueAt(place);
    }
    // The number of the row's field list (0 before its fields are set).
    std::uint64_t fieldList() const { return list_; }
    // Where `field` lies in the row's fields; throws db::Error for an unknown field.
    int placeOf(const QString& field) const
    {
        // Reports name fields as they are stored, in capitals: looked up as written first.
        auto it = index_.constFind(field);
        if (it == index_.constEnd())
            it = index_.constFind(field.toUpper());
        if (it == index_.constEnd())
            throw db::Error(QStringLiteral("Unknown field \"%1\".").arg(field));
        return *it;
    }
    QVariant valueAt(int place) const { return query_ ? query_->valueAt(queryIndex_, place) : values_.at(place); }
    void setValue(const QString& field, const QVariant& value) override
    {
        const auto it = index_.constFind(field.toUpper());
        if (it == index_.constEnd())
            throw db::Error(QStringLiteral("Unknown field \"%1\".").arg(field));
        if (query_) {
            for (int i = 0; i < values_.size(); ++i)
                values_[i] = query_->valueAt(queryIndex_, i);
            query_ = nullptr;
        }
        values_[*it] = value;
    }
    QStringList fieldNames() const override { return fields_; }
    QVariantList& values()
    {
        query_ = nullptr;
        return values_;
    }

private:
    std::uint64_t list_ = 0;
    QStringList fields_;
    QHash<QString, int> index_;
    mutable db::RecentNames recent_;  // emptied with index_
    QVariantList values_;
    const db::Query* query_ = nullptr;
    int queryIndex_ = -1;
};

// Where an item's field lies in the rows it prints, found once for each list of fields: an
// item prints the same field on many rows of the same fields.
struct FieldPlace {
    std::uint64_t list = 0;  // the field list it was found in (0: none yet)
    int place = -1;
};

} // namespace

struct Source::Reader {
    virtual ~Reader() = default;
    // Reads the next row into `row` (fields set on the first call); false at the end.
    virtual bool next(RecordRow& row) = 0;
    virtual QStringList fields() = 0;
};

namespace {

class QueryReader : public Source::Reader {
public:
    // A query the report owns is read once, holding a few rows at a time.
    QueryReader(db::Query* query, std::unique_ptr<db::Query> owned) : query_(query), owned_(std::move(owned))
    {
        if (owned_)
            owned_->readOnce();
    }
    QStringList fields() override
    {
        start();
        return query_->fieldNames();
    }
    bool next(RecordRow& row) override
    {
        start();
        if (query_->eof())
            return false;
        if (row.fieldNames() != fields_)
            row.setFields(fields_, list_);
        // The query keeps the rows it read: the row reads its fields there, as they are asked.
        row.readFrom(query_, query_->recNo() - 1);
        query_->next();
        return true;
    }

private:
    void start()
    {
        if (started_)
            return;
        started_ = true;
        if (!query_->active())
            query_->open();
        query_->first();
        fields_ = query_->fieldNames();
    }
    db::Query* query_;
    std::unique_ptr<db::Query> owned_;
    QStringList fields_;
    const std::uint64_t list_ = newFieldList();
    bool started_ = false;
};

class RowSetReader : public Source::Reader {
public:
    explicit RowSetReader(RowSet rows) : rows_(std::move(rows)) {}
    QStringList fields() override { return rows_.fields(); }
    bool next(RecordRow& row) override
    {
        if (position_ >= rows_.size())
            return false;
        if (row.fieldNames() != rows_.fields())
            row.setFields(rows_.fields(), list_);
        row.values() = rows_.row(position_++);
        return true;
    }

private:
    RowSet rows_;
    const std::uint64_t list_ = newFieldList();
    int position_ = 0;
};

class MadeRowReader : public Source::Reader {
public:
    MadeRowReader(const QStringList& fields, Source::NextRow next) : fields_(fields), next_(std::move(next)) {}
    QStringList fields() override { return fields_; }
    bool next(RecordRow& row) override
    {
        QVariantList values;
        values.reserve(fields_.size());
        if (!next_(values))
            return false;
        if (values.size() != fields_.size())
            throw Error(QStringLiteral("A row of %1 values was given for %2 fields.").arg(values.size()).arg(fields_.size()));
        if (row.fieldNames() != fields_)
            row.setFields(fields_, list_);
        row.values() = std::move(values);
        return true;
    }

private:
    QStringList fields_;
    Source::NextRow next_;
    const std::uint64_t list_ = newFieldList();
};

QFont normaliseFont(QFont font)
{
    static const QStringList installed = QFontDatabase::families();
    if (!installed.contains(font.family(), Qt::CaseInsensitive)) {
        const QString family = font.family().toLower();
        // Liberation Sans has Arial's letter widths, so texts fill the boxes they were designed for.
        static const bool arialWidths = installed.contains(kArialWidths, Qt::CaseInsensitive);
        if (arialWidths && (family == QLatin1String("arial") || family == QLatin1String("helvetica")))
            font.setFamily(kArialWidths);
        else if (family.contains(QLatin1String("courier")) || family.contains(QLatin1String("mono")))
            font.setFamily(kMono);
        else if (family.contains(QLatin1String("times")) || (family.contains(QLatin1String("serif")) && !family.contains(QLatin1String("sans"))))
            font.setFamily(kSerif);
        else
            font.setFamily(kSans);
    }
    font.setKerning(false);  // the same glyph positions on every device
    return font;
}

} // namespace

QFont defaultFont(double pointSize)
{
    QFont font(kSans);
    font.setPointSizeF(pointSize);
    return normaliseFont(font);
}

// ---- Rows and sources ----

RowSet::RowSet(const QStringList& fields) : fields_(fields) {}

RowSet& RowSet::add(const QVariantList& values)
{
    if (values.size() != fields_.size())
        throw Error(QStringLiteral("A row of %1 values was given for %2 fields.").arg(values.size()).arg(fields_.size()));
    rows_.append(values);
    return *this;
}

Source::Source(db::Query& query) : reader_(std::make_shared<QueryReader>(&query, nullptr)) {}

Source::Source(std::unique_ptr<db::Query> query)
{
    db::Query* raw = query.get();
    reader_ = std::make_shared<QueryReader>(raw, std::move(query));
}

Source::Source(RowSet rows) : reader_(std::make_shared<RowSetReader>(std::move(rows))) {}

Source::Source(const QStringList& fields, NextRow next) : reader_(std::make_shared<MadeRowReader>(fields, std::move(next))) {}

// ---- Items ----

struct TextItem::Def {
    enum class Kind { Field, Label, Computed, PageNumber, PrintDate } kind = Kind::Label;
    QString text;  // field name, label text, or page-number pattern
    ValueFn value;
    QRectF box;
    QFont font = defaultFont();
    QColor colour = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString mask;
    QString datePattern;
    bool wrap = false;
    bool grow = true;
    bool autoWidth = false;
    bool clip = false;
    int rotation = 0;

    // The measures of `font` on the measuring device, made once: a report measures the texts of
    // every row with the same few fonts.
    const QFontMetricsF& metrics() const
    {
        if (!measured || measuredFont != font) {
            measured.emplace(font, measureDevice());
            measuredFont = font;
            lineWidthPx = -1;
            letterWidths.fill(-1);
        }
        return *measured;
    }
    // The height of one line of wrapped plain text in a box `widthPx` wide.
    double lineHeightPx(double widthPx, int flags) const
    {
        metrics();
        if (lineWidthPx != widthPx || lineFlags != flags) {
            lineHeight = metrics().boundingRect(QRectF(0, 0, widthPx, 1e7), flags, QStringLiteral("X")).height();
            lineWidthPx = widthPx;
            lineFlags = flags;
        }
        return lineHeight;
    }
    // Whether `text` surely fits `roomPx` on one line, told from the widths of its letters
    // without laying it out: for plain Latin text clearly shorter than the room (shaping never
    // widens such a text by a twentieth). False means "measure it".
    bool surelyFits(QStringView text, double roomPx) const
    {
        const QFontMetricsF& m = metrics();
        double sum = 0;
        for (const QChar c : text) {
            const char16_t code = c.unicode();
            if (code >= letterWidths.size() || code == u'\n')
                return false;
            double& width = letterWidths[code];
            if (width < 0)
                width = m.horizontalAdvance(c);
            sum += width;
            if (sum > 0.95 * roomPx)
                return false;
        }
        return true;
    }
    // The looks of this item's prints in the documents' shared table, found once each: by the
    // band printing it, whether its text is a number under its mask, and the date pattern it
    // keeps. Every setter empties it.
    struct KnownLook {
        BandKind band;
        bool numbered;
        QString datePattern;
        std::uint32_t look;
    };
    mutable std::vector<KnownLook> looks;
    mutable std::optional<QFontMetricsF> measured;
    mutable QFont measuredFont;
    mutable std::array<double, 256> letterWidths = []() {
        std::array<double, 256> none;
        none.fill(-1);
        return none;
    }();
    mutable double lineWidthPx = -1;
    mutable int lineFlags = 0;
    mutable double lineHeight = 0;
    mutable FieldPlace place;  // of the field it prints
};

struct ShapeItem::Def {
    ItemKind kind = ItemKind::Line;
    QRectF box;
    double pen = 0.2;
    QColor colour = Qt::black;
    QColor fill;
    bool stretch = false;
    QImage image;
    QString field;
    ValueFn code;
    bool digits = true;
    QFont digitsFont = defaultFont(8);
    bool topToBottom = false;
    bool quietZones = true;
    // The looks of this item's prints in the documents' shared table, by the band printing it,
    // found once each. Every setter that changes the look empties it.
    mutable std::vector<std::pair<BandKind, std::uint32_t>> looks;
    mutable FieldPlace place;  // of the field of a bar code
};

struct Band::ItemDef {
    std::shared_ptr<TextItem::Def> text;
    std::shared_ptr<ShapeItem::Def> shape;
};

TextItem& TextItem::font(const QFont& font)
{
    def_->looks.clear();
    def_->font = normaliseFont(font);
    return *this;
}
TextItem& TextItem::size(double points)
{
    def_->looks.clear();
    def_->font.setPointSizeF(points);
    return *this;
}
TextItem& TextItem::bold(bool on)
{
    def_->looks.clear();
    def_->font.setBold(on);
    return *this;
}
TextItem& TextItem::italic(bool on)
{
    def_->looks.clear();
    def_->font.setItalic(on);
    return *this;
}
TextItem& TextItem::underline(bool on)
{
    def_->looks.clear();
    def_->font.setUnderline(on);
    return *this;
}
TextItem& TextItem::color(const QColor& colour)
{
    def_->looks.clear();
    def_->colour = colour;
    return *this;
}
TextItem& TextItem::align(Qt::Alignment alignment)
{
    def_->looks.clear();
    def_->alignment = alignment & Qt::AlignHorizontal_Mask;
    return *this;
}
TextItem& TextItem::mask(const QString& numberMask)
{
    def_->looks.clear();
    def_->mask = numberMask;
    return *this;
}
TextItem& TextItem::date(const QString& datePattern)
{
    def_->looks.clear();
    def_->datePattern = datePattern;
    return *this;
}
TextItem& TextItem::wrap(bool on, bool grow)
{
    def_->looks.clear();
    def_->wrap = on;
    def_->grow = grow;
    return *this;
}
TextItem& TextItem::autoWidth(bool on)
{
    def_->looks.clear();
    def_->autoWidth = on;
    return *this;
}
TextItem& TextItem::clip(bool on)
{
    def_->looks.clear();
    def_->clip = on;
    return *this;
}
TextItem& TextItem::rotate270(bool on)
{
    def_->looks.clear();
    def_->rotation = on ? 270 : 0;
    return *this;
}

ShapeItem& ShapeItem::pen(double widthMm)
{
    def_->looks.clear();
    def_->pen = widthMm;
    return *this;
}
ShapeItem& ShapeItem::color(const QColor& colour)
{
    def_->looks.clear();
    def_->colour = colour;
    return *this;
}
ShapeItem& ShapeItem::fill(const QColor& colour)
{
    def_->looks.clear();
    def_->fill = colour;
    return *this;
}
ShapeItem& ShapeItem::stretch(bool on)
{
    def_->stretch = on;
    return *this;
}
ShapeItem& ShapeItem::digits(bool on)
{
    def_->looks.clear();
    def_->digits = on;
    return *this;
}
ShapeItem& ShapeItem::digitsFont(const QFont& font)
{
    def_->looks.clear();
    def_->digitsFont = normaliseFont(font);
    return *this;
}
ShapeItem& ShapeItem::topToBottom(bool on)
{
    def_->looks.clear();
    def_->topToBottom = on;
    return *this;
}
ShapeItem& ShapeItem::quietZones(bool on)
{
    def_->looks.clear();
    def_->quietZones = on;
    return *this;
}

// ---- Bands ----

Band& Band::setHeight(double mm)
{
    height_ = mm;
    return *this;
}
Band& Band::setEnabled(bool on)
{
    enabled_ = on;
    return *this;
}
Band& Band::fill(const QColor& colour)
{
    fill_ = colour;
    return *this;
}
Band& Band::alignToBottom(bool on)
{
    alignBottom_ = on;
    return *this;
}
Band& Band::keepWithNext(double mm)
{
    keepWithNext_ = mm;
    return *this;
}
Band& Band::onPrint(RowEvent event)
{
    onPrint_ = std::move(event);
    return *this;
}
Band& Band::afterPrint(RowEvent event)
{
    afterPrint_ = std::move(event);
    return *this;
}
Band& Band::printWhen(RowTest test)
{
    printWhen_ = std::move(test);
    return *this;
}

TextItem Band::addText(std::shared_ptr<TextItem::Def> def)
{
    auto item = std::make_shared<ItemDef>();
    item->text = def;
    items_.push_back(item);
    return TextItem(def);
}

namespace {

std::shared_ptr<TextItem::Def> textDef(TextItem::Def::Kind kind, const QString& text, double x, double y, double w, double h)
{
    auto def = std::make_shared<TextItem::Def>();
    def->kind = kind;
    def->text = text;
    def->box = QRectF(x, y, w, h);
    return def;
}

} // namespace

TextItem Band::field(const QString& name, double x, double y, double w, double h)
{
    return addText(textDef(TextItem::Def::Kind::Field, name, x, y, w, h));
}

TextItem Band::label(const QString& text, double x, double y, double w, double h)
{
    return addText(textDef(TextItem::Def::Kind::Label, text, x, y, w, h));
}

TextItem Band::text(ValueFn value, double x, double y, double w, double h)
{
    auto def = textDef(TextItem::Def::Kind::Computed, {}, x, y, w, h);
    def->value = std::move(value);
    return addText(def);
}

TextItem Band::pageNumber(double x, double y, double w, double h, const QString& pattern)
{
    return addText(textDef(TextItem::Def::Kind::PageNumber, pattern, x, y, w, h));
}

TextItem Band::printDate(double x, double y, double w, double h, const QString& datePattern)
{
    auto def = textDef(TextItem::Def::Kind::PrintDate, {}, x, y, w, h);
    def->datePattern = datePattern;
    return addText(def);
}

namespace {

std::shared_ptr<ShapeItem::Def> shapeDef(ItemKind kind, const QRectF& box)
{
    auto def = std::make_shared<ShapeItem::Def>();
    def->kind = kind;
    def->box = box;
    return def;
}

} // namespace

ShapeItem Band::addShape(std::shared_ptr<ShapeItem::Def> def)
{
    auto item = std::make_shared<ItemDef>();
    item->shape = def;
    items_.push_back(item);
    return ShapeItem(def);
}

ShapeItem Band::line(double x1, double y1, double x2, double y2)
{
    return addShape(shapeDef(ItemKind::Line, QRectF(QPointF(x1, y1), QPointF(x2, y2))));
}

ShapeItem Band::box(double x, double y, double w, double h)
{
    return addShape(shapeDef(ItemKind::Box, QRectF(x, y, w, h)));
}

ShapeItem Band::image(const QImage& image, double x, double y, double w, double h)
{
    auto def = shapeDef(ItemKind::Image, QRectF(x, y, w, h));
    def->image = image;
    return addShape(def);
}

ShapeItem Band::barcode(const QString& field, double x, double y, double w, double h)
{
    auto def = shapeDef(ItemKind::Barcode, QRectF(x, y, w, h));
    def->field = field;
    return addShape(def);
}

ShapeItem Band::barcode(ValueFn code, double x, double y, double w, double h)
{
    auto def = shapeDef(ItemKind::Barcode, QRectF(x, y, w, h));
    def->code = std::move(code);
    return addShape(def);
}

Group& Group::pageBreakAfter(int groups)
{
    breakEvery_ = std::max(0, groups);
    return *this;
}

// ---- Report ----

Report::Report()
{
    setPage(PageSize::A4);
}

Report::~Report() = default;

void Report::setPage(PageSize size, Orientation orientation, const Margins& margins)
{
    const QSizeF portrait = size == PageSize::Letter ? QSizeF(215.9, 279.4) : QSizeF(210, 297);
    pageSize_ = orientation == Orientation::Landscape ? QSizeF(std::max(portrait.width(), portrait.height()), std::min(portrait.width(), portrait.height()))
                                                      : portrait;
    margins_ = margins;
}

void Report::setCustomPage(double widthMm, double heightMm, const Margins& margins)
{
    if (widthMm <= 0 || heightMm <= 0)
        throw Error(QStringLiteral("A page of %1 by %2 mm cannot be printed.").arg(widthMm).arg(heightMm));
    pageSize_ = QSizeF(widthMm, heightMm);
    margins_ = margins;
}

Group& Report::group(const QString& field)
{
    groups_.emplace_back(field);
    return groups_.back();
}

SubDetail& Report::subDetail(SubDetail::SourceFn source)
{
    subDetails_.emplace_back(std::move(source));
    return subDetails_.back();
}

// Places band prints on pages, one band at a time, in print order.
class Report::Builder {
public:
    explicit Builder(Report& report) : r_(report)
    {
        doc_.pageSize = r_.pageSize_;
        doc_.title = r_.title_;
        printDate_ = r_.printDate_.isValid() ? r_.printDate_ : sys::today();
        contentWidth_ = r_.pageSize_.width() - r_.margins_.left - r_.margins_.right;
        groupCounts_.assign(r_.groups_.size(), 0);
        groupPlaces_.assign(r_.groups_.size(), FieldPlace());
    }

    Document run()
    {
        std::shared_ptr<Source::Reader> reader = r_.source_.reader();
        RecordRow rows[2];
        int current = 0;
        bool any = false;
        while (reader && reader->next(rows[current])) {
            RecordRow& row = rows[current];
            const RecordRow& previous = rows[1 - current];
            if (!any) {
                startPage(row);
                printHeaders(0, row);
            } else {
                const int level = changedLevel(previous, row);
                if (level >= 0) {
                    const bool breakPage = printFooters(level, previous);
                    if (breakPage)
                        newPage(row);
                    printHeaders(level, row);
                }
            }
            any = true;
            print(r_.detail_, BandKind::Detail, row);
            for (SubDetail& section : r_.subDetails_)
                printSubDetail(section, row);
            current = 1 - current;
        }
        if (!any) {
            if (!r_.printWhenEmpty_)
                return std::move(doc_);
            RecordRow empty;
            empty.setFields(reader ? reader->fields() : QStringList(), newFieldList());
            startPage(empty);
            printSummary(empty);
            endPage(empty);
            return std::move(doc_);
        }
        const RecordRow& last = rows[1 - current];
        printFooters(0, last);
        printSummary(last);
        endPage(last);
        return std::move(doc_);
    }

private:
    // An item of a band as laid out. A text item is kept in parts, its box, text and value, and
    // the number of its look in the documents' shared table, which holds its font, colours, masks
    // and the rest: the page takes it from these, and no Item is made for it unless the band is
    // cut. So is a rule or box that does not stretch, once its look is known (box and look). Any
    // other item is kept whole, with its box in `rect` (and its look's number when known).
    struct Laid {
        // Made member by member (a defaulted constructor would have each new entry of a band's
        // list zeroed whole first).
        Laid() {}  // NOLINT(modernize-use-equals-default)
        explicit Laid(QVariant&& printed) : value(std::move(printed)) {}
        QRectF rect;
        FormattedText text;  // made in place when formatted (the item's own letters, no string)
        QVariant value;
        std::uint32_t look = kNoLook;
        std::unique_ptr<Item> whole;
    };
    struct Placed {
        std::vector<Laid> items;
        QList<int> pageNumbers;  // items whose text is the page number
        QList<int> stretched;    // rules and boxes that reach the band's bottom
        double height = 0;
    };

    int changedLevel(const RecordRow& previous, const RecordRow& row)
    {
        for (int level = 0; level < int(r_.groups_.size()); ++level) {
            const QString& field = r_.groups_[level].field();
            FieldPlace& known = groupPlaces_[size_t(level)];
            const QVariant a = readField(previous, field, known);
            const QVariant b = readField(row, field, known);
            if (a.toString().trimmed() != b.toString().trimmed())
                return level;
        }
        return -1;
    }

    // A date text keeps its date and pattern, so that a spreadsheet holds it as a date: the
    // pattern the text keeps (`pattern`, or the short one), or none when it is not a date.
    static QString keepDate(QStringView text, QVariant& value, const QString& pattern)
    {
        if (text.isEmpty())
            return QString();
        QDate date;
        const int type = value.metaType().id();
        if (type == QMetaType::QDate || type == QMetaType::QDateTime)
            date = value.toDate();
        else if (!pattern.isEmpty() && type == QMetaType::QString)
            date = QDate::fromString(value.toString().left(10), Qt::ISODate);
        if (!date.isValid())
            return QString();
        if (type != QMetaType::QDate)
            value = date;
        return pattern.isEmpty() ? shortDatePattern() : pattern;
    }

    // `text` as a string of its own (made once, when a text is measured or cut).
    static QString& settled(FormattedText& text)
    {
        if (text.inLetters()) {
            text.text = text.toString();
            text.length = -1;
        }
        return text.text;
    }

    // An item kept whole in a band's list.
    static Laid laidWhole(Item item)
    {
        Laid laid;
        laid.rect = item.rect;
        laid.whole = std::make_unique<Item>(std::move(item));
        return laid;
    }

    // The item `laid` is, whole.
    static Item wholeItem(const Laid& laid)
    {
        Item item = laid.whole ? *laid.whole : ItemList::lookItem(laid.look);
        item.rect = laid.rect;
        if (!laid.whole) {
            item.text = laid.text.toString();
            item.value = laid.value;
        }
        return item;
    }

    // `item`, of the look numbered `look` (kNoLook: not known), as a band's list keeps it.
    static Laid laidOf(Item item, std::uint32_t look)
    {
        if (item.kind != ItemKind::Text) {
            Laid laid = laidWhole(std::move(item));
            laid.look = look;
            return laid;
        }
        Laid laid;
        laid.rect = item.rect;
        laid.text.text = std::move(item.text);
        laid.value = std::move(item.value);
        laid.look = look;
        return laid;
    }

    // A value printed under a date pattern that is a stored date ("2026-03-31", perhaps with a
    // time after it) made its date, which prints and is kept as the text would be; other values
    // are left as they are. A report prints a date or two on each of many rows: the date is read
    // once, by its digits, in place.
    static void isoDate(QVariant& value, const QString& pattern)
    {
        if (pattern.isEmpty() || value.typeId() != QMetaType::QString)
            return;
        const QString& text = *static_cast<const QString*>(value.constData());
        if (text.size() < 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
            return;
        const auto number = [&text](int from, int length) {
            int n = 0;
            for (int i = from; i < from + length; ++i) {
                const char16_t c = text.at(i).unicode();
                if (c < u'0' || c > u'9')
                    return -1;
                n = n * 10 + (c - u'0');
            }
            return n;
        };
        const int year = number(0, 4);
        const int month = number(5, 2);
        const int day = number(8, 2);
        if (year < 1 || month < 0 || day < 0)
            return;
        const QDate date(year, month, day);
        if (date.isValid())
            value = date;
    }

    // The value of `field` in `row`, by its place when `known` was found for the row's fields,
    // else by its name (and `known` found again).
    static QVariant readField(const RecordRow& row, const QString& field, FieldPlace& known)
    {
        if (known.list != row.fieldList() || known.place < 0) {
            try {
                known.place = row.placeOf(field);
            } catch (const db::Error&) {
                throw Error(QStringLiteral("The report's data has no field \"%1\".").arg(field));
            }
            known.list = row.fieldList();
        }
        return row.valueAt(known.place);
    }

    void printHeaders(int fromLevel, const RecordRow& row)
    {
        for (int level = fromLevel; level < int(r_.groups_.size()); ++level)
            print(r_.groups_[level].header(), BandKind::GroupHeader, row);
    }

    // Prints the footers from the innermost level out to `toLevel`; returns whether a group
    // asked for a new page after its footer.
    bool printFooters(int toLevel, const RecordRow& row)
    {
        bool breakPage = false;
        for (int level = int(r_.groups_.size()) - 1; level >= toLevel; --level) {
            Group& group = r_.groups_[level];
            print(group.footer(), BandKind::GroupFooter, row);
            ++groupCounts_[level];
            if (group.breakEvery() > 0 && groupCounts_[level] % group.breakEvery() == 0)
                breakPage = true;
        }
        return breakPage;
    }

    void printSummary(const RecordRow& row) { print(r_.summary_, BandKind::Summary, row); }

    void printSubDetail(SubDetail& section, const RecordRow& master)
    {
        std::shared_ptr<Source::Reader> reader = section.source()(master).reader();
        if (!reader)
            return;
        // The section's two rows serve every master row: their field places are found once
        // while the section's fields stay the same.
        std::array<RecordRow, 2>& rows = subRows_[&section];
        int current = 0;
        bool any = false;
        while (reader->next(rows[current])) {
            if (!any)
                print(section.header(), BandKind::SubDetailHeader, rows[current]);
            any = true;
            print(section.detail(), BandKind::SubDetail, rows[current]);
            current = 1 - current;
        }
        if (any)
            print(section.footer(), BandKind::SubDetailFooter, rows[1 - current]);
    }

    bool shouldPrint(const Band& band, const db::Row& row) const
    {
        if (!band.enabled())
            return false;
        return !band.printTest() || band.printTest()(row);
    }

    // The height a band takes whatever its values: its own, or its boxes' feet, when no text of
    // it grows with its words and no bar code of it may be left out; none when it must be laid out.
    static std::optional<double> fixedHeight(const Band& band)
    {
        double height = band.height();
        for (const auto& def : band.items()) {
            if (def->text) {
                const TextItem::Def& text = *def->text;
                if (text.rotation != 0)
                    continue;
                if (text.wrap && text.grow)
                    return std::nullopt;
                height = std::max(height, text.box.bottom());
            } else {
                const ShapeItem::Def& shape = *def->shape;
                if (shape.kind == ItemKind::Barcode)
                    return std::nullopt;
                if (shape.kind == ItemKind::Line || (shape.kind == ItemKind::Image && shape.image.isNull()))
                    continue;
                height = std::max(height, shape.box.bottom());
            }
        }
        return height;
    }

    // Lays a band out for `row` with its top at 0; runs onPrint first when `events` is set.
    Placed layout(const Band& band, BandKind kind, const RecordRow& row, bool events)
    {
        if (events && band.onPrintEvent())
            band.onPrintEvent()(row);
        Placed placed;
        placed.height = band.height();
        // The room of a band put before: a report lays out a few bands many times over.
        if (!spareItems_.empty()) {
            placed.items = std::move(spareItems_.back());
            spareItems_.pop_back();
        }
        placed.items.reserve(band.items().size() + 1);
        for (const auto& def : band.items()) {
            if (def->text)
                layoutText(*def->text, kind, row, placed);
            else
                layoutShape(*def->shape, kind, row, placed);
        }
        // Rules and boxes marked to stretch reach the bottom of the band as it came out.
        // A level rule marked so keeps to the band's bottom edge. (Read, not written: a list
        // walked for writing is made, room and all, even when the band has no such rule.)
        for (int index : std::as_const(placed.stretched)) {
            QRectF& rect = placed.items[size_t(index)].rect;
            if (placed.items[size_t(index)].whole->kind == ItemKind::Line && rect.top() == rect.bottom())
                rect.moveTop(placed.height);
            else
                rect.setBottom(placed.height);
        }
        if (band.fillColour().isValid()) {
            Item shade;
            shade.kind = ItemKind::Box;
            shade.rect = QRectF(0, 0, contentWidth_, placed.height);
            shade.fill = band.fillColour();
            shade.penWidth = 0;
            shade.band = kind;
            placed.items.insert(placed.items.begin(), laidWhole(std::move(shade)));
            for (QList<int>* numbers : {&placed.pageNumbers, &placed.stretched})
                if (!numbers->isEmpty())
                    for (int& index : *numbers)
                        ++index;
        }
        return placed;
    }

    // The value a text item of `def` prints for `row` (none for a label or a page number).
    QVariant printedValue(const TextItem::Def& def, const RecordRow& row) const
    {
        using Kind = TextItem::Def::Kind;
        if (def.kind == Kind::Field)
            return readField(row, def.text, def.place);
        if (def.kind == Kind::Computed && def.value)
            return def.value(row);
        if (def.kind == Kind::PrintDate)
            return QVariant(printDate_);
        return QVariant();
    }

    void layoutText(const TextItem::Def& def, BandKind kind, const RecordRow& row, Placed& placed)
    {
        using Kind = TextItem::Def::Kind;
        if (def.kind == Kind::PageNumber)
            placed.pageNumbers.append(int(placed.items.size()));
        // Kept in parts: what else the item has is its look, found from its definition. The value
        // is made the item's own in the band's list, and a formatted text made there.
        Laid& laid = placed.items.emplace_back(printedValue(def, row));
        QVariant& value = laid.value;
        isoDate(value, def.datePattern);
        switch (def.kind) {
        case Kind::Field:
        case Kind::Computed:
            formatValueInto(value, def.mask, def.datePattern, laid.text);
            break;
        case Kind::Label:
            laid.text.text = def.text;
            break;
        case Kind::PageNumber:
            laid.text.text = def.text.arg(doc_.pages.size());
            break;
        case Kind::PrintDate:
            laid.text.text = formatDate(printDate_, def.datePattern);
            break;
        }
        const bool numbered = !def.mask.isEmpty() && value.isValid();
        laid.rect = def.box;
        // Most texts are no dates: told from the value's type before anything is made for them.
        const int valueType = laid.value.typeId();
        const bool mayBeDate = valueType == QMetaType::QDate || valueType == QMetaType::QDateTime
                               || (valueType == QMetaType::QString && !def.datePattern.isEmpty());
        const QString datePattern = mayBeDate ? keepDate(laid.text.view(), laid.value, def.datePattern) : QString();
        const Qt::Alignment alignment = def.alignment | Qt::AlignTop;
        if (def.clip && !def.wrap && !laid.text.view().isEmpty() && def.rotation == 0) {
            // The characters that reach past the box are left out, so every output cuts alike.
            const QFontMetricsF& metrics = def.metrics();
            const double room = mmToPx(laid.rect.width());
            QString& text = settled(laid.text);
            while (!text.isEmpty() && !def.surelyFits(text, room) && metrics.horizontalAdvance(text) > room)
                text.chop(1);
        }
        if ((def.autoWidth || def.wrap) && !laid.text.view().isEmpty() && def.rotation == 0) {
            const QFontMetricsF& metrics = def.metrics();
            if (def.autoWidth) {
                const double width = pxToMm(metrics.horizontalAdvance(settled(laid.text)));
                if (width > laid.rect.width())
                    laid.rect.setWidth(width);
            }
            if (def.wrap && def.grow) {
                // A plain text that surely fits on one line is one line of the font high: laid out
                // only when it may wrap (or holds letters another font may draw, taller).
                const double room = mmToPx(laid.rect.width());
                const int flags = int(alignment) | Qt::TextWordWrap;
                const bool oneLine = def.surelyFits(laid.text.view(), room);
                const double height =
                    pxToMm(oneLine ? def.lineHeightPx(room, flags)
                                   : metrics.boundingRect(QRectF(0, 0, room, 1e7), flags, settled(laid.text)).height());
                if (height > laid.rect.height())
                    laid.rect.setHeight(height);
            }
        }
        if (def.rotation == 0)
            placed.height = std::max(placed.height, laid.rect.bottom());
        laid.look = lookOf(def, kind, numbered, datePattern);
    }

    // The look of a text item of `def` printed by a band of `kind`, with its mask when `numbered`
    // and keeping `datePattern`: found in the table once per band and kind of text.
    static std::uint32_t lookOf(const TextItem::Def& def, BandKind kind, bool numbered, const QString& datePattern)
    {
        for (const TextItem::Def::KnownLook& known : def.looks)
            if (known.band == kind && known.numbered == numbered
                && ((known.datePattern.constData() == datePattern.constData() && known.datePattern.size() == datePattern.size())
                    || known.datePattern == datePattern))
                return known.look;
        Item item;
        item.kind = ItemKind::Text;
        item.numberFormat = numbered ? def.mask : QString();
        item.datePattern = datePattern;
        item.font = def.font;
        item.color = def.colour;
        item.penWidth = kTextPen;
        item.alignment = def.alignment | Qt::AlignTop;
        item.wordWrap = def.wrap;
        item.rotation = def.rotation;
        item.band = kind;
        const std::uint32_t look = ItemList::lookOf(item);
        def.looks.push_back({kind, numbered, datePattern, look});
        return look;
    }

    void layoutShape(const ShapeItem::Def& def, BandKind kind, const RecordRow& row, Placed& placed)
    {
        const bool straight = def.kind == ItemKind::Line
                              && (def.box.left() == def.box.right() || def.box.top() == def.box.bottom());
        const bool stretched = def.stretch && (straight || def.kind == ItemKind::Box);
        std::uint32_t look = kNoLook;
        for (const auto& [band, known] : def.looks)
            if (band == kind)
                look = known;
        // A rule or box that keeps its box, of a look found before, is kept in parts as a text is:
        // its box and its look (the rules under a heading, over a total, on every page).
        if (!stretched && look != kNoLook && (def.kind == ItemKind::Line || def.kind == ItemKind::Box)) {
            if (def.kind == ItemKind::Box)
                placed.height = std::max(placed.height, def.box.bottom());
            Laid& laid = placed.items.emplace_back();
            laid.rect = def.box;
            laid.look = look;
            return;
        }
        Item item;
        item.kind = def.kind;
        item.rect = def.box;
        item.color = def.colour;
        item.fill = def.fill;
        item.penWidth = def.pen;
        item.band = kind;
        if (def.kind == ItemKind::Image) {
            if (def.image.isNull())
                return;
            item.image = def.image;
        } else if (def.kind == ItemKind::Barcode) {
            const QVariant code = def.code ? def.code(row) : readField(row, def.field, def.place);
            item.text = code.toString().trimmed();
            if (item.text.isEmpty())
                return;  // no code: the band prints without bars
            const QString problem = barcode::ean13Problem(item.text);
            if (!problem.isEmpty()) {
                doc_.warnings.append(problem);
                return;
            }
            item.font = def.digitsFont;
            item.showDigits = def.digits;
            item.rotation = def.topToBottom ? 270 : 0;
            item.quietZones = def.quietZones;
        }
        if (def.kind != ItemKind::Line)
            placed.height = std::max(placed.height, item.rect.bottom());
        if (stretched)
            placed.stretched.append(int(placed.items.size()));
        if (look == kNoLook) {
            look = ItemList::lookOf(item);
            def.looks.emplace_back(kind, look);
        }
        placed.items.push_back(laidWhole(std::move(item)));
        placed.items.back().look = look;
    }

    // Puts a laid-out band at `top` on the current page.
    void put(Placed& placed, double top)
    {
        const int line = ++line_;
        Page& target = doc_.pages.last();
        for (Laid& laid : placed.items) {
            laid.rect.translate(r_.margins_.left, top);
            if (laid.whole) {
                Item& item = *laid.whole;
                item.rect = laid.rect;
                item.line = line;
                if (laid.look == kNoLook)
                    target.items.append(item);
                else
                    target.items.append(item, laid.look);
            } else {
                target.items.append(laid.rect, laid.text.view(), laid.text.isNull(), laid.value, line, laid.look);
            }
        }
        placed.items.clear();
        if (spareItems_.size() < 8)
            spareItems_.push_back(std::move(placed.items));
    }

    // Prints a band in the flow of the page, starting a new page when it does not fit.
    void print(Band& band, BandKind kind, const RecordRow& row)
    {
        if (!shouldPrint(band, row))
            return;
        Placed placed = layout(band, kind, row, true);
        if (y_ + placed.height + band.keptWithNext() > limit_ + 1e-9 && y_ > bodyTop_ + 1e-9) {
            newPage(row);
            if (!placed.pageNumbers.isEmpty())
                placed = layout(band, kind, row, false);  // the page number of the new page
        }
        if (band.bottomAligned())
            y_ = std::max(y_, limit_ - placed.height);
        place(placed, row);
        if (band.afterPrintEvent())
            band.afterPrintEvent()(row);
    }

    // Puts a laid-out band at the current position. A band taller than the room left on the page
    // (a long text, many note lines) is cut there and continues on the following pages, so no
    // line is lost below the page's foot.
    void place(Placed& placed, const RecordRow& row)
    {
        while (y_ + placed.height > limit_ + 1e-9) {
            Placed rest = splitAt(placed, limit_ - y_);
            if (rest.items.empty()) {
                // Only empty space reaches past the page: the band ends at the page's foot.
                placed.height = std::min(placed.height, std::max(limit_ - y_, 0.0));
                break;
            }
            put(placed, y_);
            y_ += placed.height;
            newPage(row);
            placed = std::move(rest);
        }
        put(placed, y_);
        y_ += placed.height;
    }

    // Takes out of `placed` what does not fit above `room` (band coordinates) and returns it,
    // moved up to start at 0: the items below the cut, the lines of wrapped texts below it, and
    // the lower part of boxes, shading and rules running down across it. An item that cannot be
    // divided (a picture, a bar code, a text of one line) goes whole to the next part and the
    // cut rises to its top, unless it starts the band: then it stays, as nothing else could
    // make room for it. Nothing is returned when the cut cannot be made.
    Placed splitAt(Placed& placed, double room)
    {
        // The band's items whole: a band is cut at most once a page, and its texts are measured.
        QList<Item> items;
        items.reserve(qsizetype(placed.items.size()));
        for (const Laid& laid : placed.items)
            items.append(wholeItem(laid));
        double cut = room;
        QHash<int, QList<int>> starts;  // of the wrapped texts across the cut
        for (bool moved = true; moved && cut > kEpsilon;) {
            moved = false;
            for (int i = 0; i < items.size() && !moved; ++i) {
                const Item& item = items.at(i);
                if (!straddles(item.rect, cut) || divisibleShape(item))
                    continue;
                if (divisibleText(item)) {
                    if (!starts.contains(i))
                        starts.insert(i, lineStarts(item.font, item.rect.width(), item.text));
                    const QList<int>& lines = starts.value(i);
                    if (lines.size() > 1 && linesFitting(item, cut, lines) > 0)
                        continue;
                }
                if (item.rect.top() > kEpsilon) {
                    cut = item.rect.top();
                    moved = true;
                }
            }
        }
        if (cut <= kEpsilon)
            return {};

        Placed rest;
        rest.height = placed.height - cut;
        std::vector<Laid> kept;
        QList<int> keptNumbers;
        const auto keep = [&](Item item, int index) {
            if (placed.pageNumbers.contains(index))
                keptNumbers.append(int(kept.size()));
            kept.push_back(laidOf(std::move(item), placed.items[size_t(index)].look));
        };
        const auto carry = [&](Item item, int index) {
            item.rect.translate(0, -cut);
            if (placed.pageNumbers.contains(index))
                rest.pageNumbers.append(int(rest.items.size()));
            rest.items.push_back(laidOf(std::move(item), placed.items[size_t(index)].look));
        };
        for (int i = 0; i < items.size(); ++i) {
            Item& item = items[i];
            const double top = std::min(item.rect.top(), item.rect.bottom());
            const double bottom = std::max(item.rect.top(), item.rect.bottom());
            if (bottom <= cut + kEpsilon) {
                keep(item, i);
            } else if (top >= cut - kEpsilon) {
                carry(item, i);
            } else if (divisibleShape(item)) {
                Item lower = item;
                item.rect.setBottom(cut);
                lower.rect.setTop(cut);
                keep(item, i);
                carry(lower, i);
            } else if (divisibleText(item) && starts.value(i).size() > 1) {
                const QList<int>& lines = starts.value(i);
                const int fitting = linesFitting(item, cut, lines);
                Item lower = item;
                const int split = lines.at(fitting);
                item.text = item.text.left(split);
                while (!item.text.isEmpty() && item.text.back().isSpace())
                    item.text.chop(1);
                lower.text = lower.text.mid(split);
                const double headHeight = wrappedHeight(item.font, item.alignment, item.rect.width(), item.text);
                lower.rect.setTop(item.rect.top() + headHeight);
                lower.rect.setHeight(std::max(item.rect.height() - headHeight,
                                              wrappedHeight(lower.font, lower.alignment, lower.rect.width(), lower.text)));
                item.rect.setHeight(headHeight);
                keep(item, i);
                // The continued lines start at the top of the next part.
                lower.rect.moveTop(cut);
                carry(lower, i);
            } else {
                keep(item, i);  // an undividable item that starts the band
            }
        }
        // Continued lines start at the part's top, so the part may need more than what was left
        // of the band: it grows to them, and the rules and boxes reaching its foot grow with it.
        double needed = rest.height;
        for (const Laid& laid : rest.items)
            needed = std::max(needed, laid.rect.bottom());
        if (needed > rest.height + kEpsilon) {
            for (Laid& laid : rest.items)
                if (laid.whole && divisibleShape(laid.whole->kind, laid.rect)
                    && std::abs(laid.rect.bottom() - rest.height) <= kEpsilon)
                    laid.rect.setBottom(needed);
            rest.height = needed;
        }
        placed.items = std::move(kept);
        placed.pageNumbers = keptNumbers;
        placed.stretched.clear();
        placed.height = cut;
        return rest;
    }

    // Prints a band at the current position without a page-break check (page furniture).
    void printFixed(Band& band, BandKind kind, const RecordRow& row)
    {
        if (!shouldPrint(band, row))
            return;
        Placed placed = layout(band, kind, row, true);
        put(placed, y_);
        y_ += placed.height;
        if (band.afterPrintEvent())
            band.afterPrintEvent()(row);
    }

    void startPage(const RecordRow& row)
    {
        if (!doc_.pages.isEmpty()) {
            ItemList& finished = doc_.pages.last().items;
            pageItems_ = std::max(pageItems_, finished.size());
            pageText_ = std::max(pageText_, finished.textBytes());
            finished.squeeze();
        }
        doc_.pages.append(Page());
        doc_.pages.last().items.reserve(pageItems_, pageText_);
        y_ = r_.margins_.top;
        double footer = 0;
        if (shouldPrint(r_.pageFooter_, row)) {
            const std::optional<double> fixed = fixedHeight(r_.pageFooter_);
            footer = fixed ? *fixed : layout(r_.pageFooter_, BandKind::PageFooter, row, false).height;
        }
        limit_ = r_.pageSize_.height() - r_.margins_.bottom - footer;
        printFixed(r_.pageHeader_, BandKind::PageHeader, row);
        if (!titlePrinted_) {
            titlePrinted_ = true;
            const qsizetype page = doc_.pages.size();
            bodyTop_ = y_;
            if (shouldPrint(r_.title_band_, row)) {
                Placed placed = layout(r_.title_band_, BandKind::Title, row, true);
                place(placed, row);
                if (r_.title_band_.afterPrintEvent())
                    r_.title_band_.afterPrintEvent()(row);
            }
            // A title longer than the page went on to the next, which has its column header.
            if (doc_.pages.size() != page)
                return;
        }
        printFixed(r_.columnHeader_, BandKind::ColumnHeader, row);
        bodyTop_ = y_;
    }

    void endPage(const RecordRow& row)
    {
        if (!shouldPrint(r_.pageFooter_, row))
            return;
        Placed placed = layout(r_.pageFooter_, BandKind::PageFooter, row, true);
        put(placed, r_.pageSize_.height() - r_.margins_.bottom - placed.height);
        if (r_.pageFooter_.afterPrintEvent())
            r_.pageFooter_.afterPrintEvent()(row);
    }

    void newPage(const RecordRow& row)
    {
        endPage(row);
        startPage(row);
    }

    Report& r_;
    Document doc_;
    QDate printDate_;
    double contentWidth_ = 0;
    double y_ = 0;
    double limit_ = 0;
    double bodyTop_ = 0;
    bool titlePrinted_ = false;
    int line_ = 0;
    qsizetype pageItems_ = 64;  // the most items a page has had: room made at once on the next
    qsizetype pageText_ = 0;    // and the most bytes of text
    std::vector<int> groupCounts_;
    std::vector<FieldPlace> groupPlaces_;  // of each group level's field
    std::map<const SubDetail*, std::array<RecordRow, 2>> subRows_;
    std::vector<std::vector<Laid>> spareItems_;  // emptied lists of bands put, their room kept
};

Document Report::build()
{
    Builder builder(*this);
    Document doc = builder.run();
    if (!doc.pages.isEmpty())
        doc.pages.last().items.squeeze();
    return doc;
}

// ---- Document ----

QStringList Document::texts(int page) const
{
    QStringList out;
    for (int p = 0; p < pages.size(); ++p) {
        if (page >= 0 && p != page)
            continue;
        for (const Item& item : pages.at(p).items)
            if (item.kind == ItemKind::Text)
                out << item.text;
    }
    return out;
}

QStringList Document::texts(BandKind kind, int page) const
{
    QStringList out;
    for (int p = 0; p < pages.size(); ++p) {
        if (page >= 0 && p != page)
            continue;
        for (const Item& item : pages.at(p).items)
            if (item.kind == ItemKind::Text && item.band == kind)
                out << item.text;
    }
    return out;
}

} // namespace report
