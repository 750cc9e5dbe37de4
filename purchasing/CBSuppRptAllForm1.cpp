// The payables report of all suppliers.
#include "purchasing/CBSuppRptAllForm1.h"

#include <memory>

#include "customers/CustomerLists.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Row.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "platform/system/Money.h"
#include "purchasing/ChargeBalance.h"

namespace purchasing {

namespace {

// Prints what the company owes its suppliers, from one query with a row per charge line. The build
// method puts the SQL together from the user's choice, hands the query to the report and lays out
// two nested groups, supplier outside and invoice inside. Totals per supplier do not come from the
// query: print hooks add them up in a shared Running record as invoice headers print, and the
// supplier footer works out the balance, carries it to the grand total and clears the record.
constexpr double kPageWidth = 277;  // A4 landscape within 10 mm margins

QString heading(ChargeStatus status)
{
    // All leaves the switch for the last return, which would also serve a value outside the enum.
    switch (status) {
    case ChargeStatus::Unpaid:
        return QStringLiteral("Accounts payable report - unpaid invoices.");
    case ChargeStatus::Paid:
        return QStringLiteral("Accounts payable report - paid invoices.");
    case ChargeStatus::All:
        break;
    }
    return QStringLiteral("Accounts payable report - all invoices.");
}

} // namespace

report::Document TCBSuppRptAllForm1::build(db::Connection& connection) const
{
    const QString busName = customers::businessName(connection, choice.coyCode);
    auto rows = std::make_unique<db::Query>(connection);
    // One row per charge line; the charge's own line total rides along for the summary.
    rows->add(QStringLiteral("SELECT C.*, S.BUSNAME, D.NARRATIVE, D.CHAR_AMT, D.LINENO,"));
    // Settled: what of the charge is no longer due, payments and notes together.
    rows->add(QStringLiteral(" (COALESCE(C.AMOUNT, 0) - %1) AS SETTLED,").arg(chargeDueSql(QStringLiteral("C"))));
    // The subquery repeats the same total on each row of a charge: lines of 60 and 40 give two
    // rows, both with CHARGED 100. It may therefore be added once per invoice, not once per row.
    rows->add(QStringLiteral(" (SELECT SUM(X.CHAR_AMT) FROM CBCRDET X WHERE X.INVSUPCOY = C.INVSUPCOY) AS CHARGED"));
    rows->add(QStringLiteral("FROM CREDITORS C, CBSUPP S, CBCRDET D"));
    rows->add(QStringLiteral("WHERE C.COYCODE =:iCoyCode"));
    rows->add(QStringLiteral("AND S.SUPPCOY = C.SUPPCOY"));
    // An inner join: a charge without a line in CBCRDET gives no row, so it neither prints nor
    // counts.
    rows->add(QStringLiteral("AND D.INVSUPCOY = C.INVSUPCOY"));
    const QString status = choice.statusSql(QStringLiteral("C"));
    if (!status.isEmpty())
        rows->add(status);
    rows->add(QStringLiteral("AND (C.DUEDATE BETWEEN :StartDate AND :EndDate)"));
    // The groups below break when SUPPCODE or INVSUPCOY changes, so the rows of one supplier, and
    // within it of one charge, must arrive together. A charge has a single due date, so sorting by
    // that first does not split it.
    rows->add(QStringLiteral("ORDER BY C.SUPPCODE, C.DUEDATE, C.INVSUPCOY, D.LINENO"));
    rows->bind(QStringLiteral("iCoyCode"), QString::number(choice.coyCode));
    rows->bind(QStringLiteral("StartDate"), choice.start());
    rows->bind(QStringLiteral("EndDate"), choice.to);

    struct Running {
        sys::Money charged, paid, due, totalDue, allCharged;
    };
    auto run = std::make_shared<Running>();

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Landscape);
    r.setTitle(QStringLiteral("CBSRptA1"));
    r.setSource(std::move(rows));

    auto& page = r.pageHeader().setHeight(8);
    page.label(QStringLiteral("Page No:"), 0, 0, 16, 5);
    page.pageNumber(16, 0, 15, 5);
    page.label(QStringLiteral("Printed on :"), kPageWidth - 60, 0, 22, 5);
    page.printDate(kPageWidth - 38, 0, 38, 5, QStringLiteral("dd mmmm yyyy"));

    auto& top = r.title().setHeight(22);
    top.label(busName, 0, 0, kPageWidth, 7).size(13).bold().center();
    top.label(heading(choice.status), 0, 8, kPageWidth, 6).size(11).bold().center();
    top.label(choice.dateLine(), 0, 14, kPageWidth - 40, 5);
    top.label(QStringLiteral("CBSRptA1"), kPageWidth - 40, 14, 40, 5).right();

    auto& supplier = r.group(QStringLiteral("SUPPCODE"));
    auto& sh = supplier.header().setHeight(14);
    sh.field(QStringLiteral("SUPPCODE"), 0, 1, 30, 6).bold();
    sh.field(QStringLiteral("BUSNAME"), 32, 1, 150, 6).bold().clip();
    sh.label(QStringLiteral("Narrative"), 20, 8, 60, 5).bold();
    sh.label(QStringLiteral("Due Date"), 130, 8, 35, 5).bold();
    // The Paid, Charged and Balance Due columns start at 170, 205 and 240 in each band that uses
    // them; moving a heading means moving the fields and totals under it too.
    sh.label(QStringLiteral(" Paid"), 170, 8, 30, 5).bold().right();
    sh.label(QStringLiteral("Charged"), 205, 8, 30, 5).bold().right();
    sh.label(QStringLiteral("Balance Due"), 240, 8, 35, 5).bold().right();
    sh.line(0, 13.5, kPageWidth, 13.5).pen(0.2);

    auto& invoice = r.group(QStringLiteral("INVSUPCOY"));
    auto& ih = invoice.header().setHeight(6);
    ih.label(QStringLiteral("Invoice :"), 0, 0, 18, 5);
    ih.field(QStringLiteral("INVOICENO"), 18, 0, 30, 5);
    ih.field(QStringLiteral("DESC"), 50, 0, 78, 5).clip();
    ih.field(QStringLiteral("DUEDATE"), 130, 0, 38, 5).date(QStringLiteral("d mmmm yyyy"));
    ih.field(QStringLiteral("SETTLED"), 170, 0, 30, 5).mask(QStringLiteral("0.00")).right();
    // The amounts are added here, once per invoice, and not in the detail band, where a charge of
    // two lines would count twice.
    ih.onPrint([run](const db::Row& row) {
        run->paid += row.asMoney(QStringLiteral("SETTLED"));
        run->charged += row.asMoney(QStringLiteral("CHARGED"));
        run->allCharged += row.asMoney(QStringLiteral("CHARGED"));
    });

    auto& line = r.detail().setHeight(5);
    line.field(QStringLiteral("NARRATIVE"), 20, 0, 150, 5).clip();
    line.field(QStringLiteral("CHAR_AMT"), 205, 0, 30, 5).mask(QStringLiteral("##,##0.00")).right();
    // Without details the lines are only hidden: their rows still drive the groups, and the
    // totals, taken in the invoice header, stay the same.
    if (!choice.details)
        line.printWhen([](const db::Row&) { return false; });

    auto& iff = invoice.footer().setHeight(6);
    iff.label(QStringLiteral("Invoice total :"), 150, 0, 50, 5).right();
    iff.field(QStringLiteral("CHARGED"), 205, 0, 30, 5).mask(QStringLiteral("##,###.00")).right();

    auto& sf = supplier.footer().setHeight(9);
    sf.line(150, 0.5, kPageWidth, 0.5).pen(0.2);
    sf.label(QStringLiteral("Total this supplier :"), 130, 1.5, 70, 5).bold().right();
    sf.text([run](const db::Row&) { return run->charged.toDouble(); }, 205, 1.5, 30, 5)
        .mask(QStringLiteral("##,##0.00"))
        .right()
        .bold();
    sf.text([run](const db::Row&) { return run->due.toDouble(); }, 240, 1.5, 35, 5)
        .mask(QStringLiteral("0.00"))
        .right()
        .bold();
    // The balance text above reads due, which is filled only here. With charges of 100 and 50 and
    // 30 settled, charged is 150 and paid is 30, so due is 120 and totalDue grows by 120.
    sf.onPrint([run](const db::Row&) {
        run->due = run->charged - run->paid;
        run->totalDue += run->due;
    });
    // Cleared only after the footer has used them, so the next supplier starts at zero; allCharged
    // and totalDue are kept for the summary.
    sf.afterPrint([run](const db::Row&) { run->charged = run->paid = run->due = {}; });

    auto& sum = r.summary().setHeight(10);
    sum.line(0, 1, kPageWidth, 1).pen(0.4);
    sum.label(QStringLiteral("Total supplier invoices this period : "), 100, 3, 100, 5).bold().right();
    sum.text([run](const db::Row&) { return run->allCharged.toDouble(); }, 205, 3, 30, 5)
        .mask(QStringLiteral("##,##0.00"))
        .right()
        .bold();
    sum.text([run](const db::Row&) { return run->totalDue.toDouble(); }, 240, 3, 35, 5)
        .mask(QStringLiteral("0.00"))
        .right()
        .bold();
    return r.build();
}

} // namespace purchasing
