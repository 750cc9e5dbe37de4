// Names and addresses from their parts.
#include "platform/system/NamesAndAddresses.h"

namespace sys {

namespace {

// Both builders pass their parts through one filter that trims each part and drops the blank ones,
// so neither result holds an empty part.
QStringList filled(const QStringList& parts)
{
    QStringList kept;
    for (const QString& part : parts) {
        const QString text = part.trimmed();
        if (!text.isEmpty())
            kept.append(text);
    }
    return kept;
}

} // namespace

QString joinedName(const QStringList& parts)
{
    return filled(parts).join(QLatin1Char(' '));
}

QStringList addressLines(const QStringList& postal, const QStringList& street, const QString& postCode)
{
    QStringList lines = filled(postal);
    if (lines.isEmpty())
        lines = filled(street);
    // Trimming to three comes before the post code is added, so the code is never cut: A, B, C, D
    // with 1011 gives A, B, "C 1011".
    while (lines.size() > 3)
        lines.removeLast();
    const QString code = postCode.trimmed();
    if (!code.isEmpty()) {
        if (lines.isEmpty())
            lines.append(code);
        else
            lines.last() += QLatin1Char(' ') + code;
    }
    return lines;
}

} // namespace sys
