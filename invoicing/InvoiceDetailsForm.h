// TInvoiceDetailsForm: prints or previews a job's unbilled ledger rows up to the bill-to date
// before it is billed, all three ledgers together or one alone.
#pragma once

#include <QDate>
#include <QString>

#include "platform/ui/Form.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace invoicing {

inline const QString DetailsPreviewCaption = QStringLiteral("Details");

class TInvoiceDetailsForm : public ui::Form {
public:
    explicit TInvoiceDetailsForm(QWidget* parent = nullptr);

    // Set by the opener (with the caption "Ledger details reports for : " + its own caption).
    int iCoyCode = 0;
    QString sJobNo;
    QString sDesc;
    QDate dtEndDate;

    QGroupBox* RadioGroup1 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // Print
    QPushButton* BitBtn2 = nullptr;  // Preview
    QPushButton* BitBtn3 = nullptr;  // Exit

    void FormActivate() override;
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

    int choice() const;            // 0 all, 1 labour, 2 materials, 3 plant
    void setChoice(int index);

private:
    void run(bool preview);
    QButtonGroup* group_ = nullptr;
};

} // namespace invoicing
