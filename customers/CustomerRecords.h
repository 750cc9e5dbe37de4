// The customer record (CLIENTS, CLIWIP, CLILEDG tied by CLIENTCOY) and the routines that every
// customer form shares: numbering a new customer, saving one, and deleting one with everything
// that belongs to it.
#pragma once

#include <functional>

#include <QString>

namespace db {
class Connection;
}

namespace customers {

// Messages the forms show for the outcomes of the routines below.
inline const QString kCodeRequired = QStringLiteral("Client code required!");
inline const QString kLastNameRequired = QStringLiteral("Please enter a company or last name.");
inline const QString kDuplicateCode = QStringLiteral("Duplicate Client Code!");
inline const QString kControlPostFailed =
    QStringLiteral("Could not update company control's last client code! Cancel and try again.");
inline const QString kCannotDelete =
    QStringLiteral("Cannot delete the customer. They have invoices, or deposited payments.");
inline const QString kConfirmDeletion = QStringLiteral("Confirm deletion of client ");
inline const QString kDeleteFailed = QStringLiteral("Could not delete all customer records!");
inline const QString kCustomerDeleted = QStringLiteral("Customer deleted.");

// FULLNAME: the three entries exactly as typed, joined by single blanks.
QString fullName(const QString& first, const QString& middle, const QString& last);

// Whether the company's control row asks for automatic customer codes (USETABLE2 = 1).
bool usesAutomaticCodes(db::Connection& connection, int coyCode);

struct NextCode {
    QString code;         // SCHEDTABNO + 1 as decimal text
    bool posted = false;  // SCHEDTABNO now holds that number
};

// Takes the next automatic code of the company's control row and writes it back at once, in one
// write transaction, so two workstations never receive the same number. The number is consumed
// whether or not the customer is then saved. When the write fails, returns the code with
// posted = false (the form then beeps and shows kControlPostFailed).
NextCode NextCustomerCode(db::Connection& connection, int coyCode);

enum class SaveMode { Add, Edit };

// Which customers a new code must not collide with: the hub and the forms working on an opener's
// tables check the company; the quick-add form checks every company.
enum class DuplicateScope { Company, AllCompanies };

struct CustomerEntries {
    QString code;
    QString firstName;
    QString middle;
    QString lastName;
    QString lastJobNo;
    QString address1, address2, address3;
    QString postal1, postal2, postal3;
    QString postZone;
    QString phone;
    QString altPhone;
    QString mobile;
    QString email;
    QString notes;
    bool closed = false;  // edit only
};

// DataBusy: another workstation held the data, so nothing was written (the form says so);
// WriteFailed: any other failed write, which the form passes over in silence as it stays open to
// retry.
enum class SaveResult { Saved, CodeRequired, LastNameRequired, DuplicateCode, WriteFailed, DataBusy };

// Writes a new customer (Add: all three rows) or the changed customer of the company with
// entries.code (Edit: its CLIENTS and CLIWIP rows). All rows are written in one transaction:
// a failed write leaves nothing behind, so saving again is not refused as a duplicate. Shows
// nothing: the form shows the refusal of each outcome (showSaveRefusal in the entry form).
SaveResult SaveCustomer(db::Connection& connection, SaveMode mode, const CustomerEntries& entries,
                        int coyCode, DuplicateScope scope);

// The first customer of the company, by code, whose code (or last name) holds `text` anywhere,
// without regard to case; empty when none does. The unpaid-invoice lists search with it.
enum class CustomerSearch { Code, LastName };
QString firstCustomerContaining(db::Connection& connection, int coyCode, CustomerSearch search, const QString& text);

// Whether the customer exists among the customers `scope` covers (exact code).
bool customerCodeExists(db::Connection& connection, const QString& code, int coyCode,
                        DuplicateScope scope);

// Whether the customer still has unbilled job-ledger rows (looked at only with job costing
// present) or a receipt that has been banked: such a customer cannot be deleted.
bool customerHasUnbilledWorkOrDeposits(db::Connection& connection, const QString& code, int coyCode);

// Throws db::GstLockedError when the customer has an invoice, write-off or receipt that a
// finalised GST return counted (db::GstLockedDeleteText) or that is dated inside a finalised
// return's period (db::finalisedPeriodText): deleting the customer would take it with it.
void refuseCountedCustomerRows(db::Connection& connection, const QString& code, int coyCode);

// Removes the customer's rows of every table that holds them, and clears its code on the
// company's cash-journal lines, in one transaction. Returns false (with nothing changed)
// when any write fails; throws db::GstLockedError (nothing changed) as
// refuseCountedCustomerRows() does.
bool deleteCustomerRows(db::Connection& connection, const QString& code, int coyCode);

// Packs the tables the deletion touched. A table that another cursor, form or workstation has
// open cannot be opened exclusively and is skipped without a message.
void packAfterCustomerDelete(db::Connection& connection);

enum class DeleteOutcome {
    Deleted,
    HasUnbilledWorkOrDeposits,  // refused: kCannotDelete
    GstLocked,                  // refused by the GST lock, in its words (`refusal`)
    NotConfirmed,               // the user answered no
    Failed,                     // nothing deleted: kDeleteFailed
};

// The whole deletion: the guards, the confirmation (`confirm` is asked with the customer's full
// name and deletes only on true), the deletion and the pack. Shows nothing: the hub shows the
// confirmation question, the refusal and the closing message of the outcome; a refusal of the
// GST lock leaves its words in `refusal`.
DeleteOutcome DeleteCustomer(db::Connection& connection, const QString& code, int coyCode,
                             const std::function<bool(const QString& fullName)>& confirm,
                             QString* refusal = nullptr);

// Stores where the photo of the customer whose link key is `clientCoy` lies. Throws db::Error.
void setPhotoLocation(db::Connection& connection, const QString& clientCoy, const QString& location);

// Stores the e-mail address of the customer whose link key is `clientCoy` (the address a
// document was last sent to, when the user asked to keep it). Throws db::Error.
void setEmailAddress(db::Connection& connection, const QString& clientCoy, const QString& address);

} // namespace customers
