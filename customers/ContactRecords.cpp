// Saving a contact.
#include "customers/ContactRecords.h"

#include "company/LinkKeys.h"
#include "customers/CustomerRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "platform/ui/Controls.h"

namespace customers {

// Checks, writes and deletes the contact rows of a customer. A row is identified by the pair
// CLIENTCOY and CONTCODE, so two customers may use the same contact code. SaveContact validates
// first, then appends or edits one row and turns database errors into a result value, while the
// other two functions let them reach the caller.
bool contactCodeExists(db::Connection& connection, const QString& clientCoy, const QString& code)
{
    return connection
        .scalar(QStringLiteral("SELECT 1 FROM CONTACTS WHERE CLIENTCOY = ? AND CONTCODE = ? LIMIT 1"),
                {clientCoy, code})
        .isValid();
}

ContactSaveResult SaveContact(db::Connection& connection, bool adding, const ContactEntries& entries,
                              int coyCode, const QString& cliCode)
{
    // A code is kept in capitals however the save was reached.
    const QString code = ui::normaliseCode(entries.code);
    // The required fields are tested before the database is touched, and the code comes first, so
    // with both empty only CodeRequired is returned.
    if (code.isEmpty())
        return ContactSaveResult::CodeRequired;
    if (entries.lastName.trimmed().isEmpty())
        return ContactSaveResult::LastNameRequired;
    const QString key = company::linkKey(cliCode, coyCode);
    try {
        // Skipped when editing, where the contact would be found as its own duplicate.
        if (adding && contactCodeExists(connection, key, code))
            return ContactSaveResult::DuplicateCode;
        db::Table contacts(connection, QStringLiteral("CONTACTS"));
        contacts.setIndexName(QStringLiteral("CLIENTCOY"));
        contacts.open();
        if (adding) {
            contacts.append();
            // The code and the customer link are written only for a new row, so an edit can change
            // neither.
            contacts.set(QStringLiteral("CONTCODE"), code);
            contacts.set(QStringLiteral("CLICODE"), cliCode.trimmed());
            contacts.set(QStringLiteral("COYCODE"), coyCode);
            contacts.set(QStringLiteral("CLIENTCOY"), key);
        } else {
            // Throwing here leads to the outer catch, so a contact that has gone missing comes
            // back as WriteFailed.
            if (!contacts.locate({QStringLiteral("CLIENTCOY"), QStringLiteral("CONTCODE")}, {key, code}))
                throw db::Error(QStringLiteral("The contact %1 is not on file.").arg(code));
            contacts.edit();
        }
        contacts.set(QStringLiteral("FIRSTNAME"), entries.firstName);
        contacts.set(QStringLiteral("LASTNAME"), entries.lastName);
        contacts.set(QStringLiteral("POSITION"), entries.role);
        contacts.set(QStringLiteral("NOTES"), entries.notes);
        contacts.set(QStringLiteral("HOMEADDR1"), entries.home1.trimmed());
        contacts.set(QStringLiteral("HOMEADDR2"), entries.home2.trimmed());
        contacts.set(QStringLiteral("HOMEADDR3"), entries.home3.trimmed());
        contacts.set(QStringLiteral("POSTADDR1"), entries.postal1.trimmed());
        contacts.set(QStringLiteral("POSTADDR2"), entries.postal2.trimmed());
        contacts.set(QStringLiteral("POSTADDR3"), entries.postal3.trimmed());
        contacts.set(QStringLiteral("POSTZONE"), entries.postZone.trimmed());
        contacts.set(QStringLiteral("MOBILE"), entries.mobile.trimmed());
        contacts.set(QStringLiteral("DDI"), entries.phone.trimmed());
        contacts.set(QStringLiteral("EMAIL"), entries.email.trimmed());
        // The reminder date is kept in the BIRTHDAY column.
        contacts.set(QStringLiteral("BIRTHDAY"), entries.reminderDate);
        try {
            contacts.post();
        } catch (const db::Error&) {
            // Drops the half-made row, then rethrows so that the outer catch returns WriteFailed.
            contacts.cancel();
            throw;
        }
    } catch (const db::Error&) {
        return ContactSaveResult::WriteFailed;
    }
    return ContactSaveResult::Saved;
}

void deleteContact(db::Connection& connection, const QString& clientCoy, const QString& code)
{
    // Both columns are needed: the code alone could also match another customer's contact.
    connection.remove(QStringLiteral("CONTACTS"), QStringLiteral("CLIENTCOY = ? AND CONTCODE = ?"), {clientCoy, code});
}

} // namespace customers
