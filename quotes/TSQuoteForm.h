// TTSQuoteForm ("Add/Edit Timesheet entries"): adds and changes the labour lines of the active
// job estimate. The units are priced at the staff member's rate in force today for the time type
// chosen; a change of staff member prices them at normal time.
#pragma once

#include "quotes/WorkLineEditor.h"

class QComboBox;

namespace quotes {

// The rate messages of the labour editor.
inline const QString kNoRatesForEmployee = QStringLiteral("Please create cost and charge rates for this employee.");
inline const QString kRatesStartLater = QStringLiteral("Employee start date is later than today!");
inline const QString kNoNormalRates = QStringLiteral("Employee does not have normal time rates entered!");
inline const QString kNoOvertimeRates = QStringLiteral("Employee does not have an overtime rates entered!");
inline const QString kNoDoubleTimeRates = QStringLiteral("Employee does not have a double time rates entered.");

class TTSQuoteForm : public WorkLineEditor {
public:
    explicit TTSQuoteForm(QWidget* parent = nullptr);

    QComboBox* TimeTypeList = nullptr;  // "Normal (NT)", "Overtime (OT)", "Double-time (DT)"
    QLabel* RateLabel = nullptr;        // "Rate :"

    void CodePickBtnClick() override;
    // "NT", "OT" or "DT" by the list position.
    QString timeType() const;

protected:
    std::optional<QString> lookUpCode(const QString& code) override;
    void unitsChanged(sys::Quantity units, bool empty) override;
    QString lineTable() const override { return QStringLiteral("TSQUOTE"); }
    QString codeField() const override { return QStringLiteral("EMPCODE"); }
    void loadOwn(const db::Row& line) override;
    void writeLine(qint64 recordId) override;
    void clearOwn() override;

private:
    // Prices `units` at the rates of time type `type`; `fixed` shows them with two decimals.
    void price(const QString& type, sys::Quantity units, bool fixed);
};


} // namespace quotes
