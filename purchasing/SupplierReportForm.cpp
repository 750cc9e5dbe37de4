// The supplier list print.
#include "purchasing/SupplierReportForm.h"

#include <memory>

#include "customers/CustomerLists.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Row.h"
#include "platform/report/Report.h"

namespace purchasing {

namespace {

// Lays out the supplier list as a report document: the company name is fetched for the title, a
// query of its suppliers becomes the report's source, and the page header, title and detail band
// are placed by coordinates. The detail band describes one supplier and is repeated for each row.
// iCoyCode must be set before build, since it selects both the name and the rows.
constexpr double kPageWidth = 190;  // A4 portrait within 10 mm margins

} // namespace

report::Document TSupplierReportForm::build(db::Connection& connection) const
{
    const QString busName = customers::businessName(connection, iCoyCode);
    auto rows = std::make_unique<db::Query>(connection);
    rows->add(QStringLiteral("SELECT * FROM CBSUPP"));
    rows->add(QStringLiteral("WHERE COYNO =:iCoyCode"));
    rows->add(QStringLiteral("ORDER BY BUSNAME"));
    rows->bind(QStringLiteral("iCoyCode"), iCoyCode);

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait);
    r.setTitle(QStringLiteral("CBSupR1"));
    r.setPrintWhenEmpty(true);
    // The query is handed over unopened, and rows is null from here on.
    r.setSource(std::move(rows));

    auto& page = r.pageHeader().setHeight(10);
    page.label(QStringLiteral("Page No."), 0, 0, 18, 5);
    page.pageNumber(18, 0, 15, 5);
    page.label(QStringLiteral("CBSupR1"), 70, 0, 50, 5).center().bold();
    // The caption runs from 130 to 152, where the date starts (190 - 38).
    page.label(QStringLiteral("Printed on : "), kPageWidth - 60, 0, 22, 5);
    page.printDate(kPageWidth - 38, 0, 38, 5, QStringLiteral("dd mmmm yyyy"));
    page.line(0, 7, kPageWidth, 7).pen(0.3);

    r.title()
        .setHeight(12)
        .label(QStringLiteral("Suppliers to : ") + busName, 0, 2, kPageWidth, 7)
        .size(13)
        .bold()
        .center();

    auto& d = r.detail().setHeight(48);
    d.label(QStringLiteral("Code : "), 0, 1, 14, 5).bold();
    d.field(QStringLiteral("SUPPCODE"), 14, 1, 30, 5).bold();
    d.field(QStringLiteral("BUSNAME"), 50, 1, 140, 5).bold().clip();
    d.field(QStringLiteral("DESCR"), 0, 7, kPageWidth, 5).clip();
    // Three address lines, 5 apart: i = 0, 1, 2 prints POST_ADDR1 to POST_ADDR3 at 13, 18 and 23,
    // with the physical address beside them from 95.
    for (int i = 0; i < 3; ++i) {
        d.field(QStringLiteral("POST_ADDR%1").arg(i + 1), 0, 13 + 5 * i, 90, 5).clip();
        d.field(QStringLiteral("PHY_ADDR%1").arg(i + 1), 95, 13 + 5 * i, 95, 5).clip();
    }
    const struct {
        const char* label;
        const char* field;
        double x, y;
    } numbers[] = {{"Mobile: ", "MOBNO", 0, 29},   {"Phone :", "PHONENO", 65, 29}, {"Fax :", "FAXNO", 130, 29},
                   {"E-Mail :", "EMAIL", 0, 35}, {"Contact :", "FULLNAME", 95, 35}};
    for (const auto& n : numbers) {
        d.label(QString::fromLatin1(n.label), n.x, n.y, 17, 5);
        // Only the e-mail field, at x 0 and y 35, is 75 wide: it ends at 0 + 17 + 75 = 92, just
        // short of Contact at 95. At the usual 45, Mobile ends at 62, before Phone at 65.
        d.field(QString::fromLatin1(n.field), n.x + 17, n.y, n.x == 0 && n.y == 35 ? 75 : 45, 5).clip();
    }
    d.text(
         [](const db::Row& row) {
             return row.value(QStringLiteral("GSTREG")).toInt() == 1 ? QStringLiteral("Registered for G.S.T.")
                                                                     : QStringLiteral("Not registered for G.S.T.");
         },
         0, 41, 90, 5)
        .italic();
    // Drawn at 47 in a band 48 high, so it separates one supplier from the next.
    d.line(0, 47, kPageWidth, 47).pen(0.2);
    return r.build();
}

} // namespace purchasing
