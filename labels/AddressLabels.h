// Address labels, printed along a continuous Brother label or a Dymo label: a customer's mailing
// label (name and postal address) and a supplier's courier label (business name, delivery
// address and the contact who takes the parcel). Each kind has a layout for both stocks.
#pragma once

#include "labels/LabelLayout.h"

namespace labels {

// The layouts of each kind: one Brother (90 x 29 mm) and one Dymo (89 x 36 mm), no Zebra.
const LayoutChoice& mailingLabelLayouts();
const LayoutChoice& courierLabelLayouts();

// The customer `cliCode` of the company with its address row (none without one), and the
// company's supplier `suppCode`, as open queries. Throw db::Error.
std::unique_ptr<db::Query> customerAddressRows(db::Connection& connection, int coyCode, const QString& cliCode);
std::unique_ptr<db::Query> supplierAddressRows(db::Connection& connection, int coyCode, const QString& suppCode);

// The lines of the labels (the leading blanks keep them clear of the label's edge). Line 4 of a
// mailing label ends with the post zone; the attention line is empty for a supplier without a
// contact name.
QString mailingLine(const db::Row& customer, int line);  // 1 to 4
QString courierLine(const db::Row& supplier, int line);  // 1 to 4
QString attentionLine(const db::Row& supplier);

} // namespace labels
