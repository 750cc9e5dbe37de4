// The report of requisitions between two dates.
#include "purchasing/RequisitionReport.h"

#include <QLocale>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/report/Report.h"
#include "purchasing/Requisition.h"

namespace purchasing {

// Builds a printable document of one company's requisitions dated within a period. The constructor
// only keeps a reference, so the connection must outlive this object. Set iCoyCode, dBegDate and
// dEndDate before calling build, which uses them for the query and the heading, then leaves the
// body to addRequisitionBands.
TRequisitionReport::TRequisitionReport(db::Connection& connection) : connection_(connection)
{
}

report::Document TRequisitionReport::build()
{
    const QString busName =
        connection_.scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {iCoyCode}).toString().trimmed();
    auto rows = std::make_unique<db::Query>(connection_);
    rows->add(QStringLiteral("SELECT * FROM CBREQUISITION R WHERE R.COYCODE =:iCoyCode"));
    // BETWEEN includes both end dates; a start later than the end matches no rows.
    rows->add(QStringLiteral("AND (R.REQDATE BETWEEN :BegDate AND :EndDate)"));
    rows->add(QStringLiteral("ORDER BY %1").arg(db::identity(QStringLiteral("R"))));
    rows->bind(QStringLiteral("iCoyCode"), iCoyCode);
    rows->bind(QStringLiteral("BegDate"), dBegDate);
    rows->bind(QStringLiteral("EndDate"), dEndDate);

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {10, 10, 10, 10});
    r.setTitle(QStringLiteral("Requisitions"));
    // A4 is 210 mm wide, less the two side margins of 10.
    const double width = 190;
    const QLocale locale;
    report::Band& title = r.title();
    // The three lines below end at 13 + 6 = 19, leaving 3 spare.
    title.setHeight(22);
    QFont big(QStringLiteral("Arial"));
    big.setPointSizeF(12);
    title.label(QStringLiteral("Stock Requisition"), 0, 0, width, 7).font(big).bold().center();
    title.label(busName, 0, 7, width, 6).center();
    title.label(QStringLiteral("Requisitions between  ") + locale.toString(dBegDate, QLocale::ShortFormat)
                    + QStringLiteral("  and ") + locale.toString(dEndDate, QLocale::ShortFormat),
                0, 13, width, 6)
        .center();
    // The report takes over the query here and rows becomes null, so all binding has to come
    // earlier.
    r.setSource(std::move(rows));
    addRequisitionBands(r, connection_, iCoyCode, false);
    return r.build();
}

} // namespace purchasing
