// Loyalty card rules of a customer's arrangement: the company's card types, the next card number
// of a type, and the test a card number must pass before it is stored.
#pragma once

#include <optional>

#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace customers {

inline const QString kNoCardTypes = QStringLiteral("Please create a loyalty card first.");
inline const QString kCardTypeNotFound =
    QStringLiteral("Could not find that loyalty card type. If you deleted it change client's card.");
inline const QString kCardRefused = QStringLiteral("Duplicate loyalty card number. Or not in the specified range!");
inline const QString kLoyaltySaveFailed = QStringLiteral("Save failed. Try again.");
inline const QString kConfirmLoyaltyDelete = QStringLiteral("Deletion removes all customer's points. Proceed?");

struct CardType {
    QString name;
    double minimumPoints = 0;
    double pointValue = 0;
    qint64 first = 0;  // 0: no range
    qint64 last = 0;   // 0: no upper bound
};

// The company's card type names, in table order.
QStringList cardTypeNames(db::Connection& connection, int coyCode);

// The company's card type of that name; nullopt when the company has none of that name.
std::optional<CardType> findCardType(db::Connection& connection, int coyCode, const QString& name);

// The number proposed for a new card of `typeName`: the last stored card of that type in the
// company (in table order) plus one, else the first number of the type's range (`fallback` when
// the type is unknown).
qint64 proposeCardNumber(db::Connection& connection, int coyCode, const QString& typeName, qint64 fallbackFirst);

// Whether `cardNumber` may be stored for `cliCode`: no other customer of the company holds it, and
// it lies within the range of `type` (a type without range, or no type, takes any number).
bool cardNumberAccepted(db::Connection& connection, int coyCode, const QString& cliCode, qint64 cardNumber,
                        const std::optional<CardType>& type);

// A card number typed in a box: a whole number, or nullopt with `error` set.
std::optional<qint64> parseCardNumber(const QString& text, QString* error = nullptr);

// A customer's arrangement as the arrangement form holds it.
struct LoyaltyArrangement {
    int coyCode = 0;
    QString cliCode;
    bool cash = false;      // CUSTTYPE "CASH", else "INV"
    double discount = 0;    // a percent
    bool active = false;    // a loyalty card is held
    QString cardType;       // with `active`: a card type of the company
    QDate start;
    QDate stop;
    qint64 cardNumber = 0;
};
enum class LoyaltySave { Saved, NoCardType, CardRefused };
// Stores the arrangement of the customer in one write transaction: the customer's row is changed
// when there is one (its points stay), else added with no points. An active card needs a card
// type of the company and a number that passes the card number test, both checked inside the
// transaction so that two desks never store one number; a refusal writes nothing. Without a card
// the card's type and number are cleared and its dates kept. Throws db::Error.
LoyaltySave saveLoyaltyArrangement(db::Connection& connection, const LoyaltyArrangement& arrangement);

// Deletes the loyalty arrangement of customer `cliCode` of company `coyCode`, and with it the
// customer's points. Throws db::Error.
void deleteLoyaltyCard(db::Connection& connection, int coyCode, const QString& cliCode);

} // namespace customers
