// One table of cases for the business share and GST of a line of 115.00 on each kind of income
// account, GST basis and GST switch: what a customer receipt and a cash line on the same account
// store. The receipt, cash-line and line-editor tests all run it.
#pragma once

#include "platform/db/Connection.h"

namespace cashbook_tests {

struct LineAmountCase {
    const char* what;
    const char* account;  // 400 not domestic, 420 25 percent domestic, 430 wholly domestic
    const char* basis;    // GSTTYPE of the company
    bool gstOn;
    bool zeroRated;
    // A receipt: the tax proposed (and stored on both rows), BUSAMT, HASGST and GSTCALC of its line.
    double receiptTax, receiptBusAmt;
    int receiptHasGst, receiptGstCalc;
    // A cash line: GSTAMT and HASGST (its BUSAMT is its amount, its GSTCALC 0).
    double cashTax;
    int cashHasGst;
};

inline const LineAmountCase kLineAmountCases[] = {
    {"not domestic, payments basis", "400", "P", true, false, 15.00, 115.00, 1, 0, 15.00, 1},
    {"not domestic, invoice basis", "400", "I", true, false, 15.00, 115.00, 1, 1, 15.00, 1},
    {"25 percent domestic", "420", "P", true, false, 11.25, 86.25, 1, 0, 15.00, 1},
    {"wholly domestic, invoice basis", "430", "I", true, false, 0, 0, 1, 1, 15.00, 1},
    {"zero rated", "400", "I", true, true, 0, 115.00, 0, 0, 0, 0},
    {"GST off", "400", "I", false, false, 0, 115.00, 0, 0, 0, 0},
};

// The company's GST as the case says.
inline void applyCase(db::Connection& connection, const LineAmountCase& c)
{
    connection.exec("UPDATE CBCNTRL SET GSTENABLED = ?, GSTTYPE = ? WHERE COYCODE = 1", {c.gstOn ? 1 : 0, c.basis});
}

} // namespace cashbook_tests
