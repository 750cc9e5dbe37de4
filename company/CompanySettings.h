// What a company's control row (CBCNTRL) says, read once into one value that every posting,
// screen and report asks: its name, its GST (on or off, rate, basis, period, amounts with or
// without GST, stock prices with or without GST), the minutes of a charge unit and the day
// payments fall due. "The rate only when GST is on" is written here and nowhere else.
//
// Use:
//     const auto company = company::companySettings(connection, iCoyCode);
//     const sys::Money gst = company.gstInside(total);   // 0.00 when the company has no GST
#pragma once

#include <QString>
#include <QVariantList>

#include "platform/system/Money.h"

namespace db {
class Connection;
class Row;
}

namespace company {

// GST bases (GSTTYPE): payments, invoice, hybrid.
inline const QString kGstPaymentsBasis = QStringLiteral("P");
inline const QString kGstInvoiceBasis = QStringLiteral("I");
inline const QString kGstHybridBasis = QStringLiteral("H");

// Charge units of staff time in `minutes` when a charge unit lasts `minutesPerChargeUnit` minutes
// (NOMINUTES); 0 for a company without a charge unit. chargeUnits(60, n) is the units in an hour.
inline double chargeUnits(qint64 minutes, int minutesPerChargeUnit)
{
    return minutesPerChargeUnit > 0 ? double(minutes) / minutesPerChargeUnit : 0.0;
}

struct CompanySettings {
    bool found = false;          // the company has a control row
    int coyCode = 0;
    QString name;                // BUSNAME
    QString gstNumber;           // GSTNUMBER
    bool gstEnabled = false;     // GSTENABLED = 1
    sys::Percent rate;           // GSTPERCENT when GST is on; 0 when it is off
    QString gstBasis;            // GSTTYPE: "P", "I" or "H"
    int gstPeriod = 0;           // GSTPERIOD: months in a GST return period
    bool exclusive = false;      // GSTEXCL = 1: amounts are shown and entered without GST
    bool stockPricesExcludeTax = false;  // USETABLE1 = 1: stock prices are without GST
    bool autoCustomerCodes = false;      // USETABLE2 = 1: customer codes made automatically
    int minutesPerChargeUnit = 0;        // NOMINUTES: minutes in one charge unit of staff time
    int payDueDay = 0;                   // PAYDUEDAY: payments fall due on this day of the next month
    QString incomeAccount;               // INCDEFAULT: the default income ledger account
    QString country;                     // COUNTRY
    QString busCode;                     // BUSCODE
    QString description;                 // COYDESC
    QString phone;                       // PHONENO
    QString signatureName;               // SIGNAME: who signs the company's letters
    bool budgetsOn = false;              // BUDGETON = 1: job cards carry a fixed price or budget
    QString itemType;                    // ITEMTYPE: the default kind of a customer's service item

    bool inclusive() const { return !exclusive; }
    bool paymentsBasis() const { return gstBasis == kGstPaymentsBasis; }
    // The GST inside a GST-inclusive amount, and the GST to add to a GST-exclusive one: 0 with
    // GST off.
    sys::Money gstInside(sys::Money amount) const { return amount.gstContent(rate); }
    sys::Money gstOnTop(sys::Money amount) const { return amount.addedTax(rate); }
    // The GST of an amount as the company's amounts are kept: inside it when they include GST,
    // on top of it when they do not.
    sys::Money gstOf(sys::Money amount) const { return exclusive ? gstOnTop(amount) : gstInside(amount); }
    // A cash-journal line's amount as budgets are compared with it, in SQL over its `amount` and
    // `gst` columns: without the GST when the company is registered for it, as the statements
    // count it (the GST is the tax office's, not the business's income or expense).
    QString budgetActualSql(const QString& amount, const QString& gst) const
    {
        return gstEnabled ? QStringLiteral("(%1 - %2)").arg(amount, gst) : amount;
    }
};

// Reads the control row of company `coyCode`. A company without one reads as the defaults
// above with `found` false. Throws db::Error when the row cannot be read.
CompanySettings companySettings(db::Connection& connection, int coyCode);

// The same read for a caller that reads the control row in one statement with other rows: its
// statement (HASCOMPANY is 1 on its row), the values it takes, and the settings of a row it read
// (`found` false when HASCOMPANY is not 1).
QString companySettingsRead();
QVariantList companySettingsValues(int coyCode);
CompanySettings companySettingsOf(int coyCode, const db::Row& row);

} // namespace company
