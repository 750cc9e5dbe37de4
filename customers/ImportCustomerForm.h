// Loading customers into a company from a customer file.
#pragma once

#include <memory>

#include "platform/ui/DataForm.h"

// Declares the customer import form and the two texts it shows. The opener sets iCoyCode before
// showing the form and can read iRecLoaded afterwards for the count of the last import.
class QLabel;
class QPushButton;

namespace db {
class Connection;
}

namespace customers {

inline const QString kCustomersExist = QStringLiteral("Customers already exist.  Proceed anyway?");
inline const QString kNoImportFile = QStringLiteral("No customer import file selected.");

class TImportCustomerForm : public ui::DataForm {
public:
    explicit TImportCustomerForm(QWidget* parent = nullptr);
    ~TImportCustomerForm() override;

    int iCoyCode = 0;       // set by the opener
    QString sFileName;
    // Turns false when the user declines to add to existing customers or when they can't be
    // counted; Import then stays disabled.
    bool bImport = true;
    int iRecLoaded = 0;

    void FormActivate() override;
    void FormClose() override;
    void FindFileBtnClick();
    void ImportBtnClick();
    void ExitBtnClick();

    QLabel* StatusLabel = nullptr;
    QPushButton* FindFileBtn = nullptr;
    QPushButton* ImportBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

private:
    void updateImportButton();
    // Set by the first activation, which makes later ones return at once.
    bool prepared_ = false;
};

} // namespace customers
