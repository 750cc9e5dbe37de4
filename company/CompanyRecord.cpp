// Helpers of the company control editors.
#include "company/CompanyRecord.h"

#include "platform/system/Display.h"

#include <cmath>
#include <stdexcept>

#include <QRadioButton>

#include "platform/system/Display.h"

namespace company {

const QList<ItemTypeChoice>& itemTypeChoices()
{
    static const QList<ItemTypeChoice> choices = {
        {QStringLiteral("Vehicles"), QStringLiteral("VEH")},
        {QStringLiteral("Computers"), QStringLiteral("COMP")},
        {QStringLiteral("Electrical "), QStringLiteral("ELEC")},
        {QStringLiteral("Other plant"), QStringLiteral("OP")},
        {QStringLiteral("Marine"), QStringLiteral("MAR")},
        {QStringLiteral("General"), QStringLiteral("GEN")},
    };
    return choices;
}

int itemTypeIndex(const QString& code)
{
    const QList<ItemTypeChoice>& choices = itemTypeChoices();
    for (qsizetype i = 0; i < choices.size(); ++i) {
        if (choices[i].code == code.trimmed())
            return int(i);
    }
    return 0;
}

void setBasisChoice(QRadioButton* payments, QRadioButton* hybrid, QRadioButton* invoice, const QString& code)
{
    for (QRadioButton* radio : {payments, hybrid, invoice}) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
    }
    if (code == QLatin1String("P"))
        payments->setChecked(true);
    else if (code == QLatin1String("H"))
        hybrid->setChecked(true);
    else if (code == QLatin1String("I"))
        invoice->setChecked(true);
    for (QRadioButton* radio : {payments, hybrid, invoice})
        radio->setAutoExclusive(true);
}

QString basisChoice(QRadioButton* payments, QRadioButton* hybrid, QRadioButton* invoice)
{
    if (payments->isChecked())
        return QStringLiteral("P");
    if (hybrid->isChecked())
        return QStringLiteral("H");
    if (invoice->isChecked())
        return QStringLiteral("I");
    return {};
}

QString wholeNumberText(double value)
{
    return QString::number(qint64(std::llround(value)));
}

QString shortestNumberText(double value)
{
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), sys::decimalPoint());
}

double parseNumber(const QString& text)
{
    bool ok = false;
    const double value = sys::readNumber(text.trimmed(), &ok);
    if (!ok)
        throw std::invalid_argument("not a number");
    return value;
}

qint64 parseWholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument("not a whole number");
    return value;
}

} // namespace company
