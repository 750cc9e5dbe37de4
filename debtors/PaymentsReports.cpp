// The two payments reports of the debtors: the ledger of customer receipts by customer
// (TPayReportForm) and per customer the invoices due and the receipts in a period with the
// balance (TClientPaymentsForm). Both read the period and customer their dialog gives.
#include "debtors/PaymentsReports.h"

#include "platform/system/Money.h"

#include <memory>
#include <utility>

#include <QHash>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"

namespace debtors {


namespace {

// Builds the two payments reports from SQL over receipts, customers and invoices. Each builder
// works out its overall total with a query of its own, then hands a second query to the report as
// its rows and lays out the bands around it. Totals agree with the printed lines only because the
// queries behind them use the same conditions and the same PaymentsPeriod values, so a change to
// one condition must be made in its counterparts too. Values that differ by customer are supplied
// by callbacks that run while the bands print.
const QString kAmountMask = QStringLiteral("#0.00");

// The receipts of the report: customer receipts of the company (never a supplier's refund),
// each matched to the customer of its own company, in the period.
void addReceiptFilter(db::Query& q, const PaymentsPeriod& p)
{
    q.add(QStringLiteral("FROM TRANJOU T, CLIENTS C"));
    // An inner join: a receipt whose CLIENTCOY matches no customer of this company is missing from
    // the lines and from the sums alike.
    q.add(QStringLiteral("WHERE T.COYCODE = :sCoy AND C.COYCODE = :sCoy AND C.CLIENTCOY = T.CLIENTCOY"));
    // Without COALESCE a null PAYEE would make the comparison null, and the receipt would be
    // dropped as if it were a supplier's.
    q.add(QStringLiteral("AND COALESCE(T.PAYEE, '') <> 'S'"));
    if (p.oneCustomer)
        q.add(QStringLiteral("AND C.CLICODE = :sCliCode"));
    q.add(QStringLiteral("AND T.PAY_DATE >= :dStart AND T.PAY_DATE <= :dEnd"));
    // sCliCode stands in the text only for one customer, and bind() supplies it under the same
    // test; the two must stay in step.
    p.bind(q);
}

const QString kMoney = QStringLiteral("0.00");
const QString kLongDate = QStringLiteral("d mmmm yyyy");

// A fragment that needs an outer CLIENTS row under the alias C. It serves both the BILLED sum and
// the EXISTS test, so a customer is printed exactly when at least one invoice falls within that
// sum.
const QString kInvoicesInPeriod =
    QStringLiteral("FROM DEBTORS D WHERE D.COYCODE = :sCoy AND D.CLICODE = C.CLICODE "
                   "AND D.DUEDATE >= :dStart AND D.DUEDATE <= :dEnd");
// Receipts of the customer by its own key (so of its company), never a supplier's refund.
const QString kReceiptsInPeriod =
    QStringLiteral("FROM TRANJOU T WHERE T.CLIENTCOY = C.CLIENTCOY AND COALESCE(T.PAYEE, '') <> 'S' "
                   "AND T.PAY_DATE >= :dStart AND T.PAY_DATE <= :dEnd");

// The page of both reports, their rows, and the page header: the print date, the page number
// and the company's name.
void startReport(report::Report& r, const QString& title, std::unique_ptr<db::Query> rows,
                 db::Connection& connection, int coyCode)
{
    // A4 is 210 mm wide; 15 off each side leaves 180, the full width that the bands of both
    // reports are laid out for.
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {15, 10, 15, 10});
    r.setTitle(title);
    // The report takes over the query here, so rows is empty for the rest of the function.
    r.setSource(std::move(rows));
    const QString busName =
        connection.scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {coyCode}).toString().trimmed();
    auto& head = r.pageHeader().setHeight(12);
    head.label(QStringLiteral("Printed on : "), 0, 0, 22, 5);
    head.label(report::formatDate(sys::today(), kLongDate), 22, 0, 40, 5);
    head.pageNumber(140, 0, 40, 5, QStringLiteral("Page No. : %1")).right();
    head.label(busName, 0, 5, 180, 6).size(12).bold().center();
}

} // namespace

// Serves the queries that cover the whole period, whose SQL must use exactly these parameter
// names. The sub-lists of the client report bind for themselves, because their customer comes from
// the row being printed.
void PaymentsPeriod::bind(db::Query& q) const
{
    q.bind(QStringLiteral("sCoy"), QString::number(coyCode));
    if (oneCustomer)
        q.bind(QStringLiteral("sCliCode"), cliCode.trimmed());
    q.bind(QStringLiteral("dStart"), start());
    q.bind(QStringLiteral("dEnd"), to);
}

// Runs the same filter twice, first grouped for the totals and then for the lines. Receipts of
// 100.00 and 50.00 for customer A and 30.00 for B put 150.00 and 30.00 in the map and 180.00 in
// the grand total.
report::Document buildPayReport(db::Connection& connection, const PaymentsPeriod& p)
{

    // Each customer's total and the grand total, as sums of the same rows the report lists.
    QHash<QString, sys::Money> customerTotals;
    sys::Money total;
    {
        db::Query sums(connection);
        sums.add(QStringLiteral("SELECT C.CLICODE, SUM(T.AMOUNT) AS PAID"));
        addReceiptFilter(sums, p);
        sums.add(QStringLiteral("GROUP BY C.CLICODE"));
        sums.open();
        for (; !sums.eof(); sums.next()) {
            const sys::Money paid = sums.asMoney(QStringLiteral("PAID"));
            // The key is trimmed here and again in the footer's lookup; a code padded with blanks
            // on one side only would not be found, and value() would quietly give an empty amount.
            customerTotals.insert(sums.value(QStringLiteral("CLICODE")).toString().trimmed(), paid);
            total += paid;
        }
    }
    auto rows = std::make_unique<db::Query>(connection);
    rows->add(QStringLiteral("SELECT C.CLICODE, C.FULLNAME, T.PAY_DATE, T.AMOUNT, T.CLIJOBNO, T.INVOICENO"));
    addReceiptFilter(*rows, p);
    // CLICODE must come first, since a group breaks where its field changes; REF settles the order
    // of receipts with the same date.
    rows->add(QStringLiteral("ORDER BY C.CLICODE, T.PAY_DATE, T.REF"));

    report::Report r;
    startReport(r, QStringLiteral("Payments"), std::move(rows), connection, p.coyCode);
    auto& title = r.title().setHeight(16);
    title.label(p.oneCustomer ? QStringLiteral("Payments Report for -  ") + p.cliCode.trimmed() + QLatin1Char(' ') + p.nameText
                              : QStringLiteral("Payments Report -  all payments by client."),
                0, 0, 180, 7)
        .size(13).bold();
    title.label(p.fromDate ? QStringLiteral("From : ") + report::shortDate(p.from) + QLatin1Char(' ') + QStringLiteral("to ")
                                 + report::shortDate(p.to)
                           : QStringLiteral("To : ") + report::shortDate(p.to),
                0, 8, 180, 5);
    auto& columns = r.columnHeader().setHeight(7);
    columns.label(QStringLiteral("Payment Date"), 10, 0, 35, 5).bold();
    columns.label(QStringLiteral("Amount"), 50, 0, 30, 5).bold().right();
    columns.label(QStringLiteral("Job card"), 90, 0, 40, 5).bold();
    columns.label(QStringLiteral("Invoice No."), 135, 0, 45, 5).bold();
    columns.line(0, 6, 180, 6);
    auto& customer = r.group(QStringLiteral("CLICODE"));
    customer.header().setHeight(7);
    customer.header().field(QStringLiteral("CLICODE"), 0, 1, 30, 5).bold();
    customer.header().field(QStringLiteral("FULLNAME"), 32, 1, 148, 5).bold();
    auto& line = r.detail().setHeight(5);
    line.field(QStringLiteral("PAY_DATE"), 10, 0, 35, 5).date(QStringLiteral("ddddd"));
    line.field(QStringLiteral("AMOUNT"), 50, 0, 30, 5).mask(kAmountMask).right();
    line.field(QStringLiteral("CLIJOBNO"), 90, 0, 40, 5);
    line.field(QStringLiteral("INVOICENO"), 135, 0, 45, 5);
    auto& foot = customer.footer().setHeight(8);
    foot.line(50, 0.5, 80, 0.5);
    foot.label(QStringLiteral("Total for Client"), 0, 1, 28, 5);
    foot.field(QStringLiteral("CLICODE"), 28, 1, 20, 5);
    // The map is captured by value, so the callback keeps its own copy and does not depend on this
    // function's locals when the footer prints.
    foot.text([customerTotals](const db::Row& row) -> QVariant {
            return report::formatNumber(customerTotals.value(row.value(QStringLiteral("CLICODE")).toString().trimmed()).toDouble(),
                                        kAmountMask);
        }, 50, 1, 30, 5).right().bold();
    auto& summary = r.summary().setHeight(10);
    summary.line(50, 1, 80, 1).pen(0.4);
    summary.label(QStringLiteral("Total Payments"), 0, 3, 45, 6).bold();
    // A plain label is enough here, as the grand total is already known from the sums query; the
    // customer footer needs a callback because its amount changes.
    summary.label(report::formatNumber(total.toDouble(), kAmountMask), 50, 3, 30, 6).bold().right();
    return r.build();
}

// One row per customer carries both sums, and the sub-lists below it fetch the invoices and
// receipts. A customer with receipts but no invoice due in the period is left out altogether, also
// from the net amount. With A billed 500.00 and paid 200.00, and B billed 100.00 and paid 150.00,
// the balances are 300.00 and -50.00 and the net is 600.00 - 350.00 = 250.00.
report::Document buildClientPayments(db::Connection& connection, const PaymentsPeriod& p)
{
    // The printed customers (those with an invoice due in the period) with their two sums.
    const QString customers = QStringLiteral("SELECT C.CLICODE, C.FULLNAME, C.CLIENTCOY, "
                                             "(SELECT COALESCE(SUM(D.AMOUNT), 0) ") + kInvoicesInPeriod
                              + QStringLiteral(") AS BILLED, (SELECT COALESCE(SUM(T.AMOUNT), 0) ") + kReceiptsInPeriod
                              + QStringLiteral(") AS PAID FROM CLIENTS C WHERE C.COYCODE = :sCoy ")
                              + (p.oneCustomer ? QStringLiteral("AND C.CLICODE = :sCliCode ") : QString())
                              + QStringLiteral("AND EXISTS (SELECT 1 ") + kInvoicesInPeriod + QStringLiteral(")");
    db::Query net(connection);
    // The customer query is wrapped whole, so the net covers just the customers printed. The outer
    // COALESCE is for a period without customers, where SUM over no rows gives null.
    net.setSql(QStringLiteral("SELECT COALESCE(SUM(X.BILLED), 0), COALESCE(SUM(X.PAID), 0) FROM (") + customers
               + QStringLiteral(") X"));
    p.bind(net);
    net.open();
    // Read without an end test, because an aggregate without GROUP BY always returns one row.
    const sys::Money owed = db::moneyValue(net.value(0)) - db::moneyValue(net.value(1));

    auto rows = std::make_unique<db::Query>(connection);
    rows->setSql(customers + QStringLiteral(" ORDER BY C.CLICODE"));
    p.bind(*rows);

    report::Report r;
    startReport(r, QStringLiteral("Clientdebt"), std::move(rows), connection, p.coyCode);
    auto& title = r.title().setHeight(15);
    title.label(QStringLiteral("Client Invoices and Payments"), 0, 0, 180, 7).size(13).bold();
    title.label(p.fromDate ? QStringLiteral("For payments due in the period between : ") + report::shortDate(p.from)
                                 + QStringLiteral(" and ") + report::shortDate(p.to)
                           : QStringLiteral("For payments due in the period to : ") + report::shortDate(p.to),
                0, 8, 180, 5);
    // The customer printing now: its two sums, from the customer query.
    auto current = std::make_shared<std::pair<sys::Money, sys::Money>>();
    // The customer is printed as a detail line; the group around it gives the balance a footer
    // below both sub-lists.
    auto& byCustomer = r.group(QStringLiteral("CLICODE"));
    auto& customer = r.detail().setHeight(8);
    // Fills the shared pair as the customer's line prints, ahead of the footers that read it. Each
    // callback holds a copy of the pointer, not of the amounts, so all see the customer now
    // printing.
    customer.onPrint([current](const db::Row& row) {
        *current = {row.asMoney(QStringLiteral("BILLED")), row.asMoney(QStringLiteral("PAID"))};
    });
    customer.field(QStringLiteral("CLICODE"), 0, 2, 30, 5).bold();
    customer.field(QStringLiteral("FULLNAME"), 32, 2, 148, 5).bold();

    // Invoices of the customer due in the period.
    const QString invoices = QStringLiteral(
        "SELECT D.INVOICENO AS NUM, (SELECT MAX(I.DESC) FROM CBINVOICE I WHERE I.INVCLICOY = D.INVCLILNK) AS DESCR, "
        "D.AMOUNT, D.DUEDATE AS DAY FROM DEBTORS D WHERE D.COYCODE = :sCoy AND D.CLICODE = :sCliCode "
        "AND D.DUEDATE >= :dStart AND D.DUEDATE <= :dEnd ORDER BY D.DUEDATE, D.INVOICENO");
    // Receipts of the customer dated in the period.
    const QString receipts = QStringLiteral(
        "SELECT T.INVOICENO AS NUM, (SELECT MAX(I.DESC) FROM CBINVOICE I WHERE I.INVOICENO = T.INVOICENO "
        "AND I.CLIENTCOY = T.CLIENTCOY) AS DESCR, T.AMOUNT, T.PAY_DATE AS DAY FROM TRANJOU T "
        "WHERE T.CLIENTCOY = :sCliCoy AND COALESCE(T.PAYEE, '') <> 'S' AND T.PAY_DATE >= :dStart "
        "AND T.PAY_DATE <= :dEnd ORDER BY T.PAY_DATE, T.REF");
    // The paid flag chooses both the parameters a sub-list binds and which of the two sums its
    // footer shows.
    struct Def {
        QString sql, heading, amountTitle, dateTitle, totalCaption;
        bool paid;
    };
    const Def defs[] = {
        {invoices, QStringLiteral("Invoice Details"), QStringLiteral("Billed"), QStringLiteral("Due date"),
         QStringLiteral("Total owing :"), false},
        {receipts, QStringLiteral("Payments "), QStringLiteral("Paid"), QStringLiteral("Pay Date"),
         QStringLiteral("Total Paid :"), true},
    };
    // The array order is the print order: invoices first, then payments.
    for (const Def& def : defs) {
        // Runs for a customer row to open that customer's own query. The period and definition are
        // copied, since the loop's array is local, but the connection is held by reference and
        // must stay open as long as this callback can run.
        auto& s = r.subDetail([&connection, p, def](const db::Row& master) -> report::Source {
            auto q = std::make_unique<db::Query>(connection);
            q->setSql(def.sql);
            // Receipts are found by the customer's CLIENTCOY key, invoices by company and code,
            // just as in the fragments behind PAID and BILLED. Binding by another key would let
            // the lines drift from their totals.
            if (def.paid) {
                q->bind(QStringLiteral("sCliCoy"), master.value(QStringLiteral("CLIENTCOY")).toString().trimmed());
            } else {
                q->bind(QStringLiteral("sCoy"), QString::number(p.coyCode));
                q->bind(QStringLiteral("sCliCode"), master.value(QStringLiteral("CLICODE")).toString().trimmed());
            }
            q->bind(QStringLiteral("dStart"), p.start());
            q->bind(QStringLiteral("dEnd"), p.to);
            return report::Source(std::move(q));
        });
        auto& h = s.header().setHeight(6);
        h.label(def.heading, 5, 0, 80, 5).bold();
        h.label(def.amountTitle, 110, 0, 28, 5).bold().right();
        h.label(def.dateTitle, 145, 0, 35, 5).bold();
        auto& d = s.detail().setHeight(5);
        d.field(QStringLiteral("NUM"), 5, 0, 22, 5);
        // A long description is cut off: the column ends at 28 + 80 = 108, just short of the
        // amount at 110.
        d.field(QStringLiteral("DESCR"), 28, 0, 80, 5).clip();
        d.field(QStringLiteral("AMOUNT"), 110, 0, 28, 5).mask(kMoney).right();
        d.field(QStringLiteral("DAY"), 145, 0, 35, 5).date(kLongDate);
        auto& f = s.footer().setHeight(7);
        f.line(110, 0.5, 138, 0.5);
        f.label(def.totalCaption, 60, 1, 48, 5).right();
        // The total is taken from the customer's row and not added up from the lines. The flag is
        // copied into the callback because def refers to the local array.
        f.text([current, paid = def.paid](const db::Row&) -> QVariant {
                return report::formatNumber((paid ? current->second : current->first).toDouble(), kMoney);
            }, 110, 1, 28, 5).right();
    }
    auto& balance = byCustomer.footer().setHeight(9);
    balance.label(QStringLiteral("Client's Balance :"), 60, 2, 48, 5).bold().right();
    // Worked out at print time, when the pair holds this customer's sums; it is negative where the
    // receipts exceed the invoices due.
    balance.text([current](const db::Row&) -> QVariant { return report::formatNumber((current->first - current->second).toDouble(), kMoney); },
                 110, 2, 28, 5).bold().right();
    auto& summary = r.summary().setHeight(10);
    summary.line(110, 1, 138, 1).pen(0.4);
    summary.label(QStringLiteral("Net amount owed :"), 40, 3, 68, 6).bold().right();
    summary.label(report::formatNumber(owed.toDouble(), kMoney), 110, 3, 28, 6).bold().right();
    return r.build();
}

} // namespace debtors
