// Numbers typed or stored as text, read by the data layer's one rule, for forms that check a
// box's text before they save it:
//
//     try { charge = db::numberFromText(ChargeEdit->text()); }
//     catch (const db::Error&) { ... the form's number message ... }
#pragma once

#include <QString>

namespace db {

// Empty text (or blanks) is 0; text that is not a plain number ("12,50", "1,500.00", "abc")
// throws db::Error with ErrorKind::BadValue.
double numberFromText(const QString& text);

} // namespace db
