// The printed customer lists of a company.
#include "customers/CustomerLists.h"

#include <memory>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/NamesAndAddresses.h"
#include "platform/ui/Dialogs.h"

namespace customers {

namespace {

// Builds three printable lists for one company and shows a finished document in a modal preview.
// Each builder fills a local report::Report: setUpList lays out the page, title and column
// headers, a query becomes the source, and the detail fields are placed at offsets that match the
// header columns. The address and phone lists share customersQuery, while the reminder list reads
// CONTACTS directly. The company code arrives as text and is turned into a number for the settings
// lookup behind each title.
int companyNumber(const QString& coyCode)
{
    // Text that is not a number gives 0, so a blank or malformed code is looked up as company 0
    // instead of raising an error.
    return coyCode.trimmed().toInt();
}

// A4 portrait with the title line (and an optional second line) and the column headers.
void setUpList(report::Report& r, const QString& title, const QString& secondLine, const QStringList& headers,
               const QList<double>& columns)
{
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {15, 12, 15, 12});
    r.setTitle(title);
    r.setPrintWhenEmpty(true);
    // The second line starts at 9 and is 6 high, so it ends at 15 and needs the taller band; the
    // title alone ends at 8 and fits in 10.
    r.title().setHeight(secondLine.isEmpty() ? 10 : 16);
    r.title().label(title, 0, 0, 180, 8).size(14).bold();
    if (!secondLine.isEmpty())
        r.title().label(secondLine, 0, 9, 180, 6);
    r.columnHeader().setHeight(7);
    for (int i = 0; i < headers.size(); ++i) {
        // A column runs to the start of the next one and the last runs to 180, the right edge of
        // the title label. With columns {0, 70} the headers are 70 and 110 wide. `columns` needs
        // at least as many entries as `headers`.
        const double right = i + 1 < columns.size() ? columns.at(i + 1) : 180;
        r.columnHeader().label(headers.at(i), columns.at(i), 0, right - columns.at(i), 6).bold();
    }
}

std::unique_ptr<db::Query> customersQuery(db::Connection& connection, const QString& coyCode)
{
    auto q = std::make_unique<db::Query>(connection);
    q->add(QStringLiteral("SELECT C.CLIENTCOY, C.FULLNAME, C.LNAME, W.PHONENUM, W.EMAILID, W.POSTADDR1,"));
    q->add(QStringLiteral("W.POSTADDR2, W.POSTADDR3, W.POSTZONE FROM CLIENTS C"));
    // An inner join: a customer without a CLIWIP row appears on neither the address list nor the
    // phone list.
    q->add(QStringLiteral("JOIN CLIWIP W ON W.CLIENTCOY = C.CLIENTCOY"));
    q->add(QStringLiteral("WHERE C.COYCODE =:iCoyCode"));
    q->add(QStringLiteral("ORDER BY C.LNAME"));
    // Bound as the text it came in, since SaveCustomer also writes CLIENTS.COYCODE as text.
    q->bind(QStringLiteral(":iCoyCode"), coyCode);
    q->open();
    return q;
}

} // namespace

QString businessName(db::Connection& connection, int coyCode)
{
    return company::companySettings(connection, coyCode).name;
}

report::Document addressListReport(db::Connection& connection, const QString& coyCode)
{
    report::Report r;
    const QList<double> cols{0, 70};
    setUpList(r, QStringLiteral("Address list for ") + businessName(connection, companyNumber(coyCode)), {},
              {QStringLiteral("Name"), QStringLiteral("Postal Address")}, cols);
    r.setSource(customersQuery(connection, coyCode));
    r.detail().setHeight(6);
    r.detail().field(QStringLiteral("FULLNAME"), 0, 0, 68, 5);
    // Empty parts are joined too, so a blank POSTADDR2 leaves two blanks between its neighbours.
    r.detail().text([](const db::Row& row) {
        return QStringList{row.asString(QStringLiteral("POSTADDR1")), row.asString(QStringLiteral("POSTADDR2")),
                           row.asString(QStringLiteral("POSTADDR3")), row.asString(QStringLiteral("POSTZONE"))}
            .join(QLatin1Char(' '));
    }, 70, 0, 110, 5).wrap();
    return r.build();
}

report::Document phoneListReport(db::Connection& connection, const QString& coyCode)
{
    report::Report r;
    const QList<double> cols{0, 80, 120};
    setUpList(r, QStringLiteral("Phone numbers for ") + businessName(connection, companyNumber(coyCode)), {},
              {QStringLiteral("Name"), QStringLiteral("Phone"), QStringLiteral("Email")}, cols);
    r.setSource(customersQuery(connection, coyCode));
    r.detail().setHeight(6);
    r.detail().field(QStringLiteral("FULLNAME"), 0, 0, 78, 5).bold();
    r.detail().field(QStringLiteral("PHONENUM"), 80, 0, 38, 5);
    r.detail().field(QStringLiteral("EMAILID"), 120, 0, 60, 5);
    // The contacts of each customer, below its line.
    auto& contacts = r.subDetail([&connection](const db::Row& customer) -> report::Source {
        // Makes a separate query for the customer row it is given, tied to it by CLIENTCOY. The
        // connection is captured by reference, so it must outlive the report's use of this
        // function.
        auto q = std::make_unique<db::Query>(connection);
        q->add(QStringLiteral("SELECT DDI, FIRSTNAME, LASTNAME, EMAIL FROM CONTACTS"));
        q->add(QStringLiteral("WHERE CLIENTCOY =:sCliCoy"));
        q->add(QStringLiteral("ORDER BY LASTNAME"));
        q->bind(QStringLiteral(":sCliCoy"), customer.asString(QStringLiteral("CLIENTCOY")));
        return report::Source(std::move(q));
    });
    contacts.detail().setHeight(5);
    // Phone and e-mail sit under the customer's own at 80 and 120. The contact's name is indented
    // by 6 and is 72 wide, so it ends at 78 like FULLNAME above it.
    contacts.detail().field(QStringLiteral("DDI"), 80, 0, 38, 5);
    contacts.detail().text([](const db::Row& row) {
        return sys::joinedName({row.asString(QStringLiteral("FIRSTNAME")), row.asString(QStringLiteral("LASTNAME"))});
    }, 6, 0, 72, 5);
    contacts.detail().field(QStringLiteral("EMAIL"), 120, 0, 60, 5);
    return r.build();
}

report::Document reminderNoticesReport(db::Connection& connection, const QString& coyCode, const QDate& today)
{
    report::Report r;
    const QList<double> cols{0, 70, 110};
    setUpList(r, QStringLiteral("Reminder notices for ") + businessName(connection, companyNumber(coyCode)),
              QStringLiteral("Due on : ") + report::formatDate(today, QStringLiteral("d mmmm yyyy")),
              {QStringLiteral("Name"), QStringLiteral("Phone"), QStringLiteral("Email")}, cols);
    auto q = std::make_unique<db::Query>(connection);
    q->add(QStringLiteral("SELECT * FROM CONTACTS"));
    q->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q->add(QStringLiteral("AND BIRTHDAY =:dToday"));
    q->add(QStringLiteral("ORDER BY LASTNAME"));
    q->bind(QStringLiteral(":iCoyCode"), companyNumber(coyCode));
    // Compared as yyyy-MM-dd text, year included, so a row dated the same day of another year is
    // not listed.
    q->bind(QStringLiteral(":dToday"), today.toString(Qt::ISODate));
    q->open();
    r.setSource(std::move(q));
    // Two lines per contact: the name, phone and e-mail take 0 to 5 and the notes 5 to 10, which
    // leaves 1 spare.
    r.detail().setHeight(11);
    r.detail().text([](const db::Row& row) {
        return sys::joinedName({row.asString(QStringLiteral("FIRSTNAME")), row.asString(QStringLiteral("LASTNAME"))});
    }, 0, 0, 68, 5);
    r.detail().field(QStringLiteral("DDI"), 70, 0, 38, 5);
    r.detail().field(QStringLiteral("EMAIL"), 110, 0, 70, 5);
    r.detail().field(QStringLiteral("NOTES"), 6, 5, 174, 5).wrap();
    return r.build();
}

void previewList(const report::Document& document, QWidget* parent)
{
    report::PreviewOptions options;
    options.modal = true;
    // The formats are bits of one int mask, so offering another means or-ing in its value.
    options.exports = int(report::ExportFormat::Pdf) | int(report::ExportFormat::Csv) | int(report::ExportFormat::Xlsx);
    report::Preview::show(document, kListPreviewCaption, options, parent);
}

} // namespace customers
