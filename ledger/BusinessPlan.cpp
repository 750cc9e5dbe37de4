// The business plan.
#include "ledger/BusinessPlan.h"

#include "ledger/BudgetReport.h"

#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/system/Display.h"
#include "platform/system/Money.h"

namespace ledger {

namespace {

// Lays out income and then expense budgets from the database as pages of positioned text.
// businessPlan runs the same steps for both sides: budgetsOf lists the budgets, their periods and
// sums are read by BUDGLINK, and periodTotals closes the side. scopeOf supplies a shared WHERE
// clause with its values, and callers append their dates after it, so placeholders and values must
// stay in the same order. Layout holds the page and the height reached; room comes before a line
// is drawn and advance after it.
struct PlanBudget {
    QString budgCode, budgLink, narrative;
    QDate start, finish;
};

// The amounts for the two money columns. A query read through sumsOf must select the total first
// and the business share second.
struct Sums {
    sys::Money total, business;
};

// What every statement of the plan shares: the company or department, the type, the status
// and, unless every account is asked for, no wholly private account.
struct Scope {
    // Begins with WHERE and has no trailing space, so text added after it must start with one.
    QString sql;
    QVariantList values;
};

// The caller's FROM must name the accounts table D and the budgets table by budgetAlias. The alias
// is put into the text because SQL cannot bind a name; the rest goes through placeholders. For
// company 3, type INC and status A without the private accounts, the values are 3, INC, A, 1 and
// 100.
Scope scopeOf(const BusinessPlanChoice& c, const QString& typeCode, const QString& budgetAlias)
{
    Scope s;
    // A department's link code replaces the company test rather than adding to it.
    if (c.linkCode.isEmpty()) {
        s.sql = QStringLiteral(" WHERE D.COYCODE = ?");
        s.values << QString::number(c.coy);
    } else {
        s.sql = QStringLiteral(" WHERE D.LINKCODE = ?");
        s.values << c.linkCode;
    }
    // The company's own budgets: a company-level account's full code is the same in every company.
    s.sql += QStringLiteral(" AND %1.FULLCODE = D.FULLCODE AND %1.COYCODE = D.COYCODE AND D.TYPECODE = ? AND %1.STATUS = ?")
                 .arg(budgetAlias);
    s.values << typeCode << c.status;
    if (!c.allAccounts) {
        // The OR drops an account only when both comparisons fail: DOMESTIC 1 with ALLOCPER 100 is
        // left out, while DOMESTIC 1 with ALLOCPER 60 stays.
        s.sql += QStringLiteral(" AND (D.DOMESTIC <> ? OR D.ALLOCPER <> ?)");
        s.values << 1 << 100;
    }
    return s;
}

// Query parameters count from 1 and the list from 0, hence the i + 1. A result without a row gives
// default amounts.
Sums sumsOf(db::Connection& connection, const QString& sql, const QVariantList& values)
{
    db::Query q(connection);
    q.setSql(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bind(i + 1, values[i]);
    q.open();
    if (q.eof())
        return {};
    return {db::moneyValue(q.value(0)), db::moneyValue(q.value(1))};
}

// Returns a finished list, so its own query is gone before businessPlan starts the queries for
// each budget. Both ends of a budget must lie in the range: in a plan from 1 July 2023 to 30 June
// 2024, a budget running from January to December 2024 is not listed.
std::vector<PlanBudget> budgetsOf(db::Connection& connection, const BusinessPlanChoice& c, const QString& typeCode)
{
    const Scope s = scopeOf(c, typeCode, QStringLiteral("B"));
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT B.BUDGCODE, B.BUDGLINK, B.DESCR, D.DESCR AS ACCTDESCR, B.BUD_START, B.BUD_FIN "
                            "FROM CBBUDCNTR B, CBACCDET D")
             + s.sql
             + QStringLiteral(" AND (B.BUD_START BETWEEN ? AND ?) AND (B.BUD_FIN BETWEEN ? AND ?) "
                              "ORDER BY B.FULLCODE, B.BUDGLINK"));
    // The dates follow the scope's values because their placeholders follow s.sql: one from and to
    // pair for the start, one for the finish.
    QVariantList values = s.values;
    values << c.from << c.to << c.from << c.to;
    for (int i = 0; i < values.size(); ++i)
        q.bind(i + 1, values[i]);
    q.open();
    std::vector<PlanBudget> rows;
    // Income budgets are told by their account's narrative, expense budgets by their own.
    const bool income = typeCode == QStringLiteral("INC");
    // BUDGLINK is kept untrimmed, as it is the key that the later period queries bind; the
    // displayed texts are trimmed.
    for (; !q.eof(); q.next())
        rows.push_back({q.asString("BUDGCODE").trimmed(), q.asString("BUDGLINK"),
                        (income ? q.asString("ACCTDESCR") : q.asString("DESCR")).trimmed(), q.asDate("BUD_START"),
                        q.asDate("BUD_FIN")});
    return rows;
}

// The periods of the side's budgets of the chosen status that lie in the range.
Sums periodTotals(db::Connection& connection, const BusinessPlanChoice& c, const QString& typeCode)
{
    const Scope s = scopeOf(c, typeCode, QStringLiteral("C"));
    QVariantList values = s.values;
    values << c.from << c.to << c.from << c.to;
    return sumsOf(connection,
                  QStringLiteral("SELECT SUM(B.TAMOUNT), SUM(B.BAMOUNT) FROM CBACCBUD B, CBBUDCNTR C, CBACCDET D")
                      + s.sql
                      + QStringLiteral(" AND C.BUDGLINK = B.BUDGLINK AND (B.PERIOD_BEG BETWEEN ? AND ?) "
                                       "AND (B.PERIOD_END BETWEEN ? AND ?)"),
                  values);
}

// Adds up the amounts held on the budget records, where periodTotals adds up the periods. The
// scope and range tests match those of budgetsOf, so the budgets counted are the ones it lists.
Sums budgetSums(db::Connection& connection, const BusinessPlanChoice& c, const QString& typeCode)
{
    const Scope s = scopeOf(c, typeCode, QStringLiteral("C"));
    QVariantList values = s.values;
    values << c.from << c.to << c.from << c.to;
    return sumsOf(connection,
                  QStringLiteral("SELECT SUM(C.TOTAMOUNT), SUM(C.BUSAMOUNT) FROM CBBUDCNTR C, CBACCDET D") + s.sql
                      + QStringLiteral(" AND (C.BUD_START BETWEEN ? AND ?) AND (C.BUD_FIN BETWEEN ? AND ?)"),
                  values);
}

// Places rows on the pages of a document it does not own and which must outlive it. y_ is the top
// of the current line. text and amounts use page_ unchecked and do not move y_, so the first room
// call, which makes page one, has to come before them, and several texts can share a row.
class Layout {
public:
    Layout(report::Document& doc, const QString& heading, const QString& range, const QDate& today)
        : doc_(doc), heading_(heading), range_(range), today_(today)
    {
    }

    static constexpr double left = 12, right = 285, rowH = 5, bottom = 198;
    // With left at 12 the columns begin at 12, 44, 130, 176, 214 and 250.
    static constexpr double cCode = left, cNarr = left + 32, cBeg = left + 118, cEnd = left + 164, cTot = left + 202,
                            cBus = left + 238;

    void text(double x, double w, const QString& t, bool bold = false, bool italic = false, bool underline = false,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, report::BandKind band = report::BandKind::Detail)
    {
        report::Item item;
        item.rect = QRectF(x, y_, w, rowH);
        item.text = t;
        item.font = report::defaultFont(9);
        item.font.setBold(bold);
        item.font.setItalic(italic);
        item.font.setUnderline(underline);
        item.alignment = align;
        item.band = band;
        page_->items.append(item);
    }
    void amounts(const Sums& s, bool bold = false, bool underline = false)
    {
        for (const auto& [x, amount] : {std::pair{cTot, s.total}, std::pair{cBus, s.business}})
            page_->items.append(budgetAmountItem(QRectF(x, y_, 36, rowH), amount, bold, underline));
    }
    // Room for `rows` more lines, on a new page when this one is full.
    void room(int rows = 1)
    {
        // At 5 a row, two rows asked for at 188 end at 198 and still fit; at 189 they would end at
        // 199, so a new page starts.
        if (!page_ || y_ + rowH * rows > bottom)
            newPage();
    }
    void advance(double by = rowH) { y_ += by; }

private:
    // Leaves y_ at the page's first free row. Page one has three title lines, so its rows begin at
    // 39; later pages have their column heads at 15 and their rows from 22.
    void newPage()
    {
        doc_.pages.append(report::Page());
        // Appending may move the pages in memory, so the pointer is taken again after it. Nothing
        // else may append to doc_.pages while this object draws.
        page_ = &doc_.pages.last();
        y_ = 8;
        text(left, 60, QStringLiteral("Printed on :") + QStringLiteral(" ") + sys::shortDateText(today_), false, false,
             false, Qt::AlignLeft | Qt::AlignVCenter, report::BandKind::PageHeader);
        text(right - 40, 40, QStringLiteral("Page No:") + QStringLiteral(" ") + QString::number(doc_.pages.size()),
             false, false, false, Qt::AlignRight | Qt::AlignVCenter, report::BandKind::PageHeader);
        advance(7);
        if (doc_.pages.size() == 1) {
            const auto centred = Qt::AlignHCenter | Qt::AlignVCenter;
            text(left, right - left, QStringLiteral("Business Plan - Income & Expense Budgets"), true, false, true,
                 centred, report::BandKind::Title);
            advance();
            text(left, right - left, heading_, false, false, false, centred, report::BandKind::Title);
            advance();
            text(left, right - left, range_, false, false, false, centred, report::BandKind::Title);
            advance(7);
        }
        const auto header = [this](double x, double w, const QString& t, Qt::Alignment a) {
            text(x, w, t, true, false, true, a | Qt::AlignVCenter, report::BandKind::ColumnHeader);
        };
        header(cCode, 30, QStringLiteral("Account Code"), Qt::AlignLeft);
        header(cNarr, 86, QStringLiteral("Narrative"), Qt::AlignLeft);
        header(cBeg, 44, QStringLiteral("Period Beginning Date"), Qt::AlignLeft);
        header(cEnd, 36, QStringLiteral("Period Ending Date"), Qt::AlignLeft);
        header(cTot, 36, QStringLiteral("Total Budget"), Qt::AlignRight);
        header(cBus, 36, QStringLiteral("Business Budget"), Qt::AlignRight);
        advance(7);
    }

    report::Document& doc_;
    QString heading_, range_;
    QDate today_;
    report::Page* page_ = nullptr;
    double y_ = 0;
};

} // namespace

report::Document businessPlan(db::Connection& connection, const BusinessPlanChoice& c)
{
    report::Document doc;
    doc.pageSize = QSizeF(297, 210);
    doc.title = QStringLiteral("Business Plan - Income & Expense Budgets");
    QString heading = QStringLiteral("Business Plan for :  ")
                      + connection.scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"),
                                          {QString::number(c.coy)})
                            .toString()
                            .trimmed();
    // The heading names a department under the same test by which scopeOf narrows the plan to it.
    if (!c.linkCode.isEmpty())
        heading += QStringLiteral(" and for : ")
                   + connection.scalar(QStringLiteral("SELECT BUSNAME FROM CBCOY WHERE COYCODE = ? AND LINKCODE = ?"),
                                       {c.coy, c.linkCode})
                         .toString()
                         .trimmed();
    const QString range = QStringLiteral("Business plan between : ") + sys::shortDateText(c.from) + QStringLiteral(" and ")
                          + sys::shortDateText(c.to);
    Layout out(doc, heading, range, c.today);
    out.room();

    // Both sides print whether or not the other has a budget in the range.
    const auto side = [&](const QString& typeCode, const QString& title, const QString& accountLine,
                          const QString& totalLine) {
        // Asks for two rows so that the side's title is not left alone at the foot of a page.
        out.room(2);
        out.text(Layout::cCode, 60, title, true, true);
        out.advance();
        for (const PlanBudget& b : budgetsOf(connection, c, typeCode)) {
            out.room();
            out.text(Layout::cCode, 30, b.budgCode, true);
            out.text(Layout::cNarr, 86, b.narrative);
            out.text(Layout::cBeg, 44, QStringLiteral("From :  ") + sys::shortDateText(b.start));
            out.text(Layout::cEnd, 36, QStringLiteral("To :  ") + sys::shortDateText(b.finish));
            out.advance();
            // A summary drops just the period lines; the account's sums below are still taken from
            // the periods.
            if (!c.summary) {
                db::Query q(connection);
                q.setSql(QStringLiteral("SELECT PERIOD_BEG, PERIOD_END, TAMOUNT, BAMOUNT FROM CBACCBUD WHERE BUDGLINK = ? "
                                        "AND (PERIOD_BEG BETWEEN ? AND ?) AND (PERIOD_END BETWEEN ? AND ?) "
                                        "ORDER BY PERIOD_BEG"));
                const QVariantList values{b.budgLink, c.from, c.to, c.from, c.to};
                for (int i = 0; i < values.size(); ++i)
                    q.bind(i + 1, values[i]);
                q.open();
                for (; !q.eof(); q.next()) {
                    out.room();
                    out.text(Layout::cBeg, 44, sys::shortDateText(q.asDate("PERIOD_BEG")));
                    out.text(Layout::cEnd, 36, sys::shortDateText(q.asDate("PERIOD_END")));
                    out.amounts({q.asMoney("TAMOUNT"), q.asMoney("BAMOUNT")});
                    out.advance();
                }
            }
            out.room();
            out.text(Layout::cNarr, 86, accountLine);
            // Summed by the database under the same tests as the period lines, so the figure
            // agrees with them and is there in a summary too.
            out.amounts(sumsOf(connection,
                               QStringLiteral("SELECT SUM(TAMOUNT), SUM(BAMOUNT) FROM CBACCBUD WHERE BUDGLINK = ? "
                                              "AND (PERIOD_BEG BETWEEN ? AND ?) AND (PERIOD_END BETWEEN ? AND ?)"),
                               {b.budgLink, c.from, c.to, c.from, c.to}));
            out.advance(Layout::rowH + 1);
        }
        out.room();
        out.text(Layout::cNarr, 86, totalLine, true, true);
        out.amounts(periodTotals(connection, c, typeCode), true, true);
        out.advance(Layout::rowH * 2);
    };
    side(QStringLiteral("INC"), QStringLiteral("Income :"), QStringLiteral("Total this account : "),
         QStringLiteral("Total Budgeted Income :"));
    side(QStringLiteral("EXP"), QStringLiteral("Expenses :"), QStringLiteral("Total this account :"),
         QStringLiteral("Total Budgeted Expenses"));

    // Revenue comes from the budget records, not from the side totals printed above. Income of
    // 50,000 total and 48,000 business against expenses of 30,000 and 25,000 gives 20,000 and
    // 23,000; expenses above income give a negative amount.
    const Sums income = budgetSums(connection, c, QStringLiteral("INC"));
    const Sums expense = budgetSums(connection, c, QStringLiteral("EXP"));
    out.room();
    out.text(Layout::cNarr, 86, QStringLiteral("Budgeted revenue : "), true);
    out.amounts({income.total - expense.total, income.business - expense.business}, true);
    return doc;
}

} // namespace ledger
