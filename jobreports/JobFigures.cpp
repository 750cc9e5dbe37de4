// The sums and figures of a job card's balances.
#include "jobreports/JobFigures.h"

#include "platform/db/Connection.h"

namespace jobreports {

namespace {

// The sum of `select`, for the company as the table holds it, by the job's number in `link`,
// with `condition`.
std::unique_ptr<JobQuery> sumOf(db::Connection& connection, int coyCode, const QString& select, CompanyAs company,
                                const QString& link, const QStringList& condition)
{
    // The company test comes first because a job number is looked for within one company; `link`
    // is the column that holds the number in this table.
    QStringList lines{select, QStringLiteral("WHERE ") + companyCheck(QStringLiteral("COYCODE"), company),
                      QStringLiteral("AND %1 =:sJobNo").arg(link)};
    lines << condition;
    return std::make_unique<JobQuery>(connection, coyCode, lines);
}

} // namespace

// Kept out of the header, which knows just the name; a new sum needs a member here, a statement in
// the constructor and a run in of().
struct JobSumQueries::Queries {
    std::unique_ptr<JobQuery> labourToBill, labourCharged, labourCost, materialsCharged, materialsCost, materialsToBill,
        plantToBill, plantCharged, plantCost, writtenOff, paid, invoiced;
};

// Adds member by member, so a figure added to JobBalances has to be added here too or it will be
// missing from totals.
JobBalances& JobBalances::operator+=(const JobBalances& o)
{
    workInProgress += o.workInProgress;
    margin += o.margin;
    balance += o.balance;
    due += o.due;
    jobBalance += o.jobBalance;
    return *this;
}

// Puts the twelve statements together without running them. Tables differ in how they hold the
// company and the job: the labour and plant ledgers take an integer and JOBNO, the others text and
// CLIJOBNO.
JobSumQueries::JobSumQueries(db::Connection& connection, int coyCode, Taxes taxes)
    : q_(std::make_unique<Queries>()), taxes_(taxes)
{
    const auto I = CompanyAs::Integer;
    const auto T = CompanyAs::Text;
    const QString jobNo = QStringLiteral("JOBNO");
    const QString cliJobNo = QStringLiteral("CLIJOBNO");
    const QStringList unbilled{QStringLiteral("AND BILLED =:iBilled")};
    const QStringList entryDates{QStringLiteral("AND (ENTRYDATE BETWEEN :StartDate AND :EndDate)")};
    const QStringList matDates{QStringLiteral("AND (MATDATE BETWEEN :StartDate AND :EndDate)")};
    const auto sum = [&](const char* select, CompanyAs company, const QString& link, const QStringList& condition) {
        return sumOf(connection, coyCode, QLatin1String(select), company, link, condition);
    };
    q_->labourToBill = sum("SELECT SUM(CHARAMT) FROM TSLEDGER", I, jobNo, unbilled);
    q_->labourCharged = sum("SELECT SUM(CHARAMT) FROM TSLEDGER", I, jobNo, entryDates);
    q_->labourCost = sum("SELECT SUM(COSTAMT) FROM TSLEDGER", I, jobNo, entryDates);
    q_->materialsCharged = sum("SELECT SUM(MATCHARGE) FROM MATLEDG", T, cliJobNo, matDates);
    q_->materialsCost = sum("SELECT SUM(MATCOST) FROM MATLEDG", T, cliJobNo, matDates);
    q_->materialsToBill = sum("SELECT SUM(MATCHARGE) FROM MATLEDG", T, cliJobNo, {QStringLiteral("AND MATBILLED =:iBilled")});
    // Plant to bill is limited by both the billed flag and the dates, unlike labour and materials
    // to bill, so of() must give this statement all of those parameters.
    q_->plantToBill = sum("SELECT SUM(CHARAMT) FROM PLTLEDGER", I, jobNo, unbilled + entryDates);
    q_->plantCharged = sum("SELECT SUM(CHARAMT) FROM PLTLEDGER", I, jobNo, entryDates);
    q_->plantCost = sum("SELECT SUM(COSTAMT) FROM PLTLEDGER", I, jobNo, entryDates);
    const bool net = taxes == Taxes::Excluded;
    // Without GST the statement has two columns, the amount and then its GST, in the order that
    // of() subtracts them.
    q_->writtenOff = sum(net ? "SELECT  SUM(AMOUNT), SUM(GSTAMT)  FROM WRITEOFF" : "SELECT SUM(AMOUNT) FROM WRITEOFF", T,
                         cliJobNo, {QStringLiteral("AND (ENT_DATE BETWEEN :StartDate AND :EndDate)")});
    q_->paid = sum(net ? "SELECT SUM(AMOUNT), SUM(GSTAMT) FROM TRANJOU" : "SELECT SUM(AMOUNT) FROM TRANJOU", T, cliJobNo,
                   {QStringLiteral("AND (PAY_DATE BETWEEN :StartDate AND :EndDate)")});
    // MINUSGST already leaves the tax out, so one column is enough and of() sums it directly in
    // both cases.
    q_->invoiced = sum(net ? "SELECT SUM(MINUSGST) FROM DEBTORS" : "SELECT SUM(AMOUNT) FROM DEBTORS", T, cliJobNo,
                       entryDates);
}

// Defined here, where Queries is complete; the unique_ptr could not delete it from the header.
JobSumQueries::~JobSumQueries() = default;

// Runs the twelve statements for one job with three sets of parameters, each matching the names
// its statements use. Sums that find nothing come out as zero.
JobSums JobSumQueries::of(const QString& jobNo, const ReportPeriod& period)
{
    const QString job = QStringLiteral("sJobNo");
    // No dates in this set: the two statements it serves test just the billed flag, with 0 for
    // unbilled.
    const QVariantMap toBill{{job, jobNo}, {QStringLiteral("iBilled"), 0}};
    const QVariantMap dated{{job, jobNo}, {QStringLiteral("StartDate"), period.start()}, {QStringLiteral("EndDate"), period.to}};
    QVariantMap plantToBill = dated;
    plantToBill.insert(QStringLiteral("iBilled"), 0);
    // Written off and paid less their GST where the report counts without it.
    const auto netOf = [this, &dated](JobQuery& q) {
        // With GST included the statement has no second column to subtract.
        if (taxes_ == Taxes::Included)
            return q.sum(dated);
        // Run once and read twice, as both columns are in the same row: 110 with 10 of GST gives
        // 100.
        db::Query& open = q.run(dated);
        return moneyAt(open, 0) - moneyAt(open, 1);
    };
    JobSums s;
    s.labourToBill = q_->labourToBill->sum(toBill);
    s.labourCharged = q_->labourCharged->sum(dated);
    s.labourCost = q_->labourCost->sum(dated);
    s.materialsCharged = q_->materialsCharged->sum(dated);
    s.materialsCost = q_->materialsCost->sum(dated);
    s.materialsToBill = q_->materialsToBill->sum(toBill);
    s.plantToBill = q_->plantToBill->sum(plantToBill);
    s.plantCharged = q_->plantCharged->sum(dated);
    s.plantCost = q_->plantCost->sum(dated);
    s.writtenOff = netOf(*q_->writtenOff);
    s.paid = netOf(*q_->paid);
    s.invoiced = q_->invoiced->sum(dated);
    return s;
}

// Mixes two time spans, since the plant part is limited to the period and the other two are not.
sys::Money workInProgress(const JobSums& s)
{
    return s.labourToBill + s.materialsToBill + s.plantToBill;
}

// Charges of 500, 80 and 200 against costs of 300, 50 and 150 earn 200 + 30 + 50 = 280. Costs
// above the charges give a negative margin.
sys::Money margin(const JobSums& s)
{
    return (s.labourCharged - s.labourCost) + (s.plantCharged - s.plantCost) + (s.materialsCharged - s.materialsCost);
}

// Receipts and invoices play no part here: charges of 500, 200 and 80 with 30 written off give
// 750.
sys::Money chargesLessWriteOffs(const JobSums& s)
{
    return s.labourCharged + s.materialsCharged + s.plantCharged - s.writtenOff;
}

} // namespace jobreports
