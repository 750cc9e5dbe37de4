// The grid over a query or a table.
#include "platform/ui/DataGrid.h"

#include <algorithm>
#include <limits>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QResizeEvent>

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

class GridModel : public QAbstractTableModel {
public:
    struct GridRow {
        QVariantMap values;
        int recNo = 0;  // 1-based position in the source
    };

    QList<GridColumn> columns;
    QList<GridRow> rows;
    std::function<std::optional<QColor>(const QVariantMap&)> rowColour;
    // A query source is read a screenful at a time as the view scrolls, so a list of a large
    // business's customers opens at once; `fetchMoreRows` reads the next batch.
    std::function<bool()> hasMoreRows;
    std::function<void()> fetchMoreRows;

    bool canFetchMore(const QModelIndex& parent) const override
    {
        return !parent.isValid() && hasMoreRows && hasMoreRows();
    }
    void fetchMore(const QModelIndex& parent) override
    {
        if (!parent.isValid() && fetchMoreRows)
            fetchMoreRows();
    }
    void appendRows(const QList<GridRow>& more)
    {
        const int first = int(rows.size());
        beginInsertRows({}, first, first + int(more.size()) - 1);
        rows.append(more);
        endInsertRows();
    }

    void resetWith(const std::function<void()>& change)
    {
        beginResetModel();
        change();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(columns.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rows.size() || index.column() >= columns.size())
            return {};
        const GridColumn& column = columns[index.column()];
        const GridRow& row = rows[index.row()];
        switch (role) {
        case Qt::DisplayRole: {
            const QVariant v = row.values.value(column.field.toUpper());
            if (column.decimals >= 0 && v.isValid() && !v.isNull() && v.typeId() != QMetaType::QString)
                return QString::number(v.toDouble(), 'f', column.decimals);
            if (v.typeId() == QMetaType::QDate)
                return v.toDate().isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            return v;
        }
        case Qt::TextAlignmentRole:
            return int(column.alignment);
        case Qt::BackgroundRole:
            if (rowColour) {
                if (const std::optional<QColor> c = rowColour(row.values))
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
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    void sort(int column, Qt::SortOrder order) override
    {
        if (column < 0 || column >= columns.size())
            return;
        const QString field = columns[column].field.toUpper();
        emit layoutAboutToBeChanged();
        std::stable_sort(rows.begin(), rows.end(), [&](const GridRow& a, const GridRow& b) {
            const int c = compareValues(a.values.value(field), b.values.value(field));
            return order == Qt::AscendingOrder ? c < 0 : c > 0;
        });
        emit layoutChanged();
    }
};

GridModel::GridRow readRow(const db::Row& source, const QStringList& fields, int recNo)
{
    GridModel::GridRow row;
    row.recNo = recNo;
    for (const QString& field : fields)
        row.values.insert(field.toUpper(), source.value(field));
    return row;
}

void readRows(db::Row& source, const std::function<void()>& first, const std::function<bool()>& eof,
              const std::function<void()>& next, QList<GridModel::GridRow>& rows)
{
    const QStringList fields = source.fieldNames();
    int recNo = 0;
    for (first(); !eof(); next())
        rows.append(readRow(source, fields, ++recNo));
}

// Rows read from a query source per batch: a few screenfuls.
constexpr int kQueryBatch = 100;

} // namespace

struct DataGrid::Impl {
    GridModel model;
    db::Query* query = nullptr;
    db::Table* table = nullptr;
    bool explicitColumns = false;
    std::function<void(int)> rowChanged;
    bool moving = false;
    bool queryExhausted = true;  // every row of the query source has been read
    QStringList queryFields;

    // Reads up to `count` more rows of the query source, then puts the query back on the row
    // it was on, so that callers reading the query's fields still see the selected row.
    void fetchQueryRows(int count)
    {
        if (queryExhausted || !query || !query->active())
            return;
        const int keep = query->recNo();
        QList<GridModel::GridRow> batch;
        int recNo = int(model.rows.size()) + 1;
        for (int i = 0; i < count; ++i, ++recNo) {
            query->moveTo(recNo);
            if (query->isEmpty() || query->recNo() != recNo) {
                queryExhausted = true;
                break;
            }
            batch.append(readRow(*query, queryFields, recNo));
        }
        if (keep > 0)
            query->moveTo(keep);
        if (batch.isEmpty())
            return;
        model.appendRows(batch);
    }
    void fetchUntil(int row)
    {
        while (!queryExhausted && row >= model.rows.size())
            fetchQueryRows(std::max(kQueryBatch, row + 1 - int(model.rows.size())));
    }
    void fetchAll() { fetchUntil(std::numeric_limits<int>::max() - 1); }
};

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent)
    , d(std::make_unique<Impl>())
{
    d->model.hasMoreRows = [this] { return !d->queryExhausted; };
    d->model.fetchMoreRows = [this] { d->fetchQueryRows(kQueryBatch); };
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
    reload();
}

void DataGrid::setSource(db::Table* table)
{
    d->table = table;
    d->query = nullptr;
    reload();
}

void DataGrid::clearSource()
{
    d->query = nullptr;
    d->table = nullptr;
    reload();
}

void DataGrid::reload()
{
    QList<GridModel::GridRow> rows;
    d->queryExhausted = true;
    d->queryFields.clear();
    if (d->query && d->query->active()) {
        d->queryExhausted = false;
        d->queryFields = d->query->fieldNames();
    } else if (d->table && d->table->active()) {
        db::Table* t = d->table;
        readRows(*t, [t] { t->first(); }, [t] { return t->eof(); }, [t] { t->next(); }, rows);
    }
    QList<GridColumn> columns = d->model.columns;
    if (!d->explicitColumns) {
        db::Row* source = d->query ? static_cast<db::Row*>(d->query) : static_cast<db::Row*>(d->table);
        columns.clear();
        if (source && ((d->query && d->query->active()) || (d->table && d->table->active()))) {
            for (const QString& field : source->fieldNames())
                columns.append({field, field});
        }
    }
    d->model.resetWith([&] {
        d->model.rows = rows;
        d->model.columns = columns;
    });
    d->fetchQueryRows(kQueryBatch);
    if (!d->model.rows.isEmpty())
        setCurrentRow(0);
}

int DataGrid::rowCount() const
{
    d->fetchAll();
    return int(d->model.rows.size());
}

int DataGrid::currentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    d->fetchUntil(row);
    if (row < 0 || row >= d->model.rows.size())
        return;
    setCurrentIndex(d->model.index(row, 0));
    moveSourceTo(row);
}

QVariant DataGrid::value(int row, const QString& field) const
{
    d->fetchUntil(row);
    if (row < 0 || row >= d->model.rows.size())
        return {};
    return d->model.rows[row].values.value(field.toUpper());
}

QVariant DataGrid::currentValue(const QString& field) const
{
    return value(currentRow(), field);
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

void DataGrid::sortByColumn(int column, Qt::SortOrder order)
{
    const int recNo = currentRow() >= 0 ? d->model.rows[currentRow()].recNo : 0;
    d->fetchAll();
    d->model.sort(column, order);
    horizontalHeader()->setSortIndicator(column, order);
    for (int row = 0; row < rowCount(); ++row) {
        if (d->model.rows[row].recNo == recNo) {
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
    for (qsizetype i = 0; i < columns.size(); ++i) {
        widths << columnWidth(int(i));
        minimums << columns[i].minWidth;
    }
    const QList<int> fitted = fitColumnWidths(viewport()->width(), widths, minimums, showGrid());
    for (qsizetype i = 0; i < fitted.size(); ++i)
        setColumnWidth(int(i), fitted[i]);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (rowCount() == 0 && event->button() == Qt::LeftButton)
        emit doubleClicked(QModelIndex());
}

void DataGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void DataGrid::moveSourceTo(int row)
{
    if (row < 0 || row >= d->model.rows.size())
        return;
    const int recNo = d->model.rows[row].recNo;
    if (d->query && d->query->active()) {
        if (d->query->recNo() != recNo)
            d->query->moveTo(recNo);
    } else if (d->table && d->table->active()) {
        d->table->first();
        for (int i = 1; i < recNo && !d->table->eof(); ++i)
            d->table->next();
    }
}

} // namespace ui
