// The customer record routines: numbering, saving and deleting customers.
#include "customers/CustomerRecords.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>

#include "company/CompanySettings.h"
#include "company/JournalLines.h"
#include "company/LinkKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/Error.h"
#include "platform/db/GstLock.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/system/NamesAndAddresses.h"
#include "platform/ui/Controls.h"

namespace customers {

namespace {

// True when the query finds at least one row.
bool anyRow(db::Connection& connection, const QString& sql, const QVariantList& values)
{
    db::Query query(connection);
    query.setSql(sql);
    // Positional parameters count from 1 and the list from 0: values.at(0) fills the first "?".
    // The values must therefore stand in the order of the placeholders.
    for (int i = 0; i < values.size(); ++i)
        query.bind(i + 1, values.at(i));
    query.open();
    return !query.isEmpty();
}

// The existence of the Timcode table alone decides whether job costing counts as present. The
// delete guard, the deletion and the pack all ask here, so they agree on whether the job ledgers
// matter.
bool jobCostingPresent(db::Connection& connection)
{
    return connection.hasTable(QStringLiteral("Timcode.dbf"));
}

// Deleted rows are already gone from the table, so a pack needs nothing but the exclusive
// open: it succeeds only when no other cursor, form or workstation has the table open.
bool packTable(db::Connection& connection, const QString& file)
{
    // A missing table gives the same false as one in use; packAfterCustomerDelete relies on this
    // when it tests the result for cliJobs.
    if (!connection.hasTable(file))
        return false;
    try {
        db::Table table(connection, file);
        table.openExclusive();
        table.close();
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

} // namespace

QString fullName(const QString& first, const QString& middle, const QString& last)
{
    return sys::joinedName({first, middle, last});
}

bool usesAutomaticCodes(db::Connection& connection, int coyCode)
{
    return company::companySettings(connection, coyCode).autoCustomerCodes;
}

// Draws the number from SCHEDTABNO in the company's CBCNTRL row inside one transaction, and
// reports a failure through `posted` instead of throwing.
NextCode NextCustomerCode(db::Connection& connection, int coyCode)
{
    NextCode next;
    try {
        db::Transaction transaction(connection);
        const qint64 number = db::nextNumber(connection, {QStringLiteral("CBCNTRL"), QStringLiteral("SCHEDTABNO"),
                                                          QStringLiteral("COYCODE = ?"), {coyCode}});
        // Set before the commit, so a failing commit still hands the number back with posted =
        // false. If nextNumber() itself throws, the code stays empty.
        next.code = QString::number(number);
        transaction.commit();
        next.posted = true;
    } catch (const db::Error&) {
        next.posted = false;  // the form says kControlPostFailed
    }
    return next;
}

bool customerCodeExists(db::Connection& connection, const QString& code, int coyCode,
                        DuplicateScope scope)
{
    // The code is compared as passed, without trimming or normalising, so a caller must normalise
    // it first as SaveCustomer does.
    if (scope == DuplicateScope::AllCompanies)
        return anyRow(connection, QStringLiteral("SELECT 1 FROM CLIENTS WHERE CLICODE = ? LIMIT 1"), {code});
    return anyRow(connection,
                  QStringLiteral("SELECT 1 FROM CLIENTS WHERE CLICODE = ? AND COYCODE = ? LIMIT 1"),
                  {code, QString::number(coyCode)});
}

// Works in stages: refuse missing entries, refuse a duplicate, then write CLIENTS, CLIWIP and, for
// a new customer, CLILEDG in one transaction. Database errors of type db::Error are turned into a
// SaveResult, so the caller need only look at the result.
SaveResult SaveCustomer(db::Connection& connection, SaveMode mode, const CustomerEntries& entries,
                        int coyCode, DuplicateScope scope)
{
    // Normalised once at the top so that the duplicate check, the link key and the stored CLICODE
    // all use the same form of the code.
    const QString code = ui::normaliseCode(entries.code);
    if (code.isEmpty())
        return SaveResult::CodeRequired;
    if (entries.lastName.trimmed().isEmpty())
        return SaveResult::LastNameRequired;
    const auto failure = [](const db::Error& error) {
        // Shared by both try blocks, so a busy database is reported as DataBusy whether it is met
        // in the duplicate check or in the writing.
        return error.isBusy() ? SaveResult::DataBusy : SaveResult::WriteFailed;
    };
    try {
        // Only for Add: on Edit the customer's own row would be found and every save refused.
        if (mode == SaveMode::Add && customerCodeExists(connection, code, coyCode, scope))
            return SaveResult::DuplicateCode;
    } catch (const db::Error& error) {
        return failure(error);
    }

    // This key ties the rows of the three tables together, and deletion looks them up by the same
    // linkKey(code, coyCode). A row stored under a key built any other way would be missed.
    const QString key = company::linkKey(code, coyCode);
    const QString coyText = QString::number(coyCode);
    try {
        db::Transaction transaction(connection);

        db::Table clients(connection, QStringLiteral("CLIENTS"));
        clients.setIndexName(QStringLiteral("CLIENTCOY"));
        clients.open();
        if (mode == SaveMode::Add) {
            clients.append();
            clients.set(QStringLiteral("CLICODE"), code);
            clients.set(QStringLiteral("CLIENTCOY"), key);
            clients.set(QStringLiteral("OPENDATE"), sys::today());
            clients.set(QStringLiteral("COYCODE"), coyText);
            // A new customer starts with PAYREF 0 and billable; entries.closed is not consulted on
            // Add.
            clients.set(QStringLiteral("PAYREF"), 0);
            clients.set(QStringLiteral("CANBILL"), 1);
        } else {
            // Throwing here leads to the catch below before anything is committed, so editing an
            // unknown customer ends as a failed save and does not create a row.
            if (!clients.findKey({key}))
                throw db::Error(QStringLiteral("The customer %1 is not on file.").arg(key));
            clients.edit();
            // CANBILL is the inverse of the form's flag: closed = true stores 0, and clearing it
            // stores 1 again.
            clients.set(QStringLiteral("CANBILL"), entries.closed ? 0 : 1);
        }
        clients.set(QStringLiteral("OPEN"), 1);
        clients.set(QStringLiteral("LASTJOBNO"), entries.lastJobNo);
        clients.set(QStringLiteral("FNAME"), entries.firstName.trimmed());
        clients.set(QStringLiteral("INITIALS"), entries.middle.trimmed());
        clients.set(QStringLiteral("LNAME"), entries.lastName.trimmed());
        // Built from the entries as typed, while FNAME, INITIALS and LNAME above are trimmed
        // first.
        clients.set(QStringLiteral("FULLNAME"), fullName(entries.firstName, entries.middle, entries.lastName));
        clients.post();

        db::Table wip(connection, QStringLiteral("CLIWIP"));
        wip.setIndexName(QStringLiteral("CLIENTCOY"));
        wip.open();
        // An edited customer may lack a CLIWIP row, in which case one is created here with its
        // code, company and key. On Add the search is skipped and a row is always appended.
        if (mode == SaveMode::Add || !wip.findKey({key})) {
            wip.append();
            wip.set(QStringLiteral("CLICODE"), code);
            wip.set(QStringLiteral("COYCODE"), coyText);
            wip.set(QStringLiteral("CLIENTCOY"), key);
        } else {
            wip.edit();
        }
        wip.set(QStringLiteral("ADDRESS1"), entries.address1.trimmed());
        wip.set(QStringLiteral("ADDRESS2"), entries.address2.trimmed());
        wip.set(QStringLiteral("ADDRESS3"), entries.address3.trimmed());
        wip.set(QStringLiteral("POSTADDR1"), entries.postal1.trimmed());
        wip.set(QStringLiteral("POSTADDR2"), entries.postal2.trimmed());
        wip.set(QStringLiteral("POSTADDR3"), entries.postal3.trimmed());
        wip.set(QStringLiteral("POSTZONE"), entries.postZone.trimmed());
        wip.set(QStringLiteral("PHONENUM"), entries.phone.trimmed());
        // Column names and entries differ here: FAXNUM holds the alternative phone, and DESCR
        // below holds the mobile number. DESCR and NOTES are stored untrimmed, unlike the other
        // entries in this row.
        wip.set(QStringLiteral("FAXNUM"), entries.altPhone.trimmed());
        wip.set(QStringLiteral("EMAILID"), entries.email.trimmed());
        wip.set(QStringLiteral("DESCR"), entries.mobile);
        wip.set(QStringLiteral("NOTES"), entries.notes);
        wip.post();

        // The ledger row is created once with its identifying columns; an edit leaves CLILEDG
        // alone.
        if (mode == SaveMode::Add) {
            db::Table ledger(connection, QStringLiteral("CLILEDG"));
            ledger.open();
            ledger.append();
            ledger.set(QStringLiteral("CLICODE"), code);
            ledger.set(QStringLiteral("COYCODE"), coyText);
            ledger.set(QStringLiteral("CLIENTCOY"), key);
            ledger.post();
        }
        transaction.commit();
    } catch (const db::Error& error) {
        return failure(error);
    }
    return SaveResult::Saved;
}

// Answers true at the first obstacle found: an unbilled row in one of the job ledgers, or a
// deposited TRANJOU row that does not belong to a supplier.
bool customerHasUnbilledWorkOrDeposits(db::Connection& connection, const QString& code, int coyCode)
{
    const QString key = company::linkKey(code, coyCode);
    if (jobCostingPresent(connection)) {
        // Each ledger is looked at only when its file is in the data folder.
        const struct { const char* file; const char* table; const char* billedFlag; } ledgers[] = {
            {"TSLedger.dbf", "TSLEDGER", "BILLED"}, {"MatLedg.dbf", "MATLEDG", "MATBILLED"},
            {"PltLedger.dbf", "PLTLEDGER", "BILLED"}};
        for (const auto& ledger : ledgers) {
            if (!connection.hasTable(QLatin1String(ledger.file)))
                continue;
            // Table and column names cannot be bound, so they are spliced in from the fixed array
            // above, while the key is bound. For the second entry the test reads MATLEDG with
            // MATBILLED = 0.
            if (anyRow(connection,
                       QStringLiteral("SELECT 1 FROM %1 WHERE CLIENTCOY = ? AND %2 = 0 LIMIT 1")
                           .arg(QLatin1String(ledger.table), QLatin1String(ledger.billedFlag)),
                       {key}))
                return true;
        }
    }
    // Checked with or without job costing. COALESCE matters for rows whose PAYEE is NULL: a plain
    // PAYEE <> 'S' would be neither true nor false and drop them, whereas here they count as the
    // customer's.
    return connection.hasTable(QStringLiteral("TRANJOU"))
        && anyRow(connection,
                  // A supplier's refund is filed under a key of the same shape: it is not the customer's.
                  QStringLiteral("SELECT 1 FROM TRANJOU WHERE CLIENTCOY = ? AND COALESCE(PAYEE, '') <> 'S' "
                                 "AND DEPOSITED = 1 LIMIT 1"),
                  {key});
}

void refuseCountedCustomerRows(db::Connection& connection, const QString& code, int coyCode)
{
    const QVariantList key{company::linkKey(code, coyCode)};
    // Each table has its own date column for the lock test. The TRANJOU condition leaves out
    // supplier refunds, just as the deletion does, so a refund that would stay cannot block the
    // delete.
    db::refuseLockedRows(connection, coyCode, QStringLiteral("CBINVOICE"), QStringLiteral("INVDATE"),
                         QStringLiteral("CLIENTCOY = ?"), key);
    db::refuseLockedRows(connection, coyCode, QStringLiteral("WRITEOFF"), QStringLiteral("ENT_DATE"),
                         QStringLiteral("CLIENTCOY = ?"), key);
    db::refuseLockedRows(connection, coyCode, QStringLiteral("TRANJOU"), QStringLiteral("PAY_DATE"),
                         QStringLiteral("CLIENTCOY = ? AND COALESCE(PAYEE, '') <> 'S'"), key);
}

bool deleteCustomerRows(db::Connection& connection, const QString& code, int coyCode)
{
    const QString key = company::linkKey(code, coyCode);
    // Fits only tables whose rows can all go by CLIENTCOY. INVDETAIL is reached through its
    // invoices and TRANJOU keeps supplier refunds, so both have statements of their own below. A
    // table that does not exist is skipped.
    const auto deleteRowsOf = [&](const QString& table) {
        if (connection.hasTable(table))
            connection.exec(QStringLiteral("DELETE FROM %1 WHERE CLIENTCOY = ?").arg(table), {key});
    };
    try {
        // Held open as a cursor would hold them, so a pack or another exclusive open elsewhere
        // refuses the delete rather than having its rows taken from under it.
        QStringList touched;
        // A table added to the deletions below belongs in this list too, or it would not be held
        // while its rows are removed.
        for (const char* table : {"CBACTTR", "CLIJOBS", "TSLEDGER", "MATLEDG", "PLTLEDGER", "INVDETAIL", "CBINVOICE",
                                  "WRITEOFF", "DEBTORS", "TRANJOU", "CONTACTS", "CLILEDG", "CLIWIP", "CLIENTS"})
            if (connection.hasTable(QLatin1String(table)))
                touched.append(QLatin1String(table));
        // Declared before the transaction and so destroyed after it: the tables stay held until
        // the transaction has ended, on the failure paths as well.
        const db::TableUse use(connection, touched);
        db::Transaction transaction(connection);
        // A code whose link key names no customer deletes nothing: that is a failure, never
        // "Customer deleted.".
        if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTS WHERE CLIENTCOY = ?"), {key}).toInt() == 0)
            return false;
        // Asked again inside the transaction: a return finalised since the guard locks as well.
        refuseCountedCustomerRows(connection, code, coyCode);
        if (connection.hasTable(QStringLiteral("CBACTTR")))
            company::forgetCustomer(connection, coyCode, code);
        if (jobCostingPresent(connection)) {
            for (const char* table : {"CLIJOBS", "TSLEDGER", "MATLEDG", "PLTLEDGER"})
                deleteRowsOf(QLatin1String(table));
        }
        // Must run before the invoices are deleted, because the subquery finds the detail rows
        // through CBINVOICE. With the invoices gone it would match nothing and leave the details
        // behind.
        if (connection.hasTable(QStringLiteral("CBINVOICE")) && connection.hasTable(QStringLiteral("INVDETAIL")))
            connection.exec(QStringLiteral("DELETE FROM INVDETAIL WHERE INVCLICOY IN "
                                           "(SELECT INVCLICOY FROM CBINVOICE WHERE CLIENTCOY = ?)"),
                            {key});
        for (const char* table : {"CBINVOICE", "WRITEOFF", "DEBTORS"})
            deleteRowsOf(QLatin1String(table));
        // Supplier refunds of a supplier with the same code stay.
        if (connection.hasTable(QStringLiteral("TRANJOU")))
            connection.exec(QStringLiteral("DELETE FROM TRANJOU WHERE CLIENTCOY = ? AND COALESCE(PAYEE, '') <> 'S'"), {key});
        for (const char* table : {"CONTACTS", "CLILEDG", "CLIWIP", "CLIENTS"})
            deleteRowsOf(QLatin1String(table));
        transaction.commit();
        return true;
    } catch (const db::GstLockedError&) {
        // Passed on ahead of the general handler so that DeleteCustomer can report the lock in its
        // own words; returning false would show it as a plain failure.
        throw;
    } catch (const db::Error&) {
        return false;
    }
}

void packAfterCustomerDelete(db::Connection& connection)
{
    // The pack of cliJobs acts as a gate: if that table is missing or in use, the three job
    // ledgers are not tried either.
    if (jobCostingPresent(connection) && packTable(connection, QStringLiteral("cliJobs.DBF"))) {
        for (const char* file : {"Tsledger.DBF", "PLTLedger.dbf", "Matledg.DBF"})
            packTable(connection, QLatin1String(file));
    }
    // Each of these is tried on its own, and the result is ignored, so one table in use does not
    // keep the others from being packed.
    for (const char* file : {"CBInvoice.DBF", "InvDetail.DBF", "Writeoff.DBF", "Debtors.DBF", "Tranjou.DBF"})
        packTable(connection, QLatin1String(file));
}

// Runs the guards, then the question, the deletion and the pack, and leaves at the first step that
// refuses. Both guards come before the question, so the user is not asked to confirm a deletion
// already known to be refused.
DeleteOutcome DeleteCustomer(db::Connection& connection, const QString& code, int coyCode,
                             const std::function<bool(const QString& fullName)>& confirm, QString* refusal)
{
    // `refusal` is optional: with a null pointer the outcome is still GstLocked, but the wording
    // is dropped.
    const auto locked = [refusal](const db::GstLockedError& e) {
        if (refusal)
            *refusal = e.message();
        return DeleteOutcome::GstLocked;
    };
    try {
        if (customerHasUnbilledWorkOrDeposits(connection, code, coyCode))
            return DeleteOutcome::HasUnbilledWorkOrDeposits;
        refuseCountedCustomerRows(connection, code, coyCode);
        // An unknown code is not refused here. The question is still asked, and on a yes
        // deleteCustomerRows finds no CLIENTS row and the outcome is Failed.
        const QString name = connection
                                 .scalar(QStringLiteral("SELECT FULLNAME FROM CLIENTS WHERE CLIENTCOY = ?"),
                                         {company::linkKey(code, coyCode)})
                                 .toString();
        // `confirm` must hold a function: calling an empty std::function throws
        // std::bad_function_call, which the handlers below do not catch.
        if (!confirm(name))
            return DeleteOutcome::NotConfirmed;
        if (!deleteCustomerRows(connection, code, coyCode))
            return DeleteOutcome::Failed;
    } catch (const db::GstLockedError& e) {
        return locked(e);
    } catch (const db::Error&) {
        return DeleteOutcome::Failed;
    }
    // Reached only after the deletion has been committed. Tables that could not be packed do not
    // change the outcome.
    packAfterCustomerDelete(connection);
    return DeleteOutcome::Deleted;
}

QString firstCustomerContaining(db::Connection& connection, int coyCode, CustomerSearch search, const QString& text)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT CLICODE FROM CLIENTS"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    // Only the searched column differs. Upper-casing both sides makes the match ignore case, and
    // the doubled backslash in the C++ literal reaches SQL as the single escape character.
    q.add(search == CustomerSearch::Code ? QStringLiteral("AND UPPER(CLICODE) LIKE UPPER(:sLName) ESCAPE '\\'")
                                         : QStringLiteral("AND UPPER(LNAME) LIKE UPPER(:sLName) ESCAPE '\\'"));
    // The lowest code wins even when the search is by last name, so the row returned need not be
    // the first name in the alphabet.
    q.add(QStringLiteral("ORDER BY CLICODE LIMIT 1"));
    q.bind(QStringLiteral("iCoyCode"), QString::number(coyCode));
    // This is the db namespace's pattern builder, not the containsPattern of
    // customers/CustomerSearch.h.
    q.bind(QStringLiteral("sLName"), db::containsPattern(text));
    q.open();
    // No match gives an empty string, so callers can test the result with isEmpty().
    return q.eof() ? QString() : q.asString(QStringLiteral("CLICODE")).trimmed();
}

void setPhotoLocation(db::Connection& connection, const QString& clientCoy, const QString& location)
{
    // The photo location is kept in CLIENTS, whereas the e-mail address below is kept in CLIWIP;
    // both rows are found by the same link key.
    connection.update(QStringLiteral("CLIENTS"), {{QStringLiteral("PHOTOLOC"), location}}, QStringLiteral("CLIENTCOY = ?"),
                      {clientCoy});
}

void setEmailAddress(db::Connection& connection, const QString& clientCoy, const QString& address)
{
    // SaveCustomer writes the same column, so a later save of the customer replaces this address
    // with the form's entry.
    connection.update(QStringLiteral("CLIWIP"), {{QStringLiteral("EMAILID"), address}}, QStringLiteral("CLIENTCOY = ?"),
                      {clientCoy});
}

} // namespace customers
