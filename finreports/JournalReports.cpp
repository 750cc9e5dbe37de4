// The cash-journal reports: one family of layouts, each told by what it lists and how it heads
// its page; the tax-adjustment twin of each adds the business-amount column.
#include "finreports/JournalReports.h"

#include <memory>

#include "company/JournalLines.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/system/Money.h"

namespace finreports {

namespace {

using report::Band;
using report::TextItem;
using sys::Money;

const QString Income = QStringLiteral("INC");
const QString Expense = QStringLiteral("EXP");
const QString ShortDate = QStringLiteral("ddddd");  // the workstation's short date format
const QString LongDate = QStringLiteral("d mmmm yyyy");
const QString Cents = QStringLiteral("0.00");

constexpr double PageWidth = 277;  // landscape A4 inside 10 mm margins
constexpr double Row = 5;
constexpr double FontSize = 9;

// The amount, GST and business sums of a section of lines.
struct Sums {
    Money amount, gst, business;
    Sums operator-(const Sums& o) const { return {amount - o.amount, gst - o.gst, business - o.business}; }
    Sums& operator+=(const Sums& o)
    {
        amount += o.amount;
        gst += o.gst;
        business += o.business;
        return *this;
    }
};

// What every layout reads of the choice: the company, the range and the business rule.
class Frame {
public:
    Frame(db::Connection& connection, const JournalChoice& choice) : db(connection), c(choice) {}

    db::Connection& db;
    const JournalChoice& c;

    QString coy() const { return QString::number(c.coy); }
    QDate start() const { return c.hasFrom ? c.from : QDate(1900, 1, 1); }
    QString busName() const
    {
        return db.scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {c.coy}).toString().trimmed();
    }
    QString deptName() const
    {
        return db.scalar(QStringLiteral("SELECT BUSNAME FROM CBCOY WHERE COYCODE = ? AND LINKCODE = ?"), {c.coy, c.linkCode})
            .toString()
            .trimmed();
    }
    QString range() const
    {
        return c.hasFrom ? QStringLiteral("From : ") + sys::shortDateText(c.from) + QLatin1Char(' ') + QStringLiteral("to ")
                               + sys::shortDateText(c.to)
                         : QStringLiteral("To : ") + sys::shortDateText(c.to);
    }
    // The business value of amounts: the business share, less its GST when asked.
    Money business(Money busAmt, Money gst) const { return c.excludeTax ? busAmt - gst : busAmt; }
    Money business(const Sums& s) const { return business(s.business, s.gst); }
    // The twins print every date in the short format.
    QString dates(const QString& own) const { return c.businessColumn ? ShortDate : own; }

    void bindRange(db::Query& q) const
    {
        q.bind(QStringLiteral("StartDate"), start());
        q.bind(QStringLiteral("EndDate"), c.to);
    }
    Sums sums(db::Query& q) const
    {
        bindRange(q);
        q.open();
        return {q.asMoney(QStringLiteral("AMT")), q.asMoney(QStringLiteral("GST")), q.asMoney(QStringLiteral("BUS"))};
    }
};

TextItem text(Band& band, const QString& caption, double x, double w, double y = 0)
{
    TextItem item = band.label(caption, x, y, w, Row);
    item.size(FontSize);
    return item;
}

TextItem value(Band& band, report::ValueFn fn, double x, double w, double y = 0)
{
    TextItem item = band.text(std::move(fn), x, y, w, Row);
    item.size(FontSize);
    return item;
}

TextItem money(Band& band, std::function<Money(const db::Row&)> fn, double x, double w, double y = 0)
{
    TextItem item = value(band, [fn](const db::Row& row) { return fn(row).toDouble(); }, x, w, y);
    item.mask(Cents).right();
    return item;
}

// A line's date, in the workstation's short date format or spelt out.
TextItem date(Band& band, const QString& pattern, double x, double w)
{
    return value(band, [pattern](const db::Row& row) {
        const QDate day = row.asDate(QStringLiteral("TRANDATE"));
        return pattern == ShortDate ? sys::shortDateText(day) : report::formatDate(day, pattern);
    }, x, w);
}

TextItem fixedMoney(Band& band, Money amount, double x, double w)
{
    return money(band, [amount](const db::Row&) { return amount; }, x, w);
}

// The page as every layout starts it: the printing date and page number above, the title, the
// report's identifier at the top right, the date range and the title line.
struct Heading {
    QString title;
    QString titleLine;
    QString identifier;
    QString pageCaption = QStringLiteral("Page No:");
    bool rangeAtRight = false;
};

report::Report& startReport(report::Report& r, const Frame& f, const Heading& h)
{
    r.setPage(report::PageSize::A4, report::Orientation::Landscape, {10, 10, 10, 10});
    r.setTitle(h.title);
    auto& page = r.pageHeader().setHeight(8);
    text(page, QStringLiteral("Printed on :"), 0, 22);
    text(page, sys::shortDateText(f.c.printDate.isValid() ? f.c.printDate : sys::today()), 22, 50);
    text(page, h.pageCaption, 227, 30).right();
    page.pageNumber(257, 0, 20, Row).size(FontSize).right();
    auto& title = r.title().setHeight(22);
    title.label(h.title, 40, 0, 197, 7).size(12).bold().center();
    if (!h.identifier.isEmpty())
        title.label(h.identifier, 237, 0, 40, Row).size(FontSize).right();
    title.label(f.range(), h.rangeAtRight ? PageWidth - 100 : 0, 8, 100, Row).size(FontSize).align(
        h.rangeAtRight ? Qt::AlignRight : Qt::AlignLeft);
    title.label(h.titleLine, 0, 14, PageWidth, 6).size(10).bold().center().clip();
    return r;
}

// The sums of the lines a band prints, added up as each prints; `also`, when given, is handed
// each line's own as it prints.
std::shared_ptr<Sums> runningSums(Band& line, std::function<void(const Sums&)> also = {})
{
    auto totals = std::make_shared<Sums>();
    line.onPrint([totals, also = std::move(also)](const db::Row& row) {
        const Sums one{row.asMoney(QStringLiteral("AMOUNT")), row.asMoney(QStringLiteral("GSTAMT")),
                       row.asMoney(QStringLiteral("BUSAMT"))};
        *totals += one;
        if (also)
            also(one);
    });
    return totals;
}

// ---- Income and expenses, account by account ----

// What tells the income-and-expense layouts apart.
struct IncomeExpense {
    Heading heading;
    QString datePattern = LongDate;
    QString totalHead = QStringLiteral("Total");
    QString taxHead = QStringLiteral("Tax.");
    bool business = false;          // the business-amount column
    bool deptAccounts = false;      // the department's accounts only
    bool lineDept = false;          // the department's lines only
    bool noPrivate = false;         // wholly private accounts left out
    bool nonBank = false;           // only lines that never reached the bank
    bool noJournal = false;         // journal lines left out
    bool expenseByFullCode = false;  // an expense account's lines by its full code
    bool summary = false;           // one total per account, no lines
};

// Column positions of the income-and-expense layouts.
constexpr double cCode = 0, cNarr = 32, cRef = 134, cDate = 160, cTotal = 186, cBus = 214, cTax = 250;
constexpr double wCode = 30, wNarr = 100, wRef = 24, wDate = 34, wTotal = 26, wBus = 34, wTax = 27;

// The conditions of a section or of an account's lines that the layout adds.
// The fields of a line that the layouts print or add up.
QString lineFields(const QString& alias)
{
    QStringList fields;
    for (const char* field : {"ACCTCODE", "DESC", "REF", "REASON", "TRANNUM", "TRANDATE", "AMOUNT", "BUSAMT", "GSTAMT"})
        fields << alias + QLatin1Char('.') + QLatin1String(field);
    return fields.join(QStringLiteral(", "));
}

QString lineFilters(const IncomeExpense& l, const QString& alias)
{
    QString sql;
    if (l.nonBank)
        sql += QStringLiteral(" AND %1.HASBNKACCT = 0").arg(alias);
    if (l.noJournal)
        sql += QStringLiteral(" AND %1.BNKTRNLNK <> :sBnkTrnLnk").arg(alias);
    if (l.lineDept)
        sql += QStringLiteral(" AND %1.LINKCODE = :sLinkCode").arg(alias);
    return sql;
}

QString accountFilters(const IncomeExpense& l)
{
    QString sql;
    if (l.deptAccounts)
        sql += QStringLiteral(" AND D.LINKCODE = :sLinkCode");
    if (l.noPrivate)
        sql += QStringLiteral(" AND D.ALLOCPER <> 100");
    return sql;
}

// Binds the layout's parameters that the query uses.
void bindFilters(db::Query& q, const Frame& f)
{
    const QStringList used = q.parameterNames();
    const auto bindUsed = [&](const QString& name, const QVariant& value) {
        if (used.contains(name, Qt::CaseInsensitive))
            q.bind(name, value);
    };
    bindUsed(QStringLiteral("sCoy"), f.coy());
    bindUsed(QStringLiteral("sBnkTrnLnk"), company::JournalLink);
    bindUsed(QStringLiteral("sLinkCode"), f.c.linkCode);
}

// The condition that a line (alias `line`) is on the account D of a section: by its code, or,
// for an expense account listed by its full code, by either stored form of that code. An
// expense account listed by its full code is still the company's: a whole-company account has
// the same full code in every company. Either way an index answers it.
QString lineOnListedAccount(const IncomeExpense& l, const QString& type, const QString& line)
{
    if (l.expenseByFullCode && type == Expense)
        return company::lineOnAccountSql(line, QStringLiteral("D"));
    return QStringLiteral("%1.ACCTCODE = D.ACCTCODE").arg(line);
}

// A section's sums are the sums of the very lines the section lists.
Sums sectionSums(const Frame& f, const IncomeExpense& l, const QString& type)
{
    db::Query q(f.db);
    q.setSql(QStringLiteral("SELECT SUM(C.AMOUNT) AS AMT, SUM(C.GSTAMT) AS GST, SUM(C.BUSAMT) AS BUS "
                            "FROM CBACTTR C, CBACCDET D WHERE D.COYCODE = :sCoy AND D.TYPECODE = :sType")
             + accountFilters(l) + QStringLiteral(" AND C.COYCODE = D.COYCODE AND ")
             + lineOnListedAccount(l, type, QStringLiteral("C"))
             + lineFilters(l, QStringLiteral("C")) + QStringLiteral(" AND (C.TRANDATE BETWEEN :StartDate AND :EndDate)"));
    bindFilters(q, f);
    q.bind(QStringLiteral("sType"), type);
    return f.sums(q);
}

// The summary's rows: the accounts with lines of both sections in order, income first, each with
// the sums of its lines; a section without such accounts keeps a row of its own (ISACCT 0) so
// that its heading and total still print.
report::RowSet accountRows(const Frame& f, const IncomeExpense& l)
{
    report::RowSet rows({QStringLiteral("SECTION"), QStringLiteral("ISACCT"), QStringLiteral("ACCTCODE"),
                         QStringLiteral("DESCR"), QStringLiteral("FULLCODE"), QStringLiteral("AMT"), QStringLiteral("GST"),
                         QStringLiteral("BUS")});
    for (const QString& type : {Income, Expense}) {
        db::Query q(f.db);
        q.setSql(QStringLiteral("SELECT D.ACCTCODE, D.FULLCODE, D.DESCR, SUM(A.AMOUNT) AS AMT, SUM(A.GSTAMT) AS GST, "
                                "SUM(A.BUSAMT) AS BUS FROM CBACCDET D, CBACTTR A "
                                "WHERE D.COYCODE = :sCoy AND D.TYPECODE = :sType")
                 + accountFilters(l) + QStringLiteral(" AND A.COYCODE = D.COYCODE AND A.ACCTCODE = D.ACCTCODE")
                 + lineFilters(l, QStringLiteral("A"))
                 + QStringLiteral(" AND (A.TRANDATE BETWEEN :StartDate AND :EndDate) "
                                  "GROUP BY D.ACCTCODE, D.FULLCODE, D.DESCR ORDER BY D.ACCTCODE, D.FULLCODE"));
        f.bindRange(q);
        bindFilters(q, f);
        q.bind(QStringLiteral("sType"), type);
        q.open();
        if (q.eof())
            rows.add({type, 0, QString(), QString(), QString(), 0.0, 0.0, 0.0});
        for (; !q.eof(); q.next())
            rows.add({type, 1, q.asString(QStringLiteral("ACCTCODE")).trimmed(), q.asString(QStringLiteral("DESCR")).trimmed(),
                      q.asString(QStringLiteral("FULLCODE")).trimmed(), q.asMoney(QStringLiteral("AMT")).toDouble(),
                      q.asMoney(QStringLiteral("GST")).toDouble(), q.asMoney(QStringLiteral("BUS")).toDouble()});
    }
    return rows;
}

// The lines of a section's accounts in the range, in one read: account by account in the order
// the accounts are listed (code, then full code), each account's in date order (then by number).
// Each line carries its account's code, full code, description and row identity (LISTACCT, LISTFULL,
// LISTDESCR, LISTID) to be handed to its account.
std::unique_ptr<db::Query> sectionLines(const Frame& f, const IncomeExpense& l, const QString& type)
{
    // Only what an account's lines print and add up.
    auto q = std::make_unique<db::Query>(f.db);
    q->setSql(QStringLiteral("SELECT A.DESC, A.REF, A.TRANDATE, A.AMOUNT, A.BUSAMT, A.GSTAMT")
              + QStringLiteral(", D.ACCTCODE AS LISTACCT, D.FULLCODE AS LISTFULL, D.DESCR AS LISTDESCR, ")
              + db::identity(QStringLiteral("D"))
              + QStringLiteral(" AS LISTID FROM CBACCDET D, CBACTTR A WHERE D.COYCODE = :sCoy AND D.TYPECODE = :sType")
              + accountFilters(l) + QStringLiteral(" AND A.COYCODE = D.COYCODE AND ") + lineOnListedAccount(l, type, QStringLiteral("A"))
              + lineFilters(l, QStringLiteral("A"))
              + QStringLiteral(" AND (A.TRANDATE BETWEEN :StartDate AND :EndDate) "
                               "ORDER BY D.ACCTCODE, D.FULLCODE, A.TRANDATE, A.TRANNUM"));
    bindFilters(*q, f);
    q->bind(QStringLiteral("sType"), type);
    f.bindRange(*q);
    q->readOnce();
    return q;
}

// The accounts that have lines in the range, both sections, income first, found as their lines
// come from one read of each section: an account is listed as its first line comes and its
// lines are taken as the report asks for them, so no account without lines is read at all. A
// section without such accounts keeps a row of its own (ISACCT 0) so that its heading and total
// still print. Accounts whose code and full code are the same, blanks either side ignored, are
// one account, headed as the first of them in the order of the account list (code, full code,
// row identity).
class AccountsWithLines {
public:
    AccountsWithLines(const Frame& f, const IncomeExpense& l) : reads_{sectionLines(f, l, Income), sectionLines(f, l, Expense)} {}

    static QStringList fields()
    {
        return {QStringLiteral("SECTION"), QStringLiteral("ISACCT"), QStringLiteral("ACCTCODE"), QStringLiteral("FULLCODE")};
    }

    // The next account (or a section's own row); false after the last.
    bool next(QVariantList& values)
    {
        while (section_ < 2) {
            db::Query& q = start();
            // What is left of the account listed last, its lines not asked for, is passed over.
            while (!key_.isEmpty() && !q.eof() && keyAt(q) == key_)
                advance(q);
            if (!q.eof()) {
                key_ = keyAt(q);
                listed_ = true;
                values = {type(), 1, key_.at(0), key_.at(1)};
                return true;
            }
            const QString type = this->type();
            const bool none = !listed_;
            ++section_;
            key_.clear();
            atKey_.clear();
            listed_ = false;
            if (none) {
                values = {type, 0, QString(), QString()};
                return true;
            }
        }
        return false;
    }

    // The lines of the account listed last, and its code and description for its heading.
    report::RowSet lines(QStringList& heading)
    {
        db::Query& q = start();
        report::RowSet rows(fields_);
        QString firstCode, firstFull;
        qint64 headingId = 0;
        for (; !q.eof() && keyAt(q) == key_; advance(q)) {
            QVariantList values;
            values.reserve(fields_.size());
            for (int column = 0; column < fields_.size(); ++column)
                values << q.value(column);
            const QString code = values.at(listAcct_).toString();
            const QString full = values.at(listFull_).toString();
            const qint64 id = values.at(listId_).toLongLong();
            // The first line's account comes first in code and full code as the SQL orders them.
            if (rows.size() == 0) {
                firstCode = code;
                firstFull = full;
            }
            if (code == firstCode && full == firstFull && (rows.size() == 0 || id < headingId)) {
                headingId = id;
                heading = {code.trimmed(), values.at(listDescr_).toString().trimmed()};
            }
            rows.add(values);
        }
        return rows;
    }

private:
    QString type() const { return section_ == 0 ? Income : Expense; }

    db::Query& start()
    {
        db::Query& q = *reads_[section_];
        if (!q.active()) {
            q.open();
            q.first();
            fields_ = q.fieldNames();
            const auto place = [this](const char* name) { return int(fields_.indexOf(QLatin1String(name))); };
            listAcct_ = place("LISTACCT");
            listFull_ = place("LISTFULL");
            listDescr_ = place("LISTDESCR");
            listId_ = place("LISTID");
        }
        return q;
    }

    // The account key of the line the read stands on, found once for each line.
    const QStringList& keyAt(const db::Query& q)
    {
        if (atKey_.isEmpty())
            atKey_ = {q.value(listAcct_).toString().trimmed(), q.value(listFull_).toString().trimmed()};
        return atKey_;
    }

    void advance(db::Query& q)
    {
        q.next();
        atKey_.clear();
    }

    std::unique_ptr<db::Query> reads_[2];
    int section_ = 0;
    bool listed_ = false;   // whether the section has listed an account
    QStringList key_;       // the account listed last: code and full code, trimmed
    QStringList atKey_;     // the key of the line the read stands on, when found
    QStringList fields_;
    int listAcct_ = -1, listFull_ = -1, listDescr_ = -1, listId_ = -1;
};

// The sums of the income and the expense section. Where the report lists the lines, they are
// added up in whole cents from the lines as they print, instead of reading the lines a second
// time: both sections' footers and the summary print after the last line of their section.
struct SectionSums {
    bool fromLines = false;
    Sums read[2];   // income, expenses: as SQL summed them
    Sums added[2];  // income, expenses: from the lines printed
    bool incomeLines = true;  // whether the lines printing are income's

    void add(const Sums& line) { added[incomeLines ? 0 : 1] += line; }
    Sums of(bool income) const { return fromLines ? added[income ? 0 : 1] : read[income ? 0 : 1]; }
};

report::Document incomeExpense(const Frame& f, const IncomeExpense& l)
{
    auto sums = std::make_shared<SectionSums>();
    sums->fromLines = !l.summary;
    if (l.summary) {
        sums->read[0] = sectionSums(f, l, Income);
        sums->read[1] = sectionSums(f, l, Expense);
    }
    const auto isIncome = [](const db::Row& row) { return row.asString(QStringLiteral("SECTION")) == Income; };

    // Without the business column the tax column takes its place.
    const double tax = l.business ? cTax : cBus;
    report::Report r;
    startReport(r, f, l.heading);
    std::shared_ptr<AccountsWithLines> withLines;
    if (l.summary) {
        r.setSource(accountRows(f, l));
    } else {
        withLines = std::make_shared<AccountsWithLines>(f, l);
        r.setSource(report::Source(AccountsWithLines::fields(),
                                   [withLines](QVariantList& values) { return withLines->next(values); }));
    }

    auto& columns = r.columnHeader().setHeight(7);
    text(columns, QStringLiteral("Account Code"), cCode, wCode).bold();
    text(columns, QStringLiteral("Narrative"), cNarr, wNarr).bold();
    text(columns, QStringLiteral("Ref."), cRef, wRef).bold();
    text(columns, QStringLiteral("Transaction Date"), cDate, wDate).bold();
    text(columns, l.totalHead, cTotal, wTotal).bold().right();
    if (l.business)
        text(columns, QStringLiteral("Business Amount"), cBus, wBus).bold().right();
    text(columns, l.taxHead, tax, wTax).bold().right();

    auto& section = r.group(QStringLiteral("SECTION"));
    section.header().setHeight(7);
    value(section.header(),
          [isIncome](const db::Row& row) { return isIncome(row) ? QStringLiteral("Income :") : QStringLiteral("Expenses :"); },
          cCode, 60)
        .bold();
    const auto sectionFigure = [&](std::function<Money(const Sums&)> pick) {
        return [=](const db::Row& row) { return pick(sums->of(isIncome(row))); };
    };
    auto& sectionFoot = section.footer().setHeight(8);
    value(sectionFoot,
          [isIncome](const db::Row& row) {
              return isIncome(row) ? QStringLiteral("Total Income :") : QStringLiteral("Total Expenses");
          },
          cRef, 56)
        .bold();
    money(sectionFoot, sectionFigure([](const Sums& s) { return s.amount; }), cTotal, wTotal).bold();
    if (l.business)
        money(sectionFoot, sectionFigure([&f](const Sums& s) { return f.business(s); }), cBus, wBus).bold();
    money(sectionFoot, sectionFigure([](const Sums& s) { return s.gst; }), tax, wTax).bold();

    auto& closing = r.summary().setHeight(8);
    text(closing, QStringLiteral("Net revenue : "), cRef, 56).bold();
    money(closing, [sums](const db::Row&) { return (sums->of(true) - sums->of(false)).amount; }, cTotal, wTotal).bold();
    if (l.business)
        money(closing, [sums, &f](const db::Row&) { return f.business(sums->of(true)) - f.business(sums->of(false)); },
              cBus, wBus).bold();
    money(closing, [sums](const db::Row&) { return (sums->of(true) - sums->of(false)).gst; }, tax, wTax).bold();

    const auto isAccount = [](const db::Row& row) { return row.asInt(QStringLiteral("ISACCT")) == 1; };
    if (l.summary) {
        // Each account with lines: its heading and its totals, from the sums of its lines.
        auto& account = r.detail().setHeight(2 * Row + 1).printWhen(isAccount);
        value(account, [](const db::Row& row) { return row.value(QStringLiteral("ACCTCODE")); }, cCode, wCode).bold();
        value(account, [](const db::Row& row) { return row.value(QStringLiteral("DESCR")); }, cNarr, 158).bold().clip();
        value(account, [](const db::Row&) { return QStringLiteral("Total this account : "); }, cRef, 56, Row);
        money(account, [](const db::Row& row) { return row.asMoney(QStringLiteral("AMT")); }, cTotal, wTotal, Row);
        money(account, [&f](const db::Row& row) {
            return f.business(row.asMoney(QStringLiteral("BUS")), row.asMoney(QStringLiteral("GST")));
        }, cBus, wBus, Row);
        money(account, [](const db::Row& row) { return row.asMoney(QStringLiteral("GST")); }, tax, wTax, Row);
        return r.build();
    }

    // Each account with lines: its heading, its lines and its totals, summed as they print.
    r.detail().setEnabled(false);
    auto current = std::make_shared<QStringList>();  // the account whose lines are printing: code, description
    auto& lines = r.subDetail([=](const db::Row& account) -> report::Source {
        if (!isAccount(account))
            return {};
        sums->incomeLines = isIncome(account);
        return withLines->lines(*current);
    });
    auto& heading = lines.header().setHeight(Row + 1);
    value(heading, [current](const db::Row&) { return current->value(0); }, cCode, wCode).bold();
    value(heading, [current](const db::Row&) { return current->value(1); }, cNarr, 158).bold().clip();

    auto& line = lines.detail().setHeight(Row);
    const auto totals = runningSums(line, [sums](const Sums& one) { sums->add(one); });
    value(line, [](const db::Row& row) { return row.asString(QStringLiteral("DESC")).trimmed(); }, cNarr, wNarr).wrap();
    value(line, [](const db::Row& row) { return row.asString(QStringLiteral("REF")).trimmed(); }, cRef, wRef).clip();
    date(line, f.dates(l.datePattern), cDate, wDate);
    money(line, [](const db::Row& row) { return row.asMoney(QStringLiteral("AMOUNT")); }, cTotal, wTotal);
    if (l.business)
        money(line, [&f](const db::Row& row) {
            return f.business(row.asMoney(QStringLiteral("BUSAMT")), row.asMoney(QStringLiteral("GSTAMT")));
        }, cBus, wBus);
    money(line, [](const db::Row& row) { return row.asMoney(QStringLiteral("GSTAMT")); }, tax, wTax);

    auto& total = lines.footer().setHeight(Row + 3);
    text(total, QStringLiteral("Total this account :"), cRef, 56).bold();
    money(total, [totals](const db::Row&) { return totals->amount; }, cTotal, wTotal).bold();
    if (l.business)
        money(total, [&f, totals](const db::Row&) { return f.business(*totals); }, cBus, wBus).bold();
    money(total, [totals](const db::Row&) { return totals->gst; }, tax, wTax).bold();
    total.afterPrint([totals](const db::Row&) { *totals = {}; });
    return r.build();
}

// ---- The lists ----

// Column positions of the audit lists and of one account's lines.
constexpr double aCode = 0, aNarr = 30, aReason = 130, aTranNo = 144, aDate = 166, aAmount = 198, aBus = 222, aTax = 256;
constexpr double wACode = 28, wANarr = 98, wReason = 14, wTranNo = 18, wADate = 32, wAmount = 22, wABus = 34, wATax = 21;

// Without the business column the tax column takes its place.
double auditTax(bool business)
{
    return business ? aTax : aBus;
}

void auditColumns(Band& columns, bool withAccount, bool business, const QString& taxHead, double y = 0)
{
    if (withAccount)
        text(columns, QStringLiteral("Account"), aCode, wACode, y).bold();
    text(columns, QStringLiteral("Narrative"), aNarr, wANarr, y).bold();
    text(columns, QStringLiteral("Reason"), aReason, wReason, y).bold();
    text(columns, QStringLiteral("Trans No."), aTranNo, wTranNo, y).bold().right();
    text(columns, QStringLiteral("Date"), aDate, wADate, y).bold();
    text(columns, QStringLiteral("Amount"), aAmount, wAmount, y).bold().right();
    if (business)
        text(columns, QStringLiteral("Business Amount"), aBus, wABus, y).bold().right();
    text(columns, taxHead, auditTax(business), wATax, y).bold().right();
}

void auditLine(Band& line, const Frame& f, bool withAccount)
{
    if (withAccount)
        value(line, [](const db::Row& row) { return row.asString(QStringLiteral("ACCTCODE")).trimmed(); }, aCode, wACode)
            .clip();
    value(line, [](const db::Row& row) { return row.asString(QStringLiteral("DESC")).trimmed(); }, aNarr, wANarr).wrap();
    value(line, [](const db::Row& row) { return row.asString(QStringLiteral("REASON")).trimmed(); }, aReason, wReason);
    line.field(QStringLiteral("TRANNUM"), aTranNo, 0, wTranNo, Row).size(FontSize).mask(QStringLiteral("0")).right();
    date(line, f.dates(LongDate), aDate, wADate);
    money(line, [](const db::Row& row) { return row.asMoney(QStringLiteral("AMOUNT")); }, aAmount, wAmount);
    if (f.c.businessColumn)
        money(line, [&f](const db::Row& row) {
            return f.business(row.asMoney(QStringLiteral("BUSAMT")), row.asMoney(QStringLiteral("GSTAMT")));
        }, aBus, wABus);
    money(line, [](const db::Row& row) { return row.asMoney(QStringLiteral("GSTAMT")); }, auditTax(f.c.businessColumn), wATax);
}

// The income or expense sums of the lines an audit lists; a department's lines are its
// company's lines, matched against its company's accounts only.
Sums auditSums(const Frame& f, bool dept, const QString& type)
{
    db::Query q(f.db);
    q.add(QStringLiteral("SELECT SUM(C.AMOUNT) AS AMT, SUM(C.GSTAMT) AS GST, SUM(C.BUSAMT) AS BUS FROM CBACTTR C, CBACCDET D"));
    q.add(dept ? QStringLiteral("WHERE C.LINKCODE = :sLinkCode") : QStringLiteral("WHERE C.COYCODE = :sCoy"));
    q.add(QStringLiteral("AND C.COYCODE = D.COYCODE"));
    q.add(QStringLiteral("AND C.ACCTCODE = D.ACCTCODE"));
    q.add(QStringLiteral("AND D.TYPECODE = :sType"));
    q.add(QStringLiteral("AND (C.TRANDATE BETWEEN :StartDate AND :EndDate)"));
    if (dept)
        q.bind(QStringLiteral("sLinkCode"), f.c.linkCode);
    else
        q.bind(QStringLiteral("sCoy"), f.coy());
    q.bind(QStringLiteral("sType"), type);
    return f.sums(q);
}

report::Document audit(const Frame& f, bool dept)
{
    const Sums net = auditSums(f, dept, Income) - auditSums(f, dept, Expense);
    auto lines = std::make_unique<db::Query>(f.db);
    lines->add(QStringLiteral("SELECT ") + lineFields(QStringLiteral("C")) + QStringLiteral(" FROM CBACTTR C, CBACCDET D"));
    lines->add(dept ? QStringLiteral("WHERE C.LINKCODE = :sLinkCode") : QStringLiteral("WHERE D.COYCODE = :sCoy"));
    lines->add(QStringLiteral("AND C.COYCODE = D.COYCODE"));
    lines->add(QStringLiteral("AND C.ACCTCODE = D.ACCTCODE"));
    lines->add(QStringLiteral("AND (C.TRANDATE BETWEEN :StartDate AND :EndDate)"));
    lines->add(dept ? QStringLiteral("ORDER BY C.ACCTCODE, C.TRANDATE, C.TRANNUM")
                    : QStringLiteral("ORDER BY D.ACCTCODE, C.TRANDATE, C.TRANNUM"));
    if (dept)
        lines->bind(QStringLiteral("sLinkCode"), f.c.linkCode);
    else
        lines->bind(QStringLiteral("sCoy"), f.coy());
    f.bindRange(*lines);

    const QString busName = f.busName();
    Heading h{.title = dept ? QStringLiteral("Journal Audit Report") : QStringLiteral("Cash  Journal Audit Report"),
              .titleLine = QStringLiteral("For :  ") + busName,
              .identifier = dept ? QStringLiteral("Department journal audit") : QStringLiteral("Cash journal audit"),
              .pageCaption = QStringLiteral("Page :"),
              .rangeAtRight = true};
    if (dept)
        h.titleLine += QStringLiteral("  and department ") + QLatin1Char(' ') + f.deptName();
    report::Report r;
    startReport(r, f, h);
    // The tax-adjustment audits print nothing for a range without lines.
    r.setPrintWhenEmpty(!f.c.businessColumn);
    r.setSource(std::move(lines));
    auditColumns(r.columnHeader().setHeight(7), true, f.c.businessColumn,
                 dept ? QStringLiteral("G.S.T.") : QStringLiteral("Tax"));
    auditLine(r.detail().setHeight(Row), f, true);

    auto& closing = r.summary().setHeight(8);
    if (!dept)
        text(closing, QStringLiteral("Balances"), aReason, 36).bold();
    else if (f.c.businessColumn)
        fixedMoney(closing, net.business, aDate, wAmount).bold();
    fixedMoney(closing, net.amount, aAmount, wAmount).bold();
    if (f.c.businessColumn)
        fixedMoney(closing, f.business(net), aBus, wABus).bold();
    fixedMoney(closing, net.gst, auditTax(f.c.businessColumn), wATax).bold();
    return r.build();
}

// One account's lines of the company in the range, in date order; `condition` narrows them.
std::unique_ptr<db::Query> oneAccountLines(const Frame& f, const QString& condition)
{
    auto lines = std::make_unique<db::Query>(f.db);
    lines->add(QStringLiteral("SELECT ") + lineFields(QStringLiteral("C")) + QStringLiteral(" FROM CBACTTR C"));
    lines->add(QStringLiteral("WHERE C.COYCODE = :sCoy"));
    lines->add(QStringLiteral("AND C.ACCTCODE = :sAcctCode"));
    lines->add(condition);
    lines->add(QStringLiteral("AND (C.TRANDATE BETWEEN :StartDate AND :EndDate)"));
    lines->add(QStringLiteral("ORDER BY C.TRANDATE, C.TRANNUM"));
    bindFilters(*lines, f);
    lines->bind(QStringLiteral("sAcctCode"), f.c.acctCode);
    f.bindRange(*lines);
    return lines;
}

// One account's lines: the account of the company with the code as the dialog passed it, and
// the company's lines under that code.
report::Document oneAccount(const Frame& f)
{
    const QString descr =
        f.db.scalar(QStringLiteral("SELECT DESCR FROM CBACCDET WHERE COYCODE = ? AND ACCTCODE = ? ORDER BY FULLCODE"),
                    {f.coy(), f.c.acctCode})
            .toString()
            .trimmed();
    auto lines = oneAccountLines(
        f, QStringLiteral("AND EXISTS (SELECT 1 FROM CBACCDET D WHERE D.COYCODE = C.COYCODE AND D.ACCTCODE = C.ACCTCODE)"));

    report::Report r;
    startReport(r, f, {.title = QStringLiteral("Journal Audit Report - Selected Account"),
                       .titleLine = QStringLiteral("For :  ") + f.busName(),
                       .identifier = QStringLiteral("Account journal audit"),
                       .pageCaption = QStringLiteral("Page :")});
    r.setPrintWhenEmpty(true);
    r.setSource(std::move(lines));
    // The account's heading line, then the headings of its lines.
    auto& columns = r.columnHeader().setHeight(7 + Row);
    text(columns, f.c.acctCode, aCode, wACode).bold().clip();
    text(columns, descr, aNarr, 160).bold().clip();
    auditColumns(columns, false, f.c.businessColumn, QStringLiteral("Tax"), Row + 1);
    auto& line = r.detail().setHeight(Row);
    auditLine(line, f, false);
    const auto totals = runningSums(line);
    auto& closing = r.summary().setHeight(8);
    money(closing, [totals](const db::Row&) { return totals->amount; }, aAmount, wAmount).bold();
    if (f.c.businessColumn)
        money(closing, [&f, totals](const db::Row&) { return f.business(*totals); }, aBus, wABus).bold();
    money(closing, [totals](const db::Row&) { return totals->gst; }, auditTax(f.c.businessColumn), wATax).bold();
    return r.build();
}

// One account's lines within one department.
report::Document deptAccount(const Frame& f)
{
    auto lines = oneAccountLines(f, QStringLiteral("AND C.LINKCODE = :sLinkCode"));

    constexpr double dCode = 0, dNarr = 32, dDate = 154, dTotal = 186, dBus = 218, dTax = 254;
    constexpr double wDCode = 30, wDNarr = 120, wDDate = 32, wDTotal = 30, wDBus = 34, wDTax = 23;
    const double tax = f.c.businessColumn ? dTax : dBus;
    report::Report r;
    startReport(r, f, {.title = QStringLiteral("Cash Journal Entries for a selected Department and Journal Account"),
                       .titleLine = QStringLiteral("Journal entries for : ") + f.deptName() + QStringLiteral(" and account ")
                                    + f.c.acctCode});
    r.setPrintWhenEmpty(true);
    r.setSource(std::move(lines));
    auto& columns = r.columnHeader().setHeight(7);
    text(columns, QStringLiteral("Account Code"), dCode, wDCode).bold();
    text(columns, QStringLiteral("Narrative"), dNarr, wDNarr).bold();
    text(columns, QStringLiteral("Transaction Date"), dDate, wDDate).bold();
    text(columns, QStringLiteral("Total Amount"), dTotal, wDTotal).bold().right();
    if (f.c.businessColumn)
        text(columns, QStringLiteral("Business Amount"), dBus, wDBus).bold().right();
    text(columns, QStringLiteral("Tax"), tax, wDTax).bold().right();

    auto& line = r.detail().setHeight(Row);
    value(line, [](const db::Row& row) { return row.asString(QStringLiteral("ACCTCODE")).trimmed(); }, dCode, wDCode).clip();
    value(line, [](const db::Row& row) { return row.asString(QStringLiteral("DESC")).trimmed(); }, dNarr, wDNarr).wrap();
    date(line, ShortDate, dDate, wDDate);
    money(line, [](const db::Row& row) { return row.asMoney(QStringLiteral("AMOUNT")); }, dTotal, wDTotal)
        .mask(QStringLiteral("#0.00"));
    if (f.c.businessColumn)
        money(line, [&f](const db::Row& row) {
            return f.business(row.asMoney(QStringLiteral("BUSAMT")), row.asMoney(QStringLiteral("GSTAMT")));
        }, dBus, wDBus);
    value(line, [](const db::Row& row) { return row.asMoney(QStringLiteral("GSTAMT")).toDouble(); }, tax, wDTax).right();
    const auto totals = runningSums(line);

    auto& closing = r.summary().setHeight(8);
    text(closing, QStringLiteral("Total Journal Entries this period : "), dNarr, 150).bold();
    money(closing, [totals](const db::Row&) { return totals->amount; }, dTotal, wDTotal).bold().mask(QStringLiteral("#0.00"));
    if (f.c.businessColumn)
        money(closing, [&f, totals](const db::Row&) { return f.business(*totals); }, dBus, wDBus).bold();
    value(closing, [totals](const db::Row&) { return totals->gst.toDouble(); }, tax, wDTax).bold().right();
    return r.build();
}

} // namespace

JournalLayout journalLayout(const JournalOptions& o)
{
    using L = JournalLayout;
    if (o.audit)
        return !o.dept ? L::Audit : o.validDept ? L::DeptAudit : L::None;
    if (o.cashOnly)
        return L::CashOnly;
    if (!o.dept) {
        if (o.selectedCode && o.validCode)
            return L::OneAccount;
        return o.details ? L::AllAccounts : L::Summary;
    }
    if (!o.validDept)
        return L::None;
    if (o.details)
        return o.selectedCode && o.validCode ? L::DeptAccount : L::Department;
    return L::Summary;
}

report::Document journalReport(db::Connection& connection, const JournalChoice& choice)
{
    const Frame f(connection, choice);
    const bool twin = choice.businessColumn;
    const QString busName = [&] {
        switch (choice.layout) {
        case JournalLayout::AllAccounts:
        case JournalLayout::Department:
        case JournalLayout::CashOnly:
        case JournalLayout::Summary: return f.busName();
        default: return QString();
        }
    }();
    switch (choice.layout) {
    case JournalLayout::None: return {};
    case JournalLayout::Audit: return audit(f, false);
    case JournalLayout::DeptAudit: return audit(f, true);
    case JournalLayout::OneAccount: return oneAccount(f);
    case JournalLayout::DeptAccount: return deptAccount(f);
    case JournalLayout::AllAccounts:
        return incomeExpense(f, {.heading = {.title = QStringLiteral("Income & Expense Report - All Journal Entries"),
                                             .titleLine = QStringLiteral("All journal transactions for :  ") + busName,
                                             .identifier = QStringLiteral("Income and expense")},
                                 .taxHead = twin ? QStringLiteral("G.S.T. ") : QStringLiteral("Tax."),
                                 .business = twin,
                                 .expenseByFullCode = true});
    case JournalLayout::Department:
        return incomeExpense(
            f, {.heading = {.title = QStringLiteral("Income & Expense Report - All Journal Entries for selected department"),
                            .titleLine = QStringLiteral("Journal transactions for :  ") + busName + QLatin1Char(' ')
                                         + QStringLiteral("Department: ") + QLatin1Char(' ') + f.deptName(),
                            .identifier = QStringLiteral("Income and expense")},
                .datePattern = ShortDate,
                .taxHead = QStringLiteral("Tax"),
                .business = true,
                .deptAccounts = true});
    case JournalLayout::CashOnly:
        return incomeExpense(f, {.heading = {.title = QStringLiteral("Cash Transactions (not banked)  Report - All Entries"),
                                             .titleLine = QStringLiteral("Nonbank cash transactions for :  ") + busName,
                                             .identifier = QStringLiteral("Income and expense")},
                                 .business = twin,
                                 .noPrivate = true,
                                 .nonBank = true});
    case JournalLayout::Summary: {
        const bool dept = !choice.linkCode.isEmpty();
        return incomeExpense(
            f, {.heading = {.title = QStringLiteral("Income & Expense Report - Summary of all Journal Entries"),
                            .titleLine = QStringLiteral("All cash transactions for :  ") + busName
                                         + (dept ? QStringLiteral(" ") + QStringLiteral(" and ") + f.deptName() : QString()),
                            .identifier = QStringLiteral("Income and expense summary")},
                .totalHead = QStringLiteral("Total Amount"),
                .taxHead = QStringLiteral("Tax"),
                .business = true,
                .deptAccounts = dept,
                .lineDept = dept,
                .noPrivate = true,
                .noJournal = true,
                .summary = true});
    }
    }
    return {};
}

} // namespace finreports
