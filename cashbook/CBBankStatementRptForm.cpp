// The bank statement report.
#include "cashbook/CBBankStatementRptForm.h"

#include <memory>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

namespace cashbook {

// Prints one account's transactions between two dates, negative amounts as debits and positive
// ones as credits. statementPeriod works out the proposed dates: 15 February 2024 lies before
// April, so it gives 1 April 2023 to 1 May 2023. build runs statementRows twice, first for the
// account text in the title and then as the report's source, so company, account and dates must be
// set before the call. The totals are members that grow while the detail rows print and are read
// by the summary.
std::pair<QDate, QDate> statementPeriod(const QDate& today)
{
    const QDate from(today.month() >= 4 ? today.year() : today.year() - 1, 4, 1);
    return {from, from.addDays(30)};
}

namespace {

// The rows of the account between the dates; the account is matched by its number.
std::unique_ptr<db::Query> statementRows(db::Connection& connection, const TCBBankStatementRptForm& r)
{
    auto q = std::make_unique<db::Query>(connection);
    // The fields the statement prints, not every field of both tables.
    q->add(QStringLiteral("select D.TRANDATE, D.TRANNUM, D.REASON, D.SOURCE, D.AMOUNT, A.DESC AS ACCTDESC, "
                          "A.BANKCODE AS ACCTBANK, A.ACCTNO from CBBNKTR D, CBBNKACT A"));
    q->add(QStringLiteral("where A.COYCODE =:iCoycode"));
    q->add(QStringLiteral("and A.ACCTNO =:sAcctNo"));
    q->add(QStringLiteral("and D.BANKACCT = A.ACCTNO"));
    // SQL's between takes in both ends, so rows dated on StartDate and on EndDate belong to the
    // statement.
    q->add(QStringLiteral("and (D.TRANDATE between :StartDate and :EndDate)"));
    // The transaction number settles the order of rows with the same date.
    q->add(QStringLiteral("order by D.TRANDATE, D.TRANNUM"));
    q->bind(QStringLiteral("iCoycode"), r.iCoyCode.trimmed());
    q->bind(QStringLiteral("sAcctNo"), r.sAcctNo.trimmed());
    q->bind(QStringLiteral("StartDate"), r.dFrom);
    q->bind(QStringLiteral("EndDate"), r.dTo);
    q->open();
    return q;
}

} // namespace

report::Document TCBBankStatementRptForm::build(db::Connection& connection)
{
    // The totals are added to row by row, so a second build on the same object would go on from
    // the former sums without this reset.
    dTotDebits = dTotCredits = {};
    const QString busName = connection.scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"),
                                              {iCoyCode.trimmed().toInt()})
                                .toString()
                                .trimmed();
    QString account = QStringLiteral("Account : ");
    {
        // This reading serves the title alone and ends with the block, before the report opens its
        // own. Without rows the title keeps the bare "Account : ".
        auto first = statementRows(connection, *this);
        if (!first->eof())
            account += first->asString(QStringLiteral("ACCTDESC")).trimmed() + QLatin1Char(' ')
                + first->asString(QStringLiteral("ACCTBANK")).trimmed() + QLatin1Char('-')
                + first->asString(QStringLiteral("ACCTNO")).trimmed();
    }
    const QString pattern = QStringLiteral("dd MMMM yyyy");

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Landscape, {10, 10, 10, 10});
    r.setPrintWhenEmpty(true);
    r.setSource(statementRows(connection, *this));
    auto& header = r.pageHeader().setHeight(8);
    header.label(QStringLiteral("Printed on :"), 0, 0, 22, 5);
    header.printDate(22, 0, 50, 5, QStringLiteral("dd mmmm yyyy"));
    header.label(QStringLiteral("Page :"), 240, 0, 15, 5).right();
    header.pageNumber(257, 0, 20, 5).right();
    auto& title = r.title().setHeight(16);
    title.label(QStringLiteral("Bank transactions for :  ") + busName, 0, 0, 277, 7).size(12).center();
    title.label(account, 0, 9, 150, 6).bold().clip();
    title.label(QStringLiteral("Between  ") + dFrom.toString(pattern) + QStringLiteral(" and ") + dTo.toString(pattern),
                150, 9, 127, 6)
        .right();
    auto& columns = r.columnHeader().setHeight(7);
    columns.label(QStringLiteral("Date"), 0, 0, 30, 5).bold();
    columns.label(QStringLiteral("Trans No."), 32, 0, 25, 5).bold();
    columns.label(QStringLiteral("Description"), 60, 0, 110, 5).bold();
    columns.label(QStringLiteral("Source"), 172, 0, 30, 5).bold();
    columns.label(QStringLiteral("Debits"), 205, 0, 35, 5).bold().right();
    columns.label(QStringLiteral("Credits"), 242, 0, 35, 5).bold().right();
    columns.line(0, 6, 277, 6);

    auto& detail = r.detail().setHeight(5);
    detail.field(QStringLiteral("TRANDATE"), 0, 0, 30, 5).date(QStringLiteral("dd mmmm"));
    detail.field(QStringLiteral("TRANNUM"), 32, 0, 25, 5).mask(QStringLiteral("0"));
    detail.field(QStringLiteral("REASON"), 60, 0, 110, 5).clip();
    detail.field(QStringLiteral("SOURCE"), 172, 0, 30, 5).clip();
    detail.text(
              [](const db::Row& row) -> QVariant {
                  // Debits are stored as negative amounts and printed without the sign: -45.50
                  // shows as $45.50 here. The empty value leaves the column blank for other rows.
                  const sys::Money amount = row.asMoney(QStringLiteral("AMOUNT"));
                  return amount.isNegative() ? QVariant((-amount).toDouble()) : QVariant();
              },
              205, 0, 35, 5)
        .mask(QStringLiteral("$#0.00"))
        .right();
    detail.text(
              [](const db::Row& row) -> QVariant {
                  // A zero amount is neither negative nor positive, so its row prints with both
                  // columns blank.
                  const sys::Money amount = row.asMoney(QStringLiteral("AMOUNT"));
                  return amount.isPositive() ? QVariant(amount.toDouble()) : QVariant();
              },
              242, 0, 35, 5)
        .mask(QStringLiteral("$#0.00"))
        .right();
    // Adds up in sys::Money; doubles are made for printing. Rows of -45.50 and 100.00 leave 45.50
    // in dTotDebits and 100.00 in dTotCredits.
    detail.onPrint([this](const db::Row& row) {
        const sys::Money amount = row.asMoney(QStringLiteral("AMOUNT"));
        if (amount.isNegative())
            dTotDebits += -amount;
        else
            dTotCredits += amount;
    });

    auto& summary = r.summary().setHeight(10);
    summary.line(205, 1, 277, 1);
    // Passed as a function because the total is complete only when the rows have printed; a value
    // taken here would still be zero.
    summary.text([this](const db::Row&) -> QVariant { return dTotDebits.toDouble(); }, 205, 3, 35, 5)
        .mask(QStringLiteral("$#0.00"))
        .right()
        .bold();
    summary.text([this](const db::Row&) -> QVariant { return dTotCredits.toDouble(); }, 242, 3, 35, 5)
        .mask(QStringLiteral("$#0.00"))
        .right()
        .bold();
    return r.build();
}

} // namespace cashbook
