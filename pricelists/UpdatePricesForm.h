// TUpdatePricesForm ("Stock price change utility."): raises or lowers chosen prices of every
// stock item of the stock hub's company by one percentage, all or nothing. The hub re-reads its
// list when the form closes.
#pragma once

#include <QString>

#include "platform/ui/DataForm.h"

class QPushButton;
class QRadioButton;

namespace ui {
class NumberBox;
}

namespace pricelists {

inline const QString kPriceUpdateDone = QStringLiteral("Update completed successfully.");
inline const QString kPriceUpdateFailed = QStringLiteral("Price update did not succeed!");

class TUpdatePricesForm : public ui::DataForm {
public:
    explicit TUpdatePricesForm(QWidget* parent = nullptr);
    ~TUpdatePricesForm() override;

    // Set by the opener (the stock hub): the company whose items the hub lists.
    int iCoyCode = 0;

    bool isEditing() const override { return busy_; }
    void FormActivate() override;
    void FormClose() override;
    void ProceedBtnClick();
    void CancelBtnClick();

    ui::NumberBox* PercentEdit = nullptr;
    QRadioButton* AllPricesRadio = nullptr;
    QRadioButton* NotBuyRadio = nullptr;
    QRadioButton* RetailOnlyRadio = nullptr;
    QRadioButton* RetailDistributorRadio = nullptr;
    QPushButton* ProceedBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    bool busy_ = false;
    bool activated_ = false;
};

} // namespace pricelists
