// The packed items of a page, and the table of looks they share.
#include "platform/report/Document.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <QDate>
#include <QDir>
#include <QTemporaryFile>

#include "platform/system/Folders.h"

#include <zstd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace report {

namespace {

// Everything of an item but its place, texts, value, picture and band print: few reports use
// more than a few dozen of these, so each is kept once for every document.
struct Look {
    ItemKind kind = ItemKind::Text;
    BandKind band = BandKind::Detail;
    QFont font;
    QColor color;
    QColor fill;
    double penWidth = 0;
    Qt::Alignment alignment;
    bool wordWrap = false;
    int rotation = 0;
    bool showDigits = true;
    bool quietZones = true;
    QString numberFormat;
    QString datePattern;

    explicit Look(const Item& item)
        : kind(item.kind), band(item.band), font(item.font), color(item.color), fill(item.fill),
          penWidth(item.penWidth), alignment(item.alignment), wordWrap(item.wordWrap), rotation(item.rotation),
          showDigits(item.showDigits), quietZones(item.quietZones), numberFormat(item.numberFormat),
          datePattern(item.datePattern)
    {
    }

    bool operator==(const Look& other) const
    {
        return kind == other.kind && band == other.band && penWidth == other.penWidth && alignment == other.alignment
               && wordWrap == other.wordWrap && rotation == other.rotation && showDigits == other.showDigits
               && quietZones == other.quietZones && color == other.color && fill == other.fill
               && numberFormat == other.numberFormat && datePattern == other.datePattern && font == other.font
               && font.resolveMask() == other.font.resolveMask();
    }
};

size_t qHash(const QColor& colour, size_t seed)
{
    return ::qHash(colour.isValid() ? colour.rgba64().toArgb32() : 0u, seed) ^ size_t(colour.spec());
}

size_t qHash(const Look& look, size_t seed = 0)
{
    return qHashMulti(seed, int(look.kind), int(look.band), look.font, qHash(look.color, 0), qHash(look.fill, 0),
                      look.penWidth, int(look.alignment), look.wordWrap, look.rotation, look.numberFormat,
                      look.datePattern);
}

// The looks of every page, never given back: an entry's number is what the items keep.
struct LookTable {
    std::mutex mutex;
    std::deque<Look> looks;
    QHash<Look, std::uint32_t> numbers;
};

LookTable& lookTable()
{
    static LookTable table;
    return table;
}

// The top bits of Packed::look: what kind of value the item has.
enum ValueKind : std::uint32_t {
    NoValue,       // an invalid QVariant
    IntValue,
    LongValue,
    DoubleValue,
    DateValue,     // the Julian day
    SameText,      // a string equal to the item's text
    OtherText,     // a string in chars_: start in the high half, shape in the low
    OtherValue,    // others_
};
constexpr int kValueShift = 28;
constexpr std::uint32_t kLookMask = (1u << kValueShift) - 1;

// Packed::textShape: the length and three flags.
constexpr std::uint32_t kWide = 1u << 29;
constexpr std::uint32_t kNull = 1u << 30;
constexpr std::uint32_t kRectApart = 1u << 31;
constexpr std::uint32_t kLengthMask = (1u << 29) - 1;

#if !defined(__SSE2__)
// Millimetres as whole micrometres, when they come back exactly (made in place: a box has four).
Q_ALWAYS_INLINE bool micrometres(double mm, std::int32_t& out)
{
    if (!(std::abs(mm) <= 2.0e6))  // also neither infinite nor a NaN
        return false;
    // Rounded half away from zero by hand rather than by a library call (a report places
    // millions of boxes): a length that comes back exactly lies within a hair of a whole
    // micrometre, so only the rounding of those matters.
    const double scaled = mm * 1000.0;
    const auto um = std::int64_t(scaled + (scaled < 0 ? -0.5 : 0.5));
    if (double(um) / 1000.0 != mm)
        return false;
    out = std::int32_t(um);
    return true;
}
#endif

// The four lengths of a box as whole micrometres into `xy` (left, top) and `wh` (width, height),
// when each comes back exactly. A whole number that comes back exactly is the only one that
// does, so how it was rounded to does not matter: with SSE2 the four are rounded as the
// processor rounds (a length past the range of a 32-bit number, or not a number, gives one that
// does not come back), two at a time.
Q_ALWAYS_INLINE bool boxMicrometres(const QRectF& rect, std::int32_t* xy, std::int32_t* wh)
{
#if defined(__SSE2__)
    const __m128d thousand = _mm_set1_pd(1000.0);
    const __m128d mmXY = _mm_set_pd(rect.y(), rect.x());
    const __m128d mmWH = _mm_set_pd(rect.height(), rect.width());
    const __m128i umXY = _mm_cvtpd_epi32(_mm_mul_pd(mmXY, thousand));
    const __m128i umWH = _mm_cvtpd_epi32(_mm_mul_pd(mmWH, thousand));
    const __m128d backXY = _mm_div_pd(_mm_cvtepi32_pd(umXY), thousand);
    const __m128d backWH = _mm_div_pd(_mm_cvtepi32_pd(umWH), thousand);
    if (_mm_movemask_pd(_mm_and_pd(_mm_cmpeq_pd(backXY, mmXY), _mm_cmpeq_pd(backWH, mmWH))) != 3)
        return false;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(xy), umXY);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(wh), umWH);
    return true;
#else
    return micrometres(rect.x(), xy[0]) && micrometres(rect.y(), xy[1]) && micrometres(rect.width(), wh[0])
           && micrometres(rect.height(), wh[1]);
#endif
}

// The number of `look` in the table, added when new; the table's lock is held.
std::uint32_t numberOf(LookTable& table, const Look& look)
{
    const auto found = table.numbers.constFind(look);
    if (found != table.numbers.constEnd())
        return *found;
    if (table.looks.size() >= kLookMask)
        throw std::length_error("too many looks of report items");
    table.looks.push_back(look);
    table.numbers.insert(look, std::uint32_t(table.looks.size() - 1));
    return std::uint32_t(table.looks.size() - 1);
}

// Gives `item` everything `look` keeps.
void lookInto(const Look& look, Item& item)
{
    item.kind = look.kind;
    item.band = look.band;
    item.font = look.font;
    item.color = look.color;
    item.fill = look.fill;
    item.penWidth = look.penWidth;
    item.alignment = look.alignment;
    item.wordWrap = look.wordWrap;
    item.rotation = look.rotation;
    item.showDigits = look.showDigits;
    item.quietZones = look.quietZones;
    item.numberFormat = look.numberFormat;
    item.datePattern = look.datePattern;
}

} // namespace

ItemList::ItemList(std::initializer_list<Item> items)
{
    reserve(qsizetype(items.size()));
    for (const Item& item : items)
        append(item);
}

qsizetype ItemList::lookCount()
{
    LookTable& table = lookTable();
    const std::lock_guard lock(table.mutex);
    return qsizetype(table.looks.size());
}

// Room for `bytes` more bytes of text after those stored: the buffer is made longer only when
// its room runs out (by half again at least), not for each text.
Q_ALWAYS_INLINE char* ItemList::charsRoom(qsizetype bytes)
{
    if (chars_.size() - charsUsed_ < bytes) [[unlikely]]
        chars_.resize(std::max(charsUsed_ + bytes, chars_.size() + chars_.size() / 2));
    return chars_.data() + charsUsed_;
}

std::uint32_t ItemList::storeText(QStringView text, bool isNull, std::uint32_t& start)
{
    const qsizetype length = text.size();
    if (length > qsizetype(kLengthMask) || charsUsed_ + 2 * length > qsizetype(UINT32_MAX))
        throw std::length_error("a report page's texts are too long");
    start = std::uint32_t(charsUsed_);
    std::uint32_t shape = std::uint32_t(length) | (isNull ? kNull : 0);
    if (length == 0)
        return shape;
    // Copied narrow in one pass, eight or four letters at a time where it can (the high bytes of
    // those letters looked at together); a character past Latin-1 sends the whole text wide.
    const char16_t* data = reinterpret_cast<const char16_t*>(text.data());
    char* out = charsRoom(length);
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i highBytes = _mm_set1_epi16(static_cast<short>(0xFF00));
    for (; i + 8 <= length; i += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(eight, highBytes), _mm_setzero_si128())) != 0xFFFF)
            break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(eight, eight));
    }
#endif
    for (; i + 4 <= length; i += 4) {
        std::uint64_t four = 0;
        std::memcpy(&four, data + i, sizeof four);
        if (four & 0xFF00FF00FF00FF00ull)
            break;
        out[i] = char(data[i]);
        out[i + 1] = char(data[i + 1]);
        out[i + 2] = char(data[i + 2]);
        out[i + 3] = char(data[i + 3]);
    }
    for (; i < length; ++i) {
        const char16_t c = data[i];
        if (c >= 256) {
            const qsizetype bytes = length * qsizetype(sizeof(QChar));
            std::memcpy(charsRoom(bytes), data, size_t(bytes));
            charsUsed_ += bytes;
            return shape | kWide;
        }
        out[i] = char(c);
    }
    charsUsed_ += length;
    return shape;
}

QString ItemList::readText(const char* chars, std::uint32_t start, std::uint32_t shape)
{
    const qsizetype length = qsizetype(shape & kLengthMask);
    if (length == 0)
        return (shape & kNull) ? QString() : QStringLiteral("");
    const char* data = chars + start;
    if (shape & kWide) {
        QString text(length, Qt::Uninitialized);
        std::memcpy(text.data(), data, size_t(length) * sizeof(QChar));
        return text;
    }
    return QString::fromLatin1(data, length);
}

std::uint32_t ItemList::lookOf(const Item& item)
{
    const Look look(item);
    LookTable& table = lookTable();
    const std::lock_guard lock(table.mutex);
    return numberOf(table, look);
}

void ItemList::append(const Item& item)
{
    // The look: one of the page's last few, or the table's entry for it.
    const Look look(item);
    LookTable& table = lookTable();
    std::uint32_t number = 0;
    {
        const std::lock_guard lock(table.mutex);
        for (std::uint32_t recent : recentLooks_)
            if (recent != 0 && table.looks[recent - 1] == look) {
                number = recent;
                break;
            }
        if (number == 0) {
            number = numberOf(table, look) + 1;
            std::memmove(recentLooks_ + 1, recentLooks_, sizeof(recentLooks_) - sizeof(recentLooks_[0]));
            recentLooks_[0] = number;
        }
    }
    append(item, number - 1);
}

void ItemList::append(const Item& item, std::uint32_t look)
{
    append(item.rect, item.text, item.value, item.line, look, item.image.isNull() ? nullptr : &item.image);
}

void ItemList::append(const QRectF& rect, const QString& text, const QVariant& value, int line, std::uint32_t look,
                      const QImage* image)
{
    append(rect, QStringView(text), text.isNull(), value, line, look, image);
}

void ItemList::append(const QRectF& rect, QStringView text, bool textIsNull, const QVariant& value, int line,
                      std::uint32_t look, const QImage* image)
{
    if (look > kLookMask)
        throw std::invalid_argument("not the number of a look of report items");
    thaw();
    Packed p;
    p.look = look;

    p.textShape = storeText(text, textIsNull, p.textStart);
    static_assert(offsetof(Packed, y) == offsetof(Packed, x) + 4 && offsetof(Packed, h) == offsetof(Packed, w) + 4);
    if (!boxMicrometres(rect, &p.x, &p.w)) {
        p.x = std::int32_t(rects_.size());
        p.y = p.w = p.h = 0;
        rects_.append(rect);
        p.textShape |= kRectApart;
    }
    p.line = line;

    // The value read where it lies: these types hold a value of their own type (no pointer),
    // null only when made without one, which goes to others_ as it is.
    std::uint32_t kind = OtherValue;
    const QVariant& v = value;
    if (!v.isValid()) {
        kind = NoValue;
    } else if (!v.data_ptr().is_null) {
        const void* data = v.constData();
        switch (v.typeId()) {
        case QMetaType::Int:
            kind = IntValue;
            p.value = std::uint64_t(std::int64_t(*static_cast<const int*>(data)));
            break;
        case QMetaType::LongLong:
            kind = LongValue;
            p.value = std::uint64_t(*static_cast<const qlonglong*>(data));
            break;
        case QMetaType::Double:
            kind = DoubleValue;
            std::memcpy(&p.value, data, sizeof(double));
            break;
        case QMetaType::QDate: {
            const QDate& date = *static_cast<const QDate*>(data);
            if (date.isValid()) {
                kind = DateValue;
                p.value = std::uint64_t(date.toJulianDay());
            }
            break;
        }
        case QMetaType::QString: {
            const QString& s = *static_cast<const QString*>(data);
            if (s.isNull() == textIsNull && QStringView(s) == text) {
                kind = SameText;
            } else {
                kind = OtherText;
                std::uint32_t start = 0;
                const std::uint32_t shape = storeText(s, s.isNull(), start);
                p.value = (std::uint64_t(start) << 32) | shape;
            }
            break;
        }
        default:
            break;
        }
    }
    if (kind == OtherValue) {
        p.value = std::uint64_t(others_.size());
        others_.append(v);
    }
    p.look |= kind << kValueShift;

    if (image && !image->isNull())
        images_.insert(size(), *image);
    packed_.push_back(p);
}

Item ItemList::lookItem(std::uint32_t look)
{
    Item item;
    LookTable& table = lookTable();
    const std::lock_guard lock(table.mutex);
    if (look >= table.looks.size())
        throw std::invalid_argument("not the number of a look of report items");
    lookInto(table.looks[look], item);
    return item;
}

const Item ItemList::at(qsizetype index) const
{
    Q_ASSERT(index >= 0 && index < size());
    const Open open = this->open();
    const Packed& p = open.packed[index];
    Item item;
    {
        LookTable& table = lookTable();
        const std::lock_guard lock(table.mutex);
        lookInto(table.looks[p.look & kLookMask], item);
    }
    item.rect = (p.textShape & kRectApart) ? open.rects[p.x]
                                           : QRectF(p.x / 1000.0, p.y / 1000.0, p.w / 1000.0, p.h / 1000.0);
    item.text = readText(open.chars, p.textStart, p.textShape & ~kRectApart);
    item.line = p.line;
    switch (p.look >> kValueShift) {
    case NoValue:
        break;
    case IntValue:
        item.value = int(std::int64_t(p.value));
        break;
    case LongValue:
        item.value = qlonglong(p.value);
        break;
    case DoubleValue: {
        double d = 0;
        std::memcpy(&d, &p.value, sizeof d);
        item.value = d;
        break;
    }
    case DateValue:
        item.value = QDate::fromJulianDay(qint64(p.value));
        break;
    case SameText:
        item.value = item.text;
        break;
    case OtherText:
        item.value = readText(open.chars, std::uint32_t(p.value >> 32), std::uint32_t(p.value));
        break;
    default:
        item.value = others_.at(qsizetype(p.value));
        break;
    }
    if (!images_.isEmpty())
        item.image = images_.value(index);
    return item;
}

// A finished page compressed: its items, its boxes kept apart and its texts, each after its size.
struct ItemList::Opened {
    std::vector<Packed> packed;
    QList<QRectF> rects;
    QByteArray chars;
};

namespace {

std::atomic<std::uint64_t> lastFrozenId{0};

void appendRaw(QByteArray& out, const void* data, qsizetype bytes)
{
    const qint64 size = bytes;
    out.append(reinterpret_cast<const char*>(&size), sizeof size);
    if (bytes > 0)
        out.append(static_cast<const char*>(data), bytes);
}

// The size of the next part of `in`, read from `at` (which moves past it).
qint64 rawSize(const QByteArray& in, qsizetype& at)
{
    qint64 size = -1;
    if (at + qsizetype(sizeof size) <= in.size()) {
        std::memcpy(&size, in.constData() + at, sizeof size);
        at += sizeof size;
    }
    if (size < 0 || size > in.size() - at)
        throw std::runtime_error("a report page kept compressed does not read back");
    return size;
}

// A finished page is packed by zstd at its fastest level: a long report finishes a page every
// few hundred microseconds, and zlib took about a third of the build for it. Each thread keeps
// its contexts for every page it packs or opens.
QByteArray compressPage(const QByteArray& raw)
{
    struct Context {
        ZSTD_CCtx* cctx = ZSTD_createCCtx();
        ~Context() { ZSTD_freeCCtx(cctx); }
    };
    thread_local Context context;
    QByteArray out(qsizetype(ZSTD_compressBound(size_t(raw.size()))), Qt::Uninitialized);
    const size_t bytes = ZSTD_compressCCtx(context.cctx, out.data(), size_t(out.size()), raw.constData(),
                                           size_t(raw.size()), 1);
    if (ZSTD_isError(bytes))
        throw std::runtime_error("a report page could not be kept compressed");
    out.truncate(qsizetype(bytes));
    return out;
}

QByteArray decompressPage(const QByteArray& frozen)
{
    struct Context {
        ZSTD_DCtx* dctx = ZSTD_createDCtx();
        ~Context() { ZSTD_freeDCtx(dctx); }
    };
    thread_local Context context;
    const unsigned long long size = ZSTD_getFrameContentSize(frozen.constData(), size_t(frozen.size()));
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN)
        throw std::runtime_error("a report page kept compressed does not read back");
    QByteArray raw(qsizetype(size), Qt::Uninitialized);
    const size_t bytes = ZSTD_decompressDCtx(context.dctx, raw.data(), size_t(raw.size()), frozen.constData(),
                                             size_t(frozen.size()));
    if (ZSTD_isError(bytes) || bytes != size)
        throw std::runtime_error("a report page kept compressed does not read back");
    return raw;
}

} // namespace

// Finished pages, compressed, one after the other in a file of the user's cache folder, so that a
// long report's memory does not grow with its pages. Every page kept in it holds the spool; the
// file is emptied once none is, and removed when the program ends. Pages are written once and read
// any number of times, from any thread.
class PageSpool {
public:
    // The spool new pages go to (made when `make`); nullptr when there is none or no file can be
    // made. The spool lives as long as the program, its file emptied whenever no page is kept in
    // it: a run of many short documents (a statement a customer) makes its file once.
    static std::shared_ptr<PageSpool> current(bool make = true)
    {
        static std::mutex mutex;
        static std::shared_ptr<PageSpool> kept;
        const std::lock_guard lock(mutex);
        // Only pages hold the spool besides this, and a page is copied only from a page: with no
        // page left none can come but through here.
        if (kept && kept.use_count() == 1)
            kept->empty();
        if (!kept && make) {
            auto spool = std::make_shared<PageSpool>();
            if (!spool->file_.open())
                return nullptr;
            kept = std::move(spool);
        }
        return kept;
    }
    // Whether a page is kept in `spool`.
    static bool inUse(const std::shared_ptr<PageSpool>& spool) { return spool && spool.use_count() > 2; }
    PageSpool() : file_(QDir(sys::documentsCacheFolder()).filePath(QStringLiteral("report-pages-XXXXXX.tmp"))) {}
    ~PageSpool()
    {
        std::unique_lock lock(mutex_);
        settle(lock);
    }

    // The number `raw` (a finished page, not compressed yet) is kept under in the spool; -1 when
    // it could not be kept. The last pages wait in memory as they are and go to the file
    // compressed, together, once they are many: the pages of a short document (a statement run
    // of a hundred customers) are never compressed nor written when the document is dropped
    // before then, and a long one writes its pages a batch at a time instead of one write a page.
    // A batch is compressed and written by a thread of its own while the document goes on to its
    // next pages; a batch waits for the one before it, so at most two are in memory.
    qint64 write(QByteArray raw)
    {
        std::unique_lock lock(mutex_);
        if (!pending_.empty() && pendingBytes_ + raw.size() > kPendingBytes && !handOver(lock))
            return -1;
        pendingBytes_ += raw.size();
        pending_.push_back(std::move(raw));
        places_.push_back({});
        return qint64(places_.size()) - 1;
    }
    // The page kept under `page`, as it was written (not compressed).
    QByteArray read(qint64 page)
    {
        QByteArray frozen;
        {
            const std::lock_guard lock(mutex_);
            if (page < 0 || page >= qint64(places_.size()))
                throw std::runtime_error("a report page kept in the page spool does not read back");
            if (page >= firstPending_)
                return pending_[size_t(page - firstPending_)];
            for (const std::shared_ptr<const Batch>& batch : {writing_, held_})
                if (batch && page >= batch->first && page < batch->first + qint64(batch->pages.size()))
                    return batch->pages[size_t(page - batch->first)];
            const Place& place = places_[size_t(page)];
            if (file_.seek(place.at))
                frozen = file_.read(place.size);
            if (frozen.size() != place.size)
                throw std::runtime_error("a report page kept in the page spool does not read back");
        }
        return decompressPage(frozen);
    }
    // The file's name, with every page kept in the spool written to it.
    QString fileName()
    {
        std::unique_lock lock(mutex_);
        settle(lock);
        if (!pending_.empty() && !held_) {
            auto batch = std::make_shared<Batch>(takePending());
            if (!store(*batch, pack(*batch)))
                held_ = std::move(batch);
        }
        return file_.fileName();
    }

    void empty()
    {
        std::unique_lock lock(mutex_);
        settle(lock);
        pending_.clear();
        pendingBytes_ = 0;
        places_.clear();
        firstPending_ = 0;
        held_.reset();
        if (written_ > 0 && file_.resize(0))
            written_ = 0;
    }

private:
    static constexpr qsizetype kPendingBytes = 2 * 1024 * 1024;

    struct Place {
        qint64 at = 0;
        qint64 size = 0;
    };
    // Pages taken from memory to go to the file: the number of the first, and each as written.
    struct Batch {
        qint64 first = 0;
        std::vector<QByteArray> pages;
    };
    // A batch compressed: its pages one after the other, and where each lies in it.
    struct Compressed {
        QByteArray bytes;
        std::vector<Place> places;
        bool ok = true;
    };

    Batch takePending()
    {
        Batch batch{firstPending_, std::move(pending_)};
        pending_.clear();
        pendingBytes_ = 0;
        firstPending_ = qint64(places_.size());
        return batch;
    }

    static Compressed pack(const Batch& batch)
    {
        Compressed packed;
        packed.places.reserve(batch.pages.size());
        try {
            for (const QByteArray& raw : batch.pages) {
                const QByteArray frozen = compressPage(raw);
                packed.places.push_back({packed.bytes.size(), frozen.size()});
                packed.bytes.append(frozen);
            }
        } catch (const std::exception&) {
            packed.ok = false;
        }
        return packed;
    }

    // Writes a packed batch at the end of the file; the lock is held. False when the file does
    // not take it (its pages are then kept in memory by the caller).
    bool store(const Batch& batch, const Compressed& packed)
    {
        if (!packed.ok || !file_.seek(written_) || file_.write(packed.bytes) != packed.bytes.size() || !file_.flush())
            return false;
        for (size_t i = 0; i < packed.places.size(); ++i)
            places_[size_t(batch.first) + i] = {written_ + packed.places[i].at, packed.places[i].size};
        written_ += packed.bytes.size();
        return true;
    }

    // Hands the pages waiting in memory to a thread that compresses and writes them; the lock is
    // held. False when an earlier batch could not be written: the pages wait as they are.
    bool handOver(std::unique_lock<std::mutex>& lock)
    {
        settle(lock);
        if (held_)
            return false;
        writing_ = std::make_shared<Batch>(takePending());
        writer_ = std::thread([this, batch = writing_] {
            const Compressed packed = pack(*batch);
            const std::lock_guard done(mutex_);
            if (!store(*batch, packed))
                held_ = batch;  // kept in memory; later pages wait until the spool is emptied
            writing_.reset();
            written_cv_.notify_all();
        });
        return true;
    }

    // Waits for the batch being written; the lock is held.
    void settle(std::unique_lock<std::mutex>& lock)
    {
        written_cv_.wait(lock, [this] { return !writing_; });
        if (writer_.joinable())
            writer_.join();  // the thread has let go of the lock and only ends
    }

    std::mutex mutex_;
    std::condition_variable written_cv_;
    std::thread writer_;
    QTemporaryFile file_;
    qint64 written_ = 0;                // the bytes in the file
    std::vector<Place> places_;         // of every page, by its number
    qint64 firstPending_ = 0;           // the number of the first page waiting in memory
    std::vector<QByteArray> pending_;   // the pages from firstPending_ on
    qsizetype pendingBytes_ = 0;
    std::shared_ptr<const Batch> writing_;  // the batch a thread is compressing and writing
    std::shared_ptr<const Batch> held_;     // a batch the file did not take, kept in memory
};

QString pageSpoolFile()
{
    const std::shared_ptr<PageSpool> spool = PageSpool::current(false);
    return PageSpool::inUse(spool) ? spool->fileName() : QString();
}

QByteArray ItemList::rawBytes() const
{
    return spool_ ? spool_->read(spoolPage_) : decompressPage(frozen_);
}

std::shared_ptr<const ItemList::Opened> ItemList::unfreeze(const QByteArray& raw)
{
    auto page = std::make_shared<Opened>();
    qsizetype at = 0;
    qint64 bytes = rawSize(raw, at);
    page->packed.resize(size_t(bytes) / sizeof(Packed));
    if (bytes > 0)
        std::memcpy(page->packed.data(), raw.constData() + at, size_t(bytes));
    at += bytes;
    bytes = rawSize(raw, at);
    page->rects.resize(qsizetype(bytes) / qsizetype(sizeof(QRectF)));
    if (bytes > 0)
        std::memcpy(static_cast<void*>(page->rects.data()), raw.constData() + at, size_t(bytes));
    at += bytes;
    bytes = rawSize(raw, at);
    page->chars = raw.mid(at, bytes);
    return page;
}

ItemList::Open ItemList::open() const
{
    if (frozenId_ == 0)
        return {packed_.data(), rects_.constData(), chars_.constData()};
    // The pages this thread opened last: a page is read item by item, so it is opened once.
    struct Recent {
        std::uint64_t id = 0;
        std::shared_ptr<const Opened> page;
    };
    constexpr int kRecent = 4;
    thread_local Recent recent[kRecent];
    thread_local int next = 0;
    const Opened* page = nullptr;
    for (const Recent& r : recent)
        if (r.id == frozenId_)
            page = r.page.get();
    if (!page) {
        Recent& slot = recent[next];
        next = (next + 1) % kRecent;
        slot.page = unfreeze(rawBytes());
        slot.id = frozenId_;
        page = slot.page.get();
    }
    return {page->packed.data(), page->rects.constData(), page->chars.constData()};
}

void ItemList::thaw()
{
    if (frozenId_ == 0)
        return;
    const std::shared_ptr<const Opened> page = unfreeze(rawBytes());
    packed_ = page->packed;
    rects_ = page->rects;
    chars_ = page->chars;
    charsUsed_ = chars_.size();
    spool_.reset();
    spoolPage_ = 0;
    frozen_.clear();
    frozenId_ = 0;
    frozenCount_ = 0;
    frozenTextBytes_ = 0;
}

void ItemList::reserve(qsizetype items, qsizetype textBytes)
{
    thaw();
    packed_.reserve(size_t(items));
    if (textBytes > chars_.size())
        chars_.resize(textBytes);  // room: charsUsed_ says what is text
}

void ItemList::clear()
{
    *this = ItemList();
}

void ItemList::squeeze()
{
    others_.squeeze();
    if (frozenId_ != 0)
        return;
    if (packed_.empty()) {
        packed_.shrink_to_fit();
        chars_ = QByteArray();
        charsUsed_ = 0;
        rects_.squeeze();
        return;
    }
    QByteArray raw;
    raw.reserve(qsizetype(packed_.size() * sizeof(Packed) + rects_.size() * sizeof(QRectF)) + charsUsed_ + 24);
    appendRaw(raw, packed_.data(), qsizetype(packed_.size() * sizeof(Packed)));
    appendRaw(raw, rects_.constData(), rects_.size() * qsizetype(sizeof(QRectF)));
    appendRaw(raw, chars_.constData(), charsUsed_);
    spool_ = PageSpool::current();
    spoolPage_ = spool_ ? spool_->write(raw) : -1;  // shares the bytes
    if (spoolPage_ < 0) {
        spool_.reset();
        spoolPage_ = 0;
        frozen_ = compressPage(raw);
        frozen_.squeeze();  // the buffer is made as long as the page could have become
    }
    frozenId_ = ++lastFrozenId;
    frozenCount_ = qsizetype(packed_.size());
    frozenTextBytes_ = charsUsed_;
    std::vector<Packed>().swap(packed_);  // assigning {} would keep the room
    rects_ = QList<QRectF>();
    chars_ = QByteArray();
    charsUsed_ = 0;
}

} // namespace report
