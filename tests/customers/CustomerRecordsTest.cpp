// Numbering, saving and deleting customers on a real data folder.
#include <memory>

#include <QDate>

#include "CustomerFixture.h"
#include "company/LinkKeys.h"
#include "customers/CustomerRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/GstLock.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/ui/WriteFailure.h"
#include "support/ShortLockWaits.h"

using namespace customers;
using customers_test::CustomerFixture;

namespace {

// Most boxes carry stray blanks on purpose, so a saved row shows which fields are trimmed: "  ab12
// " must become AB12, while the mobile number and the notes must keep their blanks. The middle
// name and the closed mark are left unset, so a save gives "Ann Lee" as the full name of an open
// customer.
CustomerEntries annLee()
{
    CustomerEntries e;
    e.code = QStringLiteral("  ab12 ");
    e.firstName = QStringLiteral("Ann");
    e.lastName = QStringLiteral("Lee");
    e.lastJobNo = QStringLiteral("0");
    e.address1 = QStringLiteral(" 12 Wharf Road ");
    e.postal1 = QStringLiteral(" PO Box 7 ");
    e.postZone = QStringLiteral(" 0610 ");
    e.phone = QStringLiteral(" 09 555 0101 ");
    e.altPhone = QStringLiteral("09 555 0102");
    e.mobile = QStringLiteral("  021 555 0103");
    e.email = QStringLiteral(" ann@example.org ");
    e.notes = QStringLiteral("  Prefers mornings");
    return e;
}

} // namespace

class CustomerNumbering : public CustomerFixture {};

// The number is written to CBCNTRL when it is handed out, not when a customer is saved, so a form
// that is given up leaves a gap but no two forms are offered the same code.
TEST_F(CustomerNumbering, TakesTheNextNumberAtOnceAndNeverGivesItAgain)
{
    connection->exec("UPDATE CBCNTRL SET USETABLE2 = 1, SCHEDTABNO = 1043 WHERE COYCODE = ?", {coy});
    EXPECT_TRUE(usesAutomaticCodes(*connection, coy));

    const NextCode first = NextCustomerCode(*connection, coy);
    EXPECT_EQ(first.code, "1044");
    EXPECT_TRUE(first.posted);
    // SCHEDTABNO holds the last number given, not the next one free: from 1043 the call returns
    // 1044 and stores 1044.
    EXPECT_EQ(scalar("SELECT SCHEDTABNO FROM CBCNTRL WHERE COYCODE = ?", {coy}).toInt(), 1044);

    // Nothing saved with 1044: the next form is offered 1045 all the same.
    EXPECT_EQ(NextCustomerCode(*connection, coy).code, "1045");
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(CustomerNumbering, AFailedWriteOfTheCounterIsNotPosted)
{
    connection->exec("UPDATE CBCNTRL SET SCHEDTABNO = 7 WHERE COYCODE = ?", {coy});
    // This has to follow the UPDATE that sets the counter to 7, or the preparation itself would be
    // stopped.
    failWrites("CBCNTRL", "UPDATE");

    const NextCode next = NextCustomerCode(*connection, coy);
    // The posted mark is the caller's sign that the counter did not move. With the counter still
    // at 7, the same number would come up again at the next call.
    EXPECT_FALSE(next.posted);
    EXPECT_TRUE(dialogs.log().isEmpty());  // the entry form tells the user
    EXPECT_EQ(scalar("SELECT SCHEDTABNO FROM CBCNTRL WHERE COYCODE = ?", {coy}).toInt(), 7);
}

TEST(CustomerKeys, CodesKeysAndFullNames)
{
    // The link key is the trimmed code, a hyphen and the company number. It is what ties a
    // customer's rows together in the different tables, so the same code in two companies gives
    // two different keys.
    EXPECT_EQ(company::linkKey(" AB12 ", 1), "AB12-1");
    EXPECT_EQ(company::linkKey("SMITH", 12), "SMITH-12");
    // Single blanks between the parts there are: no double blank without a middle name.
    EXPECT_EQ(fullName("Ann", "", "Lee"), "Ann Lee");
    // Blanks around each part are dropped before the parts are joined.
    EXPECT_EQ(fullName(" Ann", "J", "Lee "), "Ann J Lee");
}

class CustomerSaving : public CustomerFixture {};

TEST_F(CustomerSaving, AddWritesAllThreeRowsOfAnOpenCustomer)
{
    // An ASSERT, because everything below reads the rows that this save must have written.
    ASSERT_EQ(SaveCustomer(*connection, SaveMode::Add, annLee(), coy, DuplicateScope::Company), SaveResult::Saved);
    const QString key = QStringLiteral("AB12-%1").arg(coy);

    db::Table clients(*connection, "CLIENTS");
    // The row is looked up by its link key, so the table is put on the CLIENTCOY index before
    // findKey is called with that key.
    clients.setIndexName("CLIENTCOY");
    clients.open();
    ASSERT_TRUE(clients.findKey({key}));
    EXPECT_EQ(clients.asString("CLICODE"), "AB12");
    EXPECT_EQ(clients.asString("COYCODE"), QString::number(coy));
    EXPECT_EQ(clients.asString("FULLNAME"), "Ann Lee");
    EXPECT_EQ(clients.asString("LASTJOBNO"), "0");
    EXPECT_EQ(clients.asDate("OPENDATE"), sys::today());
    EXPECT_EQ(clients.asInt("PAYREF"), 0);
    // An open customer gets 1 in both CANBILL and OPEN. The edit test below shows CANBILL going to
    // 0 when the closed mark is set.
    EXPECT_EQ(clients.asInt("CANBILL"), 1);
    EXPECT_EQ(clients.asInt("OPEN"), 1);

    db::Table wip(*connection, "CLIWIP");
    wip.setIndexName("CLIENTCOY");
    wip.open();
    ASSERT_TRUE(wip.findKey({key}));
    EXPECT_EQ(wip.asString("ADDRESS1"), "12 Wharf Road");
    EXPECT_EQ(wip.asString("POSTADDR1"), "PO Box 7");
    EXPECT_EQ(wip.asString("POSTZONE"), "0610");
    EXPECT_EQ(wip.asString("PHONENUM"), "09 555 0101");
    EXPECT_EQ(wip.asString("EMAILID"), "ann@example.org");
    // The mobile number is stored in DESCR. Unlike the phone number and the addresses it is not
    // trimmed, so the two leading blanks belong to the expected value.
    EXPECT_EQ(wip.asString("DESCR"), "  021 555 0103");  // as typed
    EXPECT_EQ(wip.asString("NOTES"), "  Prefers mornings");

    EXPECT_EQ(count("CLILEDG", "CLIENTCOY = ?", {key}), 1);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// A code of the box's full width is kept whole in all three rows.
TEST_F(CustomerSaving, AFullWidthCodeIsKeptWholeInEveryRow)
{
    CustomerEntries entries = annLee();
    entries.code = "ABCDEFGHIJK";
    ASSERT_EQ(SaveCustomer(*connection, SaveMode::Add, entries, coy, DuplicateScope::Company), SaveResult::Saved);
    // The comparison is with all eleven letters, so a code cut short in one of the tables would
    // count 0 there, and the message names that table.
    for (const char* table : {"CLIENTS", "CLIWIP", "CLILEDG"})
        EXPECT_EQ(count(table, "CLICODE = 'ABCDEFGHIJK'"), 1) << table;
}

TEST_F(CustomerSaving, RefusalsWriteNothingAndShowNothing)
{
    // This customer serves twice: it is the duplicate that "ab12" runs into once put in capitals,
    // and it sets the starting count of one row per table, so that a refused save leaving a row
    // behind would show as 2.
    addCustomer("AB12", "Old", "Entry", coy);
    struct Case {
        const char* name;
        QString code;
        QString lastName;
        SaveResult result;
    } cases[] = {
        {"empty code", "", "Lee", SaveResult::CodeRequired},
        {"blank code", "   ", "Lee", SaveResult::CodeRequired},
        {"no last name", "NEW1", "  ", SaveResult::LastNameRequired},
        {"duplicate in any case", "ab12", "Lee", SaveResult::DuplicateCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh entries for each case, with only the code and the last name replaced, so that
        // nothing carries over and each refusal has a single cause.
        CustomerEntries e = annLee();
        e.code = c.code;
        e.lastName = c.lastName;
        EXPECT_EQ(SaveCustomer(*connection, SaveMode::Add, e, coy, DuplicateScope::Company), c.result);
        EXPECT_EQ(count("CLIENTS"), 1);
        EXPECT_EQ(count("CLIWIP"), 1);
        EXPECT_EQ(count("CLILEDG"), 1);
    }
    // The log also records beeps, so an empty log means that neither a message nor a sound came
    // from the save.
    EXPECT_TRUE(dialogs.log().isEmpty());  // the entry forms show the refusals
}

TEST_F(CustomerSaving, DuplicateScopeIsTheCompanyOrEveryCompany)
{
    addCompany(2, "Second Yard");
    addCustomer("SMITH", "Jo", "Smith", 2);
    CustomerEntries e = annLee();
    e.code = "SMITH";

    // The refused save has to come first. After the second save this company has a SMITH of its
    // own, and a refusal would no longer show that the other company was searched.
    EXPECT_EQ(SaveCustomer(*connection, SaveMode::Add, e, coy, DuplicateScope::AllCompanies), SaveResult::DuplicateCode);
    EXPECT_EQ(SaveCustomer(*connection, SaveMode::Add, e, coy, DuplicateScope::Company), SaveResult::Saved);
    EXPECT_EQ(count("CLIENTS", "CLICODE = 'SMITH'"), 2);
}

TEST_F(CustomerSaving, EditChangesEntriesAndStateButNeverTheKeys)
{
    addCustomer("AB12", "Ann", "Lee", coy, {{"NOTES", "old"}});
    // A new customer starts with PAYREF 0, so a 7 that survives shows that the edit leaves this
    // field alone instead of writing the row afresh.
    connection->exec("UPDATE CLIENTS SET PAYREF = 7");
    CustomerEntries e = annLee();
    e.code = "AB12";
    e.firstName = "Anne";
    e.middle = "M";
    e.lastJobNo = "14";
    e.closed = true;

    ASSERT_EQ(SaveCustomer(*connection, SaveMode::Edit, e, coy, DuplicateScope::Company), SaveResult::Saved);
    EXPECT_EQ(count("CLIENTS"), 1);
    EXPECT_EQ(count("CLIWIP"), 1);
    EXPECT_EQ(count("CLILEDG"), 1);
    db::Table clients(*connection, "CLIENTS");
    clients.open();
    clients.first();
    EXPECT_EQ(clients.asString("CLICODE"), "AB12");
    EXPECT_EQ(clients.asString("CLIENTCOY"), QStringLiteral("AB12-%1").arg(coy));
    // An add stamps today's date. An edit must keep the date the customer was opened with.
    EXPECT_EQ(clients.asDate("OPENDATE"), QDate(2024, 5, 1));
    EXPECT_EQ(clients.asInt("PAYREF"), 7);
    EXPECT_EQ(clients.asString("FULLNAME"), "Anne M Lee");
    EXPECT_EQ(clients.asString("LASTJOBNO"), "14");
    // The closed mark is stored the other way round: closed gives CANBILL 0, and clearing the mark
    // in the second edit below brings back 1.
    EXPECT_EQ(clients.asInt("CANBILL"), 0);
    EXPECT_EQ(scalar("SELECT NOTES FROM CLIWIP").toString(), "  Prefers mornings");

    e.closed = false;
    ASSERT_EQ(SaveCustomer(*connection, SaveMode::Edit, e, coy, DuplicateScope::Company), SaveResult::Saved);
    EXPECT_EQ(scalar("SELECT CANBILL FROM CLIENTS").toInt(), 1);
}

TEST_F(CustomerSaving, AFailedWriteHalfWayLeavesNoRowAndTheRetrySucceeds)
{
    // The insert is stopped in one table and then in the other. Whichever it is, the rows already
    // written to the other tables must go too, so all three counts are 0 and the retry does not
    // meet its own half-saved code as a duplicate.
    for (const QString table : {"CLIWIP", "CLILEDG"}) {
        SCOPED_TRACE(table.toStdString());
        dialogs.clear();
        // The retry of the first pass leaves AB12 saved. Without this the second pass would be
        // refused as a duplicate and never reach the stopped insert.
        connection->exec("DELETE FROM CLIENTS");
        failWrites(table, "INSERT");
        EXPECT_EQ(SaveCustomer(*connection, SaveMode::Add, annLee(), coy, DuplicateScope::Company), SaveResult::WriteFailed);
        EXPECT_EQ(count("CLIENTS"), 0);
        EXPECT_EQ(count("CLIWIP"), 0);
        EXPECT_EQ(count("CLILEDG"), 0);
        EXPECT_TRUE(dialogs.texts().isEmpty());

        allowWrites(table, "INSERT");
        EXPECT_EQ(SaveCustomer(*connection, SaveMode::Add, annLee(), coy, DuplicateScope::Company), SaveResult::Saved);
        EXPECT_EQ(count("CLIENTS"), 1);
        EXPECT_EQ(count("CLIWIP"), 1);
        EXPECT_EQ(count("CLILEDG"), 1);
        // Only CLIENTS is emptied at the top of the loop. These two tables are emptied here, or
        // the second pass would find the first one's rows where it expects none.
        connection->exec("DELETE FROM CLIWIP");
        connection->exec("DELETE FROM CLILEDG");
    }
}

// Another workstation holds the customers past the busy time-out or exclusively: the save says
// the data was busy (for the form to tell) instead of failing silently, writes nothing, and the
// retry saves.
TEST_F(CustomerSaving, ASaveWhileTheDataIsHeldSaysItIsBusy)
{
    // Stays in place to the end of the test, so it covers the connections opened below and each
    // save that has to wait.
    testing_support::ShortLockWaits shortWaits;
    // The saves run on a connection of their own, while the fixture's connection empties the
    // tables and counts the rows.
    auto saving = db::Connection::openFolder(folder);
    for (const bool exclusive : {true, false}) {
        SCOPED_TRACE(exclusive ? "held exclusively" : "held in a write");
        dialogs.clear();
        connection->exec("DELETE FROM CLIENTS");
        connection->exec("DELETE FROM CLIWIP");
        connection->exec("DELETE FROM CLILEDG");
        {
            // The hold lasts as long as this block. At its end the transaction, the table and the
            // connection are destroyed in that order, which frees the data; the retry after the
            // block depends on it.
            auto other = db::Connection::openFolder(folder);
            db::Table held(*other, "CLIENTS");
            std::unique_ptr<db::Transaction> write;
            // Two ways of holding the data: an exclusive open of CLIENTS, or a transaction that is
            // merely begun. The transaction writes nothing, yet beginning it is enough to keep the
            // other connection from saving.
            if (exclusive)
                held.openExclusive();
            else
                write = std::make_unique<db::Transaction>(*other);
            EXPECT_EQ(SaveCustomer(*saving, SaveMode::Add, annLee(), coy, DuplicateScope::Company), SaveResult::DataBusy);
            EXPECT_TRUE(dialogs.texts().isEmpty());
        }
        EXPECT_EQ(count("CLIENTS"), 0);
        EXPECT_EQ(SaveCustomer(*saving, SaveMode::Add, annLee(), coy, DuplicateScope::Company), SaveResult::Saved);
    }
}

TEST_F(CustomerSaving, AFailedEditKeepsTheOldValues)
{
    addCustomer("AB12", "Ann", "Lee", coy, {{"PHONENUM", "111"}});
    // The customer's name is in CLIENTS and the phone number in CLIWIP. Stopping only the CLIWIP
    // update shows that the two are changed together or not at all: LNAME must still be Lee
    // although its own table accepts writes.
    failWrites("CLIWIP", "UPDATE");
    CustomerEntries e = annLee();
    e.code = "AB12";
    e.lastName = "Changed";
    EXPECT_EQ(SaveCustomer(*connection, SaveMode::Edit, e, coy, DuplicateScope::Company), SaveResult::WriteFailed);
    EXPECT_EQ(scalar("SELECT LNAME FROM CLIENTS").toString(), "Lee");
    EXPECT_EQ(scalar("SELECT PHONENUM FROM CLIWIP").toString(), "111");
}

// Deletion: a customer with job cards, ledgers, invoices, receipts and contacts, beside another
// customer whose rows must survive.
class CustomerDeletion : public CustomerFixture {
protected:
    // The filling is a method of its own because a test that makes a new folder has to fill it
    // again.
    void SetUp() override
    {
        CustomerFixture::SetUp();
        fillCustomers();
    }

    // Gives SMITH and KEEP the same set of rows. The labour is billed and the receipt not
    // deposited, so nothing here stands in the way of a delete; tests that want a refusal add the
    // obstacle themselves.
    void fillCustomers()
    {
        addCustomer("SMITH", "Jo", "Smith", coy);
        addCustomer("KEEP", "Kim", "Keeper", coy);
        for (const QString code : {"SMITH", "KEEP"}) {
            const QString key = company::linkKey(code, coy);
            // An invoice's key is its number before the customer's link key, for example
            // 100-SMITH-1 in company 1. The INVDETAIL lines carry only this key, not CLIENTCOY.
            const QString inv = "100-" + key;
            // A folder made without job costing may lack this table and TSLEDGER, so both are
            // filled only where they exist.
            if (connection->hasTable("CLIJOBS"))
                insert("CLIJOBS", {{"COYCODE", coy}, {"CLICODE", code}, {"CLIENTCOY", key}, {"JOBNO", code + "1"}});
            if (connection->hasTable("TSLEDGER"))
                insert("TSLEDGER", {{"COYCODE", coy}, {"CLICODE", code}, {"CLIENTCOY", key}, {"BILLED", 1}});
            insert("CBINVOICE", {{"COYCODE", QString::number(coy)}, {"CLIENTCOY", key}, {"INVCLICOY", inv}, {"INVOICENO", "100"}});
            insert("INVDETAIL", {{"COYCODE", coy}, {"INVCLICOY", inv}, {"INVLINENUM", 1}});
            insert("DEBTORS", {{"COYCODE", QString::number(coy)}, {"CLIENTCOY", key}, {"INVCLILNK", inv}});
            insert("WRITEOFF", {{"COYCODE", coy}, {"CLIENTCOY", key}, {"AMOUNT", 5.0}});
            insert("TRANJOU", {{"COYCODE", coy}, {"CLIENTCOY", key}, {"AMOUNT", 20.0}, {"DEPOSITED", 0}});
            insert("CONTACTS", {{"COYCODE", coy}, {"CLICODE", code}, {"CLIENTCOY", key}, {"CONTCODE", "C1"}, {"LASTNAME", "X"}});
            insert("CBACTTR", {{"COYCODE", coy}, {"CLIENTCODE", code}, {"CLIJOBNO", "2000000000017"}, {"ACCTCODE", "SALES"}});
        }
    }

    // Adds up nine tables: eight by CLIENTCOY and INVDETAIL by the invoice key. A customer just
    // filled in gives 9, one row in each. CLIJOBS, TSLEDGER and CBACTTR are not included, so tests
    // that care about them must count them separately.
    int rowsOf(const QString& key)
    {
        int total = 0;
        for (const char* table : {"CLIENTS", "CLIWIP", "CLILEDG", "CBINVOICE", "DEBTORS", "WRITEOFF", "TRANJOU", "CONTACTS"})
            total += count(table, "CLIENTCOY = ?", {key});
        return total + count("INVDETAIL", "INVCLICOY = ?", {"100-" + key});
    }

    // Deletes as the hub does, answering the confirmation with `yes`; `asked` holds the names
    // the confirmation was asked with.
    DeleteOutcome remove(const QString& code, bool yes = true)
    {
        return DeleteCustomer(*connection, code, coy, [this, yes](const QString& fullName) {
            asked << fullName;
            return yes;
        }, &refusal);
    }
    // Grows by one name for each question and is not emptied by remove, so a test that deletes
    // twice must look at it in between. Empty means the delete was refused before anyone was
    // asked.
    QStringList asked;
    // Receives the text of a refusal. Tests that call remove repeatedly clear it first, so that an
    // old text cannot pass for a new one.
    QString refusal;
};

TEST_F(CustomerDeletion, RemovesEverythingOfTheCustomerAndKeepsTheCashJournal)
{
    const QString smith = company::linkKey("SMITH", coy);
    const QString keep = company::linkKey("KEEP", coy);
    // Counted before the delete, to be compared with the count afterwards.
    const int keptRows = rowsOf(keep);

    ASSERT_EQ(remove("SMITH"), DeleteOutcome::Deleted);
    EXPECT_EQ(asked, QStringList{"Jo Smith"});
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(rowsOf(smith), 0);
    EXPECT_EQ(count("CLIJOBS", "CLIENTCOY = ?", {smith}), 0);
    EXPECT_EQ(count("TSLEDGER", "CLIENTCOY = ?", {smith}), 0);
    EXPECT_EQ(rowsOf(keep), keptRows);
    EXPECT_EQ(count("CLIJOBS", "CLIENTCOY = ?", {keep}), 1);

    // The journal lines stay with their amounts, only the customer's marks are gone.
    EXPECT_EQ(count("CBACTTR"), 2);
    // SMITH's journal line is still there with both marks blanked. Together with KEEP's untouched
    // line that makes the two lines counted above.
    EXPECT_EQ(count("CBACTTR", "CLIENTCODE = '' AND CLIJOBNO = ''"), 1);
    EXPECT_EQ(count("CBACTTR", "CLIENTCODE = 'KEEP' AND CLIJOBNO <> ''"), 1);
}

TEST_F(CustomerDeletion, AnsweringNoDeletesNothing)
{
    const int before = rowsOf(company::linkKey("SMITH", coy));
    // The name is still recorded in this case: the question was put, and the answer alone stopped
    // the delete.
    EXPECT_EQ(remove("SMITH", false), DeleteOutcome::NotConfirmed);
    EXPECT_EQ(rowsOf(company::linkKey("SMITH", coy)), before);
    EXPECT_EQ(asked, QStringList{"Jo Smith"});
}

TEST_F(CustomerDeletion, ACodeThatNamesNoCustomerIsAFailureNotADeletion)
{
    const int before = count("CLIENTS");
    // A code without a customer must not be reported as Deleted, even though no row of it is left.
    EXPECT_EQ(remove("NOBODY"), DeleteOutcome::Failed);
    EXPECT_EQ(count("CLIENTS"), before);
}

TEST_F(CustomerDeletion, RefusedWhileWorkIsUnbilledOrAReceiptIsBanked)
{
    const QString key = company::linkKey("SMITH", coy);
    struct Case {
        const char* name;
        QString table;
        QVariantMap row;
    } cases[] = {
        {"unbilled labour", "TSLEDGER", {{"COYCODE", coy}, {"CLIENTCOY", key}, {"BILLED", 0}}},
        {"unbilled materials", "MATLEDG", {{"COYCODE", QString::number(coy)}, {"CLIENTCOY", key}, {"MATBILLED", 0}}},
        {"unbilled plant", "PLTLEDGER", {{"COYCODE", coy}, {"CLIENTCOY", key}, {"BILLED", 0}}},
        {"banked receipt", "TRANJOU", {{"COYCODE", coy}, {"CLIENTCOY", key}, {"AMOUNT", 9.5}, {"DEPOSITED", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One obstacle at a time: the row is added, the refusal checked and the row taken out
        // again, so each case is refused for its own reason.
        insert(c.table, c.row);
        // Counted after the insert, because the banked receipt goes into TRANJOU, which rowsOf
        // includes: 10 rows in that case instead of 9.
        const int before = rowsOf(key);
        EXPECT_EQ(remove("SMITH"), DeleteOutcome::HasUnbilledWorkOrDeposits);
        EXPECT_TRUE(asked.isEmpty());  // refused before the question
        EXPECT_EQ(rowsOf(key), before);
        // The row with the highest ROW_ID is the one just inserted, so the rows from fillCustomers
        // stay.
        connection->exec(QStringLiteral("DELETE FROM %1 WHERE ROW_ID = (SELECT MAX(ROW_ID) FROM %1)").arg(c.table));
    }
}

// Nothing a finalised GST return counted goes with the customer, nor anything dated in that
// return's period: the delete is refused before the question, in the lock's words.
TEST_F(CustomerDeletion, RefusedWhileAnInvoiceWriteOffOrReceiptIsCountedOrInAFinalisedPeriod)
{
    const QString key = company::linkKey("SMITH", coy);
    insert("CBGST", {{"COYNO", coy}, {"GSTBEGDATE", QDate(2028, 1, 1)}, {"GSTENDDATE", QDate(2028, 2, 29)}});
    const QString final = "The G.S.T. return for 1 January 2028 to 29 February 2028 is final: nothing dated in that "
                          "period can be entered, changed or deleted.";
    // The first three cases mark a row as counted in a return, which refuses the delete with the
    // general text. The other three only date a row inside the final period and expect the text
    // naming it. 1 January and 29 February are its first and last days, so both ends belong to the
    // period.
    const struct {
        const char* table;
        const char* field;
        QVariant value;
        QString refusal;
    } cases[] = {
        {"CBINVOICE", "GSTCALC", 1, db::GstLockedDeleteText},
        {"WRITEOFF", "GSTCALC", 1, db::GstLockedDeleteText},
        {"TRANJOU", "GSTCALC", 1, db::GstLockedDeleteText},
        {"CBINVOICE", "INVDATE", QDate(2028, 2, 29), final},
        {"WRITEOFF", "ENT_DATE", QDate(2028, 1, 1), final},
        {"TRANJOU", "PAY_DATE", QDate(2028, 2, 10), final},
    };
    // Once is enough here, as the cases change fields in existing rows and add none.
    const int before = rowsOf(key);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.field);
        const QString set = QStringLiteral("UPDATE %1 SET %2 = ? WHERE CLIENTCOY = ?").arg(c.table, c.field);
        connection->exec(set, {c.value, key});
        refusal.clear();
        EXPECT_EQ(remove("SMITH"), DeleteOutcome::GstLocked);
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(rowsOf(key), before);
        // Asked again inside the deletion's transaction, whatever the screen asked before.
        EXPECT_THROW(customers::deleteCustomerRows(*connection, "SMITH", coy), db::GstLockedError);
        EXPECT_EQ(rowsOf(key), before);
        // Puts the field back to 0 or to no date, so that the next case meets only its own lock.
        connection->exec(set, {QString(c.field) == "GSTCALC" ? QVariant(0) : QVariant(QDate()), key});
    }
    // Another customer's counted rows, a supplier's refund under the same key and a day after the
    // period hold nothing.
    connection->exec("UPDATE CBINVOICE SET GSTCALC = 1 WHERE CLIENTCOY = ?", {company::linkKey("KEEP", coy)});
    // This receipt is both counted and dated inside the period, but its PAYEE of S keeps it from
    // locking the customer.
    insert("TRANJOU", {{"COYCODE", coy}, {"CLIENTCOY", key}, {"PAYEE", "S"}, {"GSTCALC", 1}, {"PAY_DATE", QDate(2028, 2, 1)}});
    // The period ends on 29 February, so 1 March is the first day outside it.
    connection->exec("UPDATE WRITEOFF SET ENT_DATE = ? WHERE CLIENTCOY = ?", {QDate(2028, 3, 1), key});
    EXPECT_EQ(remove("SMITH"), DeleteOutcome::Deleted);
    EXPECT_EQ(count("CBINVOICE", "CLIENTCOY = ?", {key}), 0);
}

TEST_F(CustomerDeletion, WithoutJobCostingTheLedgersAreNeitherCheckedNorTouched)
{
    // The new folder replaces the one SetUp filled, so the customers have to be entered again
    // below.
    makeFolder({.withoutModules = {db::module::JobCosting}});
    ASSERT_FALSE(connection->hasTable("Timcode.dbf"));
    // A ledger left behind by an earlier module: not job costing's concern any more.
    if (!connection->hasTable("TSLEDGER"))
        connection->createTable(db::Schema::instance().get("TSLEDGER"));
    // Comes after TSLEDGER has been made sure of, so that each customer gets a billed labour line
    // in it as well.
    fillCustomers();
    const QString key = company::linkKey("SMITH", coy);
    insert("TSLEDGER", {{"COYCODE", coy}, {"CLIENTCOY", key}, {"BILLED", 0}});

    ASSERT_EQ(remove("SMITH"), DeleteOutcome::Deleted);
    EXPECT_EQ(rowsOf(key), 0);
    // The billed line from fillCustomers and the unbilled one added above: the first was not
    // deleted, and the second did not refuse the delete.
    EXPECT_EQ(count("TSLEDGER", "CLIENTCOY = ?", {key}), 2);

    // A banked receipt still refuses, with or without job costing.
    insert("TRANJOU", {{"COYCODE", coy}, {"CLIENTCOY", company::linkKey("KEEP", coy)}, {"DEPOSITED", 1}});
    EXPECT_EQ(remove("KEEP"), DeleteOutcome::HasUnbilledWorkOrDeposits);
}

// A table held exclusively elsewhere (a pack on another workstation) refuses the delete: no SQL
// write takes rows from under an exclusive open.
TEST_F(CustomerDeletion, RefusedWhileATableIsHeldExclusively)
{
    const QString key = company::linkKey("SMITH", coy);
    const int before = rowsOf(key);
    auto other = db::Connection::openFolder(folder);
    db::Table held(*other, "CLIWIP");
    held.openExclusive();

    // Unlike unbilled work, the exclusive hold stops the delete only after the question has been
    // answered, so the outcome is Failed and the name has been asked.
    EXPECT_EQ(remove("SMITH"), DeleteOutcome::Failed);
    EXPECT_EQ(asked, QStringList{"Jo Smith"});
    EXPECT_EQ(rowsOf(key), before);
    // Ends the exclusive hold. The same delete then goes through, which shows that the failed
    // attempt left nothing in its way.
    held.close();
    EXPECT_EQ(remove("SMITH"), DeleteOutcome::Deleted);
    EXPECT_EQ(rowsOf(key), 0);
}

TEST_F(CustomerDeletion, AFailureHalfWayRestoresEverything)
{
    const QString key = company::linkKey("SMITH", coy);
    const int before = rowsOf(key);
    // Only deletes from CLIWIP are stopped. Rows of the other tables could go, so finding them all
    // afterwards shows that the delete is undone as a whole.
    failWrites("CLIWIP", "DELETE");

    EXPECT_EQ(remove("SMITH"), DeleteOutcome::Failed);
    EXPECT_EQ(rowsOf(key), before);
    // Job cards and journal marks are outside rowsOf and are checked here. The journal line must
    // have its client code back, as a delete blanks it rather than removing the line.
    EXPECT_EQ(count("CLIJOBS", "CLIENTCOY = ?", {key}), 1);
    EXPECT_EQ(count("CBACTTR", "CLIENTCODE = 'SMITH'"), 1);
}

TEST_F(CustomerDeletion, ATableInUseElsewhereIsLeftUnpackedWithoutAMessage)
{
    auto other = db::Connection::openFolder(folder);
    // Opened by file name in mixed case, this is the same table that the SQL calls CBINVOICE. An
    // ordinary open, unlike an exclusive one, does not stop the delete.
    db::Table invoices(*other, "CBInvoice.DBF");
    invoices.open();
    db::Table jobs(*other, "cliJobs.DBF");
    jobs.open();

    ASSERT_EQ(remove("SMITH"), DeleteOutcome::Deleted);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(rowsOf(company::linkKey("SMITH", coy)), 0);
    // The other workstation still reads its tables.
    invoices.first();
    // SMITH's invoice was entered before KEEP's, so after the delete the first row the other
    // connection reads must be KEEP's.
    EXPECT_EQ(invoices.asString("CLIENTCOY"), company::linkKey("KEEP", coy));
}
