// Writing a company's control row (CBCNTRL) from its two editors, the set-up wizard's company form
// and the workshop's company control form: each fills what it edits, the rules of what goes with
// what (the GST fields only while registered, the last customer number only with automatic
// codes, the budget amounts only with budgets on) are kept here.
//
// Use (two desks at once: the editor compares the row it showed inside the same transaction,
// ui::ShownRecord):
//     company::CompanyControlEntry e;
//     e.name = BusNameEdit->text(); ...
//     shown_.save(connection(), [&] { saved = company::saveCompanyControl(connection(), id, e); });
#pragma once

#include <optional>

#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace company {

// What the workshop's company control form adds: charge units, billing, job budgets, the
// default kind of service item. Saving it also turns the old automatic client numbering off
// (CLIENTAUTO 0).
struct WorkshopControlEntry {
    int minutesPerChargeUnit = 0;   // NOMINUTES
    int payDueDay = 0;              // PAYDUEDAY
    bool budgetsOn = false;         // BUDGETON; off: MINBUDGET and MAXBUDGET become 0
    sys::Money minBudget;
    sys::Money maxBudget;
    bool warningsOn = false;        // WARNON; off: WARNLEVEL kept
    int warnLevel = 0;              // WARNLEVEL: percent of the budget
    QString itemType;               // ITEMTYPE; empty: kept
};

struct CompanyControlEntry {
    // What both editors write.
    QString name;            // BUSNAME
    QString description;     // COYDESC
    QString address1;
    QString address2;
    QString address3;
    QString signatureName;   // SIGNAME
    QString phone;           // PHONENO
    QString fax;             // FAXNO
    bool autoCustomerCodes = false;     // USETABLE2
    double lastCustomerNumber = 0;      // SCHEDTABNO; 0 without automatic codes
    bool saveOnShutdown = false;        // RECAUTO
    std::optional<qint64> lastInvoice;  // LASTINV; none: the counter kept

    // Sales tax: registered writes GSTENABLED 1 with the number, rate and period; not
    // registered writes GSTENABLED 0 and keeps them.
    bool gstRegistered = false;
    QString gstNumber;
    sys::Percent gstPercent;
    int gstPeriod = 0;
    QString gstBasis;                    // GSTTYPE "P", "H" or "I"; empty: kept
    std::optional<bool> gstExclusive;    // GSTEXCL; none: kept

    // What only the set-up wizard's form writes; none: kept.
    std::optional<bool> bookings;               // USEMAT1
    std::optional<bool> checkoutScale;          // USEMAT2
    std::optional<bool> stockPricesExcludeTax;  // USETABLE1
    std::optional<QString> country;             // COUNTRY
    std::optional<QString> incomeAccount;       // INCDEFAULT

    std::optional<WorkshopControlEntry> workshop;
};

// Writes `entry` into control row `id` in one write transaction (a savepoint of the caller's).
// False when the row is no longer there. Throws db::Error when it cannot be stored.
bool saveCompanyControl(db::Connection& connection, qint64 id, const CompanyControlEntry& entry);

} // namespace company
