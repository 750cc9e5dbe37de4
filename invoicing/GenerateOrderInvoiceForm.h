// TGenerateOrderInvoiceForm ("Generate invoice for order."): turns one customer order into an
// invoice billed and due on the chosen dates, with or without tax.
#pragma once

#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace invoicing {

inline const QString kOrderInvoiceMadeStart = QStringLiteral("Invoice number  ");
inline const QString kOrderInvoiceMadeEnd = QStringLiteral(" successfully created.");

class TGenerateOrderInvoiceForm : public ui::DataForm {
public:
    explicit TGenerateOrderInvoiceForm(QWidget* parent = nullptr);

    sys::Money dGSTAmt;
    sys::Money dTotInv;
    bool bLoading = false;
    QString sOrdNum;   // set by the opener
    QString sInvNum;
    QString sCliCode;  // set by the opener
    int iCoyCode = 0;  // set by the opener
    bool bGenerated = false;

    QDateEdit* BillingPicker = nullptr;  // "Billing date :"
    QDateEdit* DuePicker = nullptr;      // "Date payment due: "
    QLineEdit* DescEdit = nullptr;       // "Description :"
    QLineEdit* OrderEdit = nullptr;      // "Purchase order :"
    QCheckBox* ExemptCheck = nullptr;    // "Tax exempt"
    QPushButton* GenerateBtn = nullptr;  // "Generate F2"
    QPushButton* CancelBtn = nullptr;    // "Cancel F5"

    void FormActivate() override;
    void GenerateBtnClick();
    void CancelBtnClick();
};

} // namespace invoicing
