// The base of the actuals reports' dialogs: the start and end of the period (the end follows the
// start, 364 days on), "Exclude G.S.T." and the choice of one department, whose typed code is
// looked up; a run waits until a chosen department is found.
#pragma once

#include "platform/report/ReportDialog.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace ui {
class RecordNavigator;
}

namespace finreports {

class ActualsDialog : public report::ReportDialog {
public:
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    ui::CodeChoice* Dept = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLineEdit* DeptCodeEdit = nullptr;
    QLabel* DeptNameLabel = nullptr;
    ui::RecordNavigator* DBNavigator1 = nullptr;

    bool bValidDept = false;
    QString sLinkCode;

protected:
    struct Texts {
        QString startCaption;  // the caption of DateTimePicker1
        QString gstHint;       // the hint of "Exclude G.S.T." (empty: none)
    };
    ActualsDialog(QWidget* parent, Setup setup, const Texts& texts);

    // Adds the department's tick box, code box, name and navigator (after the dialog's own rows).
    void addDepartmentChoice();
    // The chosen department's link code; empty for the whole company.
    QString chosenLinkCode() const;

    bool mayRun(Run) override;
    // The dates go back to `start` and 364 days on; the boxes are unticked.
    void resetPeriod(const QDate& start);

private:
    void deptChanged();
};

} // namespace finreports
