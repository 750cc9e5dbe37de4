// What the job screens hand the invoicing and job report screens they open by name
// (ui::ScreenContext::details), so that neither of those areas' forms is included here.
//
// Use:
//     ui::ScreenContext billing(this, coyCode);
//     billing.details = jobs::CardBilling{{clientCoy, jobNo}, toBill};
//     ui::openScreen(QStringLiteral("Bill job card"), billing);
#pragma once

#include <QString>

#include "platform/system/Money.h"

namespace jobs {

// A job card and its customer.
struct ClientJobCard {
    QString clientCoy;  // the customer's CLIENTCOY
    QString jobNo;      // the job card's JOBNO
};

// Billing a job card from quick entry: what of it is still to bill.
struct CardBilling {
    ClientJobCard card;
    sys::Money toBill;
};

// The invoice of a booking's standard service. The screen reserves the company's next invoice
// number first and gives it back in `invNum`; it shows nothing (and `done` stays false) when
// none could be reserved.
struct BookingInvoice {
    QString cliCode;
    QString desc;
    QString jobNo;
    QString servCode;
    qint64 bookingId = 0;
    QString invNum;  // given back
};

} // namespace jobs
