// The job schedule layouts.
#include "jobreports/JobScheduleReports.h"

#include <memory>
#include <optional>

#include <QFont>
#include <QHash>

#include "jobreports/LedgerLayout.h"
#include "platform/barcode/Ean13.h"
#include "platform/db/Connection.h"
#include "platform/report/Format.h"

namespace jobreports {

namespace {

// The bar code's picture: 211 by 70 pixels of the screen (96 to the inch), at the right of the
// job's first lines.
constexpr double kPictureX = 132;
// Pixels to millimetres: 211 * 25.4 / 96 is about 55.8, so the picture ends near 187.8.
constexpr double kPictureW = 211 * 25.4 / 96;
// 70 * 25.4 / 96 is about 18.5 mm.
constexpr double kPictureH = 70 * 25.4 / 96;
// Text beside the picture ends at 130, leaving a gap of 2 before it.
constexpr double kTextW = kPictureX - 2;
constexpr double kPoints = 9;
const QString kDates = QStringLiteral("dd mmm yyyy");

// A null value converts to 0 and therefore reads as low priority.
QString priorityText(const QVariant& priority)
{
    switch (priority.toInt()) {
    case 0:
        return QStringLiteral("Low priority");
    case 1:
        return QStringLiteral("Medium priority");
    case 2:
        return QStringLiteral("High priority");
    default:
        // The job card writes only those three; anything else has no name.
        return {};
    }
}

// The customer of a job (its name, phone and e-mail), read once per customer.
class Customers {
public:
    struct Found {
        QString name;
        QString phone;
        QString email;
    };
    // The two tables are joined on CLIENTCOY, so a customer without a CLIWIP row is not found at
    // all, not even by name.
    Customers(db::Connection& connection, int coyCode)
        : q_(connection, coyCode,
             {QStringLiteral("SELECT C.FULLNAME, W.PHONENUM, W.EMAILID FROM CLIENTS C, CLIWIP W"),
              QStringLiteral("WHERE C.CLICODE =:sCliCode"),
              QStringLiteral("AND ") + companyCheck(QStringLiteral("C.COYCODE"), CompanyAs::Text),
              QStringLiteral("AND W.CLIENTCOY = C.CLIENTCOY")})
    {
    }
    // Uses the first row only. A code that is not found is kept too, with three empty texts, so it
    // is not queried again for the customer's next job.
    Found find(const QString& code)
    {
        const auto known = found_.constFind(code);
        if (known != found_.constEnd())
            return *known;
        db::Query& q = q_.run({{QStringLiteral("sCliCode"), code}});
        Found f;
        if (!q.eof())
            f = {q.asString(QStringLiteral("FULLNAME")).trimmed(), q.asString(QStringLiteral("PHONENUM")).trimmed(),
                 q.asString(QStringLiteral("EMAILID")).trimmed()};
        found_.insert(code, f);
        return f;
    }

private:
    JobQuery q_;
    QHash<QString, Found> found_;
};

// A staff member's name, read once per code; none when the code is not on file.
class Staff {
public:
    // TIMCODE is checked against the integer company code, whereas the customer query above
    // compares the text form.
    Staff(db::Connection& connection, int coyCode)
        : q_(connection, coyCode,
             {QStringLiteral("SELECT EMPFULLNA FROM TIMCODE"),
              QStringLiteral("WHERE ") + companyCheck(QStringLiteral("COYCODE"), CompanyAs::Integer),
              QStringLiteral("AND EMPCODE =:sEmpCode")})
    {
    }
    // No value means the code has no row; an empty string means the row exists but its name is
    // blank. Both results are kept, so each code costs one query.
    std::optional<QString> find(const QString& code)
    {
        const auto known = found_.constFind(code);
        if (known != found_.constEnd())
            return *known;
        db::Query& q = q_.run({{QStringLiteral("sEmpCode"), code}});
        std::optional<QString> name;
        if (!q.eof())
            name = q.asString(QStringLiteral("EMPFULLNA")).trimmed();
        found_.insert(code, name);
        return name;
    }

private:
    JobQuery q_;
    QHash<QString, std::optional<QString>> found_;
};

// What the block of the job being printed shows beside the job card's own fields.
struct Block {
    // One block is shared by the band's items and refilled for each job, so its values hold only
    // while that job prints.
    Customers::Found customer;
    QString staff;
    sys::Money billed;
    sys::Money paid;
};

report::TextItem line(report::Band& band, report::ValueFn value, double x, double w, int lineNo)
{
    return band.text(std::move(value), x, lineNo * LineHeight, w, LineHeight).size(kPoints);
}

// The field name is captured by value because the function is called long after this one has
// returned.
report::ValueFn text(const QString& fieldName)
{
    return [fieldName](const db::Row& r) { return QVariant(r.asString(fieldName).trimmed()); };
}

// The first lines every block starts with: customer and job, the customer's name, the job's
// description; and the bar code at their right, `stretched` over the picture area or in the
// symbol's own proportions.
void blockStart(report::Band& band, const std::shared_ptr<Block>& block, bool stretched)
{
    line(band, [](const db::Row& r) {
        return QVariant(r.asString(QStringLiteral("CLICODE")).trimmed() + QStringLiteral("   ")
                        + r.asString(QStringLiteral("JOBNO")).trimmed());
    }, 0, kTextW, 0).bold().clip();
    line(band, [block](const db::Row&) { return QVariant(block->customer.name); }, 0, kTextW, 1).clip();
    line(band, text(QStringLiteral("DESC")), 0, kTextW, 2).clip();
    double width = kPictureW;
    if (!stretched) {
        // The sample is encoded only to learn the proportions of a symbol; the digits printed come
        // from CLIJOBNO.
        const barcode::Symbol sample = barcode::encodeEan13(QStringLiteral("4006381333931"));
        // The height stays fixed and the width follows: a symbol twice as wide as high would get
        // about 37 mm. Multiplying by kPictureH first keeps the division in floating point.
        width = kPictureH * sample.width / sample.height;
    }
    band.barcode(QStringLiteral("CLIJOBNO"), kPictureX, 0.5, width, kPictureH).digitsFont(QFont(QStringLiteral("Tahoma"), 8));
}

report::ValueFn bay()
{
    return [](const db::Row& r) {
        return QVariant(QStringLiteral("Bay No. :  ") + QString::number(r.asInt(QStringLiteral("BAYNO"))));
    };
}

report::ValueFn priority()
{
    return [](const db::Row& r) { return QVariant(priorityText(r.value(QStringLiteral("PRIORITY")))); };
}

// A column title, bold and underlined.
void title(report::Band& band, const QString& text, double x, double w, bool right = false)
{
    report::TextItem t = band.label(text, x, 0.5, w, LineHeight).bold().underline().size(kPoints);
    if (right)
        t.right();
}

} // namespace

// Lists jobs by planned finish. BETWEEN takes in both end dates, and a job card without an ENDDATE
// never matches. Each printed job then triggers the customer, staff and debtor look-ups, the first
// two answered from memory when the code has been seen before.
report::Document TJobsStartEndReptForm::build(const QString& dataFolder, const JobDatesChoice& c)
{
    // The layout reads through a connection of its own.
    const std::unique_ptr<db::Connection> own = db::Connection::openFolder(dataFolder);
    JobLayout l(*own, c.iCoyCode, QStringLiteral("TJobsStartEndReptForm"));
    const double width = pageWidth(QStringLiteral("TJobsStartEndReptForm"));
    // Every job card of the company, whatever its state.
    l.r.setSource(openStatement(*own, c.iCoyCode,
                                {QStringLiteral("SELECT CLICODE, JOBNO, CLIJOBNO, DESC, EMPCODE, BAYNO, PRIORITY, "
                                                "STARTDATE, ENDDATE FROM CLIJOBS"),
                                 QStringLiteral("WHERE COYCODE =:sCoyCode"),
                                 QStringLiteral("AND (ENDDATE BETWEEN :StartDate AND :EndDate)"), QStringLiteral("ORDER BY ENDDATE")},
                                {{QStringLiteral("StartDate"), c.from}, {QStringLiteral("EndDate"), c.to}}));

    report::Band& heading = l.r.title();
    heading.setHeight(16);
    heading.label(QStringLiteral("Jobs schedule"), 0, 0, width, 7).size(14).bold().center();
    heading.label(QStringLiteral("Jobs planned to finish between ") + report::shortDate(c.from) + QStringLiteral(" and ")
                      + report::shortDate(c.to),
                  0, 8, width, 6)
        .bold()
        .center();
    report::Band& columns = l.r.columnHeader();
    columns.setHeight(LineHeight + 2);
    title(columns, QStringLiteral("Client / Job"), 0, 60);
    title(columns, QStringLiteral("Planned start"), 62, 28);
    title(columns, QStringLiteral("Planned finish"), 92, 28);
    title(columns, QStringLiteral("Amount billed"), 122, 32, true);
    title(columns, QStringLiteral("Amount paid"), 156, 34, true);

    // The block and the look-ups are held by shared pointers because the print functions keep
    // copies of them beyond this scope's own variables.
    auto block = std::make_shared<Block>();
    auto customers = std::make_shared<Customers>(*own, c.iCoyCode);
    auto staff = std::make_shared<Staff>(*own, c.iCoyCode);
    // Both sums come from one run. For a job without debtor rows SUM gives NULL, which moneyAt()
    // turns into 0, so the amounts print as 0.00.
    auto debts = std::make_shared<JobQuery>(
        *own, c.iCoyCode,
        QStringList{QStringLiteral("SELECT SUM(AMOUNT), SUM(AMTPAID) FROM DEBTORS"),
                    QStringLiteral("WHERE ") + companyCheck(QStringLiteral("COYCODE"), CompanyAs::Text),
                    QStringLiteral("AND CLIJOBNO =:sJobNo")});
    report::Band& job = l.r.detail();
    job.setHeight(6 * LineHeight + 3);
    // Has to fill the block before the items below read it; each field used here is set for every
    // job, so nothing carries over from the previous one.
    job.onPrint([block, customers, staff, debts](const db::Row& r) {
        block->customer = customers->find(r.asString(QStringLiteral("CLICODE")).trimmed());
        const QString emp = r.asString(QStringLiteral("EMPCODE")).trimmed();
        // A job without a staff code and a code that is not on file print different texts, so the
        // empty code is tested before the search.
        if (emp.isEmpty()) {
            block->staff = NoStaffText;
        } else {
            const std::optional<QString> name = staff->find(emp);
            block->staff = name ? *name : StaffNotFoundText;
        }
        db::Query& sums = debts->run({{QStringLiteral("sJobNo"), r.asString(QStringLiteral("JOBNO")).trimmed()}});
        block->billed = moneyAt(sums, 0);
        block->paid = moneyAt(sums, 1);
    });
    // Stretched, the bar code fills the whole picture width of about 55.8 mm.
    blockStart(job, block, true);
    line(job, bay(), 0, kTextW, 3);
    line(job, [block](const db::Row&) { return QVariant(block->staff); }, 0, kTextW, 4).clip();
    line(job, priority(), 0, 60, 5);
    line(job, [](const db::Row& r) { return r.value(QStringLiteral("STARTDATE")); }, 62, 28, 5).date(kDates);
    line(job, [](const db::Row& r) { return r.value(QStringLiteral("ENDDATE")); }, 92, 28, 5).date(kDates);
    // The sum stays a money value until here and becomes a number only for the mask.
    line(job, [block](const db::Row&) { return QVariant(block->billed.toDouble()); }, 122, 32, 5).mask(AmountMask).right();
    line(job, [block](const db::Row&) { return QVariant(block->paid.toDouble()); }, 156, 34, 5).mask(AmountMask).right();
    return l.build();
}

// Lists jobs by planned start, optionally for one staff member, one job, or both, since the
// conditions are joined by AND. Its amounts are read from the job card itself, so no debtor query
// runs.
report::Document TEmpJobsStartEndReptForm::build(const QString& dataFolder, const StaffScheduleChoice& c)
{
    // Declared before the layout and the look-ups so that it is destroyed after them: they all
    // read through this connection.
    const std::unique_ptr<db::Connection> own = db::Connection::openFolder(dataFolder);
    JobLayout l(*own, c.iCoyCode, QStringLiteral("TEmpJobsStartEndReptForm"));
    const double width = pageWidth(QStringLiteral("TEmpJobsStartEndReptForm"));
    QStringList sql{QStringLiteral("SELECT CLICODE, JOBNO, CLIJOBNO, DESC, EMPCODE, BAYNO, PRIORITY, STARTDATE, ENDDATE, "
                                   "LOCATION1, LOCATION2, LOCATION3, TOTALCHARG, YTDBILLED, YTDPAID FROM CLIJOBS"),
                    QStringLiteral("WHERE COYCODE =:sCoyCode")};
    // Supplies both dates even when the period has no From date, because the statement names both
    // parameters in any case.
    QVariantMap parameters = periodParameters(c.period);
    // The condition and its parameter are added together, so the statement never receives a
    // parameter it does not mention. An empty code means all staff.
    if (!c.sEmpCode.isEmpty()) {
        sql << QStringLiteral("AND EMPCODE =:sEmpCode");
        parameters.insert(QStringLiteral("sEmpCode"), c.sEmpCode);
    }
    // A job chosen in the dialog narrows the schedule to that job card.
    if (c.jobSelected) {
        sql << QStringLiteral("AND JOBNO =:sJobNo");
        parameters.insert(QStringLiteral("sJobNo"), c.sJobNo.trimmed());
    }
    // Appended last because ORDER BY has to follow the optional conditions.
    sql << QStringLiteral("AND (STARTDATE BETWEEN :StartDate AND :EndDate)") << QStringLiteral("ORDER BY STARTDATE");
    l.r.setSource(openStatement(*own, c.iCoyCode, sql, parameters));

    // A plain local is enough: the name is needed once, for the heading, and no print function
    // keeps it.
    Staff staff(*own, c.iCoyCode);
    QString manager;
    // A code that is not on file still prints, without a name after it. With no code the text
    // stays empty and its heading line is blank.
    if (!c.sEmpCode.isEmpty())
        manager = QStringLiteral("Jobs manager:  ") + c.sEmpCode + QLatin1Char(' ')
                  + staff.find(c.sEmpCode.trimmed()).value_or(QString());
    report::Band& heading = l.r.title();
    heading.setHeight(21);
    heading.label(QStringLiteral("Projects schedule"), 0, 0, width, 7).size(14).bold().center();
    heading.label(QStringLiteral("For jobs starting between  ") + report::shortDate(c.period.start()) + QStringLiteral(" and  ")
                      + report::shortDate(c.period.to),
                  0, 8, width, 6)
        .bold()
        .center();
    heading.label(manager, 0, 14, width, 6).bold().center();
    report::Band& columns = l.r.columnHeader();
    columns.setHeight(LineHeight + 2);
    title(columns, QStringLiteral("Client / Job"), 0, 60);
    title(columns, QStringLiteral("Planned start"), 62, 26);
    title(columns, QStringLiteral("Balance charged"), 90, 32, true);
    title(columns, QStringLiteral("Y.T. D. Billed"), 124, 32, true);
    title(columns, QStringLiteral("Y.T.D.  Paid"), 158, 32, true);

    auto block = std::make_shared<Block>();
    auto customers = std::make_shared<Customers>(*own, c.iCoyCode);
    report::Band& job = l.r.detail();
    job.setHeight(8 * LineHeight + 3);
    // Only the customer is filled in; this layout prints none of the block's staff or sums.
    job.onPrint([block, customers](const db::Row& r) {
        block->customer = customers->find(r.asString(QStringLiteral("CLICODE")).trimmed());
    });
    // Here the symbol keeps its own proportions within the same picture height.
    blockStart(job, block, false);
    line(job, text(QStringLiteral("LOCATION1")), 0, 70, 3).clip();
    // Starts at 72 and ends at 130, the edge of the text area.
    line(job, [block](const db::Row&) { return QVariant(block->customer.phone); }, 72, kTextW - 72, 3).clip();
    line(job, text(QStringLiteral("LOCATION2")), 0, 70, 4).clip();
    // Unlike the phone above, the e-mail may run to the full page width, which leaves room for
    // long addresses.
    line(job, [block](const db::Row&) { return QVariant(block->customer.email); }, 72, width - 72, 4).clip();
    line(job, text(QStringLiteral("LOCATION3")), 0, 70, 5).clip();
    line(job, bay(), 0, 70, 6);
    line(job, priority(), 0, 60, 7);
    line(job, [](const db::Row& r) { return r.value(QStringLiteral("STARTDATE")); }, 62, 26, 7).date(kDates);
    // `job` is captured by reference only because the helper is used up within this function; the
    // field name is copied into the item's own function, which outlives it.
    const auto amount = [&job](const char* name, double x) {
        line(job, [f = QString::fromLatin1(name)](const db::Row& r) { return QVariant(r.asMoney(f).toDouble()); }, x, 32, 7)
            .mask(AmountMask)
            .right();
    };
    // The x positions match the column titles at 90, 124 and 158; the helper supplies the same
    // width of 32.
    amount("TOTALCHARG", 90);
    amount("YTDBILLED", 124);
    amount("YTDPAID", 158);
    return l.build();
}

} // namespace jobreports
