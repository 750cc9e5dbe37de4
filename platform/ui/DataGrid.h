// The grid over a query or a table: named columns with titles, widths and minimum widths,
// the column fitting rule (spare width shared among the columns that have a minimum), the
// selected row in blue with window-coloured text, rows drawn on a colour of the form's choosing
// (closed customers on yellow), sorting by a clicked column title and wheel scrolling by the
// system's line count. The grid keeps the rows it shows; moving the selection moves the
// cursor of its source to the same row.
//
// The grid keeps no copy of a query's rows: it shows the query's own, read a few screenfuls at
// a time as it scrolls (rowCount(), sorting, the last row and Ctrl+End read them all; isEmpty()
// and findRow() read only as far as they must). Over a table it shows a window of rows around the
// table's current row, read beside it as the grid scrolls, and moves the table's cursor by the
// row's identity, so neither opening nor an arrow key costs more on a larger table. Over a keyset
// list (db::KeysetList) it shows a window of the list the same way, and findRow() by any field,
// findRecordId(), selectLast(), Ctrl+Home and Ctrl+End move the window by a seek instead of
// reading up to the row: opening a list of any length at any row costs the same. A window moved
// far by the keys or the navigator lets go of the rows it left behind, so it holds the rows shown,
// the selected row and a margin, however far the user goes. Row numbers (currentRow(), value())
// are places in the rows the grid holds, not in the whole list.
//
//     if (Grid->isEmpty()) ...                       // never rowCount() == 0
//     Grid->findRow("CLICODE", code);                // select a row by a field's value
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QColor>
#include <QList>
#include <QString>
#include <QTableView>
#include <QVariant>
#include <QVariantMap>

namespace db {
class KeysetList;
class Query;
class Table;
class Row;
}

namespace ui {

inline const QColor SelectedRowColour(0, 0, 255);
inline const QColor ClosedRowColour(255, 255, 0);

struct GridColumn {
    QString field;
    QString title;
    int width = 64;
    int minWidth = 0;  // 0: the column keeps its width; otherwise it takes a share of the spare width
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int decimals = -1;  // numbers shown with this many decimals ("0.00" is 2); -1: as stored
    QString dateFormat;  // dates shown in this Qt pattern ("dd MMMM yyyy"); empty: dd/MM/yyyy

    // An amount: two decimals, right-aligned, the digits every screen and print shows.
    static GridColumn money(const QString& field, const QString& title, int width = 80, int minWidth = 0)
    {
        return {field, title, width, minWidth, Qt::AlignRight | Qt::AlignVCenter, 2};
    }
};

// The fitting rule: spare = clientWidth - sum(widths) - 11 (row indicator) - one per column
// when column lines are drawn; shared equally in whole pixels among the columns with a
// minimum width, none of them below its minimum. Returns the new widths.
QList<int> fitColumnWidths(int clientWidth, const QList<int>& widths, const QList<int>& minimums,
                           bool columnLines);

class DataGrid : public QTableView {
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setColumns(const QList<GridColumn>& columns);
    QList<GridColumn> columns() const;

    // Shows the rows of an open query or table (all fields when no columns are set) and keeps
    // the source's cursor on the selected row. `reload()` reads the source again.
    void setSource(db::Query* query);
    void setSource(db::Table* table);
    void setSource(db::KeysetList* list);
    // Shows `list` at its row `at` (as its findRow() or findRecordId() read it) with the rows
    // either side, and selects it; from the list's start when `at` is empty.
    void setSource(db::KeysetList* list, const QVariantList& at);
    // The same at the row whose key fields' values (in the list's order) and identity are known
    // (a row just written): the window is read from the row on by one seek, the row with it,
    // instead of reading the row first. Keys the row no longer holds find it by its identity;
    // a row no longer in the list shows the list from its start.
    void setSourceAt(db::KeysetList* list, const QVariantList& keys, qint64 id);
    void clearSource();
    void reload();

    bool isEmpty() const;            // no row to show
    int rowCount() const;            // reads every row of the source
    // Selects the first row whose `field` equals `value` (text compared as stored, without
    // trailing blanks) and returns it; -1 (selection unchanged) when none.
    int findRow(const QString& field, const QVariant& value);
    // Selects the row with identity `id` (see recordId()) and returns it; -1 when none.
    int findRecordId(qint64 id);
    // The same for a row whose key fields' values (a keyset list's keys, in its order) were read
    // with its identity: over a list the window is read from the row on by one seek, the row
    // with it, instead of reading the row first. Keys the row no longer holds find it by its
    // identity alone.
    int findRecordAt(const QVariantList& keys, qint64 id);
    void selectFirst();              // selects the first row
    void selectLast();               // selects the last row
    void selectPrior();              // the row before the selected one, read on past the window's start
    void selectNext();               // the row after the selected one, read on past the window's end
    int currentRow() const;          // -1 when there is none
    void setCurrentRow(int row);     // also moves the source's cursor
    QVariant value(int row, const QString& field) const;
    QVariant currentValue(const QString& field) const;
    // The identity of the source's row shown at `row` (see db::Query::recordId()); 0 when none.
    qint64 recordId(int row) const;
    qint64 currentRecordId() const;

    // A background for some rows (nullopt: the normal one), e.g. closed customers on yellow.
    void setRowColour(std::function<std::optional<QColor>(const QVariantMap& row)> colour);
    // Called after the selection moved to another row.
    void setRowChanged(std::function<void(int row)> changed);

    void sortByColumn(int column, Qt::SortOrder order);
    // For lists whose order is read from the database: a clicked title no longer sorts the
    // rows; `clicked` receives the column instead.
    void setTitleClicked(std::function<void(int column)> clicked);
    // Draws the title of `column` in bold (the column a list is sorted by); -1: none.
    void setBoldTitle(int column);

    // Applies the fitting rule to the current width.
    void fitColumns();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Moves past either end of a window read more of its source first; Ctrl+Home and Ctrl+End
    // go to the source's own first and last rows.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // A double-click on a grid without rows still reports doubleClicked (with no index), so a
    // form can say why there is nothing to open.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    void moveSourceTo(int row);
    // Lets go of a window's rows further than a margin from the rows shown and the selected row.
    void trimWindow();
    // Selects `row` of a window just read around it and brings it into view.
    void showAnchoredRow(int row);
};

} // namespace ui
