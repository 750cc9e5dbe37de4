// The printed requisition, and the bands it shares with the report of requisitions.
#include "purchasing/Requisition.h"

#include <QFont>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Row.h"
#include "platform/db/RowById.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "purchasing/Requisitions.h"

namespace purchasing {

namespace {

// Lays out the printed requisition: a title with the business name, a block of facts for the
// requisition, its lines in a table and a closing rule. TRequisition::build opens the way by
// setting a one-requisition query as the source and calls addRequisitionBands, which adds the
// detail band and a nested query for the lines. That nested query is made from the current master
// row, so the same bands also serve a source with many requisitions. preview builds the document
// and shows it.
QFont printFont(double points = 10)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

// A company with no control row gives an empty text, and the title then ends after its fixed
// words.
QString businessName(db::Connection& connection, int coyCode)
{
    return connection.scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {coyCode}).toString().trimmed();
}

} // namespace

void addRequisitionBands(report::Report& r, db::Connection& connection, int coyCode, bool signature)
{
    // A4 is 210 wide, and the two side margins of 10 set in build leave 190. The column positions
    // below are laid out to end at this width, the last one at 164 + 26.
    const double width = 190;
    report::Band& block = r.detail();
    const struct {
        const char* caption;
        const char* field;
    } facts[] = {{"Date :", "REQDATE"}, {"Requisition No. :", "REQNO"}, {"Who by : ", "WHOFOR"}, {"Reason : ", "REASON"}};
    // y runs down the band as things are added. Four facts of 5.5 take it from 2 to 24; the
    // signature adds 3 and 6, giving 33, so the rule is at 34 and the height 36. Without a
    // signature they are 25 and 27.
    double y = 2;
    for (const auto& fact : facts) {
        block.label(QLatin1String(fact.caption), 0, y, 35, 5).font(printFont());
        auto item = block.field(QLatin1String(fact.field), 36, y, 150, 5).font(printFont());
        // The date gets a format; the other facts are cut to their box so that a long reason
        // cannot run over the next row.
        if (QLatin1String(fact.field) == QLatin1String("REQDATE"))
            item.date(QStringLiteral("dd mmmm yyyy"));
        else
            item.clip();
        y += 5.5;
    }
    if (signature) {
        y += 3;
        block.label(QStringLiteral("Signature :"), 0, y, 35, 5).font(printFont());
        block.label(QString(44, QLatin1Char('_')), 36, y, 100, 5).font(printFont());
        y += 6;
    }
    block.line(0, y + 1, width, y + 1).pen(0.3);
    block.setHeight(y + 3);

    // Called with a master row to supply that requisition's lines. The company is captured by
    // value because this function's own parameter is gone by the time the report is built; the
    // connection is held by reference and must live until then.
    report::SubDetail& lines = r.subDetail([&connection, coyCode](const db::Row& master) {
        auto q = std::make_unique<db::Query>(connection);
        // The left join keeps a line whose code is no longer in MATERIALS; it prints with a blank
        // description.
        q->setSql(QStringLiteral("SELECT D.MATCODE, M.MATDESC, D.QUANTITY FROM CBREQDET D "
                                 "LEFT JOIN MATERIALS M ON M.COYCODE = ? AND M.MATCODE = D.MATCODE "
                                 "WHERE D.REQNOCOY = ? ORDER BY %1")
                      .arg(db::identity(QStringLiteral("D"))));
        // The values follow the order of the question marks: the company for the join comes first,
        // then the key made of requisition number and company.
        q->bind(1, coyCode);
        q->bind(2, requisitionKey(master.asString(QStringLiteral("REQNO")), coyCode));
        return report::Source(std::move(q));
    });
    lines.header().setHeight(7);
    lines.header().label(QStringLiteral("Code"), 0, 0, 40, 5).font(printFont()).bold();
    lines.header().label(QStringLiteral("Description"), 42, 0, 120, 5).font(printFont()).bold();
    lines.header().label(QStringLiteral("Quantity"), 164, 0, 26, 5).font(printFont()).bold().right();
    lines.header().line(0, 6, width, 6).pen(0.2);
    lines.detail().setHeight(5);
    lines.detail().field(QStringLiteral("MATCODE"), 0, 0, 40, 5).font(printFont()).clip();
    // The description wraps where the code is clipped, so a long description is printed in full.
    lines.detail().field(QStringLiteral("MATDESC"), 42, 0, 120, 5).font(printFont()).wrap();
    lines.detail().field(QStringLiteral("QUANTITY"), 164, 0, 26, 5).font(printFont()).mask(QStringLiteral("0.00")).right();
    lines.footer().setHeight(4);
}

TRequisition::TRequisition(db::Connection& connection) : caption(kRequisitionCaption), connection_(connection)
{
}

// Expects iCoyCode and sReqNum to be set by the caller. The number is trimmed once and then used
// for both the query and the title.
report::Document TRequisition::build()
{
    const QString reqNo = sReqNum.trimmed();
    auto rows = std::make_unique<db::Query>(connection_);
    rows->setSql(QStringLiteral("SELECT * FROM CBREQUISITION WHERE COYCODE = ? AND REQNO = ?"));
    rows->bind(1, iCoyCode);
    rows->bind(2, reqNo);

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {10, 10, 10, 10});
    r.setTitle(kRequisitionCaption + QLatin1Char(' ') + reqNo);
    r.setPrintWhenEmpty(true);
    const double width = 190;
    report::Band& title = r.title();
    title.setHeight(12);
    title.label(QStringLiteral("Stock Requisitions ") + businessName(connection_, iCoyCode), 0, 0, width, 8)
        .font(printFont(12)).bold().center();
    // The report takes over the query here, and rows is empty afterwards.
    r.setSource(std::move(rows));
    addRequisitionBands(r, connection_, iCoyCode, true);
    report::Band& closing = r.summary();
    closing.setHeight(4);
    closing.line(0, 1, width, 1).pen(0.2);
    return r.build();
}

// The window is captioned from the caption member, which the caller may change; the document's own
// title does not follow it.
void TRequisition::preview(QWidget* owner)
{
    report::Preview::show(build(), caption, {}, owner);
}

} // namespace purchasing
