// The budget and actuals report.
#include "ledger/BudgetReport.h"

#include <vector>

#include "company/CompanySettings.h"
#include "company/JournalLines.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/system/Display.h"
#include "platform/system/Money.h"

namespace ledger {

namespace {

// Prints budgets against actuals as a paged document built in memory. budgetReport asks
// chosenBudgets for the budget headers that fit the choice, then for each one sums the cash
// journal to date and calls periodsOf for its stored periods with their own journal sums. One SQL
// expression from the company's settings says what a journal line counts for, and the header and
// period sums share it, so the two agree on GST. Placement is by hand: a running y goes down the
// page, newPage resets it, and addText and addMoney append items to the current page.
struct BudgetRow {
    QString acctCode, fullCode, budgLink, descr, typeCode;
    QDate start, finish;
    sys::Money total, business;
};

// periodsOf fills the dates and the budget while it reads the stored periods, and puts in the
// actual in a second pass; until then actual holds just its default.
struct PeriodRow {
    QDate begin, end;
    sys::Money budget, actual;
};

sys::Money sumOf(db::Connection& connection, const QString& sql, const QVariantList& values)
{
    return db::moneyValue(connection.scalar(sql, values));
}

// Appends one text box to the page. The defaults suit a plain detail line: left-aligned, centred
// in height, not bold, no wrap. Headings and column titles pass their own band, and since the
// parameters are positional, asking for underline or wrap means spelling out the alignment and
// band before it.
void addText(report::Page& page, double x, double y, double w, double h, const QString& text, bool bold = false,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, report::BandKind band = report::BandKind::Detail,
             bool underline = false, bool wrap = false)
{
    report::Item item;
    item.rect = QRectF(x, y, w, h);
    item.text = text;
    item.font = report::defaultFont(9);
    item.font.setBold(bold);
    item.font.setUnderline(underline);
    item.alignment = align;
    item.band = band;
    item.wordWrap = wrap;
    page.items.append(item);
}

// Goes through budgetAmountItem so that the report's amounts share one format, and leaves the band
// at the item's own default, unlike addText, which sets it.
void addMoney(report::Page& page, double x, double y, double w, double h, sys::Money amount, bool bold = false,
              bool underline = false)
{
    page.items.append(budgetAmountItem(QRectF(x, y, w, h), amount, bold, underline));
}

// Reads the budgets to print, one row for each pairing of account and budget that the WHERE clause
// lets through. Both tables are held to the same company, and the branches below add the condition
// that ties a budget to its account; without it each account would pair with every budget of the
// company.
std::vector<BudgetRow> chosenBudgets(db::Connection& connection, const BudgetReportChoice& c)
{
    const bool dept = !c.linkCode.isEmpty();
    db::Query q(connection);
    // A budget is of its company's account: a company-level account's full code is the same in
    // every company.
    QString sql = QStringLiteral("SELECT A.ACCTCODE, A.TYPECODE, B.FULLCODE, B.BUDGLINK, B.DESCR, B.BUD_START, "
                                 "B.BUD_FIN, B.TOTAMOUNT, B.BUSAMOUNT FROM CBBUDCNTR B, CBACCDET A "
                                 "WHERE A.COYCODE = ? AND B.COYCODE = A.COYCODE ");
    QVariantList values{QString::number(c.coy)};
    // Two ways to tie budget to account. Here the account leads: a chosen account brings its
    // budgets by full code, with status ignored, and the active choice takes the budget whose link
    // the account row itself holds, so STATUS is not read for it either. In the other branch the
    // budget leads and is filtered by its own status and department.
    if (!c.fullCode.isEmpty() || c.type == BudgetReportType::Active) {
        if (dept) {
            sql += QStringLiteral("AND A.LINKCODE = ? ");
            values << c.linkCode;
        }
        if (!c.fullCode.isEmpty()) {
            sql += QStringLiteral("AND A.FULLCODE = ? AND B.FULLCODE = A.FULLCODE ");
            values << c.fullCode;
        } else {
            sql += QStringLiteral("AND B.BUDGLINK = A.BUDGLINK ");
        }
    } else {
        if (dept) {
            sql += QStringLiteral("AND B.LINKCODE = ? ");
            values << c.linkCode;
        }
        // Trial asks for status T and Inactive for I; All adds no status condition, so active
        // budgets are listed too.
        if (c.type != BudgetReportType::All) {
            sql += QStringLiteral("AND B.STATUS = ? ");
            values << (c.type == BudgetReportType::Trial ? QStringLiteral("T") : QStringLiteral("I"));
        }
        sql += QStringLiteral("AND A.FULLCODE = B.FULLCODE ");
    }
    sql += QStringLiteral("ORDER BY A.ACCTCODE, B.BUDGLINK");
    q.setSql(sql);
    // Parameters count from 1, while the list counts from 0. The values were appended in the order
    // their question marks were added to the SQL; a new condition must add both together, or later
    // values land in the wrong place.
    for (int i = 0; i < values.size(); ++i)
        q.bind(i + 1, values[i]);
    q.open();
    std::vector<BudgetRow> rows;
    // The type code is trimmed here because budgetReport compares it whole with "INC"; padding
    // from the column would turn an income account into an expense. The account code and
    // description are trimmed where they print.
    for (; !q.eof(); q.next())
        rows.push_back({q.asString("ACCTCODE"), q.asString("FULLCODE"), q.asString("BUDGLINK"), q.asString("DESCR"),
                        q.asString("TYPECODE").trimmed(), q.asDate("BUD_START"), q.asDate("BUD_FIN"),
                        q.asMoney("TOTAMOUNT"), q.asMoney("BUSAMOUNT")});
    return rows;
}

// A period's actuals are the budget's own account's, as its year to date is: summing every
// department's account with the same account code mixed other departments into a company budget.
std::vector<PeriodRow> periodsOf(db::Connection& connection, int coy, const BudgetRow& b, const QString& actual)
{
    // Periods are found by the budget's link alone. The actual parameter is SQL text put into the
    // SUM, not a bound value, so it must come from the company settings and not from typed input.
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT PERIOD_BEG, PERIOD_END, BAMOUNT, DAMOUNT FROM CBACCBUD WHERE BUDGLINK = ? "
                            "ORDER BY PERIOD_END"));
    q.bind(1, b.budgLink);
    q.open();
    std::vector<PeriodRow> rows;
    for (; !q.eof(); q.next())
        rows.push_back({q.asDate("PERIOD_BEG"), q.asDate("PERIOD_END"), q.asMoney("BAMOUNT") + q.asMoney("DAMOUNT"), {}});
    // Runs one sum for each period, so a monthly budget costs twelve queries. BETWEEN takes in
    // both end dates: a line dated on the last day of a period counts in it and not in the next,
    // which starts a day later. The IN list has two places, so storedFullCodes must supply exactly
    // two codes.
    for (PeriodRow& p : rows)
        p.actual = sumOf(connection,
                         QStringLiteral("SELECT SUM(%1) FROM CBACTTR WHERE COYCODE = ? AND FULLCODE IN (?, ?) "
                                        "AND (TRANDATE BETWEEN ? AND ?)")
                             .arg(actual),
                         QVariantList{QString::number(coy)} + company::storedFullCodes(coy, b.fullCode)
                             + QVariantList{p.begin, p.end});
    return rows;
}

// A chosen account wins over the type, as it does in chosenBudgets, where it drops the status
// filter; the caption would otherwise promise a selection that was not made. The empty result
// after the switch is for a value outside the enumeration.
QString subtitle(const BudgetReportChoice& c)
{
    if (!c.fullCode.isEmpty())
        return QStringLiteral("All budgets for a selected account.");
    switch (c.type) {
    case BudgetReportType::Active: return QStringLiteral("Active budgets only.");
    case BudgetReportType::Trial: return QStringLiteral("Trial budgets only.");
    case BudgetReportType::Inactive: return QStringLiteral("Inactive budgets only.");
    case BudgetReportType::All: return QStringLiteral("All budgets, and all accounts.");
    }
    return {};
}

} // namespace

// Carries the amount twice: as text for the printed page, and as a number with its format for a
// reader of the item that wants the value itself. Both come from the same amount, so they must be
// set together.
report::Item budgetAmountItem(const QRectF& rect, sys::Money amount, bool bold, bool underline)
{
    report::Item item;
    item.rect = rect;
    item.text = amount.text();
    item.value = amount.toDouble();
    item.numberFormat = QStringLiteral("0.00");
    item.font = report::defaultFont(9);
    item.font.setBold(bold);
    item.font.setUnderline(underline);
    item.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return item;
}

// Builds the whole document before returning it. A choice that finds no budget still gives one
// page with its title and headings, because the first page is started before the loop.
report::Document budgetReport(db::Connection& connection, const BudgetReportChoice& c)
{
    const bool dept = !c.linkCode.isEmpty();
    // What a line counts as against a budget: its amount, without GST on a registered company.
    const QString actual =
        company::companySettings(connection, c.coy).budgetActualSql(QStringLiteral("AMOUNT"), QStringLiteral("GSTAMT"));
    report::Document doc;
    doc.pageSize = QSizeF(210, 297);
    doc.title = QStringLiteral("Budgets for :  ")
                + connection.scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {QString::number(c.coy)})
                      .toString()
                      .trimmed();
    if (dept)
        doc.title += QStringLiteral(" and for ")
                     + connection.scalar(QStringLiteral("SELECT BUSNAME FROM CBCOY WHERE COYCODE = ? AND LINKCODE = ?"),
                                         {c.coy, c.linkCode})
                           .toString()
                           .trimmed();
    // The department layout prints the short date, the company layout the month in full, in the
    // default locale's language.
    const auto dateText = [dept](const QDate& d) {
        return dept ? sys::shortDateText(d) : QLocale().toString(d, QStringLiteral("d MMMM yyyy"));
    };
    // Positions fit the page size of 210 by 297, with margins of 15 at each side. The columns
    // start at 15, 53, 91, 126 and 161; the last is 32 wide and ends at 193, just inside the right
    // edge of 195.
    const double left = 15, right = 195, width = right - left, rowH = 5;
    const double cBeg = left, cEnd = left + 38, cBud = left + 76, cAct = left + 111, cVar = left + 146;
    double y = 0;
    report::Page* page = nullptr;
    // Appending can move the pages in memory, so the page pointer is taken again after each append
    // and must not be kept across a call. The page number is the count after the append, so the
    // first page prints 1.
    const auto newPage = [&] {
        doc.pages.append(report::Page());
        page = &doc.pages.last();
        addText(*page, left, 10, width, 7, doc.title, true, Qt::AlignHCenter | Qt::AlignVCenter, report::BandKind::Title);
        addText(*page, left, 17, width, 5, subtitle(c), false, Qt::AlignHCenter | Qt::AlignVCenter,
                report::BandKind::Title);
        addText(*page, left, 24, 80, 5, QStringLiteral("Print Date : ") + sys::shortDateText(c.today), false,
                Qt::AlignLeft | Qt::AlignVCenter, report::BandKind::PageHeader);
        addText(*page, right - 40, 24, 40, 5, QStringLiteral("Page :") + QString::number(doc.pages.size()), false,
                Qt::AlignRight | Qt::AlignVCenter, report::BandKind::PageHeader);
        y = 32;
    };
    newPage();
    int iNoPrinted = 0;
    for (const BudgetRow& b : chosenBudgets(connection, c)) {
        // Starts a page before the third budget and counts that budget as the first on it: five
        // budgets go 2, 2 and 1 on three pages.
        if (++iNoPrinted > 2) {
            newPage();
            iNoPrinted = 1;
        }
        // Sums from the budget's first day to today. The department layout matches the line's
        // department and the exact full code; the company layout accepts either stored form of the
        // code.
        const sys::Money ytd = dept ? sumOf(connection,
                                            QStringLiteral("SELECT SUM(%1) FROM CBACTTR WHERE COYCODE = ? AND LINKCODE = ? "
                                                           "AND FULLCODE = ? AND (TRANDATE BETWEEN ? AND ?)")
                                                .arg(actual),
                                            {QString::number(c.coy), c.linkCode, b.fullCode, b.start, c.today})
                                    : sumOf(connection,
                                            QStringLiteral("SELECT SUM(%1) FROM CBACTTR WHERE COYCODE = ? "
                                                           "AND FULLCODE IN (?, ?) AND (TRANDATE BETWEEN ? AND ?)")
                                                .arg(actual),
                                            QVariantList{QString::number(c.coy)} + company::storedFullCodes(c.coy, b.fullCode)
                                                + QVariantList{b.start, c.today});
        addText(*page, left, y, 30, rowH, QStringLiteral("Account Code"), true);
        addText(*page, left + 30, y, 40, rowH, b.acctCode.trimmed());
        // Allows one line for each 90 characters or part of it: 89 characters take 1 line, 90 take
        // 2 and 200 take 3. The box grows by that count and y moves down with it, so the figures
        // below stay clear of a long description.
        const int descLines = std::max(1, int(b.descr.trimmed().size() / 90) + 1);
        addText(*page, left + 70, y, width - 70, rowH * descLines, b.descr.trimmed(), false, Qt::AlignLeft | Qt::AlignTop,
                report::BandKind::Detail, false, true);
        y += rowH * descLines + 1;
        addText(*page, left, y, 30, rowH, QStringLiteral("Total budget :"), true);
        addMoney(*page, left + 30, y, 30, rowH, b.total);
        addText(*page, left + 70, y, 38, rowH, QStringLiteral("Budget is from :"), true);
        addText(*page, left + 108, y, 32, rowH, dateText(b.start));
        addText(*page, left + 140, y, 8, rowH, QStringLiteral("to :"), true);
        addText(*page, left + 148, y, 32, rowH, dateText(b.finish));
        y += rowH;
        addText(*page, left, y, 30, rowH, QStringLiteral("Y.T.D. Actuals :"), true);
        addMoney(*page, left + 30, y, 30, rowH, ytd);
        addText(*page, left + 70, y, 38, rowH, QStringLiteral("Remaining Budget :"), true);
        // Remaining is the business amount less the actuals, not the total printed above it: with
        // a total of 1200, a business amount of 900 and actuals of 300, it prints 600.
        addMoney(*page, left + 108, y, 30, rowH, b.business - ytd);
        y += rowH + 2;
        addText(*page, cBeg, y, 35, rowH, QStringLiteral("Period Begins"), true, Qt::AlignLeft | Qt::AlignVCenter,
                report::BandKind::SubDetailHeader, true);
        addText(*page, cEnd, y, 35, rowH, QStringLiteral("Period Ends"), true, Qt::AlignLeft | Qt::AlignVCenter,
                report::BandKind::SubDetailHeader, true);
        addText(*page, cBud, y, 32, rowH, QStringLiteral("Budget Amount "), true, Qt::AlignRight | Qt::AlignVCenter,
                report::BandKind::SubDetailHeader, true);
        addText(*page, cAct, y, 32, rowH, QStringLiteral("Actual Amount"), true, Qt::AlignRight | Qt::AlignVCenter,
                report::BandKind::SubDetailHeader, true);
        addText(*page, cVar, y, 32, rowH, QStringLiteral("Variation"), true, Qt::AlignRight | Qt::AlignVCenter,
                report::BandKind::SubDetailHeader, true);
        y += rowH;
        sys::Money sumBudget, sumActual, dVariation;
        const bool income = b.typeCode == QStringLiteral("INC");
        for (const PeriodRow& p : periodsOf(connection, c.coy, b, actual)) {
            // The sign makes a positive variation the favourable one. With a budget of 100 and an
            // actual of 120, an income account shows 20 and another account -20.
            const sys::Money variation = income ? p.actual - p.budget : p.budget - p.actual;
            addText(*page, cBeg, y, 35, rowH, dateText(p.begin));
            addText(*page, cEnd, y, 35, rowH, dateText(p.end));
            addMoney(*page, cBud, y, 32, rowH, p.budget);
            addMoney(*page, cAct, y, 32, rowH, p.actual);
            addMoney(*page, cVar, y, 32, rowH, variation);
            sumBudget += p.budget;
            sumActual += p.actual;
            dVariation += variation;
            y += rowH;
        }
        addText(*page, cEnd, y, 35, rowH, QStringLiteral("Totals "), true, Qt::AlignLeft | Qt::AlignVCenter,
                report::BandKind::SubDetailFooter, true);
        addMoney(*page, cBud, y, 32, rowH, sumBudget, true, true);
        addMoney(*page, cAct, y, 32, rowH, sumActual, true, true);
        addMoney(*page, cVar, y, 32, rowH, dVariation, true, true);
        // A budget with twelve periods and a one-line description takes 96 in height, gap
        // included, so two of them starting at 32 end at 224 on a page of 297. Nothing here breaks
        // a page within a budget; a taller block has to fit in what is left.
        y += rowH + 8;
    }
    return doc;
}

} // namespace ledger
