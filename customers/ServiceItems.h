// Customers' service items (PMCUSTITEMS) and their due services (PMITEMHIST): the six kinds with
// the captions of their fields, the registration rule, writing and deleting an item, the hub's
// list and searches, and an item's service history.
#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
class Query;
}

namespace customers {

struct ItemKind {
    QString code;         // stored ITEMTYPE
    QString listName;     // the hub's list choice
    QString controlCode;  // the company's default kind in CBCNTRL
    // Item form captions: registration, description, ITEMID1, ITEMID2, ITEMID3, date, ITEMID4, ITEMID5.
    QStringList formCaptions;
    // Hub grid titles: registration, ITEMID1 .. ITEMID4, and the search label.
    QStringList gridTitles;
    QString searchLabel;
};

const QList<ItemKind>& itemKinds();
// The kind whose stored code is `code`; nullptr for none.
const ItemKind* itemKind(const QString& code);
// Index in itemKinds() of the company's default kind (ITEMTYPE of CBCNTRL): empty is the first,
// an unknown code is -1.
int kindIndexForControlCode(const QString& controlCode);

inline const QString kItemNeedsCustomer = QStringLiteral("Please enter a valid customer code!");
inline const QString kWofInFuture = QStringLiteral("The WOF issued date cannot be in the future!");
inline const QString kItemNeedsRegistration = QStringLiteral("Please enter a unique registration/id number.");
inline const QString kItemSaveFailed = QStringLiteral("Could not save this item.  Try again.");
inline const QString kItemDeleteFailed =
    QStringLiteral("Could not delete that item, or its history. Check no one was also using it.");

// The full name of the customer holding an active item of the company with registration
// `regio` (compared in upper case); nullopt when no active item holds it. The first item found
// with that registration decides.
std::optional<QString> registrationOwner(db::Connection& connection, int coyCode, const QString& regio);
QString registrationTakenText(const QString& regio, const QString& owner);

struct ServiceItem {
    qint64 itemId = 0;  // 0 for a new item
    int coyCode = 0;
    QString cliCode;
    QString itemType;
    QString regio;
    QString desc;
    QString id1, id2, id3, id4, id5;
    QString typeCode;  // general items: the GWTYPE code
    QDate date;
    bool custOwns = true;
    bool active = true;
    QString notes;
};

// Reads an item; nullopt when it is not there.
std::optional<ServiceItem> loadItem(db::Connection& connection, qint64 itemId);
// Inserts (itemId 0) or rewrites the item; returns its ITEMID. Throws db::Error on failure,
// with nothing written. The registration is stored in upper case; a general item's type code
// is kept in ITEMCODE.
qint64 saveItem(db::Connection& connection, const ServiceItem& item);
// Deletes the item's due services and then the item, in one transaction; false when the item
// is not there or a deletion fails (nothing is then deleted).
bool deleteItem(db::Connection& connection, int coyCode, qint64 itemId);

struct ItemListFilter {
    int coyCode = 0;
    QDate from;
    QDate to;
    int active = 1;
    QString itemType;
    QString orderField = QStringLiteral("ITEMREGIO");
    bool descending = true;
};
// Opens the hub's list with each item's customer FULLNAME.
void openItemList(db::Query& query, const ItemListFilter& filter);
bool isItemOrderField(const QString& field);

enum class ItemSearch { Registration, Description };
// The registration of the first of the company's items (of any kind) whose registration or
// description contains `text`, typed wildcards looked for as themselves; empty when none.
QString findItemRegistration(db::Connection& connection, int coyCode, ItemSearch search, const QString& text);

// The lines of the invoices raised for item `itemId`, oldest invoice first; each line is joined
// to its own invoice of the same company.
void openServiceHistory(db::Query& query, int coyCode, const QString& itemId);

// What a screen opened from the items hub knows of the item it works on, as the hub showed it
// when it opened the screen: the screen reads no other screen.
struct ServiceItemContext {
    db::Connection* connection = nullptr;
    int coyCode = 0;
    qint64 itemId = 0;  // 0: no item
    QString cliCode;
    QString regio;
    QString desc;
};

} // namespace customers
