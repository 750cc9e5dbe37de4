// The dates of a report dialog: a From and a To date in the long date format, To today (or some
// days ahead) and From some days before. Where the From date is optional the box "Enter 'From'
// &date" shows it, set afresh to its default each time it is ticked; unticked, the range starts
// on 1 January 1900 and only the To date counts. A dialog of one date has the To date alone.
#pragma once

#include <QDate>
#include <QString>

class QCheckBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QWidget;

namespace ui {

// The start of a range whose From date is not asked for.
inline const QDate EarliestDate(1900, 1, 1);

class DateRange {
public:
    struct Setup {
        QString fromText = QStringLiteral("&From");
        QString toText = QStringLiteral("&To");
        QString toTextWithFrom;    // the To caption while the From date shows (empty: toText)
        int daysBack = 365;        // From = today - daysBack
        int daysAhead = 0;         // To = today + daysAhead
        bool optionalFrom = false;  // the "Enter 'From' &date" box
        bool toOnly = false;        // one date: the To date
    };

    DateRange(QWidget* parent, const Setup& setup);

    QCheckBox* FromCheck = nullptr;  // optional From only
    QLabel* FromLabel = nullptr;     // none with one date
    QDateEdit* FromPicker = nullptr;
    QLabel* ToLabel = nullptr;
    QDateEdit* ToPicker = nullptr;

    // Whether the From date counts.
    bool hasFrom() const;
    // The From date; 1 January 1900 when it does not count.
    QDate from() const;
    QDate to() const;

    // The defaults: the dates from today, the From box unticked (its date hidden).
    void reset();
    // The From box: shows the From date (at its default) when ticked, hides it when not.
    void FromCheckClick();

    // Lays the dates out in two columns from `row` on; `row` ends past the last row used.
    void addTo(QGridLayout* grid, int& row);

private:
    Setup setup_;
};

} // namespace ui
