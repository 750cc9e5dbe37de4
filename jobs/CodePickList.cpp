// The family of code pick lists over the job-costing code tables.
#include "jobs/CodePickList.h"

#include "jobs/CodeTables.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"

namespace jobs {

namespace {

// Shows one company's rows of a code table for picking. openRows reads the control row, puts its
// business name into the caption and returns a query that is already open and belongs to the
// caller. Each row carries a RECNO, which the optional striping set up in the constructor reads to
// choose the colour.
const QColor kSkyBlue(166, 202, 240);

} // namespace

CodePickList::CodePickList(QWidget* parent, const Setup& setup)
    : ui::GridPickListForm(parent, {.section = setup.section,
                                    .selectText = setup.selectText,
                                    .exitText = setup.exitText,
                                    .columns = setup.columns,
                                    .codeField = setup.codeField})
{
    if (setup.hubBackground)
        setBackgroundColour(ui::HubColour);
    if (setup.striped) {
        // Record numbers count from 1: odd records sky blue, even ones the window colour.
        DBGrid1->setRowColour([](const QVariantMap& row) -> std::optional<QColor> {
            if (row.value(QStringLiteral("RECNO")).toInt() % 2 == 1)
                return kSkyBlue;
            return std::nullopt;
        });
    }
}

CodePickList::~CodePickList() = default;

std::unique_ptr<db::Query> CodePickList::openRows(db::Connection& connection)
{
    const ControlRow control = controlRow(connection, iCoyCode);
    setWindowTitle(captionFor(control.busName));
    // A blank order would leave both ORDER BY clauses empty and the SQL invalid.
    const QString order = orderBy().isEmpty() ? db::identity() : orderBy();
    auto rows = std::make_unique<db::Query>(connection);
    // Numbering comes after the company filter, so RECNO starts at 1 without gaps for the stripes
    // to follow.
    rows->setSql(QStringLiteral("SELECT T.*, ROW_NUMBER() OVER (ORDER BY %1) AS RECNO FROM %2 T"
                                " WHERE COYCODE = :iCoyCode ORDER BY %1")
                     .arg(order, tableName()));
    rows->bind(QStringLiteral("iCoyCode"), control.coyCode);
    rows->open();
    return rows;
}

} // namespace jobs
