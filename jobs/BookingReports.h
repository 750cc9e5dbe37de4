// The printed lists of a day's workshop bookings: by service, and by arrival time.
#pragma once

#include <QDate>
#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace jobs {

// The caption of the bookings lists' previews.
inline const QString BookingsCaption = QStringLiteral("Bookings");

// Throw db::Error or report::Error when the list cannot be read or built.
report::Document buildBookingsByService(db::Connection& connection, int coyCode, const QString& service,
                                        const QDate& day);
report::Document buildBookingsByDate(db::Connection& connection, int coyCode, const QDate& day);

} // namespace jobs
