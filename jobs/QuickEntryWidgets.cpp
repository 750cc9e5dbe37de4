// Small pieces shared by the job card form and quick entry.
#include "jobs/QuickEntryWidgets.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/WriteFailure.h"

namespace jobs::quick_entry {

// Stand-alone helpers: they colour a widget, build a row navigator from three callbacks, read
// dates out of query values, word the charge unit, fill a description box and look an activity up.
// The one thing remembered between calls is the name fillDescription last filled in, kept on the
// box itself as a dynamic property, so it goes when the box goes. lookUpActivity reports a failed
// read to the user itself and returns a plain result.
void paintBackground(QWidget* widget, const QColor& colour)
{
    // A plain child widget lets its parent's background show through unless it fills its own, so
    // the palette change alone would not be seen.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

QHBoxLayout* rowNavigator(QWidget* parent, std::function<void(int)> move, std::function<int()> current,
                          std::function<int()> count)
{
    auto* layout = new QHBoxLayout;
    layout->addWidget(new ui::RecordNavigator(
        parent, ui::RecordNavigator::Cursor{.count = std::move(count), .current = std::move(current), .moveTo = std::move(move)}));
    layout->addStretch();
    return layout;
}

QDate dateOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    // Text must be in ISO form, such as 2024-03-05; empty text gives an invalid QDate, so test
    // isValid() before using the result.
    return QDate::fromString(value.toString().trimmed(), Qt::ISODate);
}

QString unitsText(int noMinutes)
{
    // Whole units: a company without minutes per unit shows no units per hour.
    const int perHour = int(company::chargeUnits(60, noMinutes));
    // Just 1 takes the singular, so 0 reads "0 charge units".
    const auto units = [](int n, const QString& one, const QString& many) {
        return QString::number(n) + QLatin1Char(' ') + (n == 1 ? one : many);
    };
    return QStringLiteral("There are %1 in each charge unit and %2 in each hour.")
        .arg(units(noMinutes, QStringLiteral("minute"), QStringLiteral("minutes")),
             units(perHour, QStringLiteral("charge unit"), QStringLiteral("charge units")));
}

void fillDescription(QLineEdit* box, const QString& activityName)
{
    static const char* const filledProperty = "quickEntry_filledDescription";
    const QString filled = box->property(filledProperty).toString();
    // With "Welding" filled in earlier, a box still reading "Welding" takes the new name, while
    // "Welding, left door" differs from the remembered name and is kept.
    if (!box->text().trimmed().isEmpty() && box->text() != filled)
        return;
    box->setText(activityName);
    box->setProperty(filledProperty, activityName);
}

ActivityLookup lookUpActivity(db::Connection* connection, int coyCode, const QString& code)
{
    ActivityLookup activity;
    activity.label = QStringLiteral("Not found!");
    if (!connection)
        return activity;
    try {
        db::Query q(*connection);
        q.setSql(QStringLiteral("SELECT JOBDESC FROM JOBCODE WHERE COYCODE = :coy AND JOBCODE = :code"));
        q.bind(QStringLiteral("coy"), coyCode);
        q.bind(QStringLiteral("code"), code.trimmed());
        q.open();
        if (q.eof())
            return activity;
        activity.found = true;
        activity.name = q.asString(QStringLiteral("JOBDESC"));
        activity.label = activity.name;
    } catch (const db::Error& e) {
        // The label was preset to "Not found!", which a failed read has not shown to be true.
        activity.label.clear();
        ui::showWriteFailure(e, ActivityNotReadText);
    }
    return activity;
}

} // namespace jobs::quick_entry
