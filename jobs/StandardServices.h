// Standard services of the booking reasons: a reason's service row (QJSERVMENU), the items it
// brings to a booking (QJMENU), and the reason's mark that it has one (QJSERVICE.HASMENU).
#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace jobs {

inline const QString kReasonHasItems = QStringLiteral("This reason already has set items.");

// Stores booking reason `code` of company `coyCode` with `description`: reason row `recordId`
// rewritten, or, when it is 0, a new reason added in one write transaction that first looks for
// the code among the company's reasons: false, and nothing written, when it is there already.
// The reason's standard-service mark is left as it is. Throws db::Error.
bool saveBookingReason(db::Connection& connection, int coyCode, qint64 recordId, const QString& code,
                       const QString& description);

// Deletes booking reason row `recordId` in one write transaction that reads the reason's
// standard-service mark first: false, and nothing deleted, when the reason has a standard service
// (set up on another screen or workstation since it was shown). Throws db::Error.
bool deleteBookingReason(db::Connection& connection, qint64 recordId);

// Stores the standard service of booking reason `code` of company `coyCode` with description
// `description`: service row `menuRowId` changed, or a new row added when it is 0, and the reason
// marked as having a standard service, in one transaction. False, with nothing written, when the
// reason already has items. Throws db::Error, with nothing written.
bool saveStandardService(db::Connection& connection, int coyCode, qint64 menuRowId, const QString& code,
                         const QString& description);

// Deletes standard service row `menuRowId` of reason `code` with the reason's items, and clears the
// reason's mark, in one transaction. Throws db::Error, with nothing deleted.
void deleteStandardService(db::Connection& connection, int coyCode, qint64 menuRowId, const QString& code);

struct ServiceItem {
    QString description;
    QString stockCode;  // empty: no stock item
    int quantity = 1;
};

// Stores an item of the standard service `menuId` of reason `code`: item row `itemRowId` changed,
// or a new row added when it is 0. Returns the item's row. Throws db::Error.
qint64 saveServiceItem(db::Connection& connection, int coyCode, qint64 itemRowId, const QString& code, qint64 menuId,
                       const ServiceItem& item);

// Deletes item row `itemRowId`; false when there was no such row. Throws db::Error.
bool deleteServiceItem(db::Connection& connection, qint64 itemRowId);

} // namespace jobs
