// The GST return page and the audit lists, drawn item by item in millimetres.
#include "finreports/GstPrint.h"

#include <QLocale>

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/system/Display.h"

namespace finreports {

namespace {

// Places items on one page.
class Painter {
public:
    // Keeps a reference to the page, not a copy, so a Painter must not be used after its page list
    // has grown: an append may move the pages. That is why the audit report makes a new Painter
    // after each check for room.
    explicit Painter(report::Page& page) : page_(page) {}

    void text(double x, double y, double w, double h, const QString& text, double points = 9, bool bold = false,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, bool wrap = false)
    {
        report::Item item;
        item.kind = report::ItemKind::Text;
        item.rect = QRectF(x, y, w, h);
        item.text = text;
        item.font = report::defaultFont(points);
        item.font.setBold(bold);
        item.alignment = align;
        item.wordWrap = wrap;
        page_.items.append(item);
    }
    // Draws the frame and, 1 mm in from either side, the amount at the right: a 43 mm field leaves
    // 41 mm for the text. The amount goes in both as finished text and as a number with its
    // format, and the two must carry the same prefix.
    void money(double x, double y, double w, double h, sys::Money amount, const QString& prefix = QStringLiteral("$"))
    {
        box(x, y, w, h);
        report::Item item;
        item.kind = report::ItemKind::Text;
        item.rect = QRectF(x + 1, y, w - 2, h);
        item.text = prefix + amount.text();
        item.value = amount.toDouble();
        item.numberFormat = prefix + QStringLiteral("0.00");
        item.font = report::defaultFont(10);
        item.alignment = Qt::AlignRight | Qt::AlignVCenter;
        page_.items.append(item);
    }
    void box(double x, double y, double w, double h, double pen = 0.3, const QColor& fill = {})
    {
        report::Item item;
        item.kind = report::ItemKind::Box;
        item.rect = QRectF(x, y, w, h);
        item.penWidth = pen;
        item.fill = fill;
        page_.items.append(item);
    }
    void line(double x1, double y1, double x2, double y2, double pen = 0.3)
    {
        report::Item item;
        item.kind = report::ItemKind::Line;
        // The rectangle's corners are the line's two ends, so a level line has no height and must
        // not be taken for an empty item.
        item.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
        item.penWidth = pen;
        page_.items.append(item);
    }
    // A box number in a dark square, as the form shows them.
    void number(double x, double y, int n)
    {
        // The black square is added ahead of the digit because the digit is white: it needs the
        // square behind it to be readable.
        box(x, y, 7, 6, 0, Qt::black);
        report::Item item;
        item.kind = report::ItemKind::Text;
        item.rect = QRectF(x, y, 7, 6);
        item.text = QString::number(n);
        item.font = report::defaultFont(9);
        item.font.setBold(true);
        item.color = Qt::white;
        item.alignment = Qt::AlignCenter;
        page_.items.append(item);
    }

private:
    report::Page& page_;
};

// An invalid date gives an empty text, so its place on the page stays blank. Month names follow
// the application's default locale.
QString dateText(const QDate& date, const QString& pattern)
{
    return date.isValid() ? QLocale().toString(date, pattern) : QString();
}

// Draws one return on one page. The upper part sits at fixed positions; from Box 5 down, y carries
// the position, so a change in any step moves everything below it. There is no check for the foot
// of the page: the steps add up to a last line at 279 mm on a page of 297 mm, and anything added
// has to fit in what is left.
void drawReturn(report::Page& page, const GstCompany& c, const SavedGstReturn& r, const GstPageDates& dates)
{
    Painter p(page);
    // A reprint ignores dates.dueDate and derives the date from the period's end, since each
    // return in the list can have a different one. Otherwise the caller's date is used for every
    // page.
    const QDate due = dates.reprint ? gstReprintDueDate(r.period.end) : dates.dueDate;
    // The pattern applies to the From and To dates only. The first of April 2020 reads "1 April
    // 2020" on a reprint and "1 04 2020" otherwise.
    const QString shortPattern = dates.reprint ? QStringLiteral("d MMMM yyyy") : QStringLiteral("d MM yyyy");

    // Heading
    p.text(15, 10, 110, 6, QStringLiteral("Inland Revenue"), 12, true);
    p.text(15, 17, 110, 8, QStringLiteral("Goods and services tax return"), 16, true);
    p.text(150, 10, 45, 7, QStringLiteral("GST 101A"), 14, true, Qt::AlignRight | Qt::AlignVCenter);
    p.text(140, 18, 55, 6, dateText(r.period.end, QStringLiteral("MMMM yyyy")), 10, false,
           Qt::AlignRight | Qt::AlignVCenter);
    // Working figures of a period not yet finalised say so where no one can miss it.
    if (!r.finalised)
        p.text(15, 3, 180, 6, GstNotFinalisedText, 11, true, Qt::AlignCenter);

    // Name, address and due date at the left; registration, period and dates at the right
    p.box(15, 28, 95, 34);
    p.text(17, 29, 91, 6, c.name, 9, true);
    p.text(17, 35, 91, 5, c.address1, 9);
    p.text(17, 40, 91, 5, c.address2, 9);
    p.text(17, 45, 91, 5, c.address3, 9);
    p.text(17, 52, 58, 5, QStringLiteral("This return and any payment are due"), 8);
    p.text(72, 52, 37, 5, dateText(due, QStringLiteral("d MMMM yyyy")), 8, true);

    p.number(115, 28, 1);
    p.text(124, 28, 40, 6, QStringLiteral("Registration number"), 8);
    p.box(165, 28, 30, 6);
    p.text(166, 28, 28, 6, c.gstNumber, 9, true, Qt::AlignCenter);
    p.text(115, 36, 50, 5, QStringLiteral("Period covered by the return"), 8);
    // The period's length comes from the return's own terms and not from the company's current
    // settings, as do the basis and the rate further down.
    p.text(165, 36, 30, 5, gstPeriodWords(r.terms.months), 8, true, Qt::AlignRight | Qt::AlignVCenter);
    p.number(115, 43, 2);
    p.text(124, 43, 12, 6, QStringLiteral("From"), 8);
    p.text(136, 43, 28, 6, dateText(r.period.start, shortPattern), 9, true);
    p.text(165, 43, 6, 6, QStringLiteral("to "), 8);
    p.text(171, 43, 26, 6, dateText(r.period.end, shortPattern), 9, true);
    p.number(115, 51, 3);
    p.text(124, 51, 70, 10, QStringLiteral("Have your name and address changed? If so, attach the details."), 7,
           false, Qt::AlignLeft | Qt::AlignVCenter, true);

    p.text(15, 64, 95, 6, gstBasisWords(r.terms.basis), 10, true);
    p.number(115, 64, 4);
    p.text(124, 64, 40, 6, QStringLiteral("Daytime phone number"), 8);
    p.text(160, 64, 35, 6, c.phone, 9, true, Qt::AlignRight | Qt::AlignVCenter);
    p.line(15, 72, 195, 72, 0.5);

    // Boxes 5 to 15
    struct Row {
        int box;
        QString caption;
        sys::Money amount;
    };
    const GstBoxes& b = r.boxes;
    // The order here is the order down the page, and the box numbers also decide where the section
    // headings go. The captions of Boxes 8 and 12 are made from the return's own rate, so that
    // they agree with the figures saved with it.
    const Row rows[] = {
        {5, QStringLiteral("Total sales and income for the period (including GST and any zero-rated supplies)"), b.box5},
        {6, QStringLiteral("Zero-rated supplies included in Box 5"), b.box6},
        {7, QStringLiteral("Subtract Box 6 from Box 5 and print the answer here"), b.box7},
        {8, box8PrintCaption(r.terms.rate), b.box8},
        {9, QStringLiteral("Adjustments from your calculation sheet"), b.box9},
        {10, QStringLiteral("Add Box 8 and Box 9. This is your total GST collected on sales and income"), b.box10},
        {11, QStringLiteral("Total purchases and expenses (including GST) for which tax invoicing requirements have been met "
                            "excluding any imported goods"), b.box11},
        {12, box12PrintCaption(r.terms.rate), b.box12},
        {13, QStringLiteral("Credit adjustments from your calculation sheet"), b.box13},
        {14, QStringLiteral("Add Box 12 and Box 13. This is your total GST credit for purchases and expenses"), b.box14},
        // The difference without its sign: the box below says whether it is a refund.
        {15, QStringLiteral("Print the difference between Box 10 and Box 14 here"), b.box15.abs()},
    };
    // Eleven rows of 11 mm and two headings of 6 mm follow: 76 + 121 + 12 puts the refund line at
    // 209 mm.
    double y = 76;
    for (const Row& row : rows) {
        // A heading goes above Box 5 and Box 11 and pushes the row down 6 mm. Box 5 is thus drawn
        // at 82, Box 10 at 137, and after the second heading Box 11 at 154.
        const bool section = row.box == 5 || row.box == 11;
        if (section) {
            p.text(15, y, 120, 5, row.box == 5 ? QStringLiteral("Goods and services tax on your sales and income")
                                               : QStringLiteral("Goods and services tax on your purchases and expenses"),
                   9, true);
            y += 6;
        }
        p.text(15, y, 125, 10, row.caption, 8, false, Qt::AlignLeft | Qt::AlignVCenter, true);
        // The caption may wrap within 10 mm while the number and the amount are 6 mm high, so 2 mm
        // down centres them on it.
        p.number(143, y + 2, row.box);
        p.money(152, y + 2, 43, 6, row.amount);
        y += 11;
    }
    // Refund or GST to pay
    p.text(15, y, 120, 10, QStringLiteral("If Box 14 is larger than Box 10 the difference is your GST refund. "
                                          "Otherwise the difference is GST to pay."),
           8, false, Qt::AlignLeft | Qt::AlignVCenter, true);
    p.box(143, y + 2, 5, 5);
    p.text(149, y + 1, 20, 7, QStringLiteral("Refund"), 8);
    p.box(170, y + 2, 5, 5);
    p.text(176, y + 1, 20, 7, QStringLiteral("GST to pay"), 8);
    // Exactly one of the two squares gets the X, by the return's refund flag. Box 15 can't tell
    // the reader, as it is printed without its sign.
    p.text(143, y + 2, 5, 5, r.refund ? QStringLiteral("X") : QString(), 8, true, Qt::AlignCenter);
    p.text(170, y + 2, 5, 5, r.refund ? QString() : QStringLiteral("X"), 8, true, Qt::AlignCenter);
    y += 12;
    p.text(15, y, 180, 5, QStringLiteral("Will you be paying electronically?  Yes / No"), 8);
    y += 6;

    // Declaration
    p.box(15, y, 180, 26);
    p.text(17, y + 1, 60, 5, QStringLiteral("Declaration"), 9, true);
    p.text(17, y + 6, 176, 8, QStringLiteral("The information in this return is true and correct."), 8, false,
           Qt::AlignLeft | Qt::AlignVCenter, true);
    p.text(17, y + 17, 20, 6, QStringLiteral("Signature"), 8);
    p.line(37, y + 22, 120, y + 22, 0.2);
    p.text(125, y + 17, 12, 6, QStringLiteral("Date"), 8);
    p.line(137, y + 22, 192, y + 22, 0.2);
    p.text(150, y + 1, 43, 5, QStringLiteral("Office use only"), 7, false, Qt::AlignRight | Qt::AlignVCenter);
    // The declaration's frame is 26 mm high; the other 4 mm are the gap before the cut line.
    y += 30;

    // Payment slip, behind a cut line
    for (double x = 15; x < 195; x += 4)
        p.line(x, y, x + 2, y, 0.2);
    y += 3;
    p.text(15, y, 100, 6, QStringLiteral("GST payment slip"), 11, true);
    p.text(120, y, 75, 6, QStringLiteral("Inland Revenue"), 9, true, Qt::AlignRight | Qt::AlignVCenter);
    y += 7;
    p.text(15, y, 15, 5, QStringLiteral("Name"), 8);
    p.text(30, y, 98, 5, c.name, 9, true);
    p.text(130, y, 30, 5, QStringLiteral("Registration number"), 8);
    p.text(160, y, 35, 5, c.gstNumber, 9, true, Qt::AlignRight | Qt::AlignVCenter);
    y += 6;
    p.text(15, y, 52, 5, QStringLiteral("Return for the period ending"), 8);
    p.text(67, y, 50, 5, dateText(r.period.end, QStringLiteral("d MMMM yyyy")), 9, true);
    y += 6;
    p.text(15, y, 52, 5, QStringLiteral("This return and payment are due"), 8);
    p.text(67, y, 50, 5, dateText(due, QStringLiteral("d MMM yyyy")), 9, true);
    // Box 16 spans two lines of the slip, hence the 3 mm upwards: with y at 279 the number and its
    // field start at 276.
    p.number(143, y - 3, 16);
    p.text(112, y - 3, 30, 6, QStringLiteral("Amount of payment"), 8, false, Qt::AlignRight | Qt::AlignVCenter);
    // A refund is paid by the tax office: nothing to pay with this slip.
    if (r.refund)
        p.box(152, y - 3, 43, 6);
    else
        p.money(152, y - 3, 43, 6, b.box15);
}

} // namespace

// Reads the heading details of one company. When no row has this code all the fields come back
// empty, and the return then prints with those places blank instead of failing.
GstCompany gstCompany(db::Connection& connection, int coy)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT BUSNAME, ADDRESS1, ADDRESS2, ADDRESS3, PHONENO, GSTNUMBER FROM CBCNTRL WHERE COYCODE = ?"));
    q.bind(1, coy);
    q.open();
    if (q.eof())
        return {};
    auto t = [&](const char* f) { return q.asString(QString::fromLatin1(f)).trimmed(); };
    // The values fill the structure by position, so their order must stay that of the fields in
    // GstCompany.
    return {t("BUSNAME"), t("ADDRESS1"), t("ADDRESS2"), t("ADDRESS3"), t("PHONENO"), t("GSTNUMBER")};
}

// Makes one A4 page, in millimetres, for each return, in the order of the list. An empty list
// gives a document with a title and no pages.
report::Document gstReturnPages(const GstCompany& company, const QList<SavedGstReturn>& returns,
                                const GstPageDates& dates)
{
    report::Document doc;
    doc.pageSize = QSizeF(210, 297);
    doc.title = QStringLiteral("Goods and services tax return");
    for (const SavedGstReturn& r : returns) {
        doc.pages.append(report::Page());
        // The reference to the last page is used only during this call, because the next append
        // may move the pages.
        drawReturn(doc.pages.last(), company, r, dates);
    }
    return doc;
}

// The caption depends on the basis alone; a basis other than these three gets an empty one.
QString gstAuditPreviewCaption(const QString& basis)
{
    if (basis == kGstPayments)
        return QStringLiteral("G.S.T. audit report - payments basis");
    if (basis == kGstInvoice)
        return QStringLiteral("G.S.T. audit report - invoice basis");
    if (basis == kGstHybrid)
        return QStringLiteral("G.S.T. audit report - hybrid basis");
    return {};
}

// Lays out the audit lists section by section and ends with the totals. The lambdas share page and
// y: newPage() sets both, room() calls it when a block doesn't fit, and amounts() writes at the
// current y. The totals of sections and of the whole report are taken from the audit as given, not
// added up from the rows here.
report::Document gstAuditReport(const GstAudit& audit, const QString& companyName, const GstPeriod& period,
                                const QDate& printedOn)
{
    const bool invoice = audit.basis == kGstInvoice;
    report::Document doc;
    // The invoice basis prints upright, every other basis sideways; the margins and columns below
    // follow from this size.
    doc.pageSize = invoice ? QSizeF(210, 297) : QSizeF(297, 210);
    doc.title = invoice ? QStringLiteral("G.S.T. invoice basis audit report for : ") + companyName
                        : QStringLiteral("G.S.T. Audit Report");
    const double left = 12;
    const double right = doc.pageSize.width() - 12;
    const double bottom = doc.pageSize.height() - 12;
    // This is 186 mm upright and 273 mm sideways. The columns start at shares of it, so they
    // stretch with the page: upright, the description starts at 12 + 186 * 0.16 = 41.76 mm.
    const double width = right - left;
    // Columns: code, description, date, amount, GST
    const double cCode = left, cDesc = left + width * 0.16, cDate = left + width * 0.62, cAmt = left + width * 0.72,
                 cGst = left + width * 0.86;
    const double rowH = 5;
    double y = 0;
    report::Page* page = nullptr;
    auto newPage = [&] {
        doc.pages.append(report::Page());
        // The pointer has to be taken again after each append, since the list may have moved its
        // pages.
        page = &doc.pages.last();
        Painter p(*page);
        p.text(left, 8, width, 7, doc.title, 13, true, Qt::AlignHCenter | Qt::AlignVCenter);
        p.text(left, 15, width, 5, companyName, 10, true, Qt::AlignHCenter | Qt::AlignVCenter);
        p.text(left, 21, width, 5,
               QStringLiteral("Transactions between ") + sys::shortDateText(period.start) + QStringLiteral(" and ")
                   + sys::shortDateText(period.end),
               9, false, Qt::AlignHCenter | Qt::AlignVCenter);
        p.text(left, 8, 60, 5, QStringLiteral("Printed on : ") + sys::shortDateText(printedOn), 8);
        // The new page is already in the list, so its size is this page's number, starting at 1.
        p.text(right - 40, 8, 40, 5,
               (invoice ? QStringLiteral("Page : ") : QStringLiteral("Page No. : ")) + QString::number(doc.pages.size()),
               8, false, Qt::AlignRight | Qt::AlignVCenter);
        p.text(cCode, 28, cDesc - cCode, rowH, invoice ? QStringLiteral("Invoice") : QStringLiteral("Account/Reason"), 8, true);
        p.text(cDesc, 28, cDate - cDesc, rowH, QStringLiteral("Description"), 8, true);
        p.text(cDate, 28, cAmt - cDate, rowH, QStringLiteral("Date"), 8, true);
        p.text(cAmt, 28, cGst - cAmt - 2, rowH, QStringLiteral("Amount"), 8, true, Qt::AlignRight | Qt::AlignVCenter);
        p.text(cGst, 28, right - cGst, rowH, invoice ? QStringLiteral("G.S.T.") : QStringLiteral("G.S.T. "), 8, true,
               Qt::AlignRight | Qt::AlignVCenter);
        p.line(left, 33.5, right, 33.5);
        // The first line goes just below the rule under the column headings, at 33.5 mm.
        y = 35;
    };
    // Makes sure that h millimetres are free, starting a page if not. A block ending exactly at
    // the margin still fits: upright, rows of 5 mm from 35 to 285 make 50 to a page. The call can
    // change both page and y, so a Painter or a position taken before it must not be used after
    // it.
    auto room = [&](double h) {
        if (!page || y + h > bottom)
            newPage();
    };
    auto amounts = [&](Painter& p, const GstSums& s, bool bold) {
        p.text(cAmt, y, cGst - cAmt - 2, rowH, s.amount.text(), 8, bold, Qt::AlignRight | Qt::AlignVCenter);
        p.text(cGst, y, right - cGst, rowH, s.gst.text(), 8, bold, Qt::AlignRight | Qt::AlignVCenter);
    };
    // Starting the first page here gives an audit without any rows its headings and totals too,
    // and leaves page set for the banner below.
    newPage();
    if (invoice) {
        Painter(*page).text(left, y, width, rowH, QStringLiteral("************** Invoiced Expenses **************"), 9,
                            true, Qt::AlignHCenter | Qt::AlignVCenter);
        y += rowH;
    }
    // Keeps the income banner to one appearance, ahead of the first income section.
    bool incomeBanner = false;
    for (const GstAuditSection& s : audit.sections) {
        // Sections without rows are left out, except for the first income section on the invoice
        // basis, which must get through to print the banner. If that one is empty, its header and
        // its totals still print under the banner; a second empty income section is skipped.
        if (s.rows.isEmpty() && !(invoice && s.income && !incomeBanner))
            continue;
        if (invoice && s.income && !incomeBanner) {
            incomeBanner = true;
            room(rowH * 3);
            Painter(*page).text(left, y, width, rowH, QStringLiteral("**************  Invoiced Income **************"), 9,
                                true, Qt::AlignHCenter | Qt::AlignVCenter);
            y += rowH;
        }
        // Of these 15 mm the header takes 6, which leaves 9 for at least one row of 5, so a header
        // isn't left alone at the foot of a page.
        room(rowH * 3);
        Painter(*page).text(left, y, width, rowH, s.header, 9, true);
        y += rowH + 1;
        for (const GstAuditRow& r : s.rows) {
            // A long section runs on to the next page under the column headings; its own header is
            // not repeated there.
            room(rowH);
            Painter p(*page);
            p.text(cCode, y, cDesc - cCode - 1, rowH, r.code, 8);
            p.text(cDesc, y, cDate - cDesc - 1, rowH, r.description, 8);
            p.text(cDate, y, cAmt - cDate, rowH, sys::shortDateText(r.date), 8);
            amounts(p, {r.amount, r.gst}, false);
            y += rowH;
        }
        room(rowH + 2);
        Painter p(*page);
        p.line(cAmt, y, right, y, 0.2);
        p.text(cDesc, y + 0.5, cAmt - cDesc - 2, rowH, s.footer, 8, true, Qt::AlignRight | Qt::AlignVCenter);
        // The footer's caption was drawn half a millimetre down; moving y by the same amount puts
        // the totals level with it.
        y += 0.5;
        amounts(p, s.totals, true);
        y += rowH + 3;
    }
    // The rule and the three lines need 1 + 3 * 5 = 16 mm. Reserving 20 at once keeps them
    // together on one page, so the one Painter below stays usable through the whole loop.
    room(rowH * 4);
    Painter p(*page);
    p.line(left, y, right, y, 0.4);
    y += 1;
    // Income less expenses, for the amount and the GST apart: GST of 150 on income and 90 on
    // expenses gives 60, and the figure is negative when the expenses are the larger.
    const GstSums net{audit.income.amount - audit.expenses.amount, audit.income.gst - audit.expenses.gst};
    // The invoice basis puts expenses first, as its banners do, and the other bases put income
    // first. Both branches name the list type because a bare braced list can't be an operand of
    // the conditional operator.
    const QList<std::pair<QString, GstSums>> summary =
        invoice ? QList<std::pair<QString, GstSums>>{{QStringLiteral("Total Expenses :"), audit.expenses},
                                                     {QStringLiteral("Total Income :"), audit.income},
                                                     {QStringLiteral("Net :"), net}}
                : QList<std::pair<QString, GstSums>>{{QStringLiteral("Total Income"), audit.income},
                                                     {QStringLiteral("Total Expenses"), audit.expenses},
                                                     {QStringLiteral("Balances "), net}};
    for (const auto& [caption, sums] : summary) {
        p.text(cDesc, y, cAmt - cDesc - 2, rowH, caption, 9, true, Qt::AlignRight | Qt::AlignVCenter);
        amounts(p, sums, true);
        y += rowH;
    }
    return doc;
}

} // namespace finreports
