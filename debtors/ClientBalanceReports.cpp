// The client balance reports. The sums come from debtors/DebtorBalances; the rows of each
// section are read by one query per kind for all customers and handed out per customer.
#include "debtors/ClientBalanceReports.h"

#include <memory>

#include <QHash>

#include "company/LinkKeys.h"
#include "customers/CustomerLists.h"
#include "debtors/DebtorBalances.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"

namespace debtors {

namespace {

// Prints customer balances as a customer line, the customer's sections and a balance line, in two
// variants that differ in their sections and in which invoice date counts. Each build() takes sums
// from customerBalances() and rows from readSections(), asking both for the same company and
// period, then describes the sections as SectionLayout tables for buildBalances(). There rows are
// found by the customer's link key and sums by an index into the customer list. The rows belong to
// the calling build() and the layouts only point to them, so they must live until the report is
// built.
const QString kMoney = QStringLiteral("0.00");

// The rows of one section kind, by the customer's link key. A selection whose first column is
// CLIENTCOY is the customer's by it; one that keeps only the customer code (CLICODE: refunds
// paid out of the cash book) is keyed by the link key of that code.
using RowsByCustomer = QHash<QString, report::RowSet>;

// Runs the selection once and splits its rows by customer. The text must already end in a WHERE
// clause on the alias X, because a condition and the order are appended to it, and must use
// sCoyCode, StartDate and EndDate. The names in `fields` follow the order of the selected columns,
// since values are read by position. An empty `cliCode` reads all customers.
RowsByCustomer rowsByCustomer(db::Connection& connection, const QString& sql, const QStringList& fields,
                              int coyCode, const BalancePeriodChoice& period, const QString& cliCode)
{
    const bool byLink = fields.first() == QLatin1String("CLIENTCOY");
    db::Query q(connection);
    q.add(sql);
    if (!cliCode.isEmpty())
        q.add(byLink ? QStringLiteral("AND X.CLIENTCOY =:sCustomer") : QStringLiteral("AND X.CLICODE =:sCustomer"));
    // Rows are appended to their set as they arrive, so this order is what puts each customer's
    // lines in date order.
    q.add(byLink ? QStringLiteral("ORDER BY X.CLIENTCOY, 3") : QStringLiteral("ORDER BY X.CLICODE, 3"));  // the date is each selection's third column
    q.bind(QStringLiteral("sCoyCode"), QString::number(coyCode));
    // An open start still binds a date, so the BETWEEN in the selections needs no second form.
    q.bind(QStringLiteral("StartDate"), period.fromGiven ? period.from : NoFromDate);
    q.bind(QStringLiteral("EndDate"), period.to);
    // Bound under the same condition that added the parameter. The value follows the column
    // compared: a link key for CLIENTCOY, the plain code for CLICODE.
    if (!cliCode.isEmpty())
        q.bind(QStringLiteral("sCustomer"), byLink ? company::linkKey(cliCode, coyCode) : cliCode);
    q.open();
    RowsByCustomer result;
    for (; !q.eof(); q.next()) {
        QVariantList values;
        for (int i = 0; i < fields.size(); ++i)
            values << q.value(i);
        const QString first = q.value(0).toString().trimmed();
        // Brings both kinds to one form of key: a refund with code A1 in company 1 is filed under
        // linkKey("A1", 1), the form in which buildBalances() looks up every section.
        const QString key = byLink ? first : company::linkKey(first, coyCode);
        // A set is made at a customer's first row, so a customer without rows has no entry at all;
        // the section source in buildBalances() allows for that.
        auto found = result.find(key);
        if (found == result.end())
            found = result.insert(key, report::RowSet(fields));
        found->add(values);
    }
    return result;
}

// The rows of one report, by section. `notes` holds credits and debits together for the
// one-customer layout; the other layout fills `credits`, `debits` and `refunds` instead. Whatever
// a layout does not use stays empty.
struct Sections {
    RowsByCustomer invoices, receipts, writeOffs, notes, credits, debits, refunds;
};

// Every selection: the customer code first, the date third.
Sections readSections(db::Connection& connection, int coyCode, const BalancePeriodChoice& period, const QString& cliCode,
                      InvoiceDate invoiceDate, bool oneCustomer)
{
    Sections s;
    // One of two fixed column names, so it can go into the SQL text. arg() puts it at both places
    // marked %1, which makes the INVDATE selected the same date that the period tests.
    const QString date = invoiceDate == InvoiceDate::Due ? QStringLiteral("DUEDATE") : QStringLiteral("ENTRYDATE");
    // MAX brings the descriptions down to one value per row, here and for the receipts, so several
    // matching CBINVOICE rows do not multiply the lines.
    s.invoices = rowsByCustomer(
        connection,
        QStringLiteral("SELECT X.CLIENTCOY, X.INVOICENO, X.%1 AS INVDATE, X.AMOUNT, X.DUEDATE,"
                       " (SELECT MAX(I.DESC) FROM CBINVOICE I WHERE I.INVCLICOY = X.INVCLILNK) AS INVDESC"
                       " FROM DEBTORS X WHERE X.COYCODE =:sCoyCode AND (X.%1 BETWEEN :StartDate AND :EndDate)")
            .arg(date),
        {"CLIENTCOY", "INVOICENO", "INVDATE", "AMOUNT", "DUEDATE", "INVDESC"}, coyCode, period, cliCode);
    // Customer receipts only: a supplier refund of the same code is none of the customer's.
    s.receipts = rowsByCustomer(
        connection,
        QStringLiteral("SELECT X.CLIENTCOY, X.AMOUNT, X.PAY_DATE, X.INVOICENO,"
                       " (SELECT MAX(I.DESC) FROM CBINVOICE I WHERE I.INVOICENO = X.INVOICENO AND I.CLIENTCOY = X.CLIENTCOY)"
                       " AS INVDESC FROM TRANJOU X WHERE X.COYCODE =:sCoyCode AND X.PAYEE <> 'S'"
                       " AND (X.PAY_DATE BETWEEN :StartDate AND :EndDate)"),
        {"CLIENTCOY", "AMOUNT", "PAY_DATE", "INVOICENO", "INVDESC"}, coyCode, period, cliCode);
    s.writeOffs = rowsByCustomer(connection,
                                 QStringLiteral("SELECT X.CLIENTCOY, X.AMOUNT, X.ENT_DATE, X.NARRATIVE, X.INVOICENO"
                                                " FROM WRITEOFF X WHERE X.COYCODE =:sCoyCode"
                                                " AND (X.ENT_DATE BETWEEN :StartDate AND :EndDate)"),
                                 {"CLIENTCOY", "AMOUNT", "ENT_DATE", "NARRATIVE", "INVOICENO"}, coyCode, period, cliCode);
    // SIGNED turns debits negative for the merged section: a CR of 30.00 and a DR of 20.00 print
    // as 30.00 and -20.00, and the footer's credits less debits gives 10.00. The text stops inside
    // the WHERE clause so that each use can append its CRDR condition.
    const QString notes = QStringLiteral(
        "SELECT X.CLIENTCOY, X.INVCODLINE, X.CRDR_DATE, X.DESC, X.CRDRAMOUNT,"
        " CASE WHEN X.CRDR = 'DR' THEN 0 - X.CRDRAMOUNT ELSE X.CRDRAMOUNT END AS SIGNED"
        " FROM CBNOTES X WHERE X.COYCODE =:sCoyCode AND (X.CRDR_DATE BETWEEN :StartDate AND :EndDate)");
    const QStringList noteFields{"CLIENTCOY", "INVCODLINE", "CRDR_DATE", "DESC", "CRDRAMOUNT", "SIGNED"};
    // The flag only picks which sections are read; the restriction to one customer comes from
    // `cliCode`.
    if (oneCustomer) {
        s.notes = rowsByCustomer(connection, notes + QStringLiteral(" AND X.CRDR IN ('CR', 'DR')"), noteFields, coyCode,
                                 period, cliCode);
    } else {
        s.credits = rowsByCustomer(connection, notes + QStringLiteral(" AND X.CRDR = 'CR'"), noteFields, coyCode, period,
                                   cliCode);
        s.debits = rowsByCustomer(connection, notes + QStringLiteral(" AND X.CRDR = 'DR'"), noteFields, coyCode, period,
                                  cliCode);
        s.refunds = rowsByCustomer(
            connection,
            QStringLiteral("SELECT X.CLICODE, X.CHEQUENO, X.CHQDATE, X.AMOUNT,"
                           " (SELECT MAX(L.NARRATIVE) FROM CBCHQDET L WHERE L.CHQSUPLNK = X.CHQSUPLNK AND L.LINENO ="
                           " (SELECT MIN(M.LINENO) FROM CBCHQDET M WHERE M.CHQSUPLNK = X.CHQSUPLNK)) AS NARRATIVE"
                           " FROM CBCHHDR X WHERE X.COYCODE =:sCoyCode AND X.CLICODE <> ''"
                           " AND (X.CHQDATE BETWEEN :StartDate AND :EndDate)"),
            {"CLICODE", "CHEQUENO", "CHQDATE", "AMOUNT", "NARRATIVE"}, coyCode, period, cliCode);
    }
    return s;
}

// One printed column of a section: a field (or a fixed sum), where, and how.
struct Cell {
    // Must be one of the names given to rowsByCustomer() for the section, as the column is fetched
    // by name.
    const char* field;
    double x, w;
    const char* mask = nullptr;  // a number mask
    // The layouts fill cells by position, so a date column passes nullptr as its mask to reach
    // this member, and a right-aligned amount passes nullptr here.
    const char* datePattern = nullptr;
    bool right = false;
};
struct Heading {
    const char* text;
    double x, w;
    bool right = false;
};

// One section described as data, with `rows` pointing to sets owned elsewhere. Either `sum` or
// `footerSum` has to be given: with both empty the footer would call an empty std::function, which
// throws.
struct SectionLayout {
    RowsByCustomer* rows;
    QList<Heading> headings;
    QList<Cell> cells;
    const char* footer;
    sys::Money CustomerBalance::*sum = nullptr;  // the footer's sum; null: `footerSum`
    std::function<sys::Money(const CustomerBalance&)> footerSum;
    const char* footerMask = "0.00";
};

// The report over `customers` with the sections in `layouts`: a customer line, the sections,
// a balance line; `showCustomer` says whether a customer's own lines print.
report::Document buildBalances(const QString& busName, const QString& title, const QString& periodLine,
                               const QList<CustomerBalance>& customers, QList<SectionLayout> layouts,
                               std::function<bool(const CustomerBalance&)> showCustomer, bool codeFirst,
                               const QString& balanceText, const QString& summaryText, sys::Money summary)
{
    // One row per customer, carrying only the keys and the position in `customers`: two customers
    // get INDEX 0 and 1. The sums are reached through that position, so the list and the rows must
    // keep the same order.
    report::RowSet master({"CLICODE", "CLIENTCOY", "INDEX"});
    for (int i = 0; i < customers.size(); ++i)
        master.add({customers[i].cliCode, customers[i].clientCoy, i});
    // Position of the customer being printed, shared by the closures. It is needed because section
    // rows carry no INDEX, so a section footer could not tell from its own row whose sum to print.
    auto current = std::make_shared<int>(0);
    // The reference points into the closure's own copy of the list, so use it at once and do not
    // keep it.
    auto customer = [customers, current]() -> const CustomerBalance& { return customers.at(*current); };

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait);
    r.setTitle(title);
    r.setSource(master);

    auto& page = r.pageHeader().setHeight(8);
    page.label(QStringLiteral("Printed on :"), 0, 0, 22, 5);
    page.printDate(22, 0, 40, 5, QStringLiteral("d mmmm yyyy"));
    page.label(QStringLiteral("Quillfens Coinmarsh : ") + busName, 64, 0, 100, 5).clip();
    page.pageNumber(165, 0, 25, 5, QStringLiteral("Page : %1")).right();
    auto& head = r.title().setHeight(16);
    head.label(title, 0, 0, 190, 7).size(14).bold().center();
    head.label(periodLine, 0, 8, 190, 6).center();

    auto& group = r.group(QStringLiteral("CLICODE"));
    group.header().setHeight(8).onPrint([current](const db::Row& row) { *current = row.asInt(QStringLiteral("INDEX")); });
    // Reads INDEX from the row instead of `current`, so the decision does not depend on onPrint
    // having run. The footer makes the same test, so a customer's name and balance line appear or
    // stay away together.
    group.header().printWhen([customers, showCustomer](const db::Row& row) {
        return showCustomer(customers.at(row.asInt(QStringLiteral("INDEX"))));
    });
    // codeFirst swaps the texts and their places: the code at 0 and the name at 32, or the name at
    // 0 and the code at 104.
    group.header().text([customer, codeFirst](const db::Row&) { return codeFirst ? customer().cliCode : customer().fullName; },
                        0, 2, codeFirst ? 30 : 100, 5).bold();
    group.header().text([customer, codeFirst](const db::Row&) { return codeFirst ? customer().fullName : customer().cliCode; },
                        codeFirst ? 32 : 104, 2, 100, 5).bold();
    // The detail of a customer is its sections; the customer row itself prints nothing.
    r.detail().setHeight(0).onPrint([current](const db::Row& row) { *current = row.asInt(QStringLiteral("INDEX")); });

    for (const SectionLayout& l : layouts) {
        RowsByCustomer* rows = l.rows;
        // Finds the section's rows for the customer by link key. A customer with none gets an
        // empty set that borrows its field names from another customer's set; if the section has
        // no rows for anyone, there are no names to borrow and the list is empty.
        auto& s = r.subDetail([rows](const db::Row& masterRow) -> report::Source {
            const QString key = masterRow.asString(QStringLiteral("CLIENTCOY")).trimmed();
            return rows->value(key, report::RowSet(rows->isEmpty() ? QStringList() : rows->begin()->fields()));
        });
        s.header().setHeight(7);
        for (const Heading& h : l.headings) {
            auto item = s.header().label(QString::fromLatin1(h.text), h.x, 1, h.w, 5).bold().underline();
            if (h.right)
                item.right();
        }
        s.detail().setHeight(5);
        for (const Cell& c : l.cells) {
            auto item = s.detail().field(QString::fromLatin1(c.field), c.x, 0, c.w, 5).clip();
            if (c.mask)
                item.mask(QString::fromLatin1(c.mask));
            if (c.datePattern)
                item.date(QString::fromLatin1(c.datePattern));
            if (c.right)
                item.right();
        }
        s.footer().setHeight(7);
        s.footer().label(QString::fromLatin1(l.footer), 60, 1, 60, 5).bold().right();
        // Copied out of the layout, so that the closure below holds its own values and not a
        // reference to the loop's `l`.
        const auto sum = l.sum;
        const auto footerSum = l.footerSum;
        s.footer()
            .text([customer, sum, footerSum](const db::Row&) {
                // With &CustomerBalance::paid as `sum` this reads customer().paid. The figure
                // comes from customerBalances() and is not added up from the lines printed, so a
                // changed condition in readSections() needs its counterpart there.
                return (sum ? customer().*sum : footerSum(customer())).toDouble();
            }, 122, 1, 28, 5)
            .mask(QString::fromLatin1(l.footerMask))
            .right()
            .bold();
    }

    group.footer().setHeight(9).printWhen([customers, showCustomer](const db::Row& row) {
        return showCustomer(customers.at(row.asInt(QStringLiteral("INDEX"))));
    });
    group.footer().label(balanceText, 60, 2, 60, 5).bold().right();
    group.footer()
        .text([customer](const db::Row&) { return customer().balance().toDouble(); }, 122, 2, 28, 5)
        .mask(kMoney)
        .right()
        .bold();
    group.footer().line(122, 8, 150, 8).pen(0.2);

    auto& total = r.summary().setHeight(10);
    total.line(0, 1, 190, 1).pen(0.3);
    total.label(summaryText, 40, 3, 80, 5).bold().right();
    total.text([summary](const db::Row&) { return summary.toDouble(); }, 122, 3, 28, 5).mask(kMoney).right().bold();
    return r.build();
}

QString busNameOf(db::Connection& connection, int coyCode)
{
    return customers::businessName(connection, coyCode);
}

} // namespace

// The variant with credits and debits in one section and no refunds. Invoices count by due date,
// both in the sums and in the rows.
report::Document TDebtorsBalanceForm::build(db::Connection& connection) const
{
    // toInt() gives 0 for text that is not a number, and the queries then run for company 0.
    const int coy = iCoyCode.toInt();
    const QString code = sCliCode.trimmed();
    // Company, period, customer code and kind of date are given here and again to readSections()
    // below; change them in both places, or the footers no longer match their lines.
    BalanceQuery q;
    q.coyCode = coy;
    q.from = period.fromGiven ? period.from : NoFromDate;
    q.to = period.to;
    q.invoiceDate = InvoiceDate::Due;
    q.cliCode = code;
    // This layout has no refunds section, so the sums are asked for without refunds too.
    q.refunds = false;
    const QList<CustomerBalance> customers = customerBalances(connection, q);
    auto sections = std::make_shared<Sections>(readSections(connection, coy, period, code, InvoiceDate::Due, true));
    // Charges less settlements: 500 invoiced and 20 in debits, against 300 paid, 50 written off
    // and 30 in credits, is 520 - 380 = 140.
    sys::Money net;
    for (const CustomerBalance& c : customers)
        net += c.invoiced + c.debits - (c.paid + c.writtenOff + c.credits);
    const QString periodLine =
        period.fromGiven ? QStringLiteral("From : ") + report::shortDate(period.from)
                               + QStringLiteral(" to ") + report::shortDate(period.to)
                         : QStringLiteral("For the period to : ") + report::shortDate(period.to);
    const char* longDate = "dd mmmm yyyy";
    // The sections print in the order of this list. Each footer takes a member of CustomerBalance,
    // except the last, which has no single member for its net figure and computes it.
    QList<SectionLayout> layouts{
        {&sections->invoices,
         {{"Invoices", 0, 25}, {"Invoice date", 27, 35}, {"Invoice Amount", 122, 28, true}},
         {{"INVOICENO", 0, 25}, {"INVDATE", 27, 35, nullptr, longDate}, {"AMOUNT", 122, 28, "0.00", nullptr, true},
          {"INVDESC", 152, 38}},
         "Total billed :", &CustomerBalance::invoiced},
        {&sections->receipts,
         {{"Payments ", 0, 25}, {"Amount paid", 27, 28, true}, {"Pay Date", 57, 35}},
         {{"AMOUNT", 27, 28, "0.00", nullptr, true}, {"PAY_DATE", 57, 35, nullptr, longDate}, {"INVOICENO", 94, 20},
          {"INVDESC", 116, 74}},
         "Total Paid :", &CustomerBalance::paid},
        {&sections->writeOffs,
         {{"Write Offs ", 0, 25}, {"Amount Written Off", 27, 35, true}, {"Entry Date", 64, 35}},
         {{"AMOUNT", 27, 35, "00.00", nullptr, true}, {"ENT_DATE", 64, 35, nullptr, longDate}, {"NARRATIVE", 101, 60},
          {"INVOICENO", 163, 27}},
         "Total Written off :", &CustomerBalance::writtenOff},
        {&sections->notes,
         {{"Credits/Debits", 0, 60}, {"Credit/Debit Date", 152, 38}, {"Credit/Debit Amount", 110, 40, true}},
         {{"INVCODLINE", 0, 30}, {"DESC", 32, 76}, {"SIGNED", 110, 40, "0.00", nullptr, true},
          {"CRDR_DATE", 152, 38, nullptr, longDate}},
         "Total Credits/Debits", nullptr, [](const CustomerBalance& c) { return c.credits - c.debits; }},
    };
    // Customers without invoices get no name and no balance line, while `net` has been summed over
    // the whole list.
    return buildBalances(busNameOf(connection, coy), QStringLiteral("Client Balances/Work-in-progress"), periodLine,
                         customers, layouts, [](const CustomerBalance& c) { return c.hasInvoices; }, false,
                         QStringLiteral("Balance :"), QStringLiteral("Total Net Debt Balance"), net);
}

// The variant over all customers: no code is set, credits and debits have a section each, and
// refunds are added. Invoices count by entry date in both the sums and the rows.
report::Document TClientBalancesForm::build(db::Connection& connection) const
{
    const int coy = iCoyCode.toInt();
    BalanceQuery q;
    q.coyCode = coy;
    q.from = period.fromGiven ? period.from : NoFromDate;
    q.to = period.to;
    q.invoiceDate = InvoiceDate::Entry;
    const QList<CustomerBalance> customers = customerBalances(connection, q);
    auto sections = std::make_shared<Sections>(readSections(connection, coy, period, {}, InvoiceDate::Entry, false));
    // Adds up the same balance() that each customer's last line prints. No customer is held back
    // in this variant, so the total equals the sum of those lines.
    sys::Money net;
    for (const CustomerBalance& c : customers)
        net += c.balance();
    const QString periodLine =
        period.fromGiven ? QStringLiteral("Invoices between : ") + report::shortDate(period.from)
                               + QStringLiteral(" and ") + report::shortDate(period.to)
                         : QStringLiteral("The period to : ") + report::shortDate(period.to);
    const char* longDate = "d mmmm yyyy";
    // The invoice lines show DUEDATE, although the period and the order within a customer go by
    // the entry date selected as INVDATE. The credit and debit sections print CRDRAMOUNT, not
    // SIGNED, as each holds one kind only and its heading tells the direction.
    QList<SectionLayout> layouts{
        {&sections->invoices,
         {{"Invoices", 0, 25}, {"Due date", 27, 35}, {"Billed", 122, 28, true}},
         {{"INVOICENO", 0, 25}, {"DUEDATE", 27, 35, nullptr, longDate}, {"AMOUNT", 122, 28, "0.00", nullptr, true},
          {"INVDESC", 152, 38}},
         "Total billed :", &CustomerBalance::invoiced},
        {&sections->receipts,
         {{"Payments ", 0, 25}, {"Paid", 27, 28, true}, {"Pay Date", 57, 35}},
         {{"AMOUNT", 27, 28, "0.00", nullptr, true}, {"PAY_DATE", 57, 35, nullptr, longDate}, {"INVOICENO", 94, 20},
          {"INVDESC", 116, 74}},
         "Total Paid :", &CustomerBalance::paid},
        {&sections->writeOffs,
         {{"Write Offs ", 0, 25}, {"Amount Written Off", 27, 35, true}, {"Entry Date", 64, 35}},
         {{"AMOUNT", 27, 35, "0.00", nullptr, true}, {"ENT_DATE", 64, 35, nullptr, longDate}, {"NARRATIVE", 101, 60},
          {"INVOICENO", 163, 27}},
         "Total Written off :", &CustomerBalance::writtenOff},
        {&sections->credits,
         {{"Credits ", 0, 25}, {"Amount", 110, 40, true}, {"Date", 152, 38}},
         {{"INVCODLINE", 0, 30}, {"DESC", 32, 76}, {"CRDRAMOUNT", 110, 40, "0.00", nullptr, true},
          {"CRDR_DATE", 152, 38, nullptr, longDate}},
         "Total credits :", &CustomerBalance::credits},
        {&sections->debits,
         {{"Debits ", 0, 25}, {"Amount", 110, 40, true}, {"Date", 152, 38}},
         {{"INVCODLINE", 0, 30}, {"DESC", 32, 76}, {"CRDRAMOUNT", 110, 40, "0.00", nullptr, true},
          {"CRDR_DATE", 152, 38, nullptr, longDate}},
         "Total debits :", &CustomerBalance::debits},
        {&sections->refunds,
         {{"Refunds :", 0, 25}, {"Amount", 110, 40, true}, {"Date", 152, 38}},
         {{"CHEQUENO", 0, 30}, {"NARRATIVE", 32, 76}, {"AMOUNT", 110, 40, "0.00", nullptr, true},
          {"CHQDATE", 152, 38, nullptr, longDate}},
         "Total refunds :", &CustomerBalance::refunds},
    };
    return buildBalances(busNameOf(connection, coy), QStringLiteral("Client Balances"), periodLine, customers, layouts,
                         [](const CustomerBalance&) { return true; }, true, QStringLiteral("Client's Balance :"),
                         QStringLiteral("Net amount outstanding :"), net);
}

} // namespace debtors
