// TReportsForm, the job-costing reports menu: large buttons in three columns, each opening a
// report dialog for the company (the job-costing reports and four debtor reports), and "Back".
#pragma once

#include <QHash>
#include <QStringList>

#include "platform/ui/DataForm.h"

class QPushButton;

namespace jobreports {

class TReportsForm : public ui::DataForm {
public:
    explicit TReportsForm(QWidget* parent = nullptr);

    int iCoyCode = 0;

    // The buttons by their number (1 "Back" to 21), as the menu's design numbers them.
    QPushButton* AdvSmoothButton(int number) const { return buttons_.value(number); }
    // The button captioned `caption`.
    QPushButton* button(const QString& caption) const;
    QStringList buttonCaptions() const;

    void FormActivate() override;
    void FormClose() override;

    void AdvSmoothButton1Click();   // "Back"
    void AdvSmoothButton2Click();   // "All timesheet entries"
    void AdvSmoothButton3Click();   // "Selected timesheet entries"
    void AdvSmoothButton4Click();   // "Timesheet entries by activity"
    void AdvSmoothButton5Click();   // "Selected material items"
    void AdvSmoothButton6Click();   // "Materials ledger"
    void AdvSmoothButton7Click();   // "All plant ledger entries"
    void AdvSmoothButton8Click();   // "Plant ledger - selected items"
    void AdvSmoothButton9Click();   // "Selected plant item by activity"
    void AdvSmoothButton10Click();  // "All overheads"
    void AdvSmoothButton11Click();  // "Selected overheads"
    void AdvSmoothButton12Click();  // "Ledger balances"
    void AdvSmoothButton13Click();  // "Work in progress"
    void AdvSmoothButton14Click();  // "Aged debtors"
    void AdvSmoothButton15Click();  // "Debtor's balances"
    void AdvSmoothButton16Click();  // "Timesheet entries"
    void AdvSmoothButton17Click();  // "Jobs schedule"
    void AdvSmoothButton18Click();  // "Jobs management"
    void AdvSmoothButton19Click();  // "Jobs by work type"
    void AdvSmoothButton20Click();  // "Payments made"
    void AdvSmoothButton21Click();  // "Write offs"

private:
    // Opens dialog T for the company, owned by the menu, modally.
    template <class T>
    void open();

    QHash<int, QPushButton*> buttons_;
};

} // namespace jobreports
