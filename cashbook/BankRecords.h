// Banks (CBBKHDR, shared by every company) and a company's bank accounts (CBBNKACT): adding,
// changing and deleting them with the checks that keep their keys whole. Each routine is one
// write transaction and checks inside it, so two workstations cannot add one bank code or one
// account number twice; a refusal writes nothing, and a routine that throws db::Error has
// written nothing.
//
// Use:
//     using namespace cashbook;
//     addBank(connection, {.code = "020100", .name = "Harbour Bank"});
//     BankAccountEntry account{.bankCode = "020100", .acctNo = "1234567-00", .description = "Cheque"};
//     const AccountSaved saved = addBankAccount(connection, 1, account);
//     // saved.bankLink is "1-020100-1234567-00"; LASTREFNO 1000000, LASTCHQ 0
//     if (deleteBankAccount(connection, 1, "1234567-00") == AccountDeletion::InUse) ...
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace cashbook {

// ---- Banks

struct Bank {
    QString code;  // BANKCODE
    QString name, branch;
    QString postAddr1, postAddr2, postAddr3, postCode;
    QString phyAddr1, phyAddr2, phyAddr3;
    QString phone, fax, email, contact;
    QString defaultAccount;  // DEFAULTACC: shown, never written here
};

inline const QString NoBankCodeText = QStringLiteral("Please enter a bank code.");
inline const QString DuplicateBankText = QStringLiteral("Duplicate bank Code.");
inline const QString BankHasAccountsText = QStringLiteral("Delete bank accounts before deleting bank!");

enum class BankSave { Saved, NoCode, Duplicate, Missing };
// A new bank with the trimmed code; refused without a code or when the code is on file.
BankSave addBank(db::Connection& connection, const Bank& bank);
// Writes the boxes into the bank with `bank.code`; the code never changes.
BankSave updateBank(db::Connection& connection, const Bank& bank);
// Whether a bank with this code (trimmed) is on file.
bool bankExists(db::Connection& connection, const QString& code);
// The bank's name; empty when the bank is not on file.
QString bankName(db::Connection& connection, const QString& code);

enum class BankDeletion { Deleted, Missing, HasAccounts };
// Deletes the bank unless an account of any company carries its code.
BankDeletion deleteBank(db::Connection& connection, const QString& code);

// ---- Bank accounts

// The boxes of the account tab.
struct BankAccountEntry {
    QString bankCode;
    QString acctNo;
    QString description;
    QString lastCheque = QStringLiteral("0");          // "Last Cheque No. :" as typed
    QString lastRef = QStringLiteral("1000000");       // "Last Transaction No. : " as typed
    bool isDefault = false;
    bool overdraft = false;
    sys::Money overdraftAmount;  // the lowest balance allowed, taken as typed
};

inline const QString NoBankOrAccountText = QStringLiteral("Please enter a bank or account code.");
inline const QString BankNotFoundText = QStringLiteral("Bank code not found!");
inline const QString DuplicateAccountText = QStringLiteral("Duplicate Account!");
inline const QString SameCountersText =
    QStringLiteral("Last transaction number must not be the same as the last cheque number.");
inline const QString DefaultAlreadySetText = QStringLiteral("Default account already set!");
inline const QString BadCounterText =
    QStringLiteral("The last cheque and transaction numbers must be whole numbers of 0 or more.");
inline const QString AccountKeyTooLongText =
    QStringLiteral("The bank code and account number are too long together.  Shorten the account number.");
// "Cannot Delete!  Bank account " + number + " is in use."
QString accountInUseText(const QString& acctNo);
// "Cannot Delete!  Bank account " + number + " is used by the recurring transaction " + its
// description + "."
QString accountRecurringText(const QString& acctNo, const QString& recurringDescr);
// Changing the bank of an account that has transactions would leave them under the old key.
QString bankCodeInUseText(const QString& acctNo);

enum class AccountSave {
    Saved,
    NoBankCode,     // empty bank code
    NoAcctNo,       // empty account number
    UnknownBank,    // no bank with that code
    Duplicate,      // the account number is on file (any company) while adding
    SameCounters,   // last transaction and last cheque numbers equal
    BadCounter,     // a counter that is not a whole number of 0 or more
    SecondDefault,  // another account of the company is the default
    BankCodeInUse,  // the bank code of an account with transactions or payment lines changed
    KeyTooLong,     // company, bank code and account number do not fit the account's key
    Missing,        // the account to change is no longer on file
};
struct AccountSaved {
    AccountSave result = AccountSave::Saved;
    QString bankLink;
};
// A new account of company `coyCode`: counters from the boxes, balances 0, BRANCH "0",
// LINKCODE coy-0, BUSCODE empty, BANKLINK coy-bank-acctno.
AccountSaved addBankAccount(db::Connection& connection, int coyCode, const BankAccountEntry& entry);
// Writes the boxes into the company's account `entry.acctNo` (the number never changes); a
// change of its bank code is refused while bank rows or payment lines carry the account.
AccountSaved updateBankAccount(db::Connection& connection, int coyCode, const BankAccountEntry& entry);
// Whether another account of the company (a different number) is its default account.
bool otherDefaultAccount(db::Connection& connection, int coyCode, const QString& acctNo);
// Whether an account of any company has this number (trimmed).
bool accountNumberTaken(db::Connection& connection, const QString& acctNo);
// Whether a bank row (by its BANKLINK) or a payment line (by its account number) refers to the
// company's account.
bool bankAccountInUse(db::Connection& connection, int coyCode, const QString& acctNo);

// The description of an active recurring entry of the company that the account pays or takes
// (the first by its key); nullopt when none does.
std::optional<QString> recurringUseOf(db::Connection& connection, int coyCode, const QString& acctNo);

// An account in use, or one an active recurring entry runs on (Recurring), stays.
enum class AccountDeletion { Deleted, Missing, InUse, Recurring };
AccountDeletion deleteBankAccount(db::Connection& connection, int coyCode, const QString& acctNo);

// A bank account of a company, as lists and pickers show it.
struct BankAccount {
    QString bankCode;
    QString acctNo;
    QString bankLink;  // company-bank-acctno
    QString description;
};
// The company's bank accounts in bank and account order.
QList<BankAccount> bankAccounts(db::Connection& connection, int coyCode);

} // namespace cashbook
