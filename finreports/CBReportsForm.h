// TCBReportsForm, the financial reports menu: large touch buttons in four columns, each opening a
// report dialog for the menu's company, "Change company" (shown when there is more than one
// company) and "Back". The menu only counts the companies and names the current one.
#pragma once

#include <QHash>
#include <QStringList>

#include "platform/ui/DataForm.h"

class QLabel;
class QPushButton;

namespace finreports {

class TCBReportsForm : public ui::DataForm {
public:
    explicit TCBReportsForm(QWidget* parent = nullptr);

    int iCoyCode = 0;  // set by the opener; replaced by "Change company"
    int iNoCoys = 0;   // the companies counted at each activation (never below 1)

    // The buttons by their number (1 "Back" to 19 "Change company").
    QPushButton* AdvSmoothButton(int number) const { return buttons_.value(number); }
    // The button captioned `caption`.
    QPushButton* button(const QString& caption) const;
    QStringList buttonCaptions() const;

    QLabel* TitlePanel = nullptr;    // "Financial reports"
    QLabel* CompanyPanel = nullptr;  // the company's business name

    void FormActivate() override;
    void FormClose() override;

    void AdvSmoothButton1Click();   // "Back"
    void AdvSmoothButton2Click();   // "Transactions journal"
    void AdvSmoothButton3Click();   // "Actuals vs budget"
    void AdvSmoothButton4Click();   // "Budgets"
    void AdvSmoothButton5Click();   // "Actuals to date"
    void AdvSmoothButton6Click();   // "G.S.T. returns"
    void AdvSmoothButton7Click();   // "Tax adjustments"
    void AdvSmoothButton8Click();   // "Customer payments"
    void AdvSmoothButton9Click();   // "Supplier invoices"
    void AdvSmoothButton10Click();  // "Aged creditors"
    void AdvSmoothButton11Click();  // "Customer balances"
    void AdvSmoothButton12Click();  // "Bank statement"
    void AdvSmoothButton13Click();  // "Profit and loss"
    void AdvSmoothButton14Click();  // "Balance sheet"
    void AdvSmoothButton15Click();  // "Invoice write offs"
    void AdvSmoothButton16Click();  // "Selected statements"
    void AdvSmoothButton17Click();  // "Aged  debtors"
    void AdvSmoothButton18Click();  // "Trial balance"
    void AdvSmoothButton19Click();  // "Change company"

private:
    // Shows the current company's name in the caption and the lower panel, and "Change company"
    // only when there is more than one company.
    void nameCompany();
    // Opens dialog T for the menu's company, owned by the menu, modally.
    template <class T>
    void open();

    QHash<int, QPushButton*> buttons_;
};

// Opens the financial reports menu for company `coyCode` and waits until it is left.
void openFinancialReports(QWidget* parent, int coyCode);

} // namespace finreports
