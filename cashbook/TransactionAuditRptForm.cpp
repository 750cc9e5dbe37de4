// The bank transaction audit report.
#include "cashbook/TransactionAuditRptForm.h"

#include <memory>

#include "cashbook/CashBook.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/system/Display.h"

namespace cashbook {

// Builds the audit report of one bank account's journal lines over a period. The totals come from
// a grouped query of their own and the printed lines from a second one, both with the same
// company, account and dates; a change to one filter belongs in the other too. build() stores the
// sums in `totals` before it lays out the page, then prints them in the summary band, so the
// caller can still read them afterwards.
AuditTotals auditTotals(db::Connection& connection, int coyCode, const QString& acctNo, const QDate& start,
                        const QDate& end)
{
    // One pass gives the six sums the report prints and keeps.
    db::Query q(connection);
    q.add(QStringLiteral("SELECT C.TRANTYPE, SUM(C.AMOUNT) AS AMT, SUM(C.GSTAMT) AS GST, SUM(C.BUSAMT) AS BUS"));
    q.add(QStringLiteral("FROM CBACTTR C"));
    q.add(QStringLiteral("WHERE C.COYCODE =:sCoyCode"));
    q.add(QStringLiteral("AND C.BANKACCT =:sAcctNo"));
    q.add(QStringLiteral("AND C.TRANTYPE IN ('I', 'E')"));
    // BETWEEN takes in both end dates.
    q.add(QStringLiteral("AND (C.TRANDATE BETWEEN :StartDate AND :EndDate)"));
    q.add(QStringLiteral("GROUP BY C.TRANTYPE"));
    q.bind(QStringLiteral("sCoyCode"), coyText(coyCode));
    q.bind(QStringLiteral("sAcctNo"), acctNo.trimmed());
    q.bind(QStringLiteral("StartDate"), start);
    q.bind(QStringLiteral("EndDate"), end);
    q.open();
    AuditTotals t;
    // At most two rows come back, one for each type. A type with no lines in the period gives no
    // row, and its three sums keep their default value.
    for (; !q.eof(); q.next()) {
        // Any type but income falls to the expense side, which is right only while the IN list
        // above admits just the two. TRANTYPE is 25 wide, so padding is trimmed before the
        // comparison.
        const bool income = q.asString(QStringLiteral("TRANTYPE")).trimmed() == IncomeLine;
        (income ? t.dInc : t.dExp) = q.asMoney(QStringLiteral("AMT"));
        (income ? t.dIncGST : t.dExpGST) = q.asMoney(QStringLiteral("GST"));
        (income ? t.dIncBusAmt : t.dExpBusAmt) = q.asMoney(QStringLiteral("BUS"));
    }
    return t;
}

report::Document TTransactionAuditRptForm::build(db::Connection& connection)
{
    totals = auditTotals(connection, iCoyCode, sAcctNo, StartDate, EndDate);
    const QString busName =
        connection.scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {iCoyCode}).toString().trimmed();
    // Held by pointer because the report takes the query over below; `lines` must not be used
    // after that move.
    auto lines = std::make_unique<db::Query>(connection);
    lines->add(QStringLiteral("SELECT C.*, S.BUSNAME AS SUPPNAME FROM CBACTTR C"));
    // The company test sits in the ON clause so that a line without a matching supplier still
    // prints; in the WHERE clause it would drop those lines. Without it, a supplier code used by
    // two companies would print its lines twice.
    lines->add(QStringLiteral("LEFT JOIN CBSUPP S ON S.COYNO =:iCoyCode AND S.SUPPCODE = C.SUPPCODE"));
    lines->add(QStringLiteral("WHERE C.COYCODE =:sCoyCode"));
    lines->add(QStringLiteral("AND C.BANKACCT =:sAcctNo"));
    // There is no filter on TRANTYPE here, so a line of another type is listed without entering
    // the totals.
    lines->add(QStringLiteral("AND (C.TRANDATE BETWEEN :StartDate AND :EndDate)"));
    lines->add(QStringLiteral("ORDER BY C.TRANDATE,C.TRANNUM"));
    // The company is bound twice: as a number for the supplier table, as text for the journal,
    // whose COYCODE is a text column.
    lines->bind(QStringLiteral("iCoyCode"), iCoyCode);
    lines->bind(QStringLiteral("sCoyCode"), coyText(iCoyCode));
    lines->bind(QStringLiteral("sAcctNo"), sAcctNo.trimmed());
    lines->bind(QStringLiteral("StartDate"), StartDate);
    lines->bind(QStringLiteral("EndDate"), EndDate);
    lines->open();

    report::Report r;
    // A4 landscape is 297 mm wide; less 10 at each side that leaves 277, the width the title and
    // rules fill.
    r.setPage(report::PageSize::A4, report::Orientation::Landscape, {10, 10, 10, 10});
    // An account with no lines in the period still gets its headings and totals.
    r.setPrintWhenEmpty(true);
    r.setSource(std::move(lines));
    auto& header = r.pageHeader().setHeight(8);
    header.label(QStringLiteral("Printed on :"), 0, 0, 22, 5);
    header.printDate(22, 0, 50, 5, QStringLiteral("d mmmm yyyy"));
    header.label(QStringLiteral("Page :"), 240, 0, 15, 5).right();
    header.pageNumber(257, 0, 20, 5).right();
    auto& title = r.title().setHeight(24);
    title.label(QStringLiteral("Journal Audit Report"), 0, 0, 277, 7).size(12).center();
    // bHasFrom changes only this wording. The queries use StartDate either way, so it needs an
    // early date even when no From date is shown.
    const QString period = bHasFrom ? QStringLiteral("From : ") + sys::shortDateText(StartDate) + QLatin1Char(' ')
                                          + QStringLiteral("to ") + sys::shortDateText(EndDate)
                                    : QStringLiteral("To : ") + sys::shortDateText(EndDate);
    title.label(period, 190, 0, 87, 6).right();
    title.label(QStringLiteral("CBTrRpt"), 0, 8, 40, 6);
    title.label(QStringLiteral("Cash journal audit report for :  ") + busName, 40, 8, 197, 6).bold().center();
    title.label(QStringLiteral("Transactions for : ") + sBankDesc, 0, 16, 277, 6).bold().center().clip();
    auto& columns = r.columnHeader().setHeight(7);
    columns.label(QStringLiteral("Account"), 0, 0, 30, 5).bold();
    columns.label(QStringLiteral("Narrative"), 32, 0, 130, 5).bold();
    columns.label(QStringLiteral("Trans No."), 165, 0, 25, 5).bold();
    columns.label(QStringLiteral("Date"), 192, 0, 35, 5).bold();
    columns.label(QStringLiteral("Total"), 229, 0, 24, 5).bold().right();
    columns.label(QStringLiteral("Tax"), 255, 0, 22, 5).bold().right();
    columns.line(0, 6, 277, 6);

    auto& detail = r.detail().setHeight(10);
    // The supplier's name takes the upper half of the 10 mm band; the journal fields start at 5,
    // beneath it.
    detail.text([](const db::Row& row) -> QVariant { return row.asString(QStringLiteral("SUPPNAME")).trimmed(); }, 32, 0,
                130, 5)
        .clip();
    detail.field(QStringLiteral("ACCTCODE"), 0, 5, 30, 5).clip();
    detail.field(QStringLiteral("DESC"), 32, 5, 130, 5).clip();
    // The number is stored as a Double; the mask shows it without decimals.
    detail.field(QStringLiteral("TRANNUM"), 165, 5, 25, 5).mask(QStringLiteral("0"));
    detail.field(QStringLiteral("TRANDATE"), 192, 5, 35, 5).date(QStringLiteral("d mmmm yyyy"));
    detail.field(QStringLiteral("AMOUNT"), 229, 5, 24, 5).mask(QStringLiteral("0.00")).right();
    detail.field(QStringLiteral("GSTAMT"), 255, 5, 22, 5).mask(QStringLiteral("0.00")).right();

    const AuditTotals t = totals;
    auto& summary = r.summary().setHeight(18);
    summary.line(0, 1, 277, 1);
    summary.label(QStringLiteral("Total Income : "), 165, 3, 40, 5).bold();
    summary.label(t.dInc.text(), 205, 3, 24, 5).right();
    summary.label(QStringLiteral("Total Expense : "), 165, 8, 40, 5).bold();
    summary.label(t.dExp.text(), 205, 8, 24, 5).right();
    // Income 500.00 less expense 120.00 prints 380.00, at the same offset as the Total column; the
    // net GST goes under Tax.
    summary.label((t.dInc - t.dExp).text(), 229, 13, 24, 5).bold().right();
    summary.label((t.dIncGST - t.dExpGST).text(), 255, 13, 22, 5).bold().right();
    return r.build();
}

} // namespace cashbook
