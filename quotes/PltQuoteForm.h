// TPltQuoteForm ("Add/Edit plant items"): adds and changes the plant lines of the active job
// estimate, priced at the plant item's cost and charge rates per unit.
#pragma once

#include "quotes/WorkLineEditor.h"

namespace quotes {

inline const QString kEnterChargeUnits = QStringLiteral("Please enter the number of charge units!");

class TPltQuoteForm : public WorkLineEditor {
public:
    explicit TPltQuoteForm(QWidget* parent = nullptr);

    // The rates of the plant item last found (0 until one is).
    sys::Money dCostRate;
    sys::Money dChargeRate;

    void CodePickBtnClick() override;

protected:
    void initialise() override;
    std::optional<QString> lookUpCode(const QString& code) override;
    void unitsChanged(sys::Quantity units, bool empty) override;
    QString lineTable() const override { return QStringLiteral("PLTQOTE"); }
    QString codeField() const override { return QStringLiteral("PLTCODE"); }
    void writeLine(qint64 recordId) override;
};


} // namespace quotes
