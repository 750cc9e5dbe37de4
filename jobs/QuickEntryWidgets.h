// Small pieces shared by the job card form and quick entry: colours, the row navigator, money
// and date display, and the activity look-up.
#pragma once

#include <functional>

#include <QColor>
#include <QDate>
#include <QString>
#include <QVariant>

class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace db {
class Connection;
}

namespace jobs::quick_entry {

inline const QColor kOpenCardColour(192, 220, 192);   // money green
inline const QColor kClosedCardColour(255, 255, 0);   // yellow

void paintBackground(QWidget* widget, const QColor& colour);

// First, prior, next and last buttons over rows that `move` selects.
QHBoxLayout* rowNavigator(QWidget* parent, std::function<void(int)> move, std::function<int()> current,
                          std::function<int()> count);

// "0.00"
QDate dateOf(const QVariant& value);

// The label above the tabs: minutes in each charge unit and charge units in each hour.
QString unitsText(int noMinutes);

// An activity's name put into a description box that is empty, or that still holds the name
// an earlier activity put there: what the user typed is never overwritten nor added to.
void fillDescription(QLineEdit* box, const QString& activityName);

// What the labour screens say when a look-up cannot be read (the data busy elsewhere is said as
// such: ui::showWriteFailure).
inline const QString JobCardNotReadText = QStringLiteral("The job card could not be read.  Please try again.");
inline const QString RatesNotReadText =
    QStringLiteral("The staff member's rates could not be read.  Please try again.");
inline const QString ActivityNotReadText = QStringLiteral("The activity could not be read.  Please try again.");

// Activity `code` of the company (JOBCODE) as the labour screens look it up.
struct ActivityLookup {
    bool found = false;  // the company has the activity
    QString name;        // its JOBDESC
    QString label;       // beside the code: the name, "Not found!", or nothing when it could not be read
};

// Looks activity `code` up. A read that fails is said in the system's words (ActivityNotReadText,
// or the data busy elsewhere and the server away as such: ui::showWriteFailure) and finds nothing,
// leaving the label empty: never "Not found!" for an activity that may well exist.
ActivityLookup lookUpActivity(db::Connection* connection, int coyCode, const QString& code);

} // namespace jobs::quick_entry
