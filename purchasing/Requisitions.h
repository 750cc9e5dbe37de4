// Requisitions: stock taken for the workshop's own use (CBREQUISITION), with its lines
// (CBREQDET). A requisition is numbered "REQ-" + n from the company's one stock-order counter; one
// that draws down stock takes each line's quantity off the item's stock on hand and gives it back
// when the line goes. Every routine that writes is one transaction: it does all it says or
// throws db::Error and writes nothing; a refusal is returned as a result and writes nothing.
//
// Use:
//     using namespace purchasing;
//     const QString number = takeRequisitionNo(connection, 1);   // "REQ-42": used up at once
//     saveRequisition(connection, 1, number, {.whoFor = "Sam", .date = day, .drawDown = true}, true);
//     saveRequisitionLine(connection, 1, number, 0, {"PUMP", sys::Quantity::whole(3)});  // on hand - 3
#pragma once

#include <optional>

#include <QDate>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace purchasing {

class RowSteps;

// ---- Messages of the requisition screens

inline const QString kRequisitionCaption = QStringLiteral("Requisition");
inline const QString kRequisitionsCaption = QStringLiteral("Requisitions");
inline const QString kMaintainingRequisitionsCaption = QStringLiteral("Maintaining requisitions for :  ");
inline const QString kRequisitionSaveFailedText = QStringLiteral("Save did not succeed. Try again.");
inline const QString kRequisitionLineSaveFailedText = QStringLiteral("Save did not succeed.  Try again.");
inline const QString kRequisitionDetailsDeleteFailedText =
    QStringLiteral("Could not delete details..is someone else accessing them?");
inline const QString kRequisitionDeleteFailedText = QStringLiteral("Could not delete requisition.  Is someone else using it?");
inline const QString kRequisitionItemNotFoundText = QStringLiteral("Could not find that stock item.");
inline const QString kNoRequisitionsText = QStringLiteral("No requisitions between those dates.");
inline const QString kRequisitionPreviewStillActiveText =
    QStringLiteral("The requisition preview is still active.  Close it.");
inline const QString kAddingRequisitionLineText = QStringLiteral("Adding to requisition.");
inline const QString kEditingRequisitionLineText = QStringLiteral("Editing requisition item.");

// ---- Requisitions

// REQNOCOY of a requisition and of its lines: number, "-", company code ("REQ-42-1").
QString requisitionKey(const QString& reqNo, int coyCode);

// Takes the company's next stock-order number through the shared counter, in a transaction of
// its own, and returns it as a requisition number ("REQ-42"): used up whether or not saved.
QString takeRequisitionNo(db::Connection& connection, int coyCode);

struct Requisition {
    qint64 id = 0;
    QString reqNo;    // REQNO
    QString key;      // REQNOCOY
    QString whoFor;   // WHOFOR
    QString reason;   // REASON
    QDate date;       // REQDATE
    bool drawDown = false;  // DRAWDOWN 1
};

std::optional<Requisition> readRequisition(db::Connection& connection, int coyCode, const QString& reqNo);
std::optional<Requisition> requisitionById(db::Connection& connection, qint64 id);
// The company's requisitions in the order they were entered.
RowSteps companyRequisitions(db::Connection& connection, int coyCode);

// What the requisition's boxes hold.
struct RequisitionEntry {
    QString whoFor;   // "Who by : "
    QString reason;   // "Reason :"
    QDate date;       // "Date :"
    bool drawDown = false;  // "Draw down stock"
};

enum class RequisitionSave { Saved, Missing, Duplicate };
// Writes a new requisition under `reqNo` or the boxes of the existing one. Ticking "Draw down
// stock" on a saved requisition takes its lines' quantities off stock on hand, unticking it
// gives them back, so that deleting its lines later gives back exactly what was taken.
RequisitionSave saveRequisition(db::Connection& connection, int coyCode, const QString& reqNo,
                                const RequisitionEntry& entry, bool adding);

// Removes the requisition with all its lines, each line's quantity given back when it draws
// down stock. Returns false when the requisition is not on file.
bool deleteRequisition(db::Connection& connection, int coyCode, const QString& reqNo);

// ---- Lines

// The company's item with stock code `code` (exact, trimmed), as a line shows it.
struct RequisitionItem {
    QString matCode;
    QString desc;     // MATDESC
    bool active = true;  // MATACTIVE not 0
};
std::optional<RequisitionItem> findRequisitionItem(db::Connection& connection, int coyCode, const QString& code);

struct RequisitionLineEntry {
    QString matCode;          // "Stock Code :"
    sys::Quantity quantity;   // "Quantity"
};

enum class RequisitionLineResult { Saved, RequisitionMissing, LineMissing, ItemMissing };
struct RequisitionLineSaved {
    RequisitionLineResult result = RequisitionLineResult::Saved;
    qint64 id = 0;
};
// Adds (lineId 0) or rewrites a line of the requisition; when it draws down stock, the line's
// old quantity goes back onto its old item and the new quantity comes off the new one. Refused
// for a requisition not on file and a code that names none of the company's items.
RequisitionLineSaved saveRequisitionLine(db::Connection& connection, int coyCode, const QString& reqNo, qint64 lineId,
                                         const RequisitionLineEntry& entry);

// Removes a line, its quantity given back when the requisition draws down stock. Returns false
// when the line is not one of the requisition's.
bool deleteRequisitionLine(db::Connection& connection, int coyCode, const QString& reqNo, qint64 lineId);

// Whether the company has a requisition dated between `from` and `to` (inclusive) with at least
// one line: the report has something to print.
bool requisitionLinesBetween(db::Connection& connection, int coyCode, const QDate& from, const QDate& to);

} // namespace purchasing
