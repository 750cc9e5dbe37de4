// The "Depreciation method" choice of the asset screens: straight line on the purchase price or
// diminishing value on the value left, stored as "SL" or "DV".
#pragma once

#include <QString>

class QGroupBox;
class QRadioButton;
class QWidget;

namespace ledger {

struct MethodBox {
    QGroupBox* group = nullptr;
    QRadioButton* straightLine = nullptr;
    QRadioButton* diminishingValue = nullptr;

    // The code of the ticked method.
    QString code() const;
    // Ticks the method of a stored code: "Straight line" for an empty code or "SL", "Diminishing
    // value" for any other.
    void show(const QString& code);
};

MethodBox methodBox(QWidget* parent);

} // namespace ledger
