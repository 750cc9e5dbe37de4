// TTempAddressForm ("Enter temporary/delivery address"): asks for the address that replaces the
// customer's postal address on one printed invoice, and remembers it per invoice and company in
// TempAddr.ini of the data folder.
#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace layouts {

inline const QString TempAddressFile = QStringLiteral("TempAddr.ini");
inline const QString NeedStreetText = QStringLiteral("You need to enter at least a street address to accept!");

class TTempAddressForm : public ui::Form {
public:
    explicit TTempAddressForm(QWidget* parent = nullptr);

    // Set by the opener: the invoice number and the company (the invoice form's).
    QString sInvNo;
    int iCoyCode = 0;
    // Read back: true only after a successful Accept.
    bool bAccepted = false;

    QLineEdit* Edit1 = nullptr;  // street
    QLineEdit* Edit2 = nullptr;  // suburb or location
    QLineEdit* Edit3 = nullptr;  // city or town
    QLineEdit* Edit4 = nullptr;  // post zone
    QPushButton* BitBtn1 = nullptr;  // "Accept"
    QPushButton* BitBtn2 = nullptr;  // "Cancel"

    void FormShow() override;
    void BitBtn1Click();
    void BitBtn2Click();

private:
    QString section() const;
};

} // namespace layouts
