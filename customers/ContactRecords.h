// Contact persons of a customer (CONTACTS, tied to the customer by CLIENTCOY): saving one from
// either contact entry form.
#pragma once

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

namespace customers {

inline const QString kContactCodeRequired = QStringLiteral("Contact code required!");
inline const QString kContactLastNameRequired = QStringLiteral("Please enter a last name.");
inline const QString kDuplicateContactCode = QStringLiteral("Duplicate Contact Code!");

struct ContactEntries {
    QString code;
    QString firstName;
    QString lastName;
    QString role;
    QString home1, home2, home3;
    QString postal1, postal2, postal3;
    QString postZone;
    QString phone;   // DDI
    QString mobile;
    QString email;
    QDate reminderDate;
    QString notes;
};

enum class ContactSaveResult { Saved, CodeRequired, LastNameRequired, DuplicateCode, WriteFailed };

// Whether the customer already has a contact with exactly this code.
bool contactCodeExists(db::Connection& connection, const QString& clientCoy, const QString& code);

// Adds a contact to the customer `cliCode` of company `coyCode`, or (adding = false) changes the
// customer's contact whose code is entries.code. Shows nothing: the entry form shows the message
// of each refusal. A failed write leaves the table as it was.
ContactSaveResult SaveContact(db::Connection& connection, bool adding, const ContactEntries& entries,
                              int coyCode, const QString& cliCode);

// Deletes the contact `code` of the customer whose link key is `clientCoy`. Throws db::Error.
void deleteContact(db::Connection& connection, const QString& clientCoy, const QString& code);

} // namespace customers
