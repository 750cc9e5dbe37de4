// The system settings hub: a column of large buttons, one per settings area, in the order in
// which a new company is set up.
#pragma once

#include <memory>

#include <QHash>

#include "platform/ui/DataForm.h"

class QPushButton;

namespace db {
class Connection;
}

namespace shell {

class TCBSetupForm : public ui::DataForm {
public:
    explicit TCBSetupForm(QWidget* parent = nullptr);
    ~TCBSetupForm() override;

    int iCoyCode = 0;
    int iAccessLevel = 0;

    void FormActivate() override;
    void FormClose() override;

    void CompanyControlBtnClick();
    void DivisionsBtnClick();
    void BankSettingsBtnClick();
    void FormatInvoicesBtnClick();
    void JobSettingsBtnClick();
    void BookingReasonsBtnClick();
    void StandardServicesBtnClick();
    void BackBtnClick();

    QPushButton* button(const QString& caption) const { return buttons_.value(caption); }
    QStringList buttonCaptions() const { return captions_; }

private:
    QHash<QString, QPushButton*> buttons_;
    QStringList captions_;
};

} // namespace shell
