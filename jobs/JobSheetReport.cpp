// The job sheet report.
#include "jobs/JobSheetReport.h"

#include <memory>

#include <QVariantMap>

#include "company/CompanySettings.h"
#include "jobs/JobNumbers.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/report/Report.h"

namespace jobs {

namespace {

// Builds the printed job sheet from a company, an optional customer and an optional job card. The
// database rows are read first into maps keyed by upper-case field name, where an empty map means
// that nothing was found; the page is then laid out from those maps. Because absent fields read as
// empty text, one layout serves the blank sheet, the customer sheet and the full job sheet. The
// title and detail bands print the card, a sub-detail lists the standard service's work, and the
// notes go in the page footer.
QVariantMap firstRow(db::Query& q)
{
    QVariantMap row;
    q.open();
    if (q.isEmpty())
        return row;
    for (const QString& field : q.fieldNames())
        row.insert(field.toUpper(), q.value(field));
    return row;
}

// A field that is missing from the map, or null, comes back as an empty string, so callers need no
// check. Field names have to be given in capitals to match the keys made by firstRow.
QString text(const QVariantMap& row, const char* field)
{
    return row.value(QString::fromLatin1(field)).toString().trimmed();
}

// Accepts a real date or text that begins with an ISO date: "2024-03-05T00:00:00" is cut to
// "2024-03-05" and printed as "05/03/2024". Anything that does not parse prints as nothing.
QString dateText(const QVariantMap& row, const char* field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

report::Document buildJobSheet(db::Connection& connection, const JobSheetRequest& request)
{
    const QString coy = QString::number(request.coyCode);

    const QString busName = company::companySettings(connection, request.coyCode).name;

    QVariantMap customer;
    if (!request.cliCode.isEmpty()) {
        db::Query q(connection);
        // This is an inner join, so a customer without a CLIWIP row gives an empty map, the same
        // as an unknown code.
        q.add(QStringLiteral("SELECT * FROM CLIENTS C, CLIWIP W"));
        q.add(QStringLiteral("WHERE C.COYCODE =:SCoyCode"));
        q.add(QStringLiteral("AND C.CLICODE =:sCliCOde"));
        q.add(QStringLiteral("AND W.CLIENTCOY = C.CLIENTCOY"));
        q.bind(QStringLiteral("SCoyCode"), coy);
        q.bind(QStringLiteral("sCliCode"), request.cliCode);
        customer = firstRow(q);
    }
    QVariantMap job;
    if (!request.jobNo.isEmpty()) {
        db::Query q(connection);
        q.add(QStringLiteral("SELECT * FROM CLIJOBS"));
        q.add(QStringLiteral("WHERE COYCODE =:sCoyCode"));
        q.add(QStringLiteral("AND JOBNO =:sJobNo"));
        q.bind(QStringLiteral("sCoyCode"), coy);
        q.bind(QStringLiteral("sJobNo"), request.jobNo);
        job = firstRow(q);
    }
    // Needs both rows. It governs the open or closed mark, the priority and the description; the
    // other job fields print straight from the job map and are blank when it is empty.
    const bool hasJob = !customer.isEmpty() && !job.isEmpty();

    // Looks up the full name behind a staff code on the job card. With no code, as on a blank
    // sheet, it runs no query and prints brackets to fill in by hand, such as "Work by :
    // [________]"; a code not on file leaves just the prefix. It reads the job map, so it can be
    // called only after that has been filled.
    const auto staffLine = [&](const char* prefix, const char* field) {
        const QString code = text(job, field);
        if (code.isEmpty())
            return QString::fromLatin1(prefix) + QStringLiteral("[________]");
        db::Query q(connection);
        q.add(QStringLiteral("SELECT EMPFULLNA FROM TIMCODE"));
        q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
        q.add(QStringLiteral("AND EMPCODE =:sEmpCode"));
        q.bind(QStringLiteral("iCoyCode"), request.coyCode);
        q.bind(QStringLiteral("sEmpCode"), code);
        return QString::fromLatin1(prefix) + text(firstRow(q), "EMPFULLNA");
    };
    const QString workBy = staffLine("Work by : ", "EMPCODE");
    const QString checkedBy = staffLine("Checked by : ", "CHECKBY");
    const QString testedBy = staffLine("Tested by : ", "TESTBY");

    // The notes are collected before layout because the footer's height depends on how many there
    // are.
    QStringList notes;
    if (request.includeNotes) {
        db::Query q(connection);
        q.add(QStringLiteral("SELECT * FROM INVNOTES"));
        q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
        q.add(QStringLiteral("AND DEPTCODE =:sCode"));
        q.add(QStringLiteral("ORDER BY LINENO"));
        q.bind(QStringLiteral("iCoyCode"), request.coyCode);
        q.bind(QStringLiteral("sCode"), QStringLiteral("JOB"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            notes << q.value(QStringLiteral("NOTE")).toString().trimmed();
    }

    report::Report r;
    // A4 is 210 wide, so side margins of 12 leave the 186 that the full-width lines and labels
    // below use.
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {12, 10, 12, 10});
    r.setTitle(JobSheetCaption);
    // The detail band prints once per source row. This single dummy row makes it appear exactly
    // once, even on a blank sheet.
    report::RowSet single({QStringLiteral("ONE")});
    single.add({1});
    r.setSource(single);

    auto& title = r.title();
    title.setHeight(30);
    // A long business name wraps within its box instead of running under "Open job".
    title.label(QStringLiteral("Job sheet for ") + busName, 0, 2, 90, 8).size(14).bold().wrap();
    if (hasJob)
        title.label(jobs::isJobCardOpen(job.value(QStringLiteral("JOBOPEN"))) ? QStringLiteral("Open job")
                                                                       : QStringLiteral("Closed job"),
                    92, 2, 30, 8).size(12).bold();
    // The value is captured by copy for the callback, which ignores the row it is given since the
    // source is the dummy row. Without a CLIJOBNO the space stays empty.
    const QString barCode = text(job, "CLIJOBNO");
    if (!barCode.isEmpty())
        title.barcode([barCode](const db::Row&) { return QVariant(barCode); }, 130, 0, 56, 26).digits();

    auto& d = r.detail();
    const auto line = [&d](const QString& s, double x, double y, double w = 90) { d.label(s, x, y, w, 5); };
    // y is the running position down the band: each step adds its own height, and the final value
    // becomes the band's height. A line inserted here must advance y, or the following text prints
    // over it.
    double y = 0;
    line(QStringLiteral("Code/Name : ") + text(customer, "CLICODE") + QStringLiteral("  ") + text(customer, "FULLNAME"), 0, y);
    line(QStringLiteral("Date opened :") + QStringLiteral(" ") + dateText(job, "STARTDATE"), 100, y);
    y += 6;
    // A job card that was read supplies the address from its LOCATION fields even when they are
    // blank; there is no fallback to the customer's address.
    const bool fromJob = !job.isEmpty();
    line(QStringLiteral("Address :"), 0, y);
    line(QStringLiteral("Planned finish :") + QStringLiteral(" ") + dateText(job, "ENDDATE"), 100, y);
    y += 6;
    const char* const jobAddress[] = {"LOCATION1", "LOCATION2", "LOCATION3"};
    const char* const customerAddress[] = {"ADDRESS1", "ADDRESS2", "ADDRESS3"};
    const QString rightColumn[] = {
        QStringLiteral("Phone : ") + text(customer, "PHONENUM"),
        QStringLiteral("Email :") + QStringLiteral(" ") + text(customer, "EMAILID"),
        QStringLiteral("Mobile : ") + text(customer, "DESCR"),
    };
    for (int i = 0; i < 3; ++i) {
        line(fromJob ? text(job, jobAddress[i]) : text(customer, customerAddress[i]), 20, y, 78);
        line(rightColumn[i], 100, y);
        y += 6;
    }
    line(QStringLiteral("Registration: ") + text(job, "REGIOID"), 0, y);
    line(QStringLiteral("Job card : ") + text(job, "JOBNO"), 100, y);
    y += 6;
    static const char* const priorities[] = {"Low", "Medium", "High"};
    const int priority = job.value(QStringLiteral("PRIORITY")).toInt();
    // A missing PRIORITY converts to 0, which would print "Low" on a blank sheet, so hasJob is
    // tested first. The range test guards the array: 2 prints "High", 3 prints nothing.
    line(QStringLiteral("Priority :") + (hasJob && priority >= 0 && priority <= 2
                                             ? QStringLiteral(" ") + QString::fromLatin1(priorities[priority])
                                             : QString()),
         0, y);
    line(QStringLiteral("Standard service :") + QStringLiteral(" ") + text(job, "REASON"), 100, y);
    y += 8;
    // Three columns of 62 fill the width of 186.
    line(workBy, 0, y, 62);
    line(checkedBy, 62, y, 62);
    line(testedBy, 124, y, 62);
    y += 7;
    d.line(0, y, 186, y).pen(0.3);
    y += 2;
    line(QStringLiteral("Additional information : ") + text(job, "JOBNOTES"), 0, y, 186);
    y += 6;
    // Four lines for handwriting, 7 apart, move y down by 28 in all.
    for (int i = 0; i < 4; ++i, y += 7)
        line(QStringLiteral("[") + QString(100, QLatin1Char('_')) + QStringLiteral("]"), 0, y, 186);
    d.line(0, y, 186, y).pen(0.3);
    y += 2;
    line(QStringLiteral("Job description :"), 0, y);
    y += 6;
    if (hasJob)
        d.label(text(job, "DESC"), 0, y, 186, 5).wrap();
    y += 8;
    // With the steps above, y ends at 103.
    d.setHeight(y);

    const QString service = text(job, "REASON");
    if (!service.isEmpty()) {
        // The service's menu lines are fetched by this callback, called with a row of the outer
        // source. coy and service are copied into it, but the connection is held by reference and
        // must still be usable when it runs. A job without a REASON gets no such section.
        auto& items = r.subDetail([&connection, coy, service](const db::Row&) {
            auto q = std::make_unique<db::Query>(connection);
            q->add(QStringLiteral("SELECT * FROM QJMENU"));
            q->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
            q->add(QStringLiteral("AND SERVCODE =:sServCode"));
            q->add(QStringLiteral("ORDER BY ") + db::identity());  // the menu as it was entered
            q->bind(QStringLiteral("iCoyCode"), coy);
            q->bind(QStringLiteral("sServCode"), service);
            return report::Source(std::move(q));
        });
        items.detail().setHeight(7);
        items.detail().field(QStringLiteral("MENDESC"), 0, 0, 140, 6);
        items.detail().label(QStringLiteral("[ _______ ]"), 150, 0, 36, 6);
    }

    auto& footer = r.pageFooter();
    if (request.includeNotes) {
        // The height covers 5 per note plus 6 for the margins: three notes give 21, with the notes
        // at 2, 7 and 12 and the last one ending at 17.
        footer.setHeight(6 + 5.0 * notes.size());
        double ny = 2;
        for (const QString& note : notes) {
            footer.label(note, 0, ny, 186, 5);
            ny += 5;
        }
    } else {
        footer.setHeight(4);
    }
    return r.build();
}

} // namespace jobs
