// The payables report of one supplier.
#include "purchasing/SelectedSupplierReportForm.h"

#include <memory>

#include "customers/CustomerLists.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Row.h"
#include "platform/report/Report.h"
#include "platform/system/Money.h"
#include "purchasing/Payables.h"

namespace purchasing {

namespace {

// Builds one supplier's payables as a printable document: a master query reads the charges with
// their totals, and nested sections list the lines, payments and notes of each charge. The detail
// band's print callback copies the current charge's totals into a shared Running record, works out
// the balance and adds it to the sum to pay. The footers and the summary read that record only
// when they are printed, so the callback has to run before them for each charge. Positions and
// widths count from the left edge of the printable area.
constexpr double kPageWidth = 190;  // A4 portrait within 10 mm margins

QString heading(ChargeStatus status)
{
    switch (status) {
    case ChargeStatus::Unpaid:
        return QStringLiteral("Accounts payable report - selected supplier. Unpaid invoices.");
    case ChargeStatus::Paid:
        return QStringLiteral("Accounts payable report - selected supplier. Paid invoices.");
    case ChargeStatus::All:
        break;
    }
    return QStringLiteral("Accounts payable report - selected supplier. All invoices");
}

// The rows of one charge's section, from `sql` with `values` bound in order.
std::unique_ptr<db::Query> section(db::Connection& connection, const QString& sql, const QVariantList& values)
{
    auto q = std::make_unique<db::Query>(connection);
    q->add(sql);
    // The ? marks count from 1 while the list counts from 0, so values.at(0) goes to mark 1; the
    // list must follow the order of the marks in the SQL text.
    for (int i = 0; i < values.size(); ++i)
        q->bind(i + 1, values.at(i));
    return q;
}

} // namespace

report::Document TSelectedSupplierReportForm::build(db::Connection& connection) const
{
    const QString busName = customers::businessName(connection, choice.coyCode);
    const auto supplier = supplierByKey(connection, sSuppCoy);
    const QString suppCode = supplier ? supplier->code : QString();
    const QString suppName = supplier ? supplier->name : QString();

    auto rows = std::make_unique<db::Query>(connection);
    // Each charge with its three totals: lines charged, paid against it, and its notes as they
    // lower what is owed (a credit note lowers it, a debit note raises it).
    rows->add(QStringLiteral("SELECT C.*,"));
    // Each total is a subselect of its own: joining the three tables to CREDITORS would repeat
    // rows, so a charge with 2 lines and 3 payments would count each line three times and each
    // payment twice. A charge without matching rows gets NULL, as SUM over nothing does.
    rows->add(QStringLiteral(" (SELECT SUM(D.CHAR_AMT) FROM CBCRDET D WHERE D.INVSUPCOY = C.INVSUPCOY) AS CHARGED,"));
    // Payments are matched by supplier key and invoice number together, unlike the lines and
    // notes, which are matched by INVSUPCOY.
    rows->add(QStringLiteral(" (SELECT SUM(P.TOT_AMT) FROM CBCHQDET P WHERE P.SUPPCOY = C.SUPPCOY AND P.INVOICENO = C.INVOICENO)"));
    rows->add(QStringLiteral("  AS PAIDTOT,"));
    // With a credit note of 15.00 and a debit note of 5.00, NOTESTOT is 15.00 - 5.00 = 10.00; a
    // CRDR value other than 'CR' counts as a debit.
    rows->add(QStringLiteral(" (SELECT SUM(CASE WHEN N.CRDR = 'CR' THEN N.CRDRAMOUNT ELSE 0 - N.CRDRAMOUNT END)"));
    rows->add(QStringLiteral("  FROM CBNOTES N WHERE N.INVCODECOY = C.INVSUPCOY) AS NOTESTOT"));
    rows->add(QStringLiteral("FROM CREDITORS C"));
    rows->add(QStringLiteral("WHERE C.SUPPCOY = :sSuppCoy"));
    // The text is added straight after the WHERE condition, so it has to bring its own AND; an
    // empty text adds no condition on status.
    const QString status = choice.statusSql(QStringLiteral("C"));
    if (!status.isEmpty())
        rows->add(status);
    rows->add(QStringLiteral("AND (C.DUEDATE BETWEEN :StartDate AND :EndDate)"));
    rows->add(QStringLiteral("ORDER BY C.DUEDATE, C.INVOICENO"));
    rows->bind(QStringLiteral("sSuppCoy"), sSuppCoy);
    rows->bind(QStringLiteral("StartDate"), choice.start());
    rows->bind(QStringLiteral("EndDate"), choice.to);

    // charged, paid, notes and balance are overwritten for each charge; toPay alone grows from
    // charge to charge.
    struct Running {
        sys::Money charged, paid, notes, balance, toPay;
    };
    // Ownership is shared because the callbacks stored in the report each keep a pointer to this
    // one record.
    auto run = std::make_shared<Running>();

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait);
    r.setTitle(QStringLiteral("Selected Supplier Invoices report."));
    // After this move rows is empty, so the SQL and its values have to be complete before it.
    r.setSource(std::move(rows));

    auto& page = r.pageHeader().setHeight(8);
    page.label(QStringLiteral("Printed on :"), 0, 0, 22, 5);
    page.printDate(22, 0, 40, 5, QStringLiteral("dd mmmm yyyy"));
    page.label(QStringLiteral("Page :"), kPageWidth - 25, 0, 12, 5);
    page.pageNumber(kPageWidth - 13, 0, 13, 5).right();

    auto& top = r.title().setHeight(20);
    top.label(busName, 0, 0, kPageWidth, 7).size(13).bold().center();
    top.label(heading(choice.status), 0, 8, kPageWidth, 6).size(11).bold().center();
    top.label(choice.dateLine(), 0, 14, kPageWidth, 5).center();

    auto& cols = r.columnHeader().setHeight(8);
    cols.label(QStringLiteral("Supplier"), 0, 1, 20, 5).bold();
    cols.label(suppCode, 22, 1, 30, 5).bold();
    cols.label(suppName, 55, 1, 135, 5).bold().clip();
    cols.line(0, 7, kPageWidth, 7).pen(0.3);

    auto& inv = r.detail().setHeight(7);
    inv.label(QStringLiteral("Invoice No."), 0, 1, 22, 5).bold();
    inv.field(QStringLiteral("INVOICENO"), 22, 1, 30, 5).bold();
    inv.label(QStringLiteral("Date due:"), 55, 1, 18, 5);
    inv.field(QStringLiteral("DUEDATE"), 73, 1, 30, 5).date(QStringLiteral("dd/mm/yyyy"));
    inv.field(QStringLiteral("DESC"), 105, 1, 85, 5).clip();
    // With 100.00 charged, 60.00 paid and notes of 10.00 the balance is 100.00 - (60.00 + 10.00) =
    // 30.00. As toPay is added to, the final total is right only while this runs once for each
    // charge.
    inv.onPrint([run](const db::Row& row) {
        run->charged = row.asMoney(QStringLiteral("CHARGED"));
        run->paid = row.asMoney(QStringLiteral("PAIDTOT"));
        run->notes = row.asMoney(QStringLiteral("NOTESTOT"));
        run->balance = run->charged - (run->paid + run->notes);
        run->toPay += run->balance;
    });
    // Gives back a callback that reads the chosen member at print time; reading the value here
    // would print what the record held before the first charge.
    const auto money = [](const std::shared_ptr<Running>& run, sys::Money Running::*field) {
        return [run, field](const db::Row&) { return ((*run).*field).toDouble(); };
    };

    // Lines: for "Detail" only (the balance counts them either way).
    if (choice.details) {
        // The callback holds the connection by reference, so the connection must stay open while
        // the report is built. The charge row passed in supplies the link key, which gives each
        // charge its own lines.
        auto& lines = r.subDetail([&connection](const db::Row& charge) -> report::Source {
            return section(connection, QStringLiteral("SELECT * FROM CBCRDET D WHERE D.INVSUPCOY = ? ORDER BY D.LINENO"),
                           {charge.value(QStringLiteral("INVSUPCOY"))});
        });
        lines.header().setHeight(6);
        lines.header().label(QStringLiteral("Account Details"), 10, 0.5, 80, 5).underline();
        lines.header().label(QStringLiteral("Account Code"), 120, 0.5, 30, 5).underline();
        lines.header().label(QStringLiteral("To Pay"), 160, 0.5, 30, 5).underline().right();
        lines.detail().setHeight(5);
        lines.detail().field(QStringLiteral("NARRATIVE"), 10, 0, 108, 5).clip();
        lines.detail().field(QStringLiteral("ACCTNO"), 120, 0, 35, 5);
        lines.detail().field(QStringLiteral("CHAR_AMT"), 160, 0, 30, 5).mask(QStringLiteral("0.00")).right();
        lines.footer().setHeight(6);
        lines.footer().label(QStringLiteral("Total Charged :"), 100, 0.5, 58, 5).right();
        lines.footer().text(money(run, &Running::charged), 160, 0.5, 30, 5).mask(QStringLiteral("0.00")).right();
    }

    // Uses the same two-column match as PAIDTOT. A change to one must be made to the other, or the
    // payments listed and the total under them no longer agree.
    auto& payments = r.subDetail([&connection](const db::Row& charge) -> report::Source {
        return section(connection, QStringLiteral("SELECT * FROM CBCHQDET D WHERE D.SUPPCOY = ? AND D.INVOICENO = ? ORDER BY D.CHEQUENO"),
                       {charge.value(QStringLiteral("SUPPCOY")), charge.value(QStringLiteral("INVOICENO"))});
    });
    payments.header().setHeight(6);
    payments.header().label(QStringLiteral("Payment Details "), 10, 0.5, 40, 5).underline();
    payments.header().label(QStringLiteral("Pay Date"), 52, 0.5, 25, 5).underline();
    payments.header().label(QStringLiteral("Cheque No."), 80, 0.5, 25, 5).underline();
    payments.header().label(QStringLiteral("Narrative"), 108, 0.5, 50, 5).underline();
    payments.header().label(QStringLiteral("Paid"), 160, 0.5, 30, 5).underline().right();
    payments.detail().setHeight(5);
    payments.detail().field(QStringLiteral("CHQDATE"), 52, 0, 25, 5).date(QStringLiteral("dd/mm/yyyy"));
    payments.detail().field(QStringLiteral("CHEQUENO"), 80, 0, 25, 5);
    payments.detail().field(QStringLiteral("NARRATIVE"), 108, 0, 50, 5).clip();
    payments.detail().field(QStringLiteral("TOT_AMT"), 160, 0, 30, 5).mask(QStringLiteral("0.00")).right();
    payments.footer().setHeight(6);
    payments.footer().label(QStringLiteral("Total Paid :"), 100, 0.5, 58, 5).right();
    payments.footer().text(money(run, &Running::paid), 160, 0.5, 30, 5).mask(QStringLiteral("0.00")).right();

    // Amounts are listed as stored, and the CRDR column tells which way a note counts. The footer
    // shows the signed total, so a single debit note of 5.00 is listed as 5.00 and totalled as
    // -5.00.
    auto& notes = r.subDetail([&connection](const db::Row& charge) -> report::Source {
        return section(connection, QStringLiteral("SELECT * FROM CBNOTES N WHERE N.INVCODECOY = ? ORDER BY N.CRDR_DATE"),
                       {charge.value(QStringLiteral("INVSUPCOY"))});
    });
    notes.header().setHeight(6);
    notes.header().label(QStringLiteral("Credits/Debits Details "), 10, 0.5, 45, 5).underline();
    notes.header().label(QStringLiteral("Entry Date"), 58, 0.5, 25, 5).underline();
    notes.header().label(QStringLiteral("Amount"), 160, 0.5, 30, 5).underline().right();
    notes.detail().setHeight(5);
    notes.detail().field(QStringLiteral("CRDR"), 10, 0, 10, 5);
    notes.detail().field(QStringLiteral("CRDR_DATE"), 58, 0, 25, 5).date(QStringLiteral("dd/mm/yyyy"));
    notes.detail().field(QStringLiteral("DESC"), 85, 0, 73, 5).clip();
    notes.detail().field(QStringLiteral("CRDRAMOUNT"), 160, 0, 30, 5).mask(QStringLiteral("0.00")).right();
    notes.footer().setHeight(6);
    notes.footer().label(QStringLiteral("Total Credits/Debits :"), 100, 0.5, 58, 5).right();
    notes.footer().text(money(run, &Running::notes), 160, 0.5, 30, 5).mask(QStringLiteral("0.00")).right();

    // The charge's balance after its sections: a group of one charge each.
    auto& charge = r.group(QStringLiteral("INVSUPCOY"));
    charge.footer().setHeight(8);
    charge.footer().line(120, 0.5, kPageWidth, 0.5).pen(0.2);
    charge.footer().label(QStringLiteral("Balance :"), 100, 1.5, 58, 5).bold().right();
    charge.footer().text(money(run, &Running::balance), 160, 1.5, 30, 5).mask(QStringLiteral("0.00")).right().bold();

    auto& sum = r.summary().setHeight(10);
    sum.line(0, 1, kPageWidth, 1).pen(0.4);
    sum.label(QStringLiteral("To pay : "), 100, 3, 58, 6).bold().right().size(11);
    // Read after the last charge, when toPay holds the sum of the balances: 30.00 and 20.00 give
    // 50.00. An overpaid charge has a negative balance and lowers the sum.
    sum.text(money(run, &Running::toPay), 160, 3, 30, 6).mask(QStringLiteral("0.00")).right().bold().size(11);
    return r.build();
}

} // namespace purchasing
