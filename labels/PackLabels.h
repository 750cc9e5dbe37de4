// Quantity and weight labels: the 102 mm long price label of a pack of one stock item, read along
// its length, with the description, the bars, the price per unit or per kilogram (or the special
// text), the number of units or the net weight, the total, the packed-on and best-before dates,
// the business's name and address and, on request, lines of the item's long description. What
// the set-up forms load and work out, and the eight layouts (label type x long description, for
// each kind) built into a one-page label.
#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/report/Document.h"
#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace labels {

enum class PackKind { Quantity, Weight };

// The set-up forms' words.
inline const QString kNoBarCode = QStringLiteral("There is no barcode for this stock item.  Cannot print a label.");
inline const QString kBarCodeNot13 = QStringLiteral("The barcode may not be valid. It does not have 13 characters.");
inline const QString kEnterUnits = QStringLiteral("Please enter the number of units.");
inline const QString kEnterWeight = QStringLiteral("Please enter a weight amount.");
inline const QString kLabelsCaption = QStringLiteral("Labels");  // the caption of their previews
inline const QString kLabelsStillActive = QStringLiteral("The labels preview is still active.  Close it.");
inline const QString kOnSpecial = QStringLiteral("is on special.");

// The stock item a pack label is made for, as the set-up form loads it: prices as the counter
// charges them, the special price only while the item is on special on the day it was loaded.
struct PackItem {
    QString matCode;
    QString barCode;
    QString desc;
    sys::Money price;
    std::optional<sys::Money> special;

    sys::Money unitPrice() const { return special.value_or(price); }
};

// The company's item with stock code `matCode` on `day`; nullopt when there is none. Throws
// db::Error.
std::optional<PackItem> loadPackItem(db::Connection& connection, int coyCode, const QString& matCode, const QDate& day);

// Whether a stored bar code can go on a label.
enum class BarCodeCheck { Missing, Not13, Fine };
BarCodeCheck checkBarCode(const QString& barCode);

// The total of `amount` units (or kilograms) at `unitPrice`, to the cent.
sys::Money packTotal(sys::Money unitPrice, sys::Quantity amount);

// The address line of the company's labels: "<address 1>, <address 2>, PH <phone>".
QString packAddress(const QString& address1, const QString& address2, const QString& phone);
// A label date: day, month and two-digit year separated by blanks ("29 02 24").
QString packDate(const QDate& date);

// The business name and address line the company's labels print (CBCNTRL). Throws db::Error.
struct PackBusiness {
    QString name;
    QString address;
};
PackBusiness packBusiness(db::Connection& connection, int coyCode);

// What the set-up form hands a layout.
struct PackLabel {
    int iCoyCode = 0;
    QString sMatCode;   // the loaded item's stock code
    QString sWeight;    // the number of units or the weight exactly as typed
    QString sTotal;     // the total as the form shows it
    QString sPacked;    // packed-on date, or empty when dates are not included
    QString sUse;       // best-before date, likewise
    QString sName;      // the business name
    QString sAddress;   // the business address line
    bool noPrice = false;  // "Do not include price on labels"
};

// One layout: the class the set-up form chooses by kind, label type (0 Brother QL DK-11240, any
// other Dymo 99014) and long description.
struct PackLayout {
    const char* className;
    PackKind kind;
    bool dymo;
    int longDescLines;  // 0 on the layouts without long description
};
const PackLayout& packLayout(PackKind kind, int labelType, bool longDescription);

// The one-page label of the item (none when the item is not found). Specials are judged on
// `day`; the long description is read from the data folder's LongDesc.ini. Throws db::Error.
report::Document buildPackLabel(db::Connection& connection, const PackLayout& layout, const PackLabel& label,
                                const QDate& day);

} // namespace labels
