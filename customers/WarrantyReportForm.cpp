// The registrations report layout.
#include "customers/WarrantyReportForm.h"

#include <memory>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

#include "company/LinkKeys.h"
#include "customers/WarrantyDiagForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"

namespace customers {

// Turns the choices of the registrations dialog into a printable document. The caller sets the
// company, action code and status, readDialog adds the customer and date choices, and buildReport
// then composes one query over CLICONTACT from whichever conditions apply. The open query becomes
// the report's source, and the bands laid out after it name the query's columns, so a field used
// in a band has to be in the result.
void TWarrantyReportForm::readDialog(const TWarrantyDiagForm& dialog)
{
    bSelectedCustomer = dialog.SelectedCheck->isChecked();
    sCodeText = dialog.CodeEdit->text();
    dFrom = dialog.FromDatePicker->date();
    dTo = dialog.ToDatePicker->date();
}

report::Document TWarrantyReportForm::buildReport(db::Connection& connection)
{
    auto q = std::make_unique<db::Query>(connection);
    q->add(QStringLiteral("SELECT * FROM CLICONTACT"));
    q->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q->bind(QStringLiteral(":iCoyCode"), iCoyCode);
    // Each optional condition adds its text and its value together, so no parameter is left in the
    // SQL without a value.
    if (!sConCode.isEmpty()) {
        q->add(QStringLiteral("AND CONCODE =:sConCode"));
        q->bind(QStringLiteral(":sConCode"), sConCode);
    }
    if (bSelectedCustomer) {
        q->add(QStringLiteral("AND CLIENTCOY =:sCliCoy"));
        // CLIENTCOY holds the customer code and company combined, so the typed code has to be
        // turned into the same key before comparing.
        q->bind(QStringLiteral(":sCliCoy"), company::linkKey(sCodeText, iCoyCode));
    }
    // Both ends of the range are included, and rows without a finish date are left out.
    q->add(QStringLiteral("AND CONDATE >=:dFrom AND CONDATE <=:dTo AND CONDATE <> ''"));
    // ISO text puts the year first, so comparing as text also compares by date: 2025-09-30 sorts
    // before 2025-10-01.
    q->bind(QStringLiteral(":dFrom"), dFrom.toString(Qt::ISODate));
    q->bind(QStringLiteral(":dTo"), dTo.toString(Qt::ISODate));
    // ALL matches neither test and adds no condition, so open and closed actions are both listed.
    if (sStatus == QLatin1String("OPEN"))
        q->add(QStringLiteral("AND CLOSED = 0"));
    else if (sStatus == QLatin1String("CLOSED"))
        q->add(QStringLiteral("AND CLOSED = 1"));
    q->add(QStringLiteral("ORDER BY CONDATE"));
    q->open();

    report::Report r;
    // A4 is 210 mm wide, and margins of 12 on each side leave 186. The bands are laid out to that
    // width: the last column starts at 133 and is 53 wide, and the page number starts at 150 and
    // is 36 wide.
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {12, 12, 12, 12});
    r.setTitle(QStringLiteral("Registrations report"));
    // A range with no matches still gives a page with its title, so the reader sees which dates
    // were searched.
    r.setPrintWhenEmpty(true);
    // Ownership of the query moves to the report, so q is null from here on and must not be used
    // again.
    r.setSource(std::move(q));
    r.title().setHeight(16);
    r.title().label(bSelectedCustomer ? QStringLiteral("Registration report for selected customer.")
                                      : QStringLiteral("Registration report for all customers."),
                    0, 0, 186, 8).size(13).bold();
    // In these masks mmm is the month, unlike Qt's own date formats, where lower-case m means
    // minutes.
    r.title().label(QStringLiteral("For Registrations that expire between  ")
                        + report::formatDate(dFrom, QStringLiteral("d mmm yyyy")) + QStringLiteral(" and ")
                        + report::formatDate(dTo, QStringLiteral("d mmm yyyy")),
                    0, 9, 186, 6);
    r.columnHeader().setHeight(7);
    // The lefts and widths here are repeated in the detail band, so a column has to be moved in
    // both places to stay under its heading.
    r.columnHeader().label(QStringLiteral("Item Code "), 0, 0, 35, 6).bold();
    r.columnHeader().label(QStringLiteral("Description "), 36, 0, 70, 6).bold();
    r.columnHeader().label(QStringLiteral("Purchased on"), 107, 0, 25, 6).bold();
    r.columnHeader().label(QStringLiteral("Finishes on"), 133, 0, 53, 6).bold();
    auto& customer = r.group(QStringLiteral("CLICODE"));
    customer.header().setHeight(7);
    customer.header().label(QStringLiteral("Customer  :"), 0, 1, 22, 5).bold();
    customer.header().field(QStringLiteral("CLICODE"), 23, 1, 25, 5).bold();
    // The name is looked up each time the header prints.
    customer.header().text([&connection](const db::Row& row) {
        // The lookup uses the combined key, because a customer code identifies a customer only
        // together with its company. The lambda holds the connection by reference, so the
        // connection must outlive every call to it; a key with no customer prints an empty name.
        return connection.scalar(QStringLiteral("SELECT FULLNAME FROM CLIENTS WHERE CLIENTCOY = ?"),
                                 {row.asString(QStringLiteral("CLIENTCOY"))}).toString();
    }, 50, 1, 136, 5).bold();
    customer.footer().setHeight(2);
    r.detail().setHeight(6);
    r.detail().field(QStringLiteral("MATCODE"), 0, 0, 35, 5);
    r.detail().field(QStringLiteral("CONDESC"), 36, 0, 70, 5);
    r.detail().field(QStringLiteral("OPENDATE"), 107, 0, 25, 5).date(QStringLiteral("d mmm yyyy"));
    // The finish date and the time in FINACT are joined into one text here, since a plain field
    // shows a single column.
    r.detail().text([](const db::Row& row) {
        return report::formatDate(row.asDate(QStringLiteral("CONDATE")), QStringLiteral("dddd d mmmm yyyy"))
               + QStringLiteral(" At : ") + row.asString(QStringLiteral("FINACT"));
    }, 133, 0, 53, 5).wrap();
    r.pageFooter().setHeight(6);
    r.pageFooter().pageNumber(150, 0, 36, 5, QStringLiteral("Page # %1")).right();
    return r.build();
}

} // namespace customers
