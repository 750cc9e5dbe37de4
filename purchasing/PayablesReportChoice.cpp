// The choices of the payables reports.
#include "purchasing/PayablesReportChoice.h"

#include "platform/db/MoneyColumns.h"
#include "platform/system/Display.h"

namespace purchasing {

QDate PayablesReportChoice::start() const
{
    // `from` is read only when `hasFrom` is set, so a date left in it otherwise has no effect.
    return hasFrom ? from : QDate(1900, 1, 1);
}

QString PayablesReportChoice::dateLine() const
{
    // Tests `hasFrom` rather than calling start(), so the 1900 fallback never shows in a heading.
    if (hasFrom)
        return QStringLiteral("Due date between : ") + sys::shortDateText(from) + QStringLiteral(" and ")
               + sys::shortDateText(to);
    return QStringLiteral("Due date to : ") + sys::shortDateText(to);
}

QString PayablesReportChoice::statusSql(const QString& alias) const
{
    if (status == ChargeStatus::All)
        return {};
    const QString amount = db::centsSql(alias + QStringLiteral(".AMOUNT"));
    const QString paid = db::centsSql(alias + QStringLiteral(".AMTPAID"));
    // The text opens with AND, so it must follow an existing condition. Notes play no part: 115.00
    // with 100.00 paid is unpaid whatever was credited.
    return QStringLiteral("AND ") + amount + (status == ChargeStatus::Unpaid ? QStringLiteral(" <> ") : QStringLiteral(" = "))
           + paid;
}

} // namespace purchasing
