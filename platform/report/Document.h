// A produced report: pages of items at absolute positions in millimetres from the page's
// top-left corner. The painter draws it on the preview, a printer or a PDF file, and the
// exports read it; nothing else of a report survives its build.
//
// A long report holds millions of items, so a page keeps them packed (ItemList): the look of an
// item (font, colours, alignment, masks, band) is kept once in a table the items refer to, the
// texts of a page lie in one buffer, and an item is made whole again when it is read. A finished
// page (squeeze()) is kept compressed in a file and opened again, a few pages at a time, as it
// is read, so a report's memory stays flat; the last finished pages, up to 2 MB of them, wait in
// memory as they are and go to the file together, compressed and written by a thread of their
// own while the report goes on.
#pragma once

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

namespace report {

enum class ItemKind { Text, Line, Box, Image, Barcode };

// Which band put an item on the page; exports use it to tell lines apart.
enum class BandKind {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    SubDetailHeader,
    SubDetail,
    SubDetailFooter,
    GroupFooter,
    Summary,
    PageFooter,
};

struct Item {
    ItemKind kind = ItemKind::Text;
    QRectF rect;  // mm; for a line, from top-left to bottom-right (a zero width or height is straight)
    QString text;  // text as printed; the code of a bar code
    QVariant value;  // the raw value behind a text (numbers go to spreadsheets as numbers)
    QString numberFormat;  // the mask of a number text
    QString datePattern;   // the pattern of a date text (its value is then the QDate)
    QFont font;
    QColor color = Qt::black;
    QColor fill;  // boxes: fill colour (invalid: not filled)
    double penWidth = 0.2;  // lines and box borders, mm (0: no border)
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    int rotation = 0;  // 0, or 270: text running down the page, tops of the letters to the right
    bool showDigits = true;  // bar codes: digits below the bars
    bool quietZones = true;  // bar codes: the blank margins either side of the bars
    QImage image;
    BandKind band = BandKind::Detail;
    int line = 0;  // running number of the band print that placed the item
};

// Where finished pages are kept while their document lives: a file of the user's cache folder.
class PageSpool;
// The spool's file while a finished page is kept in it, with every such page written to it;
// empty when none is (the file is then emptied, and removed when the program ends).
QString pageSpoolFile();

// The items of a page, packed. Reading gives each item back whole, as it was appended, and by
// value: to change one, build the page anew (or drop items with removeIf). Keep an item, not a
// pointer to one: the list holds no Item to point at.
class ItemList {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Item;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = const Item;

        const_iterator() = default;
        const_iterator(const ItemList* list, qsizetype index) : list_(list), index_(index) {}
        const Item operator*() const { return list_->at(index_); }
        const Item operator[](difference_type n) const { return list_->at(index_ + n); }
        const_iterator& operator++() { ++index_; return *this; }
        const_iterator operator++(int) { const_iterator was = *this; ++index_; return was; }
        const_iterator& operator--() { --index_; return *this; }
        const_iterator operator--(int) { const_iterator was = *this; --index_; return was; }
        const_iterator& operator+=(difference_type n) { index_ += n; return *this; }
        const_iterator& operator-=(difference_type n) { index_ -= n; return *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.index_ - b.index_; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }
        friend std::strong_ordering operator<=>(const const_iterator& a, const const_iterator& b) { return a.index_ <=> b.index_; }

    private:
        const ItemList* list_ = nullptr;
        qsizetype index_ = 0;
    };
    using iterator = const_iterator;
    using value_type = Item;

    ItemList() = default;
    ItemList(std::initializer_list<Item> items);

    qsizetype size() const { return frozenId_ == 0 ? qsizetype(packed_.size()) : frozenCount_; }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    bool empty() const { return size() == 0; }

    const Item at(qsizetype index) const;
    const Item operator[](qsizetype index) const { return at(index); }
    const Item value(qsizetype index) const { return index >= 0 && index < size() ? at(index) : Item(); }
    const Item first() const { return at(0); }
    const Item last() const { return at(size() - 1); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }

    void append(const Item& item);
    // Appends `item` whose look is `look`, the number lookOf() gave for it or for an item of the
    // same look: a producer that places many items of one look finds it once.
    void append(const Item& item, std::uint32_t look);
    // Appends an item of the look numbered `look` made of these parts (a picture when `image` is
    // not null), as append(item, look) appends an item of them: a producer that lays its items out
    // in parts makes no Item for them.
    void append(const QRectF& rect, const QString& text, const QVariant& value, int line, std::uint32_t look,
                const QImage* image = nullptr);
    // As above, with the text's letters where the producer made them (null when `textIsNull`):
    // a formatted text goes into the page without being made a string first.
    void append(const QRectF& rect, QStringView text, bool textIsNull, const QVariant& value, int line,
                std::uint32_t look, const QImage* image = nullptr);
    // The number of `item`'s look in the table every document shares (added when new).
    static std::uint32_t lookOf(const Item& item);
    // An item of the look numbered `look`: everything but its box, texts, value, picture and
    // band print (those as a new Item has them).
    static Item lookItem(std::uint32_t look);
    void push_back(const Item& item) { append(item); }
    ItemList& operator<<(const Item& item)
    {
        append(item);
        return *this;
    }
    void reserve(qsizetype items, qsizetype textBytes = 0);
    void clear();
    // Gives back the room kept for items and texts not appended, and keeps the items (a
    // finished page) in the page spool: compressed in a file of the user's cache folder emptied
    // whenever no page is kept in it, once the spool's last pages are many (compressed in memory
    // when the file cannot be written). Appending to the list afterwards opens it again.
    void squeeze();
    // The bytes of the page's texts (what to reserve for a page like it).
    qsizetype textBytes() const { return frozenId_ == 0 ? charsUsed_ : frozenTextBytes_; }
    // Drops every item for which `drop` holds, keeping the order of the others.
    template <typename Test>
    void removeIf(Test drop)
    {
        ItemList kept;
        kept.reserve(size(), textBytes());
        for (qsizetype i = 0; i < size(); ++i) {
            const Item item = at(i);
            if (!drop(item))
                kept.append(item);
        }
        kept.squeeze();
        *this = std::move(kept);
    }

    operator QList<Item>() const { return QList<Item>(begin(), end()); }  // NOLINT: reads as a list

    // How many looks (kind, font, colours, masks, band ...) the items of every document have had.
    static qsizetype lookCount();

private:
    // One item: its box in micrometres (or, when the millimetres do not come back exactly from
    // micrometres, an entry of rects_), its text in chars_, its look (an entry of the shared
    // table, with the kind of its value in the top bits), the band print that placed it and its
    // raw value (a number, a day, a second text in chars_, or an entry of others_).
    struct Packed {
        std::int32_t x = 0, y = 0, w = 0, h = 0;
        std::uint32_t textStart = 0;
        std::uint32_t textShape = 0;  // length, whether stored wide, whether null, where the box is
        std::uint32_t look = 0;
        std::int32_t line = 0;
        std::uint64_t value = 0;
    };
    // The items, boxes and texts of a page, open (the list's own, or a compressed page opened).
    struct Open {
        const Packed* packed = nullptr;
        const QRectF* rects = nullptr;
        const char* chars = nullptr;
    };
    struct Opened;
    std::uint32_t storeText(QStringView text, bool isNull, std::uint32_t& start);
    char* charsRoom(qsizetype bytes);
    static QString readText(const char* chars, std::uint32_t start, std::uint32_t shape);
    Open open() const;
    static std::shared_ptr<const Opened> unfreeze(const QByteArray& raw);
    QByteArray rawBytes() const;
    void thaw();

    std::vector<Packed> packed_;
    QByteArray chars_;                 // texts: Latin-1 where they allow it, else UTF-16
    qsizetype charsUsed_ = 0;          // the bytes of chars_ the texts fill (the rest is room)
    // A finished page: packed_, rects_ and chars_ in one buffer, kept in the spool under
    // spoolPage_ or, when the spool could not take it, compressed in frozen_; the number its
    // contents go by while opened (0: not finished), its items and its texts' bytes.
    std::shared_ptr<PageSpool> spool_;
    qint64 spoolPage_ = 0;
    QByteArray frozen_;
    std::uint64_t frozenId_ = 0;
    qsizetype frozenCount_ = 0;
    qsizetype frozenTextBytes_ = 0;
    QList<QVariant> others_;           // values that are neither numbers, days nor texts
    QList<QRectF> rects_;              // boxes not whole micrometres
    QHash<qsizetype, QImage> images_;  // by item
    std::uint32_t recentLooks_[4] = {};  // looks this page used last (+1; 0: none)
};

struct Page {
    ItemList items;
};

struct Document {
    QSizeF pageSize;  // mm, as the paper lies (landscape: wider than high)
    QString title;
    QList<Page> pages;
    QStringList warnings;  // items left out, e.g. bar codes that are not valid EAN-13 codes

    int pageCount() const { return int(pages.size()); }
    // The texts of a page (or of every page with -1) in the order they were placed.
    QStringList texts(int page = -1) const;
    // Every text item of a page (or of all pages) that a band of `kind` placed.
    QStringList texts(BandKind kind, int page = -1) const;
};

} // namespace report
