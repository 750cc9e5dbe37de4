// The boxes of a staff member's dated rate row that the new-rates and change-rates dialogs
// share: the staff member's name, the unit cost and charge of normal time, overtime and double
// time, the start date and the hint on how to turn an hourly rate into a unit rate.
#pragma once

#include <QStringList>

#include "platform/ui/Form.h"

class QDateEdit;
class QFormLayout;
class QLabel;

namespace ui {
class NumberBox;
}

namespace jobs {

class RateEntryForm : public ui::Form {
public:
    QLabel* NameLabel = nullptr;
    QLabel* HintLabel = nullptr;
    ui::NumberBox* CostRateEdit = nullptr;
    ui::NumberBox* ChargeRateEdit = nullptr;
    QDateEdit* StartDatePicker = nullptr;
    ui::NumberBox* OTCostEdit = nullptr;
    ui::NumberBox* OTChargeEdit = nullptr;
    ui::NumberBox* DTCostEdit = nullptr;
    ui::NumberBox* DTChargeEdit = nullptr;

protected:
    // `captions` name the boxes in the order normal cost, normal charge, start date, overtime
    // cost, overtime charge, double-time cost, double-time charge.
    RateEntryForm(QWidget* parent, const QString& section, const QStringList& captions);

    // The captioned boxes, for the dialog's own layout.
    QFormLayout* RatesLayout = nullptr;
};

} // namespace jobs
