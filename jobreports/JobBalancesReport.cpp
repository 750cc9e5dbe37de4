// The job ledger balances layout.
#include "jobreports/JobBalancesReport.h"

#include <memory>

#include "jobreports/JobLayout.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"

namespace jobreports {

namespace {

// The figure columns: timesheet, plant, materials, paid, written off, balance.
constexpr double kFirstX = 58;
// Six columns of 22 starting at 58 end at 190, the full width of the report; widening one means
// moving kFirstX.
constexpr double kColumnW = 22;
constexpr double kPoints = 9;

// Columns count from 0: the timesheet starts at 58 and the balance, column 5, at 58 + 5 * 22 =
// 168.
double columnX(int column)
{
    return kFirstX + column * kColumnW;
}

// The grand totals of a run.
struct Totals {
    sys::Money timesheet, plant, materials, paid, writtenOff;
    // Charges of 100, 50 and 30 less 120 paid and 10 written off leave 50. It is the same sum as
    // JobFigures::balance(), so the grand balance agrees with the balances of the jobs added up.
    sys::Money chargeable() const { return timesheet + materials + plant - (paid + writtenOff); }
};

// One job's five sums up to the To date.
struct JobFigures {
    // The order of these members matters: the print handler fills them by position.
    sys::Money timesheet, plant, materials, paid, writtenOff;
    sys::Money balance() const { return timesheet + plant + materials - (writtenOff + paid); }
};

} // namespace

// Sets up the bands first and reads most of the data while they print: the customers are the main
// source, each customer row starts a query for its jobs, and each job row runs the five sums. The
// callbacks work on this function's own variables.
report::Document TCliJobBalancesReport::build(db::Connection& connection, const BalancesChoice& choice)
{
    JobLayout l(connection, choice.iCoyCode, QStringLiteral("TCliJobBalancesReport"));
    const double width = 190;
    // The print callbacks hold references to these two. `job` is overwritten for each job card,
    // while `totals` grows through the run.
    Totals totals;
    JobFigures job;

    report::Band& title = l.r.title();
    title.setHeight(20);
    title.label(l.busName, 0, 0, width, 6).size(12).bold().center();
    title.label(QStringLiteral("Job balances to : ") + report::formatDate(choice.to, LongDate2), 0, 6, width, 6).center();
    title.label(QStringLiteral("Client Job Ledger Balances - all ledger entries"), 0, 12, width, 6)
        .bold()
        .underline()
        .center();

    report::Band& columns = l.r.columnHeader();
    columns.setHeight(11);
    columns.label(QStringLiteral("____Ledgers - charged and chargeable___"), columnX(0), 0, 3 * kColumnW, 5)
        .size(8)
        .bold()
        .center();
    // Stands over columns 3 and 4, paid and written off, which the balance takes away from the
    // three charges before them.
    columns.label(QStringLiteral("___________Less___________"), columnX(3), 0, 2 * kColumnW, 5).size(8).bold().center();
    columns.label(QStringLiteral("Client / Job card"), 0, 5, kFirstX - 2, 5).size(kPoints).bold();
    const QStringList titles = {QStringLiteral("Timesheet"), QStringLiteral("Plant"), QStringLiteral("Materials"),
                                QStringLiteral("Paid"), QStringLiteral("Written off"), QStringLiteral("Balance")};
    for (int i = 0; i < titles.size(); ++i)
        columns.label(titles.at(i), columnX(i), 5, kColumnW, 5).size(kPoints).bold().right();

    // The parameter's name matters: openStatement() binds :sCoyCode as text, where :iCoyCode would
    // be bound as an integer.
    l.r.setSource(openStatement(connection, choice.iCoyCode,
                                {QStringLiteral("SELECT C.CLICODE, C.FULLNAME, C.CLIENTCOY FROM CLIENTS C"),
                                 QStringLiteral("WHERE C.COYCODE =:sCoyCode"), QStringLiteral("ORDER BY C.CLICODE")}));

    report::Band& customer = l.r.detail();
    customer.setHeight(6);
    customer.field(QStringLiteral("CLICODE"), 0, 1, 30, 5).size(kPoints).bold().clip();
    customer.field(QStringLiteral("FULLNAME"), 31, 1, 159, 5).size(kPoints).bold().clip();

    // The job's sums: no company condition, the job's link carries the company.
    const auto sum = [&connection, &choice](const QString& select, const QString& link, const QString& date) {
        // The column names go into the statement's text here, while the link and the date are
        // bound at each run. One prepared statement therefore serves all the jobs.
        return std::make_shared<JobQuery>(connection, choice.iCoyCode,
                                          QStringList{select, QStringLiteral("WHERE %1 =:sCliJobLink").arg(link),
                                                      QStringLiteral("AND %1 <= :EndDate").arg(date)});
    };
    const auto labour = sum(QStringLiteral("SELECT SUM(CHARAMT) FROM TSLEDGER"), QStringLiteral("LNKCLIJOB"),
                            QStringLiteral("ENTRYDATE"));
    const auto plant = sum(QStringLiteral("SELECT SUM(CHARAMT) FROM PLTLEDGER"), QStringLiteral("LNKCLIJOB"),
                           QStringLiteral("ENTRYDATE"));
    // The materials ledger is dated by MATDATE, where the other two ledgers use ENTRYDATE.
    const auto materials = sum(QStringLiteral("SELECT SUM(MATCHARGE) FROM MATLEDG"), QStringLiteral("LNKCLIJOB"),
                               QStringLiteral("MATDATE"));
    // The date tested is that of the DEBTORS row, so an amount paid counts by the row's ENTRYDATE
    // and not by a date of payment.
    const auto paid = sum(QStringLiteral("SELECT SUM(AMTPAID) FROM DEBTORS"), QStringLiteral("CLIJOBLINK"),
                          QStringLiteral("ENTRYDATE"));
    const auto writtenOff = sum(QStringLiteral("SELECT SUM(AMOUNT) FROM WRITEOFF"), QStringLiteral("CLIJOBLINK"),
                                QStringLiteral("ENT_DATE"));

    const auto jobsOf = std::make_shared<JobQuery>(
        connection, choice.iCoyCode,
        QStringList{QStringLiteral("SELECT J.JOBNO, J.DESC, J.CLIJOBLINK FROM CLIJOBS J"),
                    QStringLiteral("WHERE J.CLIENTCOY =:sClientCoy"), QStringLiteral("ORDER BY J.JOBNO")});
    // The function keeps its own share of the query, which therefore lives as long as the function
    // does. Each run closes the former result, so one customer's jobs must be read through before
    // the next customer's are asked for.
    report::SubDetail& jobs = l.r.subDetail([jobsOf](const db::Row& c) {
        return report::Source(
            jobsOf->run({{QStringLiteral("sClientCoy"), c.value(QStringLiteral("CLIENTCOY")).toString().trimmed()}}));
    });
    report::Band& line = jobs.detail();
    line.setHeight(15);
    // The figures below read `job`, so this has to run for a row before their texts are worked
    // out. It also adds to the totals, so a job must pass through it once.
    line.onPrint([&](const db::Row& j) {
        const QVariantMap p{{QStringLiteral("sCliJobLink"), j.value(QStringLiteral("CLIJOBLINK")).toString().trimmed()},
                            {QStringLiteral("EndDate"), choice.to}};
        // Filled in the order the members are declared: timesheet, plant, materials, paid, written
        // off. A job without entries in a ledger gets zero there.
        job = {labour->sum(p), plant->sum(p), materials->sum(p), paid->sum(p), writtenOff->sum(p)};
        totals.timesheet += job.timesheet;
        totals.plant += job.plant;
        totals.materials += job.materials;
        totals.paid += job.paid;
        totals.writtenOff += job.writtenOff;
    });
    line.field(QStringLiteral("JOBNO"), 4, 0, 46, 5).size(kPoints).clip();
    line.field(QStringLiteral("DESC"), 51, 0, 139, 5).size(kPoints).clip();
    // Same order as the column titles, since the index also gives the position across the page.
    const QList<sys::Money JobFigures::*> figures = {&JobFigures::timesheet, &JobFigures::plant, &JobFigures::materials,
                                                     &JobFigures::paid, &JobFigures::writtenOff};
    // `f` is copied into each function because the loop variable is gone by the time the band
    // prints; `job` is taken by reference so that the current figures are read.
    for (int i = 0; i < figures.size(); ++i)
        line.text([&job, f = figures.at(i)](const db::Row&) { return (job.*f).toDouble(); }, columnX(i), 5, kColumnW, 5)
            .mask(AmountMask)
            .size(kPoints)
            .right();
    // The band has three rows of 5: the job's number and description at 0, its figures at 5 and
    // the balance at 10.
    line.text([&job](const db::Row&) { return job.balance().toDouble(); }, columnX(5), 10, kColumnW, 5)
        .mask(AmountMask)
        .size(kPoints)
        .bold()
        .right();

    report::Band& summary = l.r.summary();
    summary.setHeight(8);
    summary.label(QStringLiteral("Total Balances :"), 0, 2, kFirstX - 2, 5).size(kPoints).bold().underline();
    const QList<sys::Money Totals::*> grand = {&Totals::timesheet, &Totals::plant, &Totals::materials, &Totals::paid,
                                               &Totals::writtenOff};
    // The totals are read when the summary prints, after the job lines have added to them; values
    // taken here would all be zero.
    for (int i = 0; i < grand.size(); ++i)
        summary.text([&totals, f = grand.at(i)](const db::Row&) { return (totals.*f).toDouble(); }, columnX(i), 2,
                     kColumnW, 5)
            .mask(AmountMask)
            .size(kPoints)
            .bold()
            .underline()
            .right();
    summary.text([&totals](const db::Row&) { return totals.chargeable().toDouble(); }, columnX(5), 2, kColumnW, 5)
        .mask(AmountMask)
        .size(kPoints)
        .bold()
        .underline()
        .right();
    // The bands print inside this call, while the variables their callbacks refer to still exist.
    return l.build();
}

} // namespace jobreports
