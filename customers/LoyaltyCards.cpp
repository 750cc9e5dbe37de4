// Loyalty card rules: card types, the proposed card number and the card number test.
#include "customers/LoyaltyCards.h"

#include "company/LinkKeys.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"

namespace customers {

// Reads a company's card types from QJLOYALTY and keeps the customers' arrangements in CBLOYALTY,
// where HOLDNAME ties a card to its type by name. A form can propose a number with
// proposeCardNumber and read the typed one with parseCardNumber. Neither reserves anything, so
// saveLoyaltyArrangement looks up the type and tests the number itself before it writes.
QStringList cardTypeNames(db::Connection& connection, int coyCode)
{
    // The card types are the companion point-of-sale product's: without its table there are none.
    if (!connection.hasTable(QStringLiteral("QJLOYALTY")))
        return {};
    db::Query q(connection);
    q.add(QStringLiteral("SELECT LOYALTYPE FROM QJLOYALTY WHERE COYCODE = :iCoyCode ORDER BY ") + db::identity());
    q.bind(QStringLiteral(":iCoyCode"), coyCode);
    q.open();
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names.append(q.asString(QStringLiteral("LOYALTYPE")));
    return names;
}

// A database without QJLOYALTY gives the same nullopt as an unknown name, so saving an active card
// there ends in NoCardType. When two types share a name, the first in table order is taken.
std::optional<CardType> findCardType(db::Connection& connection, int coyCode, const QString& name)
{
    if (!connection.hasTable(QStringLiteral("QJLOYALTY")))
        return std::nullopt;
    db::Query q(connection);
    q.add(QStringLiteral("SELECT * FROM QJLOYALTY WHERE COYCODE = :iCoyCode AND LOYALTYPE = :sType ORDER BY ")
          + db::identity());
    q.bind(QStringLiteral(":iCoyCode"), coyCode);
    q.bind(QStringLiteral(":sType"), name);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    CardType type;
    type.name = q.asString(QStringLiteral("LOYALTYPE"));
    type.minimumPoints = q.asDouble(QStringLiteral("LOYALMIN"));
    type.pointValue = q.asDouble(QStringLiteral("DOLLARVAL"));
    type.first = q.asInt(QStringLiteral("CARDFIRST"));
    type.last = q.asInt(QStringLiteral("CARDLAST"));
    return type;
}

// Continues from the last row, not from the highest number: if cards 105 and 101 were stored in
// that order, 102 is proposed. The result is a suggestion only and still has to pass
// cardNumberAccepted.
qint64 proposeCardNumber(db::Connection& connection, int coyCode, const QString& typeName, qint64 fallbackFirst)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT CARDNUM FROM CBLOYALTY"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND HOLDNAME =:sCardType"));
    q.add(QStringLiteral("ORDER BY ") + db::identity());
    q.bind(QStringLiteral(":iCoyCode"), coyCode);
    q.bind(QStringLiteral(":sCardType"), typeName);
    q.open();
    if (!q.isEmpty()) {
        q.last();
        return q.asInt(QStringLiteral("CARDNUM")) + 1;
    }
    const std::optional<CardType> type = findCardType(connection, coyCode, typeName);
    return type ? type->first : fallbackFirst;
}

bool cardNumberAccepted(db::Connection& connection, int coyCode, const QString& cliCode, qint64 cardNumber,
                        const std::optional<CardType>& type)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT CARDNUM FROM CBLOYALTY"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND CLICODE <>:sCliCOde"));
    q.add(QStringLiteral("AND CARDNUM =:iCardNum"));
    q.bind(QStringLiteral(":iCoyCode"), coyCode);
    q.bind(QStringLiteral(":sCliCode"), cliCode);
    q.bind(QStringLiteral(":iCardNum"), cardNumber);
    q.open();
    if (!q.isEmpty())
        return false;
    // A first number of 0 switches the whole range off, so the last number is then ignored too.
    if (!type || type->first == 0)
        return true;
    if (cardNumber < type->first)
        return false;
    // Both ends belong to the range: with 100 to 199, the numbers 100 and 199 pass and 200 fails.
    // With a last number of 0, everything from 100 up passes.
    return !(type->last != 0 && cardNumber > type->last);
}

// Outer spaces are dropped, so " 1204 " gives 1204, while an empty box, "12.5" or a number too
// large for 64 bits gives nullopt. Negative numbers parse; on success the error text is left
// untouched.
std::optional<qint64> parseCardNumber(const QString& text, QString* error)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("'%1' is not a valid whole number.").arg(text.trimmed());
        return std::nullopt;
    }
    return n;
}

LoyaltySave saveLoyaltyArrangement(db::Connection& connection, const LoyaltyArrangement& a)
{
    db::Transaction transaction(connection);
    if (a.active) {
        const std::optional<CardType> type = findCardType(connection, a.coyCode, a.cardType);
        if (!type)
            return LoyaltySave::NoCardType;
        if (!cardNumberAccepted(connection, a.coyCode, a.cliCode, a.cardNumber, type))
            return LoyaltySave::CardRefused;
    }
    // These values serve both the update and the insert. Card number 0 marks an arrangement
    // without a card, which is how the loyalty list knows to leave it out.
    QVariantMap values{
        {QStringLiteral("DISCOUNT"), a.discount},
        {QStringLiteral("LOYACTIVE"), a.active ? 1 : 0},
        {QStringLiteral("HOLDNAME"), a.active ? a.cardType : QString()},
        {QStringLiteral("CARDNUM"), a.active ? a.cardNumber : 0},
        {QStringLiteral("CUSTTYPE"), a.cash ? QStringLiteral("CASH") : QStringLiteral("INV")},
    };
    // Without a card the two dates are missing from the map rather than empty, so the update does
    // not touch their columns.
    if (a.active) {
        values.insert(QStringLiteral("STARTDATE"), a.start);
        values.insert(QStringLiteral("STOPDATE"), a.stop);
    }
    const QString customer = QStringLiteral("COYCODE = ? AND CLICODE = ?");
    // An update count of 0 means the customer has no row yet. The keys and the zero points join
    // the map only after that, because in the update they would wipe the points earned.
    if (connection.update(QStringLiteral("CBLOYALTY"), values, customer, {a.coyCode, a.cliCode}) == 0) {
        values.insert(QStringLiteral("COYCODE"), a.coyCode);
        values.insert(QStringLiteral("CLICODE"), a.cliCode);
        values.insert(QStringLiteral("CLIENTCOY"), company::linkKey(a.cliCode, a.coyCode));
        values.insert(QStringLiteral("POINTS"), 0);
        connection.insert(QStringLiteral("CBLOYALTY"), values);
    }
    transaction.commit();
    return LoyaltySave::Saved;
}

void deleteLoyaltyCard(db::Connection& connection, int coyCode, const QString& cliCode)
{
    // The whole row goes, so a later save for this customer inserts a new one that starts at 0
    // points.
    connection.remove(QStringLiteral("CBLOYALTY"), QStringLiteral("COYCODE = ? AND CLICODE = ?"), {coyCode, cliCode});
}

} // namespace customers
