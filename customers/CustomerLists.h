// The printed customer lists of a company: addresses, phone numbers with each customer's
// contacts, and the contact reminders due today. Each list is captioned "Registrations report"
// while previewed, so the actions centre runs one at a time.
#pragma once

#include <QDate>
#include <QString>

#include "platform/report/Document.h"
#include "platform/system/Clock.h"

class QWidget;

namespace db {
class Connection;
}

namespace customers {

inline const QString kListPreviewCaption = QStringLiteral("Registrations report");

// The business name of the company (CBCNTRL), empty when the company has no control row.
QString businessName(db::Connection& connection, int coyCode);

// The lists, on A4 portrait. `coyCode` is the company code as decimal text, as the openers pass
// it; `today` is the date the reminder notices are due on.
report::Document addressListReport(db::Connection& connection, const QString& coyCode);
report::Document phoneListReport(db::Connection& connection, const QString& coyCode);
report::Document reminderNoticesReport(db::Connection& connection, const QString& coyCode,
                                       const QDate& today = sys::today());

// Shows a list in the modal preview (saving offers CSV, PDF and spreadsheet); returns when it
// is closed. Errors are shown, never thrown.
void previewList(const report::Document& document, QWidget* parent);

} // namespace customers
