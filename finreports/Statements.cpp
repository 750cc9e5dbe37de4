// The financial statements' figures and lines.
#include "finreports/Statements.h"

#include <map>

#include <QVariantMap>

#include "company/CompanySettings.h"
#include "company/JournalLines.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/system/Display.h"

namespace finreports {

namespace {

using sys::Money;

// Works out four financial statements from the ledger tables and returns them as ready-printed
// lines: trial balance, balance sheet, revenue statement and income statement. Each function sets
// up a Reader for one company and period, draws its sums from it, and then appends lines in print
// order while adding the same amounts to running totals. The control codes and the asset register
// are read early, because they decide which accounts are left out of the lists. Amounts become
// text here, so later code only places them.
const QString& kUnbanked = company::NotBanked;
// These conditions are spliced into larger queries, so they depend on the journal table having the
// alias C and on Reader::bindAll() filling :dfrom and :dto. kBetween includes both end days, and
// kBefore leaves out the first day, so the two never count a line twice.
const QString kBetween = QStringLiteral("(C.TRANDATE BETWEEN :dfrom AND :dto)");
const QString kBefore = QStringLiteral("C.TRANDATE < :dfrom");
const QString kUpToEnd = QStringLiteral("C.TRANDATE <= :dto");

// A code that is filled in (not blank, not missing).
QString filled(const QString& field)
{
    // COALESCE turns a missing value into an empty text and TRIM reduces blanks to one, so both
    // fail the same test. A plain comparison with a null would be neither true nor false.
    return QStringLiteral("TRIM(COALESCE(%1, '')) <> ''").arg(field);
}

struct Account {
    QString code;
    QString descr;
};

// An account's sums over its cash-journal lines: business share, GST and the statement's own
// figure (the sum of the line values of the lines that count).
struct AccountSums {
    Money bus;
    Money gst;
    Money figure;
};

// The movement is kept in two parts, before the period and during it, because the trial balance
// leaves the first part out for an account that starts within the period.
struct BankAccount {
    QString acctNo, desc;
    QDate start;
    Money openBal, before, during;
};

// Price less depreciation is the item's current value; the statements work it out where they print
// it.
struct AssetItem {
    QString srchCode, desc;
    Money price, depreciation;
};

// The control accounts of the company's depreciation control row; empty when it has none.
struct ControlCodes {
    // controlCodes() fills these by position from CAPCODE1 to CAPCODE4, so their order here must
    // match that of the columns it reads. An empty code means no such account.
    QString capitalPurchases, assetSales, loans, prepaidTax;
};

// What customers owe: invoices, notes, receipts and refunds up to the period end; each pair is
// the sum of its amount and of its GST.
struct CustomerItems {
    // Index 0 is the amount with its GST and index 1 the GST within it, so [0] - [1] is the net.
    // Index 2 stays 0, as the queries behind these select two columns. The order of the members is
    // the order in which customerItems() fills them.
    std::array<Money, 3> debtors, credits, debits, receipts, refunds;
};

// What the company owes suppliers up to the period end.
struct SupplierItems {
    std::array<Money, 3> charges;  // AMOUNT, GSTAMOUNT, TOTDEBIT
    // As with the customers, index 0 is the amount, index 1 its GST, and index 2 is not filled.
    std::array<Money, 3> payments, debits, credits;
};

// The period's sums, run with the company code and the period's days bound wherever the SQL
// names them (:coy, :dfrom, :dto).
class Reader {
public:
    // The period is copied, so a caller may pass a temporary, as loanAccount() does; the
    // connection is only referred to and must outlive the reader.
    Reader(db::Connection& connection, const StatementPeriod& period) : c_(connection), p_(period) {}

    // The first three columns of the first row, 0 where empty.
    std::array<Money, 3> sums(const QString& sql, const QVariantMap& extra = {})
    {
        db::Query q(c_);
        q.setSql(sql);
        bindAll(q, extra);
        q.open();
        std::array<Money, 3> result{};
        // A SUM without GROUP BY gives one row even when no line matches, with nulls in it.
        // Results past the selected columns keep their 0, so a query of one or two columns is
        // fine.
        if (!q.eof())
            for (int i = 0; i < 3 && i < q.fieldNames().size(); ++i)
                result[i] = db::moneyValue(q.value(i));
        return result;
    }
    Money sum(const QString& sql, const QVariantMap& extra = {}) { return sums(sql, extra)[0]; }

    void bindAll(db::Query& q, const QVariantMap& extra)
    {
        // Goes by the names the SQL holds, so a query may leave out :dfrom or :dto and still be
        // run through here. Names are compared in capitals, which means the keys of `extra` must
        // be in capitals too; a name that is in neither place is bound to an empty value.
        for (const QString& name : q.parameterNames()) {
            const QString key = name.toUpper();
            if (key == QStringLiteral("COY"))
                q.bind(name, QString::number(p_.coy));
            else if (key == QStringLiteral("DFROM"))
                q.bind(name, p_.from);
            else if (key == QStringLiteral("DTO"))
                q.bind(name, p_.to);
            else
                q.bind(name, extra.value(key));
        }
    }

    // The accounts of a list, in code order: profit-and-loss accounts (`inclPl` 1) or
    // balance-sheet accounts (0); wholly private accounts left out unless `withPrivate`;
    // `linkCode` one department; `without` codes left out (blank ones ignored).
    std::vector<Account> accounts(const QString& type, int inclPl, bool withPrivate, const QStringList& without,
                                  const QString& linkCode = {})
    {
        QString sql = QStringLiteral("SELECT ACCTCODE, DESCR FROM CBACCDET D WHERE D.COYCODE = :coy AND D.TYPECODE = :type");
        QVariantMap extra{{QStringLiteral("TYPE"), type}};
        // A missing share counts as 0 and so as not wholly private; only exactly 100 leaves an
        // account out, while one at 99 stays in the list.
        if (!withPrivate)
            sql += QStringLiteral(" AND COALESCE(D.ALLOCPER, 0) <> 100");
        // An account without the flag counts as 0, a balance-sheet account, so each account falls
        // in one list or the other.
        sql += QStringLiteral(" AND COALESCE(D.INCLPL, 0) = :inclpl");
        extra.insert(QStringLiteral("INCLPL"), inclPl);
        if (!linkCode.isEmpty()) {
            sql += QStringLiteral(" AND D.LINKCODE = :link");
            extra.insert(QStringLiteral("LINK"), linkCode);
        }
        // Numbers only the codes that are kept, so that each gets its own parameter: a list of a
        // blank and "310" gives the single condition D.ACCTCODE <> :X1 with X1 bound to 310.
        int n = 0;
        for (const QString& code : without) {
            if (code.trimmed().isEmpty())
                continue;
            const QString key = QStringLiteral("X%1").arg(++n);
            sql += QStringLiteral(" AND D.ACCTCODE <> :%1").arg(key);
            extra.insert(key, code.trimmed());
        }
        sql += QStringLiteral(" ORDER BY D.ACCTCODE");
        db::Query q(c_);
        q.setSql(sql);
        bindAll(q, extra);
        q.open();
        std::vector<Account> list;
        for (; !q.eof(); q.next())
            list.push_back({q.asString(QStringLiteral("ACCTCODE")).trimmed(), q.asString(QStringLiteral("DESCR")).trimmed()});
        return list;
    }

    // Every account's sums over its lines that meet `dates`; the figure adds `value` over the
    // lines that meet `counts`.
    std::map<QString, AccountSums> accountSums(const QString& dates, const QString& counts, const QString& value)
    {
        // `dates` limits all three sums, `counts` only the figure. With kBusCounts and kBusNet, a
        // line of business share 115 and GST 15 and another of 0 and 15 give bus 115, gst 30 and
        // figure 100. The three texts become part of the SQL, so they must be fixed expressions
        // from this unit and never a user's input.
        db::Query q(c_);
        q.setSql(QStringLiteral("SELECT C.ACCTCODE, SUM(C.BUSAMT), SUM(C.GSTAMT), SUM(CASE WHEN %1 THEN %2 ELSE 0 END) "
                                "FROM CBACTTR C WHERE C.COYCODE = :coy AND %3 GROUP BY C.ACCTCODE")
                     .arg(counts, value, dates));
        bindAll(q, {});
        q.open();
        std::map<QString, AccountSums> sums;
        // Only accounts with a matching line get an entry; sumsOf() supplies zeros for the others.
        // The trimmed code is the key, as accounts() trims its codes as well.
        for (; !q.eof(); q.next())
            sums[q.value(0).toString().trimmed()] = {db::moneyValue(q.value(1)),
                                                     db::moneyValue(q.value(2)),
                                                     db::moneyValue(q.value(3))};
        return sums;
    }

    // The business share of the company's unbanked lines of one account type that meet `dates`.
    Money unbanked(const QString& type, bool withPrivate, const QString& without, const QString& dates)
    {
        // Picks the accounts first, as a subquery, so that the outer query can sum the journal
        // without joining. The names :coy, :type and :without inside it are bound together with
        // those of the outer query.
        QString accounts = QStringLiteral("SELECT D.ACCTCODE FROM CBACCDET D WHERE D.COYCODE = :coy AND D.TYPECODE = :type "
                                          "AND COALESCE(D.INCLPL, 0) = 1");
        QVariantMap extra{{QStringLiteral("TYPE"), type}, {QStringLiteral("UNBANKED"), kUnbanked}};
        if (!withPrivate)
            accounts += QStringLiteral(" AND COALESCE(D.ALLOCPER, 0) <> 100");
        if (!without.trimmed().isEmpty()) {
            accounts += QStringLiteral(" AND D.ACCTCODE <> :without");
            extra.insert(QStringLiteral("WITHOUT"), without.trimmed());
        }
        return sum(QStringLiteral("SELECT SUM(C.BUSAMT), SUM(C.GSTAMT) FROM CBACTTR C WHERE C.COYCODE = :coy "
                                  "AND C.BNKLINKNO = :unbanked AND %1 AND C.ACCTCODE IN (%2)")
                       .arg(dates, accounts),
                   extra);
    }

    // Cash on hand at the period end: unbanked profit-and-loss income less expenses, the
    // expenses without `withoutExpense`. Income of the period counts whatever its private share.
    Money cashOnHand(const QString& withoutExpense)
    {
        // Adds what was left before the period to what the period itself left. Unbanked income of
        // 500 and expenses of 200 before it, then 300 and 100 within it, give 500 - 200 + 300 -
        // 100 = 500.
        return unbanked(QStringLiteral("INC"), false, {}, kBefore) - unbanked(QStringLiteral("EXP"), false, withoutExpense, kBefore)
               + unbanked(QStringLiteral("INC"), true, {}, kBetween)
               - unbanked(QStringLiteral("EXP"), false, withoutExpense, kBetween);
    }

    ControlCodes controlCodes()
    {
        db::Query q(c_);
        q.setSql(QStringLiteral("SELECT CAPCODE1, CAPCODE2, CAPCODE3, CAPCODE4 FROM CBDEPCNTR WHERE COYCODE = :coy"));
        bindAll(q, {});
        q.open();
        // Without a control row all four codes are empty; accountNet() and accountBusiness() then
        // return 0, and accounts() ignores the blank exclusions.
        if (q.eof())
            return {};
        return {q.asString(QStringLiteral("CAPCODE1")).trimmed(), q.asString(QStringLiteral("CAPCODE2")).trimmed(),
                q.asString(QStringLiteral("CAPCODE3")).trimmed(), q.asString(QStringLiteral("CAPCODE4")).trimmed()};
    }

    // The register's items held at the period end with their depreciation up to it.
    std::vector<AssetItem> assetItems()
    {
        // Depreciation is summed per item in a query of its own and matched by the trimmed search
        // code. Joining the two tables instead would repeat an item's price for each of its
        // depreciation rows.
        std::map<QString, Money> depreciation;
        {
            db::Query q(c_);
            q.setSql(QStringLiteral("SELECT SRCHCODE, SUM(DEP_AMOUNT) FROM DEPDETAILS WHERE COYCODE = :coy "
                                    "AND PER_END <= :dto GROUP BY SRCHCODE"));
            bindAll(q, {});
            q.open();
            for (; !q.eof(); q.next())
                depreciation[q.value(0).toString().trimmed()] = db::moneyValue(q.value(1));
        }
        db::Query q(c_);
        // A missing DISPOSED flag counts as still held. The item must have been bought by the last
        // day of the period, while its depreciation counts only for years that have ended by then.
        q.setSql(QStringLiteral("SELECT SRCHCODE, ITEMDESC, PUR_PRICE FROM DEPITEM WHERE COYCODE = :coy "
                                "AND COALESCE(DISPOSED, 0) = 0 AND PUR_DATE <= :dto ORDER BY SRCHCODE"));
        bindAll(q, {});
        q.open();
        std::vector<AssetItem> items;
        for (; !q.eof(); q.next()) {
            const QString code = q.asString(QStringLiteral("SRCHCODE")).trimmed();
            items.push_back({code, q.asString(QStringLiteral("ITEMDESC")).trimmed(), q.asMoney(QStringLiteral("PUR_PRICE")),
                             depreciation.count(code) ? depreciation[code] : Money()});
        }
        return items;
    }

    std::vector<BankAccount> bankAccounts()
    {
        // One pass over the bank lines splits each account's movement at the first day of the
        // period: a line on that day belongs to `during`. Lines after the last day go into neither
        // sum.
        std::map<QString, std::pair<Money, Money>> movements;
        {
            db::Query q(c_);
            q.setSql(QStringLiteral("SELECT BANKACCT, SUM(CASE WHEN TRANDATE < :dfrom THEN AMOUNT ELSE 0 END), "
                                    "SUM(CASE WHEN TRANDATE >= :dfrom AND TRANDATE <= :dto THEN AMOUNT ELSE 0 END) "
                                    "FROM CBBNKTR WHERE COYCODE = :coy GROUP BY BANKACCT"));
            bindAll(q, {});
            q.open();
            for (; !q.eof(); q.next())
                movements[q.value(0).toString().trimmed()] = {db::moneyValue(q.value(1)),
                                                              db::moneyValue(q.value(2))};
        }
        db::Query q(c_);
        // DESC is a reserved word in SQL, so the column name has to stay in quotes.
        q.setSql(QStringLiteral("SELECT ACCTNO, \"DESC\", STARTDATE, OPENBAL FROM CBBNKACT WHERE COYCODE = :coy ORDER BY ACCTNO"));
        bindAll(q, {});
        q.open();
        std::vector<BankAccount> banks;
        for (; !q.eof(); q.next()) {
            const QString acct = q.asString(QStringLiteral("ACCTNO")).trimmed();
            // An account without bank lines is still listed, with its opening balance and no
            // movement.
            const auto m = movements.count(acct) ? movements[acct] : std::pair<Money, Money>();
            banks.push_back({acct, q.asString(QStringLiteral("DESC")).trimmed(), q.asDate(QStringLiteral("STARTDATE")),
                             q.asMoney(QStringLiteral("OPENBAL")), m.first, m.second});
        }
        return banks;
    }

    CustomerItems customerItems()
    {
        // One statement serves both kinds of note, with only :crdr changing. CR notes lower what a
        // customer owes and DR notes raise it, which is how the statements below apply them.
        const QVariantMap cr{{QStringLiteral("CRDR"), QStringLiteral("CR")}};
        const QVariantMap dr{{QStringLiteral("CRDR"), QStringLiteral("DR")}};
        const QString notes = QStringLiteral("SELECT SUM(CRDRAMOUNT), SUM(GSTAMT) FROM CBNOTES WHERE COYCODE = :coy AND %1 "
                                             "AND CRDR = :crdr AND CRDR_DATE <= :dto")
                                  .arg(filled(QStringLiteral("CLICODE")));
        // None of these sums has a first day: an invoice from years ago still counts until a
        // receipt, note or refund offsets it. The five queries must stay in the order of the
        // CustomerItems members, as they are assigned by position.
        return {sums(QStringLiteral("SELECT SUM(AMOUNT), SUM(GSTAMOUNT) FROM DEBTORS WHERE COYCODE = :coy AND ENTRYDATE <= :dto")),
                sums(notes, cr), sums(notes, dr),
                sums(QStringLiteral("SELECT SUM(AMOUNT), SUM(GSTAMT) FROM TRANJOU WHERE COYCODE = :coy AND PAY_DATE <= :dto")),
                sums(QStringLiteral("SELECT SUM(BUSAMT), SUM(GSTAMT) FROM CBCHHDR WHERE COYCODE = :coy AND %1 "
                                    "AND CHQDATE <= :dto")
                         .arg(filled(QStringLiteral("CLICODE"))))};
    }

    SupplierItems supplierItems()
    {
        const QString notes = QStringLiteral("SELECT SUM(CRDRAMOUNT), SUM(GSTAMT) FROM CBNOTES WHERE COYCODE = :coy AND %1 "
                                             "AND CRDR = :crdr AND CRDR_DATE <= :dto")
                                  .arg(filled(QStringLiteral("SUPPCODE")));
        // Filled by position: charges, payments, debits, credits. Payments need both a supplier
        // code and an invoice number, so a cheque that settles no invoice does not lower what is
        // owed.
        return {sums(QStringLiteral("SELECT SUM(AMOUNT), SUM(GSTAMOUNT), SUM(TOTDEBIT) FROM CREDITORS WHERE COYCODE = :coy "
                                    "AND ENTRYDATE <= :dto")),
                sums(QStringLiteral("SELECT SUM(BUS_AMT), SUM(GSTAMT) FROM CBCHQDET WHERE COYCODE = :coy AND %1 AND %2 "
                                    "AND CHQDATE <= :dto")
                         .arg(filled(QStringLiteral("SUPPCODE")), filled(QStringLiteral("INVOICENO")))),
                sums(notes, {{QStringLiteral("CRDR"), QStringLiteral("DR")}}),
                sums(notes, {{QStringLiteral("CRDR"), QStringLiteral("CR")}})};
    }

    // Bad debts written off against an invoice up to the period end: amount and GST.
    std::array<Money, 3> writeOffs()
    {
        // The first two results are the amount with its GST and the GST in it; a write-off without
        // an invoice number is not counted.
        return sums(QStringLiteral("SELECT SUM(AMOUNT), SUM(GSTAMT) FROM WRITEOFF WHERE COYCODE = :coy AND %1 "
                                   "AND ENT_DATE <= :dto")
                        .arg(filled(QStringLiteral("INVOICENO"))));
    }

    // The GST of the period's cash-journal lines of one transaction type ("E" or "I").
    Money gstOfType(const QString& tranType)
    {
        return sum(QStringLiteral("SELECT SUM(GSTAMT) FROM CBACTTR C WHERE C.COYCODE = :coy AND C.TRANTYPE = :trantype AND ")
                       + kBetween,
                   {{QStringLiteral("TRANTYPE"), tranType}});
    }

    // The net amount of one account's lines of the period; 0 for no account.
    Money accountNet(const QString& code, const QString& dates)
    {
        // The early return matters where the company has no control row: an empty code would
        // otherwise be compared with the journal's codes.
        if (code.isEmpty())
            return {};
        const auto s = sums(QStringLiteral("SELECT SUM(C.BUSAMT), SUM(C.GSTAMT) FROM CBACTTR C WHERE C.COYCODE = :coy "
                                           "AND C.ACCTCODE = :acct AND ")
                                + dates,
                            {{QStringLiteral("ACCT"), code}});
        return s[0] - s[1];
    }

    // The business share of one account's lines; 0 for no account.
    Money accountBusiness(const QString& code, const QString& dates)
    {
        if (code.isEmpty())
            return {};
        return sum(QStringLiteral("SELECT SUM(C.BUSAMT) FROM CBACTTR C WHERE C.COYCODE = :coy AND C.ACCTCODE = :acct AND ")
                       + dates,
                   {{QStringLiteral("ACCT"), code}});
    }

    // Depreciation of the years that lie within the period.
    Money periodDepreciation()
    {
        // A depreciation year counts whole or not at all. For a period from 1 July to 31 December,
        // a year from 1 April to 31 March adds nothing, since it neither begins nor ends inside.
        return sum(QStringLiteral("SELECT SUM(DEP_AMOUNT) FROM DEPDETAILS WHERE COYCODE = :coy AND PER_BEG >= :dfrom "
                                  "AND PER_END <= :dto"));
    }

private:
    db::Connection& c_;
    StatementPeriod p_;
};

// The first is the value a line adds, the other two say which lines count. A line with AMOUNT 80
// and BUSAMT 0 passes kAmountCounts but not kBusCounts.
const QString kBusNet = QStringLiteral("C.BUSAMT - C.GSTAMT");
const QString kBusCounts = QStringLiteral("C.BUSAMT <> 0");
const QString kAmountCounts = QStringLiteral("C.AMOUNT <> 0");

// The returned line is for immediate use: the next call may move the stored lines as the list
// grows, so finish one line before adding another.
StatementLine& add(Statement& s, const QString& caption, bool bold = false)
{
    StatementLine line;
    line.caption = caption;
    line.bold = bold;
    s.lines.push_back(line);
    return s.lines.back();
}

StatementLine& addAccount(Statement& s, const Account& a)
{
    StatementLine& line = add(s, a.descr);
    line.code = a.code;
    return line;
}

// Looks up without inserting, so an account with no journal lines reads as zeros and the shared
// map stays unchanged.
AccountSums sumsOf(const std::map<QString, AccountSums>& sums, const QString& code)
{
    const auto it = sums.find(code);
    return it == sums.end() ? AccountSums() : it->second;
}

QString periodText(const StatementPeriod& p)
{
    return sys::shortDateText(p.from) + QStringLiteral(" and ") + sys::shortDateText(p.to);
}

QString depreciationCaption(const StatementPeriod& p)
{
    return QStringLiteral("Depreciation for the period :  ") + sys::shortDateText(p.from) + QStringLiteral(" to ")
           + sys::shortDateText(p.to);
}

} // namespace

// The first match in print order wins, which matters for captions that repeat, such as the
// depreciation line under each asset. An empty argument can find a line with a blank caption but
// is never matched against an empty code. The pointer is into `lines` and is good only while they
// stay unchanged.
const StatementLine* Statement::line(const QString& captionOrCode) const
{
    for (const StatementLine& l : lines)
        if (l.caption == captionOrCode || (!l.code.isEmpty() && l.code == captionOrCode))
            return &l;
    return nullptr;
}

QString amountText(sys::Money amount)
{
    return amount.text();
}

// A negative amount loses its sign and gets brackets: -12.50 prints as (12.50). Only the text
// changes; callers add the signed amount to their totals.
QString bracketText(sys::Money amount)
{
    return amount.isNegative() ? QStringLiteral("(") + amount.abs().text() + QStringLiteral(")") : amount.text();
}

QDate financialYearStart(const QDate& day)
{
    // The year runs from 1 April. 31 March 2024 gives 1 April 2023, and 1 April 2024 gives itself.
    return QDate(day.month() >= 4 ? day.year() : day.year() - 1, 4, 1);
}

QString loanAccount(db::Connection& connection, int coy)
{
    // The dates may be empty here, because the query for the control codes names only the company.
    return Reader(connection, {coy, {}, {}}).controlCodes().loans;
}

sys::Money carriedForwardResult(db::Connection& connection, int coy, const QDate& from, const QString& loanCode)
{
    // Only the first date is used: both conditions below take lines strictly before `from`, so the
    // period itself is not counted in the result brought into it.
    Reader r(connection, {coy, from, from});
    // Every income and expense account counts here, in profit and loss or not, unless it is
    // wholly private.
    const QString unbanked = QStringLiteral("SELECT SUM(C.BUSAMT), SUM(C.GSTAMT) FROM CBACTTR C WHERE C.COYCODE = :coy "
                                            "AND C.BNKLINKNO = :unbanked AND C.TRANDATE < :dfrom AND C.ACCTCODE IN "
                                            "(SELECT D.ACCTCODE FROM CBACCDET D WHERE D.COYCODE = :coy "
                                            "AND D.TYPECODE = :type AND COALESCE(D.ALLOCPER, 0) <> 100)");
    const Money income = r.sum(unbanked, {{QStringLiteral("UNBANKED"), kUnbanked}, {QStringLiteral("TYPE"), QStringLiteral("INC")}});
    const Money expenses = r.sum(unbanked, {{QStringLiteral("UNBANKED"), kUnbanked}, {QStringLiteral("TYPE"), QStringLiteral("EXP")}});
    // Unbanked income of 900 and expenses of 400 with loan lines of 100 before the period carry
    // forward 900 - 400 - 100 = 400. An empty loan code takes off nothing.
    return income - expenses - r.accountBusiness(loanCode.trimmed(), kBefore);
}

Statement trialBalance(db::Connection& connection, const StatementPeriod& p, sys::Money carriedForward)
{
    Reader r(connection, p);
    const company::CompanySettings company = company::companySettings(connection, p.coy);
    Statement s;
    s.reportTitle = QStringLiteral("Trial balance");
    s.title = QStringLiteral("Trial Balance for :  ") + company.name.trimmed();
    s.subtitle = QStringLiteral("Between : ") + periodText(p);
    // No figure is read for a company that is not found; the empty mark makes statementDocument()
    // return no pages.
    if (!company.found) {
        s.empty = true;
        return s;
    }
    const ControlCodes codes = r.controlCodes();
    const std::vector<AssetItem> items = r.assetItems();
    // The capital purchases account is left out only while the register holds an item.
    const QString capitalPurchases = items.empty() ? QString() : codes.capitalPurchases;

    Money cfwd = carriedForward;
    const Money cash = r.cashOnHand(capitalPurchases);
    const Money costBefore = r.sum(QStringLiteral("SELECT SUM(PUR_PRICE) FROM DEPITEM WHERE COYCODE = :coy "
                                                  "AND COALESCE(DISPOSED, 0) = 0 AND PUR_DATE < :dfrom"));
    const Money depreciationBefore = r.sum(QStringLiteral("SELECT SUM(DEP_AMOUNT) FROM DEPDETAILS WHERE COYCODE = :coy "
                                                          "AND PER_END < :dfrom"));
    // Items bought before the period for 10000 with 4000 of depreciation add 6000 to the opening
    // balance. With no such purchases the value is 0 whatever depreciation is on file.
    const Money netValue = costBefore.isZero() ? Money() : costBefore - depreciationBefore;
    cfwd += netValue;
    const CustomerItems cust = r.customerItems();
    const SupplierItems supp = r.supplierItems();
    const Money assetSales = r.accountNet(codes.assetSales, kBetween);
    const Money writtenOff = r.writeOffs()[0];
    const Money currentDepreciation = r.periodDepreciation();
    // Profit-and-loss accounts and balance-sheet expenses read the period's sums; balance-sheet
    // income reads everything up to the last day. Both maps cover all accounts of the company, so
    // the loops below need no further query for each account.
    const auto period = r.accountSums(kBetween, kBusCounts, kBusNet);
    const auto toEnd = r.accountSums(kUpToEnd, kBusCounts, kBusNet);

    Money debits, credits, expGst, incGst;
    // Printing and adding are one step, so that the totals cannot miss a printed amount. The text
    // is passed on its own because it may be blank or in brackets while the total takes the signed
    // amount. Column 1 holds debits, column 2 credits.
    const auto debit = [&](StatementLine& line, Money amount, const QString& text) {
        line.amounts[1] = text;
        debits += amount;
    };
    const auto credit = [&](StatementLine& line, Money amount, const QString& text) {
        line.amounts[2] = text;
        credits += amount;
    };

    // 1. The opening balance, on the side its sign calls for (both when it is nil).
    StatementLine& opening = add(s, QStringLiteral("Opening balance :"), true);
    // A carried result of -250 prints as a debit of 250, one of 250 as a credit. At nil both
    // conditions hold and the line shows a zero on each side.
    if (cfwd <= Money())
        debit(opening, -cfwd, amountText(-cfwd));
    if (cfwd >= Money())
        credit(opening, cfwd, amountText(cfwd));

    // 2. Profit-and-loss income.
    for (const Account& a : r.accounts(QStringLiteral("INC"), 1, false, {codes.assetSales})) {
        const AccountSums sums = sumsOf(period, a.code);
        // The test is on the business share, not on the net, so an account is listed even when its
        // GST happens to equal its share.
        if (sums.bus.isZero())
            continue;
        StatementLine& line = addAccount(s, a);
        line.bold = line.band = true;
        credit(line, sums.bus - sums.gst, amountText(sums.bus - sums.gst));
    }

    // 3. Unpaid sales, without their GST.
    const Money unpaid = (cust.debtors[0] - cust.debtors[1]) - (cust.credits[0] - cust.credits[1])
                         + (cust.debits[0] - cust.debits[1]) - (cust.receipts[0] - cust.receipts[1])
                         - (cust.refunds[0] - cust.refunds[1]);
    // The line is added even when nothing is unpaid, then without caption or amount, so a blank
    // row keeps the place.
    StatementLine& unpaidLine = add(s, unpaid.isZero() ? QString() : QStringLiteral("Credit sales - unpaid:"));
    credit(unpaidLine, unpaid, unpaid.isZero() ? QString() : bracketText(unpaid));
    incGst += (cust.debtors[1] - cust.credits[1] + cust.debits[1] - cust.receipts[1] - cust.refunds[1]).abs();

    // 4. Asset sales, here only when there is no register to show them beside.
    if (netValue.isZero() && !codes.assetSales.isEmpty() && items.empty()) {
        StatementLine& line = add(s, codes.assetSales + QStringLiteral("   Asset sales :"));
        credit(line, assetSales, amountText(assetSales));
    }

    // 5. Profit-and-loss expenses.
    for (const Account& a : r.accounts(QStringLiteral("EXP"), 1, false, {capitalPurchases})) {
        // Expenses use the figure, which leaves the GST of lines without a business share out,
        // whereas income above takes the share less all GST. A negative expense prints in brackets
        // and lowers the debit total.
        const Money x = sumsOf(period, a.code).figure;
        if (x.isZero())
            continue;
        StatementLine& line = addAccount(s, a);
        line.bold = true;
        debit(line, x, bracketText(x));
    }

    // 6. Bills to pay, without the GST inside them.
    expGst = r.gstOfType(QStringLiteral("E"));
    incGst += r.gstOfType(QStringLiteral("I"));
    const Money payable = supp.charges[0] + supp.charges[2] - supp.credits[0] - supp.payments[0];
    if (!payable.isZero()) {
        // If 1150 is owed and gstInside() finds 150 in it, the expense is debited with 1000 and
        // 150 goes to the GST on expenses. Together they match the 1150 credited as accounts
        // payable.
        const Money whole = payable.abs();
        const Money gst = company.gstInside(whole);
        StatementLine& line = add(s, QStringLiteral("Expenses - bills to pay:"));
        debit(line, whole - gst, amountText(whole - gst));
        expGst += gst;
    }

    // 7. Depreciation of the period.
    if (!currentDepreciation.isZero()) {
        StatementLine& line = add(s, depreciationCaption(p));
        debit(line, currentDepreciation, amountText(currentDepreciation));
    }

    // 8 to 10. Cash on hand and the bank accounts.
    add(s, QStringLiteral("BALANCE SHEET"), true);
    add(s, QStringLiteral("Bank and cash balances"), true);
    // Cash in hand is a debit and a shortfall a credit with its sign turned; nil cash prints no
    // line.
    if (cash.isPositive())
        debit(add(s, QStringLiteral("Cash balance")), cash, amountText(cash));
    else if (cash.isNegative())
        credit(add(s, QStringLiteral("Cash balance")), -cash, amountText(-cash));
    for (const BankAccount& b : r.bankAccounts()) {
        StatementLine& line = add(s, b.desc);
        line.code = b.acctNo;
        // An account without a start date is treated as an old one. For an account that starts
        // after the first day, movement before the period is ignored: opening 1000, before 200 and
        // during 50 give 1050, where an older account gives 1250.
        const bool startedBefore = !b.start.isValid() || b.start <= p.from;
        const Money balance = startedBefore ? b.openBal + b.before + b.during : b.openBal + b.during;
        // The two tests differ only at nil: an older account then shows its zero as a credit, a
        // new one as a debit.
        if (startedBefore ? balance.isPositive() : !balance.isNegative())
            debit(line, balance, amountText(balance));
        else
            credit(line, -balance, amountText(-balance));
    }

    // 11 to 14. The asset register.
    if (!items.empty()) {
        add(s, QStringLiteral("Fixed assets"), true);
        Money total;
        for (const AssetItem& item : items) {
            // The three rows of an item go in column 0, which enters neither total; only the sum
            // of the current values is debited after the loop.
            add(s, item.desc).amounts[0] = amountText(item.price);
            add(s, QStringLiteral("Less accumulated depreciation")).amounts[0] = amountText(item.depreciation);
            add(s, QStringLiteral("Current value :")).amounts[0] = amountText(item.price - item.depreciation);
            total += item.price - item.depreciation;
        }
        debit(add(s, QStringLiteral("Total value - fixed assets :"), true), total, amountText(total));
        StatementLine& sales = add(s, codes.assetSales.isEmpty() ? QStringLiteral("Value of asset sales:")
                                                                 : codes.assetSales + QStringLiteral(" Value of asset sales :"));
        credit(sales, assetSales, amountText(assetSales));
    }

    // 15, 16. Balance-sheet accounts: income over all time up to the end, expenses of the period.
    for (const Account& a : r.accounts(QStringLiteral("INC"), 0, false, {codes.assetSales})) {
        // Income of these accounts is a standing balance, so it is taken from the first journal
        // line on; expenses in the next loop cover the period alone.
        const AccountSums sums = sumsOf(toEnd, a.code);
        if (!sums.bus.isZero())
            credit(addAccount(s, a), sums.bus - sums.gst, amountText(sums.bus - sums.gst));
    }
    for (const Account& a : r.accounts(QStringLiteral("EXP"), 0, false, {capitalPurchases})) {
        const Money x = sumsOf(period, a.code).figure;
        if (!x.isZero())
            debit(addAccount(s, a), x, bracketText(x));
    }

    // 17 to 22. Open items on both sides.
    const Money receivable = cust.debtors[0] - cust.credits[0] + cust.debits[0] - cust.receipts[0] - cust.refunds[0];
    StatementLine& receivableLine = add(s, QStringLiteral("Accounts receivable :"), true);
    receivableLine.band = true;
    debit(receivableLine, receivable, bracketText(receivable));
    credit(add(s, QStringLiteral("Accounts payable :"), true), payable, amountText(payable));
    if (!expGst.isZero())
        debit(add(s, QStringLiteral("G.S.T. on expenses :"), true), expGst, amountText(expGst));
    if (!incGst.isZero())
        credit(add(s, QStringLiteral("G.S.T. on sales/income :"), true), incGst, amountText(incGst));
    // The same amount stands on both sides, so write-offs show without changing the difference
    // between the totals.
    debit(add(s, QStringLiteral("Bad debts"), true), writtenOff, amountText(writtenOff));
    credit(add(s, QStringLiteral("Provision for bad debts :"), true), writtenOff, amountText(writtenOff));

    // 23. The two column totals, as they stand.
    StatementLine& balances = add(s, QStringLiteral("Balances"), true);
    balances.italic = true;
    balances.amountsBold = balances.amountsUnderline = true;
    balances.amounts[1] = amountText(debits);
    balances.amounts[2] = amountText(credits);
    return s;
}

Statement balanceSheet(db::Connection& connection, const StatementPeriod& p)
{
    Reader r(connection, p);
    const company::CompanySettings company = company::companySettings(connection, p.coy);
    Statement s;
    s.reportTitle = QStringLiteral("Balance sheet");
    s.title = QStringLiteral("Balance sheet for  ") + company.name.trimmed();
    s.subtitle = QStringLiteral("As at :  ") + sys::shortDateText(p.to);
    if (!company.found) {
        s.empty = true;
        return s;
    }
    const ControlCodes codes = r.controlCodes();
    // No account is left out here, so unbanked capital purchases lower the cash, unlike in the
    // trial balance while the register holds items.
    const Money cash = r.cashOnHand({});
    // The net of all profit-and-loss accounts of one type in a single query, for the result only;
    // this sheet does not list those accounts. Wholly private accounts are left out.
    const auto pl = [&](const QString& type) {
        const auto sums =
            r.sums(QStringLiteral("SELECT SUM(C.BUSAMT), SUM(C.GSTAMT) FROM CBACTTR C WHERE C.COYCODE = :coy AND %1 "
                                  "AND C.ACCTCODE IN (SELECT D.ACCTCODE FROM CBACCDET D WHERE D.COYCODE = :coy "
                                  "AND COALESCE(D.ALLOCPER, 0) <> 100 AND D.TYPECODE = :type AND COALESCE(D.INCLPL, 0) = 1)")
                       .arg(kBetween),
                   {{QStringLiteral("TYPE"), type}});
        return sums[0] - sums[1];
    };
    const Money income = pl(QStringLiteral("INC"));
    const std::vector<AssetItem> items = r.assetItems();
    const CustomerItems cust = r.customerItems();
    const SupplierItems supp = r.supplierItems();
    const Money loans = r.accountBusiness(codes.loans, kUpToEnd);
    const std::array<Money, 3> writeOffs = r.writeOffs();
    const Money writtenOff = writeOffs[0];
    const Money prepaidTax = r.accountBusiness(codes.prepaidTax, kBetween);
    const Money expenses = pl(QStringLiteral("EXP"));
    const Money assetSales = r.accountNet(codes.assetSales, kBetween);
    // The period's result before open items. Unpaid sales and bills join it further down, where
    // the earnings are worked out.
    const Money result = income - expenses - r.periodDepreciation();
    const auto period = r.accountSums(kBetween, kBusCounts, kBusNet);
    const auto toEnd = r.accountSums(kUpToEnd, kBusCounts, kBusNet);

    // The columns form steps: item details in 0, single amounts in 1, section totals in 2, the two
    // grand totals in 3. Each section total printed in column 2 has to be added here as well.
    Money totalAssets;

    // 1 to 5. Cash and banks.
    StatementLine& assets = add(s, QStringLiteral("Assets :"), true);
    assets.underline = true;
    add(s, QStringLiteral("Bank accounts and cash balances"), true);
    // Starts from the cash, so the section total includes it along with each bank balance.
    Money banks = cash;
    add(s, cash.isZero() ? QString() : QStringLiteral("Cash balance")).amounts[1] = bracketText(cash);
    for (const BankAccount& b : r.bankAccounts()) {
        // Whenever the account started, its balance is its opening balance and all its movement.
        const Money balance = b.openBal + b.before + b.during;
        StatementLine& line = add(s, b.desc);
        line.code = b.acctNo;
        line.amounts[1] = bracketText(balance);
        banks += balance;
    }
    StatementLine& bankTotal = add(s, QStringLiteral("Total cash and bank accounts :"), true);
    bankTotal.amounts[2] = bracketText(banks);
    bankTotal.amountsBold = true;
    totalAssets += banks;

    // 6 to 10. Other current assets.
    add(s, QStringLiteral("Other (current) Assets"), true);
    // Still includes GST, with the write-offs taken off whole. Their GST is taken off in
    // receivableGst, so the difference between the two is the net claim used for the earnings.
    const Money receivable = cust.debtors[0] - cust.credits[0] + cust.debits[0] - (cust.refunds[0] + cust.receipts[0]) - writtenOff;
    // The GST the receivables still carry: what their invoices and debit notes charged less what
    // their receipts, credit notes, refunds and write-offs took back, as the trial balance and the
    // GST return count it (a zero-rated or GST-free sale owes none).
    const Money receivableGst = company.gstEnabled ? cust.debtors[1] - cust.credits[1] + cust.debits[1]
                                                         - (cust.refunds[1] + cust.receipts[1]) - writeOffs[1]
                                                   : Money();
    Money current = receivable;
    add(s, QStringLiteral("Outstanding debtors (minus bad debts written off) :")).amounts[1] = amountText(receivable);
    // Prepaid tax is left out because it gets its own line after the loop and would otherwise be
    // added to the current assets twice.
    for (const Account& a : r.accounts(QStringLiteral("EXP"), 0, false, {codes.prepaidTax, codes.capitalPurchases})) {
        const Money x = sumsOf(period, a.code).figure;
        if (x.isZero())
            continue;
        addAccount(s, a).amounts[1] = amountText(x);
        current += x;
    }
    add(s, prepaidTax.isZero() ? QString() : QStringLiteral("Prepaid tax (Provisional and G.S.T.)")).amounts[1] =
        prepaidTax.isZero() ? QString() : amountText(prepaidTax);
    // Added outside the condition on the printed text; a nil amount leaves the total as it is and
    // the row blank.
    current += prepaidTax;
    StatementLine& currentTotal = add(s, QStringLiteral("Total other assets  :"), true);
    currentTotal.amounts[2] = amountText(current);
    currentTotal.amountsBold = true;
    totalAssets += current;

    // 11 to 14. Fixed assets less the period's sales.
    if (!items.empty()) {
        add(s, QStringLiteral("Fixed assets "), true);
        // An item bought for 5000 with 2000 depreciated shows 3000. Sales of 500 in the period
        // then bring the section to 2500, which is what goes into the total assets.
        Money value;
        for (const AssetItem& item : items) {
            add(s, item.desc).amounts[0] = amountText(item.price);
            add(s, QStringLiteral("Accumulated depreciation")).amounts[0] =
                item.depreciation.isPositive() ? QStringLiteral("(") + amountText(item.depreciation) + QStringLiteral(")")
                                               : amountText(item.depreciation);
            add(s, QStringLiteral("Current value ")).amounts[1] = amountText(item.price - item.depreciation);
            value += item.price - item.depreciation;
        }
        add(s, assetSales.isZero() ? QString() : QStringLiteral("Less sale of assets :")).amounts[1] =
            assetSales.isZero() ? QString() : QStringLiteral("(") + amountText(assetSales) + QStringLiteral(")");
        StatementLine& fixedTotal = add(s, QStringLiteral("Total value - fixed assets "), true);
        fixedTotal.amounts[2] = amountText(value - assetSales);
        fixedTotal.amountsBold = true;
        totalAssets += value - assetSales;
    }

    StatementLine& assetTotal = add(s, QStringLiteral("Total Assets :"), true);
    assetTotal.underline = assetTotal.amountsBold = assetTotal.amountsUnderline = true;
    assetTotal.amounts[3] = amountText(totalAssets);

    // 16 to 21. Liabilities.
    StatementLine& liabEq = add(s, QStringLiteral("Liabilities & equity"), true);
    liabEq.underline = true;
    add(s, QStringLiteral("Liabilities :"), true);
    // What is owed with its GST; payableGst is the GST inside it, needed both for the provision
    // and for the net figure in the earnings.
    const Money payable = supp.charges[0] + supp.debits[0] - (supp.payments[0] + supp.credits[0]);
    const Money payableGst = company.gstInside(payable);
    add(s, QStringLiteral("Accounts payable :")).amounts[1] = amountText(payable);
    // GST of 300 on income lines and 75 on receivables, less 120 on expense lines and 150 on bills
    // to pay, leaves a provision of 105. A negative result prints in brackets and lowers the
    // liabilities, as the sum below takes its sign.
    const Money gstProvision =
        r.gstOfType(QStringLiteral("I")) + receivableGst - (r.gstOfType(QStringLiteral("E")) + payableGst);
    add(s, QStringLiteral("G.S.T. provision :")).amounts[1] = bracketText(gstProvision);
    add(s, codes.loans.isEmpty() ? QString() : codes.loans + QStringLiteral("   Loans :")).amounts[1] =
        loans.isZero() ? QString() : amountText(loans);
    const Money liabilities = payable + loans + gstProvision;
    StatementLine& liabTotal = add(s, QStringLiteral("Total liabilities"), true);
    liabTotal.amounts[2] = amountText(liabilities);
    liabTotal.amountsBold = true;
    // Two running sums start from the same figure. `covered` grows with each equity line and shows
    // how much of the assets is explained; liabilitiesAndEquity stays at the liabilities until the
    // whole equity is added at the end.
    Money liabilitiesAndEquity = liabilities;
    Money covered = liabilities;

    // 22 to 26. Owner's equity, the earnings capped at what the assets leave, and the rest.
    add(s, QStringLiteral("Owner's equity :"), true);
    Money equity;
    // The loans account is left out because its amount already stands among the liabilities.
    for (const Account& a : r.accounts(QStringLiteral("INC"), 0, false, {codes.assetSales, codes.loans})) {
        const AccountSums sums = sumsOf(toEnd, a.code);
        if (sums.bus.isZero())
            continue;
        addAccount(s, a).amounts[1] = amountText(sums.bus - sums.gst);
        equity += sums.bus - sums.gst;
        covered += sums.bus - sums.gst;
    }
    // Open items enter without GST, which the provision carries. Receivables of 575 with 75 GST,
    // bills of 1150 with 150 GST and a result of 2000 give 500 - 1000 + 2000 = 1500.
    Money earnings = (receivable - receivableGst) - (payable - payableGst) + result;
    // liabilitiesAndEquity is still the liabilities alone at this point. With assets of 2000 and
    // liabilities of 800, earnings of 1500 are cut to 1200. The cap can also turn a profit
    // negative when the liabilities exceed the assets, and the caption below follows the capped
    // amount.
    if (earnings + liabilitiesAndEquity > totalAssets)
        earnings = totalAssets - liabilitiesAndEquity;
    // The caption says what the amount beside it is.
    add(s, earnings.isPositive()   ? QStringLiteral("Current year earnings :")
           : earnings.isNegative() ? QStringLiteral("Loss this year :")
                                   : QString())
        .amounts[1] = bracketText(earnings);
    covered += earnings;
    equity += earnings;
    // What the assets hold beyond all that has been accounted for. With assets of 2000,
    // liabilities of 800 and earnings of 900 it is 300, and the equity becomes 1200. It is never
    // negative: once the assets are covered it is nil.
    const Money other = totalAssets > covered ? totalAssets - covered : Money();
    add(s, QStringLiteral("Other equity")).amounts[1] = amountText(other);
    equity += other;
    StatementLine& equityTotal = add(s, QStringLiteral("Total owner's equity :"), true);
    equityTotal.amounts[2] = bracketText(equity);
    equityTotal.amountsBold = true;
    liabilitiesAndEquity += equity;

    StatementLine& grandTotal = add(s, QStringLiteral("Total liabilities & equity"), true);
    grandTotal.underline = grandTotal.amountsBold = grandTotal.amountsUnderline = true;
    grandTotal.amounts[3] = amountText(liabilitiesAndEquity);
    return s;
}

namespace {

// The income and expense sections of a profit and loss statement, with their totals; the
// extra lines of each section go before its total.
struct Section {
    QString type;
    std::vector<Account> accounts;
    // Caption and amount of lines that come from outside the journal accounts; they count towards
    // the section's total.
    std::vector<std::pair<QString, Money>> extra;
    QString totalCaption;
};

// The first section is taken as income and the second as expenses, since the net is the first
// total less the second; further sections are ignored and a missing one counts as 0. Income of
// 1500 and expenses of 770 give net revenue of 730.
void addSections(Statement& s, const std::map<QString, AccountSums>& sums, const std::vector<Section>& sections)
{
    Money totals[2];
    for (size_t i = 0; i < sections.size() && i < 2; ++i) {
        Money total;
        for (const Account& a : sections[i].accounts) {
            const Money amount = sumsOf(sums, a.code).figure;
            // Accounts without a figure are skipped, whereas the extra lines below print even at
            // zero.
            if (amount.isZero())
                continue;
            addAccount(s, a).amounts[1] = amountText(amount);
            total += amount;
        }
        for (const auto& [caption, amount] : sections[i].extra) {
            add(s, caption).amounts[1] = amountText(amount);
            total += amount;
        }
        StatementLine& line = add(s, sections[i].totalCaption, true);
        line.amounts[2] = amountText(total);
        line.amountsBold = true;
        totals[i] = total;
    }
    StatementLine& net = add(s, QStringLiteral("Net revenue : "), true);
    net.amounts[2] = amountText(totals[0] - totals[1]);
    net.amountsBold = net.amountsUnderline = true;
}

} // namespace

Statement revenueStatement(db::Connection& connection, const RevenueChoice& c)
{
    Reader r(connection, c.period);
    const company::CompanySettings company = company::companySettings(connection, c.period.coy);
    Statement s;
    s.reportTitle = QStringLiteral("Revenue statement");
    s.title = QStringLiteral("Revenue Statement for :  ") + company.name.trimmed();
    // The department's name extends the title only when a code was chosen; the same code limits
    // both account lists below.
    if (!c.linkCode.isEmpty())
        s.title += QStringLiteral(" and : ") + QStringLiteral(" ")
                   + connection.scalar(QStringLiteral("SELECT BUSNAME FROM CBCOY WHERE COYCODE = ? AND LINKCODE = ?"),
                                       {c.period.coy, c.linkCode})
                         .toString()
                         .trimmed();
    s.subtitle = QStringLiteral("Between : ") + periodText(c.period);
    // Profit-and-loss accounts only, whatever the options: a balance-sheet account (the owner's
    // capital, a capital purchase, a loan) is in no profit-and-loss statement.
    const std::vector<Account> income = r.accounts(QStringLiteral("INC"), 1, true, {}, c.linkCode);
    // Income accounts alone decide whether there is a statement: without one it is empty, even if
    // expense accounts exist.
    if (income.empty()) {
        s.empty = true;
        return s;
    }
    // For a line with AMOUNT 230, BUSAMT 115 and GSTAMT 15 the four choices give 100 for taxable
    // without GST, 215 for all without GST, 115 for taxable with GST and 230 for all with GST.
    // "Taxable" here selects the business share of a line rather than leaving lines out.
    const QString value = c.excludeGst ? (c.taxableOnly ? QStringLiteral("C.BUSAMT - C.GSTAMT") : QStringLiteral("C.AMOUNT - C.GSTAMT"))
                                       : (c.taxableOnly ? QStringLiteral("C.BUSAMT") : QStringLiteral("C.AMOUNT"));
    // Lines count by their full amount whichever value is summed. The expense list is read with
    // the same department and, like the income, includes wholly private accounts.
    addSections(s, r.accountSums(kBetween, kAmountCounts, value),
                {{QStringLiteral("INC"), income, {}, QStringLiteral("Total Income :")},
                 {QStringLiteral("EXP"), r.accounts(QStringLiteral("EXP"), 1, true, {}, c.linkCode), {},
                  QStringLiteral("Total Expenses")}});
    return s;
}

Statement incomeStatement(db::Connection& connection, const StatementPeriod& p)
{
    Reader r(connection, p);
    const company::CompanySettings company = company::companySettings(connection, p.coy);
    Statement s;
    s.reportTitle = QStringLiteral("Profit and loss");
    s.title = QStringLiteral("Income Statement for :  ") + company.name.trimmed();
    s.subtitle = QStringLiteral("Between : ") + periodText(p);
    const ControlCodes codes = r.controlCodes();
    // Asset sales and loans are kept out of the income even when their accounts are marked as
    // profit and loss. Unlike the revenue statement, wholly private accounts are left out on both
    // sides.
    const std::vector<Account> income = r.accounts(QStringLiteral("INC"), 1, false, {codes.assetSales, codes.loans});
    if (income.empty()) {
        s.empty = true;
        return s;
    }
    const CustomerItems cust = r.customerItems();
    const SupplierItems supp = r.supplierItems();
    const auto writeOffs = r.writeOffs();
    // Overpaid customers lower the income: the unpaid sales keep their sign.
    const Money unpaid = (cust.debtors[0] - cust.debtors[1]) - (cust.credits[0] - cust.credits[1])
                         + (cust.debits[0] - cust.debits[1]) - (cust.receipts[0] - cust.receipts[1])
                         - (cust.refunds[0] - cust.refunds[1]);
    // Each pair is reduced to its net first, since the journal figures beside it are net as well.
    // Charges of 1150 with 150 GST and payments of 575 with 75 GST leave 500 to pay; overpaid
    // suppliers make it negative and lower the expenses.
    const Money toPay = (supp.charges[0] - supp.charges[1]) - (supp.payments[0] - supp.payments[1])
                        + (supp.debits[0] - supp.debits[1]) - (supp.credits[0] - supp.credits[1]);
    // The open items are balances up to the last day of the period, while the accounts and the
    // depreciation cover the period alone. Write-offs are counted up to the last day too and enter
    // without their GST.
    addSections(s, r.accountSums(kBetween, kAmountCounts, kBusNet),
                {{QStringLiteral("INC"), income, {{QStringLiteral("Credit sales - unpaid"), unpaid}}, QStringLiteral("Total Income :")},
                 {QStringLiteral("EXP"), r.accounts(QStringLiteral("EXP"), 1, false, {}),
                  {{QStringLiteral("Purchases - to pay :"), toPay},
                   {depreciationCaption(p), r.periodDepreciation()},
                   {QStringLiteral("Bad debts written off"), writeOffs[0] - writeOffs[1]}},
                  QStringLiteral("Total Expenses")}});
    return s;
}

} // namespace finreports
