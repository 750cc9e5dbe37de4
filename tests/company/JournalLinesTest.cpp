// The cash journal's one writer: a line of every source stored whole; each fault of a line's
// shape refused with nothing written, also when an edit would make it; the one form of an
// account's full code, with the earlier form still read; a rewrite that keeps a GST return's
// mark; a deleted customer's name taken off its lines.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "company/JournalLines.h"
#include "platform/db/Error.h"
#include "platform/db/RowById.h"
#include "support/DataFixture.h"

namespace {

using company::JournalLine;
using sys::Money;

// Turns a literal into Money, so a case can stand one cent past a limit: m(115.01) against the
// receipt's amount of 115.00.
Money m(double amount)
{
    return Money::fromDouble(amount);
}

// A customer receipt of 115.00 with 15.00 GST, waiting to be banked.
JournalLine receipt()
{
    // The receipt must have no fault of its own. The first case of the storage test stores it
    // unchanged, and the fault cases prove something only if the refusal comes from what they
    // spoil.
    JournalLine l;
    l.coyCode = 1;
    // A link without a hyphen stands for the whole company, so this "1" gives the full code
    // "0-400", not "1-400".
    l.linkCode = "1";
    l.account = "400";
    // The rewrite test picks its rows by this code, and two receipts made here must share it for
    // both to be changed.
    l.searchCode = "SMI01-400-1042-8";
    l.ref = "8";
    l.tranNum = 8;
    l.date = QDate(2028, 2, 29);
    l.narrative = "Invoice No. 1042 ";
    l.amount = m(115);
    l.busAmt = m(115);
    // The 15.00 lies within the 115.00. Both the business share and the GST are held against the
    // amount: neither may exceed it or carry the other sign, though either may be zero.
    l.gst = m(15);
    l.hasGst = true;
    l.tranType = company::IncomeLine;
    l.reason = company::reason::Receipt;
    l.clientCode = "SMI01";
    // Sets the banking state together with its links. A case that changes only one of them breaks
    // the match and is refused.
    l.markNotBanked();
    return l;
}

// The tests write through the company functions and then look at the table, partly through
// readJournalLine and partly through plain SQL, so a mistake made alike in writing and reading
// still shows.
class JournalLines : public testing_support::DataFixture {
protected:
    // Counts the rows of every company, so zero means that nothing at all was written.
    int lines() { return count("CBACTTR"); }
};

// Each case alters a fresh receipt, must pass the shape check, and is then stored and read back by
// its id. Rows of earlier cases stay in the table, which does no harm because every look-up uses
// the id.
TEST_F(JournalLines, EachSourcesLineIsStoredWholeWithItsOneFullCode)
{
    struct Case {
        const char* name;
        std::function<void(JournalLine&)> make;
        const char* fullCode;
    };
    const std::vector<Case> cases{
        {"receipt waiting to be banked", [](JournalLine&) {}, "0-400"},
        {"journal debit, signed, with its GST",
         [](JournalLine& l) {
             // Reason and mark must change together: the fault test shows that a Journal reason on
             // a line waiting to be banked is refused, and so is a receipt marked as a journal
             // line.
             l.reason = company::reason::Journal;
             l.markJournal();
             l.linkCode = "0";
             // All three amounts turn negative together, since a business share or GST of the
             // other sign is a fault.
             l.amount = l.busAmt = m(-23);
             l.gst = m(-3);
         },
         "0-400"},
        {"domestic line of a payment: no business share, no bank-row link",
         [](JournalLine& l) {
             l.reason = company::reason::Cheque;
             // An empty second link is accepted while the first is filled; with both empty, the
             // fault test expects a refusal.
             l.markBanked("020100-1234567-00-101", QString(), "1234567-00");
             // A link with a hyphen is kept whole in the full code: "1-1" and "400" give
             // "1-1-400".
             l.linkCode = "1-1";
             // A zero share beside an amount of 115.00 passes, so zero does not count as the wrong
             // sign.
             l.busAmt = Money();
             l.gst = Money();
             l.splitSource = "420";
         },
         "1-1-400"},
        {"recurring run without GSTTYPE",
         [](JournalLine& l) {
             l.reason = company::reason::Recurring;
             // An empty GST type is no fault, and it must come back empty rather than be filled
             // with a default.
             l.gstType.clear();
             l.markBanked("020100-1000002", QString(), "1234567-00");
         },
         "0-400"},
        {"fees of nothing on a wholly private account",
         [](JournalLine& l) {
             l.reason = company::reason::Fees;
             l.markBanked("020100-1234567-00-1000003", "020100-1234567-00-1000003-1", "1234567-00");
             // A line of nothing is still a valid line: the amount itself may be zero.
             l.amount = l.busAmt = l.gst = Money();
             l.hasGst = false;
             l.tranType = company::ExpenseLine;
         },
         "0-400"},
        {"zero-rated cash line", [](JournalLine& l) {
             l.reason = company::reason::Cash;
             // hasGst stays true here. A zero-rated line is one with GST whose GST amount is zero,
             // so the 15.00 has to go as well.
             l.zeroRated = true;
             l.gst = Money();
             // A line that is not banked may have an empty line link; what is refused is a link to
             // a bank row.
             l.lineLink.clear();
         },
         "0-400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JournalLine line = receipt();
        c.make(line);
        // An empty text means no fault. Qt compares a null and an empty QString as equal, so
        // either passes.
        EXPECT_EQ(company::journalLineFault(line), QString());
        const qint64 id = company::addJournalLine(*connection, line);
        const std::optional<JournalLine> stored = company::readJournalLine(*connection, id);
        // This must be an ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(stored);
        // Reads the column itself, so the check of the stored code does not lean on
        // readJournalLine.
        EXPECT_EQ(scalar("SELECT FULLCODE FROM CBACTTR WHERE " + db::identity() + " = ?", {id}).toString(), c.fullCode);
        EXPECT_EQ(stored->fullCode(), c.fullCode);
        EXPECT_EQ(stored->reason, line.reason);
        EXPECT_EQ(stored->entryLink, line.entryLink);
        EXPECT_EQ(stored->lineLink, line.lineLink);
        EXPECT_EQ(stored->banked, line.banked);
        EXPECT_EQ(stored->amount, line.amount);
        EXPECT_EQ(stored->busAmt, line.busAmt);
        EXPECT_EQ(stored->gst, line.gst);
        EXPECT_EQ(stored->zeroRated, line.zeroRated);
        EXPECT_EQ(stored->date, line.date);
        EXPECT_EQ(stored->searchCode, line.searchCode);
        EXPECT_EQ(stored->splitSource, line.splitSource);
        EXPECT_EQ(stored->gstType, line.gstType);
    }
}

// The check and the writer must agree: what journalLineFault names, addJournalLine refuses as a
// BadValue, leaving the table empty. The last part holds an edit to the same rules.
TEST_F(JournalLines, AFaultOfShapeIsRefusedAndNothingIsWritten)
{
    struct Case {
        const char* name;
        std::function<void(JournalLine&)> spoil;
    };
    const std::vector<Case> cases{
        {"no company", [](JournalLine& l) { l.coyCode = 0; }},
        {"no account", [](JournalLine& l) { l.account = "  "; }},
        {"no date", [](JournalLine& l) { l.date = QDate(); }},
        {"a reason the journal does not know", [](JournalLine& l) { l.reason = "AUTO"; }},
        {"a type that is neither income nor expense", [](JournalLine& l) { l.tranType = "X"; }},
        {"a journal line that is banked",
         [](JournalLine& l) {
             // The reason is set too, so that the banking is what is wrong with the line; the next
             // case does the same with a line waiting to be banked.
             l.reason = company::reason::Journal;
             l.markBanked("020100-1234567-00-1", "020100-1234567-00-1-1", "1234567-00");
         }},
        {"a journal line waiting to be banked", [](JournalLine& l) { l.reason = company::reason::Journal; }},
        {"a receipt marked as a journal line", [](JournalLine& l) { l.markJournal(); }},
        {"a line not banked that carries a bank link (as an import once wrote)",
         [](JournalLine& l) { l.entryLink = "--601"; l.lineLink = "--601-1"; }},
        {"a payment line that is not banked", [](JournalLine& l) { l.reason = company::reason::Cheque; }},
        {"a banked line without its bank link", [](JournalLine& l) { l.markBanked(QString(), QString(), "1"); }},
        {"a banked line linked as not banked",
         [](JournalLine& l) { l.markBanked("020100-1234567-00-1", company::NotBanked, "1234567-00"); }},
        {"a business share above the amount", [](JournalLine& l) { l.busAmt = m(115.01); }},
        {"a business share of the other sign", [](JournalLine& l) { l.busAmt = m(-1); }},
        {"GST above the amount", [](JournalLine& l) { l.busAmt = Money(); l.gst = m(115.01); }},
        {"GST of the other sign", [](JournalLine& l) { l.gst = m(-15); }},
        {"GST on a zero-rated line", [](JournalLine& l) { l.zeroRated = true; }},
        {"GST on a line without GST", [](JournalLine& l) { l.hasGst = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JournalLine line = receipt();
        c.spoil(line);
        EXPECT_NE(company::journalLineFault(line), QString());
        // A try block instead of EXPECT_THROW, because the kind of the error matters too.
        // ADD_FAILURE does not throw, so if a line is stored the row count below is still checked.
        try {
            company::addJournalLine(*connection, line);
            ADD_FAILURE() << "stored";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::BadValue);
        }
        // Counted in every round, so the trace names the first case that left a row behind.
        EXPECT_EQ(lines(), 0);
    }

    // An edit is checked as a new line: the stored one stays as it was.
    const qint64 id = company::addJournalLine(*connection, receipt());
    // GST of 200 exceeds the amount of 115, so the change is refused after the callback has run
    // and before anything is stored; the next line finds the old 15.
    EXPECT_THROW(company::changeJournalLine(*connection, id, [](JournalLine& l) { l.gst = m(200); }), db::Error);
    EXPECT_EQ(company::readJournalLine(*connection, id)->gst, m(15));
}

TEST_F(JournalLines, AFullCodeHasOneFormAndTheEarlierFormIsStillRead)
{
    struct Case {
        const char* link;
        const char* account;
        const char* fullCode;
    };
    // Links without a hyphen, and the empty one, all give "0-", whatever number they hold. Only a
    // department link such as "1-2" survives, and blanks around link and account are dropped.
    for (const Case& c : std::vector<Case>{{"0", "400", "0-400"},
                                           {"1", "400", "0-400"},
                                           {"12", "400", "0-400"},
                                           {"", "400", "0-400"},
                                           {"1-2", "MAT3", "1-2-MAT3"},
                                           {" 1-2 ", " MAT3 ", "1-2-MAT3"}})
        EXPECT_EQ(company::fullCode(c.link, c.account), c.fullCode) << c.link << " " << c.account;
    // The first value is the present form and the second the earlier one, which began with the
    // company code: company 1 gives "1-400" and company 12 gives "12-400".
    EXPECT_EQ(company::storedFullCodes(1, "0-400"), (QVariantList{"0-400", "1-400"}));
    EXPECT_EQ(company::storedFullCodes(12, "0-400"), (QVariantList{"0-400", "12-400"}));
    // A department's code has no other earlier form, so it is repeated and the list keeps its two
    // values.
    EXPECT_EQ(company::storedFullCodes(1, "1-2-MAT3"), (QVariantList{"1-2-MAT3", "1-2-MAT3"}));

    // Lines of both forms join their account; another company's line of the same code does not.
    insert("CBACCDET", {{"COYCODE", "1"}, {"ACCTCODE", "400"}, {"LINKCODE", "0"}, {"FULLCODE", "0-400"}});
    insert("CBACCDET", {{"COYCODE", "1"}, {"ACCTCODE", "MAT3"}, {"LINKCODE", "1-2"}, {"FULLCODE", "1-2-MAT3"}});
    // Of these six, account 400 takes the first two. Company 2 has no account row, so its lines
    // join nothing, not even "0-400". "0-MAT3" is left out because MAT3 belongs to department 1-2.
    for (const auto& [coy, fullCode] : std::vector<std::pair<QString, QString>>{
             {"1", "0-400"}, {"1", "1-400"}, {"2", "2-400"}, {"2", "0-400"}, {"1", "1-2-MAT3"}, {"1", "0-MAT3"}})
        insert("CBACTTR", {{"COYCODE", coy}, {"FULLCODE", fullCode}, {"AMOUNT", 1}});
    // The condition from lineOnAccountSql is joined with a match on the company here, as "0-400"
    // alone does not tell which company it belongs to.
    const auto joined = [&](const QString& account) {
        return scalar("SELECT COUNT(*) FROM CBACTTR L, CBACCDET A WHERE A.COYCODE = L.COYCODE AND A.ACCTCODE = ? AND "
                          + company::lineOnAccountSql("L", "A"),
                      {account})
            .toInt();
    };
    EXPECT_EQ(joined("400"), 2);
    EXPECT_EQ(joined("MAT3"), 1);
    // A whole-company account whose row holds the company code or no link has the "0-" form too,
    // and takes its lines of either form.
    insert("CBACCDET", {{"COYCODE", "1"}, {"ACCTCODE", "500"}, {"LINKCODE", "1"}, {"FULLCODE", "0-500"}});
    insert("CBACCDET", {{"COYCODE", "1"}, {"ACCTCODE", "510"}, {"LINKCODE", ""}, {"FULLCODE", "0-510"}});
    // Account 500 takes "0-500" and "1-500". Account 510 takes "1-510" but not "1-1-510", which is
    // the code of a department's account.
    for (const char* fullCode : {"0-500", "1-500", "1-510", "1-1-510"})
        insert("CBACTTR", {{"COYCODE", "1"}, {"FULLCODE", fullCode}, {"AMOUNT", 1}});
    EXPECT_EQ(joined("500"), 2);
    EXPECT_EQ(joined("510"), 1);

    // A company code of two digits: its lines of either form, and no line of company 1.
    insert("CBACCDET", {{"COYCODE", "12"}, {"ACCTCODE", "400"}, {"LINKCODE", "0"}, {"FULLCODE", "0-400"}});
    // "1-400" and "2-400" would slip in if company 12 were matched by one of its digits. Each line
    // is worth 10, so the sum of 20 means two joined lines, "12-400" and "0-400".
    for (const char* fullCode : {"12-400", "0-400", "1-400", "2-400"})
        insert("CBACTTR", {{"COYCODE", "12"}, {"FULLCODE", fullCode}, {"AMOUNT", 10}});
    EXPECT_EQ(scalar("SELECT SUM(L.AMOUNT) FROM CBACTTR L, CBACCDET A WHERE A.COYCODE = L.COYCODE AND A.COYCODE = '12' AND "
                     + company::lineOnAccountSql("L", "A"))
                  .toInt(),
              20);
}

TEST_F(JournalLines, ARewriteKeepsTheGstMarkAndTakesTheOneForm)
{
    const qint64 id = company::addJournalLine(*connection, receipt());
    // Marks the one matching line as counted in a GST return: gstCalc becomes 1 and gstDate the
    // date given. The result is the number of lines marked.
    EXPECT_EQ(company::markJournalLinesCounted(*connection, "COYCODE = ? AND ACCTCODE = ?", {"1", "400"},
                                               QDate(2028, 3, 31)),
              1);
    connection->exec("UPDATE CBACTTR SET FULLCODE = '1-400'");  // as the cash book wrote it once
    ASSERT_TRUE(company::changeJournalLine(*connection, id, [](JournalLine& l) {
        // The callback tries to wipe the mark. Its narrative is stored, but the mark is not its to
        // change and comes back as 1 with 31 March 2028.
        l.gstCalc = 0;
        l.gstDate = QDate();
        l.narrative = "Corrected";
    }));
    const JournalLine stored = *company::readJournalLine(*connection, id);
    EXPECT_EQ(stored.gstCalc, 1);
    EXPECT_EQ(stored.gstDate, QDate(2028, 3, 31));
    EXPECT_EQ(stored.narrative, "Corrected");
    // The rewrite works the full code out anew, so the earlier "1-400" set above is replaced.
    EXPECT_EQ(scalar("SELECT FULLCODE FROM CBACTTR").toString(), "0-400");
    // An id with no row gives false, not an error.
    EXPECT_FALSE(company::changeJournalLine(*connection, id + 100, [](JournalLine&) {}));

    // Changing and removing by a condition.
    company::addJournalLine(*connection, receipt());
    // Both lines still carry the receipt's search code, the corrected one included, so the result
    // is 2. All lines found get the same change.
    EXPECT_EQ(company::changeJournalLines(*connection, "COYCODE = ? AND SRCHCODE = ?", {"1", receipt().searchCode},
                                          [](JournalLine& l) {
                                              l.markBanked("1-020100-1234567-00", "020100-1234567-00-1000001-1",
                                                           "1234567-00");
                                          }),
              2);
    EXPECT_EQ(count("CBACTTR", "HASBNKACCT = 1 AND BANKACCT = '1234567-00'"), 2);
    EXPECT_EQ(company::removeJournalLines(*connection, "COYCODE = ?", {"1"}), 2);
    EXPECT_EQ(lines(), 0);
}

TEST_F(JournalLines, ADeletedCustomerIsTakenOffItsCompanysLinesOnly)
{
    JournalLine own = receipt();
    // A job number as well, because the customer's code would otherwise live on inside it.
    own.clientJob = "SMI01-3";
    company::addJournalLine(*connection, own);
    JournalLine other = receipt();
    other.coyCode = 2;
    company::addJournalLine(*connection, other);
    // The code is given with blanks around it and must still match "SMI01".
    EXPECT_EQ(company::forgetCustomer(*connection, 1, " SMI01 "), 1);
    // Both fields must hold empty text, since a NULL would not equal '' in SQL; the amount stays,
    // as the line itself is kept.
    EXPECT_EQ(count("CBACTTR", "CLIENTCODE = '' AND CLIJOBNO = '' AND AMOUNT = 115"), 1);
    EXPECT_EQ(count("CBACTTR", "COYCODE = '2' AND CLIENTCODE = 'SMI01'"), 1);
}

} // namespace
