// Banks and bank accounts: their saves, deletions and in-use checks.
#include "cashbook/BankRecords.h"

#include <QVariantMap>

#include "cashbook/CashBook.h"
#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/system/Display.h"

namespace cashbook {

namespace {

// Reads and writes the bank rows in CBBKHDR and the account rows in CBBNKACT, with count and
// lookup queries deciding whether a write may go ahead. The routines that write open a
// db::Transaction, check against the data inside it and commit last, so an early return leaves
// nothing committed. Adding and changing an account share checkAccount, which both judges the
// entry and fills the field map that is then written. Codes and account numbers are trimmed before
// they are compared or stored, so callers can pass the text of a box as it is.
bool any(db::Connection& connection, const QString& sql, const QVariantList& values)
{
    return connection.scalar(sql, values).toInt() > 0;
}

// BANKCODE is left out on purpose: addBank adds it to the map, while updateBank writes the map as
// it is and so cannot change the key. The bank's defaultAccount is left out too, so a save leaves
// DEFAULTACC alone.
QVariantMap bankFields(const Bank& b)
{
    return {{QStringLiteral("NAME"), b.name},           {QStringLiteral("BRANCH"), b.branch},
            {QStringLiteral("POST_ADDR1"), b.postAddr1}, {QStringLiteral("POST_ADDR2"), b.postAddr2},
            {QStringLiteral("POST_ADDR3"), b.postAddr3}, {QStringLiteral("POSTCODE"), b.postCode},
            {QStringLiteral("PHY_ADDR1"), b.phyAddr1},   {QStringLiteral("PHY_ADDR2"), b.phyAddr2},
            {QStringLiteral("PHY_ADDR3"), b.phyAddr3},   {QStringLiteral("PHONENO"), b.phone},
            {QStringLiteral("FAXNO"), b.fax},            {QStringLiteral("EMAIL"), b.email},
            {QStringLiteral("CONTACT"), b.contact}};
}

// A counter box's number, when it is a whole number the counter field can count on from.
std::optional<qint64> counterValue(db::Connection& connection, const QString& field, const QString& typed)
{
    bool ok = false;
    const double value = sys::readNumber(typed.trimmed(), &ok);
    if (!ok || !db::fitsCounter(connection, QStringLiteral("CBBNKACT"), field, value))
        return std::nullopt;
    // The cast would drop a fraction, so it must stay behind the fitsCounter test above.
    return qint64(value);
}

// The checks that adding and changing an account share, and the fields both write.
AccountSave checkAccount(db::Connection& connection, int coyCode, const BankAccountEntry& e, QVariantMap& fields,
                         QString& bankLink)
{
    const QString bank = e.bankCode.trimmed();
    const QString acct = e.acctNo.trimmed();
    if (bank.isEmpty())
        return AccountSave::NoBankCode;
    if (acct.isEmpty())
        return AccountSave::NoAcctNo;
    if (!bankExists(connection, bank))
        return AccountSave::UnknownBank;
    // The typed texts are compared before they are read as numbers, so two boxes with the same
    // unreadable text are reported as SameCounters and not as BadCounter.
    if (e.lastRef.trimmed() == e.lastCheque.trimmed())
        return AccountSave::SameCounters;
    const auto lastRef = counterValue(connection, QStringLiteral("LASTREFNO"), e.lastRef);
    const auto lastCheque = counterValue(connection, QStringLiteral("LASTCHQ"), e.lastCheque);
    if (!lastRef || !lastCheque)
        return AccountSave::BadCounter;
    // Catches equal numbers typed differently, such as 7 and 07, which pass the text comparison
    // above.
    if (*lastRef == *lastCheque)
        return AccountSave::SameCounters;
    // The account's own number is excluded from the search, so saving the present default account
    // again is not refused.
    if (e.isDefault && otherDefaultAccount(connection, coyCode, acct))
        return AccountSave::SecondDefault;
    // The key is handed back before the last check, and callers may refuse after that, so a filled
    // bankLink does not mean the account was saved; the result must be looked at first.
    bankLink = accountKey(coyCode, bank, acct);
    // The key's length is tested against the schema's column width; for example
    // 1-020100-1234567-00 needs 19 characters. When the schema has no such field the test is
    // skipped.
    const db::Field* width = db::Schema::instance().get(QStringLiteral("CBBNKACT")).field(QStringLiteral("BANKLINK"));
    if (width && bankLink.size() > width->width)
        return AccountSave::KeyTooLong;
    // These fields are written both on adding and on changing, so a change also sets BRALLOC,
    // BRANCH and LINKCODE back to the values here. COYCODE, ACCTNO and the balances are absent,
    // which keeps a change from touching them. Without overdraft the limit is stored as zero,
    // whatever amount the entry holds.
    fields = {{QStringLiteral("BANKCODE"), bank},
              {QStringLiteral("DESC"), e.description},
              {QStringLiteral("LASTREFNO"), double(*lastRef)},
              {QStringLiteral("LASTCHQ"), double(*lastCheque)},
              {QStringLiteral("BANKLINK"), bankLink},
              {QStringLiteral("DEFAULT"), e.isDefault ? 1 : 0},
              {QStringLiteral("BRALLOC"), 0},
              {QStringLiteral("BRANCH"), QStringLiteral("0")},
              {QStringLiteral("LINKCODE"), coyText(coyCode) + QStringLiteral("-0")},
              {QStringLiteral("ALLOWOD"), e.overdraft ? 1 : 0},
              {QStringLiteral("ODAMOUNT"), QVariant::fromValue(e.overdraft ? e.overdraftAmount : sys::Money())}};
    return AccountSave::Saved;
}

} // namespace

// ---- Banks

bool bankExists(db::Connection& connection, const QString& code)
{
    return any(connection, QStringLiteral("SELECT COUNT(*) FROM CBBKHDR WHERE BANKCODE = ?"), {code.trimmed()});
}

QString bankName(db::Connection& connection, const QString& code)
{
    return connection.scalar(QStringLiteral("SELECT NAME FROM CBBKHDR WHERE BANKCODE = ?"), {code.trimmed()})
        .toString()
        .trimmed();
}

BankSave addBank(db::Connection& connection, const Bank& bank)
{
    const QString code = bank.code.trimmed();
    if (code.isEmpty())
        return BankSave::NoCode;
    db::Transaction transaction(connection);
    if (bankExists(connection, code))
        return BankSave::Duplicate;
    QVariantMap fields = bankFields(bank);
    fields.insert(QStringLiteral("BANKCODE"), code);
    connection.insert(QStringLiteral("CBBKHDR"), fields);
    transaction.commit();
    return BankSave::Saved;
}

BankSave updateBank(db::Connection& connection, const Bank& bank)
{
    const QString code = bank.code.trimmed();
    if (code.isEmpty())
        return BankSave::NoCode;
    db::Transaction transaction(connection);
    // The number of rows updated doubles as the existence test, so no separate lookup is needed:
    // zero means that no bank has this code.
    if (connection.update(QStringLiteral("CBBKHDR"), bankFields(bank), QStringLiteral("BANKCODE = ?"), {code}) == 0)
        return BankSave::Missing;
    transaction.commit();
    return BankSave::Saved;
}

BankDeletion deleteBank(db::Connection& connection, const QString& code)
{
    const QString bank = code.trimmed();
    db::Transaction transaction(connection);
    if (!bankExists(connection, bank))
        return BankDeletion::Missing;
    // The count has no company condition because banks are shared; an account of another company
    // must also keep its bank from being deleted.
    if (any(connection, QStringLiteral("SELECT COUNT(*) FROM CBBNKACT WHERE BANKCODE = ?"), {bank}))
        return BankDeletion::HasAccounts;
    connection.remove(QStringLiteral("CBBKHDR"), QStringLiteral("BANKCODE = ?"), {bank});
    transaction.commit();
    return BankDeletion::Deleted;
}

// ---- Bank accounts

QString accountInUseText(const QString& acctNo)
{
    return QStringLiteral("Cannot Delete!  Bank account ") + acctNo.trimmed() + QStringLiteral(" is in use.");
}

QString accountRecurringText(const QString& acctNo, const QString& recurringDescr)
{
    return QStringLiteral("Cannot Delete!  Bank account ") + acctNo.trimmed()
        + QStringLiteral(" is used by the recurring transaction ") + recurringDescr.trimmed() + QLatin1Char('.');
}

// Works in two steps: the account's bank code is looked up first, because recurring entries name
// the account by bank and number together. For bank 020100 and account 1234567-00 the search is
// for 020100-1234567-00, without the company prefix that BANKLINK has. Entries whose TRACTIVE is
// not 1 do not count. Callers must test whether a value is present and not its text, since an
// entry with an empty description is still a use.
std::optional<QString> recurringUseOf(db::Connection& connection, int coyCode, const QString& acctNo)
{
    const QString acct = acctNo.trimmed();
    const QVariant bank = connection.scalar(QStringLiteral("SELECT BANKCODE FROM CBBNKACT WHERE COYCODE = ? AND ACCTNO = ?"),
                                            {coyText(coyCode), acct});
    if (!bank.isValid())
        return std::nullopt;
    // A run finds its account by BANKCODE, bank-acctno.
    const QVariant descr = connection.scalar(
        QStringLiteral("SELECT DESCR FROM CBRECTR WHERE COYNO = ? AND BANKCODE = ? AND TRACTIVE = 1 ORDER BY TRANLINK LIMIT 1"),
        {coyCode, bank.toString().trimmed() + QLatin1Char('-') + acct});
    if (!descr.isValid())
        return std::nullopt;
    return descr.toString().trimmed();
}

QString bankCodeInUseText(const QString& acctNo)
{
    return QStringLiteral("Cannot change the bank code!  Bank account ") + acctNo.trimmed() + QStringLiteral(" is in use.");
}

bool otherDefaultAccount(db::Connection& connection, int coyCode, const QString& acctNo)
{
    // DEFAULT is an SQL keyword, so the column name has to stay in quotes.
    return any(connection,
               QStringLiteral("SELECT COUNT(*) FROM CBBNKACT WHERE COYCODE = ? AND \"DEFAULT\" = 1 AND ACCTNO <> ?"),
               {coyText(coyCode), acctNo.trimmed()});
}

bool accountNumberTaken(db::Connection& connection, const QString& acctNo)
{
    return any(connection, QStringLiteral("SELECT COUNT(*) FROM CBBNKACT WHERE ACCTNO = ?"), {acctNo.trimmed()});
}

bool bankAccountInUse(db::Connection& connection, int coyCode, const QString& acctNo)
{
    const QString acct = acctNo.trimmed();
    // The key is read from the stored row and not built from an entry, so updateBankAccount, which
    // asks before it writes, finds the rows under the account's old key.
    const QVariant link = connection.scalar(QStringLiteral("SELECT BANKLINK FROM CBBNKACT WHERE COYCODE = ? AND ACCTNO = ?"),
                                            {coyText(coyCode), acct});
    if (link.isValid()
        && any(connection, QStringLiteral("SELECT COUNT(*) FROM CBBNKTR WHERE BANKLINK = ?"), {link.toString().trimmed()}))
        return true;
    // Payment lines are matched by account number alone, with no company. This relies on
    // addBankAccount refusing a number that any company already has. It is also the only test left
    // when the account itself is not on file.
    return any(connection, QStringLiteral("SELECT COUNT(*) FROM CBCHQDET WHERE BANKACCT = ?"), {acct});
}

AccountSaved addBankAccount(db::Connection& connection, int coyCode, const BankAccountEntry& entry)
{
    db::Transaction transaction(connection);
    AccountSaved saved;
    QVariantMap fields;
    saved.result = checkAccount(connection, coyCode, entry, fields, saved.bankLink);
    if (saved.result != AccountSave::Saved)
        return saved;
    // This check belongs to adding only and so stays out of checkAccount: on a change the
    // account's own number is on file and every save would be refused.
    if (accountNumberTaken(connection, entry.acctNo)) {
        saved.result = AccountSave::Duplicate;
        return saved;
    }
    fields.insert(QStringLiteral("COYCODE"), coyText(coyCode));
    fields.insert(QStringLiteral("ACCTNO"), entry.acctNo.trimmed());
    fields.insert(QStringLiteral("BUSCODE"), QString());
    // A new account starts with all four balances at zero; changing an account later does not
    // write them.
    for (const char* balance : {"OPENBAL", "INITBAL", "CURRBAL", "RUNBAL"})
        fields.insert(QLatin1String(balance), 0.0);
    connection.insert(QStringLiteral("CBBNKACT"), fields);
    transaction.commit();
    return saved;
}

AccountSaved updateBankAccount(db::Connection& connection, int coyCode, const BankAccountEntry& entry)
{
    db::Transaction transaction(connection);
    AccountSaved saved;
    const QString acct = entry.acctNo.trimmed();
    // The old bank code has to be read before the update replaces it. The same read shows whether
    // the account is still on file, so Missing is reported ahead of any fault in the entry.
    const QVariant oldBank = connection.scalar(
        QStringLiteral("SELECT BANKCODE FROM CBBNKACT WHERE COYCODE = ? AND ACCTNO = ?"), {coyText(coyCode), acct});
    if (!oldBank.isValid()) {
        saved.result = AccountSave::Missing;
        return saved;
    }
    QVariantMap fields;
    saved.result = checkAccount(connection, coyCode, entry, fields, saved.bankLink);
    if (saved.result != AccountSave::Saved)
        return saved;
    // A new bank code gives the account a new key: its bank rows and payment lines would stay
    // under the old one.
    if (oldBank.toString().trimmed() != entry.bankCode.trimmed() && bankAccountInUse(connection, coyCode, acct)) {
        saved.result = AccountSave::BankCodeInUse;
        return saved;
    }
    // BANKCODE and BANKLINK are in the same map, so an allowed change of bank moves the account to
    // its new key in one update: from bank 020100 to 030200, 1-020100-1234567-00 becomes
    // 1-030200-1234567-00.
    connection.update(QStringLiteral("CBBNKACT"), fields, QStringLiteral("COYCODE = ? AND ACCTNO = ?"),
                      {coyText(coyCode), acct});
    transaction.commit();
    return saved;
}

AccountDeletion deleteBankAccount(db::Connection& connection, int coyCode, const QString& acctNo)
{
    const QString acct = acctNo.trimmed();
    db::Transaction transaction(connection);
    if (!any(connection, QStringLiteral("SELECT COUNT(*) FROM CBBNKACT WHERE COYCODE = ? AND ACCTNO = ?"),
             {coyText(coyCode), acct}))
        return AccountDeletion::Missing;
    // Transactions and payment lines are checked before recurring entries, so an account with both
    // is reported as InUse.
    if (bankAccountInUse(connection, coyCode, acct))
        return AccountDeletion::InUse;
    // Every later run of an entry on the account would fail.
    if (recurringUseOf(connection, coyCode, acct))
        return AccountDeletion::Recurring;
    connection.remove(QStringLiteral("CBBNKACT"), QStringLiteral("COYCODE = ? AND ACCTNO = ?"), {coyText(coyCode), acct});
    transaction.commit();
    return AccountDeletion::Deleted;
}

QList<BankAccount> bankAccounts(db::Connection& connection, int coyCode)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT BANKCODE, ACCTNO, BANKLINK, DESC FROM CBBNKACT WHERE COYCODE = :sCoy "
                            "ORDER BY BANKCODE, ACCTNO"));
    q.bind(QStringLiteral("sCoy"), coyText(coyCode));
    q.open();
    QList<BankAccount> accounts;
    // The braces fill BankAccount by position and all its members are strings, so a changed order
    // here or in the struct would still compile and mix up the values.
    for (; !q.eof(); q.next())
        accounts.append({q.asString(QStringLiteral("BANKCODE")).trimmed(), q.asString(QStringLiteral("ACCTNO")).trimmed(),
                         q.asString(QStringLiteral("BANKLINK")).trimmed(), q.asString(QStringLiteral("DESC")).trimmed()});
    return accounts;
}

} // namespace cashbook
