// The cheque report.
#include "cashbook/ChequeReportForm.h"

#include <memory>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/system/Money.h"

namespace cashbook {

// Lists payments of one company, either a single one or those of a period, with an optional band
// of lines under each and a grand total at the end. The query is assembled first from the choices,
// then handed to the report as its row source, and the bands are laid out around it. The totals
// are not queried: print handlers add to one shared pair while rows are printed, and the summary
// callbacks read that pair, so the summary has to come after the rows that feed it.
report::Document TChequeReportForm::build(db::Connection& connection) const
{
    const QString coy = sCoyCode.trimmed();
    const QString busName =
        connection.scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {coy.toInt()}).toString().trimmed();
    // A payment number overrides the other choices: the supplier and the dates are then not part
    // of the query, and the title shows no period.
    const bool single = !sChequeNo.trimmed().isEmpty();
    auto payments = std::make_unique<db::Query>(connection);
    payments->add(QStringLiteral("SELECT * FROM CBCHHDR H"));
    payments->add(QStringLiteral("WHERE H.COYCODE =:sCoyCode"));
    if (single) {
        payments->add(QStringLiteral("AND H.TRANNUM =:sChequeNo"));
        payments->bind(QStringLiteral("sChequeNo"), sChequeNo.trimmed().toLongLong());
    } else {
        if (!sSupplier.trimmed().isEmpty()) {
            payments->add(QStringLiteral("AND H.SUPPLIER =:sSupplier"));
            payments->bind(QStringLiteral("sSupplier"), sSupplier.trimmed());
        }
        payments->add(QStringLiteral("AND (H.CHQDATE between :StartDate AND :EndDate)"));
        payments->add(QStringLiteral("ORDER BY H.CHQDATE"));
        // Without a first date the range still needs a lower bound, so 1 January 1899 stands in
        // for the beginning; the title then says "Issued to" instead of naming that date.
        payments->bind(QStringLiteral("StartDate"), dFrom.isValid() ? dFrom : QDate(1899, 1, 1));
        payments->bind(QStringLiteral("EndDate"), dTo);
    }
    payments->bind(QStringLiteral("sCoyCode"), coy);
    payments->open();

    // The totals count each line with its sign: an income line lowers what a payment paid out, so
    // the total of the lines is the total of the payments.
    auto totals = std::make_shared<std::pair<sys::Money, sys::Money>>();
    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {10, 10, 10, 10});
    r.setSource(std::move(payments));
    auto& header = r.pageHeader().setHeight(8);
    header.label(QStringLiteral("Print Date : "), 0, 0, 25, 5);
    header.printDate(25, 0, 40, 5, QStringLiteral("d mmmm yyyy"));
    header.label(QStringLiteral("Page :"), 160, 0, 15, 5).right();
    header.pageNumber(176, 0, 14, 5).right();
    auto& title = r.title().setHeight(16);
    title.label(QStringLiteral("Cheques for :  ") + busName, 0, 0, 190, 7).size(12).bold().center();
    QString period;
    if (!single) {
        const QString pattern = QStringLiteral("d MMMM yyyy");
        period = dFrom.isValid() ? QStringLiteral("Issued between : ") + dFrom.toString(pattern) + QStringLiteral(" ")
                                       + QStringLiteral(" and ") + dTo.toString(pattern)
                                 : QStringLiteral("Issued to : ") + dTo.toString(pattern);
    }
    title.label(period, 90, 8, 100, 6).right();

    auto& payment = r.detail().setHeight(7);
    payment.label(QStringLiteral("Number: "), 0, 0, 17, 5).bold();
    payment.field(QStringLiteral("TRANNUM"), 17, 0, 20, 5).mask(QStringLiteral("0"));
    payment.label(QStringLiteral(" Date :"), 38, 0, 13, 5).bold();
    payment.field(QStringLiteral("CHQDATE"), 51, 0, 25, 5).date(QStringLiteral("dd/mm/yyyy"));
    payment.label(QStringLiteral("Supplier  :"), 77, 0, 20, 5).bold();
    payment
        .text(
            [&connection](const db::Row& row) -> QVariant {
                const QString supplier = row.asString(QStringLiteral("SUPPLIER")).trimmed();
                // An empty supplier code has no name to look up, so a fixed text takes its place.
                if (supplier.isEmpty())
                    return QStringLiteral("Miscellaneous supplier, or none.");
                // The supplier is found by the whole key stored in the payment's SUPPCOY, so the
                // company need not be added here.
                const QString name = connection
                                         .scalar(QStringLiteral("SELECT S.BUSNAME FROM CBSUPP S WHERE S.SUPPCOY = ?"),
                                                 {row.asString(QStringLiteral("SUPPCOY")).trimmed()})
                                         .toString()
                                         .trimmed();
                return supplier + QLatin1Char(' ') + name;
            },
            97, 0, 63, 5)
        .clip();
    payment.label(QStringLiteral("Total :"), 160, 0, 12, 5).bold();
    payment.field(QStringLiteral("AMOUNT"), 172, 0, 18, 5).mask(QStringLiteral("0.00")).right();
    // The payment's own amount is added only when its lines are not printed. With details on, the
    // line handler below adds the lines instead, and adding both would count each payment twice.
    if (!bDetails)
        payment.onPrint([totals](const db::Row& row) { totals->first += row.asMoney(QStringLiteral("AMOUNT")); });

    if (bDetails) {
        // Called with the payment's row as `master`; it opens a fresh query for the lines of that
        // payment.
        auto& lines = r.subDetail([&connection, coy](const db::Row& master) -> report::Source {
            auto q = std::make_unique<db::Query>(connection);
            q->add(QStringLiteral("SELECT D.*, A.TYPECODE FROM CBCHQDET D"));
            // The left join keeps a line whose account is not in CBACCDET; its TYPECODE is then
            // null, and the total treats it as an expense.
            q->add(QStringLiteral("LEFT JOIN CBACCDET A ON A.COYCODE = :sCoyCode AND A.ACCTCODE = D.ACCTNO"));
            q->add(QStringLiteral("WHERE D.COYCODE =:iCoyCode"));
            q->add(QStringLiteral("AND D.CHEQUENO =:sChequeNo"));
            q->add(QStringLiteral("ORDER BY D.LINENO"));
            q->bind(QStringLiteral("sCoyCode"), coy);
            q->bind(QStringLiteral("iCoyCode"), coy.toInt());
            // CHEQUENO is compared as text, so the number goes through a whole integer first: 101
            // must become "101", without decimals or an exponent.
            q->bind(QStringLiteral("sChequeNo"), QString::number(qint64(master.asDouble(QStringLiteral("TRANNUM")))));
            q->open();
            return report::Source(std::move(q));
        });
        auto& lineHeader = lines.header().setHeight(6);
        lineHeader.label(QStringLiteral("Invoice No."), 10, 0, 25, 5).bold();
        lineHeader.label(QStringLiteral("Narrative"), 37, 0, 100, 5).bold();
        lineHeader.label(QStringLiteral("Amount "), 140, 0, 25, 5).bold().right();
        lineHeader.label(QStringLiteral("Tax"), 167, 0, 23, 5).bold().right();
        auto& line = lines.detail().setHeight(5);
        line.field(QStringLiteral("INVOICENO"), 10, 0, 25, 5);
        line.field(QStringLiteral("NARRATIVE"), 37, 0, 100, 5).clip();
        line.field(QStringLiteral("TOT_AMT"), 140, 0, 25, 5).mask(QStringLiteral("0.00")).right();
        line.field(QStringLiteral("GSTAMT"), 167, 0, 23, 5).mask(QStringLiteral("0.00")).right();
        // `first` gathers amounts and `second` tax. An expense line of 100.00 with tax 13.04 and
        // an income line of 20.00 with tax 2.61 leave 80.00 and 10.43. The printed line itself
        // keeps the stored sign; only the sums turn an income line round.
        line.onPrint([totals](const db::Row& row) {
            const bool income = row.asString(QStringLiteral("TYPECODE")).trimmed() == QLatin1String("INC");
            const sys::Money amount = row.asMoney(QStringLiteral("TOT_AMT"));
            const sys::Money gst = row.asMoney(QStringLiteral("GSTAMT"));
            totals->first += income ? -amount : amount;
            totals->second += income ? -gst : gst;
        });
        lines.footer().setHeight(3);
    }

    auto& summary = r.summary().setHeight(10);
    summary.line(0, 1, 190, 1);
    summary.label(QStringLiteral("Total Paid : "), 110, 3, 30, 5).bold();
    // Read through a callback because the sums are still zero while the bands are being laid out;
    // taking the value here would print 0.00.
    summary.text([totals](const db::Row&) -> QVariant { return totals->first.toDouble(); }, 140, 3, 25, 5)
        .mask(QStringLiteral("0.00"))
        .right()
        .bold();
    summary.text([totals](const db::Row&) -> QVariant { return totals->second.toDouble(); }, 167, 3, 23, 5)
        .mask(QStringLiteral("0.00"))
        .right()
        .bold();
    return r.build();
}

} // namespace cashbook
