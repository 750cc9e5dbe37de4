// TForeignCurrenyForm: sets or removes the foreign currency of the invoice shown on the
// invoice form, the currency code and the exchange rate from the home currency with which the
// foreign-currency layouts convert its amounts.
#pragma once

#include <QString>

#include "platform/ui/DataForm.h"

class QListWidget;
class QPushButton;

namespace ui {
class NumberBox;
}

namespace invoicing {

class TForeignCurrenyForm : public ui::DataForm {
public:
    explicit TForeignCurrenyForm(QWidget* parent = nullptr);

    // Set by the opener: the invoice shown on the invoice form.
    int iCoyCode = 0;
    QString sCliCode;
    QString sInvoiceNo;
    // Read back: the invoice's currency was written.
    bool bSaved = false;

    QListWidget* CurrencyList = nullptr;  // "Select currency"
    ui::NumberBox* RateEdit = nullptr;    // "Exchange rate (from NZD) :"
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void FormShow() override;
    void SaveBtnClick();
    void CancelBtnClick();
};

// The refusal of a rate that is not a number.
QString notANumberText(const QString& typed);

} // namespace invoicing
