// The chart of accounts audit list.
#include "company/AcctAudRptForm.h"

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"

namespace company {

// Lists one company's ledger accounts in code order and previews the list. build() queries the
// accounts and lays out the page, or returns nothing when the company has none; Preview() opens
// the connection, calls build() and shows the result. Errors are caught in Preview(), so a caller
// of build() has to handle them itself.
std::optional<report::Document> TAcctAudRptForm::build(db::Connection& connection) const
{
    const QString busName = company::companySettings(connection, iCoyCode).name;
    db::Query rows(connection);
    rows.add(QStringLiteral("SELECT * FROM CBACCDET"));
    rows.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    rows.add(QStringLiteral("ORDER BY ACCTCODE"));
    rows.bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
    rows.open();
    // Leaves before any layout, so an empty company yields no document rather than a page of
    // headings.
    if (rows.isEmpty())
        return std::nullopt;

    report::Report r;
    // A4 portrait is 210 mm wide; less side margins of 15 and 10 that leaves 185, where the last
    // column ends (154 + 31).
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {15, 10, 10, 10});
    r.setTitle(QStringLiteral("Quillfens Coinmarsh - chart of accounts "));
    r.setSource(rows);
    r.pageHeader().setHeight(7).pageNumber(150, 0, 35, 5, QStringLiteral("Page : %1")).right();
    auto& title = r.title();
    title.setHeight(22);
    title.label(QStringLiteral("Quillfens Coinmarsh - chart of accounts "), 0, 0, 130, 7).size(14).bold();
    title.label(QStringLiteral("Printed : "), 130, 0, 20, 5);
    title.printDate(150, 0, 35, 5, QStringLiteral("d mmm yyyy"));
    title.label(busName, 0, 9, 185, 6).size(12);
    // Each column keeps to its own box: "Not Active" and "G.S.T. Applies" fit whole, and a long
    // description wraps within its column rather than running into the type.
    auto& head = r.columnHeader();
    head.setHeight(7);
    head.label(QStringLiteral("Code"), 0, 0, 30, 5).bold();
    head.label(QStringLiteral("Description"), 32, 0, 76, 5).bold();
    head.label(QStringLiteral("Type"), 110, 0, 18, 5).bold();
    head.label(QStringLiteral("Status"), 130, 0, 22, 5).bold();
    head.label(QStringLiteral("G.S.T. Applies"), 154, 0, 31, 5).bold().right();
    head.line(0, 6, 185, 6);
    // The query picks a single company, so the whole list forms one group.
    r.group(QStringLiteral("COYCODE"));
    auto& detail = r.detail();
    detail.setHeight(5);
    detail.field(QStringLiteral("ACCTCODE"), 0, 0, 30, 5);
    detail.field(QStringLiteral("DESCR"), 32, 0, 76, 5).wrap();
    // The same rule as in the account boxes: any type but "EXP" counts as income.
    detail.text([](const db::Row& row) -> QVariant {
        return row.asString(QStringLiteral("TYPECODE")) == QStringLiteral("EXP") ? QStringLiteral("Expense") : QStringLiteral("Income");
    }, 110, 0, 18, 5);
    detail.text([](const db::Row& row) -> QVariant {
        // Only a stored 1 counts as active; 0 or any other number prints "Not Active".
        return row.asInt(QStringLiteral("ACTACTIVE")) == 1 ? QStringLiteral("Active") : QStringLiteral("Not Active");
    }, 130, 0, 22, 5);
    detail.text([](const db::Row& row) -> QVariant {
        return row.asInt(QStringLiteral("GSTAPPLIES")) == 1 ? QStringLiteral("Yes") : QStringLiteral("No");
    }, 154, 0, 31, 5).right();
    return r.build();
}

bool TAcctAudRptForm::Preview(QWidget* parent) const
{
    // Declared outside the try block because the connection is closed at its end, while the
    // document is still needed for the preview.
    std::optional<report::Document> doc;
    try {
        db::Connection connection;
        doc = build(connection);
    } catch (const std::exception& e) {
        ui::showError(QString::fromStdString(e.what()));
        return false;
    }
    // No accounts also gives false, but without a message, unlike an error; a caller that wants to
    // tell the user must do so itself.
    if (!doc)
        return false;
    report::Preview::show(std::move(*doc), caption, {}, parent);
    return true;
}

} // namespace company
