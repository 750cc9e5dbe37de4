// What the payables reports are asked for: which charges (all, unpaid, paid), with their lines
// or only totals, and the due dates they fall in. Both reports choose a charge by its due date,
// the date their headings name, and list its payments and notes with it whenever it is listed.
#pragma once

#include <QDate>
#include <QString>

namespace purchasing {

enum class ChargeStatus { All, Unpaid, Paid };

struct PayablesReportChoice {
    int coyCode = 0;
    ChargeStatus status = ChargeStatus::All;
    bool details = true;  // "Detail": the charge lines are printed
    bool hasFrom = false;
    QDate from;           // when hasFrom
    QDate to;

    // The first due date that counts: `from`, or 1 January 1900 without it.
    QDate start() const;
    // "Due date between : 01/01/2024 and 31/01/2024", or "Due date to : 31/01/2024".
    QString dateLine() const;
    // The SQL condition of the status on charge row `alias` (empty for all): unpaid charges are
    // those whose amount paid differs from their amount to the cent, either way.
    QString statusSql(const QString& alias) const;
};

} // namespace purchasing
