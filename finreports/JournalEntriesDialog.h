// The choices of the cash-journal report dialogs: the date range, a department, a ledger
// account and the options that pick one of the eight layouts. The transaction reports and the
// tax-adjustment reports are this dialog; the second adds the business share of every figure.
#pragma once

#include "finreports/JournalReports.h"
#include "platform/report/ReportDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {
class RecordNavigator;
}

namespace finreports {

class JournalEntriesDialog : public report::ReportDialog {
public:
    QString sAcctCode;  // the account found by the last look-up of the ledger code
    QString sLinkCode;  // the department shown in the department box
    bool bValidTranCode = false;
    bool bValidDept = false;

    ui::CodeChoice* Dept = nullptr;
    ui::CodeChoice* Ledger = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "&Report for Specific Department"
    QCheckBox* CheckBox2 = nullptr;  // "Display Details"
    QCheckBox* CheckBox3 = nullptr;  // "Audit report"
    QCheckBox* CheckBox4 = nullptr;  // "Exclude sales tax."
    QCheckBox* CheckBox5 = nullptr;  // "Cash only - nonbank"
    QCheckBox* TranCodeChkBox = nullptr;
    QLineEdit* DeptCodeEdit = nullptr;
    QLabel* DeptNameLabel = nullptr;
    ui::RecordNavigator* DBNavigator1 = nullptr;
    QLineEdit* TranCodeEdit = nullptr;
    QLabel* TranDesc = nullptr;
    QToolButton* SpeedButton1 = nullptr;

    // The layout the options pick now.
    JournalLayout layout() const;
    // The report the choices ask for.
    JournalChoice choice() const;
    report::Document build() override;

protected:
    JournalEntriesDialog(QWidget* parent, Setup setup, bool businessColumn);

    // A department not found makes no report, by Print as by Preview: the dialog stays open.
    bool mayRun(Run) override { return layout() != JournalLayout::None; }
    void resetChoices() override;

private:
    void deptChanged();
    void ledgerChanged();
    void auditClicked();
    QString pickAccount(QWidget* owner, int coyCode);

    bool businessColumn_ = false;
};

} // namespace finreports
