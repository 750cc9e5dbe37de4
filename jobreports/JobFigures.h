// The balance figures of one job card over a period, as the manager's reports and the work-type
// report print them: twelve sums of the job's ledgers, invoices, receipts and write-offs (found by
// the job's number), and the five figures made of them.
#pragma once

#include <memory>

#include <QString>

#include "jobreports/JobLayout.h"
#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace jobreports {

struct JobSums {
    sys::Money labourToBill;     // unbilled labour, whatever its date
    sys::Money labourCharged;    // labour of the period
    sys::Money labourCost;
    sys::Money materialsCharged;
    sys::Money materialsCost;
    sys::Money materialsToBill;  // unbilled materials, whatever their date
    sys::Money plantToBill;      // unbilled plant of the period
    sys::Money plantCharged;
    sys::Money plantCost;
    sys::Money writtenOff;       // of the period
    sys::Money paid;
    sys::Money invoiced;
};

struct JobBalances {
    sys::Money workInProgress;
    sys::Money margin;
    sys::Money balance;
    sys::Money due;
    sys::Money jobBalance;

    JobBalances& operator+=(const JobBalances& o);
};

// Whether invoices, receipts and write-offs count as entered (GST included) or without GST.
enum class Taxes { Included, Excluded };

// The twelve sums of a job, the statements prepared once and run for each job.
class JobSumQueries {
public:
    // Throws db::Error.
    JobSumQueries(db::Connection& connection, int coyCode, Taxes taxes);
    ~JobSumQueries();
    JobSums of(const QString& jobNo, const ReportPeriod& period);

private:
    struct Queries;
    std::unique_ptr<Queries> q_;
    Taxes taxes_;
};

// What the job still has to bill (labour, materials, plant) and what its charges earned over
// their cost; the balance of its charges less what was written off.
sys::Money workInProgress(const JobSums& s);
sys::Money margin(const JobSums& s);
sys::Money chargesLessWriteOffs(const JobSums& s);

} // namespace jobreports
