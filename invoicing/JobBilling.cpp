// Billing a job card from its ledgers into one job invoice.
#include "invoicing/JobBilling.h"

#include <QHash>

#include "company/CompanySettings.h"
#include "invoicing/InvoiceRecords.h"
#include "jobs/WipLedgers.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/system/Clock.h"
#include "platform/system/Money.h"
#include "stock/StockPricing.h"

namespace invoicing {

namespace {

// Turns the unbilled labour, material and plant rows of one job card into a single invoice.
// planJobBilling reads the card, has readItemised or readSummary build the lines, adds the
// adjustment and sums the totals, all without writing. billJob makes that plan inside a
// transaction, then takes a number, creates the invoice, posts the receivable and updates the
// card, in that order. Both readers select rows by job link, bill-to date and billed flag, and
// those conditions have to agree with the rows that are later marked as billed.
QString isoDate(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

// The unbilled rows of one ledger of the job up to the bill-to date, in the order they were
// entered: the same rows that jobs::markBilled marks.
void openUnbilled(db::Query& q, const QString& fields, const QString& table, const QString& dateField,
                  const QString& billedField, const JobBillingPlan& plan, const QDate& billTo)
{
    // COALESCE makes a row whose billed flag was never set count as unbilled. Sorting by the
    // record id gives the entry order. The table and column names are pasted into the text, so
    // they must be constants of this code; the link and the date are bound.
    q.setSql(QStringLiteral("SELECT %1 FROM %2 WHERE LNKCLIJOB = :sLink AND %3 <= :dBillTo AND COALESCE(%4, 0) = 0 "
                            "ORDER BY %5")
                 .arg(fields, table, dateField, billedField, db::RecordIdField));
    q.bind(QStringLiteral("sLink"), plan.cliJobLink);
    q.bind(QStringLiteral("dBillTo"), isoDate(billTo));
    q.open();
}

// found stays false both for a code that is not on file and for one whose description is blank.
struct CodeRow {
    bool found = false;
    QString desc;
    QString unit;
};

// A stock or plant item of the company by its code, each code read once per billing.
class CodeLookup {
public:
    // The SQL must select the description first and the unit text second, and must have the
    // parameters iCoyCode and sCode, because the lookup reads by position and binds by name.
    CodeLookup(db::Connection& connection, QString sql, int coyCode)
        : connection_(connection), sql_(std::move(sql)), coyCode_(coyCode)
    {
    }
    // The reference points into the hash, and a later lookup may insert and move the entries. Use
    // the result before asking for the next code, as the loops in readItemised do.
    const CodeRow& operator()(const QString& code)
    {
        const auto it = rows_.constFind(code);
        if (it != rows_.constEnd())
            return *it;
        db::Query q(connection_);
        q.setSql(sql_);
        q.bind(QStringLiteral("iCoyCode"), coyCode_);
        q.bind(QStringLiteral("sCode"), code);
        q.open();
        CodeRow row;
        if (!q.eof()) {
            row.desc = q.value(0).toString().trimmed();
            row.unit = q.value(1).toString().trimmed();
            // An item with an empty description is treated as missing, so that the invoice line
            // falls back to another text instead of printing blank.
            row.found = !row.desc.isEmpty();
        }
        // Misses are stored too, so a code that is not on file costs one query however many ledger
        // rows carry it.
        return *rows_.insert(code, row);
    }

private:
    db::Connection& connection_;
    QString sql_;
    int coyCode_;
    QHash<QString, CodeRow> rows_;
};

// Common part of every line that job billing makes. Units and unit price stay at their defaults
// here, which is how the summary and adjustment lines go out; rowLine fills them for ledger rows.
LineEntry jobLine(const JobBillingPlan& plan, const QString& jobNo, const QString& description, sys::Money amount,
                  const stock::StockPricing& pricing)
{
    LineEntry line;
    line.description = description;
    line.amount = amount;
    line.gst = pricing.gstOf(amount);
    line.detType = kJobLedgerLine;
    line.jobNo = jobNo;
    line.jobLink = plan.cliJobLink;
    return line;
}

// A line of one ledger row: its units, and the rate it was charged at, so that the printed
// rate times the units gives the line's amount.
LineEntry rowLine(const JobBillingPlan& plan, const QString& jobNo, const QString& description, sys::Money charge,
                  sys::Quantity units, const stock::StockPricing& pricing)
{
    LineEntry line = jobLine(plan, jobNo, description, charge, pricing);
    line.units = units;
    // A charge of 90.00 for 3 units gives a unit price of 30.00.
    line.unitPrice = charge.per(units);
    return line;
}

// Appends one line per unbilled row, labour first, then materials, then plant, and adds up each
// ledger's charges on the way. Each ledger has its own block, so its query and code lookup are
// gone before the next ledger is read. The write-off is not touched, so writeOffApplied stays 0
// and billJob puts the whole write-off back on the card.
void readItemised(db::Connection& connection, const JobBillingRequest& request, const stock::StockPricing& pricing,
                  JobBillingPlan& plan)
{
    {
        db::Query q(connection);
        openUnbilled(q, QStringLiteral("EMPCODE, DESCR, UNITS, CHARAMT"), QStringLiteral("TSLEDGER"),
                     QStringLiteral("ENTRYDATE"), QStringLiteral("BILLED"), plan, request.billTo);
        for (; !q.eof(); q.next()) {
            const sys::Money charge = q.asMoney(QStringLiteral("CHARAMT"));
            plan.lines.append(rowLine(plan, request.jobNo,
                                      q.asString(QStringLiteral("EMPCODE")).trimmed() + QLatin1Char(' ')
                                          + q.asString(QStringLiteral("DESCR")).trimmed(),
                                      charge, q.asQuantity(QStringLiteral("UNITS")), pricing));
            // The sum is kept beside the lines because chargeable() is built from the three ledger
            // sums, not from the line amounts.
            plan.labour += charge;
        }
    }
    {
        CodeLookup items(connection,
                         QStringLiteral("SELECT MATDESC, UNITS FROM MATERIALS WHERE COYCODE = :iCoyCode "
                                        "AND MATCODE = :sCode"),
                         request.coyCode);
        db::Query q(connection);
        openUnbilled(q, QStringLiteral("MATCODE, MATUNITS, MATCHARGE"), QStringLiteral("MATLEDG"),
                     QStringLiteral("MATDATE"), QStringLiteral("MATBILLED"), plan, request.billTo);
        for (; !q.eof(); q.next()) {
            const QString code = q.asString(QStringLiteral("MATCODE")).trimmed();
            const sys::Money charge = q.asMoney(QStringLiteral("MATCHARGE"));
            const CodeRow& item = items(code);
            // A row whose item has left stock is still billed, by its code and its own price.
            LineEntry line = rowLine(plan, request.jobNo, item.found ? item.desc : code, charge,
                                     q.asQuantity(QStringLiteral("MATUNITS")), pricing);
            line.unitText = item.unit;
            // Several rows can carry the same missing code; the message is listed once.
            if (!item.found && !plan.missingCodes.contains(missingStockItemText(code)))
                plan.missingCodes.append(missingStockItemText(code));
            plan.lines.append(line);
            plan.materials += charge;
        }
    }
    {
        // For plant the TYPE column takes the place of the unit text, as the second column
        // selected.
        CodeLookup items(connection,
                         QStringLiteral("SELECT PLTDESC, TYPE FROM YUXPLANT WHERE COYCODE = :iCoyCode "
                                        "AND PLTCODE = :sCode"),
                         request.coyCode);
        db::Query q(connection);
        openUnbilled(q, QStringLiteral("PLTCODE, DESCR, UNITS, CHARAMT"), QStringLiteral("PLTLEDGER"),
                     QStringLiteral("ENTRYDATE"), QStringLiteral("BILLED"), plan, request.billTo);
        for (; !q.eof(); q.next()) {
            const QString code = q.asString(QStringLiteral("PLTCODE")).trimmed();
            const sys::Money charge = q.asMoney(QStringLiteral("CHARAMT"));
            const CodeRow& item = items(code);
            QString text = item.desc;
            // A plant row without a match on file prints the row's own description, or the bare
            // code when that is blank too. It is billed all the same and its code is reported
            // once.
            if (!item.found) {
                text = q.asString(QStringLiteral("DESCR")).trimmed();
                if (text.isEmpty())
                    text = code;
                if (!plan.missingCodes.contains(missingPlantItemText(code)))
                    plan.missingCodes.append(missingPlantItemText(code));
            }
            LineEntry line = rowLine(plan, request.jobNo, text, charge, q.asQuantity(QStringLiteral("UNITS")), pricing);
            line.unitText = item.unit;
            plan.lines.append(line);
            plan.plant += charge;
        }
    }
}

// Adds up one ledger in the database under the same conditions as openUnbilled. A change to one
// filter has to be made in the other, or summary and itemised billing would cover different rows.
sys::Money unbilledSum(db::Connection& connection, const QString& charge, const QString& table, const QString& dateField,
                   const QString& billedField, const JobBillingPlan& plan, const QDate& billTo)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT SUM(%1) FROM %2 WHERE LNKCLIJOB = :sLink AND %3 <= :dBillTo AND COALESCE(%4, 0) = 0")
                 .arg(charge, table, dateField, billedField));
    q.bind(QStringLiteral("sLink"), plan.cliJobLink);
    q.bind(QStringLiteral("dBillTo"), isoDate(billTo));
    // SUM without GROUP BY gives exactly one row even when no ledger row matches, with NULL as its
    // value, so no eof test is needed before reading it.
    q.open();
    return db::moneyValue(q.value(0));
}

// Makes at most one line per ledger and takes the write-off from them. With a write-off of 120,
// labour of 100 and materials of 50, labour drops to 0 and gets no line, materials is billed at
// 30, and writeOffApplied ends at 120.
void readSummary(db::Connection& connection, const JobBillingRequest& request, const stock::StockPricing& pricing,
                 JobBillingPlan& plan)
{
    plan.labour = unbilledSum(connection, QStringLiteral("CHARAMT"), QStringLiteral("TSLEDGER"),
                              QStringLiteral("ENTRYDATE"), QStringLiteral("BILLED"), plan, request.billTo);
    plan.materials = unbilledSum(connection, QStringLiteral("MATCHARGE"), QStringLiteral("MATLEDG"),
                                 QStringLiteral("MATDATE"), QStringLiteral("MATBILLED"), plan, request.billTo);
    plan.plant = unbilledSum(connection, QStringLiteral("CHARAMT"), QStringLiteral("PLTLEDGER"),
                             QStringLiteral("ENTRYDATE"), QStringLiteral("BILLED"), plan, request.billTo);
    // The write-off comes off labour first, then materials, then plant.
    sys::Money writeOff = plan.writeOff;
    // The amounts are copies, so the write-off lowers the lines but leaves plan.labour,
    // plan.materials and plan.plant at the full ledger sums that chargeable() reports.
    const std::pair<sys::Money, QString> kinds[] = {{plan.labour, kLabourSummaryText},
                                                    {plan.materials, kMaterialsSummaryText},
                                                    {plan.plant, kPlantSummaryText}};
    for (auto [amount, text] : kinds) {
        // Only a positive amount can absorb write-off; a ledger at or below zero passes it on to
        // the next one.
        if (writeOff.isPositive() && amount.isPositive()) {
            // Never takes more than the ledger holds, so a write-off cannot push a line below
            // zero. What is left after plant stays out of writeOffApplied.
            const sys::Money taken = std::min(writeOff, amount);
            amount -= taken;
            writeOff -= taken;
            plan.writeOffApplied += taken;
        }
        // A ledger below zero (parts returned) is billed too: its rows are marked billed.
        if (!amount.isZero())
            plan.lines.append(jobLine(plan, request.jobNo, text, amount, pricing));
    }
}

} // namespace

QString missingStockItemText(const QString& matCode)
{
    return QStringLiteral("Item code ") + matCode + QStringLiteral(" has no matching entry in the inventory!");
}

QString missingPlantItemText(const QString& pltCode)
{
    return QStringLiteral("Plant item ") + pltCode + QStringLiteral(" has no matching plant entry!");
}

// Reads the card by its link alone. A link that is not on file gives zero for both amounts, so a
// caller cannot tell it from a card that carries nothing.
CarriedAmounts carriedAmounts(db::Connection& connection, const QString& cliJobLink)
{
    db::Query job(connection);
    job.setSql(QStringLiteral("SELECT WITHHELD, C_WROFF FROM CLIJOBS WHERE CLIJOBLINK = :link"));
    job.bind(QStringLiteral("link"), cliJobLink.trimmed());
    job.open();
    if (job.eof())
        return {};
    return {job.asMoney(QStringLiteral("WITHHELD")), job.asMoney(QStringLiteral("C_WROFF"))};
}

// The withheld amount is added to the ledger charges, while the write-off that carriedAmounts also
// returns is not deducted here.
sys::Money amountToBill(db::Connection& connection, const QString& cliJobLink)
{
    return jobs::jobLedgerTotals(connection, cliJobLink).chargeable() + carriedAmounts(connection, cliJobLink).withheld;
}

// Only reads, so it can serve as a preview as well as the first step of billJob. Check jobFound
// before using the rest: without a card the plan comes back with no lines and zero sums.
JobBillingPlan planJobBilling(db::Connection& connection, const JobBillingRequest& request)
{
    JobBillingPlan plan;
    db::Query job(connection);
    job.setSql(QStringLiteral("SELECT CLICODE, CLIJOBLINK, DESC, WITHHELD, C_WROFF FROM CLIJOBS "
                              "WHERE CLIENTCOY = :sClientCoy AND JOBNO = :sJobNo"));
    job.bind(QStringLiteral("sClientCoy"), request.clientCoy.trimmed());
    job.bind(QStringLiteral("sJobNo"), request.jobNo.trimmed());
    job.open();
    if (job.eof())
        return plan;
    plan.jobFound = true;
    plan.cliCode = job.asString(QStringLiteral("CLICODE")).trimmed();
    plan.cliJobLink = job.asString(QStringLiteral("CLIJOBLINK")).trimmed();
    plan.jobDesc = job.asString(QStringLiteral("DESC")).trimmed();
    plan.withheld = job.asMoney(QStringLiteral("WITHHELD"));
    plan.writeOff = job.asMoney(QStringLiteral("C_WROFF"));
    // All the card's values have been copied into the plan by now, so the query can be closed
    // before the ledgers are read.
    job.close();
    // The ledgers are reached only through the link. A card with a blank one counts as not found,
    // since a blank link could match ledger rows that belong to no job.
    if (plan.cliJobLink.isEmpty()) {
        plan.jobFound = false;
        return plan;
    }

    const company::CompanySettings company = company::companySettings(connection, request.coyCode);
    const stock::StockPricing pricing(company);
    if (request.itemised)
        readItemised(connection, request, pricing, plan);
    else
        readSummary(connection, request, pricing, plan);
    // Appended after the ledger lines, so it comes last on the invoice, and it carries GST like
    // them. A write-off never reduces it, as that was settled in readSummary.
    if (!request.adjustment.isZero())
        plan.lines.append(jobLine(plan, request.jobNo, kAdjustmentText, request.adjustment, pricing));
    // The totals are summed from the finished lines, so the header agrees with what is printed,
    // GST being worked out line by line. lineTotal gets the company settings because they decide
    // how a line's amount and GST make its total.
    for (const LineEntry& line : plan.lines) {
        plan.net += line.amount;
        plan.gst += line.gst;
        plan.total += lineTotal(line.amount, line.gst, company);
    }
    return plan;
}

// Until commit is reached nothing is final, so the number, the invoice, the receivable and the
// card update stand or fall together. A db::Error from any step passes through to the caller.
JobBillingResult billJob(db::Connection& connection, const JobBillingRequest& request)
{
    db::Transaction transaction(connection);
    JobBillingResult result;
    result.plan = planJobBilling(connection, request);
    // Refers to the plan inside the result, so the caller also gets the plan, with its missing
    // codes, when no invoice is made.
    const JobBillingPlan& plan = result.plan;
    if (!plan.jobFound) {
        result.status = JobBillingResult::Status::NoJobCard;
        return result;
    }
    // Lines can cancel out: labour of 50 with an adjustment of -50 gives a net of 0 and no
    // invoice, and the ledger rows stay unbilled. A net below zero does go on to be billed.
    if (plan.lines.isEmpty() || plan.net.isZero()) {
        result.status = JobBillingResult::Status::NothingToBill;
        return result;
    }

    // Taken only after both early returns, so a run with nothing to bill does not use up an
    // invoice number.
    const QString invoiceNo = takeInvoiceNumber(connection, request.coyCode);
    NewInvoice invoice;
    invoice.ref = {request.coyCode, plan.cliCode, invoiceNo};
    invoice.linkCode = kMadeByJobBilling;
    invoice.status = request.status;
    invoice.orderNo = request.jobNo.trimmed();
    invoice.jobLink = plan.cliJobLink;
    // The invoice carries the bill-to date and not today's date. Marking goes by the invoice date,
    // so any other date here would mark different rows from those on the lines.
    invoice.billingDate = request.billTo;
    invoice.dueDate = request.dueDate;
    invoice.description = QStringLiteral("For  ") + plan.jobDesc;
    invoice.lines = plan.lines;
    invoice.totals = std::make_pair(plan.total, plan.gst);
    // The stock on the materials ledger left the shelf when it was charged to the job.
    invoice.moveStock = false;
    // The receivable is held back here because postReceivable creates it below, once the invoice
    // exists.
    invoice.writeReceivable = false;
    createInvoice(connection, invoice);
    // Creating the receivable of a job-billed invoice marks the rows billed up to the invoice
    // date and moves the job card's charges and amount billed.
    postReceivable(connection, invoice.ref);

    // What the receivable leaves to job billing: the costs and charges of the run, the
    // adjustment settled, and the write-off that the lines did not use.
    const sys::Money costs = db::moneyValue(
        connection.scalar(QStringLiteral("SELECT C_TSCOST + C_MATCOST FROM CLIJOBS WHERE CLIJOBLINK = ?"), {plan.cliJobLink}));
    // The values are bound by position and must follow the order of the question marks. Without
    // settlesWithheld the WITHHELD amount is written back unchanged. C_WROFF keeps the unused
    // part: a write-off of 120 against a single labour line of 100 leaves 20 for a later billing.
    connection.exec(QStringLiteral("UPDATE CLIJOBS SET TOTALCOST = COALESCE(TOTALCOST, 0) + ?, "
                                   "TOTALCHARG = COALESCE(TOTALCHARG, 0) + ?, "
                                   "YTDMATCOST = COALESCE(YTDMATCOST, 0) + C_MATCOST, "
                                   "WITHHELD = ?, C_WROFF = ?, CHARDATE = ? WHERE CLIJOBLINK = ?"),
                    {QVariant::fromValue(costs), QVariant::fromValue(plan.chargeable()),
                     QVariant::fromValue(request.settlesWithheld ? sys::Money() : plan.withheld),
                     QVariant::fromValue(plan.writeOff - plan.writeOffApplied), sys::today(), plan.cliJobLink});
    // The status and invoice number are set only after the commit, so a result of Billed means
    // that the invoice is stored.
    transaction.commit();
    result.status = JobBillingResult::Status::Billed;
    result.invoiceNo = invoiceNo;
    return result;
}

// Replaces the withheld amount and does not add to it; a caller that wants to keep an earlier
// amount has to include it.
void keepWithheld(db::Connection& connection, const QString& cliJobLink, sys::Money amount)
{
    connection.exec(QStringLiteral("UPDATE CLIJOBS SET WITHHELD = ? WHERE CLIJOBLINK = ?"),
                    {QVariant::fromValue(amount), cliJobLink});
}

} // namespace invoicing
