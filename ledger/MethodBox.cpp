// The depreciation method choice.
#include "ledger/MethodBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace ledger {

// Turns a pair of radio buttons into a depreciation method code and back; methodBox must have
// created the buttons first, and with neither checked the code is "SL".
QString MethodBox::code() const
{
    return diminishingValue->isChecked() ? QStringLiteral("DV") : QStringLiteral("SL");
}

void MethodBox::show(const QString& code)
{
    const QString trimmed = code.trimmed();
    // Blank counts as straight line; other text than "SL" selects diminishing value and reads back
    // as "DV".
    const bool straight = trimmed.isEmpty() || trimmed == QLatin1String("SL");
    straightLine->setChecked(straight);
    diminishingValue->setChecked(!straight);
}

MethodBox methodBox(QWidget* parent)
{
    MethodBox box;
    box.group = new QGroupBox(QStringLiteral("  Depreciation method  "), parent);
    box.straightLine = new QRadioButton(QStringLiteral("Straight line"), box.group);
    box.diminishingValue = new QRadioButton(QStringLiteral("Diminishing value"), box.group);
    auto* row = new QHBoxLayout(box.group);
    row->addWidget(box.straightLine);
    row->addWidget(box.diminishingValue);
    return box;
}

} // namespace ledger
