// Billing a job card from its ledgers: the unbilled labour, materials and plant charges dated up
// to a bill-to date become one job invoice ("JC") with its lines and receivable, the rows are
// marked billed and the job card's totals move, all in one write transaction: afterwards the
// invoice exists whole with its rows marked, or nothing changed.
//
// Summary billing writes one line per ledger (labour, materials, plant) that is not 0, below 0
// too, with the job's current write-off taken off those above 0 in that order; itemised billing writes one line per row and leaves
// the write-off on the card for a later summary billing. An adjustment (the job's withheld
// amount, or an increase or decrease chosen at billing) is one more line. Lines are numbered
// 1, 2, 3 ... in that order.
//
// The ledgers keep their charges as the company keeps its amounts, so a line's amount is its
// ledger charge and its GST is the company's GST of that amount (stock/StockPricing.h): in a
// GST-inclusive company the charges hold their GST, in a GST-exclusive one it is added on the
// invoice. A line of a ledger row prints the rate it was charged at: its charge per unit.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "invoicing/InvoicePosting.h"

namespace db {
class Connection;
}

namespace invoicing {

// Texts of the invoice lines and the messages of rows whose code is no longer on file.
inline const QString kLabourSummaryText = QStringLiteral("Labour charges.");
inline const QString kMaterialsSummaryText = QStringLiteral("Material/stock items.");
inline const QString kPlantSummaryText = QStringLiteral("Plant items - including rentals.");
inline const QString kAdjustmentText = QStringLiteral("One off adjustment.");
QString missingStockItemText(const QString& matCode);   // "Item code X has no matching entry ..."
QString missingPlantItemText(const QString& pltCode);   // "Plant item X has no matching plant entry!"

struct JobBillingRequest {
    int coyCode = 0;
    QString clientCoy;      // CLIENTCOY of the customer
    QString jobNo;          // JOBNO of the job card
    QDate billTo;           // rows dated on or before it are billed; the invoice date
    QDate dueDate;
    bool itemised = false;  // a line per ledger row, else one per ledger
    // Added to the amount billed (negative: taken off) as one adjustment line; 0: none.
    sys::Money adjustment;
    // The job's withheld amount (WITHHELD) is settled by this invoice and cleared; otherwise it
    // stays on the card for a later billing.
    bool settlesWithheld = true;
    QString status;         // STATUS of the invoice header ("B" from quick entry)
};

// What billing the job would write, read without writing.
struct JobBillingPlan {
    bool jobFound = false;
    QString cliCode;
    QString cliJobLink;
    QString jobDesc;
    sys::Money withheld;          // WITHHELD of the card
    sys::Money writeOff;          // C_WROFF of the card
    sys::Money writeOffApplied;   // the part of it taken off the lines
    sys::Money labour, materials, plant;  // unbilled charges up to the bill-to date
    QList<LineEntry> lines;
    QStringList missingCodes;     // messages of rows whose stock or plant code is not on file
    sys::Money net;               // sum of the line amounts
    sys::Money gst;               // sum of the line GST
    sys::Money total;             // the invoice total, GST included
    sys::Money chargeable() const { return labour + materials + plant; }
};

JobBillingPlan planJobBilling(db::Connection& connection, const JobBillingRequest& request);

// What a job card carries into its next billing: the adjustment kept from an earlier billing
// (WITHHELD) and the write-off not yet taken into one (C_WROFF); zero for a card not on file.
struct CarriedAmounts {
    sys::Money withheld;
    sys::Money writeOff;
};
CarriedAmounts carriedAmounts(db::Connection& connection, const QString& cliJobLink);

// The amount job billing offers to bill the card: its unbilled charges in the three ledgers and
// the withheld amount it carries.
sys::Money amountToBill(db::Connection& connection, const QString& cliJobLink);

struct JobBillingResult {
    enum class Status { Billed, NothingToBill, NoJobCard };
    Status status = Status::NothingToBill;
    QString invoiceNo;
    JobBillingPlan plan;
};

// Bills the job as planned: takes the invoice number, writes the header, lines and receivable,
// marks the rows billed and moves the job card (YTD and current charges and costs, TOTALCOST,
// TOTALCHARG, TOTALBILL, CURRDUE, WITHHELD, C_WROFF, CHARDATE), in one transaction. Nothing is
// written when the job card is not found or the invoice would total 0. Throws db::Error, having
// written nothing, when the data cannot be written.
JobBillingResult billJob(db::Connection& connection, const JobBillingRequest& request);

// Keeps an adjustment chosen at a billing that made no invoice: the job's WITHHELD := amount.
void keepWithheld(db::Connection& connection, const QString& cliJobLink, sys::Money amount);

} // namespace invoicing
