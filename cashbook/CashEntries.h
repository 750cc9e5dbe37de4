// Non-bank cash entries: money spent or received in cash that never passes through a bank (petty
// cash, a cash purchase, a supplier's invoice paid in cash), each a cash line of its own
// (cashbook/CashLines.h), numbered within the company. An entry that pays a supplier charge and
// the charge's AMTPAID change together in one write transaction, found by the charge's own key
// (invoice-supplier-coy). The entry's number is taken inside that transaction from the company's
// counter of cash numbers (LSTTRANNO of its control row CBCNTRL, shared with the lines of bank
// entries' details: cashbook/CashLines.h), which only ever moves up: two
// workstations never take one number, and a deleted entry's number is not given again. A folder
// whose counter has not been used yet starts above the highest entry number it holds.
//
// GST is judged for each entry: the company records GST, the entry's department does too (a
// company-level account counts as the company), the account carries GST, and a supplier being
// paid is registered for it. A line a finalised GST return counted is neither changed nor
// deleted. The business share is the whole amount: the private share of a domestic account is
// named on the line (SPLITDEST) but not posted as a line of its own.
//
// Use:
//     using namespace cashbook;
//     CashLineEntry e{.coyCode = 1, .account = "6100", .date = today, .narrative = "Fuel",
//                     .amount = sys::Money::whole(23)};
//     e.tax = cashTaxProposal(e.amount, lineTakesGst(company.gstEnabled, account), company.rate);
//     const CashEntrySaved saved = addCashEntry(connection, e);   // saved.number: 1, 2, ...
//     deleteCashEntry(connection, 1, saved.id);
#pragma once

#include <QtGlobal>

#include "cashbook/CashLines.h"

namespace db {
class Connection;
}

namespace cashbook {

// The number of a listed line: its entry number, or for a line entered in the details of a bank
// entry (which numbers its lines in LINENO) its line number.
qint64 cashEntryNumber(const CashLine& line);

// The number the company's next entry is offered: the counter's next number, read without taking
// it (the saving takes it).
qint64 offeredCashEntryNumber(db::Connection& connection, int coyCode);

// What may be done to a listed line here.
enum class CashEntryState {
    Open,     // it may be edited and deleted
    Locked,   // a finalised GST return counted it
    Split,    // the domestic part of another posting: it follows that posting
    NotCash,  // not a cash line
    Banked,   // a bank entry took it in meanwhile: the entry's details change it now
};
CashEntryState cashEntryState(const CashLine& line);

struct CashEntrySaved {
    CashLineSave result = CashLineSave::Saved;
    qint64 id = 0;
    qint64 number = 0;
};
// A new entry, not banked, its number taken from the company's counter. `entry.gstEnabled` is
// not read: the company and the account's department decide.
CashEntrySaved addCashEntry(db::Connection& connection, const CashLineEntry& entry);
// Writes `entry` into line `id`; its number and bank links stay.
CashEntrySaved saveCashEntry(db::Connection& connection, qint64 id, const CashLineEntry& entry);
// Deletes line `id` with the charge's share it paid, and a domestic cash line of it if one is on
// file.
CashLineDeletion deleteCashEntry(db::Connection& connection, int coyCode, qint64 id);

} // namespace cashbook
