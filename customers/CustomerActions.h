// Customer actions (CLICONTACT rows of kind "WAR"): the filtered list of the actions centre, a
// customer's actions as the action form saves and deletes them, and the customer action written
// beside each new due service of a service item, with the due services' own changes.
#pragma once

#include <QDate>
#include <QString>
#include "platform/system/Clock.h"
#include "platform/system/Money.h"

namespace db {
class Connection;
class Query;
}

namespace customers {

inline const QString kActionKind = QStringLiteral("WAR");

enum class ActionStatus { All, OpenOnly, ClosedOnly };
enum class ActionSearch { None, IdCode, Description };

struct ActionListFilter {
    int coyCode = 0;
    QString conCode = kActionKind;
    ActionSearch search = ActionSearch::None;
    QString text;  // trimmed box text; the condition is left out when empty
    ActionStatus status = ActionStatus::All;
    QDate from;    // CONDATE from, included
    QDate to;      // CONDATE to, included
    QString orderField = QStringLiteral("OPENDATE");
    bool descending = false;
};

// Fills `query` with the list of the filter and opens it. Each row carries the customer's
// FULLNAME beside the action's columns. A typed "%" or "_" is looked for as itself.
void openActionList(db::Query& query, const ActionListFilter& filter);

// The order columns a caller may name.
bool isActionOrderField(const QString& field);

// One action of a customer as the action form holds it.
struct CustomerAction {
    int coyCode = 0;
    QString cliCode;
    QString matCode;      // a stock item, or empty
    QString description;
    QString keyCode;
    QString actCode;
    QString regId;
    QDate opens;
    QDate due;
    QString begins;       // times as typed, "12:00:00"
    QString finishes;
    bool closed = false;
    sys::Money paid;
};
// Opens in `query` the actions of customer `cliCode` of the company; none for an empty code.
void openCustomerActions(db::Query& query, int coyCode, const QString& cliCode);
// Adds the action (`id` 0) or changes the action `id`; returns its id. Throws db::Error, also
// when the action `id` is no longer on file.
qint64 saveCustomerAction(db::Connection& connection, const CustomerAction& action, qint64 id);
// Deletes the action `id` (nothing when it is gone already). Throws db::Error.
void deleteCustomerAction(db::Connection& connection, qint64 id);

// The customer action that lists a new due service of a service item with the customer's other
// actions: description = item description + " " + service, key = registration, alternate id =
// the item's id, started today, due on the service's date, times "12:30:00".
struct ItemActionEntry {
    int coyCode = 0;
    QString cliCode;
    QString itemDesc;
    QString itemRegio;
    qint64 itemId = 0;
    QString action;
    QDate due;
};
void insertItemCustomerAction(db::Connection& connection, const ItemActionEntry& entry,
                              const QDate& today = sys::today());
// The due service itself (PMITEMHIST), not yet reminded.
void insertItemAction(db::Connection& connection, const ItemActionEntry& entry);
// Deletes the due service `id` (PMITEMHIST). Throws db::Error.
void deleteItemAction(db::Connection& connection, qint64 id);
// Marks the due service `id` as reminded. Throws db::Error.
void markItemActionReminded(db::Connection& connection, qint64 id);

} // namespace customers
