// TCBJCInvoiceDetailsForm: adds or edits one line of a job card's invoice. Besides the stock or
// free line (the general tab, shared with the ordinary line editor) it charges a staff member's
// time at the rate in force today, or a plant item at its charge rate. Staff and plant lines
// are posted only with a code of the company's staff or plant (a new line: an active one).
#pragma once

#include "invoicing/InvoiceLineEditor.h"

class QComboBox;
class QTabWidget;
class QWidget;

namespace invoicing {

// Messages of the job-card line editor.
inline const QString kEmployeeNotFound = QStringLiteral("Could not find the selected employee!");
inline const QString kPlantNotFound = QStringLiteral("Could not find the selected plant item!");
inline const QString kNotStarted = QStringLiteral("Employee has not started work!");
inline const QString kNoNormalTimeRate = QStringLiteral("Employee does not have a normal time rate entered!");
inline const QString kNoOvertimeRate = QStringLiteral("Employee does not have an overtime rate entered!");
inline const QString kNoDoubleTimeRate = QStringLiteral("Employee does not have a double time rate entered.");
inline const QString kLabourChargeZero = QStringLiteral("There must be a charge amount. Please enter employee hours.");
inline const QString kPlantChargeZero = QStringLiteral("There must be a charge amount. Please enter plant charge units");
// "Employee  " + name + " is inactive." and "Plant item:  " + description + " is inactive."
QString inactiveEmployeeText(const QString& fullName);
QString inactivePlantText(const QString& description);

class TCBJCInvoiceDetailsForm : public InvoiceLineEditor {
public:
    explicit TCBJCInvoiceDetailsForm(QWidget* parent = nullptr);

    QString sDetType;  // editing: "GEN", "EMP" or "PLT", the only tab that can be used

    QTabWidget* PageControl = nullptr;
    QWidget* GenTab = nullptr;
    QWidget* LabourTab = nullptr;
    QWidget* PlantTab = nullptr;
    // Labour
    QLineEdit* EmpCodeEdit = nullptr;
    QPushButton* EmpPickBtn = nullptr;
    QLabel* EmpNameLabel = nullptr;
    QLineEdit* LabDescEdit = nullptr;
    QComboBox* TimeTypeCombo = nullptr;  // "Normal time", "Over time", "Double time"
    ui::NumberBox* HoursEdit = nullptr;
    ui::NumberBox* LabDiscEdit = nullptr;
    QLineEdit* LabChargeEdit = nullptr;
    QLineEdit* LabTaxEdit = nullptr;
    // Plant
    QLineEdit* PltCodeEdit = nullptr;
    QPushButton* PltPickBtn = nullptr;
    QLabel* PltDescLabel = nullptr;
    QLineEdit* PltDescEdit = nullptr;
    ui::NumberBox* PltUnitsEdit = nullptr;
    ui::NumberBox* PltDiscEdit = nullptr;
    QLineEdit* PltChargeEdit = nullptr;
    QLineEdit* PltTaxEdit = nullptr;

    void SaveDetBitBtnClick() override;
    void EmpPickBtnClick();
    void PltPickBtnClick();
    // Look-ups of a code typed or picked, and the pricing reactions (run by the boxes' signals;
    // callable from tests).
    void EmpCodeEditChange();
    void PltCodeEditChange();
    void HoursEditChange();
    void LabDiscEditChange();
    void PltUnitsEditChange();
    void PltDiscEditChange();

    bool validCode() const { return bValidCode; }
    sys::Money hourlyRate() const { return dHourlyRate; }

protected:
    void activateLines() override;

private:
    void clearLabour();
    void clearPlant();
    void showLabourLine(const db::Row& line);
    void showPlantLine(const db::Row& line);
    void labourPricing();
    void plantPricing();
    void setChargeAndTax(QLineEdit* charge, QLineEdit* tax, const PricedLine& line);
    bool saveLabourLine();
    bool savePlantLine();
    bool postLine(const LineEntry& line);

    bool bValidCode = false;
    int minutesPerUnit_ = 60;  // the length of a charge unit: an hour unless the company says
    sys::Money dHourlyRate;
    sys::Money dPlantRate;     // CHARGERATE of the plant item looked up
    QString sPlantType;        // its TYPE
    QString lookedUpEmp_;      // the codes last looked up, so leaving a box unchanged asks nothing
    QString lookedUpPlant_;
    sys::Money dOldNetLablineAmt;
    sys::Money dOldGSTLabLineAmt;
    sys::Money dOldNetPlLineAmt;
    sys::Money dOldGSTPlLineAmt;
};

} // namespace invoicing
