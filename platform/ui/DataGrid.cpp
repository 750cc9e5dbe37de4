// The grid over a query or a table.
#include "platform/ui/DataGrid.h"

#include <QFont>
#include "platform/system/Display.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

#include <QAbstractTableModel>
#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include "platform/db/KeysetList.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace ui {

QList<int> fitColumnWidths(int clientWidth, const QList<int>& widths, const QList<int>& minimums,
                           bool columnLines)
{
    QList<int> out = widths;
    int used = 0;
    int sharing = 0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        used += widths[i];
        if (i < minimums.size() && minimums[i] > 0)
            ++sharing;
    }
    if (sharing == 0)
        return out;
    const int spare = clientWidth - used - 11 - (columnLines ? int(widths.size()) : 0);
    const int share = spare / sharing;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (i < minimums.size() && minimums[i] > 0)
            out[i] = std::max(minimums[i], out[i] + share);
    }
    return out;
}

namespace {

int compareValues(const QVariant& a, const QVariant& b)
{
    bool okA = false;
    bool okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    const bool numeric = okA && okB && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString;
    if (numeric)
        return x < y ? -1 : (x > y ? 1 : 0);
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

// The rows a grid shows: a query's own rows (by their place in the query, through `order`
// once sorted), or a window of a table's or a keyset list's rows read beside a row.
class GridModel : public QAbstractTableModel {
public:
    static constexpr int kBatch = 100;  // rows read per batch: a few screenfuls
    // Rows read either side of a row moved to, at least: a screenful of a grid on a form.
    static constexpr int kScreenful = 25;
    // A window grown past this many rows by moving through it lets go of the rows far behind.
    static constexpr int kMaxWindow = 5 * kBatch;

    QList<GridColumn> columns;
    int boldTitle = -1;
    std::function<std::optional<QColor>(const QVariantMap&)> rowColour;

    db::Query* query = nullptr;
    QHash<QString, int> queryColumn;  // upper-case field -> column of the query
    QStringList queryFields;
    int queryShown = 0;               // rows of the query shown so far
    bool queryExhausted = true;       // every row of the query has been read
    QList<int> order;                 // after a sort: the query row shown in each grid row

    db::Table* table = nullptr;
    db::KeysetList* list = nullptr;
    // Rows beside a window row (none: from the start, or from the end when reading before);
    // set for a table or a keyset list.
    std::function<QList<QVariantList>(const QVariantList* from, int count, bool after)> beside;
    QStringList tableFields;
    QHash<QString, int> tableColumn;  // upper-case field -> place in a window row
    QList<QVariantList> window;       // the rows shown: fields, then the identity
    bool moreBefore = false;
    bool moreAfter = false;
    // A window read around a row is being shown: the view's moves meanwhile read nothing more.
    bool anchoring = false;
    // The whole list read and sorted on a column: kept whole, since rows let go of would be read
    // again in the list's own order.
    bool resorted = false;

    bool windowed() const { return bool(beside); }
    int sourceRow(int row) const { return order.isEmpty() ? row : order.value(row, -1); }
    qint64 windowId(int row) const { return window.value(row).value(tableFields.size()).toLongLong(); }

    void clearSource()
    {
        query = nullptr;
        table = nullptr;
        list = nullptr;
        beside = nullptr;
        queryColumn.clear();
        queryFields.clear();
        queryShown = 0;
        queryExhausted = true;
        order.clear();
        tableFields.clear();
        tableColumn.clear();
        window.clear();
        moreBefore = moreAfter = false;
        resorted = false;
    }

    bool canFetchMore(const QModelIndex& parent) const override
    {
        if (parent.isValid())
            return false;
        return query ? !queryExhausted : (windowed() && moreAfter && !anchoring);
    }
    void fetchMore(const QModelIndex& parent) override
    {
        if (!parent.isValid())
            fetchRows(kBatch);
    }

    // Shows up to `count` more rows at the end.
    void fetchRows(int count)
    {
        if (query) {
            if (queryExhausted || !query->active())
                return;
            int last = queryShown;
            while (last < queryShown + count && query->hasRowAt(last))
                ++last;
            if (last < queryShown + count)
                queryExhausted = true;
            if (last == queryShown)
                return;
            beginInsertRows({}, queryShown, last - 1);
            if (!order.isEmpty())
                for (int r = queryShown; r < last; ++r)
                    order.append(r);
            queryShown = last;
            endInsertRows();
        } else if (windowed() && moreAfter) {
            const QList<QVariantList> more = beside(window.isEmpty() ? nullptr : &window.last(), count, true);
            moreAfter = more.size() == count;
            if (more.isEmpty())
                return;
            const int first = int(window.size());
            beginInsertRows({}, first, first + int(more.size()) - 1);
            window.append(more);
            endInsertRows();
        }
    }

    // Shows up to `count` more of a window's rows at the start; returns how many.
    int fetchRowsBefore(int count)
    {
        if (!windowed() || !moreBefore || window.isEmpty())
            return 0;
        const QList<QVariantList> more = beside(&window.first(), count, false);
        moreBefore = more.size() == count;
        if (more.isEmpty())
            return 0;
        beginInsertRows({}, 0, int(more.size()) - 1);
        for (const QVariantList& row : more)
            window.prepend(row);
        endInsertRows();
        return int(more.size());
    }

    // Lets go of the window's rows before `from` and after `to` (places in the window), so a
    // grid moved far through a long list keeps only what it shows and a margin; the rows let
    // go of are read again when the grid comes back to them. Returns how many went before.
    int trimWindow(int from, int to)
    {
        int before = 0;
        if (to + 1 < window.size()) {
            beginRemoveRows({}, to + 1, int(window.size()) - 1);
            window.erase(window.begin() + to + 1, window.end());
            moreAfter = true;
            endRemoveRows();
        }
        if (from > 0) {
            beginRemoveRows({}, 0, from - 1);
            window.erase(window.begin(), window.begin() + from);
            moreBefore = true;
            before = from;
            endRemoveRows();
        }
        return before;
    }

    // The rows either side of `row` (a row of the source), up to `count` each way, read by
    // `beside`, with `row` between them at `at`.
    struct Around {
        QList<QVariantList> rows;
        int at = 0;
        bool moreBefore = false;
        bool moreAfter = false;
    };
    template <typename Beside>
    static Around readAround(const Beside& beside, const QVariantList& row, int count)
    {
        const QList<QVariantList> before = beside(&row, count, false);
        const QList<QVariantList> after = beside(&row, count, true);
        Around around;
        around.rows.reserve(before.size() + 1 + after.size());
        for (qsizetype i = before.size() - 1; i >= 0; --i)
            around.rows.append(before[i]);
        around.rows.append(row);
        around.rows.append(after);
        around.at = int(before.size());
        around.moreBefore = before.size() == count;
        around.moreAfter = after.size() == count;
        return around;
    }

    // Shows the window around `row` (a row of the source): up to `count` rows before it, it, and
    // up to `count` after it; the rest is read as the grid scrolls. Returns its place in the
    // window.
    int anchorAt(const QVariantList& row, int count)
    {
        Around around = readAround(beside, row, count);
        beginResetModel();
        window = std::move(around.rows);
        resorted = false;
        moreBefore = around.moreBefore;
        moreAfter = around.moreAfter;
        endResetModel();
        return around.at;
    }
    // Shows the window whose rows from a row on, that row first, are `from` (read by a seek from
    // it, up to `count` + 1), with up to `count` rows before it; returns the row's place.
    int anchorFrom(const QList<QVariantList>& from, int count)
    {
        const QList<QVariantList> before = beside(&from.first(), count, false);
        QList<QVariantList> rows;
        rows.reserve(before.size() + from.size());
        for (qsizetype i = before.size() - 1; i >= 0; --i)
            rows.append(before[i]);
        rows.append(from);
        beginResetModel();
        window = std::move(rows);
        resorted = false;
        moreBefore = before.size() == count;
        moreAfter = from.size() == count + 1;
        endResetModel();
        return int(before.size());
    }
    // Shows the window at the source's start or end.
    void anchorAtEnd(bool end)
    {
        QList<QVariantList> rows = beside(nullptr, kBatch, !end);
        if (end)
            std::reverse(rows.begin(), rows.end());
        beginResetModel();
        window = rows;
        resorted = false;
        moreBefore = end && rows.size() == kBatch;
        moreAfter = !end && rows.size() == kBatch;
        endResetModel();
    }

    void resetWith(const std::function<void()>& change)
    {
        beginResetModel();
        change();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (parent.isValid())
            return 0;
        return query ? queryShown : int(window.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(columns.size()); }

    QVariant value(int row, const QString& field) const
    {
        const QString key = field.toUpper();
        if (query) {
            const int source = sourceRow(row);
            const int column = queryColumn.value(key, -1);
            if (row < 0 || row >= queryShown || source < 0 || column < 0 || !query->active())
                return {};
            return query->valueAt(source, column);
        }
        if (row < 0 || row >= window.size())
            return {};
        const int column = tableColumn.value(key, -1);
        return column < 0 ? QVariant() : window[row][column];
    }

    qint64 recordId(int row) const
    {
        if (query) {
            const int source = sourceRow(row);
            if (row < 0 || row >= queryShown || source < 0 || !query->active())
                return 0;
            return query->recordIdAt(source);
        }
        return row < 0 || row >= window.size() ? 0 : windowId(row);
    }

    QVariantMap rowValues(int row) const
    {
        QVariantMap values;
        for (const QString& field : query ? queryFields : tableFields)
            values.insert(field.toUpper(), value(row, field));
        return values;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= columns.size())
            return {};
        const GridColumn& column = columns[index.column()];
        switch (role) {
        case Qt::DisplayRole: {
            const QVariant v = value(index.row(), column.field);
            if (column.decimals >= 0 && v.isValid() && !v.isNull() && v.typeId() != QMetaType::QString)
                return sys::numberText(v.toDouble(), column.decimals);
            if (v.typeId() == QMetaType::QDate)
                return v.toDate().isNull()
                    ? QString()
                    : v.toDate().toString(column.dateFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy") : column.dateFormat);
            return v;
        }
        case Qt::TextAlignmentRole:
            return int(column.alignment);
        case Qt::BackgroundRole:
            if (rowColour) {
                if (const std::optional<QColor> c = rowColour(rowValues(index.row())))
                    return *c;
            }
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columns.size())
            return columns[section].title;
        if (orientation == Qt::Horizontal && role == Qt::FontRole && section == boldTitle) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    void sort(int column, Qt::SortOrder direction) override
    {
        if (column < 0 || column >= columns.size())
            return;
        const QString field = columns[column].field;
        emit layoutAboutToBeChanged();
        // A stable sort of the rows' places: the source's rows themselves never move.
        QList<int> places(rowCount());
        std::iota(places.begin(), places.end(), 0);
        QList<QVariant> keys;
        keys.reserve(places.size());
        for (int row = 0; row < places.size(); ++row)
            keys.append(value(row, field));
        std::stable_sort(places.begin(), places.end(), [&](int a, int b) {
            const int c = compareValues(keys[a], keys[b]);
            return direction == Qt::AscendingOrder ? c < 0 : c > 0;
        });
        if (query) {
            QList<int> sorted;
            sorted.reserve(places.size());
            for (int place : places)
                sorted.append(sourceRow(place));
            order = sorted;
        } else {
            QList<QVariantList> sorted;
            sorted.reserve(places.size());
            for (int place : places)
                sorted.append(window[place]);
            window = sorted;
            resorted = true;
        }
        emit layoutChanged();
    }
};

// Whether a shown value is the value looked for: text as stored (without trailing blanks).
// The rows a page of the grid shows (at least one).
int pageRows(const QTableView* view)
{
    const int height = view->rowHeight(0) > 0 ? view->rowHeight(0) : view->verticalHeader()->defaultSectionSize();
    return std::max(1, view->viewport()->height() / std::max(1, height));
}

// The rows read either side of a row the grid moves to: enough to show it with a screenful
// before it, however tall the grid; the rest comes as the grid scrolls or the keys move on.
int rowsAround(const QTableView* view)
{
    return std::max(GridModel::kScreenful, pageRows(view) + 1);
}

bool sameValue(const QVariant& shown, const QVariant& wanted)
{
    if (shown.typeId() == QMetaType::QString || wanted.typeId() == QMetaType::QString) {
        const auto trimmed = [](QString text) {
            while (!text.isEmpty() && text.back().isSpace())
                text.chop(1);
            return text;
        };
        return trimmed(shown.toString()) == trimmed(wanted.toString());
    }
    return shown == wanted;
}

} // namespace

struct DataGrid::Impl {
    GridModel model;
    db::Query* query = nullptr;
    db::Table* table = nullptr;
    db::KeysetList* list = nullptr;
    QVariantList listAt;  // the list row the next reload shows and selects; empty: the list's start
    // Or the keys and identity of that row, read from it on by one seek (listAtId 0: none).
    QVariantList listAtKeys;
    qint64 listAtId = 0;
    bool explicitColumns = false;
    std::function<void(int)> rowChanged;

    void fetchUntil(int row)
    {
        while (model.canFetchMore({}) && row >= model.rowCount())
            model.fetchRows(std::max(GridModel::kBatch, row + 1 - model.rowCount()));
    }
    void fetchAll()
    {
        while (model.fetchRowsBefore(1000) > 0) {
        }
        fetchUntil(std::numeric_limits<int>::max() - 1);
    }
};

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent)
    , d(std::make_unique<Impl>())
{
    setModel(&d->model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);  // the wheel moves whole lines
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setStretchLastSection(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        const Qt::SortOrder order = horizontalHeader()->sortIndicatorSection() == column
                ? horizontalHeader()->sortIndicatorOrder() : Qt::AscendingOrder;
        sortByColumn(column, order);
    });
    // A table's window grows towards its start when the grid is scrolled to its top.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value != verticalScrollBar()->minimum() || !d->model.moreBefore || d->model.anchoring)
            return;
        const int current = currentRow();
        const int added = d->model.fetchRowsBefore(GridModel::kBatch);
        if (added > 0) {
            verticalScrollBar()->setValue(verticalScrollBar()->value() + added);
            if (current >= 0)
                setCurrentIndex(d->model.index(current + added, 0));
            trimWindow();
        }
    });
    QPalette pal = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, SelectedRowColour);
        pal.setColor(group, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::Base));
    }
    setPalette(pal);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) {
                if (!now.isValid())
                    return;
                moveSourceTo(now.row());
                if (d->rowChanged)
                    d->rowChanged(now.row());
            });
}

DataGrid::~DataGrid() = default;

void DataGrid::setColumns(const QList<GridColumn>& columns)
{
    d->explicitColumns = !columns.isEmpty();
    d->model.resetWith([&] { d->model.columns = columns; });
    for (qsizetype i = 0; i < columns.size(); ++i)
        setColumnWidth(int(i), columns[i].width);
    fitColumns();
}

QList<GridColumn> DataGrid::columns() const
{
    return d->model.columns;
}

void DataGrid::setSource(db::Query* query)
{
    d->query = query;
    d->table = nullptr;
    d->list = nullptr;
    reload();
}

void DataGrid::setSource(db::Table* table)
{
    d->table = table;
    d->query = nullptr;
    d->list = nullptr;
    reload();
}

void DataGrid::setSource(db::KeysetList* list)
{
    setSource(list, QVariantList());
}

void DataGrid::setSource(db::KeysetList* list, const QVariantList& at)
{
    d->list = list;
    d->query = nullptr;
    d->table = nullptr;
    d->listAt = at;
    reload();
}

void DataGrid::setSourceAt(db::KeysetList* list, const QVariantList& keys, qint64 id)
{
    d->list = list;
    d->query = nullptr;
    d->table = nullptr;
    d->listAt.clear();
    d->listAtKeys = keys;
    d->listAtId = id;
    reload();
}

void DataGrid::clearSource()
{
    d->query = nullptr;
    d->table = nullptr;
    d->list = nullptr;
    reload();
}

void DataGrid::reload()
{
    QList<GridColumn> columns = d->model.columns;
    int startRow = 0;
    int firstRead = GridModel::kBatch;  // the rows read from the row shown first on
    // Read before the reset, so that a failure leaves the grid as it was.
    // A list's first batch, which also tells its fields; or the rows either side of the row to
    // show, read from it by a seek each.
    QList<QVariantList> listRows;
    bool listMoreBefore = false;
    bool listMoreAfter = false;
    bool readFromRow = false;
    if (d->list && d->listAtId != 0) {
        const qint64 id = std::exchange(d->listAtId, 0);
        const QVariantList keys = std::exchange(d->listAtKeys, {});
        const int count = rowsAround(this);
        const QList<QVariantList> from = d->list->rowsFrom(keys, id, count + 1);
        // Keys the row no longer holds (another desk changed it since): it is found by its
        // identity alone, and the window read around it.
        if (from.isEmpty() || from.first().last().toLongLong() != id)
            d->listAt = d->list->findRecordId(id);
        else {
            const QList<QVariantList> before = d->list->rowsBeside(&from.first(), count, false);
            listRows.reserve(before.size() + from.size());
            for (qsizetype i = before.size() - 1; i >= 0; --i)
                listRows.append(before[i]);
            listRows.append(from);
            startRow = int(before.size());
            listMoreBefore = before.size() == count;
            listMoreAfter = from.size() == count + 1;
            readFromRow = true;
        }
    }
    if (readFromRow) {
        // The window is read.
    } else if (d->list && d->listAt.isEmpty()) {
        listRows = d->list->rowsBeside(nullptr, GridModel::kBatch, true);
        listMoreAfter = listRows.size() == GridModel::kBatch;
    } else if (d->list) {
        db::KeysetList* list = d->list;
        GridModel::Around around = GridModel::readAround(
            [list](const QVariantList* from, int count, bool after) { return list->rowsBeside(from, count, after); },
            d->listAt, rowsAround(this));
        listRows = std::move(around.rows);
        startRow = around.at;
        listMoreBefore = around.moreBefore;
        listMoreAfter = around.moreAfter;
    }
    d->listAt.clear();
    const QStringList listFields = d->list ? d->list->fieldNames() : QStringList();
    d->model.resetWith([&] {
        d->model.clearSource();
        if (d->query && d->query->active()) {
            d->model.query = d->query;
            d->model.queryFields = d->query->fieldNames();
            for (int c = 0; c < d->model.queryFields.size(); ++c)
                d->model.queryColumn.insert(d->model.queryFields[c].toUpper(), c);
            d->model.queryExhausted = false;
        } else if (d->table && d->table->active()) {
            // A window around the table's current row: a screenful before it, then from it on.
            db::Table* t = d->table;
            d->model.table = t;
            d->model.beside = [t](const QVariantList* from, int count, bool after) {
                return t->active() ? t->rowsBeside(from ? from->last().toLongLong() : 0, count, after) : QList<QVariantList>();
            };
            d->model.tableFields = t->fieldNames();
            for (int c = 0; c < d->model.tableFields.size(); ++c)
                d->model.tableColumn.insert(d->model.tableFields[c].toUpper(), c);
            const qint64 at = t->eof() && t->bof() ? 0 : t->recordId();
            if (at != 0) {
                firstRead = rowsAround(this);
                QList<QVariantList> before = t->rowsBeside(at, firstRead, false);
                d->model.moreBefore = before.size() == firstRead;
                for (const QVariantList& row : std::as_const(before))
                    d->model.window.prepend(row);
                startRow = int(before.size());
                QVariantList current;
                for (const QString& field : std::as_const(d->model.tableFields))
                    current.append(t->value(field));
                current.append(at);
                d->model.window.append(current);
                d->model.moreAfter = true;
            } else {
                d->model.moreAfter = true;
            }
        } else if (d->list) {
            // From the list's start; findRow() and selectLast() move the window by a seek.
            db::KeysetList* list = d->list;
            d->model.list = list;
            d->model.beside = [list](const QVariantList* from, int count, bool after) {
                return list->rowsBeside(from, count, after);
            };
            d->model.tableFields = listFields;
            for (int c = 0; c < listFields.size(); ++c)
                d->model.tableColumn.insert(listFields[c].toUpper(), c);
            d->model.window = listRows;
            d->model.moreBefore = listMoreBefore;
            d->model.moreAfter = listMoreAfter;
        }
        if (!d->explicitColumns) {
            columns.clear();
            for (const QString& field : d->model.query ? d->model.queryFields : d->model.tableFields)
                columns.append({field, field});
        }
        d->model.columns = columns;
    });
    if (!d->model.list)
        d->model.fetchRows(firstRead);
    if (d->model.rowCount() > 0) {
        setCurrentIndex(d->model.index(startRow, 0));
        moveSourceTo(startRow);
    }
}

bool DataGrid::isEmpty() const
{
    d->fetchUntil(0);
    return d->model.rowCount() == 0;
}

int DataGrid::rowCount() const
{
    d->fetchAll();
    return d->model.rowCount();
}

int DataGrid::currentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    d->fetchUntil(row);
    if (row < 0 || row >= d->model.rowCount())
        return;
    setCurrentIndex(d->model.index(row, 0));
    moveSourceTo(row);
}

int DataGrid::findRow(const QString& field, const QVariant& value)
{
    if (d->model.list) {
        // One seek for the row, then the window around it unless it is shown already.
        const QVariantList found = d->model.list->findRow(field, value);
        if (found.isEmpty())
            return -1;
        const qint64 id = found.last().toLongLong();
        const auto place = [&] {
            for (int r = 0; r < d->model.window.size(); ++r)
                if (d->model.windowId(r) == id)
                    return r;
            return -1;
        };
        int row = place();
        if (row < 0) {
            d->model.anchorAt(found, rowsAround(this));
            showAnchoredRow(place());
            return currentRow();
        }
        setCurrentRow(row);
        return row;
    }
    for (int row = 0;; ++row) {
        d->fetchUntil(row);
        if (row >= d->model.rowCount())
            break;
        if (sameValue(d->model.value(row, field), value)) {
            setCurrentRow(row);
            return row;
        }
    }
    // A table's rows before the window.
    while (d->model.table && d->model.moreBefore) {
        const int added = d->model.fetchRowsBefore(GridModel::kBatch);
        for (int row = 0; row < added; ++row) {
            if (sameValue(d->model.value(row, field), value)) {
                setCurrentRow(row);
                return row;
            }
        }
    }
    return -1;
}

int DataGrid::findRecordId(qint64 id)
{
    GridModel& m = d->model;
    if (id == 0)
        return -1;
    const auto place = [&] {
        for (int r = 0; r < m.window.size(); ++r)
            if (m.windowId(r) == id)
                return r;
        return -1;
    };
    if (m.list) {
        int row = place();
        if (row < 0) {
            const QVariantList found = m.list->findRecordId(id);
            if (found.isEmpty())
                return -1;
            m.anchorAt(found, rowsAround(this));
            showAnchoredRow(place());
            return currentRow();
        }
        setCurrentRow(row);
        return row;
    }
    if (m.table) {
        int row = place();
        if (row < 0) {
            if (!d->table->findRecordId(id))
                return -1;
            reload();
            row = currentRow();
        }
        setCurrentRow(row);
        return row;
    }
    for (int row = 0;; ++row) {
        d->fetchUntil(row);
        if (row >= m.rowCount())
            return -1;
        if (m.recordId(row) == id) {
            setCurrentRow(row);
            return row;
        }
    }
}

int DataGrid::findRecordAt(const QVariantList& keys, qint64 id)
{
    GridModel& m = d->model;
    if (!m.list || id == 0)
        return findRecordId(id);
    for (int r = 0; r < m.window.size(); ++r) {
        if (m.windowId(r) == id) {
            setCurrentRow(r);
            return r;
        }
    }
    const int count = rowsAround(this);
    const QList<QVariantList> from = m.list->rowsFrom(keys, id, count + 1);
    // Keys that are no longer the row's (another desk changed it since they were read): the
    // row is found by its identity alone.
    if (from.isEmpty() || from.first().last().toLongLong() != id)
        return findRecordId(id);
    showAnchoredRow(m.anchorFrom(from, count));
    return currentRow();
}

void DataGrid::selectFirst()
{
    if (d->model.windowed() && d->model.moreBefore) {
        d->model.anchorAtEnd(false);
        showAnchoredRow(0);
        return;
    }
    setCurrentRow(0);
}

void DataGrid::selectPrior()
{
    int current = currentRow();
    // At the window's first row the rows before it are read first, as the Up key does.
    if (current == 0 && d->model.windowed() && d->model.moreBefore)
        current += d->model.fetchRowsBefore(GridModel::kBatch);
    if (current > 0)
        setCurrentRow(current - 1);
}

void DataGrid::selectNext()
{
    const int current = currentRow();
    d->fetchUntil(current + 1);
    if (current + 1 < d->model.rowCount()) {
        setCurrentRow(current + 1);
        trimWindow();
    }
}

void DataGrid::selectLast()
{
    // A window already at the list's end holds its last row: the rows before it stay unread.
    if (d->model.windowed()) {
        if (d->model.moreAfter) {
            d->model.anchorAtEnd(true);
            showAnchoredRow(d->model.rowCount() - 1);
            return;
        }
    } else {
        d->fetchAll();
    }
    setCurrentRow(d->model.rowCount() - 1);
}

QVariant DataGrid::value(int row, const QString& field) const
{
    d->fetchUntil(row);
    return d->model.value(row, field);
}

QVariant DataGrid::currentValue(const QString& field) const
{
    return value(currentRow(), field);
}

qint64 DataGrid::recordId(int row) const
{
    d->fetchUntil(row);
    return d->model.recordId(row);
}

qint64 DataGrid::currentRecordId() const
{
    return recordId(currentRow());
}

void DataGrid::setRowColour(std::function<std::optional<QColor>(const QVariantMap&)> colour)
{
    d->model.rowColour = std::move(colour);
    viewport()->update();
}

void DataGrid::setRowChanged(std::function<void(int)> changed)
{
    d->rowChanged = std::move(changed);
}

void DataGrid::setTitleClicked(std::function<void(int column)> clicked)
{
    QHeaderView* header = horizontalHeader();
    QObject::disconnect(header, &QHeaderView::sectionClicked, this, nullptr);
    header->setSortIndicatorShown(false);
    header->setCursor(Qt::PointingHandCursor);
    connect(header, &QHeaderView::sectionClicked, this, std::move(clicked));
}

void DataGrid::setBoldTitle(int column)
{
    d->model.boldTitle = column;
    emit d->model.headerDataChanged(Qt::Horizontal, 0, std::max(0, int(d->model.columns.size()) - 1));
}

void DataGrid::sortByColumn(int column, Qt::SortOrder order)
{
    const int current = currentRow();
    const int source = d->model.query ? d->model.sourceRow(current) : -1;
    const qint64 id = d->model.windowed() && current >= 0 ? d->model.windowId(current) : 0;
    d->fetchAll();
    d->model.sort(column, order);
    horizontalHeader()->setSortIndicator(column, order);
    for (int row = 0; current >= 0 && row < d->model.rowCount(); ++row) {
        if ((d->model.query && d->model.sourceRow(row) == source) || (d->model.windowed() && d->model.windowId(row) == id)) {
            setCurrentIndex(d->model.index(row, 0));
            break;
        }
    }
}

void DataGrid::fitColumns()
{
    const QList<GridColumn>& columns = d->model.columns;
    QList<int> widths;
    QList<int> minimums;
    // A column is never narrower than its title: the widths were chosen for a smaller screen
    // font, and a cut title ("Planned fini") leaves the user guessing what the column holds.
    const QHeaderView* titles = horizontalHeader();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const bool shown = !titles->isHidden() && !columns[i].title.trimmed().isEmpty();
        const int title = shown ? titles->sectionSizeHint(int(i)) : 0;
        widths << std::max(columnWidth(int(i)), title);
        minimums << (columns[i].minWidth > 0 ? std::max(columns[i].minWidth, title) : 0);
    }
    const QList<int> fitted = fitColumnWidths(viewport()->width(), widths, minimums, showGrid());
    for (qsizetype i = 0; i < fitted.size(); ++i)
        setColumnWidth(int(i), fitted[i]);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (isEmpty() && event->button() == Qt::LeftButton)
        emit doubleClicked(QModelIndex());
}

QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    GridModel& m = d->model;
    const bool control = modifiers & Qt::ControlModifier;
    const int column = std::max(0, currentIndex().column());
    if ((action == MoveHome || action == MoveEnd) && control) {
        const bool end = action == MoveEnd;
        if (m.windowed() && (end ? m.moreAfter : m.moreBefore)) {
            m.anchorAtEnd(end);
            // The scroll bar takes the new window's range before the view scrolls to the row (as
            // showAnchoredRow() has it), reading nothing meanwhile.
            m.anchoring = true;
            updateGeometries();
            m.anchoring = false;
        } else if (end && !m.windowed())
            d->fetchAll();  // a query's last row, not the last one read so far
        return m.rowCount() == 0 ? QModelIndex() : m.index(end ? m.rowCount() - 1 : 0, column);
    }
    if (!m.windowed())
        return QTableView::moveCursor(action, modifiers);
    // A move that would pass either end of the window reads the next rows first (a page or
    // one row, whichever the key asks), so the keys never stop at the window's edge.
    const int page = pageRows(this);
    const int current = currentRow();
    if ((action == MoveUp || action == MovePrevious || action == MovePageUp) && m.moreBefore && current <= page)
        m.fetchRowsBefore(std::max(GridModel::kBatch, page));
    else if ((action == MoveDown || action == MoveNext || action == MovePageDown) && m.moreAfter
             && current + page + 1 >= m.rowCount())
        m.fetchRows(std::max(GridModel::kBatch, page));
    trimWindow();
    return QTableView::moveCursor(action, modifiers);
}

void DataGrid::trimWindow()
{
    GridModel& m = d->model;
    if (!m.windowed() || m.resorted || m.window.size() <= GridModel::kMaxWindow)
        return;
    // The rows shown, the selected row, and a batch and a page either side of them.
    const int margin = GridModel::kBatch + pageRows(this);
    const int current = std::max(0, currentRow());
    const int top = rowAt(0) >= 0 ? rowAt(0) : current;  // none shown yet: the selected row
    const int first = std::max(0, std::min(top, current) - margin);
    const int last = std::max(top + pageRows(this), current) + margin;
    if (first == 0 && last + 1 >= m.window.size())
        return;
    const int scrolled = verticalScrollBar()->value();
    const int gone = m.trimWindow(first, std::min(last, int(m.window.size()) - 1));
    if (gone > 0)
        verticalScrollBar()->setValue(std::max(0, scrolled - gone));
}

void DataGrid::showAnchoredRow(int row)
{
    // The scroll bar takes the new window's range first: otherwise the place it kept from the
    // rows shown before (the end of the list, say) is clamped into the new window after the
    // row was scrolled to, and leaves it out of view. Its moves meanwhile read nothing: only
    // the user's scrolling reads on.
    d->model.anchoring = true;
    updateGeometries();
    setCurrentRow(row);
    // In the middle of the view, as far from either edge of the window as it can be.
    if (currentIndex().isValid())
        scrollTo(currentIndex(), PositionAtCenter);
    d->model.anchoring = false;
}

void DataGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
    // A row selected before the grid had its size (a list opened at a customer far down) is
    // brought into view once it has one.
    if (currentIndex().isValid())
        scrollTo(currentIndex());
}

void DataGrid::moveSourceTo(int row)
{
    if (row < 0 || row >= d->model.rowCount())
        return;
    if (d->model.query && d->query->active()) {
        const int recNo = d->model.sourceRow(row) + 1;
        if (d->query->recNo() != recNo)
            d->query->moveTo(recNo);
    } else if (d->model.table && d->table->active()) {
        // By the row's identity: no walk from the first row, whatever the table's size.
        const qint64 id = d->model.windowId(row);
        if (d->table->recordId() != id)
            d->table->findRecordId(id);
    }
}

} // namespace ui
