// The bookings lists.
#include "jobs/BookingReports.h"

#include <memory>

#include <QLocale>

#include "jobs/BookingRules.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

namespace jobs {

namespace {

// Builds the two printable lists of a company's bookings on one day, for a single service or for
// all services by arrival time. Each builder prepares a QJBOOKING query, hands it to the report,
// lets titleAndCount add the heading and the total, and then lays out a group header and the
// booking's fields. reasonOf supplies the service's description from QJSERVICE. The row texts are
// functions that the report calls later, so whatever they capture must still be valid then.
struct Reason {
    QString description;
    bool standard = false;
};

// A service without a matching POS row gives an empty description and standard false, so its
// bookings still print with the bare code. A non-zero HASMENU makes the service standard.
Reason reasonOf(db::Connection& connection, int coyCode, const QString& service)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT * FROM QJSERVICE"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND SERVCODE =:sService"));
    q.add(QStringLiteral("AND SERVTYPE =:sServType"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sService"), service.trimmed());
    q.bind(QStringLiteral("sServType"), QStringLiteral("POS"));
    q.open();
    if (q.isEmpty())
        return {};
    return {q.value(QStringLiteral("SERVDESCR")).toString().trimmed(), q.value(QStringLiteral("HASMENU")).toInt() != 0};
}

// The count is shared by two functions that the report calls after this method has returned, when
// a local int would be gone. Each printed detail row adds 1 and the summary shows the result, so
// three bookings give 3.
void titleAndCount(report::Report& r, const QDate& day, const char* countText, std::shared_ptr<int> count)
{
    r.setPage(report::PageSize::A4);
    r.setTitle(BookingsCaption);
    // A day without bookings still gives a list, with its title and a total of 0.
    r.setPrintWhenEmpty(true);
    auto& title = r.title();
    title.setHeight(16);
    title.label(QStringLiteral("Bookings list"), 0, 0, 120, 8).size(14).bold();
    title.label(QStringLiteral("For bookings on : ") + QLocale().toString(day, QStringLiteral("d MMMM yyyy")), 0, 8, 150, 6);
    r.detail().afterPrint([count](const db::Row&) { ++*count; });
    auto& summary = r.summary();
    summary.setHeight(10);
    summary.label(QString::fromLatin1(countText), 0, 3, 90, 6).bold();
    summary.text([count](const db::Row&) { return QVariant(*count); }, 90, 3, 20, 6);
}

} // namespace

report::Document buildBookingsByService(db::Connection& connection, int coyCode, const QString& service,
                                        const QDate& day)
{
    auto q = std::make_unique<db::Query>(connection);
    q->add(QStringLiteral("SELECT * FROM QJBOOKING"));
    q->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q->add(QStringLiteral("AND SERVICE =:sService"));
    q->add(QStringLiteral("AND BOOKDATE =:dtReserve"));
    q->add(QStringLiteral("AND TYPE =:sServType"));
    q->add(QStringLiteral("ORDER BY BOOKINGID"));  // in the order they were booked
    q->bind(QStringLiteral("iCoyCode"), coyCode);
    q->bind(QStringLiteral("sService"), service.trimmed());
    q->bind(QStringLiteral("dtReserve"), day);
    q->bind(QStringLiteral("sServType"), QStringLiteral("POS"));
    // The query selects a single service, so one lookup does for the whole list; the header
    // function keeps its own copy of the result.
    const Reason reason = reasonOf(connection, coyCode, service.trimmed());

    report::Report r;
    // The report takes over the query here and q is empty afterwards, so all binding has to come
    // before.
    r.setSource(std::move(q));
    auto count = std::make_shared<int>(0);
    titleAndCount(r, day, "Total bookings for this service :", count);
    auto& group = r.group(QStringLiteral("SERVICE"));
    group.header().setHeight(8);
    group.header().text([reason](const db::Row& row) {
        return QVariant(QStringLiteral("Service : ") + row.value(QStringLiteral("SERVICE")).toString().trimmed()
                        + QStringLiteral("  ") + reason.description);
    }, 0, 1, 190, 6).bold().wrap();
    auto& d = r.detail();
    d.setHeight(14);
    d.text([](const db::Row& row) { return QVariant(QStringLiteral("Name : ") + row.value(QStringLiteral("PARTY")).toString().trimmed()); },
           0, 0, 100, 5).wrap();
    d.text([](const db::Row& row) {
        return QVariant(QStringLiteral("Arrival : ") + arrivalInWords(row.value(QStringLiteral("ARRIVAL")).toString()));
    }, 105, 0, 60, 5);
    // Decided once while the report is laid out, not per row, as the service is the same
    // throughout.
    if (reason.standard)
        d.label(QStringLiteral("Set service."), 165, 0, 25, 5);
    d.text([](const db::Row& row) { return QVariant(QStringLiteral("Notes : ") + row.value(QStringLiteral("NOTES")).toString().trimmed()); },
           0, 6, 190, 5).wrap();
    return r.build();
}

report::Document buildBookingsByDate(db::Connection& connection, int coyCode, const QDate& day)
{
    auto q = std::make_unique<db::Query>(connection);
    q->add(QStringLiteral("SELECT * FROM QJBOOKING"));
    q->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q->add(QStringLiteral("AND BOOKDATE =:dtBookDate"));
    q->add(QStringLiteral("AND TYPE =:sServType"));
    // Bookings with the same arrival have to follow one another for the ARRIVAL group to give one
    // header per time. The stored texts sort by time because the hour has two digits: "09:30:00"
    // comes before "13:05:00".
    q->add(QStringLiteral("ORDER BY BOOKDATE, ARRIVAL"));
    q->bind(QStringLiteral("iCoyCode"), coyCode);
    q->bind(QStringLiteral("dtBookDate"), day);
    q->bind(QStringLiteral("sServType"), QStringLiteral("POS"));

    report::Report r;
    r.setSource(std::move(q));
    auto count = std::make_shared<int>(0);
    titleAndCount(r, day, "Total bookings :", count);
    auto& group = r.group(QStringLiteral("ARRIVAL"));
    group.header().setHeight(8);
    group.header().text([](const db::Row& row) {
        return QVariant(QStringLiteral("Arrival time : ") + arrivalInWords(row.value(QStringLiteral("ARRIVAL")).toString()));
    }, 0, 1, 120, 6).bold();
    auto& d = r.detail();
    d.setHeight(14);
    // Long names and service descriptions wrap within their columns rather than off the page.
    d.text([](const db::Row& row) { return QVariant(QStringLiteral("Name : ") + row.value(QStringLiteral("PARTY")).toString().trimmed()); },
           0, 0, 90, 5).wrap();
    // The service can change from row to row here, so reasonOf runs a query for each booking
    // printed. The connection is held by reference and must outlive the building of the report.
    d.text([&connection, coyCode](const db::Row& row) {
        const QString service = row.value(QStringLiteral("SERVICE")).toString().trimmed();
        const Reason reason = reasonOf(connection, coyCode, service);
        return QVariant(QStringLiteral("Service : ") + service + QStringLiteral("  ") + reason.description
                        + (reason.standard ? QStringLiteral("   Standard service.") : QString()));
    }, 95, 0, 95, 5).wrap();
    d.text([](const db::Row& row) { return QVariant(QStringLiteral("Notes : ") + row.value(QStringLiteral("NOTES")).toString().trimmed()); },
           0, 6, 190, 5).wrap();
    return r.build();
}

} // namespace jobs
